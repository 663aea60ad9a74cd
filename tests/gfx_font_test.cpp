// Font files, glyphs and text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "pc/file.h"
#include "support/fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each test writes a font file into its own directory, loads it and reads the ink back from
// DrawPage. LoadFont runs inside the headless host, so a run-time error comes back as an outcome
// with a code and a message and the test can go on to look at CurrentFont.
class FontTest : public FileScreenTest {
 protected:
  platform::headless::Outcome LoadBytes(const Bytes& bytes, const std::string& name = "fonts\\test.fn") {
    dir.Write(name, bytes);
    return platform::headless::Run([&] { LoadFont(name); });
  }
  int Ink(uint8_t colour) const {
    int n = 0;
    // The comparison adds 1 for each pixel of the colour on the whole page, so stray ink anywhere
    // changes the count.
    for (int i = 0; i < PageBytes; ++i) n += DrawPage[i] == colour;
    return n;
  }
  uint8_t At(int x, int y) const { return DrawPage[y * 320 + x]; }

};

// Glyph c: width 1 + c % 10, height 1 + c % 7, fully inked; code 32 (space)
// without ink, width 3.
Bytes VariedFont() {
  // Neighbouring codes differ in size, so a text drawn with the wrong glyph or advance does not
  // match.
  return MakeFontBytes([](int code, Glyph& g) {
    g.Width = static_cast<uint8_t>(1 + code % 10);
    g.Height = static_cast<uint8_t>(1 + code % 7);
    if (code == 32) {
      g.Width = 3;
      return;
    }
    // Rows lie 10 pixels apart in the cell whatever the glyph's width.
    for (int r = 0; r < g.Height; ++r)
      for (int k = 0; k < g.Width; ++k) g.Pixels[10 * r + k] = 1;
  });
}

TEST_F(FontTest, LoadFontReadsTheRecord) {
  Bytes bytes = VariedFont();
  bytes.push_back(0xAB);  // bytes after the record are ignored
  ASSERT_EQ(LoadBytes(bytes).code, 0);
  // The record in memory has the layout of the file, so the two compare byte for byte.
  EXPECT_EQ(0, std::memcmp(&CurrentFont, bytes.data(), FontFileBytes));
  // Codes start at 1 and entries at 0: 'A', code 65, is entry 64, with width 1 + 5.
  EXPECT_EQ(CurrentFont.Glyphs['A' - 1].Width, 1 + 'A' % 10);
}

TEST_F(FontTest, GlyphFirstPixelIsOneRightAndBelow) {
  ASSERT_EQ(LoadBytes(MakeFontBytes([](int code, Glyph& g) {
              if (code == 'X') g = GlyphFromRows({"#..#", ".##.", "#..#"});
            })).code,
            0);
  // The last argument picks the way of drawing: 0 ignores the clip rectangle and 1 keeps to it.
  // Here both give the same six pixels.
  DrawGlyph(10, 20, 5, 'X', 0);
  EXPECT_EQ(At(11, 21), 5);
  EXPECT_EQ(At(14, 21), 5);
  EXPECT_EQ(At(12, 22), 5);
  EXPECT_EQ(At(13, 22), 5);
  EXPECT_EQ(At(11, 23), 5);
  EXPECT_EQ(At(14, 23), 5);
  EXPECT_EQ(At(12, 21), 0) << "no ink leaves the page alone";
  EXPECT_EQ(Ink(5), 6);
  ClearPage(0);
  DrawGlyph(10, 20, 6, 'X', 1);
  EXPECT_EQ(Ink(6), 6);
  ClearPage(0);
  DrawGlyph(10, 20, 6, 'X', 2);  // any other flag draws nothing
  EXPECT_EQ(Ink(6), 0);
}

TEST_F(FontTest, TextAdvancesByWidthPlusOne) {
  ASSERT_EQ(LoadBytes(VariedFont()).code, 0);
  const std::string text = "AbZ z9";
  DrawText(5, 40, 9, text, 1);
  int pen = 5;
  // The whole page is built by hand with a pen of its own, so a pixel out of place fails the
  // comparison as surely as a missing one.
  Bytes expect(PageBytes, 0);
  for (char ch : text) {
    const Glyph& g = CurrentFont.Glyphs[static_cast<uint8_t>(ch) - 1];
    for (int r = 1; r <= g.Height; ++r)
      for (int k = 1; k <= g.Width; ++k)
        if (g.Pixels[10 * (r - 1) + (k - 1)]) expect[(40 + r) * 320 + pen + k] = 9;
    pen += g.Width + 1;
  }
  EXPECT_EQ(0, std::memcmp(DrawPage, expect.data(), PageBytes));
  // 'A' = 65: width 6; so the second glyph starts at column 5 + 7 + 1.
  EXPECT_EQ(At(6, 41), 9);
  EXPECT_EQ(At(11, 41), 9);
  EXPECT_EQ(At(12, 41), 0) << "the blank column between glyphs";
  EXPECT_EQ(At(13, 41), 9);
}

TEST_F(FontTest, EmptyTextAndSpaceChangeNothing) {
  ASSERT_EQ(LoadBytes(VariedFont()).code, 0);
  DrawText(10, 10, 9, "", 1);
  DrawText(10, 10, 9, "   ", 1);
  EXPECT_EQ(Ink(9), 0);
  // The space still advances: "A A" puts the second A 7 + 4 columns on.
  DrawText(0, 0, 9, "A A", 0);
  // The first A has width 6 and the space width 3, so the second A has its pen at 11 and its first
  // ink at column 12.
  EXPECT_EQ(At(1, 1), 9);
  EXPECT_EQ(At(12, 1), 9);
  EXPECT_EQ(At(11, 1), 0);
}

TEST_F(FontTest, ClippingAtNegativeXKeepsGlyphPlaces) {
  ASSERT_EQ(LoadBytes(MakeFontBytes(5, 3)).code, 0);
  SetClip(0, 0, 319, 199);
  DrawText(-14, 50, 7, "ABCD", 1);  // glyphs at columns -13..-9, -7..-3, -1..3, 5..9
  Bytes expect(PageBytes, 0);
  for (int g = 0; g < 4; ++g)
    for (int k = 1; k <= 5; ++k) {
      // Left of column 0 only the pixels are dropped, never the advance. C has its pen at -2 and
      // covers -1 to 3, so four of its columns show, and D shows all five.
      int x = -14 + g * 6 + k;
      if (x < 0) continue;
      for (int r = 1; r <= 3; ++r) expect[(50 + r) * 320 + x] = 7;
    }
  EXPECT_EQ(0, std::memcmp(DrawPage, expect.data(), PageBytes));
  EXPECT_EQ(Ink(7), (4 + 5) * 3);
  // The mission rectangle cuts at column 2 as well.
  ClearPage(0);
  SetClip(2, 2, 315, 198);
  DrawText(-14, 50, 7, "ABCD", 1);
  // Columns 2 and 3 of C and all five of D are left, three rows high: 21 pixels.
  EXPECT_EQ(Ink(7), (2 + 5) * 3);
  EXPECT_EQ(At(1, 51), 0);
  EXPECT_EQ(At(2, 51), 7);
}

TEST_F(FontTest, FarNegativeAndFarRightTextsDrawOnlyWhatIsVisible) {
  ASSERT_EQ(LoadBytes(MakeFontBytes(10, 10)).code, 0);
  std::string text(255, 'M');
  // 255 glyphs advance the pen by 2805, from -32768 to -29963, so this text never reaches the
  // page.
  DrawText(-32768, 0, 7, text, 1);
  DrawText(32700, 0, 7, text, 1);  // the pen wraps past 32767 to negative
  DrawText(0, -32768, 7, text, 1);
  DrawText(0, 195, 7, "MMM", 1);
  // Only the text at y 195 shows: three glyphs, ten columns each, on rows 196 to 199.
  EXPECT_EQ(Ink(7), 3 * 10 * 4);
  // Unclipped text off the page is not drawn either.
  ClearPage(0);
  // This text crosses the page from left to right and runs off the bottom, so the rows past 199
  // must be dropped even without clipping.
  DrawText(-100, 195, 7, text, 0);
  DrawText(-32768, -32768, 7, text, 0);
  for (int i = 0; i < PageBytes; ++i) {
    if (DrawPage[i] == 0) continue;
    ASSERT_GE(i / 320, 196);
  }
}

TEST_F(FontTest, DrawingTwiceIsLikeDrawingOnce) {
  ASSERT_EQ(LoadBytes(VariedFont()).code, 0);
  // A second call finds no pen position or other trace of the first, so the page stays the same.
  DrawText(30, 30, 4, "Hello", 1);
  Bytes once(DrawPage, DrawPage + PageBytes);
  DrawText(30, 30, 4, "Hello", 1);
  EXPECT_EQ(0, std::memcmp(once.data(), DrawPage, PageBytes));
}

TEST_F(FontTest, LoadingReplacesEveryGlyph) {
  ASSERT_EQ(LoadBytes(MakeFontBytes(3, 3), "fonts\\a.fn").code, 0);
  DrawText(0, 0, 1, "a", 1);
  EXPECT_EQ(Ink(1), 9);
  ASSERT_EQ(LoadBytes(MakeFontBytes(2, 4), "fonts/b.fn").code, 0);
  // Each entry is checked, because a glyph kept from the 3 by 3 font would show only when its
  // letter is drawn.
  for (int c = 0; c < FontGlyphs; ++c) {
    ASSERT_EQ(CurrentFont.Glyphs[c].Width, 2);
    ASSERT_EQ(CurrentFont.Glyphs[c].Height, 4);
  }
  ClearPage(0);
  DrawText(0, 0, 1, "a", 1);
  EXPECT_EQ(Ink(1), 8);
}

TEST_F(FontTest, MissingFontEndsWithError2NamingTheFile) {
  auto out = platform::headless::Run([] { LoadFont("fonts\\vorla.fn"); });
  EXPECT_TRUE(out.exited);
  EXPECT_EQ(out.code, 2);
  // The message repeats the path as the caller wrote it, with either kind of slash.
  EXPECT_NE(out.message.find("fonts\\vorla.fn"), std::string::npos) << out.message;
  auto out2 = platform::headless::Run([] { LoadFont("nodir/cisla.fn"); });
  EXPECT_EQ(out2.code, 2);
  EXPECT_NE(out2.message.find("nodir/cisla.fn"), std::string::npos) << out2.message;
}

TEST_F(FontTest, ShortFontEndsWithError100AndKeepsTheOldFont) {
  ASSERT_EQ(LoadBytes(MakeFontBytes(3, 3)).code, 0);
  // The full record is 122 glyphs of 103 bytes, 12566 in all. The lengths tried are an empty file,
  // a single byte, exactly one glyph and one byte too few.
  for (size_t n : {0, 1, 103, 12565}) {
    Bytes bytes = MakeFontBytes(4, 4);
    bytes.resize(n);
    auto out = LoadBytes(bytes, "fonts\\short.fn");
    EXPECT_EQ(out.code, 100) << n;
    EXPECT_NE(out.message.find("fonts\\short.fn"), std::string::npos) << out.message;
    // Width 3 belongs to the old font and 4 to the short one, so the current font must not change
    // before the whole record has been read.
    EXPECT_EQ(CurrentFont.Glyphs[0].Width, 3) << n;
  }
}

TEST_F(FontTest, AReadErrorEndsWithError100AndKeepsTheOldFont) {
  ASSERT_EQ(LoadBytes(MakeFontBytes(3, 3)).code, 0);
  // The error strikes at byte 5000, well inside the record, after part of it could be read. The
  // file must still be closed, which the open-file count shows.
  platform::FileBadSector("fonts\\bad.fn", 5000);
  auto out = LoadBytes(MakeFontBytes(4, 4), "fonts\\bad.fn");
  EXPECT_EQ(out.code, 100);
  EXPECT_EQ(out.message, "Runtime error 100: disk read error: reading fonts\\bad.fn");
  EXPECT_EQ(CurrentFont.Glyphs[0].Width, 3);
  EXPECT_EQ(platform::OpenFileCount(), 0);
}

TEST_F(FontTest, CodesWithoutAGlyphDrawNothingAndDoNotAdvance) {
  ASSERT_EQ(LoadBytes(MakeFontBytes(4, 4)).code, 0);
  std::string text = "A";
  // Appended as a char, since a zero inside a string literal would end the text there. DrawText
  // has to go by the length to reach the B.
  text += '\0';
  text += static_cast<char>(123);
  text += static_cast<char>(200);
  text += static_cast<char>(255);
  text += 'B';
  DrawText(0, 0, 3, text, 1);
  // A at columns 1..4, B at 6..9: the codes between moved nothing.
  EXPECT_EQ(Ink(3), 2 * 16);
  EXPECT_EQ(At(5, 1), 0);
  EXPECT_EQ(At(6, 1), 3);
  EXPECT_EQ(At(9, 1), 3);
  EXPECT_EQ(At(10, 1), 0);
  ClearPage(0);
  DrawGlyph(10, 10, 3, 0, 0);
  DrawGlyph(10, 10, 3, 123, 1);
  DrawGlyph(10, 10, 3, 255, 0);
  EXPECT_EQ(Ink(3), 0);
  // Glyph 122 is the last one with a glyph.
  DrawGlyph(10, 10, 3, 122, 1);
  EXPECT_EQ(Ink(3), 16);
}

TEST_F(FontTest, GlyphSizesOutside1To10AreClampedTo0To10) {
  // Width or height above 10: drawn as 10 (the cell's size), advance 11.
  // Width or height 0: nothing drawn, advance 1.
  ASSERT_EQ(LoadBytes(MakeFontBytes([](int code, Glyph& g) {
              // Each cell is inked, and Spare as well, so the pixel counts depend only on the
              // clamped width and height.
              std::memset(g.Pixels, 1, sizeof g.Pixels);
              g.Spare = 1;
              switch (code) {
                case 'a': g.Width = 255; g.Height = 255; break;
                case 'b': g.Width = 0; g.Height = 5; break;
                case 'c': g.Width = 5; g.Height = 0; break;
                case 'd': g.Width = 11; g.Height = 2; break;
                default: g.Width = 1; g.Height = 1; break;
              }
            })).code,
            0);
  DrawText(0, 0, 8, "a", 1);
  EXPECT_EQ(Ink(8), 100);
  ClearPage(0);
  DrawText(0, 0, 8, "b", 1);
  DrawText(0, 20, 8, "c", 0);
  EXPECT_EQ(Ink(8), 0);
  ClearPage(0);
  DrawText(0, 0, 8, "aX", 1);  // X (width 1) lands at 0 + 11 + 1
  EXPECT_EQ(At(12, 1), 8);
  // 100 pixels of the clamped a and the single pixel of X.
  EXPECT_EQ(Ink(8), 101);
  ClearPage(0);
  DrawText(0, 0, 8, "bX", 1);  // advance 1
  EXPECT_EQ(At(2, 1), 8);
  EXPECT_EQ(Ink(8), 1);
  ClearPage(0);
  // Width 11 is clamped to 10, so the first d covers columns 311 to 320 and loses the last one. A
  // pixel that ran on into the next row would land at column 0 and fail the check below.
  DrawText(310, 190, 8, "dddd", 0);  // unclipped near the corner: nothing off the page
  for (int i = 0; i < PageBytes; ++i)
    if (DrawPage[i]) {
      ASSERT_TRUE(i % 320 >= 311 && i / 320 >= 191) << i;
    }
}

TEST_F(FontTest, UnclippedGlyphOnThePageUsesPutPixel) {
  ASSERT_EQ(LoadBytes(MakeFontBytes(10, 10)).code, 0);
  // The rectangle is a single pixel, which makes the two ways of drawing easy to tell apart.
  SetClip(100, 100, 100, 100);  // clipping would hide it
  DrawGlyph(0, 0, 2, 'Q', 0);
  EXPECT_EQ(Ink(2), 100);
  ClearPage(0);
  DrawGlyph(0, 0, 2, 'Q', 1);
  EXPECT_EQ(Ink(2), 0);
  // With the pen at 95 the glyph covers 96 to 105 both ways, and only 100, 100 lies inside the
  // rectangle.
  DrawGlyph(95, 95, 2, 'Q', 1);
  EXPECT_EQ(Ink(2), 1);
  EXPECT_EQ(At(100, 100), 2);
}

TEST(FontBuilder, GlyphFromRowsAndFontBytes) {
  // The last row is shorter than the others: the longest row gives the width, and the missing
  // pixel counts as no ink.
  Glyph g = GlyphFromRows({"#.#", "...", "##"});
  EXPECT_EQ(g.Width, 3);
  EXPECT_EQ(g.Height, 3);
  EXPECT_EQ(g.Pixels[0], 1);
  EXPECT_EQ(g.Pixels[1], 0);
  EXPECT_EQ(g.Pixels[2], 1);
  EXPECT_EQ(g.Pixels[20], 1);
  EXPECT_EQ(g.Pixels[21], 1);
  EXPECT_EQ(g.Pixels[22], 0);
  Bytes f = MakeFontBytes(2, 3, 9);
  ASSERT_EQ(f.size(), 12566u);
  // Glyph 6 starts at byte 515: width, height, then the cell in rows of 10. Byte 4 is column 2,
  // outside width 2, and offset 2 + 30 is row 3, outside height 3, so both stay 0.
  EXPECT_EQ(f[103 * 5 + 0], 2);
  EXPECT_EQ(f[103 * 5 + 1], 3);
  EXPECT_EQ(f[103 * 5 + 2], 9);
  EXPECT_EQ(f[103 * 5 + 3], 9);
  EXPECT_EQ(f[103 * 5 + 4], 0);
  EXPECT_EQ(f[103 * 5 + 2 + 20 + 1], 9);
  EXPECT_EQ(f[103 * 5 + 2 + 30], 0);
}

}  // namespace
