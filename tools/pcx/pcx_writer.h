// Writes 8-bit PCX pictures as the game's loader reads them: version 5, one
// plane, bytes per line = width, runs that stay inside their row, and the
// 256-colour block behind the marker 12.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pcx {

// 256 entries of red, green, blue, six bits each (0..63), as the colour
// registers hold them.
using Palette6 = std::array<uint8_t, 768>;

// The 8-bit component stored for a six-bit one: the top six bits hold the
// value itself, so a reader that divides by 4 gets it back exactly, and the
// low two bits repeat its top bits, so 63 becomes 255 for readers that show
// the bytes as they are.
uint8_t Widen(uint8_t six);

// The whole file for a width x height picture (width even, 2..65534;
// pixels row-major, width * height bytes). Throws std::invalid_argument on a
// bad size or a component above 63.
std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& pixels,
                            const Palette6& palette);

// Encode, then write to path; throws std::runtime_error when writing fails.
void Write(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
           const Palette6& palette);

}  // namespace pcx
