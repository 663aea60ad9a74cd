/*
 * Resolves the screen memory and colour registers as they stand at the call, in any video mode;
 * the caller's buffer must hold ScreenImageBytes.
 */
#include "host/common/screen_image.h"

#include "host/common/scanout.h"
#include "pc/dac.h"
#include "pc/video.h"

namespace platform {

void ScreenToRgb(uint8_t* rgb) {
  const uint8_t* regs = DacRegisters();
  const uint8_t* screen = ScreenMemory();
  for (uint32_t i = 0; i < ScreenBytes; ++i) {
    const uint8_t* entry = regs + screen[i] * 3;
    rgb[i * 3] = EightBits(entry[0]);
    rgb[i * 3 + 1] = EightBits(entry[1]);
    rgb[i * 3 + 2] = EightBits(entry[2]);
  }
}

}  // namespace platform
