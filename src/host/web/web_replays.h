// The page's replays through the shared recorder (pc/record.h): the
// recording the page was given to show (a file dropped or opened, kept
// through a reload, or ?replay=URL), and the recording of every game played
// in the page, kept in the page's memory, which its Save replay button offers
// as a download at any time.
#pragma once
#include <string>

namespace platform::web {

// Takes the recording the page was given, if any, and starts its replay.
// False with the one-line message when the page refused it or it is not one
// this game can replay; true when there was none to take.
bool TakeReplay(std::string& error);
// Starts recording the game, unless a replay runs; says on stderr when no
// replay of it can be saved.
void RecordGame();
// Hands the page the recording of the finished run, for its Save replay.
void OfferFinishedRecording();

}  // namespace platform::web
