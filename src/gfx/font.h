// Bitmap fonts: 122 glyphs of 103 bytes (width, height, 10 x 10 pixel bytes,
// one spare byte). One font is loaded at a time; a text byte c draws glyph c.
#pragma once
#include <cstdint>
#include <string_view>

struct Glyph {
  uint8_t Width;
  uint8_t Height;
  uint8_t Pixels[100];  // row r, column k (both from 1) at 10 * (r - 1) + (k - 1); non-zero = ink
  uint8_t Spare;
};
static_assert(sizeof(Glyph) == 103);

inline constexpr int FontGlyphs = 122;
inline constexpr uint32_t FontFileBytes = FontGlyphs * sizeof(Glyph);  // 12566

struct Font {
  Glyph Glyphs[FontGlyphs];  // glyph c (1..122) at index c - 1
};

extern Font CurrentFont;

// Reads a font file into CurrentFont. A file that cannot be opened ends the
// program with run-time error 2, one shorter than 12566 bytes with 100.
void LoadFont(std::string_view name);
// DrawGlyph's and DrawText's clipped: Clipped draws only inside ClipRect.
inline constexpr uint8_t Unclipped = 0;
inline constexpr uint8_t Clipped = 1;

// Draws one glyph with its first pixel at (x + 1, y + 1).
void DrawGlyph(int16_t x, int16_t y, uint8_t colour, uint8_t code, uint8_t clipped);
// Draws the text from pen x, advancing by each glyph's width + 1. From font
// files outside the format's limits: a width or height above 10 counts as 10,
// one of 0 draws nothing (advance 1); a code without a glyph (0, 123..255)
// draws nothing and does not move the pen.
void DrawText(int16_t x, int16_t y, uint8_t colour, std::string_view text, uint8_t clipped);

// No font loaded, as at program start.
void ResetFont();
