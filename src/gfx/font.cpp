#include "gfx/font.h"

#include <cstring>
#include <string>

#include "gfx/screen.h"
#include "pc/file.h"
#include "pc/process.h"

Font CurrentFont;

void LoadFont(std::string_view name) {
  const std::string path(name);
  const platform::FileHandle file = platform::FileOpen(path);
  if (file == platform::NoFile) platform::RunError(2, "file not found: " + path);
  // Read into a staging record, so a short file leaves the loaded font whole
  // until the program ends.
  static Font incoming;
  uint32_t got = 0;
  if (!platform::FileRead(file, &incoming, FontFileBytes, got)) {
    platform::FileClose(file);
    platform::RunError(100, "disk read error: reading " + path);
  }
  if (got != FontFileBytes) {
    platform::FileClose(file);
    platform::RunError(100, "disk read error: font file " + path + " is shorter than 12566 bytes");
  }
  if (!platform::FileClose(file)) platform::RunError(100, "disk read error: closing " + path);
  std::memcpy(&CurrentFont, &incoming, sizeof CurrentFont);
}

namespace {

// Font files are outside input; the drawing loop relies on a glyph's width
// and height lying in 1..10. A stored value above 10 is taken as 10 (the
// glyph's cell holds only 10 x 10 pixels); a value of 0 draws nothing. The pen
// advances by the width so taken + 1, so no glyph moves the pen by more than
// 11. A code without a glyph (0, or above 122) draws nothing and does not
// move the pen.
const Glyph* GlyphOf(uint8_t code) {
  if (code < 1 || code > FontGlyphs) return nullptr;
  return &CurrentFont.Glyphs[code - 1];
}
int Clamp10(uint8_t v) { return v > 10 ? 10 : v; }

}  // namespace

void DrawGlyph(int16_t x, int16_t y, uint8_t colour, uint8_t code, uint8_t clipped) {
  const Glyph* g = GlyphOf(code);
  if (g == nullptr || (clipped != Unclipped && clipped != Clipped)) return;
  const int width = Clamp10(g->Width), height = Clamp10(g->Height);
  for (int r = 1; r <= height; ++r) {
    for (int k = 1; k <= width; ++k) {
      if (g->Pixels[10 * (r - 1) + (k - 1)] == 0) continue;
      // 16-bit sums, as the coordinates are 16-bit.
      const int16_t px = static_cast<int16_t>(x + k), py = static_cast<int16_t>(y + r);
      if (clipped == Clipped)
        PutPixelClipped(static_cast<uint16_t>(px), static_cast<uint16_t>(py), colour);
      else
        PutPixel(px, py, colour);
    }
  }
}

void DrawText(int16_t x, int16_t y, uint8_t colour, std::string_view text, uint8_t clipped) {
  int16_t pen = x;
  for (char ch : text) {
    const uint8_t code = static_cast<uint8_t>(ch);
    const Glyph* g = GlyphOf(code);
    if (g == nullptr) continue;
    DrawGlyph(pen, y, colour, code, clipped);
    pen = static_cast<int16_t>(pen + Clamp10(g->Width) + 1);
  }
}

void ResetFont() {
  CurrentFont = Font{};
}
