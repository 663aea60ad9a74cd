// The service worker: on the first visit it keeps every file of the site in
// a cache named after the build's version, and serves them from there, so
// that the page loads and plays with no network. A new build has another
// version: its worker fetches the files anew and drops the old cache.
'use strict';
const VERSION = '@PG_SITE_VERSION@';
const FILES = [@PG_SITE_FILES@];
const CACHE = 'plantguard-' + VERSION;

self.addEventListener('install', (event) => {
  // Revalidated, not taken blindly from the browser's cache, which may hold
  // the files of an older build.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys
      .filter((key) => key.startsWith('plantguard-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The page's address may carry a query (?seed=7): the cached file is the same.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
