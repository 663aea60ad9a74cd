// The page's side of the contract with the machine: every name of PG that
// the machine calls (its EM_JS functions, one each in src/host/web/
// page_calls.cpp, named here beside each), and the two functions the
// program exports that the page calls (Module._pg_*). Nothing else of the
// page is called from C++, and the page calls nothing else of the program.
import { draw, fail, pageShown, placeCanvas, stageSize } from './display.js';
import { EVENT_FIELDS, playing, pollPads, queue, rumble, wait } from './input.js';
import { languageShown, languageWishes } from './language.js';
import { programEnded, recording, recordingStarted, replayOver, replayTaken, replayWanted } from './replays.js';
import { loadSounds, playCue } from './sound.js';
import { keepChecksum, showMemory, test } from './test_hooks.js';

// The program's exports (EMSCRIPTEN_KEEPALIVE): the recording so far, handed
// back through PG.recording (pg_save_replay, web_replays.cpp); the game's
// state as JSON and the checksum of the page shown, as the runner's trace
// has it, for the tests (pg_test_state, pg_test_page_crc, web_main.cpp).
export function saveReplayNow() {
  Module._pg_save_replay();
}
export function gameState() {
  return JSON.parse(Module.UTF8ToString(Module._pg_test_state()));
}
export function pageChecksum() {
  return Module._pg_test_page_crc() >>> 0;
}

export const PG = {
  queue,  // pg_next_event: takes the oldest event
  eventFields: EVENT_FIELDS,  // pg_next_event: each kind's fields, in the order of its EventFields
  wait,  // pg_wait
  stageSize,  // pg_stage_size
  placeCanvas,  // pg_place_canvas
  draw,  // pg_draw
  showMemory,  // pg_show_memory
  pageShown() {  // pg_page_shown
    pageShown();
    pollPads();
    keepChecksum();
  },
  end: programEnded,  // pg_end
  fail,  // Module.onAbort, below
  replayWanted,  // pg_replay_wanted
  replayTaken,  // pg_replay_take
  languageWishes,  // pg_language_wishes
  languageShown,  // pg_language_shown
  loadSounds,  // pg_load_sounds
  playCue,  // pg_play_cue
  rumble,  // pg_rumble
  replayOver,  // pg_replay_over
  recordingStarted,  // pg_recording_started
  recording,  // pg_recording
  inPlay: playing,  // pg_in_play
  test,  // the tests' and the benchmark's, never the machine's
};

// What Emscripten's plantguard.js reads of the page as it starts: where its
// output goes and what an abort does.
export const Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => fail(String(what)),
};
