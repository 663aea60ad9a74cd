// The PCX picture loader, valid and malformed files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/picture.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "pc/dac.h"
#include "pc/file.h"
#include "pc/heap.h"
#include "support/fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

class PictureTest : public FileScreenTest {
 protected:
  void SetUp() override {
    FileScreenTest::SetUp();
    // Registers in a known state, to see whether the loader touched them.
    platform::DacSetWriteIndex(0);
    for (int i = 0; i < 768; ++i) platform::DacWriteData(static_cast<uint8_t>(i % 61));
    std::memcpy(registersBefore, platform::DacRegisters(), 768);
  }

  // Writes the file and loads it; returns how the program ended (code 0 when
  // it did not end).
  platform::headless::Outcome Load(const Bytes& file, int16_t x = 0, int16_t y = 0,
                                   const std::string& name = "images\\pic.obr") {
    dir.Write(name, file);
    return platform::headless::Run([&] { LoadPicture(x, y, name); });
  }

  bool RegistersUntouched() const { return std::memcmp(registersBefore, platform::DacRegisters(), 768) == 0; }
  int ChangedPixels() const {
    int n = 0;
    for (int i = 0; i < PageBytes; ++i) n += DrawPage[i] != 0;
    return n;
  }
  uint8_t At(int x, int y) const { return DrawPage[y * 320 + x]; }

  uint8_t registersBefore[768];
};

Bytes Palette8(int salt) {
  Bytes p(768);
  for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>((i * 3 + salt) & 0xFF);
  return p;
}

Bytes Pixels(int w, int h, int seed, int maxColour = 255) {
  std::mt19937 rng(static_cast<uint32_t>(seed));
  std::uniform_int_distribution<int> colour(1, maxColour), len(1, 80);
  Bytes px(static_cast<size_t>(w * h));
  size_t i = 0;
  while (i < px.size()) {
    uint8_t c = static_cast<uint8_t>(colour(rng));
    for (int n = len(rng); n > 0 && i < px.size(); --n) px[i++] = c;
  }
  return px;
}

TEST_F(PictureTest, DecodesAValidPictureAndItsPalette) {
  const int w = 57, h = 33;
  Bytes px = Pixels(w, h, 1);
  Bytes pal = Palette8(4);
  auto out = Load(MakePcx(w, h, px, pal.data()));
  ASSERT_EQ(out.code, 0) << out.message;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(At(x, y), (x < w && y < h) ? px[y * w + x] : 0) << x << "," << y;
  for (int i = 0; i < 768; ++i) ASSERT_EQ(platform::DacRegisters()[i], pal[i] >> 2) << i;
}

TEST_F(PictureTest, FullScreenPictureAtTheOrigin) {
  Bytes px = Pixels(320, 200, 2);
  auto out = Load(MakePcx(320, 200, px, Palette8(0).data()), 0, 0, "images/full.obr");
  ASSERT_EQ(out.code, 0) << out.message;
  EXPECT_EQ(0, std::memcmp(DrawPage, px.data(), PageBytes));
}

TEST_F(PictureTest, PlacedAtAPosition) {
  Bytes px = Pixels(10, 6, 3);
  ClearPage(0);
  ASSERT_EQ(Load(MakePcx(10, 6, px, nullptr), 100, 50).code, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      bool in = x >= 100 && x < 110 && y >= 50 && y < 56;
      ASSERT_EQ(At(x, y), in ? px[(y - 50) * 10 + x - 100] : 0);
    }
}

TEST_F(PictureTest, SizeComesFromTheHeaderDifferencesNotThePosition) {
  // xmin 5, xmax 9 -> width 5; ymin 7, ymax 8 -> height 2; drawn at the
  // caller's position regardless.
  Bytes file = PcxHeader(5, 7, 9, 8);
  const uint8_t rows[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  AppendPcxRow(file, rows, 5);
  AppendPcxRow(file, rows + 5, 5);
  AppendPcxPalette(file, nullptr);
  ASSERT_EQ(Load(file, 0, 0).code, 0);
  EXPECT_EQ(At(0, 0), 1);
  EXPECT_EQ(At(4, 0), 5);
  EXPECT_EQ(At(0, 1), 6);
  EXPECT_EQ(At(4, 1), 10);
  EXPECT_EQ(ChangedPixels(), 10);
}

// With the marker 12 the file's 8-bit components are divided by four; without
// it they are written as they are, the DAC keeping their low six bits.
TEST_F(PictureTest, ThePaletteWithAndWithoutItsMarker) {
  struct Case {
    const char* name;
    bool marker;
    int (*component)(int i);
    int (*expected)(int stored);
  };
  const Case cases[] = {
      {"no marker: undivided, above 63 cut to six bits", false,
       [](int i) { return i == 5 ? 200 : i % 64; }, [](int v) { return v & 63; }},
      {"the marker: divided by four", true, [](int i) { return 255 - i % 256; }, [](int v) { return v / 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes pal(768);
    for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(c.component(i));
    ClearPage(0);
    ASSERT_EQ(Load(MakePcx(2, 2, {1, 2, 3, 4}, pal.data(), c.marker)).code, 0);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(platform::DacRegisters()[i], c.expected(pal[i])) << i;
    EXPECT_EQ(At(1, 1), 4);
  }
}

TEST_F(PictureTest, RunMarkerAsTheLastByteOfABlock) {
  // The first data read delivers file bytes 128..2175; put a run marker at
  // 2175 so that its pixel byte comes in the next read.
  const int w = 320, h = 8;
  Bytes file = PcxHeader(0, 0, w - 1, h - 1);
  Bytes expect;
  while (file.size() < 2175) {  // literal pixels, 1..191
    uint8_t b = static_cast<uint8_t>(1 + file.size() % 190);
    file.push_back(b);
    expect.push_back(b);
  }
  ASSERT_EQ(file.size(), 2175u);
  file.push_back(0xC5);  // run of 5, the last byte of the first block
  file.push_back(0xEE);  // the pixel, first byte of the second block
  for (int i = 0; i < 5; ++i) expect.push_back(0xEE);
  while (expect.size() < static_cast<size_t>(w * h)) {
    uint8_t b = static_cast<uint8_t>(1 + expect.size() % 150);
    file.push_back(b);
    expect.push_back(b);
  }
  AppendPcxPalette(file, nullptr);
  ASSERT_EQ(Load(file).code, 0);
  EXPECT_EQ(0, std::memcmp(DrawPage, expect.data(), expect.size()));
  EXPECT_EQ(At(127, 6), 0xEE);
  EXPECT_EQ(At(131, 6), 0xEE);
  EXPECT_EQ(ChangedPixels(), w * h);
}

TEST_F(PictureTest, CountZeroMarkers) {
  // C0 then a pixel: the pixel. C0 C0 07: the pixel 7. C0 C3 09: a run of 3.
  // C1 C8: one pixel of colour C8h. C0 at the end of a block then a pixel.
  const int w = 320;
  Bytes file = PcxHeader(0, 0, w - 1, 9);
  Bytes seq = {0xC0, 0x05, 0xC0, 0xC0, 0x07, 0xC0, 0xC3, 0x09, 0xC1, 0xC8, 0x0A};
  file.insert(file.end(), seq.begin(), seq.end());
  Bytes expect = {0x05, 0x07, 0x09, 0x09, 0x09, 0xC8, 0x0A};
  while (file.size() < 2175) {
    file.push_back(0x21);
    expect.push_back(0x21);
  }
  file.push_back(0xC0);  // count-0 marker as the last byte of the first block
  file.push_back(0x22);
  expect.push_back(0x22);
  while (expect.size() < static_cast<size_t>(w * 10)) {
    file.push_back(0x23);
    expect.push_back(0x23);
  }
  AppendPcxPalette(file, nullptr);
  ASSERT_EQ(Load(file).code, 0);
  EXPECT_EQ(0, std::memcmp(DrawPage, expect.data(), expect.size()));
  EXPECT_EQ(ChangedPixels(), w * 10);
}

TEST_F(PictureTest, RunEndingAtTheRowEndStartsTheNextRowAtColumnZero) {
  Bytes file = PcxHeader(0, 0, 3, 1);  // 4 x 2
  Bytes data = {0x01, 0xC3, 0x02, 0xC4, 0x03};
  file.insert(file.end(), data.begin(), data.end());
  AppendPcxPalette(file, nullptr);
  ASSERT_EQ(Load(file, 10, 10).code, 0);
  EXPECT_EQ(At(10, 10), 1);
  EXPECT_EQ(At(11, 10), 2);
  EXPECT_EQ(At(13, 10), 2);
  EXPECT_EQ(At(10, 11), 3);
  EXPECT_EQ(At(13, 11), 3);
  EXPECT_EQ(ChangedPixels(), 8);
}

TEST_F(PictureTest, WrongHeaderDrawsNothingAndLeavesTheRegisters) {
  Bytes good = MakePcx(4, 4, Bytes(16, 9), Palette8(1).data());
  Bytes bad0 = good, bad3 = good;
  bad0[0] = 11;
  bad3[3] = 4;
  for (const Bytes& f : {bad0, bad3}) {
    ASSERT_EQ(Load(f).code, 0);
    EXPECT_EQ(ChangedPixels(), 0);
    EXPECT_TRUE(RegistersUntouched());
  }
}

TEST_F(PictureTest, MissingFileOrDirectoryIsSkippedSilently) {
  auto out = platform::headless::Run([] {
    LoadPicture(0, 0, "images\\nothere.obr");
    LoadPicture(0, 0, "nodir/sub/x.obr");
  });
  EXPECT_TRUE(out.exited);
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_TRUE(RegistersUntouched());
}

TEST_F(PictureTest, FileTooShortForThePaletteEndsWithError100NamingTheFile) {
  // A valid header and a little data, but fewer than 769 bytes in all.
  Bytes file = PcxHeader(0, 0, 1, 1);
  for (uint8_t b : {1, 2, 3, 4}) file.push_back(b);
  auto out = Load(file, 0, 0, "images\\short.obr");
  EXPECT_TRUE(out.exited);
  EXPECT_EQ(out.code, 100);
  EXPECT_NE(out.message.find("images\\short.obr"), std::string::npos) << out.message;
  EXPECT_EQ(At(0, 0), 1) << "the pixels came before the palette";
  EXPECT_TRUE(RegistersUntouched());
  // 768 bytes after the header's end: still one short.
  Bytes file2 = PcxHeader(0, 0, 0, 0);
  file2.resize(768, 0);
  EXPECT_EQ(Load(file2, 0, 0, "b.obr").code, 100);
  // Exactly 769 bytes: the palette block overlaps the header, which is fine.
  Bytes file3 = PcxHeader(0, 0, 0, 0);
  file3.resize(769, 0);
  EXPECT_EQ(Load(file3, 0, 0, "c.obr").code, 0);
}

TEST_F(PictureTest, FileShorterThanTheHeaderIsSkipped) {
  for (size_t n : {0, 1, 4, 50, 127}) {
    Bytes file = PcxHeader(0, 0, 9, 9);
    file.resize(n);
    auto out = Load(file);
    EXPECT_EQ(out.code, 0) << n;
    EXPECT_EQ(ChangedPixels(), 0) << n;
    EXPECT_TRUE(RegistersUntouched()) << n;
  }
}

TEST_F(PictureTest, DataEndingEarlyKeepsThePageAndStillReadsThePalette) {
  // 10 x 10 picture with data for 2.5 rows; the palette block's 769 bytes are
  // the end of the file, and they too are decoded as pixels (the decoder does
  // not know where the data ends), which the loader allows.
  Bytes file = PcxHeader(0, 0, 9, 9);
  for (int i = 0; i < 25; ++i) file.push_back(7);
  Bytes pal(768, 0);
  AppendPcxPalette(file, pal.data());
  ClearPage(0);
  ASSERT_EQ(Load(file).code, 0);
  EXPECT_EQ(At(0, 0), 7);
  EXPECT_EQ(At(4, 2), 7);
  EXPECT_EQ(At(5, 2), 12) << "the palette marker decoded as a pixel";
  for (int i = 0; i < 768; ++i) ASSERT_EQ(platform::DacRegisters()[i], 0);
  // Nothing outside the 10 x 10 rectangle.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (x >= 10 || y >= 10) {
        ASSERT_EQ(At(x, y), 0);
      }
}

TEST_F(PictureTest, AReadErrorEndsTheProgramWithError100UnlikeTheEndOfTheFile) {
  // No two neighbours alike, so every pixel takes a byte of data.
  const int w = 320, h = 200;
  Bytes px(w * h);
  for (int i = 0; i < w * h; ++i) px[i] = static_cast<uint8_t>(i % 2 == 0 ? 1 : 2);
  Bytes pal = Palette8(9);
  const Bytes file = MakePcx(w, h, px, pal.data());
  ASSERT_GT(file.size(), 128u + 3 * 2048 + 769) << "image data of several blocks";
  // The image data's last block reads on into the palette block: with bytes
  // between them, the palette block is read on its own.
  Bytes padded = file;
  padded.insert(padded.end() - 769, 4096, 0);
  struct Case {
    const char* name;
    const Bytes& file;
    uint32_t badAt;  // the bad sector's byte
    const char* message;
    bool dataBefore;  // the blocks before it decoded
  };
  const Case cases[] = {
      {"in the header", file, 40, "Runtime error 100: disk read error: header of images\\pic.obr", false},
      {"in the middle of the image data", file, 128 + 2048 + 100,
       "Runtime error 100: disk read error: image data of images\\pic.obr", true},
      {"in the palette block", padded, static_cast<uint32_t>(padded.size() - 300),
       "Runtime error 100: disk read error: palette block of images\\pic.obr", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage(0);
    platform::FileBadSector("images\\pic.obr", c.badAt);
    auto out = Load(c.file);
    platform::FileBadSector("", 0);
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.code, 100) << "a failed read is no end of the data";
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(At(0, 0), c.dataBefore ? 1 : 0);
    EXPECT_TRUE(RegistersUntouched());
    EXPECT_EQ(platform::OpenFileCount(), 0) << "the file is closed";
  }
}

// ---- malformed files: nothing outside the page, nothing outside the buffer

TEST_F(PictureTest, RunCrossingTheRowEndContinuesOnTheNextRow) {
  Bytes file = PcxHeader(0, 0, 3, 2);  // 4 x 3
  Bytes data = {0xC6, 0x09, 0xFF, 0x05};  // 6 of 9 (crosses), 63 of 5 (crosses the last row end)
  file.insert(file.end(), data.begin(), data.end());
  AppendPcxPalette(file, nullptr);
  ASSERT_EQ(Load(file, 316, 197).code, 0);  // the picture's own columns are 316..319
  EXPECT_EQ(At(316, 197), 9);
  EXPECT_EQ(At(319, 197), 9);
  EXPECT_EQ(At(316, 198), 9);
  EXPECT_EQ(At(317, 198), 9);
  EXPECT_EQ(At(318, 198), 5);
  EXPECT_EQ(At(319, 199), 5);
  EXPECT_EQ(ChangedPixels(), 12) << "only the picture's own rectangle";
}

TEST_F(PictureTest, RunsCrossingRowEndsEverywhere) {
  std::mt19937 rng(8);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int trial = 0; trial < 20; ++trial) {
    int w = 1 + trial * 7 % 40, h = 1 + trial * 5 % 30;
    Bytes file = PcxHeader(0, 0, static_cast<uint16_t>(w - 1), static_cast<uint16_t>(h - 1));
    for (int i = 0; i < 3000; ++i) file.push_back(static_cast<uint8_t>(byte(rng) | (i % 2 ? 0xC0 : 0)));
    AppendPcxPalette(file, nullptr);
    ClearPage(0);
    int16_t x = static_cast<int16_t>(300 - trial), y = static_cast<int16_t>(185 + trial % 10);
    ASSERT_EQ(Load(file, x, y).code, 0);
    for (int py = 0; py < 200; ++py)
      for (int px = 0; px < 320; ++px)
        if (px < x || px >= x + w || py < y || py >= y + h) {
          ASSERT_EQ(At(px, py), 0) << trial << ": " << px << "," << py;
        }
  }
}

TEST_F(PictureTest, PicturePlacedPastOrAcrossThePageEdges) {
  Bytes px = Pixels(40, 30, 5);
  Bytes file = MakePcx(40, 30, px, nullptr);
  struct P {
    int16_t x, y;
  };
  for (P p : {P{300, 190}, P{-20, -10}, P{-39, 0}, P{0, 199}, P{319, 199}, P{320, 0}, P{0, 200}, P{-40, -30},
              P{-32768, -32768}, P{32767, 32767}, P{32767, 0}, P{0, 32767}, P{-32768, 0}}) {
    ClearPage(0);
    ASSERT_EQ(Load(file, p.x, p.y).code, 0);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        int c = x - p.x, r = y - p.y;
        uint8_t want = (c >= 0 && c < 40 && r >= 0 && r < 30) ? px[r * 40 + c] : 0;
        ASSERT_EQ(At(x, y), want) << p.x << "," << p.y << ": " << x << "," << y;
      }
  }
}

TEST_F(PictureTest, HugeDimensions) {
  // xmax 65534: width 65535; ymax 65534: height 65535. Only what lands on the
  // page is drawn; the file's data runs out long before the picture ends.
  Bytes file = PcxHeader(0, 0, 65534, 65534);
  for (int i = 0; i < 5000; ++i) {
    file.push_back(0xFF);  // 63 of 4
    file.push_back(4);
  }
  AppendPcxPalette(file, Palette8(9).data());
  ASSERT_EQ(Load(file).code, 0);
  // 315000 pixels: four whole rows of 65535 and part of a fifth.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(At(x, y), 4);
  EXPECT_EQ(ChangedPixels(), 5 * 320);
  EXPECT_EQ(platform::DacRegisters()[3], Palette8(9)[3] >> 2);

  // xmin > xmax: the 16-bit width wraps to a large value.
  Bytes file2 = PcxHeader(100, 100, 50, 50);
  for (int i = 0; i < 3000; ++i) file2.push_back(6);
  AppendPcxPalette(file2, nullptr);
  ClearPage(0);
  ASSERT_EQ(Load(file2).code, 0);
  for (int x = 0; x < 320; ++x) ASSERT_EQ(At(x, 0), 6);
  EXPECT_EQ(ChangedPixels(), 320);

  // Many short rows, far more than the page holds.
  Bytes file3 = PcxHeader(0, 0, 1, 60000);
  for (int i = 0; i < 130000; ++i) file3.push_back(static_cast<uint8_t>(1 + i % 100));
  AppendPcxPalette(file3, nullptr);
  ClearPage(0);
  ASSERT_EQ(Load(file3).code, 0);
  EXPECT_EQ(ChangedPixels(), 2 * 200);
  EXPECT_EQ(At(0, 199), 1 + (2 * 199) % 100);
}

TEST_F(PictureTest, ColumnsPastTheSixteenBitRangeDoNotWrapOntoThePage) {
  // Width 65535 at x = 32767: columns 32769 and on would land on page columns
  // 0.. if x + column were cut to 16 bits. Mathematically they lie far right
  // of the page, so nothing is drawn. At x = -32768 the columns 32768..33087
  // do land on page columns 0..319.
  Bytes file = PcxHeader(0, 0, 65534, 0);
  for (int i = 0; i < 600; ++i) {
    file.push_back(0xFF);  // 63 of 8: 37800 pixels
    file.push_back(8);
  }
  AppendPcxPalette(file, nullptr);
  ASSERT_EQ(Load(file, 32767, 0).code, 0);
  EXPECT_EQ(ChangedPixels(), 0);
  ASSERT_EQ(Load(file, -32768, 5).code, 0);
  for (int x = 0; x < 320; ++x) ASSERT_EQ(At(x, 5), 8);
  EXPECT_EQ(ChangedPixels(), 320);
}

TEST_F(PictureTest, ZeroWidthOrHeightDecodesNothingButLoadsThePalette) {
  for (Bytes file : {PcxHeader(10, 0, 9, 5), PcxHeader(0, 10, 5, 9)}) {
    for (int i = 0; i < 100; ++i) file.push_back(3);
    Bytes pal(768, 40);
    AppendPcxPalette(file, pal.data());
    ClearPage(0);
    ASSERT_EQ(Load(file).code, 0);
    EXPECT_EQ(ChangedPixels(), 0);
    EXPECT_EQ(platform::DacRegisters()[0], 10);
  }
}

TEST_F(PictureTest, ScanLinesLongerThanTheWidthStayInsideThePicture) {
  // Bytes per line 6 for a width of 4: the padding shifts later rows, and
  // everything stays inside the 4 x 3 rectangle.
  Bytes file = PcxHeader(0, 0, 3, 2);
  file[66] = 6;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) file.push_back(static_cast<uint8_t>(1 + r));
    file.push_back(0xC2);
    file.push_back(0x77);  // two pad bytes as a run
  }
  AppendPcxPalette(file, nullptr);
  ASSERT_EQ(Load(file, 50, 50).code, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (x < 50 || x >= 54 || y < 50 || y >= 53) {
        ASSERT_EQ(At(x, y), 0);
      }
  EXPECT_EQ(At(50, 50), 1);
  EXPECT_EQ(At(50, 51), 0x77);
}

// Random bytes, most with a valid first header byte: whatever they decode to
// stays on the page, which lies between two margins that must stay untouched
// (and ASan sees the loader's own buffer).
TEST_F(PictureTest, RandomGarbageNeverEscapesThePageOrTheBuffer) {
  constexpr int Margin = 70000;  // a row of a 16-bit width, and more
  constexpr uint8_t Untouched = 0xA5;
  std::vector<uint8_t> framed(PageBytes + 2 * Margin, Untouched);
  uint8_t* const page = DrawPage;
  DrawPage = framed.data() + Margin;
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> byte(0, 255), len(0, 6000);
  int drawn = 0;
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE(trial);
    Bytes file(static_cast<size_t>(len(rng)));
    for (uint8_t& b : file) b = static_cast<uint8_t>(byte(rng));
    if (file.size() >= 4 && trial % 3 != 0) {
      file[0] = 10;
      file[3] = 8;
    }
    std::fill(DrawPage, DrawPage + PageBytes, Untouched);
    auto out = Load(file, static_cast<int16_t>(byte(rng) * 2 - 200), static_cast<int16_t>(byte(rng) - 100));
    EXPECT_TRUE(out.code == 0 || out.code == 100) << out.message;
    drawn += std::any_of(DrawPage, DrawPage + PageBytes, [](uint8_t b) { return b != Untouched; });
    ASSERT_TRUE(std::all_of(framed.begin(), framed.begin() + Margin, [](uint8_t b) { return b == Untouched; }))
        << "a write before the page";
    ASSERT_TRUE(std::all_of(framed.end() - Margin, framed.end(), [](uint8_t b) { return b == Untouched; }))
        << "a write after the page";
  }
  EXPECT_GT(drawn, 10) << "the garbage decoded to pixels on the page";
  DrawPage = page;
}

TEST_F(PictureTest, DrawsIntoTheScreenInDirectModeToo) {
  UsePage(1);
  ClearPage(0);
  ASSERT_EQ(Load(MakePcx(3, 1, {5, 6, 7}, nullptr)).code, 0);
  EXPECT_EQ(DrawPage[2], 7);
}

// The builders themselves.
TEST(PcxBuilder, NeverRunsAcrossARowEndAndCodesHighBytesAsRuns) {
  Bytes px = {200, 200, 1, 1, 1, 1};  // 3 x 2: 200 200 1 | 1 1 1
  Bytes file = MakePcx(3, 2, px, nullptr);
  ASSERT_EQ(file.size(), 128u + 3 + 2 + 769);
  EXPECT_EQ(file[0], 10);
  EXPECT_EQ(file[3], 8);
  EXPECT_EQ(file[8], 2);
  EXPECT_EQ(file[10], 1);
  EXPECT_EQ(file[66], 3);
  EXPECT_EQ((Bytes(file.begin() + 128, file.begin() + 133)), (Bytes{0xC2, 200, 0x01, 0xC3, 0x01}));
  EXPECT_EQ(file[133], 12);
}

}  // namespace
