// An indexed-colour drawing surface and the shading tools the art is painted
// with: ramps picked by brightness with ordered dithering, shapes given as
// point tests, and a light that comes from the upper left.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

class Canvas {
 public:
  Canvas(int width, int height, uint8_t fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Colour 0 outside the canvas.
  uint8_t Get(int x, int y) const;
  // Drawing outside the canvas is cut off.
  void Set(int x, int y, uint8_t colour);
  void FillRect(int x1, int y1, int x2, int y2, uint8_t colour);  // corners included
  // Copies src with its top-left at (x, y); colour 0 stays out when
  // transparent is set.
  void Blit(const Canvas& src, int x, int y, bool transparent = true);
  Canvas Crop(int x1, int y1, int x2, int y2) const;  // corners included
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

// A run of palette entries from dark to light.
struct Ramp {
  int first = 0;
  int count = 1;
  int step = 1;  // -1 for a ramp stored from light to dark

  // Entry i from the dark end, held to the ramp.
  uint8_t operator[](int i) const;
  // The entry for brightness t (0 dark .. 1 light); between two entries the
  // choice follows a 4 x 4 ordered dither at (x, y).
  uint8_t At(double t, int x, int y) const;
};

// Threshold of the 4 x 4 ordered dither at (x, y), in (0, 1).
double DitherThreshold(int x, int y);

// Brightness 0..1 of a surface whose normal is (nx, ny, nz) (x right, y down,
// z towards the viewer) under the scene's light from the upper left front,
// with ambient light.
double Light(double nx, double ny, double nz);
// Light for a point on an ellipsoid of radii (rx, ry) centred at (cx, cy) seen
// from the front; 0 outside.
double BallLight(double x, double y, double cx, double cy, double rx, double ry);
// Light across a vertical cylinder from left edge x1 to right edge x2.
double CylinderLight(double x, double x1, double x2);

double Clamp01(double v);
double Mix(double a, double b, double t);
double SmoothStep(double e0, double e1, double v);
// Deterministic noise in 0..1 for a pixel, for texture.
double Noise(int x, int y, int seed = 0);
// Smooth value noise in 0..1 at scale cells.
double SmoothNoise(double x, double y, double scale, int seed = 0);

// Shapes tested at pixel centres.
bool InEllipse(double x, double y, double cx, double cy, double rx, double ry);
// Point in a polygon of points given as x0, y0, x1, y1, ... (even-odd rule).
bool InPolygon(double x, double y, const std::vector<double>& points);
// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by);

// Fills every pixel of the box x1..x2, y1..y2 whose centre passes inside, with
// the colour that paint gives (paint may return -1 to leave a pixel alone).
template <class Inside, class Paint>
void Fill(Canvas& canvas, int x1, int y1, int x2, int y2, Inside inside, Paint paint) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (!inside(px, py)) continue;
      const int c = paint(x, y);
      if (c >= 0) canvas.Set(x, y, static_cast<uint8_t>(c));
    }
}

// Sets colour on every pixel of value 0 in the box that touches (sideways or
// up and down) a pixel that is not 0: an outline around what was drawn.
void Outline(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour);
// Draws a line of single pixels from (x1, y1) to (x2, y2).
void Line(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour);

}  // namespace art
