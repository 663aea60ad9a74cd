// The PC keyboard's key codes as the BIOS delivers them: the scan code in the
// high byte, the character code in the low byte (0 for a key that has none).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

constexpr uint16_t PcKey(uint8_t scan, uint8_t character) { return static_cast<uint16_t>(scan << 8 | character); }

inline constexpr uint16_t KeyEscape = PcKey(1, 27);
inline constexpr uint16_t KeyBackspace = PcKey(14, 8);
inline constexpr uint16_t KeyTab = PcKey(15, 9);
inline constexpr uint16_t KeyEnter = PcKey(28, 13);
inline constexpr uint16_t KeyHome = PcKey(71, 0);
inline constexpr uint16_t KeyUp = PcKey(72, 0);
inline constexpr uint16_t KeyPgUp = PcKey(73, 0);
inline constexpr uint16_t KeyLeft = PcKey(75, 0);
inline constexpr uint16_t KeyRight = PcKey(77, 0);
inline constexpr uint16_t KeyEnd = PcKey(79, 0);
inline constexpr uint16_t KeyDown = PcKey(80, 0);
inline constexpr uint16_t KeyPgDn = PcKey(81, 0);
inline constexpr uint16_t KeyIns = PcKey(82, 0);
inline constexpr uint16_t KeyDel = PcKey(83, 0);
inline constexpr uint16_t KeyF11 = PcKey(133, 0);

// The shift key held with a function key or letter; the BIOS gives each its
// own code.
enum class KeyShift { None, Shift, Ctrl, Alt };

// The shift key that counts when several are held: the BIOS tests Ctrl, then
// Alt, then Shift.
constexpr KeyShift HeldShift(bool shift, bool ctrl, bool alt) {
  if (ctrl) return KeyShift::Ctrl;
  if (alt) return KeyShift::Alt;
  return shift ? KeyShift::Shift : KeyShift::None;
}

// F1..F12, alone or with a shift key: F1..F10 have the scan codes 59..68, with
// Shift 84..93, Ctrl 94..103, Alt 104..113; F11 133, 135, 137, 139; F12 134,
// 136, 138, 140.
constexpr uint16_t KeyF(int n, KeyShift shift = KeyShift::None) {
  const int with = static_cast<int>(shift);
  if (n >= 11) return PcKey(static_cast<uint8_t>(133 + (n - 11) + 2 * with), 0);
  constexpr uint8_t First[] = {59, 84, 94, 104};
  return PcKey(static_cast<uint8_t>(First[with] + n - 1), 0);
}

// The scan code of the US key that types a printable ASCII character; 0 for
// any other character.
constexpr uint8_t ScanOfChar(char c) {
  constexpr std::string_view Rows[][2] = {
      {"1234567890-=", "!@#$%^&*()_+"},  // scan 2..13
      {"qwertyuiop[]", "QWERTYUIOP{}"},  // 16..27
      {"asdfghjkl;'`", "ASDFGHJKL:\"~"},  // 30..41
      {"\\zxcvbnm,./", "|ZXCVBNM<>?"},  // 43..53
  };
  constexpr uint8_t FirstScan[] = {2, 16, 30, 43};
  if (c == ' ') return 57;
  for (int row = 0; row < 4; ++row)
    for (const std::string_view& keys : Rows[row])
      if (size_t at = keys.find(c); at != std::string_view::npos) return static_cast<uint8_t>(FirstScan[row] + at);
  return 0;
}

// The code of a typed printable ASCII character.
constexpr uint16_t KeyOfChar(char c) { return PcKey(ScanOfChar(c), static_cast<uint8_t>(c)); }

// Ctrl with a letter a..z: its control character 1..26.
constexpr uint16_t KeyCtrlLetter(char letter) {
  return PcKey(ScanOfChar(letter), static_cast<uint8_t>(letter - 'a' + 1));
}

// Alt with a letter a..z (no character, the letter's scan code) or with a key
// of the top row 1..= (no character, scan codes 120..131); 0 for any other.
constexpr uint16_t KeyAltOf(char c) {
  if (c >= 'a' && c <= 'z') return PcKey(ScanOfChar(c), 0);
  constexpr std::string_view TopRow = "1234567890-=";
  if (size_t at = TopRow.find(c); at != std::string_view::npos) return PcKey(static_cast<uint8_t>(120 + at), 0);
  return 0;
}

// What the BIOS puts in its keyboard buffer for a press of the key with scan
// code `scan` (0 for a key the PC keyboard lacks) while `shift` is held.
// `character` is the printable ASCII character the press types in the
// player's layout, or, with Ctrl or Alt held, the one the key stands for; 0
// for none, or when the host tells it only after the press. The machines map
// their host's keys to these three; the rules follow the BIOS's:
//  - Shift, Ctrl, Alt, the lock keys and the Windows keys alone: nothing;
//  - F1..F12: their codes alone or with Shift, Ctrl or Alt (KeyF);
//  - Ctrl with a letter: its control character 1..26 (KeyCtrlLetter);
//  - Alt with a letter or a top-row key: no character and a scan code
//    (KeyAltOf);
//  - Enter, Escape, Backspace and Tab: with their characters; with Ctrl,
//    Enter gives 10 (line feed) and Backspace 127 (delete); otherwise with
//    Ctrl or Alt, 0 and their scan codes;
//  - a character typed without Ctrl or Alt: that character with the scan code
//    of the US key that types it (KeyOfChar);
//  - any other key: 0 and its scan code.
std::optional<uint16_t> PressKeyCode(uint8_t scan, char character, KeyShift shift);

}  // namespace platform
