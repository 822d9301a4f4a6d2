// The page's service worker: it keeps every file of this build of the page, named by their
// content hash, and answers from that copy first, so the game starts without a network. A new
// build is a new worker (its hash differs): it fetches the new files, takes over, and drops
// the old copy. The build fills in the hash and the list (web/make_page.mjs).
const VERSION = "__VERSION__";
const FILES = __FILES__;
const CACHE = `scrow-${VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("scrow-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  // The page with its ?arg=... is still the page.
  const name = url.pathname.endsWith("/") ? "index.html" : url.pathname.split("/").pop();
  if (!FILES.includes(name)) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(name).then((kept) => kept || fetch(event.request).then((res) => {
        if (res.ok) cache.put(name, res.clone());
        return res;
      }))),
  );
});
