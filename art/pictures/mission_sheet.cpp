// The mission sheet: everything the mission and failure screens cut out of
// it, each at its rectangle of the catalogue, in the mission palette. Where
// two rectangles share a column the column is made to suit both: the people
// leave theirs transparent, the door frames share the door's seam, and the
// buttons' black shadow column is transparent to the largest burst.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "catalogue.h"
#include "lettering.h"
#include "parts.h"

using art::Canvas;

namespace {

const char* const KindNames[6] = {"child", "saboteur", "woman", "scientist", "technician", "raider"};

void People(Canvas& c, const Studio& s) {
  for (int k = 0; k < 6; ++k) {
    const art::Cut& cut = art::KindCuts[k];
    const Canvas& person = s.MissionArt(KindNames[k]);
    const int x = cut.x1 + (cut.Width() - person.Width()) / 2;
    c.Blit(person, x, cut.y1 + cut.Height() - person.Height());
    art::Outline(c, cut.x1 + 1, cut.y1, cut.x2 - 1, cut.y2, s.mission("grey")[1]);
  }
}

void Doors(Canvas& c, const Studio& s) {
  PaintDoor(c, s, art::DoorCuts[0].x1, art::DoorCuts[0].y1, DoorState::Ajar);
  Canvas open(DoorWidth, DoorHeight);
  PaintDoor(open, s, 0, 0, DoorState::Open);
  c.Blit(open.Crop(0, 0, art::DoorCuts[1].Width() - 1, DoorHeight - 1), art::DoorCuts[1].x1, art::DoorCuts[1].y1,
         false);
}

// A bevelled plate with rounded corners and the word in display letters.
void PauseSign(Canvas& c, const Studio& s) {
  const auto& p = s.mission;
  const art::Cut& cut = art::PauseCut;
  const int w = cut.Width(), h = cut.Height();
  const double radius = 7;
  auto inside = [&](double x, double y) {
    const double cx = std::clamp(x, radius, w - radius), cy = std::clamp(y, radius, h - radius);
    return std::hypot(x - cx, y - cy) <= radius;
  };
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const double x = i + 0.5, y = j + 0.5;
      if (!inside(x, y)) continue;
      int colour;
      if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) colour = p("grey")[1];
      else if (!inside(x - 2, y - 2)) colour = p("steel")[12];
      else if (!inside(x + 2, y + 2)) colour = p("steel")[3];
      else if (!inside(x - 5, y - 5) || !inside(x + 5, y + 5)) {
        // A yellow and black hazard border.
        colour = ((i + j) / 4) % 2 ? p("amber")[12] : p("grey")[2];
        if (!inside(x - 4, y - 4) || !inside(x + 4, y + 4)) colour = p("grey")[1];
      } else {
        colour = p("navy").At(0.32 - 0.18 * j / h, cut.x1 + i, cut.y1 + j);
      }
      c.Set(cut.x1 + i, cut.y1 + j, static_cast<uint8_t>(colour));
    }
  art::LetterShape shape{4.2, 2.9, 4, 4, 0};
  const art::Mask word = art::TextMask(s.lettering, s.Word("pause"), shape, 4);
  Fit("the pause sign's word", word.Width(), w - 12);
  art::LetterPaint paint{p("amber"), 1.0, 0.45, 2, 0.25, p("grey")[1], p("navy")[1], 2, 2};
  art::PaintLetters(c, word, cut.x1 + (w - word.Width()) / 2 - 1, cut.y1 + (h - word.Height()) / 2 - 1, paint);
}

// A hit burst of size n: a hot core, flames thrown out in spikes, and for
// the later frames a ring of sparks and smoke as it spends itself.
void Burst(Canvas& c, const Studio& s, const art::Cut& cut, int frame) {
  const auto& fire = s.mission("fire");
  const auto& smoke = s.mission("grey");
  const double n = cut.Width(), cx = n / 2, cy = n / 2;
  const double reach = n / 2 - 1.2;
  for (int j = 0; j < cut.Height(); ++j)
    for (int i = 1; i < cut.Width(); ++i) {
      const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
      const double r = std::hypot(dx, dy) / reach;
      const double a = std::atan2(dy, dx);
      const double spikes = 0.72 + 0.28 * std::cos(a * 8 + frame) * std::cos(a * 3 - frame * 2);
      int colour = -1;
      if (frame <= 2) {
        if (r < spikes) colour = fire.At(1.05 - 0.75 * r / spikes, cut.x1 + i, cut.y1 + j);
      } else if (frame == 3) {
        const double edge = spikes + 0.1 * (art::Noise(i, j, 61) - 0.5);
        if (r < edge) colour = fire.At(0.95 - 0.8 * std::pow(r / edge, 1.5), cut.x1 + i, cut.y1 + j);
      } else {
        // Spent: a hollow of dark smoke with flames and sparks at its rim.
        const double ring = std::abs(r - 0.68);
        const bool spark = art::Noise(i, j, 62) > 0.9 && r < 1.0 && r > 0.4;
        if (spark) colour = fire[14];
        else if (ring < 0.16 * spikes) colour = fire.At(0.8 - 2.5 * ring, cut.x1 + i, cut.y1 + j);
        else if (ring < 0.27 * spikes && r < 0.95) colour = smoke.At(0.35 + 0.2 * (art::Noise(i, j, 63) - 0.5), cut.x1 + i, cut.y1 + j);
      }
      if (colour >= 0) c.Set(cut.x1 + i, cut.y1 + j, static_cast<uint8_t>(colour));
    }
}

// The thirteen failure letters ("SELHALI JSTE!"), each filling its cut. Each
// is painted in a box of its cut's size, so nothing spills into the columns
// between the letters.
void Letters(Canvas& c, const Studio& s) {
  const auto& p = s.mission;
  const std::string& phrase = s.Word("failure");
  if (phrase.size() != 13) throw std::runtime_error("the failure phrase has 13 letters, one for each cut");
  for (int k = 0; k < 13; ++k) {
    const art::Cut cut = art::LetterCut(k);
    Canvas box(cut.Width(), cut.Height(), FailureBandColour(s));
    // Leave a pixel for the outline on each side and one more for the shadow;
    // the narrowest letters drop their shadow straight down to keep their width.
    const bool narrow = cut.Width() <= 8;
    const int bodyW = cut.Width() - (narrow ? 2 : 3), bodyH = cut.Height() - 5;
    const art::LetterPaint paint{p("fire"), 1.0, 0.42, 2, 0.22, p("grey")[1], p("red")[1], narrow ? 0 : 1, 2};
    if (phrase[k] == 'I') {
      // A plain stem, so that it never reads as the T.
      art::Mask stem(bodyW - 1, bodyH);
      for (int y = 0; y < bodyH; ++y)
        for (int x = 0; x < stem.Width(); ++x) stem.Set(x, y);
      art::PaintLetters(box, stem, 1, 1, paint);
    } else if (phrase[k] == 'T') {
      // The bar spans the whole cut, outline and all, over a thin stem: with
      // eight pixels a stem any wider reads as an I with serifs.
      art::Mask tee(cut.Width(), bodyH);
      for (int y = 0; y < bodyH; ++y)
        for (int x = 0; x < tee.Width(); ++x)
          if (y < 5 || (x >= 3 && x < tee.Width() - 3)) tee.Set(x, y);
      art::PaintLetters(box, tee, 0, 1, paint);
    } else if (phrase[k] != ' ') {
      const art::FontGlyph& glyph = s.lettering.Glyph(static_cast<uint8_t>(phrase[k]));
      const double penW = std::min(4.0, bodyW / 2.5), penH = 4.5;
      const art::LetterShape shape{glyph.width > 1 ? (bodyW - penW) / (glyph.width - 1) : 1,
                                   (bodyH - penH) / (glyph.height - 1), glyph.width > 1 ? penW : bodyW - 1.0, penH, 0};
      art::PaintLetters(box, art::GlyphMask(glyph, shape), 1, 1, paint);
    }
    c.Blit(box, cut.x1, cut.y1, false);
  }
}

}  // namespace

Canvas PaintMissionSheet(const Studio& s) {
  Canvas c(PictureWidth, PictureHeight);
  People(c, s);
  Doors(c, s);
  PauseSign(c, s);
  for (int f = 0; f < 4; ++f) Burst(c, s, art::BurstCuts[f], f + 1);
  PaintFailureButton(c, s, art::MenuButtonCut.x1, art::MenuButtonCut.y1, art::MenuButtonCut.Width(),
                     art::MenuButtonCut.Height(), s.Word("menu"), true);
  PaintFailureButton(c, s, art::RetryButtonCut.x1, art::RetryButtonCut.y1, art::RetryButtonCut.Width(),
                     art::RetryButtonCut.Height(), s.Word("retry"), true);
  c.Blit(s.MissionArt("crosshair"), art::CrosshairCut.x1, art::CrosshairCut.y1);
  Letters(c, s);
  return c;
}
