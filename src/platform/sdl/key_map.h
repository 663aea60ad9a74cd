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
  bool coded = false;  // false: the PC gives no code (Shift, Ctrl, Alt and the other locks and modifiers)
  uint16_t code = 0;
  // The host types text for this press, which SDL delivers right after it:
  // the text's codes stand in for `code` when it gives any.
  bool byText = false;
};

// The code of a key press, from SDL's layout key, its position (scancode) and
// the modifiers held:
//  - Enter, Backspace, Escape, Tab with their characters; arrows, Home, End,
//    PgUp, PgDn, Ins, Del (and the keypad's with Num Lock off) as char 0 with
//    the PC's scan code; F1..F11, alone or with Shift, Ctrl or Alt;
//  - Ctrl with a letter: 1..26; Alt with a letter or a top-row key: 0 and its
//    scan code (the layout's letter where it has one, else the US key's);
//  - any other key: 0 and the PC scan code of its position (0 for keys the PC
//    keyboard lacks), replaced by the text it types unless Ctrl or Alt is held.
KeyPress PressCode(SDL_Scancode position, SDL_Keycode key, uint16_t modifiers);

// The codes of typed text (UTF-8): each printable ASCII character with the
// scan code of the US key that types it; any other character (the PC game
// knows only ASCII) as 0 with scan code 0, which the machine replaces with the
// code of the press that typed it when it has one. Control characters are
// dropped.
std::vector<uint16_t> TextCodes(std::string_view utf8);

// The window's own keys, which never reach the game.
enum class Hotkey { None, ToggleFullscreen, Screenshot };
// Alt+Enter toggles fullscreen, F12 saves the picture.
Hotkey HotkeyOf(SDL_Keycode key, uint16_t modifiers);

}  // namespace platform::sdl
