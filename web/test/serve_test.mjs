// The page server against what a careless or hostile client sends: a bad %-escape, a path
// out of the folder, a file of the build that is not the page's, a listed name that is a
// symlink out of the folder, a request line that is not HTTP; each gets its answer and the
// server stays up. The page's files come with an ETag and Last-Modified, and a repeat
// request gets a 304. Each file goes in the encoding the request takes: the build's brotli
// or gzip copy when listed, else gzip made by the server, else as it is. A folder that is not
// there is refused at start, in one line.
//   node web/test/serve_test.mjs
import { spawnSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { servePath as serve, startServer } from "./page_server.mjs";

const tmp = mkdtempSync(join(tmpdir(), "scrow-serve-"));
const site = join(tmp, "site");
mkdirSync(site);
writeFileSync(join(tmp, "secret.txt"), "outside\n");
writeFileSync(join(site, "index.html"), "<!doctype html><title>page</title>\n");
writeFileSync(join(site, "scrow.js"), "// the game\n");
writeFileSync(join(site, "CMakeCache.txt"), "the build's own\n");
symlinkSync(join(tmp, "secret.txt"), join(site, "link.txt"));
writeFileSync(join(site, "scrow.wasm"), "the wasm");
writeFileSync(join(site, "scrow.wasm.br"), "the wasm, brotli");
writeFileSync(join(site, "scrow.wasm.gz"), "the wasm, gzip");
writeFileSync(join(site, "files.txt"), "index.html\nscrow.js\nlink.txt\n../secret.txt\nscrow.wasm\nscrow.wasm.br\nscrow.wasm.gz\n");

let failed = 0;
const check = (ok, what) => {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failed += 1;
};

function get(port, path, headers = {}) {
  return new Promise((ok, no) => {
    const req = request({ host: "127.0.0.1", port, path, headers }, (res) => {
      let body = "";
      res.on("data", (d) => (body += d));
      res.on("end", () => ok({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on("error", no);
    req.end();
  });
}

function raw(port, text) {
  return new Promise((ok) => {
    const s = connect(port, "127.0.0.1", () => s.write(text));
    let got = "";
    s.on("data", (d) => (got += d));
    s.on("close", () => ok(got));
    s.on("error", () => ok(got));
  });
}

const missing = spawnSync(process.execPath, [serve, join(tmp, "nothing-here"), "--port", "0"], { encoding: "utf8" });
check(missing.status === 2 && missing.stderr.trim().split("\n").length === 1 && /nothing-here is not a folder/.test(missing.stderr),
  `a missing folder is refused in one line (exit ${missing.status}: ${missing.stderr.trim()})`);

const { process: server, port } = await startServer(site);
try {
  const cases = [
    ["/%zz", 400, "a bad %-escape"],
    ["/%2e%2e/secret.txt", 404, "a path out of the folder, escaped (the address resolves to /secret.txt)"],
    ["/..%2fsecret.txt", 400, "a path out of the folder, its slash escaped"],
    ["/index.html%00.js", 400, "a NUL in the path"],
    ["/CMakeCache.txt", 404, "a file of the build that is not the page's"],
    ["/link.txt", 404, "a listed name that is a symlink out of the folder"],
    ["/files.txt", 404, "the list itself"],
    ["/", 200, "the page"],
    ["/scrow.js?v=1", 200, "a listed file, with a query"],
  ];
  for (const [path, status, what] of cases) {
    const r = await get(port, path);
    check(r.status === status, `${what}: ${path} answered ${r.status} (want ${status})`);
  }
  const bad = await raw(port, "GET /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: nope\r\n\r\n");
  check(/^HTTP\/1\.1 400/.test(bad), `a request the parser cannot read answered ${bad.split("\r\n")[0] || "nothing"}`);
  const first = await get(port, "/", { "Accept-Encoding": "gzip" });
  check(!!first.headers.etag && !!first.headers["last-modified"] && first.headers["content-encoding"] === "gzip",
    `the page has an ETag (${first.headers.etag}) and Last-Modified, gzipped`);
  const again = await get(port, "/", { "If-None-Match": first.headers.etag });
  check(again.status === 304 && again.body === "", `a repeat with its ETag answered ${again.status}`);
  const since = await get(port, "/", { "If-Modified-Since": first.headers["last-modified"] });
  check(since.status === 304, `a repeat with its date answered ${since.status}`);
  // [Accept-Encoding, the Content-Encoding sent, the body] for the file with copies.
  const encodings = [
    ["gzip, deflate, br", "br", "the wasm, brotli"],
    ["br;q=1.0, gzip;q=0.8", "br", "the wasm, brotli"],
    ["gzip", "gzip", "the wasm, gzip"],
    ["br;q=0, gzip", "gzip", "the wasm, gzip"],
    ["*", "br", "the wasm, brotli"],
    ["identity", undefined, "the wasm"],
    [undefined, undefined, "the wasm"],
  ];
  const etags = new Set();
  for (const [accept, encoding, body] of encodings) {
    const r = await get(port, "/scrow.wasm", accept === undefined ? {} : { "Accept-Encoding": accept });
    check(r.status === 200 && r.headers["content-encoding"] === encoding && r.body === body &&
      r.headers["content-type"] === "application/wasm" && /accept-encoding/i.test(r.headers.vary || ""),
      `Accept-Encoding ${accept ?? "(none)"}: ${r.headers["content-encoding"] ?? "no encoding"}, "${r.body}"`);
    etags.add(r.headers.etag);
    const repeat = await get(port, "/scrow.wasm", { "If-None-Match": r.headers.etag, "Accept-Encoding": "gzip" });
    check(repeat.status === 304, `a repeat with the ${encoding ?? "plain"} copy's ETag answered ${repeat.status}`);
  }
  check(etags.size === 3, `each encoding has an ETag of its own (${[...etags].join(" ")})`);
  const still = await get(port, "/scrow.js");
  check(still.status === 200 && still.body === "// the game\n", "the server is still up after all of it");
} finally {
  server.kill();
  rmSync(tmp, { recursive: true, force: true });
}
if (failed) {
  console.error(`serve_test: ${failed} failed`);
  process.exit(1);
}
console.log("serve_test: passed");
