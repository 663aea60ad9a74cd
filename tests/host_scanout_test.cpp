// The colour registers' six bits to the host's eight, and the page through them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/common/scanout.h"
#include "pc/dac.h"

using namespace platform;

namespace {

TEST(ScanoutEightBits, SpreadsSixBitsEvenlyFromOffToFull) {
  struct Case {
    uint8_t six, eight;
  };
  // The pairs fit six * 4 + six / 16: 16 gives 64 + 1 = 65 and 63 gives 252 + 3 = 255, so full
  // stays full, where a bare shift would stop at 252.
  const Case cases[] = {{0, 0}, {1, 4}, {15, 60}, {16, 65}, {31, 125}, {32, 130}, {48, 195}, {62, 251}, {63, 255}};
  for (const Case& c : cases) EXPECT_EQ(EightBits(c.six), c.eight) << int{c.six};
  for (int v = 0; v < 64; ++v) {
    int exact = static_cast<int>(std::lround(v * 255.0 / 63.0));
    // One step of slack, as the spread is not the nearest rounding everywhere: 15 is exactly 60.7,
    // which rounds to 61, but 60 is wanted.
    EXPECT_LE(std::abs(EightBits(static_cast<uint8_t>(v)) - exact), 1) << v;
    // 0 has no value below it: v - 1 would become 255 as a uint8_t, whose low six bits are 63, and
    // the comparison would fail.
    if (v > 0) {
      EXPECT_GT(EightBits(static_cast<uint8_t>(v)), EightBits(static_cast<uint8_t>(v - 1))) << v;
    }
  }
}

TEST(ScanoutEightBits, OnlyTheLowSixBitsCount) {
  EXPECT_EQ(EightBits(64), 0);
  EXPECT_EQ(EightBits(64 + 32), EightBits(32));
  EXPECT_EQ(EightBits(255), 255);
}

TEST(ScanoutRegistersToWords, OpaqueColourPerEntryInTheHostsOrder) {
  std::vector<uint8_t> registers(768, 0);
  registers[5 * 3 + 0] = 63;
  registers[5 * 3 + 2] = 32;
  registers[255 * 3 + 1] = 1;
  registers[255 * 3 + 2] = 63;
  struct Case {
    const char* name;
    void (*convert)(const uint8_t*, uint32_t*);
    uint32_t black, entry5, entry255;
  };
  // Register 5 holds 63, 0, 32, which spread to FF, 00, 82. ARGB has red in bits 16 to 23; the
  // canvas's word has red lowest, so a little-endian host stores the bytes FF 00 82 FF.
  const Case cases[] = {
      {"ARGB, for the window", RegistersToArgb, 0xFF000000u, 0xFFFF0082u, 0xFF0004FFu},
      {"RGBA in memory order, for the canvas", RegistersToRgba, 0xFF000000u, 0xFF8200FFu, 0xFFFF0400u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t words[256];
    c.convert(registers.data(), words);
    EXPECT_EQ(words[0], c.black);
    EXPECT_EQ(words[5], c.entry5) << "red 63, blue 32";
    EXPECT_EQ(words[255], c.entry255) << "green 1, blue 63";
  }
}

TEST(ScanoutScanPage, EachPixelThroughItsRegisterIntoRowsOfAnyPitch) {
  std::vector<uint8_t> page(320 * 200);
  // 7 is odd, so 256 neighbours in a row all differ, and a row starts 193 on from the last (2241
  // mod 256), so no two of the 200 rows are alike. Without i / 320 the step would be 192 and every
  // fourth row would repeat, hiding a wrong row.
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 7 + i / 320);
  uint32_t argb[256];
  for (uint32_t i = 0; i < 256; ++i) argb[i] = 0xFF000000u | i * 0x010203u;
  const int pitch = 333;
  std::vector<uint32_t> pixels(static_cast<size_t>(pitch) * 200, 0xDEADBEEF);
  ScanPage(page.data(), argb, pixels.data(), pitch);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < pitch; ++x) {
      uint32_t want = x < 320 ? argb[page[y * 320 + x]] : 0xDEADBEEF;  // the row's padding untouched
      ASSERT_EQ(pixels[y * pitch + x], want) << x << "," << y;
    }
  }
}

// Each page pixel a sharp block of kx by ky, into rows of any pitch: the
// window's pre-scaled picture.
TEST(ScanoutScanPage, ScaledEachPixelABlockOfItsColour) {
  std::vector<uint8_t> page(320 * 200);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 7 + i / 320);
  uint32_t argb[256];
  for (uint32_t i = 0; i < 256; ++i) argb[i] = 0xFF000000u | i * 0x010203u;
  struct Case {
    int kx, ky;
  };
  for (const Case c : {Case{1, 1}, Case{2, 3}, Case{3, 4}, Case{4, 4}, Case{5, 6}, Case{7, 2}}) {
    SCOPED_TRACE(std::to_string(c.kx) + " x " + std::to_string(c.ky));
    const int pitch = 320 * c.kx + 5;
    std::vector<uint32_t> pixels(static_cast<size_t>(pitch) * 200 * c.ky, 0xDEADBEEF);
    ScanPageScaled(page.data(), argb, pixels.data(), pitch, c.kx, c.ky);
    int wrong = 0;
    for (int y = 0; y < 200 * c.ky; ++y)
      for (int x = 0; x < pitch; ++x) {
        // Division undoes the scaling: at 2 x 3 the pixel 5,7 comes from column 2 of row 2,
        // page[642].
        const uint32_t want = x < 320 * c.kx ? argb[page[y / c.ky * 320 + x / c.kx]] : 0xDEADBEEF;
        if (pixels[static_cast<size_t>(y) * pitch + x] != want && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel at " << x << "," << y << " (the row's padding stays untouched)";
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ScanoutScanPage, ARegisterWriteChangesEveryPixelOfThatValue) {
  std::vector<uint8_t> page(320 * 200, 3);
  page[0] = page[63999] = 9;
  platform::DacLoadDefaults();
  platform::DacSetWriteIndex(9);
  // Three writes after one index fill red, green and blue of register 9: 10, 20, 30 spread to 28,
  // 51, 79 in hex. argb is a copy, so the conversion must follow the writes.
  for (uint8_t c : {10, 20, 30}) platform::DacWriteData(c);
  uint32_t argb[256];
  RegistersToArgb(platform::DacRegisters(), argb);
  std::vector<uint32_t> pixels(320 * 200);
  ScanPage(page.data(), argb, pixels.data(), 320);
  EXPECT_EQ(pixels[0], 0xFF285179u);
  EXPECT_EQ(pixels[63999], 0xFF285179u);
  EXPECT_EQ(pixels[1], argb[3]);
}

}  // namespace
