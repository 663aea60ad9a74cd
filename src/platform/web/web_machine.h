// The web machine: the game's PC in a browser tab. A canvas in the page is its
// monitor, the page's pointer, touches and keys its mouse and keyboard, the
// browser's performance.now() its timer. The program keeps its blocking
// loops: each idle gives the browser the thread (the program is built with
// Asyncify) until the next tick, the next refresh worth showing or the next
// input event. The page's own script (index.html, page.js) gathers the events
// into a queue that the machine reads, and shows the program's end.
#pragma once

namespace platform::web {

// Starts the clocks at the local time of day and lays out the canvas.
void Open();

}  // namespace platform::web
