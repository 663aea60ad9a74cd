#include "platform/sdl/key_map.h"

namespace platform::sdl {

namespace {
constexpr uint16_t Code(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// The US keyboard's scan codes for ASCII 32..126.
uint8_t ScanOf(char c) {
  static constexpr std::string_view Rows[][2] = {
      {"1234567890-=", "!@#$%^&*()_+"},  // scan 2..13
      {"qwertyuiop[]", "QWERTYUIOP{}"},  // 16..27
      {"asdfghjkl;'`", "ASDFGHJKL:\"~"},  // 30..41
      {"\\zxcvbnm,./", "|ZXCVBNM<>?"},  // 43..53
  };
  static constexpr uint8_t FirstScan[] = {2, 16, 30, 43};
  if (c == ' ') return 57;
  for (int row = 0; row < 4; ++row) {
    for (const std::string_view& keys : Rows[row]) {
      size_t at = keys.find(c);
      if (at != std::string_view::npos) return static_cast<uint8_t>(FirstScan[row] + at);
    }
  }
  return 0;
}
}  // namespace

uint16_t PressCode(SDL_Keycode key, uint16_t modifiers) {
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return Code(28, 13);
    case SDLK_BACKSPACE: return Code(14, 8);
    case SDLK_ESCAPE: return Code(1, 27);
    case SDLK_TAB: return Code(15, 9);
    case SDLK_UP: return Code(72, 0);
    case SDLK_DOWN: return Code(80, 0);
    case SDLK_LEFT: return Code(75, 0);
    case SDLK_RIGHT: return Code(77, 0);
    case SDLK_HOME: return Code(71, 0);
    case SDLK_END: return Code(79, 0);
    case SDLK_PAGEUP: return Code(73, 0);
    case SDLK_PAGEDOWN: return Code(81, 0);
    case SDLK_INSERT: return Code(82, 0);
    case SDLK_DELETE: return Code(83, 0);
    case SDLK_F11: return Code(133, 0);
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return Code(static_cast<uint8_t>(59 + (key - SDLK_F1)), 0);
  // With Num Lock on the keypad types digits, which arrive as text.
  if ((modifiers & KMOD_NUM) == 0) {
    switch (key) {
      case SDLK_KP_8: return Code(72, 0);
      case SDLK_KP_2: return Code(80, 0);
      case SDLK_KP_4: return Code(75, 0);
      case SDLK_KP_6: return Code(77, 0);
      case SDLK_KP_7: return Code(71, 0);
      case SDLK_KP_1: return Code(79, 0);
      case SDLK_KP_9: return Code(73, 0);
      case SDLK_KP_3: return Code(81, 0);
      case SDLK_KP_0: return Code(82, 0);
      case SDLK_KP_PERIOD: return Code(83, 0);
      default: break;
    }
  }
  return 0;
}

std::vector<uint16_t> TextCodes(std::string_view utf8) {
  std::vector<uint16_t> codes;
  // Bytes of a multi-byte UTF-8 sequence all have the top bit set.
  for (char c : utf8)
    if (c >= ' ' && c <= '~') codes.push_back(Code(ScanOf(c), static_cast<uint8_t>(c)));
  return codes;
}

Hotkey HotkeyOf(SDL_Keycode key, uint16_t modifiers) {
  if (key == SDLK_F12) return Hotkey::Screenshot;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) return Hotkey::ToggleFullscreen;
  return Hotkey::None;
}

}  // namespace platform::sdl
