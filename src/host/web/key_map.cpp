#include "host/web/key_map.h"

#include "pc/pc_keys.h"

namespace platform::web {

namespace {

struct Named {
  std::string_view name;
  uint16_t code;
};

// Places of the PC's keys that type no character of their own; the rest are
// found from the US character they type.
constexpr Named PlaceScans[] = {
    {"Escape", 1},        {"Backspace", 14},     {"Tab", 15},          {"Enter", 28},
    {"ControlLeft", 29},  {"ControlRight", 29},  {"ShiftLeft", 42},    {"ShiftRight", 54},
    {"NumpadMultiply", 55}, {"AltLeft", 56},     {"AltRight", 56},     {"CapsLock", 58},
    {"NumLock", 69},      {"ScrollLock", 70},    {"Numpad7", 71},      {"Numpad8", 72},
    {"Numpad9", 73},      {"NumpadSubtract", 74}, {"Numpad4", 75},     {"Numpad5", 76},
    {"Numpad6", 77},      {"NumpadAdd", 78},     {"Numpad1", 79},      {"Numpad2", 80},
    {"Numpad3", 81},      {"Numpad0", 82},       {"NumpadDecimal", 83}, {"IntlBackslash", 86},
    {"NumpadEnter", 28},  {"NumpadDivide", 53},  {"Home", 71},         {"ArrowUp", 72},
    {"PageUp", 73},       {"ArrowLeft", 75},     {"ArrowRight", 77},   {"End", 79},
    {"ArrowDown", 80},    {"PageDown", 81},      {"Insert", 82},       {"Delete", 83},
    {"F11", 133},         {"F12", 134},
};

// The US character at each punctuation place.
constexpr Named PlaceChars[] = {
    {"Minus", '-'},      {"Equal", '='},       {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'},  {"Quote", '\''},      {"Backquote", '`'},   {"Backslash", '\\'},
    {"Comma", ','},      {"Period", '.'},      {"Slash", '/'},       {"Space", ' '},
};

template <size_t N>
uint16_t Find(const Named (&table)[N], std::string_view name) {
  for (const Named& n : table)
    if (n.name == name) return n.code;
  return 0;
}

// "KeyA".."KeyZ" as 'a'..'z', "Digit0".."Digit9" as '0'..'9'; 0 otherwise.
char PlaceChar(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
  return static_cast<char>(Find(PlaceChars, code));
}

// F1..F10 by the DOM's `code`; 0 for anything else.
uint16_t FunctionKey(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 10 ? KeyF(n) : 0;
}

}  // namespace

uint8_t ScanOfCode(std::string_view code) {
  if (char c = PlaceChar(code)) return ScanOfChar(c);
  if (uint16_t f = FunctionKey(code)) return static_cast<uint8_t>(f >> 8);
  return static_cast<uint8_t>(Find(PlaceScans, code));
}

uint16_t PressCode(std::string_view code, std::string_view key, bool shift, bool ctrl, bool alt) {
  // F11 is the page's fullscreen key.
  if (code == "F11") return 0;
  // The DOM's `key` is what the layout types (a digit from the keypad with Num
  // Lock on, "ArrowUp" with it off); with Ctrl or Alt the key stands for the
  // US key's letter at its place, whatever the layout makes of the pair.
  char c = 0;
  if (ctrl || alt) c = PlaceChar(code);
  else if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') c = key[0];
  return PressKeyCode(ScanOfCode(code), c, HeldShift(shift, ctrl, alt)).value_or(0);
}

}  // namespace platform::web
