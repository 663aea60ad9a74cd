#include "pc/pc_keys.h"

namespace platform {

namespace {
// The keys that only change what the others give; the BIOS notes them in its
// shift flags and buffers nothing (Num Lock's 69 is also Pause, which holds
// the machine and buffers nothing either).
bool IsShiftOrLock(uint8_t scan) {
  switch (scan) {
    case 29: case 42: case 54: case 56: case 58: case 69: case 70: case 91: case 92:
      return true;
    default:
      return false;
  }
}

// F1..F12 by scan code; 0 for any other key.
int FunctionKeyOf(uint8_t scan) {
  if (scan >= 59 && scan <= 68) return scan - 58;
  if (scan == 133 || scan == 134) return scan - 122;
  return 0;
}

// The character of the keys that type a control character of their own.
uint8_t OwnCharacter(uint8_t scan) {
  switch (scan) {
    case 1: return 27;   // Escape
    case 14: return 8;   // Backspace
    case 15: return 9;   // Tab
    case 28: return 13;  // Enter
    default: return 0;
  }
}
}  // namespace

std::optional<uint16_t> PressKeyCode(uint8_t scan, char character, KeyShift shift) {
  if (IsShiftOrLock(scan)) return std::nullopt;
  if (int n = FunctionKeyOf(scan)) return KeyF(n, shift);
  if (character >= 'A' && character <= 'Z' && (shift == KeyShift::Ctrl || shift == KeyShift::Alt))
    character = static_cast<char>(character - 'A' + 'a');
  switch (shift) {
    case KeyShift::Ctrl:
      if (character >= 'a' && character <= 'z') return KeyCtrlLetter(character);
      if (scan == 28) return PcKey(scan, 10);   // Enter: line feed
      if (scan == 14) return PcKey(scan, 127);  // Backspace: delete
      return PcKey(scan, 0);
    case KeyShift::Alt:
      if (uint16_t code = KeyAltOf(character)) return code;
      return PcKey(scan, 0);
    default:
      break;
  }
  if (uint8_t own = OwnCharacter(scan)) return PcKey(scan, own);
  if (character >= ' ' && character <= '~') return KeyOfChar(character);
  return PcKey(scan, 0);
}

}  // namespace platform
