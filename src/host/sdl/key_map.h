// Host keys as the PC's BIOS delivers them: a key code of scan << 8 | char.
// Printable characters come from the host's text input, so keyboard layouts
// and Shift work as the player expects; every other press, and a press whose
// text the PC cannot type, gives its code from the key itself.
#pragma once
#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::sdl {

// What a key press puts into the keyboard buffer.
struct KeyPress {
  bool coded = false;  // false: the PC gives no code (Shift, Ctrl, Alt, the locks, Pause and the like)
  uint16_t code = 0;
  // The host types text for this press, which SDL delivers right after it:
  // the text's codes stand in for `code` when it gives any.
  bool byText = false;
};

// The code of a key press by the BIOS's rules (PressKeyCode), from SDL's
// layout key, its position (scancode) and the modifiers held. The PC scan code
// comes from the layout key for the keys that type no character and for Enter,
// Backspace, Escape and Tab (and the keypad's movement keys with Num Lock
// off), else from the position (0 for keys the PC keyboard lacks). With Ctrl
// or Alt a key stands for the layout's letter where it has one, else the US
// key's; without them a key known by its position is replaced by the text it
// types.
KeyPress PressCode(SDL_Scancode position, SDL_Keycode key, uint16_t modifiers);

// The codes of typed text (UTF-8): each printable ASCII character with the
// scan code of the US key that types it; any other character (the PC game
// knows only ASCII) as 0 with scan code 0, which the machine replaces with the
// code of the press that typed it when it has one. Control characters are
// dropped.
std::vector<uint16_t> TextCodes(std::string_view utf8);

// The window's own keys, which never reach the game.
enum class Hotkey { None, ToggleFullscreen, Screenshot, ToggleSound };
// Alt+Enter toggles fullscreen, F12 saves the picture, F9 mutes and unmutes.
Hotkey HotkeyOf(SDL_Keycode key, uint16_t modifiers);

}  // namespace platform::sdl
