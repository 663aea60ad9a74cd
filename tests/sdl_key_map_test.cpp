// Host keys to the BIOS's key codes (scan << 8 | char).
#include <gtest/gtest.h>

#include "platform/sdl/key_map.h"

using namespace platform::sdl;

namespace {

// The low byte is the character and is zero for keys that have none: Up is 72 << 8, or 0x4800.
// Enter, Backspace, Escape and Tab do carry one, as in 0x0F09 for Tab, whose character is 9.
TEST(SdlPressCode, KeysWithoutPrintableCharacters) {
  struct Case {
    SDL_Keycode key;
    uint16_t code;
  };
  const Case cases[] = {
      {SDLK_RETURN, 0x1C0D},   {SDLK_KP_ENTER, 0x1C0D}, {SDLK_BACKSPACE, 0x0E08}, {SDLK_ESCAPE, 0x011B},
      {SDLK_TAB, 0x0F09},      {SDLK_UP, 72 << 8},      {SDLK_DOWN, 80 << 8},     {SDLK_LEFT, 75 << 8},
      {SDLK_RIGHT, 77 << 8},   {SDLK_HOME, 71 << 8},    {SDLK_END, 79 << 8},      {SDLK_PAGEUP, 73 << 8},
      {SDLK_PAGEDOWN, 81 << 8}, {SDLK_INSERT, 82 << 8}, {SDLK_DELETE, 83 << 8},   {SDLK_F1, 59 << 8},
      {SDLK_F2, 60 << 8},      {SDLK_F5, 63 << 8},      {SDLK_F9, 67 << 8},       {SDLK_F10, 68 << 8},
      {SDLK_F11, 133 << 8},
  };
  for (const Case& c : cases) EXPECT_EQ(PressCode(c.key, KMOD_NONE), c.code) << SDL_GetKeyName(c.key);
}

// Zero means no code. A letter that gave one here as well as through TextCodes would count twice
// for one press.
TEST(SdlPressCode, PrintableAndOtherKeysGiveNothing) {
  // Printable keys come as text; modifiers, F12 and keys the PC lacks give no code.
  const SDL_Keycode keys[] = {SDLK_a, SDLK_p, SDLK_1, SDLK_SPACE, SDLK_MINUS, SDLK_LSHIFT, SDLK_LALT,
                              SDLK_CAPSLOCK, SDLK_F12, SDLK_F13, SDLK_MENU, SDLK_PRINTSCREEN};
  for (SDL_Keycode key : keys) EXPECT_EQ(PressCode(key, KMOD_NONE), 0) << SDL_GetKeyName(key);
}

// With Num Lock off the keypad gives the same codes as the separate cursor keys: keypad 8 and Up
// are both 72 << 8.
TEST(SdlPressCode, KeypadMovesOnlyWithNumLockOff) {
  struct Case {
    SDL_Keycode key;
    uint16_t code;
  };
  const Case cases[] = {{SDLK_KP_8, 72 << 8}, {SDLK_KP_2, 80 << 8}, {SDLK_KP_4, 75 << 8}, {SDLK_KP_6, 77 << 8},
                        {SDLK_KP_7, 71 << 8}, {SDLK_KP_1, 79 << 8}, {SDLK_KP_9, 73 << 8}, {SDLK_KP_3, 81 << 8},
                        {SDLK_KP_0, 82 << 8}, {SDLK_KP_PERIOD, 83 << 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(PressCode(c.key, KMOD_NONE), c.code) << SDL_GetKeyName(c.key);
    EXPECT_EQ(PressCode(c.key, KMOD_NUM), 0) << SDL_GetKeyName(c.key);  // a digit, as text
  }
  // Keypad Enter types no digit, so Num Lock must not silence it.
  EXPECT_EQ(PressCode(SDLK_KP_ENTER, KMOD_NUM), 0x1C0D);
}

// No shift state is passed in: the character alone picks the scan code. 'a' and 'A' share scan
// code 0x1E and differ only in the low byte, 0x61 against 0x41. A text of several characters gives
// its codes in order.
TEST(SdlTextCodes, CharactersAsTypedWithTheirUsScanCodes) {
  struct Case {
    const char* text;
    std::vector<uint16_t> codes;
  };
  const Case cases[] = {
      {"a", {0x1E61}},
      {"A", {0x1E41}},
      {"p", {0x1970}},
      {"P", {0x1950}},
      {"z", {0x2C7A}},
      {"1", {0x0231}},
      {"!", {0x0221}},
      {"0", {0x0B30}},
      {" ", {0x3920}},
      {"~", {0x297E}},
      {"\\", {0x2B5C}},
      {"?", {0x353F}},
      {"Ok", {0x184F, 0x256B}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextCodes(c.text), c.codes) << c.text;
  }
}

// Walks the 95 characters from 0x20 to 0x7E, so a gap in the mapping shows up even for characters
// the table above leaves out.
TEST(SdlTextCodes, EveryPrintableCharacterHasAKey) {
  for (int c = ' '; c <= '~'; ++c) {
    char text[2] = {static_cast<char>(c), 0};
    std::vector<uint16_t> codes = TextCodes(text);
    // Must stop here on failure, since codes[0] does not exist in an empty result.
    ASSERT_EQ(codes.size(), 1u) << c;
    EXPECT_EQ(codes[0] & 0xFF, c);
    EXPECT_NE(codes[0] >> 8, 0) << "no scan code for '" << text << "'";
  }
}

// The text is UTF-8, and a character outside ASCII is dropped with all its bytes while its
// neighbours stay: three characters go in and two codes come out. Control characters are dropped
// as well; Tab gets its code from PressCode instead.
TEST(SdlTextCodes, DropsWhatThePcCannotType) {
  EXPECT_EQ(TextCodes("H\xC3\xA9!"), (std::vector<uint16_t>{0x2348, 0x0221}));  // é dropped
  EXPECT_EQ(TextCodes("\xE2\x82\xAC"), std::vector<uint16_t>{});              // €
  EXPECT_EQ(TextCodes("\t\x7F"), std::vector<uint16_t>{});
  EXPECT_EQ(TextCodes(""), std::vector<uint16_t>{});
}

// Either Alt key will do for Enter, but Ctrl will not, and Shift does not stop F12. F11 stays free
// because PressCode gives it a code of its own, whereas F12 has none there.
TEST(SdlHotkeys, AltEnterAndF12AreTheWindowsOwn) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    Hotkey hotkey;
  };
  const Case cases[] = {
      {SDLK_F12, KMOD_NONE, Hotkey::Screenshot},         {SDLK_F12, KMOD_LSHIFT, Hotkey::Screenshot},
      {SDLK_RETURN, KMOD_LALT, Hotkey::ToggleFullscreen}, {SDLK_RETURN, KMOD_RALT, Hotkey::ToggleFullscreen},
      {SDLK_KP_ENTER, KMOD_LALT, Hotkey::ToggleFullscreen}, {SDLK_RETURN, KMOD_NONE, Hotkey::None},
      {SDLK_RETURN, KMOD_LCTRL, Hotkey::None},             {SDLK_a, KMOD_LALT, Hotkey::None},
      {SDLK_F11, KMOD_NONE, Hotkey::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HotkeyOf(c.key, c.mod), c.hotkey) << SDL_GetKeyName(c.key) << " mod " << c.mod;
}

}  // namespace
