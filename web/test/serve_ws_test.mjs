// The page server's /ws, passed on to the game's server (serve.mjs --game HOST:PORT), against a
// stand-in game server that records what reaches it: the upgrade arrives as the page sent it
// (its Origin too) with bytes flowing both ways, and outlives the page server's idle limit for
// page requests; any other path, or an upgrade with no --game, is answered 404 and nothing is
// passed on; a game server that is down gets the page a 502, and the page server stays up.
//   node web/test/serve_ws_test.mjs
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { servePath, startServer } from "./page_server.mjs";

const serve = servePath;
const site = mkdtempSync(join(tmpdir(), "scrow-serve-ws-"));
writeFileSync(join(site, "index.html"), "<!doctype html><title>page</title>\n");
writeFileSync(join(site, "files.txt"), "index.html\n");

let failed = 0;
const check = (ok, what) => {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failed += 1;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The stand-in: answers an upgrade with 101, then echoes every byte with "echo:" before it.
const seen = [];
const game = createServer((s) => {
  let text = "";
  let upgraded = false;
  s.on("data", (d) => {
    if (upgraded) return s.write("echo:" + d);
    text += d;
    const end = text.indexOf("\r\n\r\n");
    if (end < 0) return;
    seen.push(text.slice(0, end));
    upgraded = true;
    s.write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n");
    if (text.length > end + 4) s.write("echo:" + text.slice(end + 4));
  });
  s.on("error", () => {});
});
await new Promise((r) => game.listen(0, "127.0.0.1", r));
const gamePort = game.address().port;

const start = (args) => startServer(site, args);

// A raw upgrade to `path`; resolves with the socket and everything it got within `ms`.
function upgrade(port, path, { send = "", ms = 400 } = {}) {
  return new Promise((ok) => {
    const s = connect(port, "127.0.0.1", () =>
      s.write(`GET ${path} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nOrigin: http://127.0.0.1:${port}\r\n` +
        "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n" +
        `Sec-WebSocket-Version: 13\r\n\r\n${send}`));
    let got = "";
    s.on("data", (d) => (got += d));
    s.on("error", () => {});
    setTimeout(() => ok({ s, got: () => got }), ms);
  });
}

const proxied = await start(["--game", `127.0.0.1:${gamePort}`, "--idle-ms", "300", "--headers-ms", "300"]);
const bare = await start([]);
const down = await start(["--game", "127.0.0.1:1"]);
try {
  const port = proxied.port;
  const a = await upgrade(port, "/ws", { send: "hello 1 Page" });
  check(/^HTTP\/1\.1 101/.test(a.got()) && a.got().endsWith("echo:hello 1 Page"),
    `/ws is passed on, bytes both ways (${JSON.stringify(a.got().slice(0, 12))}...${JSON.stringify(a.got().slice(-20))})`);
  check(seen.length === 1 && /^GET \/ HTTP\/1\.1\r\n/.test(seen[0]) && seen[0].includes(`Origin: http://127.0.0.1:${port}`) &&
    seen[0].includes("Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ=="), "the game server gets the page's upgrade, its Origin and key");
  await sleep(800); // past the idle and header limits of a page request
  const before = a.got().length;
  a.s.write("move draw");
  await sleep(200);
  check(a.got().slice(before) === "echo:move draw", "an open game socket outlives the idle limit of page requests");
  a.s.destroy();

  const other = await upgrade(port, "/other");
  check(/^HTTP\/1\.1 404/.test(other.got()) && seen.length === 1, "an upgrade to another path: 404, nothing passed on");
  const none = await upgrade(bare.port, "/ws");
  check(/^HTTP\/1\.1 404/.test(none.got()) && /no game server/.test(none.got()), "no --game: /ws answered 404");
  const gone = await upgrade(down.port, "/ws", { ms: 1500 });
  check(/^HTTP\/1\.1 502/.test(gone.got()), `the game server down: ${gone.got().split("\r\n")[0] || "nothing"}`);
  const page = await fetch(down.url);
  check(page.status === 200, "the page server is still up");
  const badGame = spawn(process.execPath, [serve, site, "--game", "nowhere"], { stdio: ["ignore", "ignore", "pipe"] });
  let err = "";
  badGame.stderr.on("data", (d) => (err += d));
  const code = await new Promise((r) => badGame.on("exit", r));
  check(code === 2 && /--game HOST:PORT/.test(err), "--game without a port is refused at start");
} finally {
  for (const s of [proxied, bare, down]) s.process.kill();
  game.close();
  rmSync(site, { recursive: true, force: true });
}
if (failed) {
  console.error(`serve_ws_test: ${failed} failed`);
  process.exit(1);
}
console.log("serve_ws_test: passed");
process.exit(0);
