// CRC-32 as zip and PNG use it (reflected, polynomial EDB88320h), so that a
// checksum of a page can be checked with any common tool: the runner's trace
// and the page's test checksums are the same. Our own, not zlib's: the page's
// build has no zlib.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// crc continued over count bytes (0 to start).
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count);

// The checksum of what the player sees: the screen memory, then the colour
// registers.
uint32_t ScreenCrc32();

}  // namespace platform
