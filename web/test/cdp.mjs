// A small DevTools protocol client: starts Chromium with --remote-debugging-pipe (messages
// as JSON, each ended by a NUL byte, on file descriptors 3 and 4), so no WebSocket library
// is needed. Only what the browser test uses: commands, events, one page session.
import { spawn } from "node:child_process";
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// The browser: $CHROMIUM when set, else chromium (or another Chrome) found on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":"))
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  return null;
}

export class Browser {
  static async launch({ executable, extraArgs = [] }) {
    const profile = mkdtempSync(join(tmpdir(), "scrow-chromium-"));
    const args = [
      "--headless", "--remote-debugging-pipe", `--user-data-dir=${profile}`,
      // WebGL 2 on the CPU (no GPU here), and no calls out of this machine.
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run", "--no-default-browser-check", "--disable-quic", "--disable-extensions",
      ...extraArgs, "about:blank",
    ];
    // Chromium will not start as root with its sandbox on; ordinary users keep it.
    if (process.getuid?.() === 0) args.unshift("--no-sandbox");
    const proc = spawn(executable, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const b = new Browser(proc, profile);
    await b.send("Target.setDiscoverTargets", { discover: true });
    return b;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = "";
    this.exited = false;
    proc.stderr.on("data", (d) => { this.stderr = (this.stderr + d).slice(-20000); });
    proc.on("exit", () => {
      this.exited = true;
      for (const { reject } of this.pending.values()) reject(new Error("Chromium ended: " + this.stderr.slice(-2000)));
      this.pending.clear();
    });
    let buf = Buffer.alloc(0);
    proc.stdio[4].on("data", (chunk) => {
      buf = Buffer.concat([buf, chunk]);
      for (let end; (end = buf.indexOf(0)) >= 0; buf = buf.subarray(end + 1)) this.receive(JSON.parse(buf.subarray(0, end).toString()));
    });
  }

  receive(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
      else p.resolve(msg.result);
    } else {
      for (const l of this.listeners) l(msg.method, msg.params || {}, msg.sessionId);
    }
  }

  send(method, params = {}, sessionId) {
    if (this.exited) return Promise.reject(new Error("Chromium is not running"));
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.proc.stdio[3].write(JSON.stringify(msg) + "\0");
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  on(listener) { this.listeners.push(listener); }

  // The first page tab (or, `fresh`, a new tab of its own), attached; returns a session for
  // commands to that page.
  async page({ fresh = false } = {}) {
    const { targetInfos } = await this.send("Target.getTargets");
    let target = fresh ? null : targetInfos.find((t) => t.type === "page");
    if (!target) target = { targetId: (await this.send("Target.createTarget", { url: "about:blank" })).targetId };
    const { sessionId } = await this.send("Target.attachToTarget", { targetId: target.targetId, flatten: true });
    const browser = this;
    return {
      sessionId,
      send: (method, params) => browser.send(method, params, sessionId),
      close: () => browser.send("Target.closeTarget", { targetId: target.targetId }),
      on: (fn) => browser.on((m, p, s) => s === sessionId && fn(m, p)),
    };
  }

  async close() {
    if (!this.exited) {
      try { await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]); } catch {}
      if (!this.exited) this.proc.kill("SIGKILL");
      await new Promise((r) => (this.exited ? r() : this.proc.on("exit", r)));
    }
    // Chromium's helper processes may still be writing their last files for a moment.
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 30, retryDelay: 200 });
    } catch (e) {
      console.error(`cdp: could not remove the browser profile ${this.profile} (${e.code})`);
    }
  }
}
