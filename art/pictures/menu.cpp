// The main menu: the plant at dusk under the game's title, and three push
// buttons, each centred in the area the pointer must be in to press it:
// start, password (the game covers it with its black entry box) and exit.
#include <algorithm>
#include <cmath>

#include "lettering.h"
#include "scenery.h"
#include "studio.h"

using art::Canvas;

namespace {

constexpr int Ground = 172;

void Dusk(Canvas& c, const Studio& s) {
  const auto& p = s.menu;
  for (int y = 0; y < PictureHeight; ++y)
    for (int x = 0; x < PictureWidth; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      int colour;
      if (y >= Ground) {
        colour = p("dusk").At(0.25 - 0.2 * (y - Ground) / 28.0 + 0.05 * art::Noise(x, y, 81), x, y);
      } else if (PlantSilhouette(px, py, Ground)) {
        const bool rim = !PlantSilhouette(px - 1.5, py, Ground) || !PlantSilhouette(px, py - 1.5, Ground);
        colour = rim ? p("sky").At(0.55, x, y) : p("dusk").At(0.12 + 0.05 * art::Noise(x, y, 82), x, y);
        if (y > Ground - 17 && y < Ground - 6 && x % 14 > 4 && x % 14 < 10 && art::Noise(x / 14, y / 6, 83) > 0.35)
          colour = p("amber").At(0.75 - 0.04 * (y - Ground + 17), x, y);  // lit windows
      } else {
        // Violet overhead to a warm glow on the horizon, with streaks of cloud.
        double t = 0.1 + 0.85 * std::pow(py / Ground, 1.6);
        const double cloud = art::SmoothNoise(x, y * 4, 30, 84);
        if (cloud > 0.6 && y < Ground - 20) t -= 0.12 * art::SmoothStep(0.6, 0.75, cloud);
        colour = p("sky").At(t, x, y);
        if (art::Noise(x, y, 85) > 0.996 && y < 70) colour = p("white")[14];  // the first stars
      }
      c.Set(x, y, static_cast<uint8_t>(colour));
    }
}

void Title(Canvas& c, const Studio& s) {
  const auto& p = s.menu;
  const art::LetterShape shape{4.4, 3.4, 4.6, 4.6, 0};
  const art::Mask title = art::TextMask(s.lettering, "PLANT GUARD", shape, 3);
  const art::LetterPaint paint{p("gold"), 1.05, 0.35, 2, 0.3, p("steel")[0], p("dusk")[1], 3, 3};
  art::PaintLetters(c, title, (PictureWidth - title.Width()) / 2 - 1, 10, paint);
  const std::string& subtitle = s.Word("subtitle");
  Fit("the subtitle " + subtitle, s.text.TextWidth(subtitle), PictureWidth - 20);
  const int x = (PictureWidth - s.text.TextWidth(subtitle)) / 2;
  s.text.Draw(c, x + 1, 47, p("dusk")[1], subtitle);
  s.text.Draw(c, x, 46, p("white")[13], subtitle);
}

// A rounded steel plate with a coloured face and its label; (cx, cy) is the
// centre of the pointer's area. A label cell of 0 sets the label in the
// text font, any other size in display letters of that cell.
void Button(Canvas& c, const Studio& s, double cx, double cy, int w, int h, const char* face, const std::string& label,
            double labelCell) {
  const auto& p = s.menu;
  const double x1 = cx - w / 2.0, y1 = cy - h / 2.0, r = 5;
  auto inside = [&](double x, double y, double inset) {
    const double ax = std::clamp(x, x1 + r, x1 + w - r), ay = std::clamp(y, y1 + r, y1 + h - r);
    return std::hypot(x - ax, y - ay) <= r - inset;
  };
  for (int y = static_cast<int>(y1) - 3; y <= y1 + h + 3; ++y)
    for (int x = static_cast<int>(x1) - 3; x <= x1 + w + 3; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (!inside(px, py, 0)) {
        if (inside(px - 2, py - 2, 0)) c.Set(x, y, p("dusk")[0]);  // drop shadow
        continue;
      }
      int colour;
      if (!inside(px, py, 1)) colour = p("steel")[0];
      else if (!inside(px, py, 3)) colour = p("steel").At(0.5 + 0.35 * ((x1 + w / 2.0 - px) / w + (y1 + h / 2.0 - py) / h), x, y);
      else if (!inside(px, py, 4)) colour = p("steel")[2];
      else colour = p(face).At(0.62 - 0.3 * (py - y1) / h + 0.15 * (inside(px + 2, py + 2, 4) ? 0 : -1), x, y);
      c.Set(x, y, static_cast<uint8_t>(colour));
    }
  if (labelCell == 0) {  // small buttons keep the crisp text font
    Fit("the button " + label, s.text.TextWidth(label), w - 10);
    const int x = static_cast<int>(std::lround(cx - s.text.TextWidth(label) / 2.0)) - 1;
    const int y = static_cast<int>(std::lround(cy)) - 7;
    s.text.Draw(c, x + 1, y + 1, p("steel")[0], label);
    s.text.Draw(c, x, y, p("white")[15], label);
    return;
  }
  const art::LetterShape shape{labelCell, labelCell, 2, 2, 0};
  const art::Mask text = art::TextMask(s.lettering, label, shape, 2);
  Fit("the button " + label, text.Width(), w - 8);
  const art::LetterPaint paint{p("white"), 1.0, 0.72, 1, 0.2, p("steel")[0], -1, 0, 0};
  art::PaintLetters(c, text, static_cast<int>(std::lround(cx - text.Width() / 2.0)),
                    static_cast<int>(std::lround(cy - text.Height() / 2.0)), paint);
}

}  // namespace

Canvas PaintMenu(const Studio& s) {
  Canvas c(PictureWidth, PictureHeight);
  Dusk(c, s);
  Title(c, s);
  Button(c, s, 89, 104, 56, 38, "green", s.Word("start"), 1.5);
  Button(c, s, 221.5, 105.5, 58, 25, "amber", s.Word("password"), 0);
  Button(c, s, 152.5, 152.5, 52, 18, "red", s.Word("exit"), 0);
  Fit("the credit line", s.text.TextWidth(s.Word("credit")), PictureWidth / 2);
  s.text.Draw(c, 4, 189, s.menu("dusk")[6], s.Word("credit"));
  return c;
}
