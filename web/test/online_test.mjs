// The page plays online: scrow-server (from the native build) and the page server passing the
// page's /ws on to it; headless Chromium upright at a phone's size (390 x 844, touch). A
// scripted player (tests/server/seat/scripted_seat) makes a room of 2 seats; by touch the page
// opens Online, Join room, types the room's code with the phone's keyboard and joins; the
// scripted player starts the match and plays its turns, each carried out on the page. The page
// takes its first turn (the deck, then the drawn card kept in its first slot: the card's face
// is the server's answer, shown to this seat alone; the card it replaced lies on the pile with
// the face the server gave it, read in the page's words), the scripted player plays its next turn
// after the server took the page's move, and the turn comes back to the page. Any console
// error fails it (the online table says every line it cannot follow). Screenshots in
// ARTIFACT_DIR, with the scripted player's lines (scripted-seat.log).
//
//   node web/test/online_test.mjs WEB_BUILD_DIR NATIVE_BUILD_DIR ARTIFACT_DIR
// (NATIVE_BUILD_DIR holds scrow-server and scripted_seat.)
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { Browser, chromiumPath } from "./cdp.mjs";
import { GamePage } from "./game_page.mjs";
import { startServer, waitForLine } from "./page_server.mjs";

const [webDir, nativeDir, outDir] = process.argv.slice(2, 5).map((p) => p && resolve(p));
if (!webDir || !nativeDir || !outDir) {
  console.error("online_test: usage: node web/test/online_test.mjs WEB_BUILD_DIR NATIVE_BUILD_DIR ARTIFACT_DIR");
  process.exit(2);
}
for (const tool of ["scrow-server", "scripted_seat"])
  if (!existsSync(join(nativeDir, tool))) {
    console.error(`online_test: no ${tool} in ${nativeDir}; build it (cmake --build ${nativeDir} --target ${tool})`);
    process.exit(2);
  }
mkdirSync(outDir, { recursive: true });
const viewport = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const fail = (why) => {
  throw new Error(why);
};
const started = Date.now();
const elapsed = () => `${((Date.now() - started) / 1000).toFixed(1)} s`;

const children = [];
let serverSaid = "";
let browser, page, seat;
const seatLines = [];
try {
  // The rooms' server on a free port, its tables as fast as they go (the page keeps its own pace).
  const game = spawn(join(nativeDir, "scrow-server"), ["--port", "0", "--pace", "0", "--rate", "1000"],
    { stdio: ["ignore", "pipe", "pipe"] });
  children.push(game);
  game.stderr.on("data", (d) => (serverSaid += d)); // said when the test fails (a room left unfinished is said at the end)
  const gamePort = Number((await waitForLine(game, /listening on [^:]+:(\d+)/, "scrow-server"))[1]);
  const pages = await startServer(webDir, ["--game", `127.0.0.1:${gamePort}`]);
  children.push(pages.process);

  const exe = chromiumPath();
  if (!exe) fail("no Chromium (scripts/deps chromium)");
  browser = await Browser.launch({ executable: exe });
  const tab = await browser.page();
  page = new GamePage(tab, { viewport, outDir, shotScale: 1280 / (844 * 3) });
  for (const m of ["Runtime.enable", "Log.enable", "Page.enable"]) await tab.send(m);
  await tab.send("Emulation.setDeviceMetricsOverride", { ...viewport, screenOrientation: { type: "portraitPrimary", angle: 0 } });
  await tab.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  const objects = ["tag:GetCard", "tag:GetCard/0", "tag:Pass", "PlayerSlot0"].flatMap((o) => ["arg=--print-object", `arg=${encodeURIComponent(o)}`]);
  await tab.send("Page.navigate", { url: `${pages.url}?arg=--print-ui&${objects.join("&")}` });

  // The scripted player makes a room of 2 seats (its host; it starts the match once both seats
  // are people's) and says its code.
  seat = spawn(join(nativeDir, "scripted_seat"), ["--port", String(gamePort), "--create", "2", "--start-at", "2",
    "--name", "Robo", "--seconds", "120"], { stdio: ["ignore", "pipe", "inherit"] });
  children.push(seat);
  let text = "";
  const heard = [];
  seat.stdout.on("data", (d) => {
    text += d;
    const lines = text.split("\n");
    text = lines.pop();
    seatLines.push(...lines);
    for (const l of lines) heard.forEach((h) => h(l));
  });
  const code = await new Promise((ok, no) => {
    const t = setTimeout(() => no(new Error("the scripted player made no room")), 20000);
    heard.push((l) => {
      const m = /^< room ([A-Z0-9]{5}) 0 /.exec(l);
      if (m) {
        clearTimeout(t);
        ok(m[1]);
      }
    });
  });

  // The table at its fastest (the Game panel: the same moves, their glides and waits shorter).
  await page.tap(await page.button("Game", 120));
  await page.tap(await page.button("Fastest", 20));
  await page.tap(await page.button("Close", 20));
  // By touch: Online, Join room, the code typed by the phone's keyboard into its field, Join.
  await page.tap(await page.button("Online", 120));
  await page.tap(await page.button("Join room", 20));
  await page.button("Join", 20);
  const fields = () => {
    const from = page.lines.map((l) => l.text).lastIndexOf("ui-scene " + page.scene);
    return page.lines.slice(from).map((l) => /^ui-field (-?\d+) (-?\d+) (.*)$/.exec(l.text)).filter(Boolean)
      .map((m) => ({ x: +m[1], y: +m[2], text: m[3] }));
  };
  await page.until(() => fields().length > 0, "the code's field", 20);
  const field = fields().reduce((a, b) => (b.y < a.y ? b : a)); // the code's is the upper one
  await page.tap(field);
  for (let i = 0; i < 50 && !(await page.evaluate(`document.activeElement === document.getElementById("keys")`)); ++i) await sleep(100);
  await tab.send("Input.insertText", { text: code });
  await page.until(() => fields().some((f) => f.text === code), `the code ${code} in its field`, 10);
  await page.screenshot("online-join.png");
  await page.tap(page.buttons.get("Join"));
  console.log(`online_test: the page joined room ${code} by touch (${elapsed()})`);

  // The page's first turn: the deck, then the drawn card (its face the server's answer) kept.
  await page.until(() => page.scene.startsWith("GameLevel"), "the online table", 60);
  await page.tap(await page.shown("tag:GetCard/0", 60).then(() => page.objects.get("tag:GetCard")));
  await page.shown("tag:Pass", 30);
  await sleep(800);
  await page.screenshot("online-drawn.png");
  const drawn = seatLines.find((l) => /^< draw 1$/.test(l));
  // The table in words (the page's "Describe the table"): its pile's top is the face the page
  // gave the card there.
  const pileTop = async () => {
    await page.evaluate("Module._scrow_describe()");
    const m = /The pile's top: a (\d+)\./.exec(await page.evaluate(`document.getElementById("mirror-words").textContent`));
    return m ? Number(m[1]) : 0;
  };
  const pileBefore = await pileTop();
  await page.tap(page.objects.get("PlayerSlot0"));
  await page.until(() => !page.objects.has("tag:Pass"), "the drawn card kept", 30);
  // The card the kept one replaced goes onto the pile face up, with the face the server gave
  // it (the first change of the pile's top, before the scripted player's turn is carried out).
  let pileAfter = pileBefore;
  for (let i = 0; i < 50 && pileAfter === pileBefore; ++i) {
    await sleep(100);
    pileAfter = await pileTop();
  }
  console.log(`online_test: the page drew${drawn ? "" : " (the scripted player not told yet)"} and kept the card (${elapsed()})`);

  // The scripted player's turn, carried out on the page, then the page's again.
  await sleep(1500);
  await page.screenshot("online-other-turn.png");
  await page.shown("tag:GetCard/0", 60);
  await sleep(500);
  await page.screenshot("online-second-turn.png");
  const keptAt = seatLines.findIndex((l) => /^< keep 1 0 \d+$/.test(l));
  if (keptAt < 0) fail(`the scripted player never saw the page's keep; it got:\n  ${seatLines.slice(0, 40).join("\n  ")}`);
  const replaced = Number(seatLines[keptAt].split(" ")[4]);
  if (replaced !== pileBefore && pileAfter !== replaced)
    fail(`after the page kept its card the pile's top reads ${pileAfter}; the server put the ${replaced} there ("${seatLines[keptAt].slice(2)}")`);
  const answered = seatLines.slice(keptAt).find((l) => /^> move /.test(l));
  if (!answered) fail("the scripted player made no move after the page's");
  if (page.errors.length) fail(`the page showed errors:\n  ${page.errors.join("\n  ")}`);
  console.log(`online_test: the server took the page's move ("${seatLines[keptAt].slice(2)}"), the scripted player ` +
    `played its turn ("${answered.slice(7)}"), and the turn came back to the page (${elapsed()})`);
  console.log("online_test: passed");
} catch (e) {
  console.error(`online_test: FAILED: ${e.message}`);
  if (serverSaid) console.error(`online_test: scrow-server said:\n${serverSaid}`);

  process.exitCode = 1;
} finally {
  if (seatLines.length) writeFileSync(join(outDir, "scripted-seat.log"), seatLines.join("\n") + "\n");
  if (page) writeFileSync(join(outDir, "console.log"), page.lines.map((l) => l.text).join("\n") + "\n");
  for (const c of children) c.kill();
  if (browser) await browser.close();
  process.exit(); // (with the exit code set above; nothing of the test is left to wait for)
}
