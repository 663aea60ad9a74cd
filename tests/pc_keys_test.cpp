// The BIOS's key codes for a press: a scan code, the character it types and
// the shift key held, as every machine hands them over.
#include <gtest/gtest.h>

#include "pc/pc_keys.h"

using namespace platform;

namespace {

// Checks the 16-bit code made from a key press: the scan code, or the number that replaces it, in
// the high byte and the character or control code in the low one. A table of presses goes through
// PressKeyCode, each row holding the inputs and the code expected. A second test covers keys that
// give an empty result, and a third the order in which HeldShift turns three flags into the one
// shift value PressKeyCode takes. The tests share no state.
struct Case {
  const char* name;
  uint8_t scan;
  char character;
  KeyShift shift;
  uint16_t code;
};

TEST(PressKeyCode, TheBiosRules) {
  constexpr KeyShift None = KeyShift::None, Shift = KeyShift::Shift, Ctrl = KeyShift::Ctrl, Alt = KeyShift::Alt;
  // Function keys change number with the shift: F10's 68 becomes 93 with Shift and 113 with Alt.
  // Ctrl with a letter keeps the low five bits, so 'Z' (0x5A) and 'z' (0x7A) both give 0x1A.
  const Case cases[] = {
      {"a typed", 30, 'a', None, 0x1E61},
      {"A typed with Shift", 30, 'A', Shift, 0x1E41},
      {"z typed on the US y key: the character's own key", 21, 'z', None, 0x2C7A},
      {"a keypad digit: the top row's key", 72, '8', None, 0x0938},
      {"a key whose text comes later", 30, 0, None, 30 << 8},
      {"a key the PC lacks", 0, 0, None, 0},
      {"Enter", 28, 0, None, 0x1C0D},
      {"Escape", 1, 0, None, 0x011B},
      {"Backspace", 14, 0, None, 0x0E08},
      {"Tab with Shift", 15, 0, Shift, 0x0F09},
      {"Enter with Alt", 28, 0, Alt, 28 << 8},
      {"Escape with Ctrl", 1, 0, Ctrl, 1 << 8},
      {"Enter with Ctrl: line feed", 28, 0, Ctrl, 0x1C0A},
      {"Backspace with Ctrl: delete", 14, 0, Ctrl, 0x0E7F},
      {"Backspace with Alt", 14, 0, Alt, 14 << 8},
      {"an arrow", 72, 0, None, 72 << 8},
      {"an arrow with Ctrl", 72, 0, Ctrl, 72 << 8},
      {"F1", 59, 0, None, 59 << 8},
      {"F10 with Shift", 68, 0, Shift, 93 << 8},
      {"F1 with Ctrl", 59, 0, Ctrl, 94 << 8},
      {"F10 with Alt", 68, 0, Alt, 113 << 8},
      {"F11 with Shift", 133, 0, Shift, 135 << 8},
      {"F12", 134, 0, None, 134 << 8},
      {"F12 with Alt", 134, 0, Alt, 140 << 8},
      {"Ctrl+a", 30, 'a', Ctrl, 0x1E01},
      {"Ctrl+Z, the letter given in capitals", 44, 'Z', Ctrl, 0x2C1A},
      {"Ctrl+z on the US y key: the letter's own key", 21, 'z', Ctrl, 0x2C1A},
      {"Ctrl with a digit", 6, '5', Ctrl, 6 << 8},
      {"Alt+q", 16, 'q', Alt, 0x1000},
      {"Alt+1", 2, '1', Alt, 120 << 8},
      {"Alt+=", 13, '=', Alt, 131 << 8},
      {"Alt with a key off the top row", 57, ' ', Alt, 57 << 8},
      {"Alt with nothing known of the key", 86, 0, Alt, 86 << 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<uint16_t> code = PressKeyCode(c.scan, c.character, c.shift);
    // A code of 0 still counts as a value. An empty result ends the test here, before the
    // dereference below.
    ASSERT_TRUE(code.has_value()) << "the key gives a code";
    EXPECT_EQ(*code, c.code);
  }
}

TEST(PressKeyCode, ShiftAndLockKeysAloneGiveNothing) {
  // Ctrl, left and right Shift, Alt, Caps Lock, Num Lock (and Pause), Scroll
  // Lock and the Windows keys, with any shift held and any character.
  for (uint8_t scan : {29, 42, 54, 56, 58, 69, 70, 91, 92})
    for (KeyShift shift : {KeyShift::None, KeyShift::Shift, KeyShift::Ctrl, KeyShift::Alt})
      EXPECT_FALSE(PressKeyCode(scan, 'a', shift).has_value()) << int{scan} << " shift " << static_cast<int>(shift);
}

// The arguments are Shift, Ctrl and Alt in that order.
TEST(HeldShift, CtrlBeforeAltBeforeShift) {
  EXPECT_EQ(HeldShift(false, false, false), KeyShift::None);
  EXPECT_EQ(HeldShift(true, false, false), KeyShift::Shift);
  EXPECT_EQ(HeldShift(true, false, true), KeyShift::Alt);
  EXPECT_EQ(HeldShift(true, true, true), KeyShift::Ctrl);
  EXPECT_EQ(HeldShift(false, true, true), KeyShift::Ctrl);
}

}  // namespace
