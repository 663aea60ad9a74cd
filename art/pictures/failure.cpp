// The failure picture: the plant in the night after the saboteurs won,
// black against a sky lit red by its fires, smoke where the steam was. Over
// it the plain banner the waving letters move on, the two push buttons
// unlit, and the instrument band as in play.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "catalogue.h"
#include "parts.h"

using art::Canvas;

namespace {

// Where the waving letters can reach: WaveX 30..90 and LetterY 20..28 with
// letters 39 rows tall. The frame keeps a strip of plain band around it, so
// no letter ever touches it.
constexpr int RowLeft = 30, RowRight = 288, RowTop = 20, RowBottom = 67;
constexpr int Clearance = 3;
constexpr int Horizon = 160;

bool Skyline(double x, double y) {
  auto tower = [&](double cx, double top, double mouth, double waist, double base) {
    if (y < top || y > Horizon) return false;
    const double waistY = top + (Horizon - top) * 0.62;
    const double u = (y - waistY) / (y < waistY ? waistY - top : Horizon - waistY);
    const double end = y < waistY ? mouth : base;
    return std::abs(x - cx) <= std::sqrt(waist * waist + (end * end - waist * waist) * u * u);
  };
  if (tower(232, 92, 17, 13, 23) || tower(289, 104, 13, 10.5, 18)) return true;
  if (std::abs(x - 42) < 3 + 2.5 * (y - 84) / 60 && y > 84) return true;        // the chimney
  if (art::InEllipse(x, y, 112, 132, 27, 27)) return true;                      // the dome
  if (y > 136 && x > 3 && x < 316) return true;                                  // the hall
  return y > 122 && x > 150 && x < 196;                                          // the broken portal block
}

void Night(Canvas& c, const Studio& s) {
  const auto& p = s.mission;
  for (int y = 0; y < BandTop; ++y)
    for (int x = 0; x < PictureWidth; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      int colour;
      if (Skyline(px, py)) {
        // Black masses, their right edges and tops caught by the fire's glow.
        const bool rim = !Skyline(px + 1.5, py) || !Skyline(px, py - 1.5);
        colour = rim ? p("red").At(0.35, x, y) : p("grey").At(0.06 + 0.04 * art::Noise(x, y, 71), x, y);
        // Windows of the hall, some burning.
        if (y > 142 && y < 156 && x % 20 > 5 && x % 20 < 14 && x > 8 && x < 312) {
          const double heat = art::Noise(x / 20, 0, 72);
          colour = heat > 0.45 ? p("fire").At(0.45 + 0.5 * heat - 0.03 * (y - 142), x, y) : p("grey")[1];
        }
      } else {
        // Sky: deep red above, the glow of the fires at the horizon, drifting smoke.
        double t = 0.12 + 0.55 * std::pow(py / Horizon, 2.2);
        const double smoke = 0.6 * art::SmoothNoise(x + 0.3 * y, y * 1.8, 26, 73) + 0.4 * art::SmoothNoise(x, y * 1.8, 9, 74);
        t *= 1 - 0.5 * art::SmoothStep(0.4, 0.7, smoke);
        colour = t > 0.5 ? p("fire").At(t - 0.1, x, y) : p("red").At(t * 1.4, x, y);
      }
      c.Set(x, y, static_cast<uint8_t>(colour));
    }
  // Flames from the towers' mouths.
  for (auto [cx, top, half] : {std::tuple{232.0, 92.0, 15.0}, std::tuple{289.0, 104.0, 12.0}})
    for (int y = static_cast<int>(top) - 18; y < top + 1; ++y)
      for (int x = static_cast<int>(cx - half); x <= cx + half; ++x) {
        const double h = (top - y) / 18.0;
        const double flicker = art::SmoothNoise(x, y * 1.5, 4, 75);
        if (std::abs(x + 0.5 - cx) / half > (1 - h) * (0.6 + 0.6 * flicker)) continue;
        c.Set(x, y, p("fire").At(0.95 - 0.7 * h + 0.2 * (flicker - 0.5), x, y));
      }
  for (int y = Horizon; y < BandTop; ++y)
    for (int x = 0; x < PictureWidth; ++x)
      c.Set(x, y, p("brown").At(0.12 + 0.25 * (y - Horizon) / (BandTop - Horizon) + 0.1 * art::Noise(x, y, 76), x, y));
}

// The banner: a plain field inside a riveted steel frame.
void Banner(Canvas& c, const Studio& s) {
  const auto& p = s.mission;
  const int x1 = RowLeft - Clearance - 6, x2 = RowRight + Clearance + 6;
  const int y1 = RowTop - Clearance - 6, y2 = RowBottom + Clearance + 6;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      const int edge = std::min({x - x1, x2 - x, y - y1, y2 - y});
      int colour;
      if (edge == 0) colour = p("grey")[1];
      else if (edge == 1) colour = (x - x1 == 1 || y - y1 == 1) ? p("steel")[12] : p("steel")[3];
      else if (edge < 5) colour = p("steel").At(0.45 - 0.05 * edge, x, y);
      else if (edge == 5) colour = (x - x1 == 5 || y - y1 == 5) ? p("grey")[1] : p("steel")[10];
      else colour = FailureBandColour(s);
      c.Set(x, y, static_cast<uint8_t>(colour));
    }
  for (int x = x1 + 3; x <= x2 - 3; x += 16)
    for (int y : {y1 + 3, y2 - 3}) c.Set(x, y, p("steel")[14]);
}

}  // namespace

uint8_t FailureBandColour(const Studio& s) { return s.mission("red")[3]; }

Canvas PaintFailure(const Studio& s) {
  Canvas c(PictureWidth, PictureHeight);
  Night(c, s);
  Banner(c, s);
  PaintFailureButton(c, s, art::MenuButtonX, art::MenuButtonY, art::MenuButtonCut.Width(), art::MenuButtonCut.Height(),
                     s.Word("menu"), false);
  PaintFailureButton(c, s, art::RetryButtonX, art::RetryButtonY, art::RetryButtonCut.Width(),
                     art::RetryButtonCut.Height(), s.Word("retry"), false);
  PaintBand(c, s);
  return c;
}
