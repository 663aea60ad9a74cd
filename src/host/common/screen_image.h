// The picture as the player sees it: each byte of the screen memory looked up
// in the colour registers, six-bit components spread evenly over 0..255
// (EightBits, host/common/scanout.h).
#pragma once
#include <cstdint>

#include "pc/video.h"

namespace platform {

inline constexpr int ScreenImageBytes = ScreenBytes * 3;

// Writes 320 x 200 pixels of red, green, blue, top row first.
void ScreenToRgb(uint8_t* rgb);

}  // namespace platform
