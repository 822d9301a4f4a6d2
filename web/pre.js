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
