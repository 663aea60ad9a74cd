// The colour registers: 256 entries of red, green, blue, six bits each.
#pragma once
#include <cstdint>

struct Palette {
  uint8_t Rgb[768];  // entry i at 3i (red), 3i + 1 (green), 3i + 2 (blue); 0..63
};

extern Palette StartPalette;    // the graphics mode's own colours
extern Palette MissionPalette;  // street picture: briefing, play, failure screen
extern Palette VictoryPalette;
extern Palette MenuPalette;

void SetColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void GetColor(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
void SetPalette(const Palette& palette);
void ReadPalette(Palette& palette);
// Writes the palette scaled by level / 63 (level 0..63).
void FadePalette(uint8_t level, const Palette& palette);
void BlackPalette();

// The saved palettes back to black, as at program start.
void ResetPalettes();
