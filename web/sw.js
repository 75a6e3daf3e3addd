// Keeps one build of Splash Derby for offline play: every file of the build in one cache
// named after its commit, so a new build installs beside the old one and replaces it whole.
// The build fills in the commit and the file list.
'use strict';

const CACHE = 'splashderby-@SD_COMMIT@';
const FILES = @SD_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Revalidated against the server, so a stale HTTP cache cannot slip into a new build.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('splashderby-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});

async function answer(request) {
  const cache = await caches.open(CACHE);
  const navigation = request.mode === 'navigate';
  const hit = await cache.match(request, { ignoreSearch: navigation });
  if (hit) return hit;
  try {
    return await fetch(request);
  } catch (offline) {
    if (navigation) {
      const page = (await cache.match('index.html')) || (await cache.match('./'));
      if (page) return page;
    }
    throw offline;
  }
}
