// Browser key events (the DOM's code and key) to the BIOS's key codes.
#include <gtest/gtest.h>

#include "host/web/key_map.h"
#include "pc/pc_keys.h"

using namespace platform::web;

namespace {

// Feeds tables of browser key presses through PressCode and compares the 16-bit result: scan code
// in the high byte, character in the low byte, and 0 for a press that gives no code. Each row
// holds the DOM's code (the key's place), its key (what the layout types there), the modifiers and
// the expected word. Shift stands last with a default, so that rows may leave it out. The last
// test checks ScanOfCode directly against the scan codes of characters.
struct Press {
  const char* code;
  const char* key;
  bool ctrl, alt;
  uint16_t expected;
  bool shift = false;
};

void Check(const Press& p) {
  SCOPED_TRACE(testing::Message() << p.code << " / " << p.key << (p.shift ? " +Shift" : "") << (p.ctrl ? " +Ctrl" : "")
                                  << (p.alt ? " +Alt" : ""));
  EXPECT_EQ(PressCode(p.code, p.key, p.shift, p.ctrl, p.alt), p.expected);
}

TEST(WebPressCode, KeysWithBiosCodes) {
  // Enter is scan code 0x1C with carriage return 0x0D, hence 0x1C0D. Keys that type no character
  // have a low byte of 0, as Up with 72 << 8 = 0x4800.
  const Press cases[] = {
      {"Enter", "Enter", false, false, 0x1C0D},      {"NumpadEnter", "Enter", false, false, 0x1C0D},
      {"Escape", "Escape", false, false, 0x011B},    {"Backspace", "Backspace", false, false, 0x0E08},
      {"Tab", "Tab", false, false, 0x0F09},          {"ArrowUp", "ArrowUp", false, false, 72 << 8},
      {"ArrowDown", "ArrowDown", false, false, 80 << 8}, {"ArrowLeft", "ArrowLeft", false, false, 75 << 8},
      {"ArrowRight", "ArrowRight", false, false, 77 << 8}, {"Home", "Home", false, false, 71 << 8},
      {"End", "End", false, false, 79 << 8},         {"PageUp", "PageUp", false, false, 73 << 8},
      {"PageDown", "PageDown", false, false, 81 << 8}, {"Insert", "Insert", false, false, 82 << 8},
      {"Delete", "Delete", false, false, 83 << 8},   {"F1", "F1", false, false, 59 << 8},
      {"F10", "F10", false, false, 68 << 8},         {"F12", "F12", false, false, 134 << 8},
      // The keypad with Num Lock off names the movement keys in `key`.
      {"Numpad8", "ArrowUp", false, false, 72 << 8}, {"Numpad0", "Insert", false, false, 82 << 8},
      {"NumpadDecimal", "Delete", false, false, 83 << 8},
  };
  for (const Press& p : cases) Check(p);
}

TEST(WebPressCode, TypedCharactersWithTheirUsScanCodes) {
  // The scan code is looked up from the typed character, not from the key's place. So z typed on
  // KeyY carries 0x2C, < carries 0x33 of the US comma key, and a keypad 8 carries 0x09 of the top
  // row.
  const Press cases[] = {
      {"KeyA", "a", false, false, 0x1E61},   {"KeyA", "A", false, false, 0x1E41},
      {"KeyP", "p", false, false, 0x1970},   {"Digit1", "1", false, false, 0x0231},
      {"Digit1", "!", false, false, 0x0221}, {"Space", " ", false, false, 0x3920},
      {"Minus", "-", false, false, 0x0C2D},  {"Slash", "?", false, false, 0x353F},
      // The character follows the player's layout: Z where a US keyboard has Y.
      {"KeyY", "z", false, false, 0x2C7A},
      {"IntlBackslash", "<", false, false, 0x333C},
      // Num Lock on: the keypad types digits.
      {"Numpad8", "8", false, false, 0x0938},
  };
  for (const Press& p : cases) Check(p);
}

TEST(WebPressCode, CtrlAndAltWithLetters) {
  // Ctrl turns a letter into its number in the alphabet, in either case: P is the 16th letter, so
  // the low byte is 0x10. Alt keeps the letter's scan code and clears the low byte.
  const Press cases[] = {
      {"KeyA", "a", true, false, 0x1E01}, {"KeyZ", "z", true, false, 0x2C1A}, {"KeyP", "P", true, false, 0x1910},
      {"KeyA", "a", false, true, 0x1E00}, {"KeyQ", "q", false, true, 0x1000},
      // Ctrl with Enter: line feed; with Backspace: delete.
      {"Enter", "Enter", true, false, 0x1C0A}, {"Backspace", "Backspace", true, false, 0x0E7F},
      // Other keys with Ctrl or Alt: their scan code alone.
      {"Digit5", "5", true, false, 6 << 8}, {"Enter", "Enter", false, true, 28 << 8},
  };
  for (const Press& p : cases) Check(p);
}

TEST(WebPressCode, ShiftKeysWithTopRowAndFunctionKeys) {
  // Function keys have a separate range for each modifier: F1 is 59 alone, 84 with Shift and 94
  // with Ctrl. With Ctrl and Alt together Ctrl wins, as F12 shows with 138. Alt with the top row
  // goes by the key's place, so an é on Digit2 still gives 121.
  const Press cases[] = {
      // Alt with the top row: the BIOS's own codes, whatever the layout types.
      {"Digit1", "1", false, true, 120 << 8}, {"Equal", "=", false, true, 131 << 8},
      {"Digit2", "é", false, true, 121 << 8},
      {"F1", "F1", false, false, 84 << 8, true}, {"F1", "F1", true, false, 94 << 8},
      {"F10", "F10", false, true, 113 << 8},     {"F12", "F12", false, false, 136 << 8, true},
      {"F12", "F12", true, true, 138 << 8},
      // Shift with a typed character: the character decides.
      {"KeyA", "A", false, false, 0x1E41, true}, {"Tab", "Tab", false, false, 0x0F09, true},
  };
  for (const Press& p : cases) Check(p);
}

TEST(WebPressCode, OtherKeysAsScanCodeAlone) {
  // With no ASCII character to send, the key's place supplies the scan code and the low byte stays
  // 0: Digit2 gives 3 << 8 = 0x0300.
  const Press cases[] = {
      {"Digit2", "é", false, false, 3 << 8},  // a layout's non-ASCII character
      {"IntlBackslash", "Unidentified", false, false, 86 << 8},
      {"Numpad5", "Clear", false, false, 76 << 8},
      {"NumpadAdd", "Unidentified", false, false, 78 << 8},
  };
  for (const Press& p : cases) Check(p);
}

TEST(WebPressCode, NoCodeForFullscreenModifiersAndUnknownKeys) {
  // Modifier keys give 0 even while their own flag is set, as it is on the Ctrl and Alt rows.
  const Press cases[] = {
      {"F11", "F11", false, false, 0},           {"ShiftLeft", "Shift", false, false, 0},
      {"ControlRight", "Control", true, false, 0}, {"AltLeft", "Alt", false, true, 0},
      {"CapsLock", "CapsLock", false, false, 0}, {"NumLock", "NumLock", false, false, 0},
      {"MediaPlayPause", "MediaPlayPause", false, false, 0}, {"F13", "F13", false, false, 0},
      {"", "", false, false, 0},
  };
  for (const Press& p : cases) Check(p);
}

TEST(WebScanOfCode, EveryLetterAndDigitPlace) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    std::string code = std::string("Key") + c;
    // The place names use capitals while the lookup is made with small letters: for C, 'C' - 'A' +
    // 'a' is 'c'.
    EXPECT_EQ(ScanOfCode(code), platform::ScanOfChar(static_cast<char>(c - 'A' + 'a'))) << code;
  }
  for (char c = '0'; c <= '9'; ++c) {
    std::string code = std::string("Digit") + c;
    EXPECT_EQ(ScanOfCode(code), platform::ScanOfChar(c)) << code;
  }
  // Near misses must give 0: a small letter, one letter too many, and a function key number below
  // 1.
  EXPECT_EQ(ScanOfCode("Keya"), 0);
  EXPECT_EQ(ScanOfCode("KeyAB"), 0);
  EXPECT_EQ(ScanOfCode("F0"), 0);
}

}  // namespace
