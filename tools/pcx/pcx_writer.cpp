/*
 * Builds a PCX picture in memory and can save it to a file. Encode checks its input, fills the
 * header, compresses the pixels row by row and appends the palette; Write calls it and stores the
 * result. Faults are reported by exceptions.
 */
#include "pcx_writer.h"

#include <fstream>
#include <stdexcept>

namespace pcx {

namespace {

// A marker byte has its top two bits set and the count in the other six, hence at most 63.
constexpr int MaxRun = 63;
constexpr uint8_t RunMarker = 0xC0;
constexpr uint8_t PaletteMarker = 12;

// Low byte first: 319 is stored as 3F 01. Both bytes must already exist in out.
void Put16(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Seventy bytes of 05 become FF 05 C7 05, runs of 63 and 7. A lone C8 becomes C1 C8, since by
// itself it would read as a marker.
void EncodeRow(std::vector<uint8_t>& out, const uint8_t* row, int width) {
  int x = 0;
  while (x < width) {
    const uint8_t b = row[x];
    int run = 1;
    while (x + run < width && run < MaxRun && row[x + run] == b) ++run;
    // A lone byte below the marker range stands for itself; anything else
    // needs a marker, whose count is never 0.
    if (run == 1 && b < RunMarker) {
      out.push_back(b);
    } else {
      out.push_back(static_cast<uint8_t>(RunMarker | run));
      out.push_back(b);
    }
    x += run;
  }
}

}  // namespace

// For example, 32 gives 128 | 2 = 130.
uint8_t Widen(uint8_t six) { return static_cast<uint8_t>((six << 2) | (six >> 4)); }

std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& pixels,
                            const Palette6& palette) {
  // The limits keep the width and both last coordinates within 16-bit header fields.
  if (width < 2 || width > 65534 || width % 2 != 0 || height < 1 || height > 65535)
    throw std::invalid_argument("pcx: the width must be even and both sizes positive");
  if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    throw std::invalid_argument("pcx: pixels must hold width * height bytes");
  for (uint8_t c : palette)
    if (c > 63) throw std::invalid_argument("pcx: palette components are six-bit values");

  // Header fields not set below stay 0, among them the left and top edges.
  std::vector<uint8_t> out(128, 0);
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version with a 256-colour palette
  out[2] = 1;   // run-length encoding
  out[3] = 8;   // bits per pixel
  // The header holds the last column and row, not the sizes: 320 is stored as 319.
  Put16(out, 8, width - 1);
  Put16(out, 10, height - 1);
  Put16(out, 12, 320);  // resolution, as a 320 x 200 screen
  Put16(out, 14, 200);
  out[65] = 1;          // one plane
  Put16(out, 66, width);
  Put16(out, 68, 1);    // colour palette
  for (int y = 0; y < height; ++y)
    EncodeRow(out, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width), width);
  out.push_back(PaletteMarker);
  for (uint8_t c : palette) out.push_back(Widen(c));
  return out;
}

void Write(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
           const Palette6& palette) {
  // Encoded before the file is opened, so an invalid picture throws without emptying an existing
  // file.
  const std::vector<uint8_t> bytes = Encode(width, height, pixels, palette);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test after it catches a failed open, write or flush alike.
  file.close();
  if (!file) throw std::runtime_error("pcx: cannot write " + path);
}

}  // namespace pcx
