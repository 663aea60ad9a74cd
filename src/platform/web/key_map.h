// Browser keys as the PC's BIOS delivers them: a key code of scan << 8 | char.
// A key press comes as the DOM's KeyboardEvent: `code` names the physical key
// (its place on a US keyboard), `key` what it types in the player's layout.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform::web {

// The PC scan code of the key at a DOM `code` place; 0 for a place the PC
// keyboard has no key at.
uint8_t ScanOfCode(std::string_view code);

// The code of a key press, as the BIOS gives it:
//  - keys with a BIOS code of their own (Enter, Escape, Backspace, Tab, the
//    arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F10, F12), also from the
//    keypad when Num Lock is off (the DOM's `key` names them then);
//  - Ctrl+letter: char 1..26; Alt+letter: char 0 with the letter's scan code;
//  - a printable ASCII character typed: that character with the scan code of
//    the US key that types it;
//  - any other key the PC has: char 0 with its scan code.
// 0 for F11 (the page's fullscreen key), for Shift, Ctrl, Alt and the lock
// keys alone, which put nothing in the BIOS's buffer, and for keys the PC
// does not have.
uint16_t PressCode(std::string_view code, std::string_view key, bool ctrl, bool alt);

}  // namespace platform::web
