// Host keys to the BIOS's key codes (scan << 8 | char).
#include <gtest/gtest.h>

#include "host/sdl/key_map.h"

using namespace platform::sdl;

namespace {

// The position of a key of the US layout (SDL's own lookup needs its video
// started).
SDL_Scancode UsPosition(SDL_Keycode key) {
  // Keys without a character are their scancode with bit 30 set: F1 is 0x4000003A, and clearing
  // the bit leaves 0x3A, SDL_SCANCODE_F1.
  if (key & SDLK_SCANCODE_MASK) return static_cast<SDL_Scancode>(key & ~SDLK_SCANCODE_MASK);
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - SDLK_a));
  // 1 to 9 run in step in both numberings, but 0 comes before 1 as a keycode and after 9 as a
  // scancode, so it needs its own case below.
  if (key >= SDLK_1 && key <= SDLK_9) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - SDLK_1));
  switch (key) {
    case SDLK_0: return SDL_SCANCODE_0;
    case SDLK_RETURN: return SDL_SCANCODE_RETURN;
    case SDLK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case SDLK_BACKSPACE: return SDL_SCANCODE_BACKSPACE;
    case SDLK_TAB: return SDL_SCANCODE_TAB;
    case SDLK_SPACE: return SDL_SCANCODE_SPACE;
    case SDLK_EQUALS: return SDL_SCANCODE_EQUALS;
    case SDLK_SLASH: return SDL_SCANCODE_SLASH;
    // SDLK_DELETE ends here: it is the character 0x7F, without the bit. The table below still
    // expects 83 << 8 for it, so PressCode has to tell that key by its keycode, not its position.
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

// For keys where the US layout gives the position. Tests of other layouts call PressCode
// themselves, since a z here would land on the US z key.
KeyPress Press(SDL_Keycode key, uint16_t mod = KMOD_NONE) { return PressCode(UsPosition(key), key, mod); }

TEST(SdlPressCode, KeysWithTheirOwnCodes) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    uint16_t code;
  };
  // The scan code is the high byte, the character the low one: Ctrl+P is 0x19 and 16, p being the
  // 16th letter. A modifier can change the high byte as well: F1 is 59, with Shift 84, with Ctrl
  // 94. Shift held along with Ctrl makes no difference to z, which gives 0x2C and 26.
  const Case cases[] = {
      {SDLK_RETURN, KMOD_NONE, 0x1C0D},   {SDLK_KP_ENTER, KMOD_NUM, 0x1C0D}, {SDLK_BACKSPACE, KMOD_NONE, 0x0E08},
      {SDLK_ESCAPE, KMOD_NONE, 0x011B},   {SDLK_TAB, KMOD_NONE, 0x0F09},     {SDLK_UP, KMOD_NONE, 72 << 8},
      {SDLK_DOWN, KMOD_NONE, 80 << 8},    {SDLK_LEFT, KMOD_NONE, 75 << 8},   {SDLK_RIGHT, KMOD_NONE, 77 << 8},
      {SDLK_HOME, KMOD_NONE, 71 << 8},    {SDLK_END, KMOD_NONE, 79 << 8},    {SDLK_PAGEUP, KMOD_NONE, 73 << 8},
      {SDLK_PAGEDOWN, KMOD_NONE, 81 << 8}, {SDLK_INSERT, KMOD_NONE, 82 << 8}, {SDLK_DELETE, KMOD_NONE, 83 << 8},
      {SDLK_F1, KMOD_NONE, 59 << 8},      {SDLK_F10, KMOD_NONE, 68 << 8},    {SDLK_F11, KMOD_NONE, 133 << 8},
      {SDLK_F1, KMOD_LSHIFT, 84 << 8},    {SDLK_F1, KMOD_RCTRL, 94 << 8},    {SDLK_F10, KMOD_LALT, 113 << 8},
      {SDLK_F11, KMOD_LSHIFT, 135 << 8},  {SDLK_F11, KMOD_LCTRL, 137 << 8},  {SDLK_F11, KMOD_LALT, 139 << 8},
      // Ctrl with a letter: its control character; Alt: no character.
      {SDLK_a, KMOD_LCTRL, 0x1E01},       {SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, 0x2C1A},
      {SDLK_p, KMOD_LCTRL, 0x1910},       {SDLK_a, KMOD_LALT, 0x1E00},       {SDLK_q, KMOD_RALT, 0x1000},
      {SDLK_1, KMOD_LALT, 120 << 8},      {SDLK_EQUALS, KMOD_LALT, 131 << 8},
      // Ctrl with Enter: line feed; with Backspace: delete.
      {SDLK_RETURN, KMOD_LCTRL, 0x1C0A},  {SDLK_BACKSPACE, KMOD_RCTRL, 0x0E7F},
      // Ctrl or Alt with a key the BIOS has no code for: 0 and the key's.
      {SDLK_1, KMOD_LCTRL, 2 << 8},       {SDLK_SPACE, KMOD_LALT, 57 << 8},  {SDLK_SLASH, KMOD_LCTRL, 53 << 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.key) << " mod " << c.mod);
    const KeyPress press = Press(c.key, c.mod);
    EXPECT_TRUE(press.coded);
    EXPECT_EQ(press.code, c.code);
    EXPECT_FALSE(press.byText) << "text that follows belongs to this code";
  }
}

TEST(SdlPressCode, KeysThatTypeGiveTheirPositionUnlessTextComes) {
  struct Case {
    const char* name;
    SDL_Scancode position;
    SDL_Keycode key;
    uint16_t mod;
    uint8_t scan;
  };
  constexpr SDL_Keycode ECaron = 0x11B, SCaron = 0x161;
  // The position decides the scan code, not the letter: the German z gives 21, the US y key's,
  // where z's own is 44. Where no scan code applies the code is 0 but the press still counts as a
  // key. Keypad 8 with Num Lock is such a case, while keypad 5 gives 76 either way.
  const Case cases[] = {
      {"a", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 30},
      {"Shift+1", SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, 2},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, 57},
      {"ě on the 2 key of a Czech layout", SDL_SCANCODE_2, ECaron, KMOD_NONE, 3},
      {"š on the 3 key", SDL_SCANCODE_3, SCaron, KMOD_NONE, 4},
      {"z on the y key of a German layout", SDL_SCANCODE_Y, SDLK_z, KMOD_NONE, 21},
      {"the ISO key beside the left Shift", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, 86},
      {"keypad 5 with Num Lock", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM, 76},
      {"keypad 5 without", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, 76},
      {"keypad 8 with Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, 0},
      {"F13, which the PC lacks", SDL_SCANCODE_F13, SDLK_F13, KMOD_NONE, 0},
      {"a key unknown to SDL", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, 0},
      {"the menu key", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, KMOD_NONE, 93},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyPress press = PressCode(c.position, c.key, c.mod);
    EXPECT_TRUE(press.coded) << "every key gives a code";
    EXPECT_EQ(press.code, c.scan << 8) << "char 0 and the scan code of the key's position";
    EXPECT_TRUE(press.byText);
  }
}

TEST(SdlPressCode, LayoutLettersWithCtrlAndAlt) {
  // A letter from a to z goes by the letter, even on another key; by position the first would be
  // Ctrl+Y, 0x1519. The other two characters lie outside that range and fall back to the key's
  // position.
  constexpr SDL_Keycode ECaron = 0x11B;
  // A Czech layout's z on the US y key: Ctrl+Z by the letter; Alt with ě
  // (the 2 key): the top row's Alt code.
  EXPECT_EQ(PressCode(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL).code, 0x2C1A);
  EXPECT_EQ(PressCode(SDL_SCANCODE_2, ECaron, KMOD_LALT).code, 121 << 8);
  // A Cyrillic letter on the US f key: Ctrl+F.
  EXPECT_EQ(PressCode(SDL_SCANCODE_F, 0x430, KMOD_LCTRL).code, 0x2106);
}

TEST(SdlPressCode, ModifiersAloneGiveNothing) {
  // Pause too: the PC holds the machine and buffers nothing.
  const SDL_Keycode keys[] = {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL,    SDLK_RCTRL,        SDLK_LALT,
                              SDLK_RALT,   SDLK_LGUI,   SDLK_RGUI,     SDLK_MODE,         SDLK_CAPSLOCK,
                              SDLK_NUMLOCKCLEAR,        SDLK_SCROLLLOCK, SDLK_PAUSE};
  // coded is what tells these from a key with no scan code, such as F13, which is coded with code
  // 0.
  for (SDL_Keycode key : keys) EXPECT_FALSE(Press(key).coded) << SDL_GetKeyName(key);
}

TEST(SdlPressCode, KeypadMovesOnlyWithNumLockOff) {
  struct Case {
    SDL_Keycode key;
    uint16_t code;
  };
  // Keypad 5 is left out, as it has no move: it is byText with Num Lock on or off, as the table of
  // typing keys shows.
  const Case cases[] = {{SDLK_KP_8, 72 << 8}, {SDLK_KP_2, 80 << 8}, {SDLK_KP_4, 75 << 8}, {SDLK_KP_6, 77 << 8},
                        {SDLK_KP_7, 71 << 8}, {SDLK_KP_1, 79 << 8}, {SDLK_KP_9, 73 << 8}, {SDLK_KP_3, 81 << 8},
                        {SDLK_KP_0, 82 << 8}, {SDLK_KP_PERIOD, 83 << 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    EXPECT_EQ(Press(c.key).code, c.code);
    EXPECT_FALSE(Press(c.key).byText);
    EXPECT_TRUE(Press(c.key, KMOD_NUM).byText) << "a digit, as text";
  }
}

TEST(SdlTextCodes, CharactersAsTypedWithTheirUsScanCodes) {
  struct Case {
    const char* text;
    std::vector<uint16_t> codes;
  };
  // Shift shows in the character alone: a and A share 0x1E, 1 and ! share 0x02. A longer text
  // gives its codes in order, so Ok is O, 0x184F, then k, 0x256B.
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

TEST(SdlTextCodes, EveryPrintableCharacterHasAKey) {
  for (int c = ' '; c <= '~'; ++c) {
    char text[2] = {static_cast<char>(c), 0};
    std::vector<uint16_t> codes = TextCodes(text);
    ASSERT_EQ(codes.size(), 1u) << c;
    EXPECT_EQ(codes[0] & 0xFF, c);
    EXPECT_NE(codes[0] >> 8, 0) << "no scan code for '" << text << "'";
  }
}

TEST(SdlTextCodes, WhatThePcCannotTypeIsStillAKey) {
  // One 0 stands for one character, not one byte: é is two bytes, € three, the emoji four. The !
  // also ends the hex escape, which would take in a hex digit placed straight after it.
  EXPECT_EQ(TextCodes("H\xC3\xA9!"), (std::vector<uint16_t>{0x2348, 0, 0x0221}));  // é
  EXPECT_EQ(TextCodes("\xC4\x9B\xC5\xA1"), (std::vector<uint16_t>{0, 0}));          // ěš
  EXPECT_EQ(TextCodes("\xE2\x82\xAC"), std::vector<uint16_t>{0});                   // €
  EXPECT_EQ(TextCodes("\xF0\x9F\x98\x80"), std::vector<uint16_t>{0});               // an emoji
  // Control characters give no code at all, not even 0: Tab already has 0x0F09 from its key press,
  // and a second code here would type it twice.
  EXPECT_EQ(TextCodes("\t\x7F"), std::vector<uint16_t>{});
  EXPECT_EQ(TextCodes(""), std::vector<uint16_t>{});
}

TEST(SdlHotkeys, AltEnterF12AndF9AreTheWindowsOwn) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    Hotkey hotkey;
  };
  // Enter needs Alt, on either side, and Ctrl does not count; F12 is taken with Shift held too,
  // and F9 with Ctrl. F10 and F11 beside them are no hotkeys and keep the codes PressCode gives
  // them.
  const Case cases[] = {
      {SDLK_F12, KMOD_NONE, Hotkey::Screenshot},         {SDLK_F12, KMOD_LSHIFT, Hotkey::Screenshot},
      {SDLK_RETURN, KMOD_LALT, Hotkey::ToggleFullscreen}, {SDLK_RETURN, KMOD_RALT, Hotkey::ToggleFullscreen},
      {SDLK_KP_ENTER, KMOD_LALT, Hotkey::ToggleFullscreen}, {SDLK_RETURN, KMOD_NONE, Hotkey::None},
      {SDLK_RETURN, KMOD_LCTRL, Hotkey::None},             {SDLK_a, KMOD_LALT, Hotkey::None},
      {SDLK_F11, KMOD_NONE, Hotkey::None},                 {SDLK_F9, KMOD_NONE, Hotkey::ToggleSound},
      {SDLK_F9, KMOD_LCTRL, Hotkey::ToggleSound},          {SDLK_F10, KMOD_NONE, Hotkey::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HotkeyOf(c.key, c.mod), c.hotkey) << SDL_GetKeyName(c.key) << " mod " << c.mod;
}

}  // namespace
