// Joined to the front of scrow.js (--pre-js).
//
// SDL's browser audio hands its AudioContext to this function (newer Emscriptens bring their
// own). Browsers keep sound locked until the page is touched: the first tap, click or key
// resumes it, and then the listeners go.
function autoResumeAudioContext(ctx) {
  const kinds = ["touchend", "mouseup", "keydown"];
  const resume = () => {
    if (ctx.state === "suspended") ctx.resume();
    if (ctx.state !== "suspended") kinds.forEach((k) => document.removeEventListener(k, resume, true));
  };
  kinds.forEach((k) => document.addEventListener(k, resume, true));
}

// ---- The player's files ---------------------------------------------------------------------
// The settings and the match records live under the home folder (~/.config/scrow,
// ~/.local/state/scrow), which is kept in the page's storage (IndexedDB): it is loaded before
// the game starts, and written back each time the game saves a file (Module.scrowPersist,
// called by the game) and when the page is hidden or left, after the game has saved what it
// holds (a browser may discard a hidden tab without a word).
(function () {
  if (typeof indexedDB === "undefined" || typeof window === "undefined") return; // Node: no storage
  const home = "/home/web_user";
  let busy = false, again = false, asked = false;
  // After the first save, the page asks the browser to keep its storage (else it may clear
  // the settings, the statistics and the match Continue needs when space runs low).
  const askToKeep = () => {
    if (asked) return;
    asked = true;
    if (!navigator.storage || !navigator.storage.persist) {
      console.log("scrow: this browser cannot be asked to keep the page's storage");
      return;
    }
    navigator.storage.persist().then(
      (kept) => console.log("scrow: the page's storage is " + (kept ? "kept (persist: granted)" : "not kept (persist: refused)")),
      (err) => console.warn("scrow: asking to keep the page's storage failed: " + err));
  };
  // One tab at a time writes the files back: each tab holds a copy of them all and writes the
  // whole copy, so two would write their statistics and records over each other's. The tab
  // that holds the page's lock writes (a reload waits a moment for the page it replaces to let
  // go); another one plays on with what it read, keeps nothing, and says so.
  let mine = true;
  if (navigator.locks && navigator.locks.request && typeof AbortController === "function") {
    mine = false;
    const stop = new AbortController();
    const wait = setTimeout(() => stop.abort(), 3000);
    navigator.locks.request("scrow-player-files", { signal: stop.signal }, () => {
      clearTimeout(wait);
      mine = true;
      if (again) Module.scrowPersist();
      return new Promise(() => {}); // held for as long as the page lives
    }).catch(() => console.warn("scrow: the game is open in another tab of this browser: this tab's " +
      "statistics, settings and match records are not kept (play in the other tab, or close it and reload this one)"));
  }
  Module.scrowPersist = function () {
    if (!mine) {
      again = true; // written once this tab holds the lock, if it comes in time
      return;
    }
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, (err) => {
      busy = false;
      if (err) console.warn("scrow: the player's files could not be saved in the page's storage: " + err);
      else askToKeep();
      if (again) {
        again = false;
        Module.scrowPersist();
      }
    });
  };
  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdirTree(home);
    FS.mount(IDBFS, {}, home);
    addRunDependency("scrow-player-files");
    FS.syncfs(true, (err) => {
      if (err) console.warn("scrow: the player's files could not be read from the page's storage: " + err);
      removeRunDependency("scrow-player-files");
    });
  });
  const hidden = () => {
    if (typeof Module._scrow_suspend === "function") Module._scrow_suspend();
    Module.scrowPersist();
  };
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") hidden();
  });
  window.addEventListener("pagehide", hidden);
})();

// ---- A folder of the machine, under Node -------------------------------------------------------
// The tests run the page's game under Node on records made by the native build: with
// SCROW_HOST_DIR set, that folder is the game's /host (scrow.js --headless --replay /host/FILE).
(function () {
  if (typeof process === "undefined" || !process.env || !process.env.SCROW_HOST_DIR) return;
  if (typeof window !== "undefined") return;
  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdirTree("/host");
    FS.mount(NODEFS, { root: process.env.SCROW_HOST_DIR }, "/host");
  });
})();

// ---- The WebGL context taken away and given back ---------------------------------------------
// A browser may take the page's WebGL context away (a GPU reset, too many pages drawing, a
// phone putting the tab away). Unless the page says it will draw again (preventDefault), the
// canvas stays dead; it is then given back empty, and the game makes its pictures, programs
// and buffers again while the match goes on as it was.
(function () {
  if (typeof window === "undefined") return;
  Module.preRun = [].concat(Module.preRun || [], function () {
    const canvas = Module.canvas;
    if (!canvas) return;
    canvas.addEventListener("webglcontextlost", (e) => {
      e.preventDefault();
      console.warn("scrow: the page's graphics context was lost; the game waits for it to come back");
      if (Module._scrow_context_lost) Module._scrow_context_lost();
    });
    canvas.addEventListener("webglcontextrestored", () => {
      console.log("scrow: the graphics context is back; the table is drawn again");
      if (Module._scrow_context_restored) Module._scrow_context_restored();
    });
  });
})();

// ---- The canvas keeps its picture ---------------------------------------------------------------
// The game's WebGL context is asked to preserve its drawing buffer: the picture stays between
// frames, so a frame draws again only where the table changed, straight into the canvas,
// instead of into a picture of its own copied over the whole canvas every frame (the renderer
// reads the context's attributes).
(function () {
  if (typeof window === "undefined") return;
  Module.preRun = [].concat(Module.preRun || [], function () {
    const canvas = Module.canvas;
    if (!canvas) return;
    const getContext = canvas.getContext.bind(canvas);
    canvas.getContext = (kind, attributes) =>
      getContext(kind, kind === "webgl2" ? Object.assign({}, attributes, { preserveDrawingBuffer: true }) : attributes);
  });
})();
