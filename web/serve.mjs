// Serves the web build's folder: node web/serve.mjs DIR [--host ADDR] [--port N] [--game HOST:PORT]
// Only the page's own files: those named in DIR/files.txt (one name a line, written by the
// build), each a plain file inside DIR (no symlinks followed), with the types a browser needs
// for WebAssembly, compressed as the browser takes it (Accept-Encoding: the build's brotli or
// gzip copy, NAME.br or NAME.gz, when it is listed too; else gzip made here), with an ETag
// (one for each encoding) and Last-Modified so a repeat visit costs a 304. A request it cannot
// read (a bad %-escape, a path that leaves the folder) is answered 400; a file not on the list 404; the server stays up.
// Prints "serving http://ADDR:PORT/" once it listens.
// With --game HOST:PORT a WebSocket opened to the page's /ws is passed on, byte for byte, to the
// game's server there (scrow-server): the page reaches rooms at its own address (ws://, or wss://
// when the page is served over https by what stands in front of this), so a phone needs one
// address and no other port. Nothing else is passed on; without --game /ws is answered 404.
// A flood of connections does not shut other visitors out: at most --per-address connections
// from one address (default 32) and --max-connections in all (default 512; at the limit the
// connection idle longest makes way for a new one), a connection that sends nothing for
// --idle-ms (default 10000) is closed, and a request's headers must come within --headers-ms
// (default 10000) however slowly they trickle in.
import { createServer } from "node:http";
import { connect } from "node:net";
import { lstat, readFile, realpath } from "node:fs/promises";
import { readFileSync, realpathSync, statSync } from "node:fs";
import { extname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { createHash } from "node:crypto";
import { networkInterfaces } from "node:os";

const argv = process.argv.slice(2);
let dir = null, host = "127.0.0.1", port = 8017, game = null;
const limits = { "--per-address": 32, "--max-connections": 512, "--idle-ms": 10000, "--headers-ms": 10000 };
let badLimit = false;
for (let i = 0; i < argv.length; ++i) {
  if (argv[i] === "--host") host = argv[++i];
  else if (argv[i] === "--port") port = Number(argv[++i]);
  else if (argv[i] === "--game") {
    const m = /^([A-Za-z0-9.-]+|\[[0-9A-Fa-f:.]+\]):([0-9]{1,5})$/.exec(argv[++i] || "");
    if (!m || Number(m[2]) > 65535) badLimit = true;
    else game = { host: m[1].replace(/^\[|\]$/g, ""), port: Number(m[2]) };
  }
  else if (argv[i] in limits) {
    const v = Number(argv[i + 1]);
    if (!Number.isInteger(v) || v < 1) badLimit = true;
    limits[argv[i++]] = v;
  } else dir = argv[i];
}
if (!dir || !host || badLimit || !Number.isInteger(port) || port < 0 || port > 65535) {
  console.error("serve.mjs: usage: node web/serve.mjs DIR [--host ADDR] [--port N] [--game HOST:PORT] [--per-address N] [--max-connections N] [--idle-ms MS] [--headers-ms MS]");
  process.exit(2);
}
let root = resolve(dir);
try {
  if (!statSync(root).isDirectory()) throw new Error("not a folder");
  root = realpathSync(root);
} catch {
  console.error(`serve.mjs: ${root} is not a folder; build the page first (scripts/web --no-serve)`);
  process.exit(2);
}
// The page's files, as the build listed them.
let listed;
try {
  listed = new Set(
    readFileSync(join(root, "files.txt"), "utf8")
      .split("\n")
      .map((l) => l.trim())
      .filter((l) => /^[A-Za-z0-9._-]+(\/[A-Za-z0-9._-]+)*$/.test(l) && !l.split("/").includes("..")),
  );
} catch {
  console.error(`serve.mjs: ${join(root, "files.txt")} is missing; build the page first (scripts/web --no-serve)`);
  process.exit(2);
}

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".json": "application/json", ".webmanifest": "application/manifest+json",
};
const cache = new Map(); // name -> { mtime, size, body, gz, etag }

// The file a request names, or a status to answer with.
function nameOf(req) {
  if (req.method !== "GET" && req.method !== "HEAD") return { status: 405, text: "only GET and HEAD" };
  let url, path;
  try {
    url = new URL(req.url, "http://x");
    path = decodeURIComponent(url.pathname);
  } catch {
    return { status: 400, text: "a malformed address" };
  }
  if (path.includes("\0") || path.includes("\\") || path.split("/").some((p) => p === "..")) return { status: 400, text: "a malformed address" };
  const name = path === "/" ? "index.html" : path.replace(/^\/+/, "");
  return listed.has(name) ? { name } : { status: 404, text: "not found" };
}

async function load(name) {
  const path = join(root, name);
  const info = await lstat(path); // a symlink is not followed: it is not a plain file
  if (!info.isFile()) throw new Error("not a plain file");
  if ((await realpath(path)) !== path) throw new Error("outside the folder");
  let entry = cache.get(name);
  if (!entry || entry.mtime !== info.mtimeMs || entry.size !== info.size) {
    const body = await readFile(path);
    entry = {
      mtime: info.mtimeMs, size: info.size, body, gz: gzipSync(body),
      etag: `"${createHash("sha256").update(body).digest("base64url").slice(0, 22)}"`,
      modified: new Date(Math.floor(info.mtimeMs / 1000) * 1000).toUTCString(),
    };
    cache.set(name, entry);
  }
  return entry;
}

// ---- encodings ------------------------------------------------------------------------------
// The encodings a request takes, from its Accept-Encoding ("br;q=0" refuses br).
function accepted(header) {
  const takes = new Set();
  for (const part of String(header || "").split(",")) {
    const [token, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (token && !(q && !(Number(q.slice(2)) > 0))) takes.add(token);
  }
  return takes;
}
// Each encoding of a file has an ETag of its own: the file's, marked. A client that holds any
// of them holds the file (a 304 serves it).
const tagged = (etag, encoding) => etag.replace(/"$/, `-${encoding}"`);
const sameFile = (asked, etag) => !!asked && asked.replace(/-(br|gzip)"$/, '"') === etag;
// What to send for a file: the build's brotli copy, its gzip copy, gzip made here, or the file.
async function encoded(name, entry, header) {
  const takes = accepted(header);
  const any = takes.has("*");
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]])
    if ((takes.has(encoding) || any) && listed.has(name + suffix)) {
      try {
        const copy = await load(name + suffix);
        return { encoding, body: copy.body, etag: tagged(entry.etag, encoding) };
      } catch {
        // a copy gone missing: the next best
      }
    }
  if (takes.has("gzip") || any) return { encoding: "gzip", body: entry.gz, etag: tagged(entry.etag, "gzip") };
  return { encoding: null, body: entry.body, etag: entry.etag };
}

const server = createServer({
  headersTimeout: limits["--headers-ms"],
  requestTimeout: limits["--headers-ms"] * 2,
  keepAliveTimeout: Math.min(5000, limits["--idle-ms"]),
}, async (req, res) => {
  try {
    const want = nameOf(req);
    if (!want.name) return reply(res, want.status, want.text);
    let entry;
    try {
      entry = await load(want.name);
    } catch {
      return reply(res, 404, "not found");
    }
    const sent = await encoded(want.name, entry, req.headers["accept-encoding"]);
    const headers = {
      "Content-Type": types[extname(want.name)] || "application/octet-stream",
      // Always asked again, answered 304 when unchanged (the service worker keeps its own copy).
      "Cache-Control": "no-cache",
      ETag: sent.etag,
      "Last-Modified": entry.modified,
      Vary: "Accept-Encoding",
      // Cross-origin isolation: what a page with shared memory (threads) would need.
      "Cross-Origin-Opener-Policy": "same-origin",
      "Cross-Origin-Embedder-Policy": "require-corp",
      "Cross-Origin-Resource-Policy": "same-origin",
    };
    const since = req.headers["if-modified-since"];
    if (sameFile(req.headers["if-none-match"], entry.etag) || (!req.headers["if-none-match"] && since && Date.parse(since) >= Date.parse(entry.modified)))
      return res.writeHead(304, headers).end();
    if (sent.encoding) headers["Content-Encoding"] = sent.encoding;
    const body = sent.body;
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers).end(req.method === "HEAD" ? undefined : body);
  } catch {
    if (!res.headersSent) reply(res, 500, "the server could not answer");
    else res.destroy();
  }
});

// The connections open now, oldest first, each with its address; and how many an address has.
const open = new Map(); // socket -> { address, busy }
const perAddress = new Map();
server.on("connection", (socket) => {
  const address = socket.remoteAddress || "?";
  const count = perAddress.get(address) || 0;
  if (count >= limits["--per-address"]) return socket.destroy();
  if (open.size >= limits["--max-connections"]) {
    // The oldest connection with no request under way makes way; when every one is busy the
    // new one waits for another time.
    let idle = null;
    for (const [s, c] of open) if (!c.busy) { idle = s; break; }
    if (!idle) return socket.destroy();
    idle.destroy();
    forget(idle);
  }
  const c = { address, busy: false, deadline: null };
  open.set(socket, c);
  perAddress.set(address, count + 1);
  socket.setTimeout(limits["--idle-ms"], () => socket.destroy());
  socket.on("close", () => forget(socket));
  // A request's headers come within the time limit, however slowly they trickle in (each
  // byte would put the idle timeout off again); so does the next request's on a kept-alive one.
  awaitRequest(socket, c);
});
function awaitRequest(socket, c) {
  clearTimeout(c.deadline);
  c.deadline = setTimeout(() => socket.destroy(), limits["--headers-ms"]);
}
function forget(socket) {
  const c = open.get(socket);
  if (!c) return;
  clearTimeout(c.deadline);
  open.delete(socket);
  const left = perAddress.get(c.address) - 1;
  if (left > 0) perAddress.set(c.address, left);
  else perAddress.delete(c.address);
}
server.on("request", (req, res) => {
  const c = open.get(req.socket);
  if (!c) return;
  c.busy = true;
  clearTimeout(c.deadline);
  res.on("close", () => {
    c.busy = false;
    if (open.has(req.socket)) awaitRequest(req.socket, c);
  });
});

// ---- the game's WebSocket, passed on ------------------------------------------------------------
// The page's socket to /ws becomes a pipe to the game's server: the upgrade request goes on as
// it came (the game's server makes the handshake and keeps its own limits), then the bytes both
// ways. It counts against the same connection limits as a page request, is never the idle one
// that makes way for a newcomer, and closes after five minutes with no byte either way (the
// game's server pings an open socket well within that).
const wsIdleMs = 5 * 60 * 1000;
server.on("upgrade", (req, socket, head) => {
  const c = open.get(socket);
  if (!c) return socket.destroy();
  let path = "";
  try {
    path = new URL(req.url, "http://x").pathname;
  } catch {
    // answered below
  }
  const refuse = (status, text) => {
    socket.end(`HTTP/1.1 ${status}\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n\r\n${text}\n`);
  };
  if (path !== "/ws" || req.method !== "GET" || String(req.headers.upgrade).toLowerCase() !== "websocket")
    return refuse("404 Not Found", "not found");
  if (!game) return refuse("404 Not Found", "no game server behind this page (serve.mjs --game HOST:PORT)");
  c.busy = true;
  clearTimeout(c.deadline);
  socket.setTimeout(wsIdleMs);
  const upstream = connect(game.port, game.host);
  socket.on("close", () => upstream.destroy());
  const fail = () => {
    upstream.destroy();
    if (!socket.destroyed) refuse("502 Bad Gateway", "the game server does not answer");
  };
  upstream.setTimeout(5000, fail);
  upstream.on("error", fail);
  upstream.on("connect", () => {
    upstream.setTimeout(wsIdleMs, () => upstream.destroy());
    upstream.removeListener("error", fail);
    upstream.on("error", () => socket.destroy());
    socket.on("error", () => upstream.destroy());
    let lines = "GET / HTTP/1.1\r\n";
    for (let i = 0; i + 1 < req.rawHeaders.length; i += 2) lines += `${req.rawHeaders[i]}: ${req.rawHeaders[i + 1]}\r\n`;
    upstream.write(lines + "\r\n");
    if (head && head.length) upstream.write(head);
    socket.pipe(upstream);
    upstream.pipe(socket);
    upstream.on("close", () => socket.destroy());
  });
});

function reply(res, code, text) {
  res.writeHead(code, { "Content-Type": "text/plain; charset=utf-8" }).end(text + "\n");
}

// A request line the HTTP parser cannot read gets a 400 too, and the server goes on.
server.on("clientError", (err, socket) => {
  if (socket.writable) socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
  else socket.destroy();
});
server.on("error", (e) => {
  console.error(`serve.mjs: cannot listen on ${host}:${port} (${e.code}); pick another with --port N`);
  process.exit(1);
});
server.listen(port, host, () => {
  const { port: p } = server.address();
  console.log(`serving http://${host.includes(":") ? `[${host}]` : host}:${p}/`);
  if (host === "0.0.0.0")
    for (const list of Object.values(networkInterfaces()))
      for (const a of list) if (a.family === "IPv4" && !a.internal) console.log(`  on this network: http://${a.address}:${p}/`);
});
