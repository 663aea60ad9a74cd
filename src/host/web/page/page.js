// The page's side of the web machine (src/host/web/web_machine.cpp): it
// turns the browser's pointer, touch and key events into a queue that the
// machine takes from, wakes the machine's idle when one arrives, draws the
// pages it is given, plays the game's sounds through Web Audio (muted by the
// Sound button or F9, remembered in local storage), and shows the program's
// end or its error. It saves the recording of the game played as a .pgr
// download, and gives the machine a recording to replay: one dropped or
// opened (kept through a reload of the page, which starts it) or named by
// ?replay=URL. It tells the machine the languages wished for the words, and
// its language button switches. Its own words (buttons, tooltips, notes) are
// each edition's words around the game, from words.js (made from art/texts).
'use strict';

const PG = (() => {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  const message = document.getElementById('message');
  const again = document.getElementById('again');
  const keep = document.getElementById('keep');
  const yesButton = document.getElementById('yes');
  const noButton = document.getElementById('no');
  const label = document.getElementById('label');
  const side = document.getElementById('side');
  const door = document.getElementById('door');
  const save = document.getElementById('save');
  const file = document.getElementById('file');
  const quiet = document.getElementById('quiet');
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
  // For the tests: a checksum of each page shown, as the runner's trace has
  // them, when the test asked for them before the page's script ran.
  const checksums = self.pgKeepChecksums ? [] : null;

  function push(event) {
    queue.push(event);
    if (wake) wake();
  }

  // The machine's idle: resolves after ms, or at once when an event comes.
  function wait(ms) {
    pollPads();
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

  // ---- the words around the game: the first wished language that has them,
  // until the game says which it shows ----
  const WORDS = self.PG_WORDS || {};
  let words = {};

  // The text of key, each {} in it replaced by the next value.
  function say(key, ...values) {
    let text = words[key] || (WORDS.en || {})[key] || key;
    for (const value of values) text = text.replace('{}', () => String(value));
    return text;
  }

  function speak(code) {
    words = WORDS[code] || WORDS.en || {};
    document.documentElement.lang = code;
    for (const element of document.querySelectorAll('[data-word]')) element.textContent = say(element.dataset.word);
    for (const element of document.querySelectorAll('[data-tip]')) element.title = say(element.dataset.tip);
    showSound();
    showControls();
    showRumble();
    showLimits();
  }

  // The note over the game: a message and the buttons it offers (a question
  // offers yes and no, each { word, action }). While it shows, the page
  // gives the game no input: the note takes the taps, and keys go nowhere.
  let answers = null;
  function showNote(text, { play = false, keepReplay = false, yes = null, no = null } = {}) {
    message.textContent = text;
    again.hidden = !play;
    keep.hidden = !keepReplay;
    answers = yes && no ? { yes, no } : null;
    for (const [b, answer] of [[yesButton, yes], [noButton, no]]) {
      b.hidden = !answer;
      if (answer) b.textContent = say(answer.word);
    }
    note.classList.add('shown');
    letGo();
  }
  const noteShown = () => note.classList.contains('shown');
  function hideNote() {
    answers = null;
    note.classList.remove('shown');
    sendButtons();
  }
  function answer(which) {
    const chosen = answers && answers[which];
    hideNote();
    if (chosen) chosen.action();
  }

  // What the page cannot do where it is (no storage, no service worker),
  // said once, quietly, under the controls.
  const limits = new Set();
  function cannot(what) {
    limits.add(what);
    showLimits();
  }
  function showLimits() {
    quiet.textContent = [...limits].map((w) => say(w)).join(' · ');
    quiet.hidden = limits.size === 0;
  }

  function fail(text) {
    if (ended) return;
    ended = true;
    showNote(say('stopped', text));
  }

  // ---- the buttons: the mouse's, a finger on the stage, the door button.
  // The machine puts them together with the door key and the pads
  // (host/common/controls.h): the left button's holders, the mouse's right
  // button, and the page's own door (the Door button, a second finger) ----
  let mouseButtons = 0;
  let fingers = 0;
  let doorHeld = false;
  let sent = null;

  function sendButtons() {
    const now = noteShown() ? [0, 0, 0]
      : [(mouseButtons & 1) | (fingers >= 1 ? 1 : 0), mouseButtons & 2 ? 1 : 0, fingers >= 2 || doorHeld ? 1 : 0];
    if (sent === null || now.some((v, i) => v !== sent[i])) {
      sent = now;
      push({ type: 2, a: now[0], b: now[1], c: now[2] });
    }
  }

  function pointAt(clientX, clientY) {
    const r = stage.getBoundingClientRect();
    push({ type: 1, a: clientX - r.left, b: clientY - r.top });
  }

  // The game area is the picture and the bars around it; a note or label
  // over it is not.
  const onGameArea = (e) => e.target === stage || e.target === canvas;

  // The mouse through its own events, which carry every button; fingers
  // and pens through pointer events, each one in contact a left button's
  // holder, the first one aiming. A finger on the Door button is no contact
  // of the stage's: it would shoot when the aiming finger lifts.
  const contacts = new Map();  // pointerId: [clientX, clientY]
  function contactsChanged() {
    const first = contacts.values().next().value;
    if (first) pointAt(first[0], first[1]);
    fingers = contacts.size;
    sendButtons();
  }
  stage.addEventListener('mousedown', (e) => {
    if (!onGameArea(e)) return;
    e.preventDefault();
    pointAt(e.clientX, e.clientY);
    mouseButtons = e.buttons & 3;
    sendButtons();
  });
  stage.addEventListener('mousemove', (e) => {
    if (onGameArea(e)) pointAt(e.clientX, e.clientY);
  });
  window.addEventListener('mouseup', (e) => {
    mouseButtons = e.buttons & 3;
    sendButtons();
  });
  stage.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' || !onGameArea(e)) return;
    // No mouse events made up from the touch: they would press again.
    e.preventDefault();
    if (replaying()) {
      askToEndReplay();
      return;
    }
    contacts.set(e.pointerId, [e.clientX, e.clientY]);
    contactsChanged();
  });
  stage.addEventListener('pointermove', (e) => {
    if (contacts.has(e.pointerId)) {
      contacts.set(e.pointerId, [e.clientX, e.clientY]);
      contactsChanged();
    } else if (e.pointerType === 'pen' && onGameArea(e)) {
      pointAt(e.clientX, e.clientY);  // a pen over the screen aims before it touches
    }
  });
  for (const type of ['pointerup', 'pointercancel']) {
    window.addEventListener(type, (e) => {
      if (contacts.delete(e.pointerId)) contactsChanged();
    });
  }
  for (const element of [stage, door]) element.addEventListener('contextmenu', (e) => e.preventDefault());

  // The controls only a touch screen needs (pause, give up, the letters)
  // show once the page has been touched, so a desktop page stays as it is;
  // on a phone or tablet from the start, so the first tap moves nothing.
  const touched = () => document.body.classList.add('touched');
  if (matchMedia('(pointer: coarse)').matches) touched();
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'mouse') touched();
  }, true);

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

  // Every button let go: one let go in another window never reaches this
  // one (without this the door stays open, and the next click is no press
  // for the game), and a note over the game takes the hands off it.
  function letGo() {
    mouseButtons = 0;
    contacts.clear();
    fingers = 0;
    doorHeld = false;
    door.classList.remove('held');
    sendButtons();
    push({ type: 7 });
  }
  window.addEventListener('blur', letGo);

  // ---- sound: one Web Audio context, asked for the least delay the device
  // gives and started suspended by browsers until a click or a key; each
  // cue's file decoded once, each cue a new source, started in the same turn
  // as the game's frame that gave it. The sources meet at the volume, then a
  // compressor set as a limiter, so that however many overlap the sum never
  // clips. A cue on an own voice (an alarm) stops that voice's last source:
  // an alarm given again starts over rather than stacking ----
  const SOUND = 'plantguard-sound', VOLUME = 0.7;
  const soundButton = document.getElementById('sound');
  let audio = null;
  let volume = null;
  let output = null;  // the limiter, the last node before the device
  const voices = [];  // the source each own voice plays
  const sounds = new Map();
  let soundCount = 0;
  // For the tests and the benchmark: the cues started; the last 50 by name,
  // and the moment (performance.now()) each started.
  const played = { count: 0, recent: [], at: [] };
  let soundOn = true;
  let resuming = false;  // a click or key is waking the context: cues started now play once it runs
  try {
    soundOn = localStorage.getItem(SOUND) !== 'off';
  } catch (_) {
    cannot('no_memory');
  }

  function showSound() {
    soundButton.textContent = say(soundOn ? 'sound_on' : 'sound_off');
    soundButton.setAttribute('aria-pressed', String(!soundOn));
  }

  function toggleSound() {
    soundOn = !soundOn;
    showSound();
    try {
      localStorage.setItem(SOUND, soundOn ? 'on' : 'off');
    } catch (_) { /* not remembered */ }
    if (audio) volume.gain.value = soundOn ? VOLUME : 0;
  }

  function resumeSound() {
    if (!audio || audio.state !== 'suspended' || resuming) return;
    resuming = true;
    audio.resume().catch(() => {}).finally(() => {
      resuming = false;
    });
  }
  for (const type of ['pointerdown', 'keydown', 'touchend']) window.addEventListener(type, resumeSound, true);

  function loadSounds(names) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context({ latencyHint: 'interactive' });
    volume = audio.createGain();
    volume.gain.value = soundOn ? VOLUME : 0;
    const limiter = audio.createDynamicsCompressor();
    limiter.threshold.value = -4;
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.001;
    limiter.release.value = 0.1;
    volume.connect(limiter);
    limiter.connect(audio.destination);
    output = limiter;
    soundCount = names.length;
    for (const name of names) {
      fetch(`sounds/${name}.ogg`)
        .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(new Error(response.status))))
        .then((bytes) => audio.decodeAudioData(bytes))
        .then((buffer) => sounds.set(name, buffer))
        .catch((e) => console.warn(`sounds/${name}.ogg: ${e.message || e}`));
    }
  }

  // Muted, or with the context asleep (no click or key yet, as in a replay
  // opened by its address), the cue is not started at all. `voice` is an own
  // voice's number, or negative for any.
  function playCue(name, voice) {
    const buffer = sounds.get(name);
    if (!soundOn || !buffer || (audio.state !== 'running' && !resuming)) return;
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(volume);
    if (voice >= 0) {
      if (voices[voice]) voices[voice].stop();
      voices[voice] = source;
    }
    source.start();
    ++played.count;
    played.recent = [...played.recent.slice(-49), name];
    played.at = [...played.at.slice(-49), performance.now()];
  }

  // ---- the door key and the door's mode, chosen by the two buttons under
  // the Door button and kept in local storage: the key that holds the door
  // in play (the machine says whether it is play; elsewhere it is typed as
  // any key) and whether the door is held or toggled ----
  const DOOR_KEY = 'plantguard-door-key', DOOR_MODE = 'plantguard-door';
  const DOOR_KEYS = { space: ['Space'], shift: ['ShiftLeft', 'ShiftRight'], ctrl: ['ControlLeft', 'ControlRight'],
                      alt: ['AltLeft', 'AltRight'], none: [] };
  // The keys' own names, as on their caps in every language; Space and none are words.
  const KEY_CAPS = { shift: 'Shift', ctrl: 'Ctrl', alt: 'Alt' };
  const doorKeyButton = document.getElementById('doorkey');
  const doorModeButton = document.getElementById('doormode');
  function kept(name, allowed, otherwise) {
    try {
      const value = localStorage.getItem(name);
      if (allowed.includes(value)) return value;
    } catch (_) { /* no storage: the default */ }
    return otherwise;
  }
  function remember(name, value) {
    try {
      localStorage.setItem(name, value);
    } catch (_) { /* not remembered */ }
  }
  let doorKey = kept(DOOR_KEY, Object.keys(DOOR_KEYS), 'space');
  let doorMode = kept(DOOR_MODE, ['hold', 'toggle'], 'hold');
  function showControls() {
    doorKeyButton.textContent = say('door_key', KEY_CAPS[doorKey] || say(`key_${doorKey}`));
    doorModeButton.textContent = say(doorMode === 'hold' ? 'door_hold' : 'door_toggle');
    door.title = say(doorMode === 'hold' ? 'door_tip' : 'door_toggle_tip');
  }
  showControls();
  button(doorKeyButton, () => {
    const keys = Object.keys(DOOR_KEYS);
    doorKey = keys[(keys.indexOf(doorKey) + 1) % keys.length];
    remember(DOOR_KEY, doorKey);
    showControls();
  });
  button(doorModeButton, () => {
    doorMode = doorMode === 'hold' ? 'toggle' : 'hold';
    remember(DOOR_MODE, doorMode);
    showControls();
    push({ type: 6, a: doorMode === 'toggle' ? 1 : 0 });
  });
  push({ type: 6, a: doorMode === 'toggle' ? 1 : 0 });
  const isDoorKey = (e) => DOOR_KEYS[doorKey].includes(e.code);

  // ---- gamepads: the Gamepad API's standard mapping, polled once a page
  // and as the machine waits; of several, the last one used counts. The
  // machine makes the sticks and buttons the crosshair, the buttons and keys
  // (host/common/controls.h); a hit rumbles the pad, unless the Rumble
  // button, shown once a pad is seen, turned it off ----
  const RUMBLE = 'plantguard-rumble';
  const rumbleButton = document.getElementById('rumble');
  let rumbleOn = kept(RUMBLE, ['on', 'off'], 'on') === 'on';
  let padInUse = null;  // the index of the pad last used
  let padSent = [0, 0, 0, 0, 0];
  let rumbles = 0, polls = 0;  // for the tests: the rumbles started, the looks at the pads
  // The machine's PadButton bits of the standard mapping's buttons: A, B, X,
  // Y, the shoulders, the triggers, Back, Start; the rest (the sticks
  // pressed, the arrows, the middle button) alike.
  const PAD_BITS = [1, 2, 4, 8, 64, 128, 256, 512, 16, 32];
  function padState(pad) {
    let bits = 0;
    pad.buttons.forEach((b, i) => {
      if (i === 6 || i === 7 ? b.value > 0.5 : b.pressed) bits |= i < PAD_BITS.length ? PAD_BITS[i] : 1024;
    });
    return [bits, ...[0, 1, 2, 3].map((i) => pad.axes[i] || 0)];
  }
  const padUsed = (state) => state[0] !== 0 || state.slice(1).some((v) => Math.abs(v) > 0.2);
  function standardPads() {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    return pads.filter((pad) => pad && pad.connected !== false && pad.mapping === 'standard');
  }
  function pollPads() {
    ++polls;
    const pads = standardPads();
    for (const pad of pads) if (pad.index !== padInUse && padUsed(padState(pad))) padInUse = pad.index;
    if (pads.length && rumbleButton.hidden) rumbleButton.hidden = false;
    const pad = pads.find((p) => p.index === padInUse);
    const state = pad && !noteShown() ? padState(pad) : [0, 0, 0, 0, 0];
    if (state.every((v, i) => Math.abs(v - padSent[i]) < 0.01)) return;
    padSent = state;
    push({ type: 8, a: state[0], b: state[1], c: state[2], d: state[3], e: state[4] });
  }
  function rumble() {
    const pad = rumbleOn ? standardPads().find((p) => p.index === padInUse) : null;
    if (!pad || !pad.vibrationActuator) return;
    ++rumbles;
    pad.vibrationActuator.playEffect('dual-rumble', { duration: 120, strongMagnitude: 0.3, weakMagnitude: 0.8 })
      .catch(() => {});
  }
  function showRumble() {
    rumbleButton.textContent = say(rumbleOn ? 'rumble_on' : 'rumble_off');
  }
  showRumble();
  button(rumbleButton, () => {
    rumbleOn = !rumbleOn;
    remember(RUMBLE, rumbleOn ? 'on' : 'off');
    showRumble();
  });

  // ---- keys: every key reaches the game, except F11 (fullscreen) and F9
  // (sound); the page itself scrolls or navigates only for the browser's own
  // keys ----
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  button(document.getElementById('fullscreen'), toggleFullscreen);
  button(soundButton, toggleSound);
  window.addEventListener('keydown', (e) => {
    if (e.code === 'F11' || e.code === 'F9') {
      e.preventDefault();
      if (!e.repeat) (e.code === 'F11' ? toggleFullscreen : toggleSound)();
      return;
    }
    if (noteShown()) {
      if (e.code === 'Escape' && answers) answer('no');
      if (e.code !== 'F5' && e.code !== 'F12' && !e.ctrlKey && !e.metaKey) e.preventDefault();
      return;
    }
    push({ type: isDoorKey(e) ? 5 : 3, code: e.code, key: e.key, a: e.ctrlKey ? 1 : 0, b: e.altKey ? 1 : 0,
           c: e.shiftKey ? 1 : 0, d: e.repeat ? 1 : 0 });
    const browsers = e.code === 'F5' || e.code === 'F12' || ((e.ctrlKey || e.metaKey) && !isDoorKey(e));
    if (!browsers) e.preventDefault();
  }, true);
  window.addEventListener('keyup', (e) => {
    if (isDoorKey(e)) push({ type: 7 });
  }, true);

  // ---- the keys a touch screen has no key for: P pauses, Escape gives the
  // mission up (after a question, as a slip costs the mission; both only in
  // play, which the machine tells), and the letters for the menu's code,
  // which take the controls' place while open. Each reaches the game as the
  // key typed ----
  const typeKey = (code, key) => {
    if (!noteShown()) push({ type: 3, code, key });
  };
  const pauseButton = document.getElementById('pause');
  const giveUpButton = document.getElementById('giveup');
  const letterPad = document.getElementById('letterpad');
  let inPlay = false;
  function showInPlay() {
    pauseButton.disabled = giveUpButton.disabled = !inPlay || replaying();
  }
  button(pauseButton, () => typeKey('KeyP', 'p'));
  button(giveUpButton, () => showNote(say('give_up_ask'), {
    yes: { word: 'give_up', action: () => typeKey('Escape', 'Escape') },
    no: { word: 'play_on', action: () => {} },
  }));
  const lettering = (open) => side.classList.toggle('lettering', open);
  button(document.getElementById('letters'), () => lettering(true));
  function padKey(text, tip, action, wide) {
    const b = document.createElement('button');
    b.tabIndex = -1;
    b.textContent = text;
    b.className = `letter${wide ? ' wide' : ''}`;
    if (tip) b.dataset.tip = tip;
    letterPad.appendChild(b);
    button(b, action);
    return b;
  }
  for (const letter of 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')
    padKey(letter, null, () => typeKey(`Key${letter}`, letter.toLowerCase()));
  padKey('⌫', 'key_backspace', () => typeKey('Backspace', 'Backspace'), true);
  padKey('⏎', 'key_enter', () => {
    typeKey('Enter', 'Enter');
    lettering(false);
  }, true);
  padKey('', null, () => lettering(false), true).dataset.word = 'letters_close';

  new ResizeObserver(() => push({ type: 4 })).observe(stage);
  window.addEventListener('resize', () => push({ type: 4 }));

  // ---- replays ----
  const KEPT = 'plantguard-replay', KEPT_NAME = 'plantguard-replay-name';
  let wanted = null;  // the recording to show: { name, bytes }, or { name } with the reason it is refused
  let recordingOn = false;  // the game played here is being recorded
  let startedAt = null;
  let recorded = null;  // the recording last handed over by the machine
  let saved = null;

  // The page anew without ?replay= (its address changed further by `change`):
  // a new game, or the replay kept for it.
  function restart(change) {
    const url = new URL(location.href);
    url.searchParams.delete('replay');
    if (change) change(url);
    if (url.href === location.href) location.reload();
    else location.assign(url.href);
  }

  // A recording dropped or opened is kept in the tab's session storage for
  // the page that the reload brings, which shows it from its start.
  async function watch(chosen) {
    const bytes = new Uint8Array(await chosen.arrayBuffer());
    try {
      sessionStorage.setItem(KEPT, base64(bytes));
      sessionStorage.setItem(KEPT_NAME, chosen.name);
    } catch (e) {
      try {
        sessionStorage.removeItem(KEPT);
      } catch (_) { /* no storage at all */ }
      showNote(say('replay_unkept', chosen.name, e.name),
               { yes: { word: 'play', action: () => restart() }, no: { word: 'back', action: () => {} } });
      return;
    }
    restart();
  }

  async function findReplay() {
    try {
      const kept = sessionStorage.getItem(KEPT);
      if (kept !== null) {
        const name = sessionStorage.getItem(KEPT_NAME) || 'replay.pgr';
        sessionStorage.removeItem(KEPT);
        sessionStorage.removeItem(KEPT_NAME);
        return { name, bytes: Uint8Array.from(atob(kept), (c) => c.charCodeAt(0)) };
      }
    } catch (_) { /* a frame without storage: no replay kept */ }
    const asked = new URLSearchParams(location.search).get('replay');
    if (asked === null) return null;
    let url = null;
    try {
      url = new URL(asked, location.href);
    } catch (_) { /* refused below */ }
    if (url === null || url.origin !== location.origin)
      return { name: say('replay_foreign', asked, location.origin) };
    const name = decodeURIComponent(url.pathname.split('/').pop()) || asked;
    try {
      const response = await fetch(url);
      if (!response.ok) return { name: say('replay_unread', name, `HTTP ${response.status}`) };
      return { name, bytes: new Uint8Array(await response.arrayBuffer()) };
    } catch (e) {
      return { name: say('replay_unread', name, e.message) };
    }
  }

  // A replay being shown: a label says so, and a tap on the game offers to end it.
  const replaying = () => wanted !== null && wanted.bytes !== undefined && !ended;
  function askToEndReplay() {
    showNote(say('end_replay_ask'), {
      yes: { word: 'end_replay', action: () => typeKey('Escape', 'Escape') },
      no: { word: 'watch_on', action: () => {} },
    });
  }

  function stamp(date) {
    const two = (n) => String(n).padStart(2, '0');
    return `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-` +
           `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
  }

  // ---- the words' language ----
  const LANGUAGE = 'plantguard-language';
  const language = document.getElementById('language');

  // Most wanted first: ?lang=, the player's choice kept here, the browser's.
  function languageWishes() {
    const wishes = [new URLSearchParams(location.search).get('lang')];
    try {
      wishes.push(localStorage.getItem(LANGUAGE));
    } catch (_) { /* no storage: nothing kept */ }
    wishes.push(...(navigator.languages || [navigator.language]));
    return wishes.filter((w) => w).join(',');
  }

  // The page's words follow the game's. The button names the next language;
  // a click keeps it and starts the page anew in it (by ?lang= when nothing
  // can be kept).
  function languageShown(shown, languages) {
    speak(shown);
    const all = languages.split(',');
    const next = all[(all.indexOf(shown) + 1) % all.length];
    language.textContent = (WORDS[next] || {}).label || next.toUpperCase();
    language.title = (WORDS[next] || {}).language || next;
    language.hidden = all.length < 2;
    switchLanguage = () => restart((url) => {
      url.searchParams.delete('lang');
      try {
        localStorage.setItem(LANGUAGE, next);
      } catch (_) {
        url.searchParams.set('lang', next);
      }
    });
  }
  let switchLanguage = () => {};
  button(language, () => switchLanguage());

  // A download of the recording: so far, while the game goes on; whole, once
  // it has ended. Named for the game's start, this page's own tag and the
  // save's number, so that no two saves share a name: not of one game, nor
  // of two games started in one second.
  const pageTag = Array.from(crypto.getRandomValues(new Uint8Array(3)), (b) => b.toString(16).padStart(2, '0')).join('');
  let saves = 0;
  function saveReplay() {
    if (recordingOn && !ended) Module._pg_save_replay();
    if (recorded === null) return;
    const name = `plantguard-${stamp(startedAt)}-${pageTag}-${++saves}.pgr`;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([recorded], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    saved = { name, bytes: recorded, pages };
  }

  // A button acts on a press let go over it, by a finger, a pen or a mouse
  // alike (a finger's tap may bring no click), or on a click that no pointer
  // made (the keyboard's, a script's). It gives the focus back, so that
  // Space and Enter go on reaching the game.
  function button(element, action) {
    const act = () => {
      element.blur();
      if (!element.disabled) action();
    };
    element.addEventListener('pointerdown', (e) => {
      if (e.pointerType !== 'mouse') e.preventDefault();
    });
    element.addEventListener('pointerup', (e) => {
      const r = element.getBoundingClientRect();
      const over = e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom;
      if (e.button === 0 && over) act();
    });
    element.addEventListener('click', (e) => {
      if (e.detail === 0) act();
    });
  }
  button(save, saveReplay);
  button(keep, saveReplay);
  button(document.getElementById('open'), () => file.click());
  file.addEventListener('change', () => {
    if (file.files.length) watch(file.files[0]);
  });
  window.addEventListener('dragover', (e) => {
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', (e) => {
    e.preventDefault();
    if (e.dataTransfer.files.length) watch(e.dataTransfer.files[0]);
  });

  button(again, () => restart());
  button(yesButton, () => answer('yes'));
  button(noButton, () => answer('no'));
  window.addEventListener('error', (e) => fail(e.message || String(e.error)));
  window.addEventListener('unhandledrejection', (e) => fail(String(e.reason)));

  // The service worker keeps the site for offline play. Registered once the
  // game shows, so that it takes nothing from the first visit's start; a
  // page opened from a file, or in a frame that forbids it, plays without.
  let offline = null;
  function keepForOffline() {
    const without = (e) => {
      cannot('no_offline');
      return 'no offline play: ' + e;
    };
    try {
      if (!('serviceWorker' in navigator)) throw new Error('no service worker');
      // A sandboxed frame refuses even the look at navigator.serviceWorker.
      offline = navigator.serviceWorker.register('sw.js')
        .then(() => navigator.serviceWorker.ready)
        .then(() => caches.keys())
        .catch(without);
    } catch (e) {
      offline = Promise.resolve(without(e));
    }
  }

  let memory = null;

  try {
    void localStorage.length;
  } catch (_) {
    cannot('no_memory');
  }

  // Before the game says: the first wished language with words.
  speak(languageWishes().split(',').map((w) => w.split('-')[0].toLowerCase()).find((w) => WORDS[w]) || 'en');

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
      pollPads();
      if (checksums) {
        const crc = crc32(crc32(0, memory.read(memory.screen, 64000)), memory.read(memory.registers, 768));
        checksums.push(crc.toString(16).padStart(8, '0'));
      }
    },
    end(code, text) {
      if (ended) return;
      ended = true;
      label.hidden = true;
      showInPlay();
      if (code === 0) showNote('', { play: true, keepReplay: recorded !== null });
      // A replay that cannot go on offers a game in its place.
      else showNote(text || say('runtime_error', code), { play: wanted !== null });
    },
    fail,
    // Resolves to the size of the recording to replay, -1 for none, -2 for
    // one refused (replayTaken then gives the reason as its name).
    async replayWanted() {
      wanted = await findReplay();
      if (wanted !== null) {
        again.dataset.word = 'play';
        again.textContent = say('play');
      }
      label.hidden = !replaying();
      showInPlay();
      return wanted === null ? -1 : wanted.bytes ? wanted.bytes.length : -2;
    },
    replayTaken: () => wanted,
    languageWishes,
    languageShown,
    loadSounds,
    playCue,
    rumble,
    replayOver(how) {
      if (ended) return;
      ended = true;
      label.hidden = true;
      showNote(say('replay_ended', how), { play: true });
    },
    recordingStarted() {
      recordingOn = true;
      startedAt = new Date();
      save.disabled = false;
    },
    recording(bytes) {
      recorded = bytes;
    },
    // Whether the game is in a mission's play, for the touch screen's pause
    // and give-up buttons.
    inPlay(now) {
      inPlay = now;
      showInPlay();
    },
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
      // The checksum of each page shown, when kept (pgKeepChecksums).
      checksums: () => checksums,
      // The name of the recording being replayed, or null.
      replay: () => (wanted && wanted.bytes ? wanted.name : null),
      // Sound: on or muted, the audio context's state and its delays (the
      // device's buffer and the output's, in seconds, where the browser
      // tells), the sounds decoded of those asked for, and the cues started
      // through Web Audio: how many, and the last 50 with the moment each started.
      sound: () => ({ on: soundOn, state: audio && audio.state, loaded: sounds.size, of: soundCount,
                      played: played.count, recent: played.recent, at: played.at,
                      latency: audio && [audio.baseLatency, audio.outputLatency] }),
      // The last node of the mix, for a tap on what reaches the device.
      soundOutput: () => output,
      // The door key and the door's mode chosen, the rumbles started and the
      // looks at the pads.
      controls: () => ({ doorKey, doorMode, rumble: rumbleOn, rumbles, polls }),
      // The replay last offered for download: its file name, its bytes in
      // base64, and the pages shown by then.
      saved: () => saved && { name: saved.name, bytes: base64(saved.bytes), pages: saved.pages },
    },
  };

  // CRC-32 (reflected, EDB88320h), as zip, PNG and the runner's trace.
  function crc32(crc, bytes) {
    if (!crc32.table) {
      crc32.table = new Int32Array(256);
      for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crc32.table[n] = c;
      }
    }
    crc = ~crc;
    for (let i = 0; i < bytes.length; ++i) crc = crc32.table[(crc ^ bytes[i]) & 255] ^ (crc >>> 8);
    return ~crc >>> 0;
  }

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
