#include "platform/sdl/key_map.h"

#include "platform/pc_keys.h"

namespace platform::sdl {


uint16_t PressCode(SDL_Keycode key, uint16_t modifiers) {
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyEnter;
    case SDLK_BACKSPACE: return KeyBackspace;
    case SDLK_ESCAPE: return KeyEscape;
    case SDLK_TAB: return KeyTab;
    case SDLK_UP: return KeyUp;
    case SDLK_DOWN: return KeyDown;
    case SDLK_LEFT: return KeyLeft;
    case SDLK_RIGHT: return KeyRight;
    case SDLK_HOME: return KeyHome;
    case SDLK_END: return KeyEnd;
    case SDLK_PAGEUP: return KeyPgUp;
    case SDLK_PAGEDOWN: return KeyPgDn;
    case SDLK_INSERT: return KeyIns;
    case SDLK_DELETE: return KeyDel;
    case SDLK_F11: return KeyF11;
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return KeyF(1 + (key - SDLK_F1));
  // With Num Lock on the keypad types digits, which arrive as text.
  if ((modifiers & KMOD_NUM) == 0) {
    switch (key) {
      case SDLK_KP_8: return KeyUp;
      case SDLK_KP_2: return KeyDown;
      case SDLK_KP_4: return KeyLeft;
      case SDLK_KP_6: return KeyRight;
      case SDLK_KP_7: return KeyHome;
      case SDLK_KP_1: return KeyEnd;
      case SDLK_KP_9: return KeyPgUp;
      case SDLK_KP_3: return KeyPgDn;
      case SDLK_KP_0: return KeyIns;
      case SDLK_KP_PERIOD: return KeyDel;
      default: break;
    }
  }
  return 0;
}

std::vector<uint16_t> TextCodes(std::string_view utf8) {
  std::vector<uint16_t> codes;
  // Bytes of a multi-byte UTF-8 sequence all have the top bit set.
  for (char c : utf8)
    if (c >= ' ' && c <= '~') codes.push_back(KeyOfChar(c));
  return codes;
}

Hotkey HotkeyOf(SDL_Keycode key, uint16_t modifiers) {
  if (key == SDLK_F12) return Hotkey::Screenshot;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) return Hotkey::ToggleFullscreen;
  return Hotkey::None;
}

}  // namespace platform::sdl
