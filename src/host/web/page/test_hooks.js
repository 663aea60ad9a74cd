// For the tests and the benchmark: what the game shows and does, read as
// PG.test.*. A test that asks for them before the page's script runs
// (self.pgKeepChecksums) gets a checksum of each page shown, as the
// runner's trace has them.
import { gameState, pageChecksum } from './bridge.js';
import { firstPageAt, hasEnded, noteText, offlinePlay, pagesShown } from './display.js';
import { controlsChosen } from './input.js';
import { base64, lastSaved, replayName } from './replays.js';
import { soundOutput, soundState } from './sound.js';

const checksums = self.pgKeepChecksums ? [] : null;
let memory = null;

// Where the screen memory and the registers lie, and a reader of the
// program's memory.
export function showMemory(screen, registers, read) {
  memory = { screen, registers, read };
}

export function keepChecksum() {
  if (checksums) checksums.push(pageChecksum().toString(16).padStart(8, '0'));
}

// Each reads its module when called: the modules may load in any order.
export const test = {
  state: () => gameState(),
  // The screen memory and the colour registers, base64.
  screen: () => ({
    screen: base64(memory.read(memory.screen, 64000)),
    registers: base64(memory.read(memory.registers, 768)),
  }),
  pages: () => pagesShown(),
  firstPageMs: () => firstPageAt(),
  ended: () => hasEnded(),
  note: () => noteText(),
  // The caches once the service worker is active (the site kept), or why not.
  offline: () => offlinePlay(),
  // The checksum of each page shown, when kept (pgKeepChecksums).
  checksums: () => checksums,
  // The name of the recording being replayed, or null.
  replay: () => replayName(),
  sound: () => soundState(),
  soundOutput: () => soundOutput(),
  controls: () => controlsChosen(),
  // The replay last offered for download: its file name, its bytes in
  // base64, and the pages shown by then.
  saved: () => {
    const saved = lastSaved();
    return saved && { name: saved.name, bytes: base64(saved.bytes), pages: saved.pages };
  },
};
