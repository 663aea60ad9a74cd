// The window's keyboard as the PC's: SDL reports a key press and, apart from
// it, the text the press types; the BIOS buffer gets one key code for the
// two, the character taken from the text where the PC can type it
// (key_map.h).
#pragma once

#include <SDL.h>

namespace platform::sdl {

// A press of a key that is no hotkey of the window.
void TypingPress(const SDL_Keysym& key);
// Text typed: it replaces the open press's code, but for the characters the
// PC cannot type; after a press with Ctrl or Alt it belongs to that press and
// is dropped; with no press (a key SDL does not know) it stands alone.
void TypingText(const char* text);
// The open press's own code stands when no text came for it: called once the
// host's events have all been taken (SDL queues a press's text with the
// press) and before another press.
void TypingSettle();

}  // namespace platform::sdl
