/*
 * Turns a page of colour indices into 32-bit pixels: RegistersToArgb builds the 256-entry table
 * from six-bit registers, and ScanPage looks each byte up in it.
 */
#include "platform/scanout.h"

#include "platform/display_geometry.h"

namespace platform {

uint8_t EightBits(uint8_t sixBits) {
  uint8_t v = sixBits & 63;
  // The top two bits fill the low end: 63 gives 255, 32 gives 130.
  return static_cast<uint8_t>(v << 2 | v >> 4);
}

void RegistersToArgb(const uint8_t* registers, uint32_t* argb) {
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = registers + 3 * i;
    argb[i] = 0xFF000000u | uint32_t{EightBits(c[0])} << 16 | uint32_t{EightBits(c[1])} << 8 | EightBits(c[2]);
  }
}

void ScanPage(const uint8_t* page, const uint32_t* argb, uint32_t* pixels, int pitch) {
  for (int y = 0; y < PageHeight; ++y) {
    const uint8_t* row = page + y * PageWidth;
    // pitch counts pixels, not bytes.
    uint32_t* out = pixels + static_cast<long>(y) * pitch;
    for (int x = 0; x < PageWidth; ++x) out[x] = argb[row[x]];
  }
}

}  // namespace platform
