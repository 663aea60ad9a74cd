// Picture files: PCX, 8 bits per pixel, one plane, the 256-colour block at
// the end (marker byte 12, then red, green, blue in 8 bits each).
#pragma once
#include <cstdint>
#include <string_view>

// Decodes the picture onto DrawPage with its top-left corner at (x, y) and
// writes its colours to the colour registers. A file that cannot be opened,
// or whose header is not an 8-bit PCX, is skipped silently. A short palette
// block ends the program with run-time error 100. Malformed files never lead
// outside the page: pixels off the page are skipped, a run crossing a row end
// goes on in the next row, a file shorter than the 128-byte header is skipped.
void LoadPicture(int16_t x, int16_t y, std::string_view name);
