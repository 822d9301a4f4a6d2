// The page in headless Chromium, on a phone-sized touch screen (844 x 390 CSS pixels at a
// device pixel ratio of 3, touch emulation on), driven only by touch events over the
// DevTools protocol: the menu shows, the online panel finds the cloud stand-in's rooms,
// "Play offline" then "4 players" deal a four-player table, a tap on the deck lifts the
// drawn card face up. Screenshots are kept and judged by
// tests/window/check_pictures.sh. Any console error, uncaught exception or failed load fails
// the test. The game says where its controls are (--print-ui, --print-object), in CSS pixels.
//
//   node web/test/browser_test.mjs BUILD_DIR ARTIFACT_DIR [--match] [--bench]
// --match: then plays the whole match to its score sheet by touch: the deck, its own cards,
//          the scrow call, "No" to a basra, "Close" on an advert (interstitial.png), "Next round"
//          (WEB_TEST_TRACE=1: what the test sees, and trace.png, every 20 s meanwhile).
// --bench: prints the start-up and frame-time figures (see bench/README.md) and also measures
//          the bare SDL2 + WebGL 2 clear-and-swap page built beside the game (bare_webgl).
import { spawn, execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { Browser, chromiumPath } from "./cdp.mjs";
import { GamePage } from "./game_page.mjs";
import { servePath, startServer, waitForLine } from "./page_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [buildDir, outDir] = process.argv.slice(2, 4).map((p) => p && resolve(p));
const wantMatch = process.argv.includes("--match");
const wantBench = process.argv.includes("--bench");
// --portrait: the phone held upright (390 x 844), the portrait table and interface.
const portrait = process.argv.includes("--portrait");
// --fast3g: the network and the processor of a slow phone (Chromium's "Fast 3G": 562.5 ms
// round trips, 180 KiB/s down; a 4x slower CPU), for the start-up figures; with it only the
// first and the repeat visit's menu are timed.
const fast3g = process.argv.includes("--fast3g");
// --slow4g: every byte through bench/throttle.mjs (Lighthouse's slow 4G: 150 ms round trips,
// 1.6 Mbit/s shared by all the downloads) and a 4x slower processor; only the first and the
// repeat visit's menu are timed, and the first visit's loading screen is kept (loading.png).
const slow4g = process.argv.includes("--slow4g");
// --startup: only the first and the repeat visit's menu are timed (as with --fast3g), at full speed.
const startupOnly = fast3g || slow4g || process.argv.includes("--startup");
// --failures: only the page's failures (its data cut short or missing), each in a tab of its own.
// --keyboard: only the name field typed by a soft keyboard.
const failuresOnly = process.argv.includes("--failures");
const keyboardOnly = process.argv.includes("--keyboard");
// --shots: only pictures of each screen (the menu and its panels, both tables, the pause
// panel, the scores); with --large, at the Large size of the words (and the scrow panel open).
const shotsOnly = process.argv.includes("--shots");
const large = process.argv.includes("--large");
// --access: only the screen reader's view and the keys (as in every full run).
const accessOnly = process.argv.includes("--access");
if (!buildDir || !outDir) {
  console.error("browser_test: usage: node web/test/browser_test.mjs BUILD_DIR ARTIFACT_DIR [--match] [--bench] [--portrait]");
  process.exit(2);
}
// --view WxHxS: another phone's screen (CSS px and its pixel ratio), e.g. --view 360x640x3.
const view = (process.argv.find((a, i) => process.argv[i - 1] === "--view") || "").match(/^(\d+)x(\d+)x(\d+(?:\.\d+)?)$/);
const viewport = view ? { width: +view[1], height: +view[2], deviceScaleFactor: +view[3], mobile: true }
  : portrait ? { width: 390, height: 844, deviceScaleFactor: 3, mobile: true }
  : { width: 844, height: 390, deviceScaleFactor: 3, mobile: true };
const orientation = viewport.height > viewport.width ? { type: "portraitPrimary", angle: 0 } : { type: "landscapePrimary", angle: 90 };
// Screenshots at about the desktop window's size (1280 on the long side), so the picture
// checks judge the same sizes of cards and text as in the Xvfb test.
const shotScale = 1280 / (Math.max(viewport.width, viewport.height) * viewport.deviceScaleFactor);

let server, browser;
const fail = (why) => {
  throw new Error(why);
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let throttle;
async function startPage() {
  const started = await serveFolder(buildDir);
  server = started.process;
  if (!slow4g) return started.url;
  // (SCROW_THROTTLE_LOG=1: each answer as it went through, on stderr.)
  throttle = spawn(process.execPath, [join(here, "..", "..", "bench", "throttle.mjs"), "--to", started.url,
    ...(process.env.SCROW_THROTTLE_LOG ? ["--log"] : [])],
    { stdio: ["ignore", "pipe", "inherit"] });
  return (await waitForLine(throttle, /throttling (http:\/\/\S+)/, "the throttling proxy"))[1];
}

// A page server on a folder, on a free port: its process and its address.
// SCROW_SERVE: another page server (an older one, for a figure from before).
const serveFolder = (folder) => startServer(folder, [], process.env.SCROW_SERVE || servePath);

async function openPage(url, { fresh = false } = {}) {
  const page = new GamePage(await browser.page({ fresh }), { viewport, outDir, shotScale });
  for (const m of ["Runtime.enable", "Log.enable", "Page.enable"]) await page.page.send(m);
  if (fresh) await page.page.send("Page.bringToFront"); // (a tab behind another has no focus: the game would pause)
  await page.page.send("Emulation.setDeviceMetricsOverride", { ...viewport, screenOrientation: orientation });
  await page.page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  if (fast3g) {
    await page.page.send("Network.enable");
    await page.page.send("Network.emulateNetworkConditions",
      { offline: false, latency: 562.5, downloadThroughput: 180 * 1024, uploadThroughput: 84 * 1024 });
    await page.page.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  }
  if (slow4g) await page.page.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  page.lines.length = 0; // (a second page in the same tab hears the last one's lines again)
  page.navigatedAt = Date.now();
  await page.page.send("Page.navigate", { url });
  return page;
}

// Frame figures in the page: the time each animation-frame callback of the game's main loop
// takes (Emscripten's pre/post main-loop hooks), and the time between callbacks.
const kFrameProbe = `(async () => {
  const spent = [], gaps = [];
  let t0 = 0, last = 0;
  Module.preMainLoop = () => { t0 = performance.now(); if (last) gaps.push(t0 - last); last = t0; };
  Module.postMainLoop = () => { spent.push(performance.now() - t0); };
  await new Promise((r) => setTimeout(r, SECONDS * 1000));
  Module.preMainLoop = Module.postMainLoop = undefined;
  const q = (a, f) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.min(s.length - 1, Math.floor(f * s.length))] : NaN; };
  return { frames: spent.length, min: q(spent, 0), median: q(spent, 0.5), p95: q(spent, 0.95), gap: q(gaps, 0.5) };
})()`;
const frameProbe = (seconds) => kFrameProbe.replace("SECONDS", String(seconds));
const ms = (v) => v.toFixed(2);

async function bareBench(base) {
  const page = await openPage(`${base}?app=bare_webgl`);
  await page.printed(/^first-frame$/, "bare page's first frame", 60);
  const first = page.lines.find((l) => l.text === "first-frame").timestamp - (await page.evaluate("performance.timeOrigin"));
  console.log(`browser_test: bench bare SDL2+WebGL2 page: first frame after ${Math.round(first)} ms`);
  const f = await page.evaluate(frameProbe(3));
  console.log(`browser_test: bench bare SDL2+WebGL2 clear-and-swap: ${f.frames} frames, callback min ${ms(f.min)} median ${ms(f.median)} p95 ${ms(f.p95)} ms, frame gap median ${ms(f.gap)} ms`);
  if (page.errors.length) fail(`the bare page showed errors:\n  ${page.errors.join("\n  ")}`);
}

async function playMatch(page) {
  // The human's turn opens with the deck lit. On each of its first turns of a round the
  // human draws and keeps the card in place of one of its own (one slot after the other; a
  // kept card never brings a power to play out); on its fourth it makes the scrow call (the
  // panel, then its button), which ends the round after the bots' last turns.
  const start = Date.now();
  const elapsed = () => Math.round((Date.now() - start) / 1000);
  let rounds = 0, turns = 0, called = false, lit = false, seen = "", nextTapped = 0;
  // The fourth score sheet ends the match.
  while (!(page.scene === "ScoreScene" && rounds === 4)) {
    if (page.errors.length) fail(`the page showed errors:\n  ${page.errors.join("\n  ")}`);
    if (Date.now() - start > 1800 * 1000) fail("the match did not end in 30 minutes");
    if (page.scene !== seen) {
      console.log(`browser_test: match: ${(seen = page.scene)} after ${elapsed()} s`);
      if (seen === "ScoreScene") rounds += 1;
      turns = 0;
      called = false;
    }
    if (process.env.WEB_TEST_TRACE && Date.now() - (page.traced || 0) > 20000) {
      page.traced = Date.now();
      console.log(`trace: buttons ${JSON.stringify([...page.buttons.keys()])} objects ${JSON.stringify([...page.objects.keys()])}\n  ${page.tail()}`);
      await page.screenshot("trace.png");
    }
    const b = page.buttons, o = page.objects;
    const myTurn = o.has("tag:GetCard/0");
    if (myTurn && !lit) turns += 1;
    lit = myTurn;
    if (b.has("Close")) {
      if (!page.advertSeen) {
        page.advertSeen = true;
        await sleep(500);
        await page.screenshot("interstitial.png");
      }
      await page.tap(b.get("Close")); // the interstitial advert between rounds
    } else if (page.scene === "ScoreScene" && rounds < 4 && b.has("Next round") && Date.now() - nextTapped > 5000) {
      await sleep(500);
      await page.tap(b.get("Next round")); // an advert may come first, then the next deal
      nextTapped = Date.now();
    } else if (b.has("No")) {
      await page.tap(b.get("No"));
    } else if (o.has("tag:Pass") && o.has(`PlayerSlot${turns % 4}`)) {
      await page.tap(o.get(`PlayerSlot${turns % 4}`));
      await page.until(() => !page.objects.has("tag:Pass"), "the kept card", 30);
    } else if (myTurn && turns >= 4 && !called && o.has("ScrowPanel")) {
      await page.tap(o.get("ScrowPanel"));
      await page.tap(await page.shown("ScrowButton", 20));
      called = true;
      console.log(`browser_test: match: the scrow call on the human's turn ${turns}, after ${elapsed()} s`);
    } else if (myTurn && o.has("tag:GetCard")) {
      await page.tap(o.get("tag:GetCard"));
    }
    await sleep(300);
  }
  await sleep(1500);
  if (page.buttons.has("Close")) {
    await page.tap(page.buttons.get("Close"));
    await sleep(1000);
  }
  await page.screenshot("scores.png");
  console.log(`browser_test: a whole match played by touch in ${elapsed()} s (${rounds} rounds)`);
}

// The installable app: the manifest names the game and its icons, the service worker has
// taken the page, and with the server stopped a new load still reaches the menu.
async function offline(page, url) {
  const manifest = await page.evaluate(`fetch("manifest.webmanifest").then((r) => r.json())`);
  if (manifest.display !== "fullscreen" || !manifest.icons || manifest.icons.length < 2)
    fail(`the manifest is not an app's: ${JSON.stringify(manifest)}`);
  const kept = await page.evaluate(`navigator.serviceWorker.ready.then(async (r) => {
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; ++i) await new Promise((ok) => setTimeout(ok, 100));
    return !!r.active && (await caches.keys()).some((k) => k.startsWith("scrow-"));
  })`);
  if (!kept) fail("the service worker did not keep the page");
  server.kill();
  await new Promise((ok) => server.once("exit", ok));
  server = null;
  const again = await openPage(url);
  await freshMenu(again, 60);
  console.log("browser_test: with the server stopped the page still reaches the menu (service worker)");
}

// The first menu frame of this page's own load (not a line of the page before it in the tab).
async function freshMenu(page, seconds) {
  const mine = (l) => /^ui-button \d+ \d+ Play offline$/.test(l.text) && l.timestamp >= page.navigatedAt - 20;
  await page.until(() => page.lines.some(mine), "its own first menu", seconds);
  return page.lines.find(mine);
}

// A second visit in the same browser: the files come from the service worker's copy (and the
// HTTP cache), so the menu comes sooner.
async function repeatVisit(url) {
  const again = await openPage(url);
  const first = await freshMenu(again, 120);
  const t = first.timestamp - (await again.evaluate("performance.timeOrigin"));
  const kept = await again.evaluate("!!navigator.serviceWorker.controller");
  console.log(`browser_test: bench repeat visit: menu after ${Math.round(t)} ms (from the service worker: ${kept})`);
}

// The WebGL context taken away and given back (WEBGL_lose_context) while the human holds the
// drawn card: the page keeps the right to it, the table comes back as it was (the picture
// after matches drawn.png, taken before), and the game still answers (the back gesture's
// pause panel opens and closes).
async function contextLostAndBack(page) {
  const problem = await page.evaluate(`(async () => {
    const gl = Module.canvas.getContext("webgl2");
    const ext = gl && gl.getExtension("WEBGL_lose_context");
    if (!ext) return "the page's context has no WEBGL_lose_context";
    const event = (kind) => new Promise((r) => Module.canvas.addEventListener(kind, r, { once: true }));
    const lost = event("webglcontextlost");
    ext.loseContext();
    await lost;
    await new Promise((r) => setTimeout(r, 500)); // frames come and draw nothing meanwhile
    const back = event("webglcontextrestored");
    ext.restoreContext();
    await Promise.race([back, new Promise((r) => setTimeout(r, 10000))]);
    return gl.isContextLost() ? "the context did not come back (the page did not keep its right to it)" : "";
  })()`);
  if (problem) fail(problem);
  await sleep(1500);
  await page.screenshot("context-restored.png");
  const changed = Number(execFileSync("bash", ["-c",
    `compare -metric AE -fuzz 12% "$0/drawn.png" "$0/context-restored.png" null: 2>&1 | awk '{ print int($1) }' || true`, outDir]).toString());
  const total = execFileSync("identify", ["-format", "%w %h", join(outDir, "drawn.png")]).toString().split(" ").reduce((a, b) => a * b, 1);
  console.log(`browser_test: the context lost and back: ${changed} of ${total} pixels differ from the picture before`);
  if (!(changed < total / 100)) fail(`after the context came back the table is not the one before it was lost (${changed} of ${total} pixels differ; see context-restored.png)`);
  await page.evaluate("history.back()");
  await page.tap(await page.button("Resume", 20));
  await page.until(() => !page.buttons.has("Resume"), "the pause panel closed after the context came back", 20);
  await page.shown("tag:Pass", 10); // the drawn card still held
  console.log("browser_test: the WebGL context was lost and given back: the table was drawn again and the game went on");
}

// The page reloaded in the middle of a round (as a phone's browser does to a tab it had
// put away): the menu offers to continue the match, a setting changed before a reload is
// kept, and Continue brings back the table paused, the drawn card still in hand.
async function reloadAndContinue(page) {
  await sleep(2500); // past the record's next flush, which the page's storage keeps
  // What a hidden page does (the game writes what it holds, the files go to IndexedDB), waited
  // for to the end: on a loaded machine the page's own write-back could still be under way
  // when the reload came, and Continue then found the record as far as the deal.
  await page.evaluate(`new Promise((done, failed) => {
    Module._scrow_suspend();
    FS.syncfs(false, (err) => (err ? failed(err) : done(true)));
  })`);
  const reload = async () => {
    page.scene = "";
    page.buttons.clear();
    page.objects.clear();
    await page.page.send("Page.reload", {});
    await page.button("Play offline", 120);
  };
  await reload();
  const label = "Continue (round 1 of 4, 4 players)";
  await page.button(label, 10);
  await sleep(500);
  await page.screenshot("continue-menu.png");
  // A setting, changed and then found again after another reload.
  await page.tap(await page.button("Sound"));
  await page.tap(await page.button("Sound: on"));
  await page.button("Sound: off", 10);
  await page.tap(await page.button("Close"));
  await sleep(1500);
  await reload();
  await page.tap(await page.button("Sound"));
  await page.button("Sound: off", 10);
  await page.tap(await page.button("Sound: off"));
  await page.tap(await page.button("Close"));
  await page.tap(await page.button(label, 10));
  await page.button("Resume", 60);
  await sleep(500);
  await page.screenshot("continued-paused.png");
  await page.tap(await page.button("Resume"));
  await page.shown("tag:Pass", 30); // the drawn card, still held
  await sleep(1000);
  await page.screenshot("continued.png");
  console.log("browser_test: reloaded in the middle of a round: Continue brought the table back, the setting was kept");
}

// Waits until a page script's answer is true, at most `seconds`.
// Waits for `expression` to hold in the page. While the page is still loading what it reads
// may not be there yet (an element not parsed, a script not run): an exception means "not yet".
async function pageHolds(page, expression, what, seconds) {
  let last = "";
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(200)) {
    try {
      if (await page.evaluate(expression)) return;
      last = "";
    } catch (e) {
      last = ` (the page last said: ${e.message})`;
    }
  }
  fail(`no ${what} after ${seconds} s${last}`);
}

// The page's data broken on its server: cut short (a download that stopped, a bad copy) or
// missing. The page says so in words with a Reload button instead of starting the game on
// it, and the service worker keeps no copy of it (else every later visit would start from
// the bad one).
const kBrokenData = [
  { name: "cut short", data: (whole) => whole.subarray(0, Math.floor(whole.length * 0.6)), says: /did not arrive whole.*reload/i },
  { name: "missing", data: () => null, says: /could not be downloaded \(HTTP 404\).*Reload/ },
];

async function brokenData({ name, data, says }) {
  const dir = mkdtempSync(join(tmpdir(), "scrow-broken-data-"));
  try {
    for (const f of [...readFileSync(join(buildDir, "files.txt"), "utf8").split("\n").filter(Boolean), "files.txt"])
      if (existsSync(join(buildDir, f))) copyFileSync(join(buildDir, f), join(dir, f));
    const broken = data(readFileSync(join(buildDir, "scrow.data")));
    if (broken) writeFileSync(join(dir, "scrow.data"), broken);
    else rmSync(join(dir, "scrow.data"));
    // (The build's compressed copies of the whole file go too: the server sends the file then.)
    for (const copy of ["scrow.data.br", "scrow.data.gz"]) rmSync(join(dir, copy), { force: true });
    const served = await serveFolder(dir);
    try {
      const page = await openPage(served.url, { fresh: true });
      await pageHolds(page, `getComputedStyle(document.getElementById("failure")).display !== "none"`,
        `failure message for a scrow.data ${name}`, 60);
      const shown = await page.evaluate(`({ text: document.getElementById("failure-text").textContent,
        button: (document.querySelector("#failure button") || {}).textContent,
        game: !!document.querySelector('script[src="scrow.js"]') })`);
      if (!says.test(shown.text) || shown.button !== "Reload" || shown.game)
        fail(`a scrow.data ${name}: the page shows ${JSON.stringify(shown)}`);
      await page.screenshot(`data-${name.replace(/ /g, "-")}.png`);
      // The worker's install fetches the same broken copy; give it the time to try.
      const kept = await page.evaluate(`(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        for (let i = 0; i < 50 && r && r.installing; ++i) await new Promise((ok) => setTimeout(ok, 100));
        return !!(await caches.match("scrow.data"));
      })()`);
      if (kept) fail(`the service worker kept a scrow.data ${name}`);
      console.log(`browser_test: a scrow.data ${name}: the page said so with a Reload button; no copy of it was kept`);
      await page.close();
    } finally {
      served.process.kill();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The room name field by a phone's soft keyboard: a tap on the field puts the focus in the
// page's hidden input within the tap (a phone's browser shows its keyboard only then), and
// what the keyboard sends there shows in the game's field: its text as it arrives
// (Input.insertText), Backspace as a key, a letter beyond ASCII; Enter closes the keyboard and
// the field lets go (a later tap elsewhere brings no keyboard back).
// The page as a screen reader and a keyboard meet it. axe-core (installed into build/test-node
// by scripts/test-web) finds no violation at the menu, the online panel and the table; in
// Chromium's accessibility tree every button has a name, the menu's are all there in a main
// landmark with a heading, and the name field is there only while the online panel shows it.
// Then keys alone, a whole match (each Tab waits for the game's ring to move, and the page's
// focus must follow it before Enter): the Game panel's Fastest, "Play offline", "2 players",
// the deck by D, the pass control by X; the hint is read out (a live region) and the table
// comes in words on request; then each round the scrow call (S, S), the advert's Close and
// "Next round", to the last score screen; back at the menu the speed is put back to Normal.
const axePath = process.env.AXE_CORE || join(here, "..", "..", "build", "test-node", "node_modules", "axe-core", "axe.min.js");
// (The seed deals the human a first card without a power, so X hands the turn over.)
const keysArgs = "arg=--seed&arg=7&arg=--print-ui&arg=--print-object&arg=tag:GetCard/0";
async function accessible(url) {
  if (!existsSync(axePath)) fail(`no axe-core at ${axePath} (scripts/test-web installs it)`);
  const page = await openPage(url, { fresh: true });
  await page.button("Play offline", 120);
  await sleep(300);
  const axe = readFileSync(axePath, "utf8");
  const check = async (where) => {
    await sleep(400); // (the mirror follows within a frame)
    const found = await page.evaluate(`(async () => {
      if (!window.axe) { const s = document.createElement("script"); s.textContent = ${JSON.stringify(axe)}; document.head.appendChild(s); }
      const r = await axe.run(document);
      return r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", "));
    })()`);
    if (found.length) fail(`axe-core at ${where}:\n  ${found.join("\n  ")}`);
    const { nodes } = await page.page.send("Accessibility.getFullAXTree");
    const live = nodes.filter((n) => !n.ignored);
    const named = (role) => live.filter((n) => n.role && n.role.value === role).map((n) => (n.name && n.name.value) || "");
    const buttons = named("button");
    if (buttons.some((b) => !b.trim())) fail(`a button without a name at ${where}: ${JSON.stringify(buttons)}`);
    if (!named("main").length || !named("heading").includes("Scrow")) fail(`no main landmark with its heading at ${where}`);
    return { buttons, fields: named("textbox") };
  };
  const menu = await check("the menu");
  for (const b of ["Play offline", "Online", "How to play", "Statistics", "Sound", "Game"])
    if (!menu.buttons.includes(b)) fail(`the accessibility tree at the menu lacks "${b}": ${JSON.stringify(menu.buttons)}`);
  if (menu.fields.length) fail(`the menu's accessibility tree has a text field: ${JSON.stringify(menu.fields)}`);
  await page.tap(await page.button("Online"));
  await page.button("Find rooms", 20);
  const online = await check("the online panel");
  if (!online.fields.includes("Your name")) fail(`the online panel's name field is not in the tree: ${JSON.stringify(online.fields)}`);
  await page.tap(await page.button("Back"));
  await page.button("Play offline", 20);

  // Keys alone from here.
  const key = async (k, code, vk, text) => {
    await page.page.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: k, code, windowsVirtualKeyCode: vk });
    if (text) await page.page.send("Input.dispatchKeyEvent", { type: "char", key: k, code, text });
    await page.page.send("Input.dispatchKeyEvent", { type: "keyUp", key: k, code, windowsVirtualKeyCode: vk });
    await sleep(120);
  };
  // Tab until the game's ring is on the control (each Tab waits for the ring to move), then,
  // once the page's own focus has followed it to the mirror's button, Enter.
  const press = async (label) => {
    for (let i = 0; i < 30 && page.focus !== label; ++i) {
      const moves = page.focusMoves || 0;
      await key("Tab", "Tab", 9);
      await page.until(() => page.focusMoves > moves, `the ring moved by Tab (towards "${label}")`, 10);
    }
    if (page.focus !== label) fail(`Tab never reached "${label}" (the ring is on "${page.focus}"); the game's last lines:\n  ${page.tail()}`);
    const mirrored = `document.activeElement && document.activeElement.textContent === ${JSON.stringify(label)}`;
    for (let t = 0; t < 50 && !(await page.evaluate(mirrored)); ++t) await sleep(200);
    if (!(await page.evaluate(mirrored)))
      fail(`the page's focus did not follow the ring to "${label}" (it is on ${await page.evaluate(
        "document.activeElement ? document.activeElement.tagName + ' ' + document.activeElement.textContent.slice(0, 40) : 'nothing'")})`);
    await key("Enter", "Enter", 13, "\r");
  };
  const start = Date.now();
  // The table at its fastest, on the Game panel.
  await press("Game");
  await page.button("Fastest", 20);
  await press("Fastest");
  await press("Close");
  await press("Play offline");
  await press("2 players");
  await page.until(() => page.scene === "GameLevel-2", "two-player table", 30);
  await page.shown("tag:GetCard/0", 60); // the deck lights up: the human's turn
  await page.screenshot("keys-table.png");
  const table = await check("the table");
  if (!table.buttons.includes("Describe the table")) fail(`no "Describe the table" at the table: ${JSON.stringify(table.buttons)}`);
  const hint = () => page.evaluate("document.getElementById('mirror-spoken').textContent");
  await key("d", "KeyD", 68, "d");
  await pageHolds(page, `/keep the new card/i.test(document.getElementById('mirror-spoken').textContent)`, "the hint read out after D drew a card", 10);
  await key("x", "KeyX", 88, "x");
  await pageHolds(page, `!/keep the new card/i.test(document.getElementById('mirror-spoken').textContent)`, "the next hint read out after X discarded", 10);
  await page.evaluate(`[...document.querySelectorAll("#mirror button")].find((b) => b.textContent === "Describe the table").click()`);
  await pageHolds(page, `/Your cards from the left: 1 /.test(document.getElementById('mirror-words').textContent)`, "the table in words", 10);
  const spoken = await hint();

  // On to the last score screen: on every round's next turn of the human S opens the scrow
  // panel and S again makes the call; the advert's Close and "Next round" by Tab and Enter.
  // (Upright, only the first round: the whole match is the sideways run's, 40 s of play.)
  const rounds = portrait ? 1 : 4;
  for (let round = 1; round <= rounds; ++round) {
    await page.until(() => page.scene === "GameLevel-2", `the table of round ${round}`, 60);
    await page.shown("tag:GetCard/0", 60);
    await key("s", "KeyS", 83, "s");
    await sleep(500); // the panel opens
    await key("s", "KeyS", 83, "s");
    let closed = false;
    await page.until(() => page.scene === "ScoreScene" || (!closed && page.buttons.has("Close")), `the round's end after the call (round ${round})`, 60);
    if (page.scene !== "ScoreScene") {
      closed = true;
      await press("Close");
      await page.until(() => page.scene === "ScoreScene", `the score screen of round ${round}`, 60);
    }
    if (round < rounds) await press("Next round");
  }
  await page.button(rounds === 4 ? "Play again" : "Next round", 30);
  await sleep(500);
  await page.screenshot("keys-scores.png");
  const played = Math.round((Date.now() - start) / 1000);
  // The next tests' speed again: Normal (the speed's, the first "Normal" in reading order).
  await press("Menu");
  if (rounds < 4) {
    await page.button("Leave", 10); // (a match under way is left)
    await press("Leave");
  }
  await press("Game");
  await page.button("Fastest", 20);
  await press("Normal");
  await press("Close");
  console.log(`browser_test: a screen reader's view: no axe-core violation, every button named; keys alone played ${rounds === 4 ? "a whole match" : "a round"} (${played} s); read out: "${spoken}"`);
  if (page.errors.length) fail(`the page showed errors:\n  ${page.errors.join("\n  ")}`);
  await page.close();
}

async function softKeyboard(url) {
  const page = await openPage(url, { fresh: true });
  await page.tap(await page.button("Online", 120));
  await page.until(() => page.field, "room name field", 20);
  await page.tap(page.field);
  await pageHolds(page, `document.activeElement === document.getElementById("keys")`,
    "focus in the page's hidden input after a tap on the name field", 5);
  const key = async (k, code, vk) => {
    for (const type of ["rawKeyDown", "keyUp"])
      await page.page.send("Input.dispatchKeyEvent", { type, key: k, code, windowsVirtualKeyCode: vk });
  };
  const shows = (text) => page.until(() => page.field && page.field.text === text, `"${text}" in the name field`, 10);
  for (let n = page.field.text.length; n > 0; --n) await key("Backspace", "Backspace", 8);
  await shows("");
  await page.page.send("Input.insertText", { text: "Zoë 7" });
  await shows("Zoë 7");
  await key("Backspace", "Backspace", 8);
  await shows("Zoë ");
  await page.page.send("Input.insertText", { text: "B" });
  await shows("Zoë B");
  await key("Enter", "Enter", 13);
  await pageHolds(page, `document.activeElement !== document.getElementById("keys")`, "keyboard closed by Enter", 5);
  await pageHolds(page, "!Module.keyboard.wanted", "name field letting go when the keyboard closed", 5);
  await sleep(300);
  await page.screenshot("name-field.png");
  if (page.field.text !== "Zoë B") fail(`after Enter the name field shows "${page.field.text}"`);
  if (page.errors.length) fail(`the page showed errors:\n  ${page.errors.join("\n  ")}`);
  await page.close();
  console.log("browser_test: the name field took a soft keyboard's typing through the page's hidden input");
}

// Pictures of each screen for a person to look at (not judged): the menu, both tables in
// the middle of a round (the drawn card held), the pause panel over each, and the score
// screen opened on its own.
async function shots(base) {
  const open = (args) => openPage(`${base}?${["--seed", "7", "--print-ui", ...args].map((a) => "arg=" + encodeURIComponent(a)).join("&")}`,
    { fresh: true });
  const menu = await open([]);
  await menu.button("Play offline", 120);
  if (large) {
    // The Game panel's Large, kept in the page's storage for the pages after this one.
    await menu.tap(await menu.button("Game"));
    await menu.tap(await menu.button("Large"));
    await menu.tap(await menu.button("Close"));
    await sleep(1500);
  }
  await sleep(800);
  await menu.screenshot("shot-menu.png");
  // Each of the menu's panels (closed again by the back gesture).
  for (const panel of ["Play offline", "Online", "How to play", "Statistics", "Sound", "Game"]) {
    await menu.tap(await menu.button(panel));
    await sleep(800);
    await menu.screenshot(`shot-panel-${panel.replace(/ /g, "-").toLowerCase()}.png`);
    await menu.evaluate("history.back()");
    await menu.printed(/^ui-button \d+ \d+ Play offline$/, `the menu again after ${panel}`, 20);
    await sleep(300);
  }
  await menu.close();
  for (const players of [2, 4]) {
    const page = await open(["--players", String(players), "--print-object", "tag:GetCard", "--print-object", "tag:GetCard/0",
      "--print-object", "tag:Pass", "--print-object", "ScrowPanel"]);
    await page.shown("tag:GetCard/0", 120); // the deal is over
    await page.tap(await page.shown("tag:GetCard"));
    await page.shown("tag:Pass", 60);
    await sleep(1500);
    await page.screenshot(`shot-table-${players}.png`);
    await page.evaluate("history.back()");
    await page.button("Resume", 20);
    await sleep(800);
    await page.screenshot(`shot-pause-${players}.png`);
    if (large) {
      // The scrow panel open, on the human's next turn.
      await page.tap(page.buttons.get("Resume"));
      await page.tap(await page.shown("tag:Pass"));
      await page.shown("tag:GetCard/0", 120);
      await page.tap(await page.shown("ScrowPanel"));
      await sleep(1000);
      await page.screenshot(`shot-scrow-${players}.png`);
    }
    await page.close();
  }
  const score = await open(["--scene", "ScoreScene"]);
  await score.until(() => score.scene === "ScoreScene", "score screen", 120);
  await sleep(1500);
  if (score.buttons.has("Resume")) { // (paused if the tab lost the focus as it opened)
    await score.tap(score.buttons.get("Resume"));
    await sleep(800);
  }
  await score.screenshot("shot-score-alone.png");
  await score.close();
  console.log(`browser_test: pictures of each screen in ${outDir}`);
}

// Back at the menu with nothing open leaves the game, as in every app (the page goes back
// from where it came); each tab of its own.
async function backAtTheMenu(base) {
  const page = await openPage(`${base}?arg=--print-ui`, { fresh: true });
  await page.button("Play offline", 120);
  await page.evaluate("history.back()");
  await page.printed(/^page: back at the menu leaves the game$/, "back at the menu leaving the game", 20);
  await page.close();
  console.log("browser_test: back at the menu left the game");
}

// The game open in two tabs of one browser (a page of its own address, so that no other tab
// of the test is one of them): the first writes the player's files back, the second plays
// on without writing over them, and says so.
async function secondTab() {
  const served = await serveFolder(buildDir);
  try {
    const url = `${served.url}?arg=--print-ui`;
    const first = await openPage(url, { fresh: true });
    await first.button("Play offline", 120);
    const second = await openPage(url, { fresh: true });
    await second.button("Play offline", 120);
    await second.until(() => second.warnings.some((w) => /open in another tab/.test(w)), "word of the other tab", 10);
    if (first.warnings.some((w) => /open in another tab/.test(w))) fail("the first tab was told of another");
    // The second tab's change stays its own: once both are closed, the game reads the first's.
    await second.tap(await second.button("Sound"));
    await second.tap(await second.button("Sound: on"));
    await second.button("Sound: off", 10);
    await sleep(1500);
    await second.close();
    await first.close();
    const third = await openPage(url, { fresh: true });
    await third.tap(await third.button("Sound", 120));
    await third.button("Sound: on", 10);
    if (third.warnings.some((w) => /open in another tab/.test(w))) fail("the tab opened after the others closed was told of another");
    await third.close();
    console.log("browser_test: in a second tab the game plays on without writing over the first tab's files, and says so");
  } finally {
    served.process.kill();
  }
}

// What goes wrong around the game, each in a tab of its own.
async function pageFailures() {
  for (const broken of kBrokenData) await brokenData(broken);
  await secondTab();
}

async function main() {
  rmSync(outDir, { recursive: true, force: true });
  mkdirSync(outDir, { recursive: true });
  const exe = chromiumPath();
  if (!exe) fail("no chromium on PATH (scripts/test-web installs Debian's; or set CHROMIUM)");
  const base = await startPage();
  // A phone's rule for sound: nothing plays before the page is touched.
  browser = await Browser.launch({ executable: exe, extraArgs: ["--autoplay-policy=document-user-activation-required"] });
  if (failuresOnly || keyboardOnly || shotsOnly || accessOnly) {
    if (accessOnly) await accessible(`${base}?${keysArgs}`);
    if (shotsOnly) await shots(base);
    if (keyboardOnly) await softKeyboard(`${base}?arg=--print-ui`);
    if (failuresOnly) await pageFailures();
    return;
  }

  const args = ["--seed", "7", "--print-ui", "--print-object", "tag:GetCard", "--print-object", "tag:GetCard/0", "--print-object", "tag:Pass",
    "--print-object", "ScrowPanel", "--print-object", "ScrowButton",
    ...[0, 1, 2, 3].flatMap((i) => ["--print-object", `PlayerSlot${i}`])];
  const url = `${base}?${args.map((a) => "arg=" + encodeURIComponent(a)).join("&")}`;
  const page = await openPage(url);
  if (slow4g) {
    // The loading screen part way: its bar and what it is fetching.
    // (A page from before the bar: its loading screen after 3 s.)
    await pageHolds(page, `document.getElementById("progress") ? document.getElementById("progress").value > 0.3
      : new Promise((r) => setTimeout(() => r(true), 3000))`, "the progress bar a third along", 60);
    const shown = await page.evaluate(`["status-text", "progress-what", "status"].map((id) =>
      document.getElementById(id) ? document.getElementById(id).textContent : "")`);
    console.log(`browser_test: loading: ${shown.join(" / ")}`);
    await page.screenshot("loading.png");
  }

  await page.button("Play offline", 120);
  const firstMenu = page.lines.find((l) => /^ui-button \d+ \d+ Play offline$/.test(l.text));
  const origin = await page.evaluate("performance.timeOrigin");
  const startup = firstMenu.timestamp - origin;
  const size = await page.evaluate("[Module.canvas.width, Module.canvas.height]");
  console.log(`browser_test: menu after ${Math.round(startup)} ms; canvas ${size[0]}x${size[1]} for ${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}x`);
  if (size[0] !== viewport.width * viewport.deviceScaleFactor || size[1] !== viewport.height * viewport.deviceScaleFactor)
    fail(`the canvas is ${size[0]}x${size[1]}, not the window at its pixel ratio`);
  if (slow4g) {
    // What the page did before the menu, in order (the marks of web/index.html).
    const marks = await page.evaluate(`performance.getEntriesByType("mark").filter((m) => m.name.startsWith("scrow: "))
      .map((m) => m.name.slice(7) + " " + Math.round(m.startTime))`);
    console.log(`browser_test: before the menu: ${marks.join(", ")}, the menu ${Math.round(startup)} (ms)`);
  }
  if (startupOnly) {
    // (A page without a service worker, as before there was one, is timed all the same.)
    await page.evaluate("Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, 5000))]).then(() => true)");
    await repeatVisit(url);
    return;
  }
  await sleep(500);
  await page.screenshot("menu.png");
  const audioState = () => page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'not open'");
  const soundAtMenu = await audioState();

  // The online panel's lookup: the cloud stand-in reads the database packed with the page,
  // on the frame thread, and its answer comes back through the main-thread queue.
  await page.tap(await page.button("Online"));
  await page.tap(await page.button("Find rooms"));
  await page.printed(/Retrieved data from the first document/, "answer from the cloud stand-in", 30);
  await sleep(500);
  await page.screenshot("online.png");
  await page.tap(await page.button("Back"));

  await page.tap(await page.button("Play offline"));
  await page.tap(await page.button("4 players"));
  await page.until(() => page.scene === "GameLevel", "four-player table");
  const deal = wantBench ? page.evaluate(frameProbe(3)) : null;
  await page.shown("tag:GetCard/0", 120); // the deck lights up when the deal is over
  // The match's record is the first save: the page asks to keep its storage, and says the answer.
  await page.until(() => page.lines.some((l) => /^scrow: (the page's storage is (kept|not kept)|this browser cannot be asked)/.test(l.text)),
    "the answer to keeping the page's storage", 30);
  if (deal) {
    const f = await deal;
    console.log(`browser_test: bench game, the deal: ${f.frames} frames, callback min ${ms(f.min)} median ${ms(f.median)} p95 ${ms(f.p95)} ms, frame gap median ${ms(f.gap)} ms`);
  }
  await sleep(500);
  await page.screenshot("table.png");

  // The phone's back gesture (the page's history entry) opens the pause panel; Resume closes it.
  await page.evaluate("history.back()");
  const resume = await page.button("Resume", 20);
  await sleep(500);
  await page.screenshot("pause.png");
  await page.tap(resume);
  await page.until(() => !page.buttons.has("Resume"), "the pause panel closed", 20);
  console.log("browser_test: the back gesture opened the pause panel");

  await page.tap(await page.shown("tag:GetCard"));
  await page.shown("tag:Pass", 60); // shows while the human holds the drawn card
  await sleep(1500);
  await page.screenshot("drawn.png");
  const soundAfter = await audioState();
  console.log(`browser_test: sound at the menu, before any tap: ${soundAtMenu}; after the taps: ${soundAfter}`);
  if (soundAfter !== "running") fail(`the sound does not play after the taps (${soundAfter})`);

  execFileSync("bash", [join(here, "..", "..", "tests", "window", "check_pictures.sh"), outDir, "menu.png", "table.png", "drawn.png"], { stdio: "inherit" });

  await contextLostAndBack(page);
  await reloadAndContinue(page);
  if (wantMatch) await playMatch(page);
  if (wantBench) await bareBench(base);
  if (wantBench) await repeatVisit(url);
  if (!wantBench) await accessible(`${base}?${keysArgs}`);
  if (!wantBench) await softKeyboard(url);
  if (!wantBench) await pageFailures();
  if (!wantBench) await backAtTheMenu(base);
  if (!wantBench) await offline(page, url);
  writeFileSync(join(outDir, "console.log"), page.lines.map((l) => l.text).join("\n") + "\n");
  if (page.warnings.length) console.log(`browser_test: the page warned (not an error): ${[...new Set(page.warnings)].join(" | ")}`);
  if (page.errors.length) fail(`the page showed errors:\n  ${page.errors.join("\n  ")}`);
  console.log(`browser_test: passed; screenshots in ${outDir}`);
}

main()
  .catch((e) => {
    console.error(`browser_test: ${e.message}`);
    process.exitCode = 1;
  })
  .finally(async () => {
    if (browser) await browser.close();
    if (server) server.kill();
    if (throttle) throttle.kill();
  });
