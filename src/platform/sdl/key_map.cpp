#include "platform/sdl/key_map.h"

#include "platform/pc_keys.h"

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
    case SDL_SCANCODE_PAUSE: return 69;
    case SDL_SCANCODE_NONUSBACKSLASH: return 86;
    case SDL_SCANCODE_APPLICATION: return 93;
    default: return 0;
  }
}

// The PC's shift key held, Ctrl before Alt as the BIOS tests them.
KeyShift ShiftOf(uint16_t modifiers) {
  if (modifiers & KMOD_CTRL) return KeyShift::Ctrl;
  if (modifiers & KMOD_ALT) return KeyShift::Alt;
  if (modifiers & KMOD_SHIFT) return KeyShift::Shift;
  return KeyShift::None;
}

// The keys whose code does not depend on the layout.
uint16_t FixedCode(SDL_Keycode key, uint16_t modifiers) {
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
    case SDLK_F11: return KeyF(11, ShiftOf(modifiers));
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return KeyF(1 + (key - SDLK_F1), ShiftOf(modifiers));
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

bool IsModifier(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
    case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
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
  if (IsModifier(key)) return {};
  if (uint16_t code = FixedCode(key, modifiers)) return {true, code, false};
  const char c = CharOf(position, key);
  const bool letter = c >= 'a' && c <= 'z';
  switch (ShiftOf(modifiers)) {
    case KeyShift::Ctrl:
      if (letter) return {true, KeyCtrlLetter(c), false};
      break;
    case KeyShift::Alt:
      if (uint16_t code = KeyAltOf(c)) return {true, code, false};
      break;
    default:
      return {true, PcKey(PcScanOf(position), 0), true};
  }
  return {true, PcKey(PcScanOf(position), 0), false};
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
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) return Hotkey::ToggleFullscreen;
  return Hotkey::None;
}

}  // namespace platform::sdl
