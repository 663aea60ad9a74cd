// The SDL machine: the game's PC on a desktop. A window is its monitor, the
// host's pointer, buttons and keys its mouse and keyboard, the host's
// monotonic clock its timer.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform::sdl {

// Sets the data directory to the first that holds the game's files (see
// host/common/data_search.h), SDL's idea of the program's folder standing in for
// its own. When none does, says where it looked on stderr and, where there is
// a display, in a message box (a game started from a menu has no terminal),
// then ends the program with exit code 2, before any window opens. The
// message is in `language`, the one the player is thought to read.
void FindGameData(std::string_view language);

// Starts SDL's video, opens the window "Plant Guard" as the player left it
// last time (settings.h), fullscreen or not as `fullscreen` says when the
// command line chose, opens the sound as the player left it (audio.h), and
// starts the clocks at the local time of day. When no window can be had it
// prints why on stderr and ends the program with exit code 1. The window's settings are written back when the program ends
// (SettingsToKeep: the command line's choice is not kept).
void Open(std::optional<bool> fullscreen);

// The language the settings name (language = en), read by Open; empty for none.
const std::string& SavedLanguage();

}  // namespace platform::sdl
