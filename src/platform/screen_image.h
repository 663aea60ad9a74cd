// The picture as the player sees it: each byte of the screen memory looked up
// in the colour registers, six-bit components spread evenly over 0..255.
#pragma once
#include <cstdint>

namespace platform {

inline constexpr int ScreenImageBytes = 320 * 200 * 3;

// 0 -> 0, 63 -> 255, evenly in between (the two high bits repeated below).
constexpr uint8_t ExpandComponent(uint8_t six) {
  return static_cast<uint8_t>(((six & 63) << 2) | ((six & 63) >> 4));
}

// Writes 320 x 200 pixels of red, green, blue, top row first.
void ScreenToRgb(uint8_t* rgb);

}  // namespace platform
