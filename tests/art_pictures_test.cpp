// The pictures the art tool builds, in every edition: valid PCX files that
// SDL2_image and our own loader decode alike, palettes that keep the game's
// text readable, and an image at every rectangle the game cuts, with the
// shared columns and the matching pieces fitting together, and the painted
// words fitting their places.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/failure.h"
#include "gfx/picture.h"
#include "gfx/screen.h"
#include "pc/dac.h"
#include "pc/file.h"
#include "play/editions.h"
#include "support/fixtures.h"

namespace {

const char* const Pictures[] = {"vorlane", "smrt", "engine", "brosk", "vitez", "menu", "mengine"};

struct Decoded {
  std::vector<uint8_t> pixels;         // 320 x 200
  std::array<uint8_t, 768> colours{};  // six-bit components

  uint8_t At(int x, int y) const { return pixels[y * 320 + x]; }
  double Luma(uint8_t c) const {
    return (0.299 * colours[3 * c] + 0.587 * colours[3 * c + 1] + 0.114 * colours[3 * c + 2]) / 63.0;
  }
};

// Each test runs for every edition (its index in Editions): the pictures
// with words from its folder, the victory picture from images/.
class EditionTest : public testing::TestWithParam<int> {};

std::string EditionFolder(int edition) {
  std::string folder(Editions[edition].Pictures);
  for (char& c : folder)
    if (c == '\\') c = '/';
  return folder;
}

std::string PicturePath(int edition, const std::string& name) {
  return name == "brosk" ? "images/brosk.obr" : EditionFolder(edition) + name + ".obr";
}

std::string AssetPath(int edition, const std::string& name) {
  return std::string(PG_ASSETS_DIR) + "/" + PicturePath(edition, name);
}

// The thirteen failure letters of each edition, one for each cut, and its victory word's accents.
struct PaintedWords {
  const char* code;
  const char* failure;
  int victoryAccents;
};
const PaintedWords Painted[] = {{"cs", "SELHALI JSTE!", 3}, {"en", "YOU FAILED!  ", 0}};
const PaintedWords& PaintedIn(int edition) {
  for (const PaintedWords& p : Painted)
    if (Editions[edition].Code == p.code) return p;
  ADD_FAILURE() << "no painted words for " << Editions[edition].Code;
  return Painted[0];
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decoded by SDL2_image's PCX reader; its 8-bit components divided by 4, as
// the game's loader does.
Decoded BySdl(int edition, const std::string& name) {
  Decoded d;
  SDL_RWops* file = SDL_RWFromFile(AssetPath(edition, name).c_str(), "rb");
  EXPECT_NE(file, nullptr) << name;
  if (file == nullptr) return d;
  SDL_Surface* s = IMG_LoadPCX_RW(file);
  SDL_RWclose(file);
  EXPECT_NE(s, nullptr) << name << ": " << IMG_GetError();
  if (s == nullptr) return d;
  EXPECT_EQ(s->w, 320);
  EXPECT_EQ(s->h, 200);
  EXPECT_EQ(s->format->BitsPerPixel, 8);
  if (s->w == 320 && s->h == 200 && s->format->BitsPerPixel == 8 && s->format->palette != nullptr) {
    d.pixels.resize(64000);
    for (int y = 0; y < 200; ++y) std::memcpy(&d.pixels[y * 320], static_cast<uint8_t*>(s->pixels) + y * s->pitch, 320);
    for (int i = 0; i < 256; ++i) {
      const SDL_Color c = s->format->palette->colors[i];
      d.colours[3 * i] = c.r >> 2;
      d.colours[3 * i + 1] = c.g >> 2;
      d.colours[3 * i + 2] = c.b >> 2;
    }
  }
  SDL_FreeSurface(s);
  return d;
}

class ArtPictures : public ScreenTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::SetDataDirectory(PG_ASSETS_DIR);
    UsePage(2);
  }

  // Decoded by the game's loader onto a cleared page, as the game loads it.
  Decoded ByGame(const std::string& name) {
    ClearPage(0);
    LoadPicture(0, 0, PicturePath(GetParam(), name));
    Decoded d;
    d.pixels.assign(DrawPage, DrawPage + 64000);
    std::memcpy(d.colours.data(), platform::DacRegisters(), 768);
    return d;
  }
};

TEST_P(ArtPictures, BothDecodersGiveTheSamePixelsAndColours) {
  for (const char* name : Pictures) {
    SCOPED_TRACE(name);
    const Decoded sdl = BySdl(GetParam(), name);
    const Decoded game = ByGame(name);
    ASSERT_EQ(sdl.pixels.size(), 64000u);
    EXPECT_TRUE(sdl.pixels == game.pixels) << "pixels differ";
    EXPECT_TRUE(sdl.colours == game.colours) << "colours differ";
    EXPECT_EQ(std::set<uint8_t>(game.pixels.begin(), game.pixels.end()).size() > 8, true) << "a real picture";
  }
}

using ArtPictureFiles = EditionTest;
TEST_P(ArtPictureFiles, AreEightBitPcxWithRowBoundRunsAndThePaletteBlock) {
  for (const char* name : Pictures) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> f = ReadBytes(AssetPath(GetParam(), name));
    ASSERT_GT(f.size(), 128u + 769u);
    EXPECT_EQ(f[0], 10);
    EXPECT_EQ(f[1], 5);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[3], 8);
    const int width = (f[8] | f[9] << 8) - (f[4] | f[5] << 8) + 1;
    const int height = (f[10] | f[11] << 8) - (f[6] | f[7] << 8) + 1;
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(f[65], 1) << "one plane";
    EXPECT_EQ(f[66] | f[67] << 8, width) << "bytes per line";
    size_t i = 128;
    for (int y = 0; y < height; ++y) {
      int column = 0;
      while (column < width) {
        ASSERT_LT(i, f.size());
        const uint8_t b = f[i++];
        if (b >= 192) {
          ASSERT_GT(b & 63, 0) << "a run of 0 at row " << y;
          ++i;
          column += b & 63;
        } else {
          ++column;
        }
        ASSERT_LE(column, width) << "a run crosses the end of row " << y;
      }
    }
    EXPECT_EQ(i + 769, f.size()) << "the palette block follows the image data";
    EXPECT_EQ(f[f.size() - 769], 12);
  }
}

// Each sheet is painted in the palette of the screen it is shown under.
TEST_P(ArtPictures, SheetsShareThePaletteOfTheirScreen) {
  const Decoded street = ByGame("vorlane"), victory = ByGame("brosk"), menu = ByGame("menu");
  EXPECT_TRUE(ByGame("smrt").colours == street.colours);
  EXPECT_TRUE(ByGame("engine").colours == street.colours);
  EXPECT_TRUE(ByGame("vitez").colours == victory.colours);
  EXPECT_TRUE(ByGame("mengine").colours == menu.colours);
  for (const Decoded* d : {&street, &victory, &menu})
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d->colours[k], 0) << "colour 0 is black";
}

double MeanLuma(const Decoded& d, int x1, int y1, int x2, int y2) {
  double sum = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) sum += d.Luma(d.At(x, y));
  return sum / ((x2 - x1 + 1) * (y2 - y1 + 1));
}

// The game's text colours against what lies under the text where it is
// drawn, at the brightness each screen is shown.
TEST_P(ArtPictures, TextColoursStandOutWhereTheGameDrawsThem) {
  const Decoded street = ByGame("vorlane"), failure = ByGame("smrt"), menu = ByGame("menu");
  struct Case {
    const char* what;
    const Decoded* picture;
    uint8_t colour;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"quota in play", &street, 93, 126, 183, 146, 191},
      {"clock in play", &street, 93, 266, 183, 300, 191},
      {"quota on the failure picture", &failure, 93, 126, 183, 146, 191},
      {"clock on the failure picture", &failure, 93, 266, 183, 300, 191},
      {"score pop-ups over the plant", &street, 44, 2, 72, 315, 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GT(std::abs(c.picture->Luma(c.colour) - MeanLuma(*c.picture, c.x1, c.y1, c.x2, c.y2)), 0.3);
  }
  EXPECT_GT(street.Luma(225), 0.7) << "briefing text on black";
  EXPECT_GT(menu.Luma(255), 0.7) << "password text on the black box";
}

struct Rect {
  const char* name;
  int x1, y1, x2, y2;
  bool packed;
};

// The rectangles the game cuts from each file.
const std::map<std::string, std::vector<Rect>> Catalogue = {
    {"vorlane", {{"StreetPicture", 0, 0, 319, 199, false}}},
    {"smrt", {{"FailurePicture", 0, 0, 319, 199, false}}},
    {"engine",
     {{"Child", 0, 0, 36, 44, true},
      {"Saboteur", 36, 0, 71, 44, true},
      {"Woman", 72, 0, 110, 44, true},
      {"Scientist", 110, 0, 147, 44, true},
      {"Technician", 148, 0, 184, 44, true},
      {"Raider", 185, 0, 222, 44, true},
      {"DoorHalfOpen", 0, 45, 44, 93, false},
      {"DoorOpen", 44, 45, 87, 93, false},
      {"PauseSign", 88, 45, 220, 82, true},
      {"MenuButtonLit", 92, 94, 180, 106, false},
      {"RetryButtonLit", 92, 107, 180, 123, false},
      {"Burst1", 0, 94, 9, 103, true},
      {"Burst2", 10, 94, 29, 113, true},
      {"Burst3", 30, 94, 59, 123, true},
      {"Burst4", 180, 85, 219, 124, true},
      {"Crosshair", 60, 94, 91, 124, true}}},
    {"brosk", {{"VictoryPicture", 0, 0, 319, 199, false}}},
    {"vitez", {{"VictorySprite", 0, 0, 272, 52, true}}},
    {"menu", {{"MenuPicture", 0, 0, 319, 199, false}}},
    {"mengine",
     {{"CornerPicture", 0, 0, 267, 126, false},
      {"MenuHighlight", 0, 128, 79, 177, true},
      {"MenuCursor", 80, 128, 91, 144, true}}},
};
const int LetterCutX[14] = {0, 19, 36, 54, 74, 91, 109, 118, 133, 148, 166, 175, 192, 199};

// A rectangle holds an image: an opaque one is no flat box, a transparent one
// has a good share of drawn pixels and leaves some transparent.
TEST_P(ArtPictures, EveryRectangleHoldsAnImage) {
  for (const auto& [file, rects] : Catalogue) {
    const Decoded d = ByGame(file);
    for (const Rect& r : rects) {
      SCOPED_TRACE(r.name);
      std::set<uint8_t> colours;
      int drawn = 0, area = (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
      for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) {
          colours.insert(d.At(x, y));
          drawn += d.At(x, y) != 0;
        }
      EXPECT_GE(colours.size(), 4u) << "shaded, not a flat box";
      if (r.packed) {
        EXPECT_GT(drawn, area / 12) << "too little is drawn";
        EXPECT_LT(drawn, area) << "nothing is left transparent";
      } else {
        EXPECT_GT(drawn, area * 9 / 10) << "an opaque image is mostly drawn";
      }
    }
  }
  const Decoded sheet = ByGame("engine");
  for (int k = 0; k < 13; ++k) {
    SCOPED_TRACE("letter " + std::to_string(k + 1));
    std::set<uint8_t> colours;
    for (int y = 125; y <= 163; ++y)
      for (int x = LetterCutX[k]; x <= LetterCutX[k + 1] - 2; ++x) colours.insert(sheet.At(x, y));
    EXPECT_GE(colours.size(), PaintedIn(GetParam()).failure[k] == ' ' ? 1u : 4u) << "a letter, or a blank cell";
  }
  EXPECT_NE(sheet.At(60 + 15, 94 + 15), 0) << "the crosshair's centre pixel marks the aim";
  const Decoded menuSheet = ByGame("mengine");
  EXPECT_NE(menuSheet.At(80, 128), 0) << "the pointer's tip is its top-left pixel";
  EXPECT_EQ(menuSheet.At(40, 153), 0) << "the highlight frames the button, it does not cover it";
}

// Columns that belong to two rectangles.
TEST_P(ArtPictures, SharedColumnsSuitBothRectangles) {
  const Decoded sheet = ByGame("engine"), street = ByGame("vorlane");
  for (int y = 0; y <= 44; ++y) {
    EXPECT_EQ(sheet.At(36, y), 0) << "child and saboteur share column 36, row " << y;
    EXPECT_EQ(sheet.At(110, y), 0) << "woman and scientist share column 110, row " << y;
  }
  // Column 44 is the half-open door's right edge and the open door's left
  // edge: the seam at both sides of the street's door.
  for (int y = 0; y < 49; ++y) {
    EXPECT_EQ(sheet.At(44, 45 + y), street.At(179, 121 + y)) << "row " << y;
    EXPECT_EQ(sheet.At(44, 45 + y), street.At(135, 121 + y)) << "row " << y;
  }
  // Column 180 is the buttons' right edge and the largest burst's left edge:
  // transparent to the burst, so the buttons' edge there is colour 0.
  for (int y = 94; y <= 123; ++y) EXPECT_EQ(sheet.At(180, y), 0) << "row " << y;
}

// The door frames replace the street's door in place: their frame is the
// street's frame, only the inside changes.
TEST_P(ArtPictures, DoorFramesMatchTheStreetAroundTheDoor) {
  const Decoded sheet = ByGame("engine"), street = ByGame("vorlane");
  const int lefts[2] = {0, 44}, widths[2] = {45, 44};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "half open" : "open");
    int differing = 0;
    for (int y = 0; y < 49; ++y)
      for (int x = 0; x < widths[k]; ++x) {
        const bool frame = y < 2 || y >= 47 || x < 2 || x >= 43;
        const bool same = sheet.At(lefts[k] + x, 45 + y) == street.At(135 + x, 121 + y);
        if (frame) {
          EXPECT_TRUE(same) << "frame pixel " << x << "," << y;
        }
        differing += !same;
      }
    EXPECT_GT(differing, 200) << "the door moves";
  }
}

// WCAG relative luminance of a colour register, its six-bit components
// widened as the DAC shows them.
double RelativeLuminance(const Decoded& d, uint8_t c) {
  double lum = 0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int k = 0; k < 3; ++k) {
    const int six = d.colours[3 * c + k];
    const double v = ((six << 2) | (six >> 4)) / 255.0;
    lum += weights[k] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return lum;
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Button {
  const char* name;
  int sheetX, sheetY, screenX, screenY, width, height;
};
const Button Buttons[] = {{"menu", 92, 94, 24, 82, 89, 13}, {"retry", 92, 107, 204, 82, 89, 17}};

// A button's label and the face around it: the label is the colour farthest
// in luminance from the face between the lamps, the face is every other
// colour next to a label pixel.
struct Label {
  int pixels = 0;
  uint8_t colour = 0;
  std::set<uint8_t> face;
  double faceLuminance = 0;  // mean over the pixels next to the label
};

Label FindLabel(const Decoded& d, int x, int y, const Button& b) {
  const int x1 = x + 12, x2 = x + b.width - 13, y1 = y + 2, y2 = y + b.height - 3;
  double mean = 0;
  for (int j = y1; j <= y2; ++j)
    for (int i = x1; i <= x2; ++i) mean += RelativeLuminance(d, d.At(i, j));
  mean /= (x2 - x1 + 1) * (y2 - y1 + 1);
  Label label;
  double farthest = -1;
  for (int j = y1; j <= y2; ++j)
    for (int i = x1; i <= x2; ++i)
      if (std::abs(RelativeLuminance(d, d.At(i, j)) - mean) > farthest) {
        farthest = std::abs(RelativeLuminance(d, d.At(i, j)) - mean);
        label.colour = d.At(i, j);
      }
  int around = 0;
  for (int j = y1; j <= y2; ++j)
    for (int i = x1; i <= x2; ++i) {
      if (d.At(i, j) != label.colour) continue;
      ++label.pixels;
      for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di)
          if (d.At(i + di, j + dj) != label.colour) {
            label.face.insert(d.At(i + di, j + dj));
            label.faceLuminance += RelativeLuminance(d, d.At(i + di, j + dj));
            ++around;
          }
    }
  if (around > 0) label.faceLuminance /= around;
  return label;
}

// Both labels read on both faces (WCAG's 4.5:1 for text), and lighting up
// changes the whole face, not a lamp or two.
TEST_P(ArtPictures, ButtonLabelsStandOutAndTheLitFaceIsAnotherColour) {
  const Decoded sheet = ByGame("engine"), failure = ByGame("smrt");
  for (const Button& b : Buttons) {
    SCOPED_TRACE(b.name);
    const Label unlit = FindLabel(failure, b.screenX, b.screenY, b);
    const Label lit = FindLabel(sheet, b.sheetX, b.sheetY, b);
    for (const Label* l : {&unlit, &lit}) {
      SCOPED_TRACE(l == &lit ? "lit" : "unlit");
      EXPECT_GT(l->pixels, 25) << "a label of four or five letters";
      for (uint8_t c : l->face)
        EXPECT_GE(Contrast(RelativeLuminance(failure, l->colour), RelativeLuminance(failure, c)), 4.5)
            << "label colour " << int{l->colour} << " on face colour " << int{c};
    }
    for (uint8_t c : lit.face) EXPECT_EQ(unlit.face.count(c), 0u) << "colour " << int{c} << " is on both faces";
    EXPECT_GE(Contrast(lit.faceLuminance, unlit.faceLuminance), 3.0) << "lit and unlit faces look alike";
  }
}

// The lit buttons replace the failure picture's buttons in place: the same
// bezel, a new face.
TEST_P(ArtPictures, LitButtonsKeepTheBezelOfTheUnlitOnes) {
  const Decoded sheet = ByGame("engine"), failure = ByGame("smrt");
  for (const Button& b : Buttons) {
    SCOPED_TRACE(b.name);
    int differing = 0;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        const bool same = sheet.At(b.sheetX + x, b.sheetY + y) == failure.At(b.screenX + x, b.screenY + y);
        if (x < 2 || y < 2 || x >= b.width - 2 || y >= b.height - 2) {
          EXPECT_TRUE(same) << "edge " << x << "," << y;
        }
        differing += !same;
      }
    EXPECT_GT(differing, (b.width - 4) * (b.height - 4) * 3 / 4) << "the face lights up";
  }
}

// The letters wave over the failure picture's plain band in opaque boxes
// whose background is that band's colour.
TEST_P(ArtPictures, FailureLettersSitOnTheBandColour) {
  const Decoded sheet = ByGame("engine"), failure = ByGame("smrt");
  const uint8_t band = failure.At(30, 20);
  for (int y = 20; y <= 67; ++y)
    for (int x = 30; x <= 288; ++x) ASSERT_EQ(failure.At(x, y), band) << "the band is plain at " << x << "," << y;
  for (int k = 0; k < 13; ++k) {
    SCOPED_TRACE("letter " + std::to_string(k + 1));
    int background = 0, area = 0;
    for (int y = 125; y <= 163; ++y)
      for (int x = LetterCutX[k]; x <= LetterCutX[k + 1] - 2; ++x) {
        background += sheet.At(x, y) == band;
        ++area;
      }
    EXPECT_GT(background, area / 10) << "the background around the letter is the band's colour";
  }
}

}  // namespace

namespace {

// The letter row at every place of its swing (WaveX 30..90) with the wave at
// every phase (it repeats every 12 frames, and a later visit goes on from any
// of them): the band stays plain for two pixels around every place a letter
// box reaches, so no letter ever touches the banner's frame.
TEST_P(ArtPictures, TheLetterRowNeverTouchesTheBannerFrame) {
  const Decoded failure = ByGame("smrt");
  const uint8_t band = failure.At(30, 20);
  std::array<uint8_t, 14> heights = LetterYStart;
  std::vector<bool> reached(64000, false);
  for (int phase = 0; phase < 12; ++phase) {
    for (int waveX = 30; waveX <= 90; waveX += 2)
      for (int j = 1; j <= 13; ++j) {
        const int left = waveX + LetterX[j], width = LetterCutX[j] - LetterCutX[j - 1] - 1;
        for (int y = heights[j] - 2; y <= heights[j] + 38 + 2; ++y)
          for (int x = left - 2; x <= left + width - 1 + 2; ++x) reached[y * 320 + x] = true;
      }
    for (int j = 1; j <= 12; ++j) heights[j] = heights[j + 1];
    heights[13] = heights[1];
  }
  int touching = 0;
  for (int i = 0; i < 64000; ++i)
    if (reached[i] && failure.pixels[i] != band && ++touching <= 5)
      ADD_FAILURE() << "frame pixel at " << i % 320 << "," << i / 320 << " within two pixels of a letter";
  EXPECT_EQ(touching, 0);
}

// How many pixels of each row of a failure letter are bright face, from its
// top down to row `bottom` (the middle of the letter, where the face is lit
// well, unless asked further).
std::vector<int> BrightWidths(const Decoded& sheet, int letter, int bottom = 144) {
  std::vector<int> widths;
  for (int y = 125; y <= bottom; ++y) {
    int bright = 0;
    for (int x = LetterCutX[letter - 1]; x <= LetterCutX[letter] - 2; ++x) bright += sheet.Luma(sheet.At(x, y)) > 0.3;
    widths.push_back(bright);
  }
  return widths;
}

// The two eight-pixel letters, the 7th and the 11th: a T's bar spans its cut
// over a thin stem and an I is a stem with no bar, so "JSTE" never reads
// "JSIE"; a ! is a stem over a dot.
TEST_P(ArtPictures, TheNarrowLettersKeepTheirShapes) {
  const Decoded sheet = ByGame("engine");
  for (int letter : {7, 11}) {
    const char c = PaintedIn(GetParam()).failure[letter - 1];
    SCOPED_TRACE(std::string("letter ") + std::to_string(letter) + ": " + c);
    const std::vector<int> widths = BrightWidths(sheet, letter);
    const int top = *std::max_element(widths.begin(), widths.begin() + 8);
    const int stem = *std::max_element(widths.begin() + 12, widths.end());
    if (c == 'T') {
      EXPECT_GE(top, 7) << "the T's bar spans the cut";
      EXPECT_GE(stem, 1) << "the T has a stem";
      EXPECT_LE(stem * 2, top - 3) << "the T's stem stands out from its bar";
    } else if (c == 'I' || c == '!') {
      EXPECT_GE(stem, 3) << "a solid stem";
      EXPECT_LE(top, stem) << "no bar";
    } else {
      ADD_FAILURE() << "too wide a letter for a narrow cut";
    }
    if (c == '!') {
      const std::vector<int> whole = BrightWidths(sheet, letter, 163);
      const auto first = std::find_if(whole.begin(), whole.end(), [](int w) { return w > 0; });
      const auto last = std::find_if(whole.rbegin(), whole.rend(), [](int w) { return w > 0; }).base();
      EXPECT_NE(std::find(first, last, 0), last) << "the dot stands apart from the stem";
    }
  }
}

// The accents of VÍTĚZSTVÍ stand apart over their letters; each is read by its
// face, the ink inside its outline (top rows) and drop shadow (bottom rows).
struct Accent {
  int x1, y1, x2, y2;
  std::vector<std::vector<int>> runs;      // per face row, the starts of its runs
  std::vector<std::pair<int, int>> spans;  // per face row, first and last face column
};

std::vector<Accent> VictoryAccents(const Decoded& sheet) {
  // Drawn pixels in 8-connected pieces.
  std::vector<int> piece(273 * 53, -1);
  std::vector<std::array<int, 4>> boxes;
  for (int y = 0; y < 53; ++y)
    for (int x = 0; x < 273; ++x) {
      if (sheet.At(x, y) == 0 || piece[y * 273 + x] >= 0) continue;
      std::array<int, 4> box = {x, y, x, y};
      std::vector<std::pair<int, int>> todo = {{x, y}};
      piece[y * 273 + x] = static_cast<int>(boxes.size());
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        box = {std::min(box[0], px), std::min(box[1], py), std::max(box[2], px), std::max(box[3], py)};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= 273 || ny >= 53) continue;
            if (sheet.At(nx, ny) == 0 || piece[ny * 273 + nx] >= 0) continue;
            piece[ny * 273 + nx] = static_cast<int>(boxes.size());
            todo.push_back({nx, ny});
          }
      }
      boxes.push_back(box);
    }
  int lettersTop = 53;
  for (const auto& b : boxes)
    if (b[3] - b[1] > 25) lettersTop = std::min(lettersTop, b[1]);
  std::vector<Accent> accents;
  for (const auto& b : boxes) {
    if (b[3] >= lettersTop) continue;
    Accent a{b[0], b[1], b[2], b[3], {}, {}};
    auto firstDrawn = [&](int y) {
      for (int x = b[0]; x <= b[2]; ++x)
        if (sheet.At(x, y) != 0) return sheet.At(x, y);
      return uint8_t{0};
    };
    const uint8_t outline = firstDrawn(b[1]), shadow = firstDrawn(b[3]);
    for (int y = b[1]; y <= b[3]; ++y) {
      std::vector<int> starts;
      int first = -1, last = -1;
      for (int x = b[0]; x <= b[2]; ++x) {
        const uint8_t c = sheet.At(x, y);
        const bool face = c != 0 && c != outline && c != shadow;
        const bool before =
            x > b[0] && sheet.At(x - 1, y) != 0 && sheet.At(x - 1, y) != outline && sheet.At(x - 1, y) != shadow;
        if (face && !before) starts.push_back(x);
        if (face) {
          if (first < 0) first = x;
          last = x;
        }
      }
      if (!starts.empty()) {
        a.runs.push_back(starts);
        a.spans.push_back({first, last});
      }
    }
    accents.push_back(a);
  }
  std::sort(accents.begin(), accents.end(), [](const Accent& l, const Accent& r) { return l.x1 < r.x1; });
  return accents;
}

// A word without accents has nothing over its letters.
TEST_P(ArtPictures, VictoryAccentsAreACaronAndTwoAcuteStrokes) {
  const std::vector<Accent> accents = VictoryAccents(ByGame("vitez"));
  ASSERT_EQ(static_cast<int>(accents.size()), PaintedIn(GetParam()).victoryAccents);
  if (accents.empty()) return;
  // VÍTĚZSTVÍ: Í, Ě and Í each with an accent apart from its letter.
  const Accent& caron = accents[1];
  const int rows = static_cast<int>(caron.runs.size());
  ASSERT_GE(rows, 5);
  int split = 0;
  while (split < rows && caron.runs[split].size() == 2) ++split;
  EXPECT_GE(split * 5, rows * 2) << "the caron's arms stay apart for most of its height, a V and not a heart";
  for (int r = split; r < rows; ++r) EXPECT_EQ(caron.runs[r].size(), 1u) << "the arms meet in one point";
  const int top = caron.spans.front().second - caron.spans.front().first + 1;
  const int bottom = caron.spans.back().second - caron.spans.back().first + 1;
  EXPECT_GE(top, 3 * bottom) << "wide at the top, a point at the bottom";
  for (const Accent* acute : {&accents[0], &accents[2]}) {
    SCOPED_TRACE(acute == &accents[0] ? "first acute" : "last acute");
    ASSERT_GE(acute->runs.size(), 5u);
    for (size_t r = 0; r < acute->runs.size(); ++r) {
      EXPECT_EQ(acute->runs[r].size(), 1u) << "one plain stroke, row " << r;
      EXPECT_LE(acute->spans[r].second - acute->spans[r].first + 1, 5) << "a thin stroke, row " << r;
    }
    EXPECT_GE(acute->spans.front().first - acute->spans.back().first, 3) << "it leans to the right";
  }
}

}  // namespace

namespace {

std::string EditionName(const testing::TestParamInfo<int>& info) { return std::string(Editions[info.param].Code); }

INSTANTIATE_TEST_SUITE_P(Editions, ArtPictures, testing::Range(0, EditionCount), EditionName);
INSTANTIATE_TEST_SUITE_P(Editions, ArtPictureFiles, testing::Range(0, EditionCount), EditionName);

}  // namespace
