#include <algorithm>
#include <cmath>

#include "catalogue.h"
#include "parts.h"

using art::Canvas;

namespace {

// A recessed readout window: dark glass in a bevelled socket.
void Readout(Canvas& c, const Studio& s, int x1, int y1, int x2, int y2) {
  const auto& p = s.mission;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      int colour;
      if (y == y1 || x == x1) colour = p("steel")[1];
      else if (y == y2 || x == x2) colour = p("steel")[10];
      else if (y == y1 + 1 || x == x1 + 1) colour = p("grey")[1];
      else colour = p("green").At(0.05 + 0.06 * (y - y1) / (y2 - y1) + ((y % 2) ? 0.0 : 0.03), x, y);
      c.Set(x, y, static_cast<uint8_t>(colour));
    }
}

// Text set into the panel, ending at right and starting after left: light
// letters over a dark shadow.
void Label(Canvas& c, const Studio& s, int left, int right, int y, const std::string& text) {
  Fit("the label " + text, s.text.TextWidth(text), right - left);
  const int x = right - s.text.TextWidth(text);
  s.text.Draw(c, x + 1, y + 1, s.mission("grey")[1], text);
  s.text.Draw(c, x, y, s.mission("steel")[13], text);
}

void Trefoil(Canvas& c, const Studio& s, double cx, double cy) {
  const auto& p = s.mission;
  for (int y = static_cast<int>(cy) - 7; y <= cy + 7; ++y)
    for (int x = static_cast<int>(cx) - 7; x <= cx + 7; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, r = std::sqrt(dx * dx + dy * dy);
      if (r > 6.6) continue;
      const double angle = std::atan2(dy, dx) * 180 / 3.14159265 + 90;
      const bool blade = std::fmod(angle + 360 + 30, 120) < 60;
      const bool dark = r > 5.7 || r < 1.2 || (r > 1.9 && r < 5.0 && blade);
      c.Set(x, y, dark ? p("grey")[1] : p("amber").At(0.9 - 0.04 * dy, x, y));
    }
}

}  // namespace

void PaintBand(Canvas& c, const Studio& s) {
  const auto& p = s.mission;
  for (int y = BandTop; y < PictureHeight; ++y)
    for (int x = 0; x < PictureWidth; ++x) {
      int colour;
      if (y == BandTop || y == PictureHeight - 1) colour = p("grey")[1];
      else if (y == BandTop + 1) colour = p("steel")[11];
      else {
        // Brushed steel, darker towards the bottom.
        const double t = 0.5 - 0.16 * (y - BandTop) / 20.0 + 0.05 * (art::Noise(x / 5, y, 3) - 0.5);
        colour = p("steel").At(t, x, y);
      }
      c.Set(x, y, static_cast<uint8_t>(colour));
    }
  // Screws at the panel's ends.
  for (int x : {4, 315}) {
    c.Set(x, 185, p("steel")[13]);
    c.Set(x + 1, 185, p("steel")[6]);
    c.Set(x, 186, p("steel")[6]);
    c.Set(x + 1, 186, p("steel")[2]);
    c.Set(x, 193, p("steel")[13]);
    c.Set(x + 1, 193, p("steel")[6]);
    c.Set(x, 194, p("steel")[6]);
    c.Set(x + 1, 194, p("steel")[2]);
  }
  Trefoil(c, s, 18, 189.5);
  s.text.Draw(c, 28, 185, p("grey")[1], "PLANT");
  s.text.Draw(c, 27, 184, p("amber")[12], "PLANT");
  s.text.Draw(c, 64, 185, p("grey")[1], "GUARD");
  s.text.Draw(c, 63, 184, p("steel")[12], "GUARD");

  Readout(c, s, art::QuotaX - 4, 181, art::QuotaX + 28, 195);
  Readout(c, s, art::ClockX - 4, 181, art::ClockX + 42, 195);
  // Each label between the readout and what lies left of it: the name, the lamps.
  Label(c, s, 63 + s.text.TextWidth("GUARD") + 3, art::QuotaX - 7, 181, s.Word("quota"));
  Label(c, s, 166 + 16 * 3 + 6, art::ClockX - 7, 181, s.Word("clock"));

  // Between the readouts: a grille and a row of indicator lamps.
  for (int x = 164; x <= 222; x += 3)
    for (int y = 184; y <= 193; ++y) {
      c.Set(x, y, p("grey")[1]);
      c.Set(x + 1, y, p("steel")[9]);
    }
  const char* lamps[] = {"green", "green", "amber", "red"};
  for (int k = 0; k < 4; ++k) {
    const int x = 166 + 16 * k, y = 187;
    const auto& ramp = p(lamps[k]);
    for (int j = -2; j <= 2; ++j)
      for (int i = -2; i <= 2; ++i) {
        const int d = i * i + j * j;
        if (d > 5) continue;
        c.Set(x + i, y + j, d == 5 ? p("grey")[1] : ramp.At(0.9 - 0.12 * (i + j + 2), x + i, y + j));
      }
    c.Set(x - 1, y - 1, ramp[15]);
  }
}

void PaintFailureButton(Canvas& c, const Studio& s, int x, int y, int width, int height, const std::string& label,
                        bool lit) {
  const auto& p = s.mission;
  const int right = x + width - 1, bottom = y + height - 1;
  for (int j = y; j <= bottom; ++j)
    for (int i = x; i <= right; ++i) {
      const double down = static_cast<double>(j - y) / height;
      int colour;
      if (i == right || j == bottom) colour = 0;  // its shadow: black on every sheet and picture
      else if (i == x || j == y) colour = p("grey")[1];
      else if (i == x + 1 || j == y + 1) colour = p("steel")[12];
      else if (i == right - 1 || j == bottom - 1) colour = p("steel")[3];
      // Unlit a dark steel face, lit an amber glass glowing from within: the
      // two states differ at a glance, and the label stands out on both.
      else if (lit) colour = p("amber").At(0.8 - 0.12 * down, i - x, j - y);
      else colour = p("steel").At(0.3 - 0.14 * down, i - x, j - y);  // the button's own grid
      c.Set(i, j, static_cast<uint8_t>(colour));
    }
  // A lamp at each end, and the label between them.
  const int lampY = y + height / 2;
  for (int lx : {x + 7, right - 7}) {
    for (int j = -2; j <= 2; ++j)
      for (int i = -2; i <= 2; ++i) {
        const int d = i * i + j * j;
        if (d > 5) continue;
        const int colour = d == 5 ? p("grey")[1]
                           : lit   ? p("fire").At(0.95 - 0.1 * (i + j + 2), i, j)
                                   : p("red").At(0.3 - 0.04 * (i + j), i, j);
        c.Set(lx + i, lampY + j, static_cast<uint8_t>(colour));
      }
  }
  // The label's ink centred on the face, whichever rows of its cells the
  // font inks.
  int top = 10, low = 0;
  for (char ch : label) {
    const art::FontGlyph& g = s.text.Glyph(static_cast<uint8_t>(ch));
    for (int r = 0; r < g.height; ++r)
      for (int k = 0; k < g.width; ++k)
        if (g.Ink(k, r)) {
          top = std::min(top, r);
          low = std::max(low, r);
        }
  }
  Fit("the button " + label, s.text.TextWidth(label), width - 22);  // between the lamps
  const int textX = x + (width - 1 - s.text.TextWidth(label)) / 2;
  const int textY = y - 1 + (height - 1 - top - low) / 2;
  s.text.Draw(c, textX, textY, lit ? p("grey")[1] : p("grey")[15], label);
}
