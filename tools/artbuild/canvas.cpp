/*
 * Paints on a surface of one palette index per pixel and supplies the arithmetic for choosing
 * those indexes. A shape test selects pixels, a light or noise function gives a brightness, and
 * Ramp::At turns brightness and position into a palette entry. Bounds are checked in Canvas::Get
 * and Canvas::Set, which the other drawing code goes through, so shapes may run over the edges.
 * Apart from the canvas there is no state: equal arguments give equal results, so art can be
 * repainted identically.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace art {

Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {
  if (width < 1 || height < 1) throw std::invalid_argument("canvas: empty size");
}

uint8_t Canvas::Get(int x, int y) const {
  return Contains(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
}

void Canvas::Set(int x, int y, uint8_t colour) {
  if (Contains(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

void Canvas::FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Set(x, y, colour);
}

// src is read while this canvas is written, so copying a canvas onto itself can pick up pixels
// already changed.
void Canvas::Blit(const Canvas& src, int x, int y, bool transparent) {
  for (int sy = 0; sy < src.Height(); ++sy)
    for (int sx = 0; sx < src.Width(); ++sx) {
      const uint8_t c = src.Get(sx, sy);
      if (c != 0 || !transparent) Set(x + sx, y + sy, c);
    }
}

// Areas beyond this canvas come out as 0. The corners must be in order, since an empty size makes
// the constructor throw.
Canvas Canvas::Crop(int x1, int y1, int x2, int y2) const {
  Canvas out(x2 - x1 + 1, y2 - y1 + 1);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.Set(x - x1, y - y1, Get(x, y));
  return out;
}

uint8_t Ramp::operator[](int i) const {
  i = std::clamp(i, 0, count - 1);
  return static_cast<uint8_t>(first + step * i);
}

uint8_t Ramp::At(double t, int x, int y) const {
  const double v = Clamp01(t) * (count - 1);
  const int low = static_cast<int>(std::floor(v));
  // With 5 entries and t = 0.6, v is 2.4: entry 3 is taken where the threshold is below 0.4, in 6
  // of 16 cells, and entry 2 elsewhere. At t = 1 the remainder is 0, so the ramp's end is not
  // passed.
  return (*this)[v - low > DitherThreshold(x, y) ? low + 1 : low];
}

double DitherThreshold(int x, int y) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The half step keeps thresholds between 1/32 and 31/32. Masking with 3 repeats the pattern, for
  // negative coordinates too.
  return (bayer[y & 3][x & 3] + 0.5) / 16.0;
}

double Light(double nx, double ny, double nz) {
  // From the upper left, a little in front of the scene.
  const double lx = -0.55, ly = -0.6, lz = 0.58;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (len == 0) return 0.35;
  const double diffuse = std::max(0.0, (nx * lx + ny * ly + nz * lz) / len);
  return Clamp01(0.18 + 0.82 * diffuse);
}

double BallLight(double x, double y, double cx, double cy, double rx, double ry) {
  const double nx = (x - cx) / rx, ny = (y - cy) / ry;
  const double r2 = nx * nx + ny * ny;
  if (r2 > 1) return 0;
  // The third component completes a unit normal; the test above keeps the root's argument from
  // going negative. The centre faces the viewer and gets 0.18 + 0.82 * 0.58, about 0.66.
  return Light(nx, ny, std::sqrt(1 - r2));
}

double CylinderLight(double x, double x1, double x2) {
  // Maps the edges to -1 and 1 and the middle to 0; x1 and x2 must differ.
  const double nx = Clamp01((x - x1) / (x2 - x1)) * 2 - 1;
  return Light(nx, 0, std::sqrt(std::max(0.0, 1 - nx * nx)));
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Mix(double a, double b, double t) { return a + (b - a) * t; }
// The edges must differ. From 2 to 6, the value 3 gives t = 0.25 and a result of about 0.156.
double SmoothStep(double e0, double e1, double v) {
  const double t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

double Noise(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products are fine.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits and divides by 2^24, so the result can be 0 but never 1.
  return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

double SmoothNoise(double x, double y, double scale, int seed) {
  const double u = x / scale, v = y / scale;
  // floor rather than a plain cast, so cells continue evenly below zero: -0.5 lies in cell -1,
  // halfway across.
  const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
  const double fu = SmoothStep(0, 1, u - i), fv = SmoothStep(0, 1, v - j);
  const double a = Noise(i, j, seed), b = Noise(i + 1, j, seed);
  const double c = Noise(i, j + 1, seed), d = Noise(i + 1, j + 1, seed);
  return Mix(Mix(a, b, fu), Mix(c, d, fu), fv);
}

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

bool InPolygon(double x, double y, const std::vector<double>& p) {
  bool inside = false;
  const size_t n = p.size() / 2;
  // j trails i by one point and starts at the last, so the closing edge is tested too. With no
  // points the loop does not run and the answer is false.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
    // An edge counts only if its ends lie on different sides of y, which also rules out dividing
    // by zero on level edges. Each crossing to the right of the point flips the answer.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  // Clamping holds the nearest point to the segment; a segment of no length is treated as its
  // first end.
  const double t = len2 == 0 ? 0 : Clamp01(((x - ax) * dx + (y - ay) * dy) / len2);
  const double ex = ax + t * dx - x, ey = ay + t * dy - y;
  return std::sqrt(ex * ex + ey * ey);
}

void Outline(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour) {
  // Marks are collected first and painted afterwards. Painted at once, they would count as solid
  // for later pixels and the outline would spread.
  std::vector<std::pair<int, int>> marks;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      if (canvas.Get(x, y) != 0) continue;
      auto solid = [&](int ax, int ay) {
        return ax >= x1 && ax <= x2 && ay >= y1 && ay <= y2 && canvas.Get(ax, ay) != 0;
      };
      if (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)) marks.emplace_back(x, y);
    }
  for (auto [x, y] : marks) canvas.Set(x, y, colour);
}

void Line(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    canvas.Set(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    // Taken once, so both tests see the same error and a diagonal step can move x and y together.
    // From (0, 0) to (3, 1) the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
}

}  // namespace art
