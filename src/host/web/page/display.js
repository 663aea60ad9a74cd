// The display: the canvas the machine lays out and draws on, the note over
// the game (the program's end, an error, a question), what the page cannot
// do where it is, and the service worker that keeps the site for offline
// play once the game shows.
import { button, letGo, sendButtons } from './input.js';
import { say } from './language.js';

const PIXELS = 320 * 200 * 4;
const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const note = document.getElementById('note');
const message = document.getElementById('message');
const again = document.getElementById('again');
const keep = document.getElementById('keep');
const yesButton = document.getElementById('yes');
const noButton = document.getElementById('no');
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

let ended = false;
let pages = 0;
let firstPageMs = null;
let offline = null;

export function stageSize() {
  const r = stage.getBoundingClientRect();
  return { width: r.width, height: r.height, ratio: window.devicePixelRatio || 1 };
}

export function placeCanvas(left, top, width, height, w, h) {
  canvas.style.left = left + 'px';
  canvas.style.top = top + 'px';
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
  if (canvas.width !== w) canvas.width = w;
  if (canvas.height !== h) canvas.height = h;
}

// The page's RGBA pixels at `at` in heap, or black for at 0.
export function draw(heap, at) {
  if (at === 0) {
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    return;
  }
  image.data.set(heap.subarray(at, at + PIXELS));
  pageContext.putImageData(image, 0, 0);
  context.imageSmoothingEnabled = false;
  context.drawImage(page, 0, 0, canvas.width, canvas.height);
  if (firstPageMs === null) {
    firstPageMs = performance.now();
    if (!ended) note.classList.remove('shown');
    keepForOffline();
  }
}

export function pageShown() {
  ++pages;
}

export const pagesShown = () => pages;
export const firstPageAt = () => firstPageMs;

// The program's end, once: false if it had ended already.
export function endOnce() {
  if (ended) return false;
  ended = true;
  return true;
}
export const hasEnded = () => ended;

// The note over the game: a message and the buttons it offers (a question
// offers yes and no, each { word, action }). While it shows, the page
// gives the game no input: the note takes the taps, and keys go nowhere.
let answers = null;
export function showNote(text, { play = false, keepReplay = false, yes = null, no = null } = {}) {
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
export function noteShown() {
  return note.classList.contains('shown');
}
export const noteText = () => (noteShown() ? message.textContent : null);
export const asking = () => answers !== null;
function hideNote() {
  answers = null;
  note.classList.remove('shown');
  sendButtons();
}
export function answer(which) {
  const chosen = answers && answers[which];
  hideNote();
  if (chosen) chosen.action();
}
button(yesButton, () => answer('yes'));
button(noButton, () => answer('no'));

// What the page cannot do where it is (no storage, no service worker),
// said once, quietly, under the controls.
const limits = new Set();
export function cannot(what) {
  limits.add(what);
  showLimits();
}
export function showLimits() {
  quiet.textContent = [...limits].map((w) => say(w)).join(' · ');
  quiet.hidden = limits.size === 0;
}

export function fail(text) {
  if (!endOnce()) return;
  showNote(say('stopped', text));
}

// The service worker keeps the site for offline play. Registered once the
// game shows, so that it takes nothing from the first visit's start; a
// page opened from a file, or in a frame that forbids it, plays without.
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
export const offlinePlay = () => offline;
