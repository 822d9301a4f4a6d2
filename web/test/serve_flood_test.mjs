// The page server under a flood of connections that send nothing (or their headers a byte at
// a time): 20,000 of them from one address, then 20,000 spread over many addresses, held open
// by two helper processes (each within its own descriptor limit). While they are held, a
// visitor from another address fetches the page; connections that stay idle, and headers that
// trickle in, are closed after the server's limits.
//   node web/test/serve_flood_test.mjs [CONNECTIONS]   (default 20000)
import { spawn } from "node:child_process";
import { mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startServer } from "./page_server.mjs";

const total = Number(process.argv[2] || 20000);
const tmp = mkdtempSync(join(tmpdir(), "scrow-flood-"));
writeFileSync(join(tmp, "index.html"), "<!doctype html><title>page</title>\n");
writeFileSync(join(tmp, "files.txt"), "index.html\n");

let failed = 0;
const check = (ok, what) => {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failed += 1;
};

// A helper process that opens `count` connections from the addresses given (127.x.y.z, each in
// turn), sends nothing, and reports how many are still open once every attempt is done.
const flooder = `
const { connect } = require("node:net");
const [port, count, spread, first] = process.argv.slice(1).map(Number);
let done = 0, opened = 0, closed = 0;
const sockets = [];
function address(i) { const k = first + (i % spread); return "127." + (k >> 16 & 255) + "." + (k >> 8 & 255) + "." + (k & 255); }
function report() { process.stdout.write(JSON.stringify({ opened, open: opened - closed }) + "\\n"); }
// A few hundred handshakes under way at a time (as a flood keeps the listen queue full without
// waiting out the kernel's SYN retries), until every one has been tried.
let next = 0;
function one() {
  if (next >= count) return;
  const s = connect({ port, host: "127.0.0.1", localAddress: address(next++) });
  sockets.push(s);
  const settled = () => { if (++done === count) setTimeout(report, 300); else one(); };
  s.on("connect", () => { opened += 1; settled(); });
  s.on("error", settled);
  s.on("close", () => { closed += 1; });
}
for (let i = 0; i < 256; ++i) one();
process.stdin.on("data", () => report());
process.stdin.on("end", () => process.exit(0));
`;

function flood(port, count, spread, first) {
  const p = spawn(process.execPath, ["-e", flooder, String(port), String(count), String(spread), String(first)],
    { stdio: ["pipe", "pipe", "inherit"] });
  const reports = [];
  let text = "", waiting = null;
  p.stdout.on("data", (d) => {
    text += d;
    for (let nl; (nl = text.indexOf("\n")) >= 0; text = text.slice(nl + 1)) {
      reports.push(JSON.parse(text.slice(0, nl)));
      if (waiting) waiting(reports[reports.length - 1]), (waiting = null);
    }
  });
  return {
    first: () => (reports.length ? Promise.resolve(reports[0]) : new Promise((ok) => (waiting = ok))),
    ask: () => new Promise((ok) => { waiting = ok; p.stdin.write("?"); }),
    stop: () => new Promise((ok) => { p.on("exit", ok); p.stdin.end(); }),
  };
}

function get(port, localAddress) {
  return new Promise((ok) => {
    const began = Date.now();
    const req = request({ host: "127.0.0.1", port, path: "/", localAddress, agent: false }, (res) => {
      let body = "";
      res.on("data", (d) => (body += d));
      res.on("end", () => ok({ status: res.statusCode, body, ms: Date.now() - began }));
    });
    req.setTimeout(5000, () => req.destroy(new Error("no answer in 5 s")));
    req.on("error", (e) => ok({ status: 0, body: e.message, ms: Date.now() - began }));
    req.end();
  });
}

// How long until the server closes a connection that sends `trickle` (a byte every 100 ms,
// when given) or nothing.
function closedAfter(port, trickle) {
  return new Promise((ok) => {
    const began = Date.now();
    const s = connect(port, "127.0.0.1", () => {
      if (!trickle) return;
      let i = 0;
      const t = setInterval(() => { if (!s.destroyed) s.write(trickle[i++ % trickle.length]); }, 100);
      s.on("close", () => clearInterval(t));
    });
    s.on("close", () => ok(Date.now() - began));
    s.on("error", () => {});
  });
}

// The sockets the server holds: its open descriptors beyond those it had at the start.
const held = (pid, base) => readdirSync(`/proc/${pid}/fd`).length - base;
const settle = () => new Promise((ok) => setTimeout(ok, 300));

const { process: server, port } = await startServer(tmp, ["--per-address", "32", "--max-connections", "512",
  "--idle-ms", "1500", "--headers-ms", "1500"]);
try {

  const base = held(server.pid, 0);

  // One address, `total` connections, two processes of half each.
  const half = Math.floor(total / 2);
  let one = [flood(port, half, 1, 2), flood(port, total - half, 1, 2)];
  await Promise.all(one.map((f) => f.first()));
  await settle();
  const heldOne = held(server.pid, base);
  check(heldOne <= 32, `${total} connections from one address: the server holds ${heldOne} of them (at most 32)`);
  let page = await get(port, "127.0.0.1");
  check(page.status === 200 && /page/.test(page.body), `meanwhile a visitor gets the page (${page.status} in ${page.ms} ms)`);
  await Promise.all(one.map((f) => f.stop()));
  await settle();

  // Spread over 1,000 addresses (20 each, under the per-address limit): the total limit holds,
  // and the connections idle longest make way for the visitor.
  one = [flood(port, half, 500, 1 << 16), flood(port, total - half, 500, (1 << 16) + 500)];
  await Promise.all(one.map((f) => f.first()));
  await settle();
  const heldMany = held(server.pid, base);
  check(heldMany <= 512, `${total} connections from 1,000 addresses: the server holds ${heldMany} of them (at most 512)`);
  page = await get(port, "127.0.0.1");
  check(page.status === 200, `meanwhile a visitor gets the page (${page.status} in ${page.ms} ms)`);
  // The idle ones are closed after the idle limit.
  await new Promise((ok) => setTimeout(ok, 2000));
  const left = held(server.pid, base);
  check(left <= 0, `after the idle limit (1.5 s) the server has closed them all (${left} left)`);
  await Promise.all(one.map((f) => f.stop()));

  const silent = await closedAfter(port, null);
  check(silent >= 1000 && silent < 4000, `a connection that sends nothing is closed after ${silent} ms (limit 1.5 s)`);
  const slow = await closedAfter(port, "GET / HTTP/1.1\r\nX-Slow: " + "a".repeat(1000));
  check(slow >= 1000 && slow < 4500, `headers that trickle in are cut off after ${slow} ms (limit 1.5 s)`);
  page = await get(port, "127.0.0.1");
  check(page.status === 200, "and the server still serves the page");
} finally {
  server.kill();
  rmSync(tmp, { recursive: true, force: true });
}
if (failed) {
  console.error(`serve_flood_test: ${failed} failed`);
  process.exit(1);
}
console.log("serve_flood_test: all passed");
