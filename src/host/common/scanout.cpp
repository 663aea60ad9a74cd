#include "host/common/scanout.h"

#include "host/common/display_geometry.h"

namespace platform {

uint8_t EightBits(uint8_t sixBits) {
  uint8_t v = sixBits & 63;
  return static_cast<uint8_t>(v << 2 | v >> 4);
}

namespace {
// Opaque colours with red and blue at the given bit positions.
void RegistersToWords(const uint8_t* registers, uint32_t* words, int redShift, int blueShift) {
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = registers + 3 * i;
    words[i] = 0xFF000000u | uint32_t{EightBits(c[0])} << redShift | uint32_t{EightBits(c[1])} << 8 |
               uint32_t{EightBits(c[2])} << blueShift;
  }
}
}  // namespace

void RegistersToArgb(const uint8_t* registers, uint32_t* argb) { RegistersToWords(registers, argb, 16, 0); }

void RegistersToRgba(const uint8_t* registers, uint32_t* rgba) { RegistersToWords(registers, rgba, 0, 16); }

void ScanPage(const uint8_t* page, const uint32_t* argb, uint32_t* pixels, int pitch) {
  for (int y = 0; y < PageHeight; ++y) {
    const uint8_t* row = page + y * PageWidth;
    uint32_t* out = pixels + static_cast<long>(y) * pitch;
    for (int x = 0; x < PageWidth; ++x) out[x] = argb[row[x]];
  }
}

}  // namespace platform
