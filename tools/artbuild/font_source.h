// Bitmap fonts in the game's file layout (122 glyphs of 103 bytes: width,
// height, 10 x 10 pixel bytes, a spare byte; glyph c at 103 * (c - 1)), built
// from glyphs drawn as text:
//
//   ; a comment
//   default 32                codes not given show the glyph of this code
//   lowercase capitals        lower-case codes not given show their capital
//   glyph A                   the glyph of a character ...
//   code 32                   ... or of a code, by number
//   .##.
//   #..#
//
// '#' is ink, '.' none; the glyph is as wide as its rows and as tall as their
// number (each 1..10), and ends at the next blank line.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace art {

struct FontGlyph {
  int width = 0;
  int height = 0;
  std::array<uint8_t, 100> ink{};  // row r, column k from 0 at 10 * r + k

  bool Ink(int k, int r) const { return k >= 0 && r >= 0 && k < width && r < height && ink[10 * r + k] != 0; }
};

class FontSource {
 public:
  static constexpr int Glyphs = 122;
  static constexpr int GlyphBytes = 103;

  // Throws std::runtime_error on a fault, naming the file and line.
  static FontSource Load(const std::string& path);

  const FontGlyph& Glyph(uint8_t code) const;  // codes 1..122
  bool Given(uint8_t code) const { return code >= 1 && code <= Glyphs && given_[code - 1]; }
  std::vector<uint8_t> FileBytes() const;
  void Write(const std::string& path) const;

  // As the game draws text: glyph c's first pixel at (pen + 1, y + 1), the pen
  // advancing by its width + 1.
  void Draw(Canvas& canvas, int x, int y, uint8_t colour, std::string_view text) const;
  int TextWidth(std::string_view text) const;

 private:
  std::array<FontGlyph, Glyphs> glyphs_{};
  std::array<bool, Glyphs> given_{};
};

}  // namespace art
