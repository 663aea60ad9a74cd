#include "host/sdl/key_map.h"

#include "pc/pc_keys.h"

namespace platform::sdl {

namespace {
// The US character of the keys from A to / in SDL's order of positions (USB
// usage 4..56); '\n' for Enter, Escape, Backspace and Tab, which have their
// own codes, and '#' for the ISO key beside Enter, where the PC has its \.
constexpr std::string_view MainBlock = "abcdefghijklmnopqrstuvwxyz1234567890\n\n\n\n -=[]\\#;'`,./";

// The PC scan code of a key's position; 0 for positions the PC keyboard lacks.
uint8_t PcScanOf(SDL_Scancode position) {
  if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_SLASH) {
    char c = MainBlock[position - SDL_SCANCODE_A];
    return ScanOfChar(c == '#' ? '\\' : c);
  }
  switch (position) {
    case SDL_SCANCODE_KP_DIVIDE: return 53;
    case SDL_SCANCODE_KP_MULTIPLY: case SDL_SCANCODE_PRINTSCREEN: return 55;
    case SDL_SCANCODE_KP_MINUS: return 74;
    case SDL_SCANCODE_KP_PLUS: return 78;
    case SDL_SCANCODE_KP_5: return 76;
    case SDL_SCANCODE_PAUSE: return 69;  // with Num Lock's scan code, as on the PC
    case SDL_SCANCODE_NONUSBACKSLASH: return 86;
    case SDL_SCANCODE_APPLICATION: return 93;
    default: return 0;
  }
}

// The PC's shift key held.
KeyShift ShiftOf(uint16_t modifiers) {
  return HeldShift((modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0);
}

constexpr uint8_t ScanOf(uint16_t code) { return static_cast<uint8_t>(code >> 8); }

// The PC scan code of the keys known by the layout's key rather than their
// position: those that type no character, and Enter, Backspace, Escape and
// Tab; 0 for the others.
uint8_t ScanOfKey(SDL_Keycode key, uint16_t modifiers) {
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return ScanOf(KeyEnter);
    case SDLK_BACKSPACE: return ScanOf(KeyBackspace);
    case SDLK_ESCAPE: return ScanOf(KeyEscape);
    case SDLK_TAB: return ScanOf(KeyTab);
    case SDLK_UP: return ScanOf(KeyUp);
    case SDLK_DOWN: return ScanOf(KeyDown);
    case SDLK_LEFT: return ScanOf(KeyLeft);
    case SDLK_RIGHT: return ScanOf(KeyRight);
    case SDLK_HOME: return ScanOf(KeyHome);
    case SDLK_END: return ScanOf(KeyEnd);
    case SDLK_PAGEUP: return ScanOf(KeyPgUp);
    case SDLK_PAGEDOWN: return ScanOf(KeyPgDn);
    case SDLK_INSERT: return ScanOf(KeyIns);
    case SDLK_DELETE: return ScanOf(KeyDel);
    case SDLK_F11: return ScanOf(KeyF(11));
    case SDLK_F12: return ScanOf(KeyF(12));
    case SDLK_LCTRL: case SDLK_RCTRL: return 29;
    case SDLK_LSHIFT: return 42;
    case SDLK_RSHIFT: return 54;
    case SDLK_LALT: case SDLK_RALT: case SDLK_MODE: return 56;
    case SDLK_CAPSLOCK: return 58;
    case SDLK_NUMLOCKCLEAR: return 69;
    case SDLK_SCROLLLOCK: return 70;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return ScanOf(KeyF(1 + (key - SDLK_F1)));
  // With Num Lock on the keypad types digits, which arrive as text.
  if ((modifiers & KMOD_NUM) == 0) {
    switch (key) {
      case SDLK_KP_8: return ScanOf(KeyUp);
      case SDLK_KP_2: return ScanOf(KeyDown);
      case SDLK_KP_4: return ScanOf(KeyLeft);
      case SDLK_KP_6: return ScanOf(KeyRight);
      case SDLK_KP_7: return ScanOf(KeyHome);
      case SDLK_KP_1: return ScanOf(KeyEnd);
      case SDLK_KP_9: return ScanOf(KeyPgUp);
      case SDLK_KP_3: return ScanOf(KeyPgDn);
      case SDLK_KP_0: return ScanOf(KeyIns);
      case SDLK_KP_PERIOD: return ScanOf(KeyDel);
      default: break;
    }
  }
  return 0;
}

// The character a key stands for with Ctrl or Alt: the layout's, else that of
// the US key at its position; 0 when neither is printable ASCII.
char CharOf(SDL_Scancode position, SDL_Keycode key) {
  if (key > ' ' && key <= '~') return static_cast<char>(key);
  if (position >= SDL_SCANCODE_A && position <= SDL_SCANCODE_SLASH) {
    char c = MainBlock[position - SDL_SCANCODE_A];
    if (c > ' ') return c;
  }
  return 0;
}
}  // namespace

KeyPress PressCode(SDL_Scancode position, SDL_Keycode key, uint16_t modifiers) {
  const KeyShift shift = ShiftOf(modifiers);
  const bool withCtrlOrAlt = shift == KeyShift::Ctrl || shift == KeyShift::Alt;
  const uint8_t named = ScanOfKey(key, modifiers);
  // Text, when the key types any, comes after the press; only what the key
  // stands for with Ctrl or Alt is known now.
  const std::optional<uint16_t> code = PressKeyCode(named != 0 ? named : PcScanOf(position),
                                                    withCtrlOrAlt ? CharOf(position, key) : '\0', shift);
  if (!code) return {};
  return {true, *code, named == 0 && !withCtrlOrAlt};
}

std::vector<uint16_t> TextCodes(std::string_view utf8) {
  std::vector<uint16_t> codes;
  for (char c : utf8) {
    const auto byte = static_cast<uint8_t>(c);
    if (c >= ' ' && c <= '~') codes.push_back(KeyOfChar(c));
    // The first byte of a multi-byte UTF-8 sequence: a character the PC
    // cannot type, still a key.
    else if (byte >= 0xC0) codes.push_back(PcKey(0, 0));
  }
  return codes;
}

Hotkey HotkeyOf(SDL_Keycode key, uint16_t modifiers) {
  if (key == SDLK_F12) return Hotkey::Screenshot;
  if (key == SDLK_F9) return Hotkey::ToggleSound;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) return Hotkey::ToggleFullscreen;
  return Hotkey::None;
}

}  // namespace platform::sdl
