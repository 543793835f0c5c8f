// The service worker: keeps one build's files in a cache named after the build, so that the game
// starts with the network off. The page is asked of the network first (a new build shows as soon as
// it is online) and of the cache when there is no network; the game's files carry their hash in their
// names, so the cache answers them and a page can only ever ask for its own build's files. A new
// build's worker fills its own cache, takes over, and deletes the caches of older builds.
"use strict";
const build = {"id":"unpacked","files":{}};
const cacheName = "chimera-" + build.id;
const shell = ["./", "index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png"];
const gameFiles = Object.values(build.files).map((f) => f.name);

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await cache.addAll([...shell, ...gameFiles]);
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("chimera-") && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function networkFirst(request) {
  const cache = await caches.open(cacheName);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (e) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw e;
  }
}

async function cacheFirst(request) {
  const cache = await caches.open(cacheName);
  const kept = request.cache === "reload" ? null : await cache.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const name = url.pathname.slice(url.pathname.lastIndexOf("/") + 1);
  if (gameFiles.includes(name)) event.respondWith(cacheFirst(event.request));
  else if (event.request.mode === "navigate" || shell.includes(name) || name === "")
    event.respondWith(networkFirst(event.request));
});
