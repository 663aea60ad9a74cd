// The two fonts the art tool builds: the file layout the game reads, a glyph
// for every code the game's texts use, the accented capitals that the
// briefings write with lower-case codes, and text that fits its rows: the
// briefing's lines, ten rows apart, and the menu's password box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/menu.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "pc/file.h"
#include "play/editions.h"
#include "play/missions.h"
#include "support/fixtures.h"

namespace {

bool HasInk(const Glyph& g) {
  for (int r = 0; r < g.Height; ++r)
    for (int k = 0; k < g.Width; ++k)
      if (g.Pixels[10 * r + k] != 0) return true;
  return false;
}

bool SameShape(const Glyph& a, const Glyph& b) {
  return a.Width == b.Width && a.Height == b.Height && std::memcmp(a.Pixels, b.Pixels, sizeof a.Pixels) == 0;
}

// Rows 1..10 of a glyph that hold ink: the first and the last, 0 for none.
struct InkRows {
  int top = 0, bottom = 0;
};
InkRows RowsOf(const Glyph& g) {
  InkRows rows;
  for (int r = 1; r <= g.Height; ++r)
    for (int k = 0; k < g.Width; ++k)
      if (g.Pixels[10 * (r - 1) + k] != 0) {
        if (rows.top == 0) rows.top = r;
        rows.bottom = r;
      }
  return rows;
}

// Every character the game writes in the text font, once, in every edition:
// the briefings, the menu's prompt and the letters a password can hold.
std::string GameCharacters() {
  std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int e = 0; e < EditionCount; ++e) {
    chars += Editions[e].Prompt;
    for (int m = 1; m <= MissionCount; ++m)
      for (int line = 1; line <= BriefingLineCount; ++line) chars += Editions[e].Briefing[m][line];
  }
  std::sort(chars.begin(), chars.end());
  chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
  return chars;
}

int CountColour(uint8_t colour) {
  int n = 0;
  for (int i = 0; i < PageBytes; ++i) n += DrawPage[i] == colour;
  return n;
}

class ArtFonts : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::SetDataDirectory(PG_ASSETS_DIR);
  }
  static const Glyph& G(char code) { return CurrentFont.Glyphs[static_cast<uint8_t>(code) - 1]; }
};

TEST_F(ArtFonts, FilesHoldOneRecordOfSensibleGlyphs) {
  for (const char* name : {"vorla", "cisla"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(PG_ASSETS_DIR) + "/fonts/" + name + ".fn", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size(), 12566u);
    LoadFont(std::string("fonts\\") + name + ".fn");
    for (int c = 1; c <= 122; ++c) {
      const Glyph& g = CurrentFont.Glyphs[c - 1];
      EXPECT_GE(g.Width, 1) << "code " << c;
      EXPECT_LE(g.Width, 10) << "code " << c;
      EXPECT_GE(g.Height, 1) << "code " << c;
      EXPECT_LE(g.Height, 10) << "code " << c;
    }
    EXPECT_FALSE(HasInk(G(' '))) << "the space";
  }
}

TEST_F(ArtFonts, TextFontCoversCapitalsDigitsAndPunctuation) {
  LoadFont("fonts\\vorla.fn");
  for (int c = 33; c <= 90; ++c) EXPECT_TRUE(HasInk(CurrentFont.Glyphs[c - 1])) << "code " << c;
  // Centred at 6 pixels a character, the letters are about 5 wide.
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (c != 'I') {
      EXPECT_EQ(G(c).Width, 5) << c;
    }
  }
}

// The briefings write Czech accented capitals with lower-case codes; the
// others show their capital.
TEST_F(ArtFonts, LowerCaseCodesHoldAccentedCapitals) {
  LoadFont("fonts\\vorla.fn");
  const std::string_view accented = "acdefilnorstuvwyz";
  for (char c = 'a'; c <= 'z'; ++c) {
    SCOPED_TRACE(std::string(1, c));
    const Glyph& capital = G(static_cast<char>(c - 'a' + 'A'));
    if (accented.find(c) == std::string_view::npos) {
      EXPECT_TRUE(SameShape(G(c), capital)) << "shows its capital";
      continue;
    }
    EXPECT_FALSE(SameShape(G(c), capital)) << "carries its accent";
    if (c == 'l') continue;  // L caron has its mark beside the stem
    // The accent sits above its letter, in rows the letter leaves empty,
    // with exactly one blank row between them; from there down the glyph is
    // the plain letter (f is E caron, v and w are U with ring and diaeresis).
    const Glyph& letter = G(c == 'f' ? 'E' : c == 'v' || c == 'w' ? 'U' : static_cast<char>(c - 'a' + 'A'));
    const int top = RowsOf(letter).top;
    ASSERT_GE(top, 3);
    auto rowInk = [&](int r) {
      bool ink = false;
      for (int k = 0; k < 10; ++k) ink |= G(c).Pixels[10 * (r - 1) + k] != 0;
      return ink;
    };
    EXPECT_TRUE(rowInk(top - 2)) << "the accent ends two rows above the letter";
    EXPECT_FALSE(rowInk(top - 1)) << "one blank row under the accent";
    EXPECT_EQ(std::memcmp(G(c).Pixels + 10 * (top - 1), letter.Pixels + 10 * (top - 1), 10 * (11 - top)), 0)
        << "the letter under the accent is the plain one";
  }
  for (auto [a, b] : {std::pair{'u', 'v'}, {'u', 'w'}, {'v', 'w'}, {'e', 'f'}})
    EXPECT_FALSE(SameShape(G(a), G(b))) << a << " and " << b << " differ";
}

TEST_F(ArtFonts, EveryBriefingCharacterHasAGlyph) {
  LoadFont("fonts\\vorla.fn");
  for (int e = 0; e < EditionCount; ++e) {
    SCOPED_TRACE(Editions[e].Code);
    for (int m = 1; m <= MissionCount; ++m)
      for (int line = 1; line <= BriefingLineCount; ++line)
        for (char c : Editions[e].Briefing[m][line]) {
          ASSERT_GE(static_cast<uint8_t>(c), 32) << "mission " << m << " line " << line;
          ASSERT_LE(static_cast<uint8_t>(c), 122) << "mission " << m << " line " << line;
          EXPECT_TRUE(c == ' ' || HasInk(G(c))) << "mission " << m << " line " << line << ": '" << c << "'";
        }
  }
}

// A glyph covers rows y + 1 .. y + 10 and briefing lines are 10 rows apart:
// ink in the two bottom rows would run into the next line's accents.
TEST_F(ArtFonts, TextKeepsTheCellsTwoBottomRowsBlank) {
  LoadFont("fonts\\vorla.fn");
  for (char c : GameCharacters()) {
    const Glyph& g = G(c);
    EXPECT_LE(RowsOf(g).bottom, 8) << "'" << c << "' inks row 9 or 10";
  }
}

// Any glyph over any other glyph of the next line, 10 rows lower: at least
// two blank rows between the lowest ink above and the highest ink below.
TEST_F(ArtFonts, TwoBlankRowsBetweenBriefingLines) {
  LoadFont("fonts\\vorla.fn");
  int lowest = 0, highest = 11, lowCode = 0, highCode = 0;
  for (int c = 1; c <= 122; ++c) {
    const InkRows rows = RowsOf(CurrentFont.Glyphs[c - 1]);
    if (rows.top == 0) continue;
    if (rows.bottom > lowest) lowest = rows.bottom, lowCode = c;
    if (rows.top < highest) highest = rows.top, highCode = c;
  }
  EXPECT_GE(10 + highest - lowest - 1, 2)
      << "code " << lowCode << " reaches row " << lowest << ", code " << highCode << " starts at row " << highest;
  // The capitals share one baseline and are as tall as the rows under the
  // accents allow.
  for (char c = 'A'; c <= 'Z'; ++c) {
    EXPECT_EQ(RowsOf(G(c)).top, 4) << c;
    EXPECT_EQ(RowsOf(G(c)).bottom, 8) << c;
  }
}

// The comma ("POVOLaN, ABYS") must not read as a slash: a head two pixels
// wide, and a tail that turns left at the foot, on the full stop's row.
TEST_F(ArtFonts, CommaIsAHeadWithATailNotASlash) {
  LoadFont("fonts\\vorla.fn");
  const Glyph& comma = G(',');
  const int foot = RowsOf(comma).bottom;
  ASSERT_GT(foot, 1);
  EXPECT_EQ(foot, RowsOf(G('.')).bottom) << "the tail ends on the full stop's row";
  auto ink = [&](int row, int column) { return comma.Pixels[10 * (row - 1) + column] != 0; };
  auto leftmost = [&](int row) {
    for (int k = 0; k < comma.Width; ++k)
      if (ink(row, k)) return k;
    return 10;
  };
  bool head = false;
  for (int r = 1; r < foot; ++r)
    for (int k = 0; k + 1 < comma.Width; ++k) head |= ink(r, k) && ink(r, k + 1);
  EXPECT_TRUE(head) << "no row above the foot with two pixels side by side";
  EXPECT_LT(leftmost(foot), leftmost(foot - 1)) << "the tail does not turn left under the head";
}

// Line 19 holds the password. After a won mission the briefing draws inside
// ClipRect (2,2)-(315,198); the bottom line must lose nothing to it.
TEST_F(ArtFonts, PasswordLineIsWholeInsideTheMissionClip) {
  LoadFont("fonts\\vorla.fn");
  for (int e = 0; e < EditionCount; ++e)
    for (int m = 1; m <= MissionCount; ++m) {
      SCOPED_TRACE(std::string(Editions[e].Code) + " mission " + std::to_string(m));
      const std::string_view line = Editions[e].Briefing[m][19];
      const int16_t x = static_cast<int16_t>((320 - 6 * line.size()) / 2);
      SetClip(0, 0, 319, 199);
      ClearPage(0);
      DrawText(x, 100, 225, line, 1);
      const int whole = CountColour(225);
      SetClip(2, 2, 315, 198);
      ClearPage(0);
      DrawText(x, 190, 225, line, 1);
      EXPECT_GT(whole, 0);
      EXPECT_EQ(CountColour(225), whole) << "\"" << line << "\" loses pixels at the bottom";
    }
}

// Each edition's prompt and the widest password the entry takes lie inside
// the black panel, a pixel clear of its edge.
TEST_F(ArtFonts, PasswordBoxHoldsPromptAndEightLetters) {
  LoadFont("fonts\\vorla.fn");
  ClearPage(7);
  DrawPasswordBox();
  std::vector<uint8_t> panel(DrawPage, DrawPage + PageBytes);
  for (int e = 0; e < EditionCount; ++e)
    for (const char* letters : {"MMMMMMMM", "WWWWWWWW", "QQQQQQQQ"}) {
      SCOPED_TRACE(std::string(Editions[e].Code) + " " + letters);
      ClearPage(0);
      DrawText(204, 90, 255, Editions[e].Prompt, 1);
      DrawText(197, 103, 255, letters, 1);
      for (int y = 1; y < 199; ++y)
        for (int x = 1; x < 319; ++x) {
          if (DrawPage[y * 320 + x] != 255) continue;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              ASSERT_EQ(panel[(y + dy) * 320 + x + dx], 0) << "ink at " << x << "," << y << " near the panel's edge";
        }
    }
}

TEST_F(ArtFonts, DigitsFontCoversNumbersSignsAndCapitals) {
  LoadFont("fonts\\cisla.fn");
  for (char c : std::string_view("0123456789+-ABCDEFGHIJKLMNOPQRSTUVWXYZ")) EXPECT_TRUE(HasInk(G(c))) << c;
  // Bold: every digit's stems are two pixels thick somewhere.
  for (char c = '0'; c <= '9'; ++c) {
    bool pair = false;
    const Glyph& g = G(c);
    for (int r = 0; r < g.Height; ++r)
      for (int k = 0; k + 1 < g.Width; ++k) pair |= g.Pixels[10 * r + k] && g.Pixels[10 * r + k + 1];
    EXPECT_TRUE(pair) << c;
  }
}

}  // namespace
