#include "gfx/palette.h"

#include "pc/dac.h"

Palette StartPalette;
Palette MissionPalette;
Palette VictoryPalette;
Palette MenuPalette;

void SetColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  platform::DacSetWriteIndex(index);
  platform::DacWriteData(red);
  platform::DacWriteData(green);
  platform::DacWriteData(blue);
}

void GetColor(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  platform::DacSetReadIndex(index);
  red = platform::DacReadData();
  green = platform::DacReadData();
  blue = platform::DacReadData();
}

void SetPalette(const Palette& palette) {
  // The write index is set again for every entry.
  for (int i = 0; i < 256; ++i)
    SetColor(static_cast<uint8_t>(i), palette.Rgb[3 * i], palette.Rgb[3 * i + 1], palette.Rgb[3 * i + 2]);
}

void ReadPalette(Palette& palette) {
  for (int i = 0; i < 256; ++i)
    GetColor(static_cast<uint8_t>(i), palette.Rgb[3 * i], palette.Rgb[3 * i + 1], palette.Rgb[3 * i + 2]);
}

void FadePalette(uint8_t level, const Palette& palette) {
  platform::DacSetWriteIndex(0);
  for (int i = 0; i < 768; ++i) {
    // A 16-bit product divided by 63 as a signed 16-bit value; the low byte of
    // the quotient is written (for components and levels 0..63 this is the
    // floor of level * c / 63).
    int16_t product = static_cast<int16_t>(static_cast<uint16_t>(level * palette.Rgb[i]));
    int16_t quotient = static_cast<int16_t>(product / 63);
    platform::DacWriteData(static_cast<uint8_t>(quotient & 0xFF));
  }
}

void BlackPalette() { FadePalette(0, StartPalette); }

void ResetPalettes() {
  StartPalette = MissionPalette = VictoryPalette = MenuPalette = Palette{};
}
