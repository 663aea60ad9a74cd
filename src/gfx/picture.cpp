#include "gfx/picture.h"

#include <cstring>
#include <string>

#include "gfx/screen.h"
#include "platform/dac.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {

constexpr uint32_t BufferBytes = 2048;
constexpr uint32_t HeaderBytes = 128;
constexpr uint32_t PaletteBlockBytes = 769;
constexpr uint8_t PaletteMarker = 12;

// The decoder's state, in fixed storage.
struct Decoder {
  uint8_t buffer[BufferBytes];
  uint32_t delivered = 0;  // bytes the last read delivered
  uint32_t next = 0;       // index of the next byte in the buffer
  int32_t column = 0;      // 0-based within the row
  int32_t row = 0;         // page row
  int32_t endRow = 0;      // y + height
  uint8_t runCount = 0;    // 0 = no run pending
};
Decoder State;

[[noreturn]] void IoError(platform::FileHandle file, std::string_view name, const char* what) {
  platform::FileClose(file);
  platform::RunError(100, std::string("disk read error: ") + what + " " + std::string(name));
}

}  // namespace

// Files are outside input, so no byte of one may lead the loader outside its
// buffer or the page. A well-formed file decodes as the format says; beyond
// that:
// - a header shorter than 128 bytes is not a picture: the file is closed and
//   skipped like one with a wrong header (nothing drawn, registers untouched);
// - a pixel that falls outside the page (a picture larger than the page or
//   placed past it) is not written, and nothing wraps to another row;
// - a run that crosses the end of a row goes on at the start of the next row,
//   as though the rows were one stream (scan lines stored longer than the
//   width thus shift the following rows, inside the picture's own columns);
// - a width or height of 0 (xmax = xmin - 1, in 16 bits) decodes no pixel;
//   the palette is still read.
void LoadPicture(int16_t x, int16_t y, std::string_view name) {
  const platform::FileHandle file = platform::FileOpen(std::string(name));
  if (file == platform::NoFile) return;

  Decoder& s = State;
  const uint32_t headerRead = platform::FileRead(file, s.buffer, HeaderBytes);
  if (headerRead < HeaderBytes || s.buffer[0] != 10 || s.buffer[3] != 8) {
    if (!platform::FileClose(file)) IoError(file, name, "closing");
    return;
  }
  auto word = [&](int at) { return static_cast<uint16_t>(s.buffer[at] | (s.buffer[at + 1] << 8)); };
  const uint16_t width = static_cast<uint16_t>(word(8) - word(4) + 1);
  const uint16_t height = static_cast<uint16_t>(word(10) - word(6) + 1);
  s.column = 0;
  s.row = y;
  s.endRow = int32_t{y} + (width == 0 ? 0 : height);
  s.runCount = 0;

  // Only rows 0..199 of the page can receive a pixel: decoding stops at the
  // last of them, as it would at the end row.
  const int32_t lastUsefulRow = s.endRow < ScreenHeight ? s.endRow : ScreenHeight;
  auto put = [&](uint8_t b) {
    const int32_t px = int32_t{x} + s.column;
    if (px >= 0 && px < ScreenWidth && s.row >= 0 && s.row < ScreenHeight)
      PutPixel(static_cast<int16_t>(px), static_cast<int16_t>(s.row), b);
    if (++s.column == width) {
      s.column = 0;
      ++s.row;
    }
  };
  while (s.row < lastUsefulRow) {
    s.delivered = platform::FileRead(file, s.buffer, BufferBytes);
    if (s.delivered == 0) break;
    for (s.next = 0; s.next < s.delivered && s.row < lastUsefulRow; ++s.next) {
      const uint8_t b = s.buffer[s.next];
      if (s.runCount > 0) {
        for (uint8_t i = 0; i < s.runCount && s.row < lastUsefulRow; ++i) put(b);
        s.runCount = 0;
      } else if (b >= 192) {
        s.runCount = static_cast<uint8_t>(b - 192);  // 0: no run pending
      } else {
        put(b);
      }
    }
  }

  // The palette block: the last 769 bytes of the file, read exactly.
  const int32_t size = platform::FileSize(file);
  if (size < 0) IoError(file, name, "size of");
  if (static_cast<uint32_t>(size) < PaletteBlockBytes) IoError(file, name, "palette block of");
  if (!platform::FileSeek(file, static_cast<uint32_t>(size) - PaletteBlockBytes)) IoError(file, name, "seeking");
  if (platform::FileRead(file, s.buffer, PaletteBlockBytes) != PaletteBlockBytes)
    IoError(file, name, "palette block of");
  const bool marked = s.buffer[0] == PaletteMarker;
  platform::DacSetWriteIndex(0);
  for (uint32_t i = 1; i < PaletteBlockBytes; ++i)
    platform::DacWriteData(marked ? static_cast<uint8_t>(s.buffer[i] >> 2) : s.buffer[i]);
  if (!platform::FileClose(file)) IoError(file, name, "closing");
}
