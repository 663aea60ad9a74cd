// What the VGA's digital-to-analogue converter does on each refresh: every
// pixel's byte selects a colour register, whose three six-bit components
// become the beam's intensity. Here they become 8-bit colours for the host.
#pragma once
#include <cstdint>

namespace platform {

// A six-bit component (only its low six bits count, as on the VGA) spread
// evenly over 0..255: 0 stays 0, 63 becomes 255.
uint8_t EightBits(uint8_t sixBits);

// The 256 colours of the registers (768 bytes: entry 0 red, green, blue,
// entry 1 ...) as opaque 0xAARRGGBB values.
void RegistersToArgb(const uint8_t* registers, uint32_t* argb);
// The same colours as 0xAABBGGRR values: red, green, blue, alpha in memory
// order on a little-endian host, as a canvas takes them.
void RegistersToRgba(const uint8_t* registers, uint32_t* rgba);

// Turns the 320x200 page (row y at byte 320 * y) into ARGB pixels through
// `argb`; row y of the output starts `pitch` pixels after row y - 1.
void ScanPage(const uint8_t* page, const uint32_t* argb, uint32_t* pixels, int pitch);
// The same at whole multiples: each page pixel becomes a block of kx by ky
// output pixels (a picture of 320 kx by 200 ky), as sharp as the page.
void ScanPageScaled(const uint8_t* page, const uint32_t* argb, uint32_t* pixels, int pitch, int kx, int ky);

}  // namespace platform
