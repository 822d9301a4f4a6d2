// Where the page's frame goes during the four-player deal: a CPU profile of the page's main
// thread (Chromium's DevTools protocol, the Profiler domain) and the WebGL calls of each frame.
// Build the page with the functions' names kept for the profile to name them (see
// bench/README.md, "The web page's frame"), then:
//
//   node bench/web_profile.mjs BUILD_DIR [SECONDS] [--time]
//
// Prints the frames' callback time, the WebGL calls a frame by name, and the functions with
// the largest share of the samples taken while a frame callback ran (with what they call, and
// alone). --time: only the callback and the frame gap medians over the deal's first SECONDS
// (no profile, nothing counted), as the browser test's --bench takes them, for an A/B of two
// builds. --cpu4: the page's processor 4x slower (Chromium's throttling) from the tap that opens
// the table, and the frames timed from that tap (the table's first frames too): the callback's
// median, 95th percentile and longest. WEB_PROFILE_CALLS=1: also the calls of one frame in order.
import { spawn } from "node:child_process";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { Browser, chromiumPath } from "../web/test/cdp.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = process.argv[2] && resolve(process.argv[2]);
const timeOnly = process.argv.includes("--time") || process.argv.includes("--cpu4");
const slowCpu = process.argv.includes("--cpu4");
const seconds = Number(process.argv.slice(3).find((a) => !a.startsWith("--")) || 3);
// The table's first frames make its pictures (text, faces): the profile starts after them.
const SKIP_MS = 500;
if (!buildDir) {
  console.error("web_profile: usage: node bench/web_profile.mjs BUILD_DIR [SECONDS]");
  process.exit(2);
}
const viewport = { width: 844, height: 390, deviceScaleFactor: 3, mobile: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Counts the WebGL calls by name (the context's methods wrapped on the instance, which
// Emscripten's glue calls), and times each main-loop callback.
const kProbe = `(async () => {
  const gl = Module.canvas.getContext("webgl2");
  const counting = COUNT;
  const calls = new Map();
  const kept = [];
  let seq = [], lastSeq = [];
  for (const name of Object.getOwnPropertyNames(WebGL2RenderingContext.prototype)) {
    const d = Object.getOwnPropertyDescriptor(WebGL2RenderingContext.prototype, name);
    if (!d || typeof d.value !== "function" || name === "constructor") continue;
    const f = d.value;
    if (!counting && !NOGL) break;
    kept.push(name);
    // (WEB_PROFILE_NOGL=REGEX: the calls named so of a steady frame do nothing, to see what they cost the callback)
    if (NOGL && new RegExp(NOGL_CALLS).test(name)) {
      gl[name] = () => {};
      continue;
    }
    gl[name] = function (...a) { calls.set(name, (calls.get(name) || 0) + 1); seq.push(name); return f.apply(this, a); };
  }
  const spent = [];
  let t0 = 0;
  const gaps = [];
  let last = 0;
  Module.preMainLoop = () => { t0 = performance.now(); if (last) gaps.push(t0 - last); last = t0; if (seq.length) lastSeq = seq; seq = []; };
  Module.postMainLoop = () => { spent.push(performance.now() - t0); };
  await new Promise((r) => setTimeout(r, SECONDS * 1000));
  Module.preMainLoop = Module.postMainLoop = undefined;
  for (const name of kept) delete gl[name];
  const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
  const sorted = [...spent].sort((x, y) => x - y);
  return { frames: spent.length, median: median(spent), gap: median(gaps), total: spent.reduce((a, b) => a + b, 0),
           p95: sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))] || 0, max: sorted[sorted.length - 1] || 0,
           calls: [...calls].sort((a, b) => b[1] - a[1]), lastSeq };
})()`;

async function main() {
  const exe = chromiumPath();
  if (!exe) throw new Error("no chromium on PATH (scripts/test-web installs Debian's; or set CHROMIUM)");
  const server = spawn(process.execPath, [join(here, "..", "web", "serve.mjs"), buildDir, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const base = await new Promise((ok) => {
    let text = "";
    server.stdout.on("data", (d) => {
      const m = /serving (http:\/\/\S+)/.exec((text += d));
      if (m) ok(m[1]);
    });
  });
  const browser = await Browser.launch({ executable: exe });
  try {
    const page = await browser.page();
    const buttons = new Map();
    let scene = "";
    page.on((method, p) => {
      if (method !== "Runtime.consoleAPICalled") return;
      for (const line of p.args.map((a) => String(a.value ?? "")).join(" ").split("\n")) {
        let m;
        if (process.env.WEB_PROFILE_LINES && scene === "GameLevel") console.log(`page: ${line}`);
        if ((m = /^ui-scene (.*)$/.exec(line))) (scene = m[1]), buttons.clear();
        else if ((m = /^ui-button (-?\d+) (-?\d+) (.+)$/.exec(line))) buttons.set(m[3], { x: +m[1], y: +m[2] });
      }
    });
    for (const m of ["Runtime.enable", "Page.enable", "Profiler.enable"]) await page.send(m);
    await page.send("Emulation.setDeviceMetricsOverride", { ...viewport, screenOrientation: { type: "landscapePrimary", angle: 90 } });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    // The browser test's page (its --bench figures are taken on it): the seed, the controls and
    // the objects it follows printed.
    const args = ["--seed", "7", "--print-ui", ...["tag:GetCard", "tag:GetCard/0", "tag:Pass", "ScrowPanel", "ScrowButton",
      "PlayerSlot0", "PlayerSlot1", "PlayerSlot2", "PlayerSlot3"].flatMap((o) => ["--print-object", o])];
    await page.send("Page.navigate", { url: `${base}?${args.map((a) => "arg=" + encodeURIComponent(a)).join("&")}` });
    const until = async (ready, what) => {
      for (let i = 0; i < 1200 && !ready(); ++i) await sleep(100);
      if (!ready()) throw new Error(`no ${what}`);
    };
    const tap = async (label) => {
      await until(() => buttons.has(label), `"${label}" button`);
      const { x, y } = buttons.get(label);
      await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 1 }] });
      await sleep(80);
      await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    };
    const probe = async (count) => {
      const expression = kProbe.replace("SECONDS", String(count ? 1 : seconds)).replace("COUNT", String(count)).replaceAll("NOGL_CALLS", JSON.stringify(process.env.WEB_PROFILE_NOGL || "^$"))
        .replaceAll("NOGL", String(!!process.env.WEB_PROFILE_NOGL));
      const r = await page.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
      return r.result.value;
    };
    await tap("Play offline");
    let slow;
    if (slowCpu) {
      await until(() => buttons.has("4 players"), `"4 players" button`);
      await page.send("Emulation.setCPUThrottlingRate", { rate: 4 });
      slow = probe(false);
    }
    await tap("4 players");
    await until(() => scene === "GameLevel", "four-player table");
    if (slow) {
      const t = await slow;
      console.log(`the deal, CPU 4x slower, from the tap: ${t.frames} frames, callback median ${t.median.toFixed(2)} ms, ` +
        `p95 ${t.p95.toFixed(2)} ms, longest ${t.max.toFixed(1)} ms, frame gap median ${t.gap.toFixed(2)} ms`);
      return;
    }
    if (timeOnly) {
      const t = await probe(false);
      console.log(`the deal: ${t.frames} frames, callback median ${t.median.toFixed(2)} ms, frame gap median ${t.gap.toFixed(2)} ms`);
      return;
    }
    await sleep(SKIP_MS);
    // The profile first (the counting wrappers would be in it), then a second of counting.
    await page.send("Profiler.setSamplingInterval", { interval: 50 });
    await page.send("Profiler.start");
    const f = await probe(false);
    const { profile } = await page.send("Profiler.stop");
    const c = await probe(true);
    console.log(`profiled: ${f.frames} frames, callback median ${f.median.toFixed(2)} ms, in all ${f.total.toFixed(0)} ms of ${seconds * 1000}`);
    const perFrame = c.calls.reduce((a, [, n]) => a + n, 0) / Math.max(c.frames, 1);
    console.log(`WebGL calls a frame (${c.frames} frames counted, callback median ${c.median.toFixed(2)} ms): ${perFrame.toFixed(1)}`);
    for (const [name, n] of c.calls.slice(0, 30)) console.log(`  ${(n / c.frames).toFixed(1).padStart(8)}  ${name}`);
    if (process.env.WEB_PROFILE_CALLS) console.log(`the calls of one frame, in order: ${c.lastSeq.join(" ")}`);

    // The samples taken inside a frame callback (Emscripten's main-loop runner): by where
    // their leaf is (the game's code, Emscripten's glue, the browser's own functions such as
    // the WebGL calls), then the functions' time with what they call (inclusive) and alone (self).
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const parent = new Map();
    for (const n of profile.nodes) for (const k of n.children || []) parent.set(k, n.id);
    const name = (n) => {
      const c = n.callFrame;
      const where = c.url ? c.url.split("/").pop() : "";
      return `${c.functionName || "(anonymous)"} ${where}`.trim();
    };
    const incl = new Map(), self = new Map(), kinds = new Map();
    let inFrame = 0;
    profile.samples.forEach((id, i) => {
      const dt = profile.timeDeltas[i + 1] ?? 0;
      const stack = [];
      for (let n = id; n !== undefined; n = parent.get(n)) stack.push(byId.get(n));
      if (!stack.some((n) => n.callFrame.functionName === "Browser_mainLoop_runner")) return;
      inFrame += dt;
      const leaf = stack[0].callFrame;
      const kind = leaf.url.endsWith(".wasm") ? "the game (wasm)" : leaf.url ? "Emscripten's glue (scrow.js)" : "the browser's functions (WebGL and others)";
      kinds.set(kind, (kinds.get(kind) || 0) + dt);
      self.set(name(stack[0]), (self.get(name(stack[0])) || 0) + dt);
      for (const k of new Set(stack.map(name))) incl.set(k, (incl.get(k) || 0) + dt);
    });
    const pct = (us) => `${((100 * us) / inFrame).toFixed(1).padStart(5)} %  ${(us / 1000 / f.frames).toFixed(3).padStart(7)} ms a frame`;
    console.log(`samples inside the frame callbacks: ${(inFrame / 1000).toFixed(0)} ms, ${(inFrame / 1000 / f.frames).toFixed(2)} ms a frame`);
    for (const [k, us] of [...kinds].sort((a, b) => b[1] - a[1])) console.log(`  ${pct(us)}  ${k}`);
    const short = (k) => k.replace(/\(anonymous namespace\)/g, "{anon}").replace(/std::__2::/g, "std::").replace(/\((?:[^()]|\([^()]*\))*\)( const)?(?= |$)/, "()").slice(0, 120);
    console.log("inclusive:");
    for (const [k, us] of [...incl].sort((a, b) => b[1] - a[1]).slice(0, 45)) console.log(`  ${pct(us)}  ${short(k)}`);
    console.log("self:");
    for (const [k, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 30)) console.log(`  ${pct(us)}  ${short(k)}`);
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((e) => {
  console.error(`web_profile: ${e.message}`);
  process.exitCode = 1;
});
