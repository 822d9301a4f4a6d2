// A slow network in front of the page server, for the first-visit figure: every byte of every
// answer goes through one shared pipe of the given throughput, and each request waits a round
// trip before its answer starts (a new connection one more, for its handshake), as on a
// phone's network. The defaults are Lighthouse's "slow 4G": 150 ms round trips, 1.6 Mbit/s down.
//   node bench/throttle.mjs --to http://127.0.0.1:PORT [--port N] [--rtt MS] [--kbps KBIT] [--log]
// Prints "throttling http://127.0.0.1:PORT/" once it listens; --log: each answer once it has
// gone through, on stderr ("throttle: 120-4310 ms GET /scrow.wasm 200 br 708633 bytes": from the
// request's arrival to the answer's last byte, counted from the first request).
import { createServer, request } from "node:http";

const argv = process.argv.slice(2);
let to = null, port = 0, rtt = 150, kbps = 1638.4, log = false;
for (let i = 0; i < argv.length; ++i) {
  if (argv[i] === "--log") log = true;
  if (argv[i] === "--to") to = argv[++i];
  else if (argv[i] === "--port") port = Number(argv[++i]);
  else if (argv[i] === "--rtt") rtt = Number(argv[++i]);
  else if (argv[i] === "--kbps") kbps = Number(argv[++i]);
}
let target;
try {
  target = new URL(to);
} catch {
  console.error("throttle.mjs: usage: node bench/throttle.mjs --to http://HOST:PORT [--port N] [--rtt MS] [--kbps KBIT]");
  process.exit(2);
}
if (!(rtt >= 0) || !(kbps > 0) || !Number.isInteger(port)) {
  console.error("throttle.mjs: --rtt takes milliseconds (0 or more), --kbps a throughput above 0, --port a number");
  process.exit(2);
}
const bytesPerMs = (kbps * 1000) / 8 / 1000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The one pipe: a chunk leaves when the pipe has carried everything queued before it.
let pipeFreeAt = 0;
async function through(chunk) {
  const now = performance.now();
  const start = Math.max(now, pipeFreeAt);
  pipeFreeAt = start + chunk.length / bytesPerMs;
  await sleep(pipeFreeAt - now);
}

const fresh = new WeakSet(); // connections that have not paid their handshake yet
let firstAt = null;
const server = createServer(async (req, res) => {
  const arrived = performance.now();
  if (firstAt === null) firstAt = arrived;
  let sent = 0;
  const wait = fresh.has(req.socket) ? 2 * rtt : rtt;
  fresh.delete(req.socket);
  await sleep(wait);
  const up = request({ host: target.hostname, port: target.port, path: req.url, method: req.method, headers: req.headers }, async (answer) => {
    res.writeHead(answer.statusCode, answer.headers);
    answer.pause();
    // In small pieces, so the pipe is shared fairly between the downloads.
    const pieces = [];
    answer.on("data", (d) => {
      for (let at = 0; at < d.length; at += 16384) pieces.push(d.subarray(at, at + 16384));
    });
    answer.on("end", () => pieces.push(null));
    answer.resume();
    for (;;) {
      if (!pieces.length) {
        await sleep(2);
        continue;
      }
      const piece = pieces.shift();
      if (piece === null) break;
      await through(piece);
      sent += piece.length;
      if (!res.write(piece)) await new Promise((r) => res.once("drain", r));
    }
    res.end();
    if (log) {
      const at = (t) => Math.round(t - firstAt);
      console.error(`throttle: ${at(arrived)}-${at(performance.now())} ms ${req.method} ${req.url} ${answer.statusCode} ` +
        `${answer.headers["content-encoding"] || "-"} ${sent} bytes`);
    }
  });
  up.on("error", () => {
    if (!res.headersSent) res.writeHead(502).end();
    else res.destroy();
  });
  req.pipe(up);
});
server.on("connection", (socket) => fresh.add(socket));
server.listen(port, "127.0.0.1", () => console.log(`throttling http://127.0.0.1:${server.address().port}/`));
