// Makes the page's own files beside the build's: node web/make_page.mjs SRC_WEB_DIR BUILD_DIR
//   index.html          copied, with the size and SHA-256 of scrow.data written in (the page
//                       checks the download against them before the game reads it) and the
//                       sizes of the three files it downloads (its progress bar counts them);
//   icon-192.png, icon-512.png   the app's icons (a card on the felt), drawn here;
//   manifest.webmanifest         what installs the page as an app;
//   sw.js               the service worker, with the content hash of every file it keeps
//                       (a new build is a new hash: the worker updates and drops the old copy);
//   NAME.br, NAME.gz    each text or code file compressed (Debian's brotli, gzip -9): the
//                       page server sends the copy the browser takes (Accept-Encoding);
//   files.txt           the page's files and their copies, all the page server serves.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const [src, out] = process.argv.slice(2);
if (!src || !out) {
  console.error("make_page.mjs: usage: node web/make_page.mjs SRC_WEB_DIR BUILD_DIR");
  process.exit(2);
}

// ---- icons: a PNG of RGBA rows -------------------------------------------------------------
function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}
function png(size, pixel) {
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(1 + size * 4);
    for (let x = 0; x < size; x++) row.set(pixel(x / size, y / size), 1 + x * 4);
    rows.push(row);
  }
  const head = Buffer.alloc(13);
  head.writeUInt32BE(size, 0);
  head.writeUInt32BE(size, 4);
  head.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", head),
    chunk("IDAT", deflateSync(Buffer.concat(rows))), chunk("IEND", Buffer.alloc(0))]);
}
// The felt, and on it a card's back with a light rim, a little turned.
function icon(u, v) {
  const felt = [18, 92, 56, 255];
  const a = -0.2, cx = u - 0.5, cy = v - 0.5;
  const x = cx * Math.cos(a) - cy * Math.sin(a), y = cx * Math.sin(a) + cy * Math.cos(a);
  const w = 0.25, h = 0.34, r = 0.05;
  const dx = Math.max(Math.abs(x) - (w - r), 0), dy = Math.max(Math.abs(y) - (h - r), 0);
  const d = Math.sqrt(dx * dx + dy * dy) - r; // < 0 inside the card
  if (d > 0) return felt;
  if (d > -0.025) return [245, 242, 232, 255];
  const stripe = Math.floor((x + y) * 28) % 2 === 0;
  return stripe ? [40, 62, 140, 255] : [52, 78, 168, 255];
}
for (const size of [192, 512]) writeFileSync(join(out, `icon-${size}.png`), png(size, icon));

// ---- the manifest -----------------------------------------------------------------------------
writeFileSync(join(out, "manifest.webmanifest"), JSON.stringify({
  name: "Scrow Table",
  short_name: "Scrow",
  description: "A card game: hold the lowest hand over four rounds.",
  start_url: "./",
  scope: "./",
  display: "fullscreen",
  orientation: "any", // a table for either shape of screen
  background_color: "#0d0e12",
  theme_color: "#12603a",
  icons: [
    { src: "icon-192.png", sizes: "192x192", type: "image/png", purpose: "any maskable" },
    { src: "icon-512.png", sizes: "512x512", type: "image/png", purpose: "any maskable" },
  ],
}, null, 2) + "\n");

// ---- the page, and what its data must be ------------------------------------------------------
const sha256 = (buf) => createHash("sha256").update(buf).digest("hex");
const describe = (f) => {
  const buf = readFileSync(join(out, f));
  return { size: buf.length, sha256: sha256(buf) };
};
if (!existsSync(join(out, "scrow.data"))) {
  console.error(`make_page.mjs: ${join(out, "scrow.data")} is missing; build the game first`);
  process.exit(1);
}
const html = readFileSync(join(src, "index.html"), "utf8");
const marker = "/*DATA_CHECK*/null";
if (!html.includes(marker)) {
  console.error(`make_page.mjs: ${join(src, "index.html")} has no ${marker} for the data's size and hash`);
  process.exit(1);
}
const downloadsMarker = "/*DOWNLOADS*/null";
if (!html.includes(downloadsMarker)) {
  console.error(`make_page.mjs: ${join(src, "index.html")} has no ${downloadsMarker} for the downloads' sizes`);
  process.exit(1);
}
const downloads = Object.fromEntries(["scrow.wasm", "scrow.data", "scrow.js"].map((f) => [f, statSync(join(out, f)).size]));
writeFileSync(join(out, "index.html"), html.replace(marker, JSON.stringify(describe("scrow.data")))
  .replace(downloadsMarker, JSON.stringify(downloads)));

// ---- the service worker and the list ----------------------------------------------------------
const page = ["index.html", "scrow.js", "scrow.wasm", "scrow.data", "manifest.webmanifest", "icon-192.png", "icon-512.png"];
const extra = ["bare_webgl.js", "bare_webgl.wasm"].filter((f) => existsSync(join(out, f))); // the benchmark's yardstick
const hash = createHash("sha256");
const kept = {}; // name -> its size and SHA-256, which the worker checks before keeping a copy
for (const f of page) {
  if (!existsSync(join(out, f))) {
    console.error(`make_page.mjs: ${join(out, f)} is missing; build the game first`);
    process.exit(1);
  }
  hash.update(f).update(readFileSync(join(out, f)));
  kept[f] = describe(f);
}
const version = hash.digest("hex").slice(0, 16);
const worker = readFileSync(join(src, "sw.js"), "utf8")
  .replace("__VERSION__", version)
  .replace("__FILES__", JSON.stringify(kept));
writeFileSync(join(out, "sw.js"), worker);
// ---- the compressed copies ---------------------------------------------------------------------
// Made once here rather than by the server on every request: brotli at its best (a large window
// for the wasm), and gzip -9 for a browser without brotli. The icons are PNGs: already packed.
const copies = [];
for (const f of [...page, "sw.js", ...extra].filter((f) => !f.endsWith(".png"))) {
  const path = join(out, f);
  try {
    execFileSync("brotli", ["-f", "-q", "11", "-w", "24", "-o", `${path}.br`, path]);
    execFileSync("sh", ["-c", 'gzip -9 -n -c "$1" > "$1.gz"', "sh", path]);
  } catch (e) {
    console.error(`make_page.mjs: could not compress ${f} (${e.message.split("\n")[0]}); ` +
      "install Debian's brotli and gzip (scripts/web does)");
    process.exit(1);
  }
  copies.push(`${f}.br`, `${f}.gz`);
}
writeFileSync(join(out, "files.txt"), [...page, "sw.js", ...extra, ...copies].join("\n") + "\n");
console.log(`make_page.mjs: page ${version}: ${page.length + 1} files`);
