// The two fonts the art tool builds: the file layout the game reads, a glyph
// for every code the game's texts use, and the accented capitals that the
// briefings write with lower-case codes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "game/missions.h"
#include "gfx/font.h"
#include "platform/file.h"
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

class ArtFonts : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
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
    // The accent sits above the letter, in rows the capital leaves empty.
    bool accentAbove = false;
    for (int r = 0; r < 10 && !accentAbove; ++r) {
      bool capitalRow = false, accentRow = false;
      for (int k = 0; k < 10; ++k) {
        capitalRow |= capital.Pixels[10 * r + k] != 0;
        accentRow |= G(c).Pixels[10 * r + k] != 0;
      }
      if (capitalRow) break;
      accentAbove = accentRow;
    }
    EXPECT_TRUE(accentAbove || c == 'l') << "L caron has its mark beside the stem";
  }
  EXPECT_FALSE(SameShape(G('e'), G('f'))) << "E acute and E caron differ";
  EXPECT_FALSE(SameShape(G('u'), G('v'))) << "U acute and U ring differ";
}

TEST_F(ArtFonts, EveryBriefingCharacterHasAGlyph) {
  LoadFont("fonts\\vorla.fn");
  for (int m = 1; m <= MissionCount; ++m)
    for (int line = 1; line <= BriefingLineCount; ++line)
      for (char c : MissionBriefing[m][line]) {
        ASSERT_GE(static_cast<uint8_t>(c), 32) << "mission " << m << " line " << line;
        ASSERT_LE(static_cast<uint8_t>(c), 122) << "mission " << m << " line " << line;
        EXPECT_TRUE(c == ' ' || HasInk(G(c))) << "mission " << m << " line " << line << ": '" << c << "'";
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
