/*
 * Converts in two stages: the registers become a table of 256 32-bit colours, then each page byte
 * picks an entry of that table. RegistersToArgb or RegistersToRgba must therefore fill the table
 * before ScanPage or ScanPageScaled reads it, and again after the registers change. Nothing is
 * kept between calls; the caller owns the table and the output.
 */
#include "host/common/scanout.h"

#include <algorithm>
#include <cstring>

#include "host/common/display_geometry.h"

namespace platform {

uint8_t EightBits(uint8_t sixBits) {
  // The top two bits are repeated at the low end so that 63 reaches 255; 32 gives 128 | 2 = 130.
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

namespace {
// Four page pixels a read: one load of their bytes in place of four keeps the
// loop to a load and a store a pixel.
void ScanRow(const uint8_t* row, const uint32_t* argb, uint32_t* out) {
  static_assert(PageWidth % 4 == 0);
  for (int x = 0; x < PageWidth; x += 4) {
    uint32_t four;
    // memcpy reads at any alignment; the shifts below take the lowest byte as the leftmost pixel,
    // which is little-endian order.
    std::memcpy(&four, row + x, 4);
    out[x] = argb[four & 0xFF];
    out[x + 1] = argb[four >> 8 & 0xFF];
    out[x + 2] = argb[four >> 16 & 0xFF];
    out[x + 3] = argb[four >> 24];
  }
}

// K is fixed at compile time so that the inner loop can be unrolled.
template <int K>
void ScanRowWide(const uint8_t* row, const uint32_t* argb, uint32_t* out) {
  for (int x = 0; x < PageWidth; ++x, out += K) {
    const uint32_t colour = argb[row[x]];
    for (int i = 0; i < K; ++i) out[i] = colour;
  }
}

void ScanRowWide(const uint8_t* row, const uint32_t* argb, uint32_t* out, int k) {
  switch (k) {
    case 1: return ScanRow(row, argb, out);
    case 2: return ScanRowWide<2>(row, argb, out);
    case 3: return ScanRowWide<3>(row, argb, out);
    case 4: return ScanRowWide<4>(row, argb, out);
    default:
      for (int x = 0; x < PageWidth; ++x, out += k) std::fill_n(out, k, argb[row[x]]);
  }
}
}  // namespace

void ScanPage(const uint8_t* page, const uint32_t* argb, uint32_t* pixels, int pitch) {
  for (int y = 0; y < PageHeight; ++y) ScanRow(page + y * PageWidth, argb, pixels + static_cast<long>(y) * pitch);
}

void ScanPageScaled(const uint8_t* page, const uint32_t* argb, uint32_t* pixels, int pitch, int kx, int ky) {
  const size_t rowBytes = static_cast<size_t>(PageWidth) * kx * 4;
  for (int y = 0; y < PageHeight; ++y) {
    uint32_t* first = pixels + static_cast<long>(y) * ky * pitch;
    ScanRowWide(page + y * PageWidth, argb, first, kx);
    // The block's first row is looked up and the others are copied from it: at ky 2, page row 5
    // fills output rows 10 and 11. pitch must be at least 320 * kx, or rows overlap.
    for (int r = 1; r < ky; ++r) std::memcpy(first + static_cast<long>(r) * pitch, first, rowBytes);
  }
}

}  // namespace platform
