// The victory picture: a night over the saved plant, fireworks bursting in
// every colour and a crowd cheering in front of the hall.
#include <cmath>

#include "scenery.h"
#include "studio.h"

using art::Canvas;

namespace {

constexpr int Ground = 176;

struct Firework {
  double x, y, radius;
  const char* ramp;
};

const Firework Fireworks[] = {{62, 42, 30, "red"},  {160, 30, 26, "gold"},    {262, 48, 32, "green"},
                              {112, 92, 20, "blue"}, {214, 100, 22, "magenta"}, {22, 110, 16, "cyan"},
                              {300, 120, 14, "gold"}};

// Brightness 0..1 of a firework at (x, y): rays of sparks from its centre,
// brighter towards their tips, and the glow around it.
double Spark(const Firework& f, double x, double y) {
  const double dx = x - f.x, dy = y - f.y + 0.004 * (x - f.x) * (x - f.x);  // the sparks fall as they fly
  const double r = std::hypot(dx, dy) / f.radius;
  if (r > 1.05) return 0;
  const double a = std::atan2(dy, dx);
  const double rays = 24;
  const double ray = std::abs(std::remainder(a * rays / (2 * 3.14159265), 1.0));
  const double width = 0.08 + 0.22 * (1 - r);
  double v = ray < width ? (0.35 + 0.65 * r) : 0;
  if (r > 0.8 && ray < width * 2.2 && std::fmod(r * 20, 2) < 1) v = std::max(v, 0.95);  // glittering tips
  return std::max(v, 0.25 * (1 - r) * (1 - r));
}

bool Cheering(double x, double y) {
  // Heads and raised arms of a crowd, a person every 11 pixels or so.
  const int person = static_cast<int>(x / 11);
  const double cx = person * 11 + 5.5 + 2 * (art::Noise(person, 0, 101) - 0.5);
  const double top = Ground + 2 + 5 * art::Noise(person, 1, 102);
  const double dx = x - cx;
  if (art::InEllipse(x, y, cx, top + 3, 2.6, 3)) return true;                     // head
  if (y > top + 5 && std::abs(dx) < 4.5 - 0.1 * (y - top)) return true;              // shoulders
  if (y > top + 7) return std::abs(dx) < 4.5;
  const bool arms = art::Noise(person, 2, 103) > 0.3;
  return arms && y > top - 6 && y < top + 6 && std::abs(std::abs(dx) - 3.5 - 0.3 * (top + 6 - y)) < 0.9;
}

}  // namespace

Canvas PaintVictory(const Studio& s) {
  const auto& p = s.victory;
  Canvas c(PictureWidth, PictureHeight);
  for (int y = 0; y < PictureHeight; ++y)
    for (int x = 0; x < PictureWidth; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // The light of the fireworks on everything below them.
      double glow = 0;
      for (const Firework& f : Fireworks) glow += 0.18 * f.radius / (std::hypot(px - f.x, py - f.y) + f.radius);
      int colour;
      if (Cheering(px, py)) {
        colour = p("night")[1];
      } else if (y >= Ground) {
        colour = p("concrete").At(0.1 + 0.3 * glow + 0.05 * art::Noise(x, y, 104), x, y);
      } else if (PlantSilhouette(px, py, Ground)) {
        const bool rim = !PlantSilhouette(px, py - 1.5, Ground) || !PlantSilhouette(px - 1.5, py, Ground);
        colour = rim ? p("lamp").At(0.3 + glow, x, y) : p("steel").At(0.08 + 0.45 * glow, x, y);
        if (y > Ground - 17 && y < Ground - 6 && x % 14 > 4 && x % 14 < 10 && art::Noise(x / 14, y / 6, 105) > 0.25)
          colour = p("lamp").At(0.85 - 0.04 * (y - Ground + 17), x, y);
      } else {
        colour = p("night").At(0.15 + 0.55 * py / Ground + glow * 0.6, x, y);
        if (art::Noise(x, y, 106) > 0.994) colour = p("white")[12];
        for (const Firework& f : Fireworks) {
          const double v = Spark(f, px, py);
          if (v > 0.3) colour = p(f.ramp).At(v, x, y);
        }
      }
      c.Set(x, y, static_cast<uint8_t>(colour));
    }
  return c;
}
