// One page of the game in a Chromium tab, for the browser tests: its console lines, what the
// game printed about its controls and objects (--print-ui, --print-object: in CSS pixels),
// every error it showed; waits on what it prints; touch and screenshots.
//
//   const page = new GamePage(session, { viewport, outDir, shotScale });
//   await page.tap(await page.button("Play offline"));
import { writeFileSync } from "node:fs";
import { join } from "node:path";

const fail = (why) => {
  throw new Error(why);
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class GamePage {
  // The screen: its viewport (CSS px), the folder for screenshots and their scale.
  constructor(page, { viewport, outDir, shotScale = 1 }) {
    this.page = page;
    this.viewport = viewport;
    this.outDir = outDir;
    this.shotScale = shotScale;
    this.lines = [];
    this.errors = [];
    this.warnings = [];
    this.waiters = [];
    this.scene = "";
    this.buttons = new Map(); // label -> {x, y}
    this.field = null; // the text field on screen: {x, y, text}
    this.objects = new Map(); // path -> {x, y} while shown
    page.on((method, p) => {
      if (method === "Runtime.consoleAPICalled") {
        const text = p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
        if (p.type === "error" || p.type === "assert") this.errors.push(`console.${p.type}: ${text}`);
        else if (p.type === "warning") this.warnings.push(text);
        for (const line of text.split("\n")) this.line(line, p.timestamp);
      } else if (method === "Runtime.exceptionThrown") {
        const d = p.exceptionDetails;
        this.errors.push(`uncaught: ${(d.exception && d.exception.description) || d.text}`);
        this.line("", p.timestamp);
      } else if (method === "Log.entryAdded") {
        if (p.entry.level === "error") this.errors.push(`${p.entry.source}: ${p.entry.text} ${p.entry.url || ""}`);
        else if (p.entry.level === "warning") this.warnings.push(p.entry.text);
      }
    });
  }

  line(text, timestamp) {
    this.lines.push({ text, timestamp });
    let m;
    if ((m = /^ui-scene (.*)$/.exec(text))) {
      this.scene = m[1];
      this.buttons.clear();
      this.field = null;
    } else if ((m = /^ui-button (-?\d+) (-?\d+) (.+)$/.exec(text))) {
      // Tapped at its centre, which must be on the screen (see tap).
      this.buttons.set(m[3], { x: +m[1], y: +m[2] });
    } else if ((m = /^ui-focus (.*)$/.exec(text))) {
      this.focus = m[1]; // where the game's focus ring is (its moves counted)
      this.focusMoves = (this.focusMoves || 0) + 1;
    } else if ((m = /^ui-field (-?\d+) (-?\d+) (.*)$/.exec(text))) {
      this.field = { x: +m[1], y: +m[2], text: m[3] };
    } else if ((m = /^object (\S+) shown (\d+) (\d+)$/.exec(text))) {
      this.objects.set(m[1], { x: +m[2], y: +m[3] });
    } else if ((m = /^object (\S+) hidden$/.exec(text))) {
      this.objects.delete(m[1]);
    }
    this.waiters = this.waiters.filter((w) => !w());
  }

  // Waits until `ready()` holds (checked at every line the game prints), at most `seconds`.
  // An error on the page ends the wait at once.
  until(ready, what, seconds = 60) {
    const broken = () => this.errors.length && new Error(`the page showed errors:\n  ${this.errors.join("\n  ")}`);
    if (broken()) return Promise.reject(broken());
    if (ready()) return Promise.resolve();
    return new Promise((ok, no) => {
      const timer = setTimeout(() => no(new Error(`no ${what} after ${seconds} s; the game's last lines:\n  ${this.tail()}`)), seconds * 1000);
      this.waiters.push(() => {
        const e = broken();
        if (!e && !ready()) return false;
        clearTimeout(timer);
        if (e) no(e);
        else ok();
        return true;
      });
    });
  }
  tail() {
    return this.lines.filter((l) => l.text.trim()).slice(-12).map((l) => l.text).join("\n  ");
  }
  button(label, seconds) {
    return this.until(() => this.buttons.has(label), `"${label}" control`, seconds).then(() => this.buttons.get(label));
  }
  shown(path, seconds) {
    return this.until(() => this.objects.has(path), `${path} on screen`, seconds).then(() => this.objects.get(path));
  }
  printed(pattern, what, seconds) {
    const from = this.lines.length;
    return this.until(() => this.lines.slice(from).some((l) => pattern.test(l.text)), what, seconds);
  }

  // A finger put down and lifted at a CSS pixel of the page.
  // A point off the screen fails the test: every control is to be whole on a phone's screen.
  async tap({ x, y }) {
    const { width, height } = this.viewport;
    if (!(x >= 0 && y >= 0 && x < width && y < height)) fail(`a tap at ${x}, ${y} is off the ${width}x${height} screen`);
    const point = { x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 };
    await this.page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    await sleep(80);
    await this.page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async screenshot(name) {
    const { data } = await this.page.send("Page.captureScreenshot", {
      format: "png",
      clip: { x: 0, y: 0, width: this.viewport.width, height: this.viewport.height, scale: this.shotScale },
    });
    writeFileSync(join(this.outDir, name), Buffer.from(data, "base64"));
  }

  // Closes its tab (a tab of its own: a later page attached to the first tab would hear its
  // console lines again).
  close() {
    return this.page.close();
  }

  evaluate(expression) {
    return this.page
      .send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true })
      .then((r) => {
        if (!r.exceptionDetails) return r.result.value;
        const d = r.exceptionDetails;
        return fail(`page script failed: ${d.text}${d.exception && d.exception.description ? ` ${d.exception.description}` : ""}`);
      });
  }
}
