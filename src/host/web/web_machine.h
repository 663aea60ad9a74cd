// The web machine: the game's PC in a browser tab. A canvas in the page is its
// monitor, the page's pointer, touches and keys its mouse and keyboard, the
// browser's performance.now() its timer. The program keeps its blocking
// loops: each idle gives the browser the thread (the program is built with
// Asyncify) until the next tick, the next refresh worth showing or the next
// input event. The page's own script (index.html, page.js) gathers the events
// into a queue that the machine reads, and shows the program's end.
//
// The page records every game played in it through the shared recorder
// (pc/record.h), into a file in the page's memory that its Save replay
// button offers as a download, at any time. A page given a recording (a file
// dropped or opened, kept through a reload, or ?replay=URL) shows it instead,
// at its real speed, and says on the page how the replay ended; Escape ends it.
#pragma once
#include <string>

namespace platform::web {

// Takes the recording the page was given, if any, then starts the clocks at
// the local time of day, lays out the canvas and starts the replay, or the
// recording of the game. False with the one-line message when the recording
// cannot be replayed (refused by the page, or not one this game can replay).
bool Open(std::string& error);

// The languages the page wishes its words in, most wanted first, joined by
// commas: ?lang=, the one the player chose with the page's language button,
// then the browser's (navigator.languages), as "en-US,en".
std::string LanguageWishes();
// Shows the words' language on the page's language button, which starts the
// page anew in the next of `languages` ("cs,en").
void LanguageShown(const std::string& language, const std::string& languages);

}  // namespace platform::web
