// The SDL machine: the game's PC on a desktop. A window is its monitor, the
// host's pointer, buttons and keys its mouse and keyboard, the host's
// monotonic clock its timer.
#pragma once

namespace platform::sdl {

// Starts SDL's video, opens the window "Plant Guard" and starts the clocks at
// the local time of day. When no window can be had it prints why on stderr
// and ends the program with exit code 1.
void Open();

}  // namespace platform::sdl
