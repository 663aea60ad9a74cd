#include "input/keyboard.h"

#include "input/mouse.h"
#include "pc/keyboard.h"

namespace {
// The scan code of an extended key whose first code (0) TakeKey has given;
// 0 when none is held back.
uint8_t HeldScanCode = 0;
}  // namespace

bool KeyWaiting() { return HeldScanCode != 0 || platform::BiosKeyAvailable(); }

uint8_t TakeKey() {
  if (HeldScanCode != 0) {
    const uint8_t code = HeldScanCode;
    HeldScanCode = 0;
    return code;
  }
  const uint16_t key = platform::BiosReadKey();
  const uint8_t character = static_cast<uint8_t>(key & 0xFF);
  if (character == 0) HeldScanCode = static_cast<uint8_t>(key >> 8);
  return character;
}

void FlushKeyboard() { platform::BiosFlushKeys(); }

uint8_t KeyIfPressed() { return KeyWaiting() ? TakeKey() : 0; }

void WaitButtonsUp() {
  while (MouseButtons() != 0) {
  }
}

void WaitKeyOrClick() {
  for (;;) {
    if (KeyWaiting()) return;
    if (MouseButtons() != 0) return;
  }
}

void ForgetHeldKey() { HeldScanCode = 0; }
