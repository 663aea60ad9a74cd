// Debian's Chromium and Firefox ESR driven by puppeteer-core (Chromium over
// the DevTools protocol, Firefox over WebDriver BiDi), and a static file
// server that can be switched off: what the page's tests and the benchmark
// share. Nothing is downloaded: puppeteer-core comes from the npm folder that
// npm_install.sh filled from package-lock.json, the browsers from Debian.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

export const BROWSERS = {
  chromium: '/usr/bin/chromium',
  firefox: '/usr/bin/firefox-esr',
};

export const DESKTOP = { width: 1000, height: 700 };

export function loadPuppeteer(npmDir) {
  return createRequire(path.join(path.resolve(npmDir), 'package.json'))('puppeteer-core');
}

// The browsers speak Czech (navigator.languages is cs), so that a page
// shows the game as specified unless it is asked for another language.
export async function launch(puppeteer, kind) {
  if (!fs.existsSync(BROWSERS[kind])) throw new Error(`${BROWSERS[kind]} is missing: install it with scripts/deps.sh`);
  if (kind === 'firefox')
    return puppeteer.launch({ browser: 'firefox', executablePath: BROWSERS.firefox, headless: true,
      defaultViewport: DESKTOP, protocolTimeout: 120000, extraPrefsFirefox: { 'intl.accept_languages': 'cs' } });
  // Without the background networking flags Chromium keeps knocking on a
  // closed network. Sound may start without a click, as the sound case
  // needs to hear the page before it is touched.
  return puppeteer.launch({ browser: 'chrome', executablePath: BROWSERS.chromium, headless: true,
    defaultViewport: DESKTOP, protocolTimeout: 120000,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required',
           `--window-size=${DESKTOP.width},${DESKTOP.height}`, '--lang=cs', '--accept-lang=cs'],
    env: { ...process.env, LANGUAGE: 'cs' } });
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.ogg': 'audio/ogg',
};

// Serves root on 127.0.0.1 as a plain static server does (Last-Modified
// and ETag, 304 on If-None-Match or If-Modified-Since). stop() is the
// network gone: the port refuses; resume() brings it back. headers go with
// every answer (a game host's Access-Control-Allow-Origin, for instance).
export async function serve(root, headers = {}) {
  const sockets = new Set();
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root)) file = root + '/-';
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!fs.existsSync(file)) {
      res.writeHead(404, headers).end();
      return;
    }
    // Last-Modified has whole seconds, so a file rebuilt within the second
    // of its last fetch would look unchanged; the ETag, as static servers
    // make it from the file's time and size, tells them apart.
    const stat = fs.statSync(file);
    const modified = new Date(stat.mtime);
    modified.setMilliseconds(0);
    const etag = `"${stat.mtimeMs.toString(16)}-${stat.size.toString(16)}"`;
    const match = req.headers['if-none-match'];
    const since = req.headers['if-modified-since'];
    if (match ? match === etag : since && new Date(since) >= modified) {
      res.writeHead(304, headers).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Last-Modified': modified.toUTCString(), ETag: etag, ...headers });
    res.end(fs.readFileSync(file));
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const port = server.address().port;
  return {
    port,
    requests,
    url: (p) => `http://127.0.0.1:${port}${p}`,
    async stop() {
      await new Promise((resolve) => {
        server.close(resolve);
        for (const socket of sockets) socket.destroy();
      });
    },
    async resume() {
      await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
    },
  };
}

// The game's state, screen and input: page pixels (320 x 200) mapped to the
// canvas wherever it lies.
export const SABOTEUR = 1;
export const FAILURE_SCREEN = 11;

export function until(condition, what, limitMs = 30000) {
  const end = Date.now() + limitMs;
  return (async () => {
    for (;;) {
      const value = await condition();
      if (value) return value;
      if (Date.now() > end) throw new Error(what);
      await sleep(50);
    }
  })();
}

// The same wait across a navigation that the page starts itself (a reload,
// a new address): an evaluation cut off by it counts as not yet.
export function untilAcross(condition, what, limitMs = 30000) {
  return until(() => condition().catch(() => false), what, limitMs);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The first page is counted when the program shows it and drawn on the
// canvas at the next refresh, which also takes the loading note away.
export async function waitForGame(page, limitMs = 30000) {
  await until(() => page.evaluate(() => typeof PG !== 'undefined' && PG.test.firstPageMs() !== null),
              'no page drawn', limitMs);
}

export async function clientPoint(page, x, y) {
  const r = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
  return [r.left + (x + 0.5) * r.width / 320, r.top + (y + 0.5) * r.height / 200];
}

export const state = (page) => page.evaluate(() => PG.test.state());
