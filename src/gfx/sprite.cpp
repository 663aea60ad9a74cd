#include "gfx/sprite.h"

#include <cstring>

#include "gfx/screen.h"
#include "pc/heap.h"

void NewSprite(Sprite& sprite, uint16_t width, uint16_t height) {
  if (sprite.Data != nullptr) FreeSprite(sprite);
  const uint32_t bytes = uint32_t{width} * height;
  sprite.Width = width;
  sprite.Height = height;
  sprite.Size = static_cast<uint16_t>(bytes);
  sprite.Format = Raw;
  // An empty sprite (width or height 0) holds no block: Data stays null with
  // Size 0, which FreeSprite gives back as nothing. A block above 65535 bytes
  // is refused by the heap (run-time error 203) rather than cut short.
  sprite.Data = bytes == 0 ? nullptr : static_cast<uint8_t*>(platform::HeapGet(bytes));
}

void FreeSprite(Sprite& sprite) {
  platform::HeapFree(sprite.Data, sprite.Size);
  sprite.Height = 0;
  sprite.Width = 0;
  sprite.Data = nullptr;
}

namespace {

// The page bytes of one sprite row: `count` bytes from linear page address
// `start` (RowOffset[y] + x + r * RowWidth, which may lie anywhere). Gives the
// part inside the 64000 bytes as [first, first + length) and the offset of
// its first byte within the row; false when no byte of the row is inside.
bool RowInsidePage(int32_t start, int32_t count, int32_t& first, int32_t& length, int32_t& skip) {
  int32_t lo = start < 0 ? 0 : start;
  int32_t hi = start + count > PageBytes ? PageBytes : start + count;
  if (lo >= hi) return false;
  first = lo;
  length = hi - lo;
  skip = lo - start;
  return true;
}

// Page address of the first byte of sprite row r at (x, y): the row table
// for rows of the page, the same linear arithmetic beyond it.
int32_t RowStart(int32_t x, int32_t y, int32_t r) {
  return (y >= 0 && y < ScreenHeight ? int32_t{RowOffset[y]} : y * ScreenWidth) + x + r * RowWidth;
}

}  // namespace

// The rectangle normally lies inside the page. Where it does not, only the
// bytes inside the 64000-byte page are copied (rows continue linearly past
// column 319, as in the page layout); the rest of the block is set to 0.
void CaptureSprite(Sprite& sprite, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const uint16_t w = static_cast<uint16_t>(x2 - x1 + 1);
  const uint16_t h = static_cast<uint16_t>(y2 - y1 + 1);
  NewSprite(sprite, w, h);
  if (sprite.Data == nullptr) return;
  for (int32_t r = 0; r < h; ++r) {
    uint8_t* row = sprite.Data + r * w;
    int32_t first, length, skip;
    if (DrawPage == nullptr || !RowInsidePage(RowStart(x1, y1, r), w, first, length, skip)) {
      std::memset(row, 0, w);
      continue;
    }
    if (skip > 0) std::memset(row, 0, static_cast<size_t>(skip));
    std::memcpy(row + skip, DrawPage + first, static_cast<size_t>(length));
    if (skip + length < w) std::memset(row + skip + length, 0, static_cast<size_t>(w - skip - length));
  }
}

// Copies only the bytes that land inside the page; an empty sprite, or a
// record whose block is shorter than Width x Height, draws nothing.
void DrawSprite(const Sprite& sprite, int16_t x, int16_t y) {
  const uint16_t w = sprite.Width, h = sprite.Height;
  if (DrawPage == nullptr || sprite.Data == nullptr || w == 0 || h == 0) return;
  if (uint32_t{w} * h > sprite.Size) return;
  for (int32_t r = 0; r < h; ++r) {
    int32_t first, length, skip;
    if (!RowInsidePage(RowStart(x, y, r), w, first, length, skip)) continue;
    std::memcpy(DrawPage + first, sprite.Data + r * w + skip, static_cast<size_t>(length));
  }
}
