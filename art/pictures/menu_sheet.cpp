// The menu sheet: the credits card that shows while the pointer rests in
// the screen's bottom-right corner, the frame that marks the button under
// the pointer, and the pointer itself.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"
#include "lettering.h"
#include "studio.h"

using art::Canvas;

namespace {

void CreditsCard(Canvas& c, const Studio& s) {
  const auto& p = s.menu;
  const art::Cut& cut = art::CornerCut;
  const int w = cut.Width(), h = cut.Height();
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int edge = std::min({i, j, w - 1 - i, h - 1 - j});
      int colour;
      if (edge == 0) colour = p("steel")[0];
      else if (edge < 4) colour = p("steel").At(i < w / 2 && j < h / 2 ? 0.8 - 0.1 * edge : 0.45 - 0.08 * edge, i, j);
      else if (edge == 4) colour = p("steel")[1];
      else colour = p("paper").At(0.85 - 0.25 * j / h + 0.05 * (art::Noise(i, j, 91) - 0.5), i, j);
      c.Set(cut.x1 + i, cut.y1 + j, static_cast<uint8_t>(colour));
    }
  const art::LetterShape shape{2.6, 2.2, 2.8, 2.8, 0};
  const art::Mask title = art::TextMask(s.lettering, "PLANT GUARD", shape, 2);
  const art::LetterPaint paint{p("gold"), 0.95, 0.4, 1, 0.25, p("steel")[0], p("paper")[6], 1, 1};
  art::PaintLetters(c, title, (w - title.Width()) / 2, 12, paint);
  // Who made it, the credits, and the thanks: the first and the last line in red.
  const std::vector<std::string>& lines = s.Lines("card");
  int y = 41;
  for (size_t i = 0; i < lines.size(); ++i) {
    Fit("the credits line " + lines[i], s.text.TextWidth(lines[i]), w - 12);
    const int x = (w - s.text.TextWidth(lines[i])) / 2;
    const bool red = i == 0 || i + 1 == lines.size();
    s.text.Draw(c, cut.x1 + x, cut.y1 + y, red ? p("red")[5] : p("blue")[4], lines[i]);
    y += 10;
  }
}

// Four glowing brackets at the corners of the 80 x 50 rectangle.
void Highlight(Canvas& c, const Studio& s) {
  const auto& p = s.menu;
  const art::Cut& cut = art::HighlightCut;
  const int w = cut.Width(), h = cut.Height(), arm = 13;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int dx = std::min(i, w - 1 - i), dy = std::min(j, h - 1 - j);
      const bool bracket = (dx < 4 && dy < arm) || (dy < 4 && dx < arm);
      if (!bracket) continue;
      const bool rim = dx == 0 || dy == 0 || dx == 3 || dy == 3 || (dx < 4 && dy == arm - 1) || (dy < 4 && dx == arm - 1);
      c.Set(cut.x1 + i, cut.y1 + j, rim ? p("steel")[0] : p("cyan").At(dx == 1 || dy == 1 ? 1.0 : 0.72, i, j));
    }
}

}  // namespace

Canvas PaintMenuSheet(const Studio& s) {
  Canvas c(PictureWidth, PictureHeight);
  CreditsCard(c, s);
  Highlight(c, s);
  c.Blit(s.MenuArt("cursor"), art::CursorCut.x1, art::CursorCut.y1);
  return c;
}
