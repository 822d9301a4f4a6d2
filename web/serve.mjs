// Serves the web build's folder: node web/serve.mjs DIR [--host ADDR] [--port N]
// Only files inside DIR, with the types a browser needs for WebAssembly, compressed when the
// browser takes gzip. Prints "serving http://ADDR:PORT/" once it listens.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { networkInterfaces } from "node:os";

const argv = process.argv.slice(2);
let dir = null, host = "127.0.0.1", port = 8017;
for (let i = 0; i < argv.length; ++i) {
  if (argv[i] === "--host") host = argv[++i];
  else if (argv[i] === "--port") port = Number(argv[++i]);
  else dir = argv[i];
}
if (!dir || !host || !Number.isInteger(port) || port < 0 || port > 65535) {
  console.error("serve.mjs: usage: node web/serve.mjs DIR [--host ADDR] [--port N]");
  process.exit(2);
}
const root = resolve(dir);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
};
const packed = new Map(); // path -> { mtime, gz }

const server = createServer(async (req, res) => {
  const url = new URL(req.url, "http://x");
  let path = normalize(join(root, decodeURIComponent(url.pathname)));
  if (path !== root && !path.startsWith(root + sep)) return reply(res, 403, "outside the served folder");
  try {
    let info = await stat(path);
    if (info.isDirectory()) {
      path = join(path, "index.html");
      info = await stat(path);
    }
    const body = await readFile(path);
    const headers = {
      "Content-Type": types[extname(path)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      // Cross-origin isolation: what a page with shared memory (threads) would need.
      "Cross-Origin-Opener-Policy": "same-origin",
      "Cross-Origin-Embedder-Policy": "require-corp",
      "Cross-Origin-Resource-Policy": "same-origin",
    };
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      let entry = packed.get(path);
      if (!entry || entry.mtime !== info.mtimeMs) packed.set(path, (entry = { mtime: info.mtimeMs, gz: gzipSync(body) }));
      headers["Content-Encoding"] = "gzip";
      res.writeHead(200, headers).end(req.method === "HEAD" ? undefined : entry.gz);
    } else {
      res.writeHead(200, headers).end(req.method === "HEAD" ? undefined : body);
    }
  } catch {
    reply(res, 404, "not found");
  }
});

function reply(res, code, text) {
  res.writeHead(code, { "Content-Type": "text/plain; charset=utf-8" }).end(text + "\n");
}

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
