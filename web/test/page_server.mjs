// The page server (web/serve.mjs) started for a test: on a folder, on a free port, its
// address read from the line it prints once it listens.
//
//   import { startServer } from "./page_server.mjs";
//   const server = await startServer(folder, ["--idle-ms", "1500"]);
//   ... get(server.port, "/") or fetch(server.url) ...
//   server.process.kill();
import { spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

export const servePath = join(dirname(fileURLToPath(import.meta.url)), "..", "serve.mjs");

// Waits for the first line of `proc`'s output that `pattern` matches and gives its match;
// fails (naming `what`) if the process ends first.
export function waitForLine(proc, pattern, what) {
  return new Promise((ok, no) => {
    let text = "";
    const onData = (d) => {
      text += d;
      const m = pattern.exec(text);
      if (m) {
        proc.stdout.off("data", onData);
        proc.off("exit", onExit);
        ok(m);
      }
    };
    const onExit = (code) => no(new Error(`${what} ended before it was ready (exit ${code})`));
    proc.stdout.on("data", onData);
    proc.on("exit", onExit);
  });
}

// Starts a page server on `folder` with `args` added (a port of its own unless they name one).
// `serve`: another server script (an older one, for a figure from before).
// Gives { process, url, port }; url ends in "/".
export async function startServer(folder, args = [], serve = servePath) {
  const port = args.includes("--port") ? [] : ["--port", "0"];
  const proc = spawn(process.execPath, [serve, folder, ...port, ...args], { stdio: ["ignore", "pipe", "inherit"] });
  const m = await waitForLine(proc, /serving (http:\/\/\S*?:(\d+)\/)/, "the page server");
  return { process: proc, url: m[1], port: Number(m[2]) };
}
