// The page's service worker: it keeps every file of this build of the page, named by their
// content hash, and answers from that copy first, so the game starts without a network. A new
// build is a new worker (its hash differs): it fetches the new files, takes over, and drops
// the old copy. The build fills in the hash and, for each file, its size and SHA-256
// (web/make_page.mjs): a copy that does not match (cut short, damaged, another build's) is
// never kept, so a bad download cannot stick on the phone.
const VERSION = "__VERSION__";
const FILES = __FILES__;
const CACHE = `scrow-${VERSION}`;

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Whether a response is this build's file `name`, byte for byte.
async function matches(name, response) {
  const want = Object.prototype.hasOwnProperty.call(FILES, name) && FILES[name];
  if (!response.ok || !want) return false;
  const body = await response.clone().arrayBuffer();
  return body.byteLength === want.size && (await hex(body)) === want.sha256;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      const done = await Promise.allSettled(Object.keys(FILES).map(async (name) => {
        const response = await fetch(new Request(name, { cache: "no-cache" }));
        if (!(await matches(name, response))) throw new Error(`${name} is not this build's (${response.status})`);
        await cache.put(name, response);
      }));
      const failed = done.find((d) => d.status === "rejected");
      if (failed) throw failed.reason;
    } catch (e) {
      await caches.delete(CACHE); // nothing of a half-made copy stays
      throw e;
    }
    await self.skipWaiting();
  })());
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
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(name).then((kept) => kept || fetch(event.request).then(async (res) => {
        if (await matches(name, res)) await cache.put(name, res.clone());
        return res;
      }))),
  );
});
