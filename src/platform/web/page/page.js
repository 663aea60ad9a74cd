// The page's side of the web machine (src/platform/web/web_machine.cpp): it
// turns the browser's pointer, touch and key events into a queue that the
// machine takes from, wakes the machine's idle when one arrives, draws the
// pages it is given, and shows the program's end or its error.
'use strict';

const PG = (() => {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  const message = document.getElementById('message');
  const again = document.getElementById('again');
  const door = document.getElementById('door');
  // Desynchronized: the canvas goes to the screen without waiting on the
  // page's compositing, which costs the renderer a third less in play.
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  // The 320x200 page as the registers colour it, before the sharp pre-scale.
  const page = document.createElement('canvas');
  page.width = 320;
  page.height = 200;
  const pageContext = page.getContext('2d');
  const image = pageContext.createImageData(320, 200);

  const queue = [];
  let wake = null;
  let ended = false;
  let pages = 0;
  let firstPageMs = null;

  function push(event) {
    queue.push(event);
    if (wake) wake();
  }

  // The machine's idle: resolves after ms, or at once when an event comes.
  function wait(ms) {
    if (queue.length) return Promise.resolve();
    return new Promise((resolve) => {
      const done = () => {
        clearTimeout(timer);
        wake = null;
        resolve();
      };
      const timer = setTimeout(done, ms);
      wake = done;
    });
  }

  function showNote(text, playAgain) {
    message.textContent = text;
    again.hidden = !playAgain;
    note.classList.add('shown');
  }

  function fail(text) {
    if (ended) return;
    ended = true;
    showNote('Plant Guard stopped: ' + text, false);
  }

  // ---- the buttons: the mouse's, a finger on the stage, the door button ----
  let mouseButtons = 0;
  let fingers = 0;
  let doorHeld = false;
  let sentButtons = 0;

  function sendButtons() {
    const buttons = mouseButtons | (fingers >= 1 ? 1 : 0) | (fingers >= 2 || doorHeld ? 2 : 0);
    if (buttons !== sentButtons) {
      sentButtons = buttons;
      push({ type: 2, a: buttons });
    }
  }

  function pointAt(clientX, clientY) {
    const r = stage.getBoundingClientRect();
    push({ type: 1, a: clientX - r.left, b: clientY - r.top });
  }

  stage.addEventListener('mousedown', (e) => {
    e.preventDefault();
    pointAt(e.clientX, e.clientY);
    mouseButtons = e.buttons & 3;
    sendButtons();
  });
  stage.addEventListener('mousemove', (e) => pointAt(e.clientX, e.clientY));
  window.addEventListener('mouseup', (e) => {
    mouseButtons = e.buttons & 3;
    sendButtons();
  });
  for (const element of [stage, door]) element.addEventListener('contextmenu', (e) => e.preventDefault());

  // Only the fingers on the stage: a finger holding the Door button is among
  // e.touches too, and would shoot when the aiming finger lifts.
  function touches(e) {
    e.preventDefault();
    const onStage = e.targetTouches;
    if (onStage.length > 0) pointAt(onStage[0].clientX, onStage[0].clientY);
    fingers = onStage.length;
    sendButtons();
  }
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    stage.addEventListener(type, touches, { passive: false });

  function holdDoor(held) {
    return (e) => {
      e.preventDefault();
      doorHeld = held;
      door.classList.toggle('held', held);
      if (held && e.pointerId !== undefined) door.setPointerCapture(e.pointerId);
      sendButtons();
    };
  }
  door.addEventListener('pointerdown', holdDoor(true));
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
    door.addEventListener(type, holdDoor(false));

  // A button let go in another window never reaches this one: without this
  // the door stays open, and the next click is no press for the game.
  window.addEventListener('blur', () => {
    mouseButtons = 0;
    fingers = 0;
    doorHeld = false;
    door.classList.remove('held');
    sendButtons();
  });

  // ---- keys: every key reaches the game, except F11 (fullscreen); the page
  // itself scrolls or navigates only for the browser's own keys ----
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  window.addEventListener('keydown', (e) => {
    if (e.code === 'F11') {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    push({ type: 3, code: e.code, key: e.key, a: e.ctrlKey ? 1 : 0, b: e.altKey ? 1 : 0, c: e.shiftKey ? 1 : 0 });
    const browsers = e.code === 'F5' || e.code === 'F12' || e.ctrlKey || e.metaKey;
    if (!browsers) e.preventDefault();
  }, true);

  new ResizeObserver(() => push({ type: 4 })).observe(stage);
  window.addEventListener('resize', () => push({ type: 4 }));

  again.addEventListener('click', () => location.reload());
  window.addEventListener('error', (e) => fail(e.message || String(e.error)));
  window.addEventListener('unhandledrejection', (e) => fail(String(e.reason)));

  // The service worker keeps the site for offline play. Registered once the
  // game shows, so that it takes nothing from the first visit's start; a
  // page opened from a file, or in a frame that forbids it, plays without.
  let offline = null;
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    offline = navigator.serviceWorker.register('sw.js')
      .then(() => navigator.serviceWorker.ready)
      .then(() => caches.keys())
      .catch((e) => 'no offline play: ' + e);
  }

  let memory = null;

  return {
    queue,
    wait,
    stageSize() {
      const r = stage.getBoundingClientRect();
      return { width: r.width, height: r.height, ratio: window.devicePixelRatio || 1 };
    },
    placeCanvas(left, top, width, height, w, h) {
      canvas.style.left = left + 'px';
      canvas.style.top = top + 'px';
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      if (canvas.width !== w) canvas.width = w;
      if (canvas.height !== h) canvas.height = h;
    },
    draw(rgba) {
      if (rgba === null) {
        context.fillStyle = '#000';
        context.fillRect(0, 0, canvas.width, canvas.height);
        return;
      }
      image.data.set(rgba);
      pageContext.putImageData(image, 0, 0);
      context.imageSmoothingEnabled = false;
      context.drawImage(page, 0, 0, canvas.width, canvas.height);
      if (firstPageMs === null) {
        firstPageMs = performance.now();
        if (!ended) note.classList.remove('shown');
        keepForOffline();
      }
    },
    // Where the screen memory and the registers lie, and a reader of the
    // program's memory.
    showMemory(screen, registers, read) {
      memory = { screen, registers, read };
    },
    pageShown() {
      ++pages;
    },
    end(code, text) {
      if (ended) return;
      ended = true;
      if (code === 0) showNote('', true);
      else showNote(text || 'Runtime error ' + code, false);
    },
    fail,
    // For the tests and the benchmark: what the game shows and does.
    test: {
      state: () => JSON.parse(Module.UTF8ToString(Module._pg_test_state())),
      // The screen memory and the colour registers, base64.
      screen: () => ({
        screen: base64(memory.read(memory.screen, 64000)),
        registers: base64(memory.read(memory.registers, 768)),
      }),
      pages: () => pages,
      firstPageMs: () => firstPageMs,
      ended: () => ended,
      note: () => (note.classList.contains('shown') ? message.textContent : null),
      // The caches once the service worker is active (the site kept), or why not.
      offline: () => offline,
    },
  };

  function base64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
})();

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => PG.fail(String(what)),
};
