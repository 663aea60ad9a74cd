// Colour registers, palettes and fades.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "pc/dac.h"
#include "support/fixtures.h"

namespace {

using PaletteTest = ScreenTest;

// Three bytes per colour, in the order red, green, blue, so colour n starts at byte 3n. Reading
// here bypasses GetColor and ReadPalette, so an error shared by a setter and its getter still
// shows.
const uint8_t* Registers() { return platform::DacRegisters(); }

// Values stay within 0..63, so the DAC's six bits hold them unchanged. Since 5 and 64 share no
// factor, 64 consecutive bytes all differ and a shifted or swapped component is noticed; salt
// moves the start, as in 3, 8, 13 for salt 3.
Palette Ramp(int salt = 0) {
  Palette p;
  for (int i = 0; i < 768; ++i) p.Rgb[i] = static_cast<uint8_t>((i * 5 + salt) % 64);
  return p;
}

TEST_F(PaletteTest, SetAndGetColor) {
  SetColor(17, 1, 2, 3);
  EXPECT_EQ(Registers()[51], 1);
  EXPECT_EQ(Registers()[52], 2);
  EXPECT_EQ(Registers()[53], 3);
  SetColor(255, 63, 62, 61);
  uint8_t r = 0, g = 0, b = 0;
  GetColor(255, r, g, b);
  EXPECT_EQ(r, 63);
  EXPECT_EQ(g, 62);
  EXPECT_EQ(b, 61);
  GetColor(17, r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 3);
  SetColor(0, 9, 8, 7);
  GetColor(0, r, g, b);
  EXPECT_EQ(r, 9);
  EXPECT_EQ(b, 7);
}

TEST_F(PaletteTest, SetPaletteThenReadPaletteRoundTrips) {
  Palette p = Ramp(3);
  SetPalette(p);
  EXPECT_EQ(0, std::memcmp(Registers(), p.Rgb, 768));
  Palette back;
  // 0xEE is above 63, so a byte that ReadPalette left unwritten could not match p.
  std::memset(&back, 0xEE, sizeof back);
  ReadPalette(back);
  EXPECT_EQ(0, std::memcmp(back.Rgb, p.Rgb, 768));
}

TEST_F(PaletteTest, SetPaletteTakesAConstReferenceAndWritesAllEntries) {
  Palette zero;
  std::memset(&zero, 0, sizeof zero);
  // Loads non-zero colours first; otherwise registers that were already zero could hide entries
  // the second call skipped.
  SetPalette(Ramp(1));
  SetPalette(zero);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(Registers()[i], 0);
}

TEST_F(PaletteTest, FadeAtLevel60Examples) {
  Palette p;
  std::memset(&p, 0, sizeof p);
  const uint8_t in[7] = {0, 1, 2, 21, 32, 62, 63};
  const uint8_t out[7] = {0, 0, 1, 20, 30, 59, 60};
  // The quotient is cut, not rounded: 60 * 32 / 63 = 30.47 gives 30, and 60 * 1 / 63 gives 0.
  for (int i = 0; i < 7; ++i) p.Rgb[i] = in[i];
  FadePalette(60, p);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Registers()[i], out[i]) << int(in[i]);
}

TEST_F(PaletteTest, FadeIsTheFloorOfLevelTimesComponentOver63) {
  Palette p;
  for (int i = 0; i < 768; ++i) p.Rgb[i] = static_cast<uint8_t>(i % 64);
  for (int level = 0; level <= 63; ++level) {
    FadePalette(static_cast<uint8_t>(level), p);
    for (int i = 0; i < 768; ++i) {
      // Multiplies before dividing, in int; the largest product is 63 * 63 = 3969.
      ASSERT_EQ(Registers()[i], level * p.Rgb[i] / 63) << level << " " << i;
      ASSERT_LE(Registers()[i], p.Rgb[i]);
    }
  }
}

TEST_F(PaletteTest, FadeAt63ReproducesAndAt0IsBlack) {
  Palette p = Ramp(7);
  FadePalette(63, p);
  Palette back;
  ReadPalette(back);
  EXPECT_EQ(0, std::memcmp(back.Rgb, p.Rgb, 768));
  FadePalette(0, p);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(Registers()[i], 0);
}

TEST_F(PaletteTest, FadeWithOutOfRangeValuesFollowsThe16BitArithmetic) {
  // Components above 63 occur only from a picture without its marker; the
  // signed 16-bit product and quotient, low byte, then the DAC's six bits.
  Palette p;
  std::memset(&p, 0, sizeof p);
  p.Rgb[0] = 255;
  p.Rgb[1] = 200;
  FadePalette(255, p);  // 65025 -> -511 / 63 = -8 -> F8h -> 38h
  EXPECT_EQ(Registers()[0], 0xF8 & 63);
  FadePalette(63, p);  // 16065 / 63 = 255 -> 63
  EXPECT_EQ(Registers()[0], 255 & 63);
  // 63 * 200 / 63 is 200 again, of which six bits leave 8.
  EXPECT_EQ(Registers()[1], 200 & 63);
}

TEST_F(PaletteTest, BlackPaletteZeroesEverything) {
  SetPalette(Ramp(2));
  BlackPalette();
  for (int i = 0; i < 768; ++i) ASSERT_EQ(Registers()[i], 0);
}

TEST_F(PaletteTest, StartPaletteHoldsTheModeDefaults) {
  // InitScreen (in the fixture) read the registers right after the mode switch.
  EXPECT_EQ(0, std::memcmp(StartPalette.Rgb, Registers(), 768));
  // Two all-zero palettes would also compare equal, so this proves that real colours were
  // captured.
  bool anyNonZero = false;
  for (uint8_t c : StartPalette.Rgb) anyNonZero |= c != 0;
  EXPECT_TRUE(anyNonZero);
}

}  // namespace
