// Measures the web page in headless Chromium and Firefox ESR and prints
// table rows (the columns of scripts/bench.sh): the bytes of a first visit,
// raw and gzipped; the time from navigation to the first menu page on a first
// visit and on a repeat visit with the server gone (the fastest of several);
// where a first visit's time goes (the fetches, the program's compile and
// its data, the first page); the CPU time of the browser's renderer (the
// content processes in Firefox) and of the whole browser over 20 s in the
// menu and 20 s of play in mission 1; the time of each step of a page's road
// to the screen in play; how soon a click's shot is heard.
//
// node web_bench.mjs NPM_DIR SITE_DIR [VISITS]
// NPM_DIR holds puppeteer-core (tests/browser/npm_install.sh fills it).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { clientPoint, launch, loadPuppeteer, serve, sleep, state, until, waitForGame }
  from '../tests/browser/browsers.mjs';

const [npmDir, siteArg, visitsArg] = process.argv.slice(2);
const SITE = path.resolve(siteArg);
const VISITS = Number(visitsArg || 5);
const HZ = 100;  // the kernel's clock ticks in /proc/PID/stat on Linux

function row(what, ours, goal = '', met = '') {
  console.log(`| ${what} | ${ours} |  |  | ${goal} | ${met} |`);
}

function sizes() {
  const files = fs.readdirSync(SITE, { recursive: true }).filter((f) => fs.statSync(path.join(SITE, f)).isFile()).sort();
  let raw = 0, gz = 0;
  for (const file of files) {
    const data = fs.readFileSync(path.join(SITE, file));
    const packed = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length;
    gz += packed;
    row(`first visit: ${file} (raw, gzip)`, `${data.length} B, ${packed} B gzip`);
  }
  row(`first visit: all ${files.length} files`, `${raw} B, ${gz} B gzip`, '< 400 KB gzip', gz < 400 * 1024 ? 'yes' : 'no');
}

// The browser's processes: {pid: command line}, its own and all below it.
function processes(root) {
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const ppid = Number(fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(pid));
    } catch {
      // gone meanwhile
    }
  }
  const found = new Map(), pending = [root];
  while (pending.length) {
    const pid = pending.pop();
    try {
      found.set(pid, fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').replace(/\0/g, ' '));
    } catch {
      continue;
    }
    pending.push(...(children.get(pid) || []));
  }
  return found;
}

function cpuTicks(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      total += Number(fields[11]) + Number(fields[12]);
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

const isRenderer = { chromium: (cmd) => cmd.includes('--type=renderer'), firefox: (cmd) => / tab$/.test(cmd.trim()) };

// Before the page's scripts: the moment the program's runtime is ready (its
// wasm compiled and its data in place), through the Module that the page
// hands it.
function watchStartup() {
  let module;
  Object.defineProperty(self, 'Module', {
    configurable: true,
    get: () => module,
    set(value) {
      if (value === module) return;
      module = value;
      const before = value.onRuntimeInitialized;
      value.onRuntimeInitialized = () => {
        self.pgRuntimeReadyMs = performance.now();
        if (before) before();
      };
    },
  });
}

// Where the first visit's time went: each file's fetch (start to end, ms
// from navigation), the runtime ready, the first page.
async function startupSteps(page) {
  return page.evaluate(() => {
    const files = {};
    for (const e of performance.getEntriesByType('resource')) {
      const name = e.name.split('/').pop().split('?')[0];
      if (/\.(js|wasm|data)$/.test(name)) files[name] = [e.startTime, e.responseEnd];
    }
    const nav = performance.getEntriesByType('navigation')[0];
    files['index.html'] = [nav.startTime, nav.responseEnd];
    return { files, ready: self.pgRuntimeReadyMs, first: PG.test.firstPageMs() };
  });
}

function startupRow(kind, steps) {
  const span = (name) => (steps.files[name] ? steps.files[name].map((t) => t.toFixed(0)).join('-') : 'none');
  const scripts = Object.keys(steps.files).filter((n) => n.endsWith('.js') && n !== 'plantguard.js');
  const scriptsEnd = Math.max(...scripts.map((n) => steps.files[n][1]));
  const loaded = Math.max(steps.files['plantguard.wasm'][1], steps.files['plantguard.data'][1]);
  row(`${kind}: the first visit's time (ms from navigation)`,
      `index.html ${span('index.html')}, ${scripts.length} page scripts done ${scriptsEnd.toFixed(0)}, ` +
      `plantguard.js ${span('plantguard.js')}, .wasm ${span('plantguard.wasm')}, .data ${span('plantguard.data')}; ` +
      `compiled and data in place ${steps.ready.toFixed(0)} (${(steps.ready - loaded).toFixed(0)} after the last ` +
      `fetch); first menu page ${steps.first.toFixed(0)} (${(steps.first - steps.ready).toFixed(0)} of the game's)`);
}

// A browser of its own for each visit: Chromium was seen to go away after
// closing a visit's context that a service worker had served offline.
async function firstMenuPage(puppeteer, kind, server, offline) {
  let best = null, bestSteps = null;
  for (let i = 0; i < VISITS; ++i) {
    const browser = await launch(puppeteer, kind);
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.evaluateOnNewDocument(watchStartup);
      await page.goto(server.url('/'));
      await waitForGame(page);
      let ms = await page.evaluate(() => PG.test.firstPageMs());
      const steps = offline ? null : await startupSteps(page);
      if (offline) {
        const kept = await page.evaluate(() => PG.test.offline());
        if (!Array.isArray(kept)) throw new Error(`no offline play: ${kept}`);
        await server.stop();
        await page.goto(server.url('/'));
        await waitForGame(page);
        ms = await page.evaluate(() => PG.test.firstPageMs());
        await server.resume();
      }
      if (best === null || ms < best) [best, bestSteps] = [ms, steps];
    } finally {
      await browser.close();
    }
  }
  return [best, bestSteps];
}

// Before the page's scripts: the time of each step of the page's road to
// the screen, summed over the pages drawn from `pgSteps.on`: PG.draw whole,
// and within it the copy of the pixels into an ImageData (where the page
// makes one), putImageData into the 320x200 canvas, drawImage scaled to the
// visible canvas. The program's own step, the scan of the page through the
// colour registers into RGBA, comes before PG.draw; bench/present_bench.cpp
// times it natively.
function watchDrawSteps() {
  const steps = self.pgSteps = { on: false, pages: 0, draw: 0, copy: 0, put: 0, scale: 0 };
  const timed = (object, name, step, only = () => true) => {
    const original = object[name];
    object[name] = function (...args) {
      if (!steps.on || !only(this, args)) return original.apply(this, args);
      const t = performance.now();
      try {
        return original.apply(this, args);
      } finally {
        steps[step] += performance.now() - t;
      }
    };
  };
  timed(Uint8ClampedArray.prototype, 'set', 'copy', (self, args) => self.length === 256000 && args[0].length === 256000);
  timed(CanvasRenderingContext2D.prototype, 'putImageData', 'put');
  timed(CanvasRenderingContext2D.prototype, 'drawImage', 'scale');
}

// PG.draw timed whole, from the page's first page on.
function timeDraw() {
  const draw = PG.draw;
  PG.draw = function (...args) {
    if (!pgSteps.on) return draw.apply(this, args);
    const t = performance.now();
    try {
      return draw.apply(this, args);
    } finally {
      pgSteps.draw += performance.now() - t;
      ++pgSteps.pages;
    }
  };
}
const STEP_NAMES = { draw: 'PG.draw', copy: 'copy into the ImageData', put: 'putImageData', scale: 'drawImage scaled' };

async function cpu(browser, kind, server) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchDrawSteps);
  await page.goto(server.url('/'));
  await waitForGame(page);
  await page.evaluate(timeDraw);
  const procs = processes(browser.process().pid);
  const renderers = [...procs].filter(([, cmd]) => isRenderer[kind](cmd)).map(([pid]) => pid);
  if (!renderers.length) throw new Error(`no renderer among ${kind}'s processes`);
  const all = [...procs.keys()];
  const click = async (x, y, hold = 120) => {
    await page.mouse.move(...await clientPoint(page, x, y));
    await page.mouse.down();
    await sleep(hold);
    await page.mouse.up();
  };

  await sleep(2000);
  let [r0, a0] = [cpuTicks(renderers), cpuTicks(all)];
  await sleep(20000);
  const menu = [(cpuTicks(renderers) - r0) / HZ / 20, (cpuTicks(all) - a0) / HZ / 20];

  await click(88, 103);
  await until(async () => (await state(page)).state === 1, 'START did not start mission 1');
  await sleep(1500);
  await page.keyboard.press(' ');
  await sleep(500);
  while (!(await state(page)).slots.length) {
    await click(160, 100);
    await sleep(500);
  }
  await sleep(1500);
  // Aiming along the street and shooting into the sky; only stretches spent
  // in the mission count. A clock run out brings the failure screen, whose
  // retry starts play again.
  let played = 0, renderer = 0, everything = 0, x = 20;
  await page.evaluate(() => {
    pgSteps.on = true;
  });
  while (played < 20) {
    const s = await state(page);
    if (s.state < 1 || s.state > 6 || !s.slots.length) {
      await click(248, 89);
      await sleep(1500);
      continue;
    }
    const t0 = Date.now();
    [r0, a0] = [cpuTicks(renderers), cpuTicks(all)];
    for (let i = 0; i < 3; ++i) {
      await page.mouse.move(...await clientPoint(page, x, 140));
      await sleep(300);
      await click(x, 30);
      x = (x + 37) % 300 + 10;
      await sleep(200);
    }
    const now = (await state(page)).state;
    if (now >= 1 && now <= 6) {
      played += (Date.now() - t0) / 1000;
      renderer += (cpuTicks(renderers) - r0) / HZ;
      everything += (cpuTicks(all) - a0) / HZ;
    }
  }
  const steps = await page.evaluate(() => pgSteps);
  await page.close();
  const name = kind === 'chromium' ? 'renderer' : 'content processes';
  row(`${kind}: CPU of the ${name}, menu, 20 s`, `${(100 * menu[0]).toFixed(1)}% of a core`);
  row(`${kind}: CPU of the whole browser, menu, 20 s`, `${(100 * menu[1]).toFixed(1)}% of a core`);
  row(`${kind}: CPU of the ${name}, mission 1 playing, ${played.toFixed(0)} s`,
      `${(100 * renderer / played).toFixed(1)}% of a core`, '< 8%', renderer / played < 0.08 ? 'yes' : 'no');
  row(`${kind}: CPU of the whole browser, mission 1 playing, ${played.toFixed(0)} s`,
      `${(100 * everything / played).toFixed(1)}% of a core`, '< 15%', everything / played < 0.15 ? 'yes' : 'no');
  row(`${kind}: a page's road to the screen in play, ${steps.pages} pages`,
      ['draw', 'copy', 'put', 'scale'].map((k) => `${STEP_NAMES[k]} ${(1000 * steps[k] / steps.pages).toFixed(0)} µs`)
        .join(', ') + ' a page (mean)');
}

// How soon a shot is heard in the page: 20 clicks on the sky in mission 1,
// each from its pointerdown to the start of its shot cue in Web Audio, plus
// the delays the audio context reports (its own buffer and the output's).
// Only where the context runs: a browser with no audio device never starts
// it.
async function clickToShot(browser, kind, server) {
  const page = await browser.newPage();
  await page.goto(server.url('/?seed=7'));
  await waitForGame(page);
  const sound = () => page.evaluate(() => PG.test.sound());
  const press = async (x, y) => {
    await page.mouse.move(...await clientPoint(page, x, y));
    await page.mouse.down();
    await sleep(120);
    await page.mouse.up();
  };
  await press(88, 103);
  await until(async () => (await state(page)).state === 1, 'START did not start mission 1');
  await until(async () => {
    if ((await state(page)).slots.length) return true;
    await press(160, 100);
    return false;
  }, 'the briefing did not end', 60000);
  if ((await sound()).state !== 'running') {
    row(`${kind}: click to shot started, page`, 'no audio device: the context never runs');
    await page.close();
    return;
  }
  await page.evaluate(() => {
    window.pgDowns = [];
    window.addEventListener('pointerdown', () => pgDowns.push(performance.now()), true);
  });
  const delays = [];
  for (let i = 0; delays.length < 20 && i < 100; ++i) {
    const before = (await sound()).played;
    await press(20 + (i * 37) % 280, 30);
    const shot = await until(async () => {
      const s = await sound();
      const k = s.recent.lastIndexOf('shot');
      return s.played > before && k >= 0 && s.at[k] > (await page.evaluate(() => pgDowns.at(-1))) && s.at[k];
    }, 'no shot was started', 5000).catch(() => null);
    if (shot === null) continue;  // the click fell between play and a pause of the clock
    const down = await page.evaluate(() => pgDowns.at(-1));
    delays.push(shot - down);
    await sleep(300);
  }
  const [base, out] = (await sound()).latency;
  const device = 1000 * ((base || 0) + (out || 0));
  delays.sort((a, b) => a - b);
  const median = delays[delays.length >> 1], worst = delays.at(-1);
  // The game's own wait for its next frame is most of the first part; the
  // second is the browser's, which 'interactive' asks to keep least.
  row(`${kind}: click to shot heard, page (${delays.length} shots)`,
      `median ${(median + device).toFixed(1)} ms, worst ${(worst + device).toFixed(1)} ms: to the cue's start ` +
      `${median.toFixed(1)} / ${worst.toFixed(1)} ms, then the context's delays ${device.toFixed(1)} ms`);
  await page.close();
}

async function main() {
  const puppeteer = loadPuppeteer(npmDir);
  sizes();
  for (const kind of ['chromium', 'firefox']) {
    const server = await serve(SITE);
    let browser = null;
    try {
      const [first, steps] = await firstMenuPage(puppeteer, kind, server, false);
      const [repeat] = await firstMenuPage(puppeteer, kind, server, true);
      row(`${kind}: navigation to the first menu page, first visit (fastest of ${VISITS})`, `${first.toFixed(0)} ms`,
          '< 300 ms', first < 300 ? 'yes' : 'no');
      startupRow(kind, steps);
      row(`${kind}: the same, repeat visit with the server gone (fastest of ${VISITS})`, `${repeat.toFixed(0)} ms`,
          '<= first visit + 10%', repeat <= first * 1.1 ? 'yes' : 'no');
      browser = await launch(puppeteer, kind);
      await cpu(browser, kind, server);
      await clickToShot(browser, kind, server);
    } finally {
      if (browser) await browser.close();
      await server.stop();
    }
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
