// The street in front of the plant: the mission's background. Sky with
// drifting cloud, cooling towers and their steam on the right, the reactor
// dome and a striped chimney behind the main hall, the hall's concrete face
// with its tall windows, the entrance portal with the door, the pavement the
// crowd walks on, and the instrument band.
#include <algorithm>
#include <cmath>

#include "catalogue.h"
#include "parts.h"

using art::Canvas;

namespace {

constexpr int HallTop = 74;       // the main hall's roof line
constexpr int PlinthTop = 150;
constexpr int WallFoot = 158;     // where the hall meets the pavement
constexpr int PortalLeft = 124, PortalRight = 190, PortalTop = 100;
constexpr int KerbTop = 175;

double Clouds(double x, double y) {
  return 0.55 * art::SmoothNoise(x, y * 2.2, 38, 1) + 0.3 * art::SmoothNoise(x, y * 2.2, 15, 2) +
         0.15 * art::SmoothNoise(x, y * 2, 6, 3);
}

void Sky(Canvas& c, const Studio& s) {
  const auto& sky = s.mission("sky");
  for (int y = 0; y < HallTop + 10; ++y)
    for (int x = 0; x < PictureWidth; ++x) {
      double t = 0.28 + 0.55 * y / (HallTop + 10.0);
      const double cloud = Clouds(x, y) - 0.52;
      if (cloud > 0) t += std::min(0.4, cloud * 2.2);
      c.Set(x, y, sky.At(t, x, y));
    }
}

// Steam rising from a tower's mouth: billows that widen and thin out as
// they climb and drift with the wind, their edges dithered into the sky.
void Steam(Canvas& c, const Studio& s, double cx, double top, double halfWidth) {
  const auto& cream = s.mission("cream");
  for (int y = 0; y < top + 3; ++y)
    for (int x = static_cast<int>(cx - 70); x < cx + 70; ++x) {
      const double rise = (top + 3 - y) / (top + 3);  // 0 at the mouth, 1 at the top of the picture
      const double centre = cx + 22 * rise * rise;
      const double width = halfWidth * (0.9 + 1.6 * rise);
      const double d = (x + 0.5 - centre) / width;
      const double billow = 0.55 * art::SmoothNoise(x - 20 * rise, y + 8, 9, 11) +
                            0.45 * art::SmoothNoise(x, y, 4.5, 12);
      const double density = 1.0 - d * d + 0.9 * (billow - 0.5) - 0.55 * rise * rise;
      if (density < 0.3 * art::DitherThreshold(x, y) + 0.02) continue;
      // Round billows lit from the upper left: brighter on the left and on
      // top of each puff.
      const double light = 0.74 - 0.22 * d + 0.35 * (billow - 0.5) + 0.08 * rise;
      c.Set(x, y, cream.At(light, x, y));
    }
}

void CoolingTower(Canvas& c, const Studio& s, double cx, double top, double bottom, double mouth, double waist,
                  double base) {
  const auto& concrete = s.mission("concrete");
  const double waistY = top + (bottom - top) * 0.62;
  for (int y = static_cast<int>(top); y <= bottom; ++y) {
    // A hyperbolic shell: narrowest at its waist, flaring to the mouth and base.
    const double u = (y - waistY) / (y < waistY ? (waistY - top) : (bottom - waistY));
    const double end = y < waistY ? mouth : base;
    const double half = std::sqrt(waist * waist + (end * end - waist * waist) * u * u);
    for (int x = static_cast<int>(cx - half); x <= cx + half; ++x) {
      double t = art::CylinderLight(x + 0.5, cx - half, cx + half) * 0.8 + 0.05;
      if (y == static_cast<int>(top)) t += 0.25;  // the lip
      else if (y % 9 == 0) t -= 0.06;          // rings of the shuttering
      t += 0.04 * (art::Noise(x, y, 5) - 0.5);
      c.Set(x, y, concrete.At(t, x, y));
    }
  }
}

void Chimney(Canvas& c, const Studio& s, double cx, int top, int bottom) {
  const auto& red = s.mission("red");
  const auto& grey = s.mission("grey");
  for (int y = top; y <= bottom; ++y) {
    const double half = 3.0 + 2.5 * (y - top) / (bottom - top);
    const bool redBand = ((y - top) / 7) % 2 == 0;
    for (int x = static_cast<int>(cx - half); x <= cx + half; ++x) {
      const double t = art::CylinderLight(x + 0.5, cx - half, cx + half);
      c.Set(x, y, redBand ? red.At(0.15 + 0.6 * t, x, y) : grey.At(0.3 + 0.62 * t, x, y));
    }
  }
  for (int x = static_cast<int>(cx - 4); x <= cx + 3; ++x) c.Set(x, top, grey[3]);
  c.Set(static_cast<int>(cx), top - 1, s.mission("fire")[13]);  // the aircraft warning light
}

void Dome(Canvas& c, const Studio& s, double cx, double baseY, double r) {
  const auto& concrete = s.mission("concrete");
  const auto& steel = s.mission("steel");
  for (int y = static_cast<int>(baseY - r); y <= HallTop; ++y)
    for (int x = static_cast<int>(cx - r); x <= cx + r; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (py < baseY) {
        if (!art::InEllipse(px, py, cx, baseY, r, r)) continue;
        double t = art::BallLight(px, py, cx, baseY, r, r);
        if (std::fmod(std::atan2(py - baseY, px - cx) * 8 + 50, 1.0) < 0.08) t -= 0.08;  // seams of the shell
        c.Set(x, y, steel.At(0.12 + 0.82 * t, x, y));
      } else {
        c.Set(x, y, concrete.At(0.2 + 0.5 * art::CylinderLight(px, cx - r, cx + r), x, y));
      }
    }
}

// The hall's concrete face, its windows and the lettering over the portal.
void Hall(Canvas& c, const Studio& s) {
  const auto& p = s.mission;
  for (int y = HallTop; y < WallFoot; ++y)
    for (int x = 0; x < PictureWidth; ++x) {
      int colour;
      if (y <= HallTop + 2) {
        colour = p("concrete")[y == HallTop ? 12 : y == HallTop + 1 ? 9 : 4];  // parapet
      } else if (y >= PlinthTop) {
        colour = p("concrete").At(y == PlinthTop ? 0.55 : 0.3 - 0.015 * (y - PlinthTop), x, y);
        if ((x + (y > 154 ? 9 : 0)) % 18 == 0 && y > PlinthTop) colour = p("concrete")[2];
      } else {
        // Precast panels, 32 wide and 25 tall, each a little different.
        const int panel = x / 32 + 7 * ((y - HallTop - 3) / 25);
        double t = 0.38 + 0.06 * (art::Noise(panel, 0, 21) - 0.5) + 0.05 * (art::Noise(x, y, 22) - 0.5);
        if (y < HallTop + 8) t -= 0.12 * (HallTop + 8 - y) / 5.0;  // shadow under the parapet
        colour = p("concrete").At(t, x, y);
        if (x % 32 == 0 || (y - HallTop - 3) % 25 == 0) colour = p("concrete")[3];
        if (x % 32 == 1 || (y - HallTop - 3) % 25 == 1) colour = p("concrete")[8];
      }
      c.Set(x, y, static_cast<uint8_t>(colour));
    }
  // Tall windows in pairs of panels, away from the portal.
  for (int wx = 8; wx < PictureWidth; wx += 32) {
    if (wx + 20 > PortalLeft - 6 && wx < PortalRight + 6) continue;
    const int x1 = wx, x2 = wx + 16, y1 = 92, y2 = 138;
    for (int y = y1 - 1; y <= y2 + 2; ++y)
      for (int x = x1 - 1; x <= x2 + 1; ++x) {
        int colour;
        if (y > y2) colour = y == y2 + 1 ? p("concrete")[13] : p("concrete")[5];  // sill
        else if (x < x1 || y < y1) colour = p("concrete")[2];
        else if (x > x2) colour = p("concrete")[9];
        else if ((x - x1) % 6 == 5 || (y - y1) % 12 == 11) colour = p("steel")[3];  // glazing bars
        else {
          // Sky reflected in the glass, a bright diagonal glint.
          const double glint = std::fmod((x - x1) + 0.6 * (y - y1) + 300, 27.0);
          double t = 0.28 + 0.25 * (y2 - y) / (y2 - y1) + (glint < 4 ? 0.3 : 0.0);
          colour = p("glass").At(t, x, y);
        }
        c.Set(x, y, static_cast<uint8_t>(colour));
      }
  }
  // The plant's name above the portal.
  const std::string& name = s.Word("sign");
  // The sign's plate stays over the portal, clear of the windows either side.
  Fit("the sign " + name, s.text.TextWidth(name) + 8, PortalRight - PortalLeft + 12);
  const int x = (PortalLeft + PortalRight) / 2 - s.text.TextWidth(name) / 2;
  c.FillRect(x - 4, 83, x + s.text.TextWidth(name) + 3, 94, p("steel")[3]);
  c.FillRect(x - 3, 84, x + s.text.TextWidth(name) + 2, 93, p("steel")[6]);
  c.FillRect(x - 2, 85, x + s.text.TextWidth(name) + 1, 92, p("navy")[3]);
  s.text.Draw(c, x + 1, 82 + 1, p("grey")[1], name);
  s.text.Draw(c, x, 82, p("cream")[13], name);
}

// The entrance portal stands forward of the hall, down to the pavement.
void Portal(Canvas& c, const Studio& s) {
  const auto& p = s.mission;
  for (int y = PortalTop; y <= art::DoorY + DoorHeight - 1; ++y)
    for (int x = PortalLeft; x <= PortalRight; ++x) {
      double t;
      if (y < PortalTop + 7) {  // the canopy
        t = y == PortalTop ? 0.85 : y == PortalTop + 6 ? 0.12 : 0.62 - 0.04 * (y - PortalTop);
      } else if (x == PortalLeft) {
        t = 0.75;
      } else if (x == PortalRight) {
        t = 0.15;
      } else {
        t = 0.5 - 0.12 * (y < PortalTop + 11 ? (PortalTop + 11 - y) / 4.0 : 0) + 0.05 * (art::Noise(x, y, 31) - 0.5);
        if ((y - PortalTop) % 8 == 0) t -= 0.1;  // stone courses
        if (((x - PortalLeft) + ((y - PortalTop) / 8) * 9) % 18 == 0) t -= 0.1;
      }
      c.Set(x, y, p("concrete").At(t, x, y));
    }
  // Lamps either side of the door.
  for (int lx : {PortalLeft + 4, PortalRight - 7}) {
    for (int y = 124; y <= 131; ++y)
      for (int x = lx; x <= lx + 3; ++x)
        c.Set(x, y, (y == 124 || y == 131) ? p("steel")[3] : p("cream").At(0.95 - 0.05 * (y - 125), x, y));
  }
}

void Pavement(Canvas& c, const Studio& s) {
  const auto& p = s.mission;
  for (int y = WallFoot; y < BandTop; ++y)
    for (int x = 0; x < PictureWidth; ++x) {
      double t;
      int colour = -1;
      if (y >= KerbTop) {
        t = y == KerbTop ? 0.78 : 0.45 - 0.1 * (y - KerbTop);
        colour = p("concrete").At(t, x, y);
      } else {
        // Slabs in perspective: joints run towards a point high above the door.
        const double depth = (y - WallFoot + 1.0) / (KerbTop - WallFoot);
        const double row = std::floor(depth * 3.2);
        const double spread = 0.55 + 0.45 * depth;
        const double u = (x - 157) / spread;
        const bool jointX = std::fmod(std::abs(u) + 400, 22.0) < 1.0 / spread;
        const bool jointY = std::fmod(depth * 3.2, 1.0) < 0.12;
        t = 0.5 + 0.12 * depth + 0.06 * (art::Noise(static_cast<int>(u / 22), static_cast<int>(row), 41) - 0.5);
        if (y < WallFoot + 2) t -= 0.25;  // the hall's shadow on the pavement
        if (jointX || jointY) t -= 0.2;
        colour = p("concrete").At(t + 0.04 * (art::Noise(x, y, 42) - 0.5), x, y);
      }
      c.Set(x, y, static_cast<uint8_t>(colour));
    }
}

}  // namespace

Canvas PaintStreet(const Studio& s) {
  Canvas c(PictureWidth, PictureHeight);
  Sky(c, s);
  Steam(c, s, 230, 22, 15);
  Steam(c, s, 289, 36, 12);
  CoolingTower(c, s, 230, 22, HallTop + 4, 16, 13, 23);
  CoolingTower(c, s, 289, 36, HallTop + 4, 13, 10.5, 18);
  Chimney(c, s, 42, 10, HallTop);
  Dome(c, s, 110, 66, 26);
  Hall(c, s);
  Pavement(c, s);
  Portal(c, s);
  PaintDoor(c, s, art::DoorX, art::DoorY, DoorState::Shut);
  PaintBand(c, s);
  return c;
}
