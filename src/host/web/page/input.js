// The page's input: the mouse, fingers and pens on the stage, the keys, the
// gamepads, the Door button with the door key and its mode, and the buttons
// a touch screen needs in place of keys. Each becomes an event in the queue
// that the machine takes from (pg_next_event in page_calls.cpp); an event
// wakes the machine's idle.
import { answer, asking, noteShown, showNote } from './display.js';
import { say } from './language.js';
import { askToEndReplay, replaying } from './replays.js';
import { toggleSound } from './sound.js';

// The kinds of event, numbered as web_machine.cpp's EventKind, and each
// kind's fields in the order that pg_next_event writes them into the
// machine's EventFields.
export const EVENT = { pointer: 1, buttons: 2, key: 3, resized: 4, doorKeyDown: 5, doorMode: 6, doorKeyUp: 7, pad: 8 };
export const EVENT_FIELDS = {
  [EVENT.pointer]: ['x', 'y'],  // CSS pixels of the stage
  [EVENT.buttons]: ['shoot', 'mouseDoor', 'pageDoor'],  // the left button's holders, the mouse's right, the page's door
  [EVENT.key]: ['ctrl', 'alt', 'shift', 'repeat'],  // with code and key
  [EVENT.resized]: [],
  [EVENT.doorKeyDown]: ['ctrl', 'alt', 'shift', 'repeat'],  // a key as EVENT.key
  [EVENT.doorMode]: ['toggle'],
  [EVENT.doorKeyUp]: [],
  [EVENT.pad]: ['buttons', 'leftX', 'leftY', 'rightX', 'rightY'],  // PadButton bits, the sticks
};

const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');

export const queue = [];
let wake = null;

function push(event) {
  queue.push(event);
  if (wake) wake();
}

// The machine's idle: resolves after ms, or at once when an event comes.
export function wait(ms) {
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

// A button acts on a press let go over it, by a finger, a pen or a mouse
// alike (a finger's tap may bring no click), or on a click that no pointer
// made (the keyboard's, a script's). It gives the focus back, so that
// Space and Enter go on reaching the game.
export function button(element, action) {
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

// Storage, where there is some: a kept choice, or the default.
export function kept(name, allowed, otherwise) {
  try {
    const value = localStorage.getItem(name);
    if (allowed.includes(value)) return value;
  } catch (_) { /* no storage: the default */ }
  return otherwise;
}
export function remember(name, value) {
  try {
    localStorage.setItem(name, value);
  } catch (_) { /* not remembered */ }
}

// ---- the buttons: the mouse's, a finger on the stage, the door button.
// The machine puts them together with the door key and the pads
// (host/common/controls.h): the left button's holders, the mouse's right
// button, and the page's own door (the Door button, a second finger) ----
const door = document.getElementById('door');
let mouseButtons = 0;
let fingers = 0;
let doorHeld = false;
let sent = null;

export function sendButtons() {
  const now = noteShown() ? [0, 0, 0]
    : [(mouseButtons & 1) | (fingers >= 1 ? 1 : 0), mouseButtons & 2 ? 1 : 0, fingers >= 2 || doorHeld ? 1 : 0];
  if (sent === null || now.some((v, i) => v !== sent[i])) {
    sent = now;
    push({ type: EVENT.buttons, shoot: now[0], mouseDoor: now[1], pageDoor: now[2] });
  }
}

function pointAt(clientX, clientY) {
  const r = stage.getBoundingClientRect();
  push({ type: EVENT.pointer, x: clientX - r.left, y: clientY - r.top });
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
export function letGo() {
  mouseButtons = 0;
  contacts.clear();
  fingers = 0;
  doorHeld = false;
  door.classList.remove('held');
  sendButtons();
  push({ type: EVENT.doorKeyUp });
}
window.addEventListener('blur', letGo);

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
let doorKey = kept(DOOR_KEY, Object.keys(DOOR_KEYS), 'space');
let doorMode = kept(DOOR_MODE, ['hold', 'toggle'], 'hold');
export function showControls() {
  doorKeyButton.textContent = say('door_key', KEY_CAPS[doorKey] || say(`key_${doorKey}`));
  doorModeButton.textContent = say(doorMode === 'hold' ? 'door_hold' : 'door_toggle');
  door.title = say(doorMode === 'hold' ? 'door_tip' : 'door_toggle_tip');
}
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
  push({ type: EVENT.doorMode, toggle: doorMode === 'toggle' ? 1 : 0 });
});
push({ type: EVENT.doorMode, toggle: doorMode === 'toggle' ? 1 : 0 });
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
export function pollPads() {
  ++polls;
  const pads = standardPads();
  for (const pad of pads) if (pad.index !== padInUse && padUsed(padState(pad))) padInUse = pad.index;
  if (pads.length && rumbleButton.hidden) rumbleButton.hidden = false;
  const pad = pads.find((p) => p.index === padInUse);
  const state = pad && !noteShown() ? padState(pad) : [0, 0, 0, 0, 0];
  if (state.every((v, i) => Math.abs(v - padSent[i]) < 0.01)) return;
  padSent = state;
  const [buttons, leftX, leftY, rightX, rightY] = state;
  push({ type: EVENT.pad, buttons, leftX, leftY, rightX, rightY });
}
export function rumble() {
  const pad = rumbleOn ? standardPads().find((p) => p.index === padInUse) : null;
  if (!pad || !pad.vibrationActuator) return;
  ++rumbles;
  pad.vibrationActuator.playEffect('dual-rumble', { duration: 120, strongMagnitude: 0.3, weakMagnitude: 0.8 })
    .catch(() => {});
}
export function showRumble() {
  rumbleButton.textContent = say(rumbleOn ? 'rumble_on' : 'rumble_off');
}
button(rumbleButton, () => {
  rumbleOn = !rumbleOn;
  remember(RUMBLE, rumbleOn ? 'on' : 'off');
  showRumble();
});
// For the tests: the door key and the door's mode chosen, the rumbles
// started and the looks at the pads.
export const controlsChosen = () => ({ doorKey, doorMode, rumble: rumbleOn, rumbles, polls });

// ---- keys: every key reaches the game, except F11 (fullscreen) and F9
// (sound); the page itself scrolls or navigates only for the browser's own
// keys ----
function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else document.documentElement.requestFullscreen().catch(() => {});
}
button(document.getElementById('fullscreen'), toggleFullscreen);
window.addEventListener('keydown', (e) => {
  if (e.code === 'F11' || e.code === 'F9') {
    e.preventDefault();
    if (!e.repeat) (e.code === 'F11' ? toggleFullscreen : toggleSound)();
    return;
  }
  if (noteShown()) {
    if (e.code === 'Escape' && asking()) answer('no');
    if (e.code !== 'F5' && e.code !== 'F12' && !e.ctrlKey && !e.metaKey) e.preventDefault();
    return;
  }
  push({ type: isDoorKey(e) ? EVENT.doorKeyDown : EVENT.key, code: e.code, key: e.key, ctrl: e.ctrlKey ? 1 : 0,
         alt: e.altKey ? 1 : 0, shift: e.shiftKey ? 1 : 0, repeat: e.repeat ? 1 : 0 });
  const browsers = e.code === 'F5' || e.code === 'F12' || ((e.ctrlKey || e.metaKey) && !isDoorKey(e));
  if (!browsers) e.preventDefault();
}, true);
window.addEventListener('keyup', (e) => {
  if (isDoorKey(e)) push({ type: EVENT.doorKeyUp });
}, true);

// ---- the keys a touch screen has no key for: P pauses, Escape gives the
// mission up (after a question, as a slip costs the mission; both only in
// play, which the machine tells), and the letters for the menu's code,
// which take the controls' place while open. Each reaches the game as the
// key typed ----
export function typeKey(code, key) {
  if (!noteShown()) push({ type: EVENT.key, code, key });
}
const side = document.getElementById('side');
const pauseButton = document.getElementById('pause');
const giveUpButton = document.getElementById('giveup');
const letterPad = document.getElementById('letterpad');
let inPlay = false;
export function showInPlay() {
  pauseButton.disabled = giveUpButton.disabled = !inPlay || replaying();
}
// Whether the game is in a mission's play, for the pause and give-up buttons.
export function playing(now) {
  inPlay = now;
  showInPlay();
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

new ResizeObserver(() => push({ type: EVENT.resized })).observe(stage);
window.addEventListener('resize', () => push({ type: EVENT.resized }));
