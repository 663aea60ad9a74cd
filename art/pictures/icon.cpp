// The game's icon at any size: a cooling tower of the plant against the sky,
// steaming, under the guard's crosshair. Painted in the mission palette at the
// size asked for rather than scaled, so that at 16 x 16 the ring, the cross
// and the tower each keep whole pixels. Colour 0 is the clear background.
#include <algorithm>
#include <cmath>

#include "studio.h"

using art::Canvas;

namespace {

// Inside the badge: a square with rounded corners, in units of the icon.
bool InBadge(double u, double v, double corner) {
  const double dx = std::max({corner - u, u - (1 - corner), 0.0});
  const double dy = std::max({corner - v, v - (1 - corner), 0.0});
  return dx * dx + dy * dy <= corner * corner;
}

// A maskable icon has no badge: sky and ground fill the whole square, which
// a launcher cuts to its own shape, and the picture shrinks into the circle
// of 80% that every such shape keeps.
Canvas PaintIconArt(const Studio& s, int size, bool maskable) {
  const auto& p = s.mission;
  const double zoom = maskable ? 0.8 : 1.0;
  const double n = size * zoom;
  const double px = 1.0 / n;  // one pixel in units of the icon
  Canvas c(size, size);
  const double margin = size <= 16 || maskable ? 0.0 : 1.5 * px;
  const double corner = 0.2;
  auto at = [&](int x) { return 0.5 + (x + 0.5 - size / 2.0) / n; };
  auto in = [&](int x, int y, double& u, double& v) {
    u = at(x);
    v = at(y);
    const double m = margin;
    return maskable || InBadge((u - m) / (1 - 2 * m), (v - m) / (1 - 2 * m), corner);
  };

  // The sky, darker towards the top, and a strip of ground.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double u, v;
      if (!in(x, y, u, v)) continue;
      if (v > 0.86) c.Set(x, y, p("concrete").At(0.35 - 0.2 * (v - 0.86) / 0.14, x, y));
      else c.Set(x, y, p("sky").At(0.45 + 0.35 * v, x, y));
    }

  // Steam rising from the mouth, drifting right.
  const double steamR = std::max(0.13, 2.0 * px);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double u, v;
      if (!in(x, y, u, v)) continue;
      const bool puff = art::InEllipse(u, v, 0.45, 0.3, steamR * 1.3, steamR) ||
                        art::InEllipse(u, v, 0.6, 0.2, steamR * 1.2, steamR * 0.9);
      if (puff) c.Set(x, y, p("cream").At(0.9 - 0.5 * (u - 0.35), x, y));
    }

  // The tower: a hyperbolic shell, lit from the left.
  const double top = 0.34, bottom = 0.93, waistY = top + (bottom - top) * 0.6;
  const double mouth = 0.17, waist = 0.12, base = 0.24, cx = 0.46;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double u, v;
      if (!in(x, y, u, v) || v < top || v > bottom) continue;
      const double t = (v - waistY) / (v < waistY ? waistY - top : bottom - waistY);
      const double end = v < waistY ? mouth : base;
      const double half = std::sqrt(waist * waist + (end * end - waist * waist) * t * t);
      if (std::abs(u - cx) > half) continue;
      double light = art::CylinderLight(u, cx - half, cx + half) * 0.75 + 0.12;
      if (v < top + std::max(px, 0.03)) light += 0.25;  // the lip
      c.Set(x, y, p("concrete").At(light, x, y));
    }

  // The crosshair over it: a ring and four ticks, red with a dark edge so
  // that it reads on sky and concrete alike.
  Canvas sight(size, size);
  const double ax = 0.5, ay = 0.55, r = 0.3;
  const double thick = std::max(0.045, 1.0 * px) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double u = at(x), v = at(y);
      const double d = std::hypot(u - ax, v - ay);
      const bool ring = std::abs(d - r) <= thick;
      const double along = std::max(std::abs(u - ax), std::abs(v - ay));
      const bool tick = (std::abs(u - ax) <= thick || std::abs(v - ay) <= thick) && along >= r * 0.45 &&
                        along <= r + 0.12;
      const bool dot = d <= std::max(thick, 0.5 * px);
      if (ring || tick || dot) sight.Set(x, y, p("red").At(0.72 - 0.25 * v, x, y));
    }
  // Below 48 pixels an edge would take as much room as the red itself.
  if (size >= 48) art::Outline(sight, 0, 0, size - 1, size - 1, p("grey")[1]);
  c.Blit(sight, 0, 0);
  return c;
}

}  // namespace

Canvas PaintIcon(const Studio& s, int size) {
  if (size == 16) return s.MissionArt("icon16");
  return PaintIconArt(s, size, false);
}

Canvas PaintMaskableIcon(const Studio& s, int size) { return PaintIconArt(s, size, true); }
