/*
 * Builds large letters in two stages, shape and then colour. GlyphMask turns inked cells into line
 * segments and marks each pixel whose centre the pen covers along one of them; TextMask sets those
 * masks side by side in one. PaintLetters works from that mask alone, so edges, bevel and shadow
 * follow the joined shape, not single glyphs.
 */
#include "lettering.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

struct Segment {
  double ax, ay, bx, by;
};

// Whether the segment meets the axis-aligned box of half-size (hx, hy)
// around (x, y): the point lies within a rectangular pen's stroke.
bool SegmentMeetsBox(const Segment& s, double x, double y, double hx, double hy) {
  // t0 to t1 is the part of the segment still inside the box, narrowed axis by axis. For (2, 2) to
  // (6, 2) and a box of half-size 2 around (4.5, 0.5), x leaves 0.125 to 1 and y passes, so they
  // meet.
  double t0 = 0, t1 = 1;
  const double d[2] = {s.bx - s.ax, s.by - s.ay};
  const double a[2] = {s.ax, s.ay};
  const double lo[2] = {x - hx, y - hy}, hi[2] = {x + hx, y + hy};
  for (int k = 0; k < 2; ++k) {
    // Avoids dividing by zero when the segment doesn't move along this axis; single dots come here
    // for both axes.
    if (d[k] == 0) {
      if (a[k] < lo[k] || a[k] > hi[k]) return false;
      continue;
    }
    double u = (lo[k] - a[k]) / d[k], v = (hi[k] - a[k]) / d[k];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

// Only adds pixels, and Set drops those outside, so other may overhang the edges.
void Mask::Add(const Mask& other, int x, int y) {
  for (int j = 0; j < other.Height(); ++j)
    for (int i = 0; i < other.Width(); ++i)
      if (other.At(i, j)) Set(x + i, y + j);
}

Mask GlyphMask(const FontGlyph& glyph, const LetterShape& shape) {
  const int rows = std::max(1, glyph.height - shape.firstRow);
  // Half a pen of offset puts the first stroke's outer edge at 0: with the default sizes, centres
  // lie at 2, 6, 10.
  auto cx = [&](int k) { return shape.penWidth / 2 + k * shape.cellWidth; };
  auto cy = [&](int r) { return shape.penHeight / 2 + (r - shape.firstRow) * shape.cellHeight; };
  auto ink = [&](int k, int r) { return r >= shape.firstRow && glyph.Ink(k, r); };

  std::vector<Segment> strokes;
  for (int r = shape.firstRow; r < glyph.height; ++r)
    for (int k = 0; k < glyph.width; ++k) {
      if (!ink(k, r)) continue;
      // A segment of no length, so a cell without neighbours still leaves one pen mark.
      strokes.push_back({cx(k), cy(r), cx(k), cy(r)});
      // Looking right and down joins each pair once. Ink is false outside the glyph, so k + 1 and
      // r + 1 need no bounds test.
      if (ink(k + 1, r)) strokes.push_back({cx(k), cy(r), cx(k + 1), cy(r)});
      if (ink(k, r + 1)) strokes.push_back({cx(k), cy(r), cx(k), cy(r + 1)});
      // Diagonal neighbours join only where no square corner already does.
      if (ink(k + 1, r + 1) && !ink(k + 1, r) && !ink(k, r + 1))
        strokes.push_back({cx(k), cy(r), cx(k + 1), cy(r + 1)});
      if (ink(k - 1, r + 1) && !ink(k - 1, r) && !ink(k, r + 1))
        strokes.push_back({cx(k), cy(r), cx(k - 1), cy(r + 1)});
    }

  const int width = static_cast<int>(std::ceil(shape.penWidth + (glyph.width - 1) * shape.cellWidth));
  const int height = static_cast<int>(std::ceil(shape.penHeight + (rows - 1) * shape.cellHeight));
  Mask mask(std::max(1, width), std::max(1, height));
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x)
      for (const Segment& s : strokes)
        if (SegmentMeetsBox(s, x + 0.5, y + 0.5, shape.penWidth / 2, shape.penHeight / 2)) {
          mask.Set(x, y);
          break;
        }
  return mask;
}

Mask TextMask(const FontSource& font, std::string_view text, const LetterShape& shape, int spacing) {
  std::vector<Mask> glyphs;
  int width = 0, height = 1;
  for (char c : text) {
    glyphs.push_back(GlyphMask(font.Glyph(static_cast<uint8_t>(c)), shape));
    width += glyphs.back().Width() + spacing;
    height = std::max(height, glyphs.back().Height());
  }
  // Takes off the spacing after the last glyph: two glyphs 20 wide with spacing 2 add up to 44,
  // and the mask is 42.
  Mask mask(std::max(1, width - spacing), height);
  int x = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // A space moves x but adds no ink, even if its glyph holds some.
    const bool blank = text[i] == ' ';
    if (!blank) mask.Add(glyphs[i], x, 0);
    x += glyphs[i].Width() + spacing;
  }
  return mask;
}

void PaintLetters(Canvas& canvas, const Mask& mask, int x, int y, const LetterPaint& paint) {
  auto near = [&](int i, int j) {
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di)
        if (mask.At(i + di, j + dj)) return true;
    return false;
  };
  // Must cover the farthest reach: the outline's shadow goes 1 pixel past the offset, so 3 for an
  // offset of 2, within a margin of 4.
  const int margin = 2 + std::max(std::abs(paint.shadowX), std::abs(paint.shadowY));
  for (int j = -margin; j < mask.Height() + margin; ++j)
    for (int i = -margin; i < mask.Width() + margin; ++i) {
      if (mask.At(i, j)) continue;
      const bool rim = near(i, j);
      // The outline wins where it meets the shadow. With no outline, rim pixels can still take
      // shadow.
      if (rim && paint.outline >= 0) {
        canvas.Set(x + i, y + j, static_cast<uint8_t>(paint.outline));
      } else if (paint.shadow >= 0 && (mask.At(i - paint.shadowX, j - paint.shadowY) ||
                                       (paint.outline >= 0 && near(i - paint.shadowX, j - paint.shadowY)))) {
        canvas.Set(x + i, y + j, static_cast<uint8_t>(paint.shadow));
      }
    }
  for (int j = 0; j < mask.Height(); ++j)
    for (int i = 0; i < mask.Width(); ++i) {
      if (!mask.At(i, j)) continue;
      double t = Mix(paint.top, paint.bottom, mask.Height() > 1 ? static_cast<double>(j) / (mask.Height() - 1) : 0);
      // Searches outward and stops at the nearest edge, where the change is strongest: bevel 2 and
      // rim 0.3 give 0.3, then 0.15. Left and up are tested first, so a stroke one pixel thick is
      // lightened.
      for (int d = 1; d <= paint.bevel; ++d) {
        const double strength = paint.rim * (1.0 - static_cast<double>(d - 1) / paint.bevel);
        if (!mask.At(i - d, j) || !mask.At(i, j - d)) {
          t += strength;
          break;
        }
        if (!mask.At(i + d, j) || !mask.At(i, j + d)) {
          t -= strength;
          break;
        }
      }
      canvas.Set(x + i, y + j, paint.face.At(t, x + i, y + j));
    }
}

}  // namespace art
