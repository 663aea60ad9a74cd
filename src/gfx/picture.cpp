#include "gfx/picture.h"

#include <cstring>
#include <string>

#include "gfx/screen.h"
#include "pc/dac.h"
#include "pc/file.h"
#include "pc/process.h"

namespace {

constexpr uint32_t BufferBytes = 2048;
constexpr uint32_t HeaderBytes = 128;
constexpr uint32_t PaletteBlockBytes = 769;
constexpr uint8_t PaletteMarker = 12;

// The read buffer, in fixed storage.
uint8_t Buffer[BufferBytes];

// Sets n >= 1 page bytes to b. The runs of a picture are 1 to 63 pixels, most
// of them a few: a call to memset for each costs more than the stores.
inline void FillRun(uint8_t* d, uint8_t b, uint32_t n) {
  if (n >= 8) {
    const uint64_t word = 0x0101010101010101u * b;
    if (n >= 16) {
      uint64_t twice[2] = {word, word};
      for (uint32_t i = 16; i < n; i += 16) std::memcpy(d + i - 16, twice, 16);
      std::memcpy(d + n - 16, twice, 16);
      return;
    }
    std::memcpy(d, &word, 8);
    std::memcpy(d + n - 8, &word, 8);
  } else if (n >= 4) {
    const uint32_t word = 0x01010101u * b;
    std::memcpy(d, &word, 4);
    std::memcpy(d + n - 4, &word, 4);
  } else {
    d[0] = b;
    if (n > 1) d[1] = b;
    if (n > 2) d[2] = b;
  }
}

// Decodes the image data that follows the header of an open picture file
// onto DrawPage at (x, y): rows of width pixels, top to bottom, from row y up
// to endRow (or the page's last row, the last that can receive a pixel). A
// run that reaches past the end of a row goes on at the start of the next.
// Only pixels that fall on the page are written. False when a read failed.
bool DecodeImage(platform::FileHandle file, int16_t x, int16_t y, uint16_t width, int32_t endRow) {
  // Locals throughout: a pixel store may alias any global.
  uint8_t* const page = DrawPage;
  const int32_t w = width;
  const int32_t last = endRow < ScreenHeight ? endRow : ScreenHeight;
  const int32_t first = x < 0 ? -int32_t{x} : 0;  // the columns on the page: first .. limit - 1
  const int32_t limit = ScreenWidth - int32_t{x} < w ? ScreenWidth - int32_t{x} : w;
  int32_t row = y, column = 0;
  uint32_t span = 0;  // visible columns of the current row: 0 when it is off the page
  int32_t base = 0;   // page offset of the current row's column 0
  auto enterRow = [&] {
    const bool onPage = row >= 0 && row < ScreenHeight && first < limit;
    span = onPage ? static_cast<uint32_t>(limit - first) : 0;
    base = onPage ? int32_t{RowOffset[row]} + x : 0;
  };
  // Moves to the next row; false once the last row is done.
  auto nextRow = [&] {
    column = 0;
    if (++row >= last) return false;
    enterRow();
    return true;
  };
  // A run that may reach past the row's end or the page's edge.
  auto run = [&](uint8_t b, int32_t count) {
    while (count > 0) {
      const int32_t n = count < w - column ? count : w - column;
      const int32_t lo = column > first ? column : first;
      const int32_t hi = column + n < limit ? column + n : limit;
      if (span != 0 && lo < hi) FillRun(page + base + lo, b, static_cast<uint32_t>(hi - lo));
      column += n;
      count -= n;
      if (column == w && !nextRow()) return false;
    }
    return true;
  };
  if (row >= last) return true;
  enterRow();
  uint8_t runCount = 0;  // a run whose byte is in the next block; 0 = none
  for (;;) {
    uint32_t delivered = 0;
    if (!platform::FileRead(file, Buffer, BufferBytes, delivered)) return false;
    if (delivered == 0) return true;
    uint32_t next = 0;
    if (runCount > 0) {
      if (!run(Buffer[next++], runCount)) return true;
      runCount = 0;
    }
    while (next < delivered) {
      const uint8_t b = Buffer[next++];
      if (b < 192) {
        if (static_cast<uint32_t>(column - first) < span) page[base + column] = b;
        if (++column == w && !nextRow()) return true;
        continue;
      }
      // A run: its count, then its byte. A count of 0 leaves no run pending,
      // and the byte after it is decoded as any other.
      const int32_t count = b - 192;
      if (count == 0) continue;
      if (next == delivered) {
        runCount = static_cast<uint8_t>(count);
        break;
      }
      const uint8_t value = Buffer[next++];
      if (column + count < w && static_cast<uint32_t>(column - first) < span && column + count <= limit) {
        // Inside the row and on the page, as nearly every run is.
        FillRun(page + base + column, value, static_cast<uint32_t>(count));
        column += count;
        continue;
      }
      if (!run(value, count)) return true;
    }
  }
}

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

  uint32_t headerRead = 0;
  if (!platform::FileRead(file, Buffer, HeaderBytes, headerRead)) IoError(file, name, "header of");
  if (headerRead < HeaderBytes || Buffer[0] != 10 || Buffer[3] != 8) {
    if (!platform::FileClose(file)) IoError(file, name, "closing");
    return;
  }
  auto word = [&](int at) { return static_cast<uint16_t>(Buffer[at] | (Buffer[at + 1] << 8)); };
  const uint16_t width = static_cast<uint16_t>(word(8) - word(4) + 1);
  const uint16_t height = static_cast<uint16_t>(word(10) - word(6) + 1);

  if (!DecodeImage(file, x, y, width, int32_t{y} + (width == 0 ? 0 : height))) IoError(file, name, "image data of");

  // The palette block: the last 769 bytes of the file, read exactly.
  const int32_t size = platform::FileSize(file);
  if (size < 0) IoError(file, name, "size of");
  if (static_cast<uint32_t>(size) < PaletteBlockBytes) IoError(file, name, "palette block of");
  if (!platform::FileSeek(file, static_cast<uint32_t>(size) - PaletteBlockBytes)) IoError(file, name, "seeking");
  uint32_t paletteRead = 0;
  if (!platform::FileRead(file, Buffer, PaletteBlockBytes, paletteRead) || paletteRead != PaletteBlockBytes)
    IoError(file, name, "palette block of");
  const bool marked = Buffer[0] == PaletteMarker;
  platform::DacSetWriteIndex(0);
  for (uint32_t i = 1; i < PaletteBlockBytes; ++i)
    platform::DacWriteData(marked ? static_cast<uint8_t>(Buffer[i] >> 2) : Buffer[i]);
  if (!platform::FileClose(file)) IoError(file, name, "closing");
}
