// The web page in real browsers, one table of cases for Chromium and Firefox
// ESR alike, plus the cases only Chromium can show: its installability
// check, and phones (device emulation with touch). Each case runs in a
// browser of its own, in a fresh context, with its own file server.
//
// node page_test.mjs --npm DIR --site DIR --runner FILE --source DIR --zip FILE --browser chromium|firefox
//   [--case TEXT]   (only the cases whose name holds TEXT)
// --site is build/web/site (served from its parent, so that a case can serve
// a changed copy beside it), --runner the native plantguard-headless whose
// snap the first menu page must equal, --source the repository (for the
// site's build script), --zip the packed site.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { FAILURE_SCREEN, SABOTEUR, clientPoint, launch, loadPuppeteer, serve, sleep, until, untilAcross,
  waitForGame } from './browsers.mjs';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const name of ['npm', 'site', 'runner', 'source', 'zip', 'browser'])
  if (!args[name]) throw new Error(`missing --${name}`);
const SITE = path.resolve(args.site);
const ROOT = path.dirname(SITE);
const BROWSER = args.browser;
const BOTH = ['chromium', 'firefox'];
const STREET_Y = 123, HIT_BOTTOM = 167;
const START = [88, 103], HESLO = [221, 105], KONEC = [152, 152];
const EMPTY = [40, 190];  // a spot of the menu with no button under it
const VERSION = fs.readFileSync(path.join(args.source, 'CMakeLists.txt'), 'utf8').match(/VERSION (\d+\.\d+\.\d+)/)[1];

function assert(condition, what) {
  if (!condition) throw new Error(what);
}

function equal(actual, expected, what) {
  assert(JSON.stringify(actual) === JSON.stringify(expected),
         `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

// ---- files ----

// An 8-bit RGB or RGBA PNG, not interlaced: its pixels as RGB.
function readPng(file) {
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at), kind = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      [width, height, type] = [body.readUInt32BE(0), body.readUInt32BE(4), body[9]];
      assert(body[8] === 8 && (type === 2 || type === 6) && body[12] === 0, `${file}: not 8-bit RGB(A)`);
    } else if (kind === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const out = Buffer.alloc(width * height * bpp);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= bpp ? out[y * stride + x - bpp] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? out[(y - 1) * stride + x - bpp] : 0;
      const paeth = () => {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      };
      const predictor = [0, a, b, (a + b) >> 1, filter === 4 ? paeth() : 0][filter];
      out[y * stride + x] = (v + predictor) & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) out.copy(rgb, i * 3, i * bpp, i * bpp + 3);
  return { width, height, rgb };
}

// The page's pixels through the registers, six bits spread over eight.
function rgbOf(screen, registers) {
  const rgb = Buffer.alloc(screen.length * 3);
  for (let i = 0; i < screen.length; ++i)
    for (let k = 0; k < 3; ++k) {
      const v = registers[3 * screen[i] + k] & 63;
      rgb[3 * i + k] = (v << 2) | (v >> 4);
    }
  return rgb;
}

// A copy of the site beside it, served at /NAME/.
function copySite(prefix, change = () => {}) {
  const dir = fs.mkdtempSync(path.join(ROOT, prefix));
  fs.cpSync(SITE, dir, { recursive: true });
  change(dir);
  return dir;
}

// The version and the list of files that the site's service worker holds.
function serviceWorkerOf(site) {
  const text = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  return { version: text.match(/const VERSION = '([^']+)'/)[1],
           files: JSON.parse(text.match(/const FILES = (\[[^\]]*\])/)[1].replace(/'/g, '"')) };
}

function zipNames(zip) {
  return execFileSync('/usr/bin/python3', ['-c',
    'import sys, zipfile; print("\\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))', zip]).toString().trim().split('\n');
}

// ---- one case's browser page ----
class Run {
  constructor(page, server, cdp) {
    this.page = page;
    this.server = server;
    this.cdp = cdp;  // Chromium's DevTools session, null in Firefox
  }

  url(query = '?seed=7', folder = path.basename(SITE)) {
    return this.server.url(`/${folder}/${query}`);
  }

  // Opens the page and waits for its first picture; records what became of
  // each context menu and key press after the page's handlers.
  async open(query, folder) {
    await this.page.goto(this.url(query, folder));
    await waitForGame(this.page);
    equal(await this.js(() => PG.test.note()), null, 'the page shows a note instead of the game');
    await this.js(() => {
      window.pgSeen = { menus: 0, menusShown: 0, keys: [] };
      window.addEventListener('contextmenu', (e) => {
        pgSeen.menus++;
        if (!e.defaultPrevented) pgSeen.menusShown++;
      });
      window.addEventListener('keydown', (e) => pgSeen.keys.push([e.code, e.defaultPrevented]));
    });
  }

  js(fn, ...rest) {
    return this.page.evaluate(fn, ...rest);
  }

  state() {
    return this.js(() => PG.test.state());
  }

  async screen() {
    const s = await this.js(() => PG.test.screen());
    return { screen: Buffer.from(s.screen, 'base64'), registers: Buffer.from(s.registers, 'base64') };
  }

  screenText() {
    return this.js(() => PG.test.screen().screen);
  }

  async pointer(x, y, button, down) {
    const [cx, cy] = await clientPoint(this.page, x, y);
    await this.page.mouse.move(cx, cy);
    if (down === true) await this.page.mouse.down({ button });
    else if (down === false) await this.page.mouse.up({ button });
  }

  // Presses the button at page pixel (x, y), holds it until the game shows
  // the press took, lets go.
  async pressUntil([x, y], condition, what, button = 'left') {
    await this.pointer(x, y, button, true);
    try {
      return await until(condition, what);
    } finally {
      await this.pointer(x, y, button, false);
    }
  }

  // Fingers on the screen through the DevTools protocol, [x, y, id] in CSS
  // pixels: touchStart gives every finger that rests, touchEnd the fingers
  // that lift (none: all of them).
  async fingers(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y, id]) => ({ x, y, id: id ?? 0 })) });
  }

  // A finger down, moved or lifted at (x, y) in CSS pixels: Chromium's
  // through the DevTools protocol, as a touch screen gives it; headless
  // Firefox simulates no touch, so there the page gets the pointer events
  // that a finger makes, at what is under it (and, as a finger's, captured
  // by what it first touched).
  async touch(type, x, y) {
    if (this.cdp) {
      if (type === 'up') await this.fingers('touchEnd', []);
      else await this.fingers(type === 'down' ? 'touchStart' : 'touchMove', [[x, y]]);
      return;
    }
    await this.js((type, x, y) => {
      if (type === 'down') self.pgFingerOn = document.elementFromPoint(x, y);
      self.pgFingerOn.dispatchEvent(new PointerEvent(`pointer${type}`, {
        pointerId: 7, pointerType: 'touch', isPrimary: true, clientX: x, clientY: y, button: type === 'move' ? -1 : 0,
        buttons: type === 'up' ? 0 : 1, bubbles: true, cancelable: true, composed: true }));
    }, type, x, y);
  }

  async tap(x, y) {
    await this.touch('down', x, y);
    await this.touch('up', x, y);
  }

  async tapOn(selector) {
    await this.tap(...(await this.centreOf(selector)));
  }

  // A finger on page pixel (x, y), resting until the game shows condition.
  async tapPageUntil([x, y], condition, what) {
    const [cx, cy] = await clientPoint(this.page, x, y);
    await this.touch('down', cx, cy);
    try {
      return await until(condition, what);
    } finally {
      await this.touch('up', cx, cy);
    }
  }

  async centreOf(selector) {
    const r = await this.js((s) => document.querySelector(s).getBoundingClientRect().toJSON(), selector);
    return [r.left + r.width / 2, r.top + r.height / 2];
  }
}

// ---- the cases ----
// The native runner's first menu page (with the runner's options given).
function nativeMenu(options = []) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pg-snap-'));
  try {
    const script = path.join(work, 'menu.script'), snap = path.join(work, 'menu.png');
    fs.writeFileSync(script, `100 snap ${snap}\n200 close\n`);
    execFileSync(args.runner, [...options, '--script', script], { stdio: ['ignore', 'ignore', 'inherit'] });
    const expected = readPng(snap);
    equal([expected.width, expected.height], [320, 200], 'the snap\'s size');
    return expected.rgb;
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function showsMenu(t, expected, what) {
  equal((await t.state()).state, 0, 'the state');
  const { screen, registers } = await t.screen();
  equal(screen.length, 64000, 'the screen memory\'s size');
  assert(rgbOf(screen, registers).equals(expected), `the menu differs from the native snap ${what}`);
}

async function menuEqualsNativeSnap(t) {
  const expected = nativeMenu();
  await t.open();
  await showsMenu(t, expected, 'in Czech, the browser\'s language');
}

// ?lang=en: the English menu, as the runner's --lang en. The language button
// names Czech; a click keeps that choice and starts the page anew without
// ?lang=, in Czech, and the button then names English.
async function englishByQueryAndTheLanguageButton(t) {
  const english = nativeMenu(['--lang', 'en']), czech = nativeMenu();
  assert(!english.equals(czech), 'the runner shows the same menu in both languages');
  await t.open('?seed=7&lang=en');
  await showsMenu(t, english, 'in English');
  const label = () => t.js(() => {
    const b = document.getElementById('language');
    return b.hidden || b.offsetParent === null ? null : b.textContent;
  });
  equal(await label(), 'CZ', 'the language button');
  await speaks(t, 'en');
  await t.page.click('#language');
  await untilAcross(() => t.js(() => location.search === '?seed=7' && typeof PG !== 'undefined' && PG.test.pages() > 0),
                    'the language button did not start the page anew');
  await waitForGame(t.page);
  await showsMenu(t, czech, 'in Czech, chosen with the button');
  equal(await t.js(() => localStorage.getItem('plantguard-language')), 'cs', 'the choice kept');
  equal(await label(), 'EN', 'the language button after the switch');
  await speaks(t, 'cs');
}

// The page's own words are all in the language of the game's: its lang, and
// each button's text and tooltip one of that language's words and no other's
// (but for the button that names the other language); a word with a value
// in it ("Door key: {}") may hold any.
async function speaks(t, code) {
  const said = await t.js((code) => {
    const template = (w) => new RegExp(`^${w.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replaceAll('\\{\\}', '.+')}$`);
    const own = Object.values(PG_WORDS[code]).map(template);
    const others = new Set(Object.entries(PG_WORDS).filter(([c]) => c !== code).flatMap(([, w]) => Object.values(w)));
    const wrong = [];
    // A key of the letter pad shows its letter or its sign in every language.
    for (const b of document.querySelectorAll('button:not(#language)'))
      for (const text of b.matches('.letter:not([data-word])') ? [b.title] : [b.textContent, b.title])
        if (text && (!own.some((w) => w.test(text)) || others.has(text))) wrong.push(`#${b.id}: ${text}`);
    return { lang: document.documentElement.lang, door: document.getElementById('door').textContent, wrong };
  }, code);
  equal(said, { lang: code, door: code === 'cs' ? 'Dveře' : 'Door', wrong: [] }, `the page's words in ${code}`);
}

// A shot at a saboteur under the pointer lowers the quota.
async function shootASaboteur(t) {
  const quota = (await t.state()).targets;
  assert(quota > 0, 'no quota');
  for (let i = 0; i < 60; ++i) {
    const s = await t.state();
    if (s.targets < quota) break;
    const targets = s.slots.filter((p) => p[0] === 1 && p[1] === SABOTEUR && p[2] >= 20 && p[2] <= 280);
    if (!targets.length) {
      await sleep(100);
      continue;
    }
    const [, , x, velocity, width] = targets[0];
    const aim = Math.max(0, Math.min(319, x + (width >> 1) + 2 * velocity));
    await t.pointer(aim, (STREET_Y + HIT_BOTTOM) >> 1, 'left', true);
    await sleep(150);
    await t.pointer(aim, (STREET_Y + HIT_BOTTOM) >> 1, 'left', false);
    await sleep(150);
  }
  assert((await t.state()).targets < quota, 'no saboteur was hit');
}

async function menuToFailureScreen(t) {
  await t.open();
  // START: the briefing of mission 1 begins once its page is cleared, its
  // text alone on black (the menu's page changes as soon as the pointer is
  // over START, and a key in the menu's fade would be the menu's).
  await t.pressUntil(START, async () => (await t.state()).state === 1, 'START did not start mission 1');
  await until(async () => (await t.screen()).screen.filter((b) => b !== 0).length < 6400, 'no briefing shown');
  // A key cuts the slide: the whole briefing stands at once, and one click starts play.
  const pages = await t.js(() => PG.test.pages());
  await t.page.keyboard.press(' ');
  await until(async () => (await t.js(() => PG.test.pages())) > pages, 'no page after the key');
  let last = null;
  for (let i = 0; i < 100; ++i) {
    await sleep(300);
    const now = await t.screenText();
    if (now === last) break;
    last = now;
  }
  assert((await t.js(() => PG.test.pages())) - pages < 60, 'the key did not cut the briefing');
  await t.pressUntil([160, 100], async () => (await t.state()).slots.length > 0, 'the click did not start play');

  await shootASaboteur(t);

  // The right button held opens the door, and no context menu opens.
  await t.pressUntil([200, 60], async () => (await t.state()).door === 2, 'the right button did not open the door',
                     'right');
  await until(async () => (await t.state()).door === 0, 'the door did not close on letting go');
  const seen = await t.js(() => pgSeen);
  assert(seen.menus > 0, 'the browser sent no context menu event');
  equal(seen.menusShown, 0, 'context menus opened');

  // Escape abandons the mission: the failure screen.
  await t.page.keyboard.press('Escape');
  await until(async () => (await t.state()).state === FAILURE_SCREEN, 'Escape did not lead to the failure screen');
  for (const [code, prevented] of await t.js(() => pgSeen.keys)) assert(prevented, `${code} reached the browser`);
}

// Mission 1 in play from the menu: START, a key for the whole briefing, a
// click to start.
async function intoPlay(t) {
  await t.pressUntil(START, async () => (await t.state()).state === 1, 'START did not start mission 1');
  await until(async () => (await t.screen()).screen.filter((b) => b !== 0).length < 6400, 'no briefing shown');
  await t.page.keyboard.press(' ');
  for (let i = 0; i < 60 && !(await t.state()).slots.length; ++i)
    await t.pressUntil([160, 100], async () => (await t.state()).mouse[2] === 1, 'the click was not seen');
  assert((await t.state()).slots.length > 0, 'clicks did not start play');
  await clockRuns(t);
}

// Play has begun once the mission's clock runs (its people are there a
// moment before: a door key pressed then is still a key).
async function clockRuns(t) {
  const time = (await t.state()).time;
  await until(async () => (await t.state()).time < time, 'the mission\'s clock does not run');
}

// The door stays as it is while `pages` more pages are shown.
async function doorStays(t, door, pages, what) {
  const from = await t.js(() => PG.test.pages());
  await until(async () => {
    const s = await t.state();
    assert(s.door === door, `${what}: the door is ${s.door}`);
    return (await t.js(() => PG.test.pages())) >= from + pages;
  }, `${what}: the game showed no pages`);
}

// The door key: Space, a key in the password box (a password with a space
// in it starts its mission; that Space cuts a briefing's slide as a key does
// is the first play case's), holds the door in play, also with a click landing, and never reaches the browser. With the
// door set to toggle (the button, kept over a reload), a tap of the key opens
// the door for good and the next shuts it; the right button likewise. The
// door key's button cycles the keys, Shift next.
async function doorKeyAndToggle(t) {
  await t.open();
  // The buttons speak the page's language.
  const words = await t.js(() => PG_WORDS[document.documentElement.lang]);
  const doorKeyWord = (key) => words.door_key.replace('{}', key);
  const buttons = () => t.js(() => [document.getElementById('doorkey').textContent,
                                    document.getElementById('doormode').textContent]);
  equal(await buttons(), [doorKeyWord(words.key_space), words.door_hold], 'the controls\' buttons');
  await intoPlay(t);
  await t.page.keyboard.down(' ');
  await until(async () => (await t.state()).door === 2, 'Space held did not open the door');
  await t.pressUntil([200, 60], async () => (await t.state()).mouse[2] === 3, 'a click with the door key held');
  await t.page.keyboard.down(' ');  // the key's repeat
  await doorStays(t, 2, 5, 'the key held');
  await t.page.keyboard.up(' ');
  await until(async () => (await t.state()).door === 0, 'the door did not close when Space was let go');
  for (const [code, prevented] of await t.js(() => pgSeen.keys)) assert(prevented, `${code} reached the browser`);

  await t.page.click('#doormode');
  equal([(await buttons())[1], await t.js(() => localStorage.getItem('plantguard-door'))],
        [words.door_toggle, 'toggle'], 'the door\'s mode chosen');
  await t.page.keyboard.press(' ');
  await until(async () => (await t.state()).door === 2, 'a tap did not open the toggled door');
  await doorStays(t, 2, 10, 'the toggled door after the tap');
  await t.page.keyboard.press(' ');
  await until(async () => (await t.state()).door === 0, 'the next tap did not shut the door');
  await t.pressUntil([200, 60], async () => (await t.state()).door === 2, 'the right button did not open it', 'right');
  await doorStays(t, 2, 10, 'the toggled door after the right button');
  await t.pressUntil([200, 60], async () => (await t.state()).door === 0, 'the right button did not shut it', 'right');

  await t.open();
  equal([(await buttons())[1], await t.js(() => PG.test.controls().doorMode)], [words.door_toggle, 'toggle'],
        'the mode after a reload');
  await openPasswordBox(t);
  await t.page.keyboard.type('far steig');
  await t.page.keyboard.press('Enter');
  await until(async () => (await t.state()).state === 3, 'a password after a space did not start mission 3');
  await t.page.click('#doorkey');
  equal([(await buttons())[0], await t.js(() => localStorage.getItem('plantguard-door-key'))],
        [doorKeyWord('Shift'), 'shift'], 'the next door key');
}

// A stand-in for navigator.getGamepads(): one pad of the standard mapping,
// pgPad, whose axes and buttons the test sets and whose rumbles it counts.
async function installPad(t) {
  await t.js(() => {
    const button = () => ({ pressed: false, touched: false, value: 0 });
    window.pgPad = { index: 0, id: 'stand-in', connected: true, mapping: 'standard', timestamp: 0,
                     axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button), rumbles: 0,
                     vibrationActuator: { playEffect: () => { ++pgPad.rumbles; return Promise.resolve('complete'); } } };
    Object.defineProperty(navigator, 'getGamepads', { value: () => [pgPad, null, null, null], configurable: true });
  });
}

// Mission 1 won by hands without a right button: a pad alone (the stand-in),
// or a trackpad, the pointer's one button with the door key (Space). The
// player looks at the game's state and acts on each look: clicks START and
// through the briefing, shoots saboteurs, holds the door for scientists and
// technicians when no attacker comes with them, clicks RETRY after a failed
// try; done when mission 2's briefing comes.
async function missionOneByHands(t, hands) {
  const SCIENTIST = 3, TECHNICIAN = 4, RAIDER = 5, RETRY = [248, 89], AIM_Y = 145;
  const DOOR_LEFT = 135, DOOR_RIGHT = 142, DOOR_MIDDLE = 138;
  const pad = hands === 'pad';
  await t.open();
  if (pad) await installPad(t);
  // The picture stays where it is: page pixels map to the client's once.
  const r = await t.js(() => document.getElementById('screen').getBoundingClientRect().toJSON());
  const client = ([x, y]) => [r.left + (x + 0.5) * r.width / 320, r.top + (y + 0.5) * r.height / 200];
  const isTarget = (kind) => kind === SABOTEUR || kind === RAIDER;
  let buttonDown = false, doorHeld = false;

  // The crosshair toward (x, y): the pad's left stick pushed by how far it is
  // and the fine right stick for the last pixels, or the trackpad's pointer
  // at most 40 pixels a look. True once there.
  const aim = async (mouse, [x, y]) => {
    const dx = x - mouse[0], dy = y - mouse[1], d = Math.hypot(dx, dy);
    if (pad) {
      const push = d > 60 ? 1 : 0.45 + 0.55 * d / 60;
      const axes = d > 6 ? [push * dx / d, push * dy / d, 0, 0] : [0, 0, Math.sign(dx) * 0.8, Math.sign(dy) * 0.8];
      await t.js((axes) => { pgPad.axes = axes; }, axes);
    } else if (d > 0) {
      const k = Math.min(1, 40 / d);
      await t.page.mouse.move(...client([Math.round(mouse[0] + dx * k), Math.round(mouse[1] + dy * k)]));
    }
    return d === 0;
  };
  // The button that shoots and clicks (A, or the pointer's): pressed when
  // wanted, let go when not; either way held over eight of the machine's
  // looks for input (two frames of play, more as it idles) before it changes,
  // so that the game sees each press and each release.
  let changedAt = -Infinity;
  const fire = async (want, looked) => {
    if (want === buttonDown || looked < changedAt + 8) return;
    buttonDown = want;
    changedAt = looked;
    const down = want;
    if (pad) await t.js((down) => { pgPad.buttons[0] = { pressed: down, touched: down, value: down ? 1 : 0 }; }, down);
    else if (down) await t.page.mouse.down();
    else await t.page.mouse.up();
  };
  const holdDoor = async (hold) => {
    if (hold === doorHeld) return;
    doorHeld = hold;
    if (pad) await t.js((hold) => { pgPad.buttons[6] = { pressed: hold, touched: hold, value: hold ? 1 : 0 }; }, hold);
    else if (hold) await t.page.keyboard.down(' ');
    else await t.page.keyboard.up(' ');
  };

  // A look at the game each time the machine has looked for input.
  let tries = 1, last = 0, looked = 0, wonWith = null;
  for (;;) {
    assert(tries <= 5, `mission 1 was not won by the ${hands} in ${tries - 1} tries`);
    let s;
    [s, looked] = await t.js(async (looked) => {
      while (PG.test.controls().polls === looked) await new Promise((resolve) => setTimeout(resolve, 2));
      return [PG.test.state(), PG.test.controls().polls];
    }, looked);
    const people = s.slots.filter((p) => p[0] === 1);
    if (s.state === 2) break;
    if (s.state === 1 && s.targets === 0) wonWith = s.time;
    if (s.state === FAILURE_SCREEN && last !== FAILURE_SCREEN) ++tries;
    last = s.state;
    if (s.state === 0) {
      await fire(await aim(s.mouse, START), looked);
    } else if (s.state === FAILURE_SCREEN) {
      await holdDoor(false);
      await fire(await aim(s.mouse, RETRY), looked);
    } else if (!people.length || s.time <= 0 || s.targets <= 0) {
      await holdDoor(false);
      if (pad) await aim(s.mouse, s.mouse);  // the sticks at rest
      await fire(!buttonDown, looked);  // the briefing takes clicks
    } else {
      const soon = (p) => [1, 2, 3, 4].some((k) => p[2] + p[3] * k >= DOOR_LEFT && p[2] + p[3] * k <= DOOR_RIGHT);
      await holdDoor(people.some((p) => (p[1] === SCIENTIST || p[1] === TECHNICIAN) && soon(p)) &&
                     !people.some((p) => isTarget(p[1]) && soon(p)));
      const targets = people.filter((p) => isTarget(p[1]) && p[2] >= 2 && p[2] + p[4] <= 315);
      targets.sort((a, b) => Math.abs(a[2] + a[4] / 2 - DOOR_MIDDLE) - Math.abs(b[2] + b[4] / 2 - DOOR_MIDDLE));
      const target = targets[0];
      // The person a shot at the crosshair hits: the highest slot whose box
      // holds it. On an attacker the hand stays still and shoots; a shot
      // never goes where the crosshair is only headed.
      const under = [...s.slots].reverse().find((p) => p[0] === 1 && p[2] <= s.mouse[0] && s.mouse[0] <= p[2] + p[4]);
      const onTarget = under !== undefined && isTarget(under[1]) && Math.abs(s.mouse[1] - AIM_Y) <= 8;
      await aim(s.mouse, onTarget ? s.mouse : target ? [target[2] + (target[4] >> 1) + target[3], AIM_Y]
                                                    : [DOOR_MIDDLE, AIM_Y]);
      await fire(onTarget, looked);
    }
  }
  await holdDoor(false);
  await fire(false, Infinity);
  console.log(`  mission 1 won by the ${hands} in ${tries} ${tries === 1 ? "try" : "tries"}, ${wonWith} frames left`);
}

// A pad through a stand-in for navigator.getGamepads() with the standard
// mapping: in the menu the left stick brings the crosshair onto START, the
// right stick puts it there to the pixel, and A clicks; a button shows the
// whole briefing and A starts play. In play the left trigger holds the door,
// A shoots, Start pauses (the clock stands) and again resumes; a hit rumbles
// the pad.
async function padThroughStandIn(t) {
  await t.open();
  await installPad(t);
  // The page looks at the pads now and then: a button is held, or let go,
  // until it has looked twice.
  const looked = async () => {
    const polls = (await t.js(() => PG.test.controls())).polls;
    await until(async () => (await t.js(() => PG.test.controls())).polls >= polls + 2, 'the page looks at no pad');
  };
  const press = async (i, down) => {
    await t.js(([i, down]) => {
      pgPad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
    }, [i, down]);
    await looked();
  };
  const sticks = (axes) => t.js((axes) => { pgPad.axes = axes; }, axes);
  const A = 0, X = 2, LT = 6, START_BUTTON = 9;

  // Steers to (x, y) in pushes, each held until the crosshair moves and let
  // go until the page has seen it let go: the left stick while far, the right
  // one when near.
  async function aim([x, y]) {
    await until(async () => {
      const [mx, my] = (await t.state()).mouse;
      const dx = x - mx, dy = y - my, d = Math.hypot(dx, dy);
      if (d === 0) return true;
      await sticks(d > 12 ? [dx / d * 0.7, dy / d * 0.7, 0, 0] : [0, 0, Math.sign(dx) * 0.8, Math.sign(dy) * 0.8]);
      await until(async () => {
        const [nx, ny] = (await t.state()).mouse;
        return nx !== mx || ny !== my;
      }, `the sticks pushed towards ${x},${y} did not move the crosshair from ${mx},${my}`);
      await sticks([0, 0, 0, 0]);
      await looked();
      return false;
    }, `the sticks did not bring the crosshair to ${x},${y} (from ${(await t.state()).mouse})`);
    // At rest the crosshair stays put.
    const at = (await t.state()).mouse.slice(0, 2);
    await doorStays(t, 0, 5, 'the crosshair at rest');
    equal((await t.state()).mouse.slice(0, 2), at, 'the crosshair at rest moved');
  }

  await aim(START);
  await press(A, true);
  await until(async () => (await t.state()).state === 1, 'A on START did not start mission 1');
  await press(A, false);
  await until(async () => (await t.screen()).screen.filter((b) => b !== 0).length < 6400, 'no briefing shown');
  await press(X, true);
  await press(X, false);
  for (let i = 0; i < 60 && !(await t.state()).slots.length; ++i) {
    await press(A, true);
    await until(async () => (await t.state()).mouse[2] === 1, 'A was no click');
    await press(A, false);
  }
  assert((await t.state()).slots.length > 0, 'A did not start play');
  await clockRuns(t);

  await aim([200, 60]);
  await press(LT, true);
  await until(async () => (await t.state()).door === 2, 'the left trigger did not open the door');
  await press(A, true);
  await until(async () => (await t.state()).mouse[2] === 3, 'A did not shoot with the door open');
  await press(A, false);
  await press(LT, false);
  await until(async () => (await t.state()).door === 0, 'the door did not close with the trigger let go');

  await press(START_BUTTON, true);
  await press(START_BUTTON, false);
  // Paused, the game only waits for a key: the page looks at the pad as it
  // waits, and the clock stands over twenty such looks.
  const time = (await t.state()).time;
  const polls = (await t.js(() => PG.test.controls())).polls;
  await until(async () => (await t.js(() => PG.test.controls())).polls >= polls + 20, 'the page looks at no pad');
  equal((await t.state()).time, time, 'the clock ran on after Start');
  await press(START_BUTTON, true);
  await press(START_BUTTON, false);
  await until(async () => (await t.state()).time < time, 'Start did not resume play');

  await shootASaboteur(t);
  assert((await t.js(() => pgPad.rumbles)) > 0, 'the hit did not rumble the pad');
}

// The page's mix at its loudest overlaps never reaches full scale: the
// journeys of alarms at both doors, the clock and a time-out, and of hits of
// every kind and a failure, recorded by the runner and replayed in the page
// to their ends, with a tap after the limiter counting the samples at full
// scale.
async function busyMixNeverClips(t) {
  const dir = fs.mkdtempSync(path.join(ROOT, 'pg-mix-'));
  const folder = `../${path.basename(dir)}`;
  try {
    for (const journey of ['cues_door_clock', 'cues_hits']) {
      const recording = path.join(dir, `${journey}.pgr`);
      execFileSync(args.runner, ['--script', path.join(args.source, 'tests/journeys', `${journey}.script`),
                                 '--record', recording], { stdio: 'ignore' });
      await t.open(`?seed=7&replay=${folder}/${journey}.pgr`);
      await until(async () => (await t.js(() => PG.test.sound())).loaded > 0, 'no sound decoded');
      await t.js(() => {
        window.pgTap = { samples: 0, full: 0, peak: 0 };
        const out = PG.test.soundOutput();
        const tap = out.context.createScriptProcessor(4096, 2, 2);
        tap.onaudioprocess = (e) => {
          for (let c = 0; c < e.inputBuffer.numberOfChannels; ++c) {
            const data = e.inputBuffer.getChannelData(c);
            for (let i = 0; i < data.length; ++i) {
              const v = Math.abs(data[i]);
              if (v > pgTap.peak) pgTap.peak = v;
              if (v >= 1) ++pgTap.full;
            }
            pgTap.samples += data.length;
          }
        };
        out.connect(tap);
        tap.connect(out.context.destination);
        window.pgTapNode = tap;
      });
      await until(() => t.js(() => PG.test.ended()), `the replay of ${journey} did not end`, 120000);
      const [tap, sound] = await t.js(() => [pgTap, PG.test.sound()]);
      console.log(`  ${journey}: ${sound.played} cues, ${tap.samples} samples, peak ${(20 * Math.log10(tap.peak)).toFixed(1)} dBFS`);
      assert(sound.played > 10, `${journey}: only ${sound.played} cues played`);
      assert(tap.peak > 0.1, `${journey}: the tap heard nothing (peak ${tap.peak})`);
      equal(tap.full, 0, `${journey}: samples at full scale (peak ${tap.peak})`);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Sound through Web Audio, autoplay allowed: every cue's file decoded; the
// menu's button, the keys typed and the mission's start sound, and a shot
// starts its cue and the hit its own. The Sound button mutes: the next shot
// starts nothing, and a reload keeps the choice; F9 unmutes.
async function soundOfAShot(t) {
  const sound = () => t.js(() => PG.test.sound());
  await t.open();
  await until(async () => {
    const s = await sound();
    return s.of > 0 && s.loaded === s.of && s.state === 'running';
  }, 'the sounds were not all decoded in a running audio context');
  await typePassword(t);
  for (let i = 0; i < 60 && !(await t.state()).slots.length; ++i)
    await t.pressUntil([160, 100], async () => (await t.state()).mouse[2] === 1, 'the click was not seen');
  // The cues played last, once they hold `cues` (the street's people are
  // there a moment before its opening sound).
  const playedOf = async (cues) => {
    let recent = [];
    await until(async () => {
      recent = (await sound()).recent;
      return cues.every((cue) => recent.includes(cue));
    }, `not all of ${cues} among the cues played`, 10000).catch((e) => {
      throw new Error(`${e.message}: ${recent}`);
    });
    return recent;
  };
  await playedOf(['button', 'key', 'mission_start']);
  await shootASaboteur(t);
  const heard = await playedOf(['shot', 'hit_saboteur']);
  equal(heard.indexOf('hit_saboteur') - heard.lastIndexOf('shot', heard.indexOf('hit_saboteur')), 1,
        'the hit follows its shot');

  await t.page.click('#sound');
  equal(await t.js(() => [PG.test.sound().on, document.getElementById('sound').textContent]), [false, 'Zvuk vypnut'],
        'the Sound button');
  const before = (await sound()).played;
  await shootASaboteur(t);
  equal((await sound()).played, before, 'cues played while muted');

  await t.open();
  equal(await t.js(() => [PG.test.sound().on, document.getElementById('sound').textContent]), [false, 'Zvuk vypnut'],
        'the choice after a reload');
  await t.page.keyboard.press('F9');
  equal(await t.js(() => [PG.test.sound().on, localStorage.getItem('plantguard-sound')]), [true, 'on'], 'F9');
}

async function passwordTyped(t) {
  await t.open();
  await typePassword(t);
}

// Clicks HESLO until the password box opens. The pointer comes to rest over
// the button first: its move alone changes the screen, which must not be
// taken for the box.
async function openPasswordBox(t) {
  await t.pointer(...HESLO);
  let menu = await t.screenText();
  await until(async () => {
    await sleep(100);
    const now = await t.screenText();
    const settled = now === menu;
    menu = now;
    return settled;
  }, 'the menu did not settle under the pointer');
  await t.pressUntil(HESLO, async () => (await t.screenText()) !== menu, 'HESLO did not ask for the password');
}

async function typePassword(t) {
  await openPasswordBox(t);
  await t.page.keyboard.type('farsteig');
  await t.page.keyboard.press('Enter');
  await until(async () => (await t.state()).state === 3, 'the password did not start mission 3');
}

// Capitals typed as a player types them, Shift held over the letters' keys:
// Shift alone types nothing, with a letter it types the capital. Mission 6's
// password starts mission 6; clicks show its whole briefing and start play,
// and a shot counts. (That the mission can be won is the bot games' to show.)
async function passwordInCapitalsWithShift(t) {
  await t.open();
  await openPasswordBox(t);
  await t.js(() => {
    window.pgTyped = [];
    window.addEventListener('keydown', (e) => pgTyped.push(`${e.shiftKey ? 'Shift+' : ''}${e.key}`), true);
  });
  await t.page.keyboard.down('Shift');
  for (const letter of 'GLOSVERN') await t.page.keyboard.press(`Key${letter}`);
  await t.page.keyboard.up('Shift');
  equal(await t.js(() => pgTyped), ['Shift+Shift', ...[...'GLOSVERN'].map((c) => `Shift+${c}`)],
        'the keys the page was given');
  await t.page.keyboard.press('Enter');
  await until(async () => (await t.state()).state === 6, 'the password did not start mission 6');
  for (let i = 0; i < 60 && !(await t.state()).slots.length; ++i)
    await t.pressUntil([160, 100], async () => (await t.state()).mouse[2] === 1, 'the click was not seen');
  const s = await t.state();
  assert(s.slots.length > 0, 'clicks did not start play');
  equal([s.state, s.targets], [6, 70], 'mission 6 and its quota');
  await shootASaboteur(t);
}

// The release happens in another window, so this one never hears of it.
// Headless browsers blur no window for another, hence the event by hand.
async function buttonsLetGoOnBlur(t) {
  await t.open();
  const button = async () => (await t.state()).mouse[2];
  await t.pressUntil(EMPTY, async () => (await button()) === 2, 'the right button was not seen', 'right');
  await t.pointer(...EMPTY, 'left', true);
  await until(async () => (await button()) === 1, 'the left button was not seen');
  await t.js(() => window.dispatchEvent(new Event('blur')));
  await until(async () => (await button()) === 0, 'the buttons stay held after the window lost focus');
  // Back in the window, a click on START is a press again.
  await t.pointer(...EMPTY, 'left', false);
  await t.pressUntil(START, async () => (await t.state()).state === 1, 'the click after the blur did not start');
}

async function konecEndsWithPlayAgain(t) {
  await t.open();
  await t.pressUntil(KONEC, () => t.js(() => PG.test.ended()), 'KONEC did not end the program');
  equal(await t.js(() => PG.test.note()), '', 'the note at the end');
  const again = await t.js(() => {
    const b = document.getElementById('again');
    return { shown: b.offsetParent !== null && !b.hidden, text: b.textContent };
  });
  equal(again, { shown: true, text: 'Hrát znovu' }, 'the button at the end, in the browser\'s Czech');
  await t.page.click('#again');
  await untilAcross(() => t.js(() => typeof PG !== 'undefined' && PG.test.pages() > 0 && !PG.test.ended()),
                    'Play again did not start the game anew');
  equal((await t.state()).state, 0, 'the state after Play again');
}

// A copy of the site whose packed files lack the text font: the game stops
// with run-time error 2 as it starts.
async function runTimeErrorShown(t) {
  const broken = copySite('pg-broken-', (dir) => {
    const file = path.join(dir, 'plantguard.js');
    const js = fs.readFileSync(file, 'utf8');
    assert(js.includes('"/fonts/vorla.fn"'), 'plantguard.js names no /fonts/vorla.fn');
    fs.writeFileSync(file, js.replace('"/fonts/vorla.fn"', '"/fonts/other.fn"'));
  });
  try {
    await t.page.goto(t.url('', path.basename(broken)));
    // The page shows "Loading…" until the program ends.
    const note = await until(() => t.js(() => typeof PG !== 'undefined' && PG.test.ended() && PG.test.note()),
                             'no message on the page');
    assert(note.includes('Runtime error 2') && note.includes('vorla.fn'), `the message: ${note}`);
    assert(await t.js(() => document.getElementById('again').offsetParent === null), 'Play again is shown');
  } finally {
    fs.rmSync(broken, { recursive: true, force: true });
  }
}

// After one visit the service worker holds every file of the site under the
// build's version; with the server gone the page loads and plays.
async function playsOffline(t) {
  await t.open();
  const { version, files } = serviceWorkerOf(SITE);
  assert(version.startsWith(VERSION + '-'), `the service worker's version ${version}`);
  equal(await t.js(() => PG.test.offline()), ['plantguard-' + version], 'the caches after the first visit');
  const kept = await t.js(async (name) => (await (await caches.open(name)).keys()).map((r) => r.url),
                          'plantguard-' + version);
  equal(kept.sort(), files.map((f) => new URL(f, t.url('')).href).sort(), 'the files kept');
  await t.server.stop();
  await t.page.goto(t.url());
  await waitForGame(t.page);
  equal(await t.js(() => PG.test.note()), null, 'the note offline');
  await t.pressUntil(START, async () => (await t.state()).state === 1, 'START did not start mission 1 offline');
}

// A new build of the site is a new version: the browser takes its files and
// drops the old cache.
async function newVersionDropsOldCache(t) {
  const copy = copySite('pg-version-');
  try {
    const folder = path.basename(copy);
    await t.open('?seed=7', folder);
    const before = serviceWorkerOf(copy).version;
    equal(await t.js(() => PG.test.offline()), ['plantguard-' + before], 'the caches after the first visit');
    fs.appendFileSync(path.join(copy, 'page.js'), '\nwindow.pgNewBuild = true;\n');
    execFileSync('cmake', [`-DSITE=${copy}`, `-DVERSION=${VERSION}`,
                           `-DTEMPLATE=${path.join(args.source, 'src/host/web/page/sw.js')}`,
                           '-P', path.join(args.source, 'src/host/web/page/site.cmake')]);
    const after = serviceWorkerOf(copy).version;
    assert(after !== before && after.startsWith(VERSION + '-'), `the version after a change: ${after}`);
    await t.open('?seed=7', folder);
    await until(async () => JSON.stringify(await t.js(() => caches.keys())) === JSON.stringify(['plantguard-' + after]),
                'the old cache stays, or the new one is missing');
    await t.open('?seed=7', folder);
    equal(await t.js(() => window.pgNewBuild), true, 'the page after the new version');
  } finally {
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// The zip for a game-hosting site: index.html at its root, every file of the
// site, and relative paths only, so that it plays from any folder.
async function zipPlaysFromAnyFolder(t) {
  const names = zipNames(args.zip);
  const site = fs.readdirSync(SITE, { recursive: true }).filter((f) => fs.statSync(path.join(SITE, f)).isFile());
  equal(names.slice().sort(), site.sort(), 'the zip\'s files');
  const dir = fs.mkdtempSync(path.join(ROOT, 'pg-zip-'));
  try {
    const folder = path.join(dir, 'games', 'plant-guard');
    fs.mkdirSync(folder, { recursive: true });
    execFileSync('/usr/bin/python3', ['-m', 'zipfile', '-e', args.zip, folder]);
    const base = `/${path.basename(dir)}/games/plant-guard/`;
    await t.page.goto(t.server.url(base));
    await waitForGame(t.page);
    await t.pressUntil(START, async () => (await t.state()).state === 1, 'START did not start mission 1');
    equal(await t.js(() => PG.test.offline()), ['plantguard-' + serviceWorkerOf(SITE).version], 'the caches');
    const outside = t.server.requests.filter((p) => !p.startsWith(base));
    equal(outside, [], 'requests outside the folder');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// ---- replays ----
const MENU = [67, 89];
const PGR_NAME = /^plantguard-\d{8}-\d{6}-[0-9a-f]{6}-\d+\.pgr$/;

// The page keeps a checksum of each page it shows, from its first, in this
// tab and in the pages that a reload or a link brings.
function keepChecksums(t) {
  return t.page.evaluateOnNewDocument(() => {
    self.pgKeepChecksums = true;
  });
}

// Downloads land in dir in Chromium; Firefox's would land in the user's
// Downloads folder, so there the page's offer (PG.test.saved) stands alone.
async function downloadsTo(t, dir) {
  if (t.cdp) await t.cdp.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  else await t.page.evaluateOnNewDocument(() => document.addEventListener('click', (e) => {
    if (e.target.matches('a[download]')) e.preventDefault();
  }, true));
}

// The native runner's replay of file (run from its folder, so that its
// messages name the file alone): the checksum of each page of its trace, its
// last line, its stderr and its status.
function runnerReplay(file) {
  const trace = `${file}.trace`;
  let stdout, stderr, status = 0;
  try {
    stdout = execFileSync(path.resolve(args.runner), ['--replay', path.basename(file), '--trace', trace],
                          { cwd: path.dirname(file), encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    stderr = '';
  } catch (e) {
    ({ stdout, stderr, status } = e);
  }
  const lines = fs.existsSync(trace) ? fs.readFileSync(trace, 'utf8').split('\n').filter(Boolean) : [];
  return { checksums: lines.map((line) => JSON.parse(line).crc), last: stdout.trim().split('\n').pop(),
           stderr: stderr.trim(), status };
}

// Presses and lets go at (x, y) until the game shows the click took: a press
// made while the game reads no mouse is not seen.
async function clickUntil(t, [x, y], condition, what) {
  for (let i = 0; i < 20; ++i) {
    await t.pointer(x, y, 'left', true);
    await sleep(150);
    await t.pointer(x, y, 'left', false);
    if (await condition()) return;
    await sleep(250);
  }
  throw new Error(what);
}

// A recording dropped on the page, as a file dragged from the desktop.
function dropReplay(t, name, bytes) {
  return t.js((fileName, data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], fileName));
    document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true,
                                                                           cancelable: true }));
  }, name, bytes.toString('base64'));
}

// A game played in the page (START, play, a shot, Save replay, Escape, MENU,
// KONEC, Save replay) replays in the native runner to the same pages: whole
// to the same last page, and as saved in the middle to the moment of the save.
async function pageGameReplaysInRunner(t) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pg-page-game-'));
  try {
    await keepChecksums(t);
    await downloadsTo(t, work);
    await t.open();
    await t.pressUntil(START, async () => (await t.state()).state === 1, 'START did not start mission 1');
    for (let i = 0; i < 40 && !(await t.state()).slots.length; ++i) {
      await t.page.keyboard.press(' ');
      await sleep(300);
    }
    assert((await t.state()).slots.length > 0, 'keys did not start play');
    await shootASaboteur(t);

    await t.page.click('#save');
    const mid = await until(() => t.js(() => PG.test.saved()), 'Save replay offered nothing');
    if (t.cdp) {
      const file = path.join(work, mid.name);
      await until(() => fs.existsSync(file) && fs.statSync(file).size === Buffer.from(mid.bytes, 'base64').length,
                  `no download ${mid.name}`);
      assert(fs.readFileSync(file).equals(Buffer.from(mid.bytes, 'base64')), 'the download differs from the replay saved');
    }
    await t.page.keyboard.press('Escape');
    await until(async () => (await t.state()).state === FAILURE_SCREEN, 'Escape did not lead to the failure screen');
    await clickUntil(t, MENU, async () => (await t.state()).state === 0, 'MENU did not lead to the menu');
    await t.pressUntil(KONEC, () => t.js(() => PG.test.ended()), 'KONEC did not end the program');
    assert(await t.js(() => !document.getElementById('keep').hidden), 'the end offers no Save replay');
    await t.page.click('#keep');
    const whole = await t.js(() => PG.test.saved());
    const pages = await t.js(() => PG.test.checksums());
    equal(pages.length, await t.js(() => PG.test.pages()), 'the checksums kept');

    assert(mid.name !== whole.name, `two saves of one game share the name ${mid.name}`);
    for (const saved of [mid, whole]) {
      assert(PGR_NAME.test(saved.name), `the file's name: ${saved.name}`);
      fs.writeFileSync(path.join(work, saved === mid ? 'mid.pgr' : 'whole.pgr'), Buffer.from(saved.bytes, 'base64'));
    }

    let cutPages = null;
    const cases = [
      { name: 'saved at the end', file: 'whole.pgr', status: 0, end: 'exit 0', pages: pages.length },
      { name: 'saved in play', file: 'mid.pgr', status: 124, end: 'stopped', cutOff: true, from: mid.pages },
    ];
    for (const c of cases) {
      const replay = runnerReplay(path.join(work, c.file));
      const what = `${c.name}: the runner's replay`;
      equal(replay.status, c.status, `${what}: its status (${replay.last}; ${replay.stderr})`);
      assert(new RegExp(`^${c.end} at \\d+ ms, ${replay.checksums.length} pages$`).test(replay.last),
             `${what} ends: ${replay.last}`);
      if (c.cutOff) {
        assert(replay.checksums.length >= c.from && replay.checksums.length < pages.length,
               `${what}: ${replay.checksums.length} pages, the save came after ${c.from}`);
      } else {
        equal(replay.checksums.length, c.pages, `${what}: its pages`);
      }
      const differ = replay.checksums.findIndex((crc, i) => crc !== pages[i]);
      equal(differ, -1, `${what}: the first page that differs from the page's own`);
      if (c.cutOff) cutPages = replay.checksums;
    }

    // The page itself shows the game saved in play as a run cut off.
    await dropReplay(t, 'mid.pgr', fs.readFileSync(path.join(work, 'mid.pgr')));
    await untilAcross(() => t.js(() => PG.test.replay()).then((r) => r === 'mid.pgr'), 'the drop was not taken');
    const note = await until(() => t.js(() => PG.test.ended() && PG.test.note()), 'the replay did not end', 60000);
    equal(note, 'Záznam skončil: záznam byl uložen uprostřed hry', 'the end of the replay saved in play');
    equal(await t.js(() => PG.test.checksums()), cutPages, 'the pages of the replay saved in play');
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// A recording made by the native runner, and damaged ones, given to the page
// each way it takes one: ?replay=URL, dropped on the page, opened through the
// Open replay button. The page shows the runner's pages at their real speed,
// or the recorder's one-line message, as the runner gives it.
async function replaysInPage(t) {
  const dir = fs.mkdtempSync(path.join(ROOT, 'pg-replays-'));
  const folder = `../${path.basename(dir)}`;
  try {
    // START, play, a shot, Escape, and the failure screen at rest when the window closes.
    const script = path.join(dir, 'run.script');
    fs.writeFileSync(script, '500 click 88 103\n2500 click 160 100\n3000 click 160 100\n4000 move 150 140\n' +
                             '4200 down left\n4300 up left\n5000 key Escape\n8500 close\n');
    execFileSync(args.runner, ['--script', script, '--record', path.join(dir, 'run.pgr')], { stdio: 'ignore' });
    const recorded = runnerReplay(path.join(dir, 'run.pgr'));
    assert(recorded.checksums.length > 100, `the runner's recording shows ${recorded.checksums.length} pages`);
    const bytes = fs.readFileSync(path.join(dir, 'run.pgr'));
    const garbled = Buffer.from(bytes);
    garbled[10 + bytes[9] + 8] = 0;  // the first entry after the header: kind 0
    fs.writeFileSync(path.join(dir, 'garbled.pgr'), garbled);
    fs.copyFileSync(path.join(SITE, 'index.html'), path.join(dir, 'notes.pgr'));
    // The password box's wait for a key, then a row of 2^32 + 31 waits for
    // input of no time in place of the end mark (a run cut off at 2 s).
    const boxScript = path.join(dir, 'box.script');
    fs.writeFileSync(boxScript, '500 click 221 105\n');
    try {
      execFileSync(args.runner, ['--script', boxScript, '--until', '2000', '--record', path.join(dir, 'box.pgr')],
                   { stdio: 'ignore' });
    } catch (e) {
      equal(e.status, 124, 'the password box run stops at 2000 ms');
    }
    const box = fs.readFileSync(path.join(dir, 'box.pgr'));
    equal([...box.subarray(box.length - 8, box.length - 5)], [7, 3, 0], 'the end mark of a run cut off at 2 s');
    fs.writeFileSync(path.join(dir, 'endless.pgr'),
                     Buffer.concat([box.subarray(0, box.length - 8), Buffer.from([0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0])]));
    // The runner says what is wrong with a damaged recording in English; the
    // page's note says the same in the Czech edition's words, with the same
    // values.
    const runnerSays = (name, english) => {
      const said = runnerReplay(path.join(dir, name)).stderr.replace(/^plantguard-headless: /, '');
      const values = english.exec(said);
      assert(values, `the runner on ${name}: ${said}`);
      return values;
    };
    const first = 10 + bytes[9] + 8;
    runnerSays('garbled.pgr', new RegExp(`^garbled\\.pgr: byte ${first}: an entry of unknown kind 0$`));
    runnerSays('notes.pgr', /^notes\.pgr: byte 0: not a Plant Guard recording$/);
    const [, endlessAt] = runnerSays('endless.pgr', new RegExp('^endless\\.pgr: byte (\\d+): one answer 4294967327 ' +
                                                               'times in a row, more than a run can give \\(at most 4096\\)$'));

    const cases = [
      { name: 'a runner\'s recording by ?replay=, to its end', query: `?seed=7&replay=${folder}/run.pgr`,
        note: 'Záznam skončil: hráč zavřel okno', pages: recorded.checksums },
      { name: 'a runner\'s recording dropped on the page, ended by Escape', drop: 'run.pgr', escapeAfter: 40,
        note: 'Záznam skončil: stiskli jste Escape', pages: recorded.checksums },
      { name: 'a garbled recording opened through the button', open: 'garbled.pgr',
        note: `garbled.pgr: bajt ${first}: položka neznámého druhu 0` },
      { name: 'a file that is no recording dropped on the page', drop: 'notes.pgr',
        note: 'notes.pgr: bajt 0: není to záznam hry Plant Guard' },
      { name: 'a recording of another site by ?replay=',
        query: `?seed=7&replay=${encodeURIComponent(t.server.url('/').replace('127.0.0.1', 'localhost'))}` +
               `${path.basename(dir)}/run.pgr`,
        note: /^\?replay=http:\/\/localhost:\d+\/.*: záznam se přehraje jen z tohoto webu \(http:\/\/127\.0\.0\.1:\d+\)$/ },
      { name: 'a missing recording by ?replay=', query: `?seed=7&replay=${folder}/missing.pgr`,
        note: 'missing.pgr: nelze přečíst (HTTP 404)' },
      // Last, so that Play below shows the page still answers after it.
      { name: 'a recording that never ends dropped on the page', drop: 'endless.pgr',
        note: `endless.pgr: bajt ${endlessAt}: jedna odpověď 4294967327krát za sebou, víc, než může hra dát (nejvýše 4096)` },
    ];
    await keepChecksums(t);
    for (const c of cases) {
      const what = c.name;
      const shown = (name) => t.js(() => typeof PG !== 'undefined' && PG.test.replay()).then((r) => r === name);
      if (c.query) {
        await t.page.goto(t.url(c.query));
      } else {
        await t.open();
        if (c.drop) {
          await dropReplay(t, c.drop, fs.readFileSync(path.join(dir, c.drop)));
        } else if (t.cdp) {
          const [chooser] = await Promise.all([t.page.waitForFileChooser(), t.page.click('#open')]);
          await chooser.accept([path.join(dir, c.open)]);
        } else {
          await (await t.page.$('#file')).uploadFile(path.join(dir, c.open));
        }
        await untilAcross(() => shown(c.drop || c.open), `${what}: the page did not take the recording`);
      }
      if (c.escapeAfter) {
        await until(() => t.js(() => PG.test.pages()).then((n) => n >= c.escapeAfter), `${what}: no pages`);
        equal(await t.js(() => document.getElementById('save').disabled), true, `${what}: Save replay in a replay`);
        await t.page.keyboard.press('Escape');
      }
      const note = await until(() => t.js(() => typeof PG !== 'undefined' && PG.test.ended() && PG.test.note()),
                               `${what}: no note`, 60000);
      if (c.note instanceof RegExp) assert(c.note.test(note), `${what}: the note ${note}`);
      else equal(note, c.note, `${what}: the note`);
      equal(await t.js(() => [document.getElementById('again').textContent, !document.getElementById('again').hidden]),
            ['Hrát', true], `${what}: the button under the note`);
      if (c.pages) {
        const pages = await t.js(() => PG.test.checksums());
        if (c.escapeAfter) assert(pages.length >= c.escapeAfter && pages.length < c.pages.length,
                                  `${what}: ${pages.length} pages shown of ${c.pages.length}`);
        else equal(pages.length, c.pages.length, `${what}: the pages shown`);
        const differ = pages.findIndex((crc, i) => crc !== c.pages[i]);
        equal(differ, -1, `${what}: the first page that differs from the runner's`);
      }
    }
    // Play: a new game in place of the replay.
    await t.page.click('#again');
    await untilAcross(() => t.js(() => typeof PG !== 'undefined' && PG.test.pages() > 0 && !PG.test.ended()),
                      'Play did not start a game');
    equal(await t.js(() => [location.search, PG.test.replay(), document.getElementById('save').disabled]),
          ['?seed=7', null, false], 'the page after Play');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Chromium's own check of the manifest, icons and service worker, and the
// icons as the manifest announces them.
async function installable(t) {
  await t.open();
  assert(Array.isArray(await t.js(() => PG.test.offline())), 'no service worker');
  const { installabilityErrors } = await t.cdp.send('Page.getInstallabilityErrors');
  equal(installabilityErrors, [], 'installability errors');
  const { errors, data } = await t.cdp.send('Page.getAppManifest');
  equal(errors, [], 'manifest errors');
  const manifest = JSON.parse(data);
  assert(['fullscreen', 'standalone'].includes(manifest.display), `display: ${manifest.display}`);
  equal(await t.js(() => document.querySelector('meta[name=theme-color]').content), manifest.theme_color,
        'the page\'s theme colour');
  const icons = await t.js(async (list) => Promise.all(list.map(async (icon) => {
    const image = new Image();
    image.src = icon.src;
    await image.decode();
    const canvas = document.createElement('canvas');
    [canvas.width, canvas.height] = [image.naturalWidth, image.naturalHeight];
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const alpha = context.getImageData(0, 0, canvas.width, canvas.height).data.filter((_, i) => i % 4 === 3);
    return { purpose: icon.purpose || 'any', size: `${image.naturalWidth}x${image.naturalHeight}`,
             declared: icon.sizes, clear: alpha.filter((a) => a !== 255).length };
  })), manifest.icons);
  for (const icon of icons) equal(icon.size, icon.declared, `the size of a ${icon.purpose} icon`);
  equal(icons.filter((i) => i.purpose === 'any').map((i) => i.size).sort(), ['192x192', '512x512'], 'the icons');
  const maskable = icons.filter((i) => i.purpose === 'maskable');
  equal(maskable.map((i) => [i.size, i.clear]), [['512x512', 0]], 'the maskable icon: its size, its clear pixels');
  assert(icons.every((i) => i.purpose === 'maskable' || i.clear > 0), 'an icon has no clear corners');
}

// A phone: the picture and the Door button fit the screen, nothing scrolls or
// zooms, a tap on START starts, a finger on the Door button holds it while
// another aims and shoots.
function onPhone(width, height) {
  return async (t) => {
    await t.page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                               isLandscape: width > height });
    await t.open();
    const layout = await t.js(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      const e = document.documentElement;
      return { screen: box('screen'), door: box('door'), width: innerWidth, height: innerHeight,
               scrollWidth: e.scrollWidth, scrollHeight: e.scrollHeight };
    });
    const { screen, door } = layout;
    assert(layout.scrollWidth <= layout.width && layout.scrollHeight <= layout.height, 'the page overflows');
    assert(door.left >= 0 && door.top >= 0 && door.right <= width && door.bottom <= height, 'the door is off screen');
    if (height > width) {
      assert(Math.abs(screen.width - width) <= 1, `the picture is ${screen.width} wide, not ${width}`);
      assert(door.top >= screen.bottom, 'the door is not below the picture');
    } else {
      assert(door.left >= screen.right, 'the door is not beside the picture');
    }
    assert(door.width >= 90 && door.height >= 80, 'the door is small for a thumb');

    // Double taps on the picture, on the door and beside the buttons, a
    // pinch and swipes: no zoom, no scroll.
    const stage = await clientPoint(t.page, ...EMPTY);
    const doorAt = await t.centreOf('#door');
    const side = await t.js(() => document.getElementById('side').getBoundingClientRect().toJSON());
    const besides = [side.right - 3, side.bottom - 3];
    assert(await t.js(([x, y]) => document.elementFromPoint(x, y).id === 'side', besides), 'no room beside the buttons');
    const view = () => t.js(() => ({ scale: visualViewport.scale, x: scrollX + visualViewport.offsetLeft,
                                     y: scrollY + visualViewport.offsetTop }));
    for (const [x, y] of [stage, doorAt, besides]) {
      for (let i = 0; i < 2; ++i) {
        await t.fingers('touchStart', [[x, y]]);
        await t.fingers('touchEnd', []);
        await sleep(60);
      }
      for (const spread of [[-1, -1, 1, 1], [0, -1, 0, 1]]) {  // a pinch, then a swipe up with one finger
        for (let k = 0; k <= 10; ++k)
          await t.fingers(k ? 'touchMove' : 'touchStart', [[x + 8 * k * spread[0], y + 20 * k * spread[1], 0],
            ...(spread[2] ? [[x + 20 + 8 * k * spread[2], y + 20 + 8 * k * spread[3], 1]] : [])]);
        await t.fingers('touchEnd', []);
      }
      await sleep(500);
      equal(await view(), { scale: 1, x: 0, y: 0 }, `the view after a double tap, a pinch and a swipe at ${x}, ${y}`);
    }

    // One finger on the picture is the left button, one on the door the
    // right; lifting the first leaves the door held.
    const button = async () => (await t.state()).mouse[2];
    await until(async () => (await button()) === 0, 'a button is down after the taps');
    await t.fingers('touchStart', [stage]);
    await until(async () => (await button()) === 1, 'a finger on the picture is no left button');
    await t.fingers('touchStart', [stage, [...doorAt, 1]]);
    await until(async () => (await button()) === 3, 'the door finger is no right button');
    await t.fingers('touchEnd', [stage]);
    await until(async () => (await button()) === 2, 'lifting the aiming finger did not let go of the left button');
    await t.fingers('touchEnd', []);
    await until(async () => (await button()) === 0, 'the fingers lifted, a button still down');

    // A tap on START, one to show the whole briefing, one to play; then a
    // finger aims at the sky and a second one holds the door open, which
    // stays open when the first lifts.
    const tap = async ([x, y], condition, what) => {
      await t.fingers('touchStart', [await clientPoint(t.page, x, y)]);
      try {
        return await until(condition, what);
      } finally {
        await t.fingers('touchEnd', []);
      }
    };
    await tap(START, async () => (await t.state()).state === 1, 'a tap on START did not start mission 1');
    for (let i = 0; i < 60 && !(await t.state()).slots.length; ++i)
      await tap([160, 100], async () => (await button()) === 1, 'a tap was not seen');
    assert((await t.state()).slots.length > 0, 'taps did not start play');
    const sky = await clientPoint(t.page, 160, 30);
    await t.fingers('touchStart', [sky]);
    await until(async () => (await button()) === 1, 'the aiming finger is no left button in play');
    await t.fingers('touchStart', [sky, [...doorAt, 1]]);
    await until(async () => (await t.state()).door === 2, 'a second finger on the Door button did not open the door');
    await t.fingers('touchEnd', [sky]);
    await until(async () => (await button()) === 2, 'the aiming finger lifted, the left button still down');
    equal((await t.state()).door, 2, 'the door with the second finger still on its button');
    await t.fingers('touchEnd', []);
    await until(async () => (await t.state()).door === 0, 'the door did not close when the finger lifted');
  };
}

// ---- a phone's hands: every control by a finger, every size ----
const SIZES = [[320, 480], [360, 640], [375, 667], [390, 844], [480, 320], [667, 375], [844, 390], [2560, 1440]];

// The controls shown: any outside the viewport or over another, the
// smallest side of any, and the places of the picture, the stage and the
// controls' column.
function layoutSeen(t) {
  return t.js(() => {
    const shown = [...document.querySelectorAll('button')].filter((b) => b.offsetParent !== null)
      .map((b) => ({ id: b.id || b.textContent, r: b.getBoundingClientRect().toJSON() }));
    const outside = shown.filter(({ r }) => r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 ||
                                            r.bottom > innerHeight + 0.5).map((b) => b.id);
    const overlapping = [];
    for (let i = 0; i < shown.length; ++i) {
      for (let j = i + 1; j < shown.length; ++j) {
        const [a, b] = [shown[i].r, shown[j].r];
        if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5)
          overlapping.push(`${shown[i].id}/${shown[j].id}`);
      }
    }
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    const e = document.documentElement;
    return { outside, overlapping, ids: shown.map((b) => b.id), smallest: Math.min(...shown.map(({ r }) => Math.min(r.width, r.height))),
             scrolls: e.scrollWidth > innerWidth || e.scrollHeight > innerHeight,
             screen: box('screen'), stage: box('stage'), side: box('side'), door: box('door') };
  });
}

// At each size, upright and sideways, once touched: every control inside the
// viewport and clear of the others, the picture 4:3 and as large as its stage
// allows, the controls under it upright and beside it sideways; the same for
// the letter pad.
function everySizeFits(lang) {
  return async (t) => {
    for (const [width, height] of SIZES) {
      const at = `${width}x${height} (${lang})`;
      await t.page.setViewport(t.cdp ? { width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                                         isLandscape: width > height } : { width, height });
      await t.open(`?seed=7&lang=${lang}`);
      await t.tap(...(await clientPoint(t.page, ...EMPTY)));
      const fills = (l) => Math.abs(l.screen.width - Math.min(l.stage.width, l.stage.height * 4 / 3)) <= 1;
      const l = await until(async () => {
        const seen = await layoutSeen(t);
        return seen.ids.includes('letters') && fills(seen) && seen;
      }, `${at}: the touch controls and the picture's place: ${JSON.stringify(await layoutSeen(t))}`);
      equal([l.scrolls, l.outside, l.overlapping], [false, [], []], `${at}: scrolls, controls outside, over another`);
      for (const id of ['door', 'pause', 'giveup', 'letters', 'save', 'open', 'fullscreen', 'sound'])
        assert(l.ids.includes(id), `${at}: #${id} is not shown`);
      assert(l.smallest >= 30, `${at}: a control ${l.smallest} px across`);
      assert(l.door.width >= 90 && l.door.height >= 80, `${at}: the door is small for a thumb`);
      assert(Math.abs(l.screen.width / l.screen.height - 4 / 3) < 0.01, `${at}: the picture is not 4:3`);
      if (height > width) {
        assert(Math.abs(l.screen.width - width) <= 1, `${at}: the picture is ${l.screen.width} wide`);
        assert(l.side.top >= l.screen.bottom - 0.5, `${at}: the controls are not under the picture`);
      } else {
        assert(l.side.left >= l.screen.right - 0.5, `${at}: the controls are not beside the picture`);
        // The picture as tall as the screen, or the controls no wider than a
        // phone's column: it could be no larger.
        assert(Math.abs(l.screen.height - height) <= 1 || l.side.width <= 260,
               `${at}: the picture is ${l.screen.height} high beside controls ${l.side.width} px wide`);
      }
      await t.tapOn('#letters');
      const pad = await until(async () => {
        const seen = await layoutSeen(t);
        return seen.ids.filter((id) => /^[A-Z]$/.test(id)).length === 26 && seen;
      }, `${at}: the letter pad did not open`);
      equal([pad.outside, pad.overlapping], [[], []], `${at}: the letter pad's keys outside, over another`);
      assert(pad.smallest >= 26, `${at}: a key of the letter pad ${pad.smallest} px across`);
      assert(!pad.ids.includes('door'), `${at}: the door beside the letter pad`);
    }
  };
}

const FARSTEIG = 3;  // the mission that FARSTEIG opens

// The password box lies over HESLO, black but for its words.
async function passwordBoxOpen(t) {
  const { screen } = await t.screen();
  let black = 0;
  for (let y = 94; y <= 117; ++y) for (let x = 186; x <= 257; ++x) black += screen[y * 320 + x] === 0 ? 1 : 0;
  return black > 0.8 * 72 * 24;
}

// The letter pad's key with text.
function padKey(t, text) {
  return t.js((text) => {
    const key = [...document.querySelectorAll('#letterpad button')].find((b) => b.textContent === text);
    const r = key.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }, text);
}

const shownNow = (t, id) => t.js((id) => document.getElementById(id).offsetParent !== null, id);

// Only a finger: HESLO, the password on the letter pad (a wrong letter taken
// back), its mission played, paused and resumed, given up after saying no
// once, to the failure screen. Pause and Give up answer only in play.
async function touchKeys(t) {
  await t.open();
  assert(!(await shownNow(t, 'letters')), 'the letters shown before any touch');
  await t.tapPageUntil(EMPTY, async () => (await t.state()).mouse[2] === 1, 'a finger is no button');
  await until(() => shownNow(t, 'letters'), 'no letters after a touch');
  const disabled = () => t.js(() => ['pause', 'giveup'].map((id) => document.getElementById(id).disabled));
  equal(await disabled(), [true, true], 'Pause and Give up in the menu');
  await t.tapPageUntil(HESLO, () => passwordBoxOpen(t), 'a finger on HESLO did not open the password box');
  await t.tapOn('#letters');
  for (const key of ['F', 'A', 'R', 'X', '⌫', 'S', 'T', 'E', 'I', 'G', '⏎']) await t.tap(...(await padKey(t, key)));
  await until(async () => (await t.state()).state === FARSTEIG, 'the password typed on the letter pad did not start mission 3');
  assert(await shownNow(t, 'door'), 'the letter pad stayed open after Enter');
  for (let i = 0; i < 60 && !(await t.state()).slots.length; ++i)
    await t.tapPageUntil([160, 100], async () => (await t.state()).mouse[2] === 1, 'a tap was not seen');
  assert((await t.state()).slots.length > 0, 'taps did not start play');
  await clockRuns(t);
  await until(async () => (await disabled()).every((d) => !d), 'Pause and Give up do not answer in play');

  // Paused, the game only waits for a key; the clock stands while the page
  // looks at the pads twenty times as it waits.
  await t.tapOn('#pause');
  const stands = async (what) => {
    const time = (await t.state()).time;
    const polls = (await t.js(() => PG.test.controls())).polls;
    await until(async () => (await t.js(() => PG.test.controls())).polls >= polls + 20, `${what}: the page does not wait`);
    equal((await t.state()).time, time, `${what}: the clock ran on`);
  };
  await until(async () => {
    const time = (await t.state()).time;
    await sleep(300);
    return (await t.state()).time === time;
  }, 'Pause did not stop the clock');
  await stands('paused');
  await t.tapOn('#pause');
  await clockRuns(t);

  await t.tapOn('#giveup');
  await until(() => t.js(() => PG.test.note()), 'Give up asked nothing');
  equal(await t.js(() => [PG.test.note(), document.getElementById('yes').textContent, document.getElementById('no').textContent]),
        ['Vzdát tuto misi? Počítá se jako prohraná.', 'Vzdát', 'Hrát dál'], 'the question');
  await t.tapOn('#no');
  await until(async () => (await t.js(() => PG.test.note())) === null, 'Play on left the question');
  await clockRuns(t);
  equal((await t.state()).state, FARSTEIG, 'the mission after Play on');
  await t.tapOn('#giveup');
  await until(() => t.js(() => PG.test.note()), 'Give up asked nothing the second time');
  await t.tapOn('#yes');
  await until(async () => (await t.state()).state === FAILURE_SCREEN, 'Give up did not lead to the failure screen');
  await until(async () => (await disabled()).every((d) => d), 'Pause and Give up answer on the failure screen');
}

// A recording too large for the tab's storage (50 MB) dropped on the page:
// its message holds the game's input, a finger resting on START and Escape
// (which in the menu ends the program) alike, until it is dismissed; then
// the finger starts mission 1.
async function messageHoldsInput(t) {
  await t.open();
  const dropLarge = () => t.js(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(50 * 1024 * 1024)], 'large.pgr'));
    document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true,
                                                                           cancelable: true }));
  });
  const message = () => until(() => t.js(() => PG.test.note()), 'the large recording brought no message', 60000);
  await dropLarge();
  assert(/^large\.pgr: nelze uchovat pro přehrání \(.+\)$/.test(await message()), 'the message');
  const [sx, sy] = await clientPoint(t.page, ...START);
  await t.touch('down', sx, sy);
  const pages = await t.js(() => PG.test.pages());
  await until(async () => {
    const s = await t.state();
    assert(s.state === 0 && s.mouse[2] === 0, `a finger under the message reached the game: ${JSON.stringify(s.mouse)}, state ${s.state}`);
    return (await t.js(() => PG.test.pages())) > pages + 70;
  }, 'the game stopped showing pages under the message');
  await t.touch('up', sx, sy);
  await t.page.keyboard.press('Escape');
  await until(async () => (await t.js(() => PG.test.note())) === null, 'Escape did not dismiss the message');
  const after = await t.js(() => PG.test.pages());
  await until(async () => (await t.js(() => PG.test.pages())) > after + 70, 'no pages after the message');
  equal([await t.js(() => PG.test.ended()), (await t.state()).state], [false, 0], 'Escape under the message reached the menu');
  await dropLarge();
  await message();
  await t.tapOn('#no');
  await until(async () => (await t.js(() => PG.test.note())) === null, 'Back to the game did not dismiss the message');
  await t.tapPageUntil(START, async () => (await t.state()).state === 1, 'a tap on START after the message did not start');
}

// Every button of the notes by a finger: Save replay and Play again at the
// end, and Play after a replay (which says it is one, and which a tap on the
// game offers to end) and after a damaged one.
async function noteButtonsByFinger(t) {
  const dir = fs.mkdtempSync(path.join(ROOT, 'pg-notes-'));
  const folder = `../${path.basename(dir)}`;
  try {
    const script = path.join(dir, 'run.script');
    fs.writeFileSync(script, '500 click 88 103\n60000 close\n');
    execFileSync(args.runner, ['--script', script, '--record', path.join(dir, 'run.pgr')], { stdio: 'ignore' });
    const bytes = fs.readFileSync(path.join(dir, 'run.pgr'));
    const garbled = Buffer.from(bytes);
    garbled[10 + bytes[9] + 8] = 0;
    fs.writeFileSync(path.join(dir, 'garbled.pgr'), garbled);
    await downloadsTo(t, dir);
    const noteIs = (text) => until(() => t.js(() => typeof PG !== 'undefined' && PG.test.ended() &&
                                                    PG.test.note() !== null && [PG.test.note()]),
                                   'no note', 60000).then(([note]) => equal(note, text, 'the note'));
    const playAgain = async (what) => {
      await t.tapOn('#again');
      await untilAcross(() => t.js(() => typeof PG !== 'undefined' && PG.test.pages() > 0 && !PG.test.ended() &&
                                         location.search === '?seed=7'), `${what}: a tap did not start a game`);
    };

    await t.open();
    await t.tapPageUntil(KONEC, () => t.js(() => PG.test.ended()), 'a finger on KONEC did not end the program');
    await noteIs('');
    await t.tapOn('#keep');
    const saved = await until(() => t.js(() => PG.test.saved()), 'a tap on Save replay offered nothing');
    assert(PGR_NAME.test(saved.name), `the file's name: ${saved.name}`);
    await playAgain('Play again');

    await t.page.goto(t.url(`?seed=7&replay=${folder}/run.pgr`));
    await waitForGame(t.page);
    equal(await t.js(() => [document.getElementById('label').textContent, !document.getElementById('label').hidden]),
          ['Záznam', true], 'the replay\'s label');
    await t.tapPageUntil([160, 100], () => t.js(() => PG.test.note()), 'a tap on a replay asked nothing');
    equal(await t.js(() => PG.test.note()), 'Ukončit přehrávání záznamu?', 'the question on a tap');
    await t.tapOn('#no');
    const pages = await t.js(() => PG.test.pages());
    await until(async () => (await t.js(() => PG.test.pages())) > pages + 20, 'the replay did not go on');
    equal(await t.js(() => [PG.test.note(), PG.test.ended()]), [null, false], 'the replay after Watch on');
    await t.tapPageUntil([160, 100], () => t.js(() => PG.test.note()), 'a second tap on a replay asked nothing');
    await t.tapOn('#yes');
    await noteIs('Záznam skončil: stiskli jste Escape');
    assert(await t.js(() => document.getElementById('label').hidden), 'the label stays after the replay');
    await playAgain('Play after a replay');

    await t.page.goto(t.url(`?seed=7&replay=${folder}/garbled.pgr`));
    await noteIs(`garbled.pgr: bajt ${10 + bytes[9] + 8}: položka neznámého druhu 0`);
    await playAgain('Play after a damaged replay');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A game host's page: the site in a frame sandboxed without same-origin, its
// files served for any origin. The menu plays, says quietly what it cannot
// do there, and a click on START starts mission 1.
async function inSandboxedFrame(t) {
  const host = fs.mkdtempSync(path.join(ROOT, 'pg-host-'));
  const server = await serve(ROOT, { 'Access-Control-Allow-Origin': '*' });
  try {
    fs.writeFileSync(path.join(host, 'index.html'), '<!doctype html><body style="margin:0"><iframe sandbox="allow-scripts" ' +
      `style="width:900px;height:600px;border:0" src="${server.url(`/${path.basename(SITE)}/?seed=7`)}"></iframe>`);
    await t.page.goto(server.url(`/${path.basename(host)}/`));
    const frame = await (await t.page.waitForSelector('iframe')).contentFrame();
    await until(() => frame.evaluate(() => typeof PG !== 'undefined' && PG.test.pages() > 0), 'the frame shows no page');
    const seen = await frame.evaluate(() => ({ origin: self.origin, note: PG.test.note(), state: PG.test.state().state,
                                               quiet: document.getElementById('quiet').textContent }));
    equal(seen, { origin: 'null', note: null, state: 0, quiet: 'volby se tu nepamatují · tady nelze hrát offline' },
          'the page in the frame');
    const [x, y] = await clientPoint(frame, ...START);
    await t.page.mouse.move(x, y);
    await t.page.mouse.down();
    try {
      await until(() => frame.evaluate(() => PG.test.state().state === 1), 'START in the frame did not start mission 1');
    } finally {
      await t.page.mouse.up();
    }
  } finally {
    await server.stop();
    fs.rmSync(host, { recursive: true, force: true });
  }
}

const CASES = [
  { name: 'the first menu page equals the native snap', browsers: BOTH, run: menuEqualsNativeSnap },
  { name: 'English by ?lang=en, Czech by the language button', browsers: BOTH,
    run: englishByQueryAndTheLanguageButton },
  { name: 'mouse and keys: START, briefing, play, a shot, the door, Escape to the failure screen', browsers: BOTH,
    run: menuToFailureScreen },
  { name: 'a password typed on the keyboard', browsers: BOTH, run: passwordTyped },
  { name: 'a password in capitals typed with Shift: mission 6, play, a shot', browsers: BOTH,
    run: passwordInCapitalsWithShift },
  { name: 'buttons let go when the window loses focus', browsers: BOTH, run: buttonsLetGoOnBlur },
  { name: 'the door key holds the door in play and types elsewhere; the door toggled', browsers: BOTH,
    run: doorKeyAndToggle },
  { name: 'a gamepad through the Gamepad API: aim, click, door, shot, pause, rumble', browsers: BOTH,
    run: padThroughStandIn },
  { name: 'mission 1 won with only a gamepad', browsers: BOTH, run: (t) => missionOneByHands(t, 'pad') },
  { name: 'mission 1 won with a trackpad: one button and the door key', browsers: BOTH,
    run: (t) => missionOneByHands(t, 'trackpad') },
  { name: 'sound: a shot starts its cue through Web Audio; the Sound button and F9 mute, remembered',
    browsers: ['chromium'], run: soundOfAShot },
  { name: 'the busiest mix of cues never reaches full scale', browsers: ['chromium'], run: busyMixNeverClips },
  { name: 'KONEC ends with Play again', browsers: BOTH, run: konecEndsWithPlayAgain },
  { name: 'a game played in the page replays in the native runner to the same pages', browsers: BOTH,
    run: pageGameReplaysInRunner },
  { name: 'replays in the page: the runner\'s pages, Escape, damaged and refused recordings', browsers: BOTH,
    run: replaysInPage },
  { name: 'a run-time error shows its message', browsers: BOTH, run: runTimeErrorShown },
  { name: 'plays offline after one visit', browsers: BOTH, run: playsOffline },
  { name: 'a new version drops the old cache', browsers: BOTH, run: newVersionDropsOldCache },
  { name: 'the zip plays from any folder', browsers: BOTH, run: zipPlaysFromAnyFolder },
  { name: 'installable', browsers: ['chromium'], run: installable, context: 'default' },
  { name: 'a phone upright, 390x844, touch', browsers: ['chromium'], run: onPhone(390, 844) },
  { name: 'a phone on its side, 844x390, touch', browsers: ['chromium'], run: onPhone(844, 390) },
  { name: 'every size fits, upright and sideways, in Czech', browsers: BOTH, run: everySizeFits('cs') },
  { name: 'every size fits, upright and sideways, in English', browsers: BOTH, run: everySizeFits('en') },
  { name: 'by touch: the password on the letter pad, pause, give up', browsers: BOTH, run: touchKeys },
  { name: 'a message holds the game\'s input until dismissed', browsers: BOTH, run: messageHoldsInput },
  { name: 'a finger on every note\'s button: the end, a replay, a damaged replay', browsers: BOTH,
    run: noteButtonsByFinger },
  { name: 'in a frame sandboxed without same-origin', browsers: BOTH, run: inSandboxedFrame },
];

async function main() {
  const puppeteer = loadPuppeteer(args.npm);
  const cases = CASES.filter((c) => c.browsers.includes(BROWSER) && (!args.case || c.name.includes(args.case)));
  if (!cases.length) throw new Error(`no case for ${BROWSER}${args.case ? ' named ' + args.case : ''}`);
  let passed = 0, failed = 0;
  // A browser of its own for each case, so that one that goes away after a
  // case has passed (seen once in Chromium under load, between two cases)
  // takes no other case with it.
  for (const c of cases) {
    const browser = await launch(puppeteer, BROWSER);
    try {
      const started = Date.now();
      // Chromium installs no page from an incognito context.
      const context = c.context === 'default' ? browser.defaultBrowserContext() : await browser.createBrowserContext();
      const server = await serve(ROOT);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      try {
        const cdp = BROWSER === 'chromium' ? await page.createCDPSession() : null;
        await c.run(new Run(page, server, cdp));
        ++passed;
        console.log(`ok: ${c.name} (${BROWSER}, ${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        console.log(`FAILED: ${c.name} (${BROWSER}): ${e.stack || e}`);
        if (errors.length) console.log(`  errors on the page: ${errors.join('; ')}`);
        const shot = path.join(ROOT, `failed-${BROWSER}-${c.name.replace(/\W+/g, '_')}.png`);
        await page.screenshot({ path: shot }).then(() => console.log(`  screenshot: ${shot}`), () => {});
      } finally {
        if (c.context === 'default') await page.close().catch(() => {});
        else await context.close().catch(() => {});
        await server.stop();
      }
    } finally {
      await browser.close().catch(() => {});
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
