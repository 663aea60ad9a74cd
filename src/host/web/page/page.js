// The page's script: its modules, each owning its part (input.js,
// sound.js, replays.js, language.js, display.js, test_hooks.js), behind
// the one global PG that the machine's EM_JS functions call (bridge.js
// lists them). PG and Module exist before the program's plantguard.js
// runs, which reads Module and calls PG at once: this script starts it.
import { Module, PG } from './bridge.js';
import { cannot, fail } from './display.js';
import { speakWished } from './language.js';

self.PG = PG;
self.Module = Module;

window.addEventListener('error', (e) => fail(e.message || String(e.error)));
window.addEventListener('unhandledrejection', (e) => fail(String(e.reason)));

try {
  void localStorage.length;
} catch (_) {
  cannot('no_memory');
}
speakWished();

const program = document.createElement('script');
program.src = 'plantguard.js';
document.body.appendChild(program);
