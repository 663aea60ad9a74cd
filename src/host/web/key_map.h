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

// The code of a key press by the BIOS's rules (PressKeyCode), from the scan
// code of its place and the character its `key` types; with Ctrl or Alt, from
// the US letter or digit at its place. 0 for F11 (the page's fullscreen key),
// for Shift, Ctrl, Alt and the lock keys alone, which put nothing in the
// BIOS's buffer, and for keys the PC does not have.
uint16_t PressCode(std::string_view code, std::string_view key, bool shift, bool ctrl, bool alt);

}  // namespace platform::web
