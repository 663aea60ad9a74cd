// Replays: the recording of the game played here, saved as a .pgr download
// at any time; a recording to show, dropped or opened (kept through a
// reload of the page, which starts it) or named by ?replay=URL; and the
// note at the program's end, which offers to play again or save the replay.
import { saveReplayNow } from './bridge.js';
import { endOnce, hasEnded, pagesShown, showNote } from './display.js';
import { button, showInPlay, typeKey } from './input.js';
import { say } from './language.js';

const KEPT = 'plantguard-replay', KEPT_NAME = 'plantguard-replay-name';
const label = document.getElementById('label');
const again = document.getElementById('again');
const save = document.getElementById('save');
const file = document.getElementById('file');
let wanted = null;  // the recording to show: { name, bytes }, or { name } with the reason it is refused
let recordingOn = false;  // the game played here is being recorded
let startedAt = null;
let recorded = null;  // the recording last handed over by the machine
let saved = null;

// The page anew without ?replay= (its address changed further by `change`):
// a new game, or the replay kept for it.
export function restart(change) {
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

// Resolves to the size of the recording to replay, -1 for none, -2 for one
// refused (replayTaken then gives the reason as its name).
export async function replayWanted() {
  wanted = await findReplay();
  if (wanted !== null) {
    again.dataset.word = 'play';
    again.textContent = say('play');
  }
  label.hidden = !replaying();
  showInPlay();
  return wanted === null ? -1 : wanted.bytes ? wanted.bytes.length : -2;
}
export const replayTaken = () => wanted;
// The name of the recording being replayed, or null.
export const replayName = () => (wanted && wanted.bytes ? wanted.name : null);

// A replay being shown: a label says so, and a tap on the game offers to end it.
export function replaying() {
  return wanted !== null && wanted.bytes !== undefined && !hasEnded();
}
export function askToEndReplay() {
  showNote(say('end_replay_ask'), {
    yes: { word: 'end_replay', action: () => typeKey('Escape', 'Escape') },
    no: { word: 'watch_on', action: () => {} },
  });
}

export function replayOver(how) {
  if (!endOnce()) return;
  label.hidden = true;
  showNote(say('replay_ended', how), { play: true });
}

// The program's end: a game over offers another and its replay; a replay
// that cannot go on offers a game in its place.
export function programEnded(code, text) {
  if (!endOnce()) return;
  label.hidden = true;
  showInPlay();
  if (code === 0) showNote('', { play: true, keepReplay: recorded !== null });
  else showNote(text || say('runtime_error', code), { play: wanted !== null });
}

export function recordingStarted() {
  recordingOn = true;
  startedAt = new Date();
  save.disabled = false;
}
export function recording(bytes) {
  recorded = bytes;
}

function stamp(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-` +
         `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
}

// A download of the recording: so far, while the game goes on; whole, once
// it has ended. Named for the game's start, this page's own tag and the
// save's number, so that no two saves share a name: not of one game, nor
// of two games started in one second.
const pageTag = Array.from(crypto.getRandomValues(new Uint8Array(3)), (b) => b.toString(16).padStart(2, '0')).join('');
let saves = 0;
function saveReplay() {
  if (recordingOn && !hasEnded()) saveReplayNow();
  if (recorded === null) return;
  const name = `plantguard-${stamp(startedAt)}-${pageTag}-${++saves}.pgr`;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([recorded], { type: 'application/octet-stream' }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  saved = { name, bytes: recorded, pages: pagesShown() };
}
// The replay last offered for download, its bytes and the pages shown by then.
export const lastSaved = () => saved;

export function base64(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

button(save, saveReplay);
button(document.getElementById('keep'), saveReplay);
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
