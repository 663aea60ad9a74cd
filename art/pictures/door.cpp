#include <cmath>

#include "parts.h"

using art::Canvas;

namespace {

constexpr int OpeningLeft = 4, OpeningRight = 40, OpeningTop = 5, OpeningBottom = 46;
constexpr int LeafWidth = 18;  // each leaf covers half the opening
constexpr int Seal = 22;       // the column where the shut leaves meet

// The hall behind the door: a lit corridor running away from the viewer.
int HallPixel(const Studio& s, int i, int j) {
  const auto& p = s.mission;
  const double cx = 22, cy = 22;  // vanishing point
  const double u = (i + 0.5 - cx) / (OpeningRight + 1 - cx);
  const double v = (j + 0.5 - cy) / (OpeningBottom + 1 - cy);
  const double depth = std::max(std::abs(u), std::abs(v));
  if (depth < 0.32) {  // the lit far end
    const double glow = 1 - depth / 0.32;
    return p("cream").At(0.72 + 0.28 * glow, i, j);
  }
  const double near = (depth - 0.32) / 0.68;
  // Ceiling lamps: bright bands crossing the ceiling at steps of depth.
  if (v < 0 && std::abs(v) > std::abs(u)) {
    const bool lamp = std::fmod(1 / depth, 1.1) < 0.22 && std::abs(u) < 0.3 * depth;
    if (lamp) return p("cream")[14];
    return p("concrete").At(0.55 - 0.35 * near, i, j);
  }
  if (v > 0 && std::abs(v) >= std::abs(u))  // floor, polished, darker near
    return p("steel").At(0.55 - 0.3 * near + 0.1 * (std::fmod(1 / depth, 0.7) < 0.08), i, j);
  // Side walls with a green stripe of the plant's colours at waist height.
  if (std::abs(v * 0.9 - 0.12 * depth) < 0.06 * depth + 0.02) return p("green").At(0.55 - 0.3 * near, i, j);
  return p("concrete").At((u < 0 ? 0.7 : 0.5) - 0.35 * near, i, j);
}

// A leaf's pixel at column lx (0 = the leaf's outer edge, LeafWidth - 1 its
// meeting edge) and row j; left tells which leaf, for the light.
int LeafPixel(const Studio& s, int lx, int j, bool left) {
  const auto& p = s.mission;
  // Porthole window.
  const double wx = LeafWidth - 8, wy = 14;
  const double dx = lx + 0.5 - wx, dy = j + 0.5 - wy;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r < 4.2) {
    const double shine = (dx + dy < -2.5 && dx + dy > -4.5) ? 0.35 : 0.0;
    return p("glass").At(0.42 + 0.25 * (1 - dy / 4.2) * 0.5 + shine, lx * 3 + j, j);
  }
  if (r < 5.4) return p("steel").At(r < 4.8 ? 0.25 : 0.8, lx, j);
  // Yellow and black hazard band low on the leaves.
  if (j >= 33 && j <= 36) {
    const int diagonal = (lx + (left ? j : -j) + 64) % 6;
    return diagonal < 3 ? p("amber")[12] : p("grey")[2];
  }
  if (j == 32 || j == 37) return p("steel")[4];
  // Plate: brushed steel, lit from the left, with a rivet line.
  const double across = static_cast<double>(lx) / (LeafWidth - 1);
  double t = left ? 0.62 - 0.18 * across : 0.5 - 0.12 * across;
  t += 0.06 * (art::Noise(lx, j / 3, 7) - 0.5);
  if ((j == 3 || j == 26 || j == 40) && lx % 4 == 1) return p("steel")[12];
  return p("steel").At(t, lx, j);
}

// The radiation sign on the shut leaves, split by their meeting edge.
bool SignPixel(const Studio& s, int i, int j, int& colour) {
  const auto& p = s.mission;
  const double cx = 22.5, cy = 24.5;  // centre of the sign, on the meeting edge
  const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r > 6.2) return false;
  if (r > 5.3) {
    colour = p("grey")[1];
    return true;
  }
  const double angle = std::atan2(dy, dx) * 180 / 3.14159265 + 90;  // 0 at the top
  const bool blade = std::fmod(angle + 360 + 30, 120) < 60;
  const bool dark = r < 1.3 || (r > 2.0 && r < 4.6 && blade);
  colour = dark ? p("grey")[1] : p("amber").At(0.85 - dy * 0.03, i, j);
  return true;
}

}  // namespace

void PaintDoor(Canvas& canvas, const Studio& s, int x, int y, DoorState state) {
  const auto& p = s.mission;
  const int slide = state == DoorState::Shut ? 0 : state == DoorState::Ajar ? 9 : LeafWidth;
  for (int j = 0; j < DoorHeight; ++j)
    for (int i = 0; i < DoorWidth; ++i) {
      int c;
      if (i == 0 || i == DoorWidth - 1) {
        c = p("grey")[1];  // the seam between the frame and the portal's stone
      } else if (j >= DoorHeight - 2) {
        c = j == DoorHeight - 2 ? p("steel")[9] : p("steel")[3];  // threshold plate
      } else if (j < OpeningTop || i < OpeningLeft || i > OpeningRight) {
        // Frame: bevelled steel, lit on its upper and left faces.
        const bool lintel = j < OpeningTop;
        double t = 0.55;
        if (lintel) t = j == 0 ? 0.85 : j == OpeningTop - 1 ? 0.22 : 0.6 - 0.05 * j;
        else if (i < OpeningLeft) t = i == 1 ? 0.82 : i == OpeningLeft - 1 ? 0.3 : 0.6;
        else t = i == DoorWidth - 2 ? 0.28 : i == OpeningRight + 1 ? 0.7 : 0.45;
        if (lintel && j >= 1 && j <= 3 && i >= 3 && i <= DoorWidth - 4)
          c = ((i + j) / 3) % 2 ? p("amber")[11] : p("grey")[2];
        else
          c = p("steel").At(t, i, j);  // dithered in the door's own grid, the same wherever it is painted
      } else {
        const int leftEdge = OpeningLeft + LeafWidth - 1 - slide;     // last column of the left leaf
        const int rightEdge = OpeningRight - LeafWidth + 1 + slide;   // first column of the right leaf
        if (i <= leftEdge) {
          c = LeafPixel(s, i - OpeningLeft + slide, j - OpeningTop, true);
        } else if (i >= rightEdge) {
          c = LeafPixel(s, OpeningRight - i + slide, j - OpeningTop, false);
        } else {
          c = HallPixel(s, i, j);
          if (state == DoorState::Shut) c = p("grey")[2];  // the seal between the shut leaves
          else if (i == leftEdge + 1 || i == rightEdge - 1) c = p("steel")[2];  // the leaves' edges in shadow
        }
        int sign;
        if (state == DoorState::Shut && SignPixel(s, i, j, sign)) c = sign;
        if (state == DoorState::Ajar) {
          int shifted;
          if (i <= leftEdge && SignPixel(s, i + slide, j, shifted) && i + slide < Seal) c = shifted;
          if (i >= rightEdge && SignPixel(s, i - slide, j, shifted) && i - slide > Seal) c = shifted;
        }
      }
      canvas.Set(x + i, y + j, static_cast<uint8_t>(c));
    }
}
