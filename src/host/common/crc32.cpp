/*
 * Computes the checksum a byte at a time from a 256-entry table built at compile time.
 */
#include "host/common/crc32.h"

#include <array>

#include "pc/dac.h"
#include "pc/video.h"

namespace platform {

namespace {
constexpr std::array<uint32_t, 256> CrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();
}  // namespace

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count) {
  // The complement here undoes the one on return, so ScreenCrc32 can chain two calls as if the
  // bytes were one block.
  crc = ~crc;
  for (size_t i = 0; i < count; ++i) crc = CrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t ScreenCrc32() {
  return Crc32(Crc32(0, ScreenMemory(), ScreenBytes), DacRegisters(), DacEntries * 3);
}

}  // namespace platform
