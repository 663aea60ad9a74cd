// Host keys as the PC's BIOS delivers them: a key code of scan << 8 | char.
// Printable characters come from the host's text input, so keyboard layouts
// and Shift work as the player expects; the other keys come from key presses.
#pragma once
#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::sdl {

// The code of a key press for a key that types no printable character: Enter
// 13, Backspace 8, Escape 27, Tab 9 with their scan codes; keys without a
// character (arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F11, and the keypad's
// when Num Lock is off) as char 0 with the PC's scan code. 0 for every other
// key: printable keys arrive as text, and the rest have no PC code.
uint16_t PressCode(SDL_Keycode key, uint16_t modifiers);

// The codes of typed text (UTF-8): each printable ASCII character with the
// scan code of the US key that types it. Other characters are dropped, the PC
// game knowing only ASCII.
std::vector<uint16_t> TextCodes(std::string_view utf8);

// The window's own keys, which never reach the game.
enum class Hotkey { None, ToggleFullscreen, Screenshot };
// Alt+Enter toggles fullscreen, F12 saves the picture.
Hotkey HotkeyOf(SDL_Keycode key, uint16_t modifiers);

}  // namespace platform::sdl
