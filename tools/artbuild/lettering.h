// Display lettering: the ink of our bitmap font's glyphs taken as the
// skeleton of large letters. Each inked cell is joined to its inked neighbours
// by a stroke of a rectangular pen, so stairs become clean diagonals, and the
// result is painted with a shaded face, a bevel in the scene's light, an
// outline and a drop shadow.
#pragma once
#include <string_view>
#include <vector>

#include "canvas.h"
#include "font_source.h"

namespace art {

class Mask {
 public:
  Mask(int width, int height) : width_(width), height_(height), on_(static_cast<size_t>(width) * height, 0) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_ && on_[y * width_ + x]; }
  void Set(int x, int y, bool on = true) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) on_[y * width_ + x] = on;
  }
  // Every pixel of other at (x, y) joins this mask.
  void Add(const Mask& other, int x, int y);

 private:
  int width_, height_;
  std::vector<uint8_t> on_;
};

struct LetterShape {
  double cellWidth = 4;   // pixels between the centres of neighbouring cells
  double cellHeight = 4;
  double penWidth = 4;    // size of the pen that draws the strokes
  double penHeight = 4;
  int firstRow = 0;       // glyph rows above this one are left out
};

// The letter shape of one glyph; it is as large as its strokes reach.
Mask GlyphMask(const FontGlyph& glyph, const LetterShape& shape);
// The shapes of a text, spacing pixels apart.
Mask TextMask(const FontSource& font, std::string_view text, const LetterShape& shape, int spacing);

struct LetterPaint {
  Ramp face;
  double top = 0.9;       // brightness of the face at the top and the bottom
  double bottom = 0.4;
  int bevel = 2;          // width of the lit and shaded rims
  double rim = 0.3;       // how much the rims lighten and darken
  int outline = -1;       // colour around the letters; -1 for none
  int shadow = -1;        // colour of the drop shadow; -1 for none
  int shadowX = 2;
  int shadowY = 2;
};

// Paints mask with its top-left at (x, y): shadow first, then outline, face.
void PaintLetters(Canvas& canvas, const Mask& mask, int x, int y, const LetterPaint& paint);

}  // namespace art
