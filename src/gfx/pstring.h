// Length-prefixed strings of fixed capacity: a length byte and that many
// character bytes. Each byte of a text selects a glyph of the loaded font.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

template <uint8_t Capacity>
struct PString {
  uint8_t Length = 0;
  char Chars[Capacity] = {};

  PString() = default;
  // Longer texts keep their first Capacity characters.
  PString(std::string_view text) { Assign(text); }  // NOLINT: converts like the language's strings

  void Assign(std::string_view text) {
    Length = static_cast<uint8_t>(text.size() < Capacity ? text.size() : Capacity);
    std::memcpy(Chars, text.data(), Length);
    std::memset(Chars + Length, 0, Capacity - Length);
  }
  // Appends one character; false (nothing changes) when the string is full.
  bool Append(char c) {
    if (Length >= Capacity) return false;
    Chars[Length++] = c;
    return true;
  }
  // Drops the last character; nothing happens when the string is empty.
  void DropLast() {
    if (Length > 0) Chars[--Length] = 0;
  }
  std::string_view View() const { return {Chars, Length}; }
  operator std::string_view() const { return View(); }  // NOLINT
  bool Empty() const { return Length == 0; }
};

template <uint8_t A, uint8_t B>
bool operator==(const PString<A>& a, const PString<B>& b) {
  return a.View() == b.View();
}

using String255 = PString<255>;
