#include "gfx/packed.h"

#include <cstring>

#include "gfx/screen.h"
#include "platform/heap.h"

void PackSprite(Sprite& sprite) {
  if (sprite.Format != Raw) return;
  const uint32_t w = sprite.Width, h = sprite.Height;
  // A row of odd width whose pixels alternate between 0 and other colours
  // packs into (3w + 1) div 2 bytes, so the working block is sized for that
  // in every row and can never be overrun. The heap refuses a block above
  // 65535 bytes (run-time error 203); the game's largest sprite needs 21836.
  const uint32_t workBytes = 2 * h + h * ((3 * w + 1) / 2);
  uint8_t* work = workBytes == 0 ? nullptr : static_cast<uint8_t*>(platform::HeapGet(workBytes));
  const uint8_t* raw = sprite.Data;

  uint32_t i = 0;      // next pixel of the Raw block
  uint32_t j = 2 * h;  // next byte of the working block
  for (uint32_t r = 0; r < h; ++r) {
    work[2 * r] = static_cast<uint8_t>(j & 0xFF);
    work[2 * r + 1] = static_cast<uint8_t>(j >> 8);
    if (w == 0) continue;
    uint32_t length = 0;
    bool opaque = raw[i] != 0;
    auto emit = [&] {
      work[j++] = static_cast<uint8_t>(length * 2 + (opaque ? 1 : 0));
      if (opaque) {
        std::memcpy(work + j, raw + i - length, length);
        j += length;
      }
    };
    for (uint32_t k = 0; k < w; ++k) {
      const bool pixelOpaque = raw[i] != 0;
      if (pixelOpaque != opaque || length >= 127) {
        emit();
        length = 0;
        opaque = pixelOpaque;
      }
      ++length;
      ++i;
    }
    if (length > 0) emit();
  }

  FreeSprite(sprite);
  sprite.Format = RunLength;
  sprite.Height = static_cast<uint16_t>(h);
  sprite.Width = static_cast<uint16_t>(w);
  sprite.Size = static_cast<uint16_t>(j);
  sprite.Data = j == 0 ? nullptr : static_cast<uint8_t*>(platform::HeapGet(j));
  if (j > 0) std::memcpy(sprite.Data, work, j);
  platform::HeapFree(work, workBytes);
}

namespace {

// Reads a packed block run by run, never past its Size bytes. A block that
// PackSprite made is always well formed; a damaged one (a run of length 0, a
// row table entry or a run past the end) ends the row or the drawing early.
struct RunReader {
  const uint8_t* data;
  uint32_t size;
  uint32_t pos;
  uint32_t length = 0;  // of the current run
  bool opaque = false;
  const uint8_t* pixels = nullptr;  // the current run's pixel bytes

  // Reads the next run; false at the end of the block or on a damaged run.
  bool Next() {
    if (pos >= size) return false;
    const uint8_t control = data[pos++];
    length = control >> 1;
    opaque = (control & 1) != 0;
    if (length == 0) return false;
    if (opaque) {
      if (length > size - pos) return false;
      pixels = data + pos;
      pos += length;
    }
    return true;
  }
};

// Writes count bytes at page address d, only those inside the page.
void CopyToPage(int32_t d, const uint8_t* src, int32_t count) {
  int32_t lo = d < 0 ? 0 : d;
  int32_t hi = d + count > PageBytes ? PageBytes : d + count;
  if (lo < hi) std::memcpy(DrawPage + lo, src + (lo - d), static_cast<size_t>(hi - lo));
}

// Page address of pixel (x, y): the row table for rows of the page, the same
// linear arithmetic beyond it.
int32_t PageAddress(int32_t x, int32_t y) {
  return (y >= 0 && y < ScreenHeight ? int32_t{RowOffset[y]} : y * ScreenWidth) + x;
}

}  // namespace

// The caller passes a sprite that lies wholly inside the page; one that does
// not is drawn only where its bytes fall inside the 64000-byte page.
void DrawPacked(const Sprite& sprite, int16_t x, int16_t y) {
  if (DrawPage == nullptr || sprite.Data == nullptr) return;
  const int32_t w = sprite.Width, h = sprite.Height;
  RunReader runs{sprite.Data, sprite.Size, 2u * sprite.Height};
  for (int32_t r = 0; r < h; ++r) {
    int32_t d = PageAddress(x, y) + r * RowWidth;
    const int32_t end = d + w;
    while (d < end) {
      if (!runs.Next()) return;
      if (runs.opaque) CopyToPage(d, runs.pixels, static_cast<int32_t>(runs.length));
      d += static_cast<int32_t>(runs.length);
    }
  }
}

void DrawPackedClipped(const Sprite& sprite, int16_t x, int16_t y) {
  if (DrawPage == nullptr || sprite.Data == nullptr) return;
  const int16_t left = ClipRect.Left, top = ClipRect.Top, right = ClipRect.Right, bottom = ClipRect.Bottom;
  const int16_t w = static_cast<int16_t>(sprite.Width), h = static_cast<int16_t>(sprite.Height);
  // Sums and comparisons of 16-bit signed integers, as specified. For sprites
  // up to 32448 pixels wide and tall (the game's are at most 320 x 200) they
  // never overflow where they are evaluated, and give exactly the pixels of
  // the sprite inside ClipRect.
  auto add = [](int16_t a, int16_t b) { return static_cast<int16_t>(a + b); };
  auto sub = [](int16_t a, int16_t b) { return static_cast<int16_t>(a - b); };

  // 1. Wholly outside ClipRect: nothing drawn, nothing read.
  if (x > right || y > bottom || add(x, w) <= left || add(y, h) <= top) return;
  // 2. Wholly inside: no clipping needed. (The page test changes nothing for
  // a ClipRect inside the page; a wider one goes on to the clipping below.)
  if (x >= left && y >= top && add(x, w) <= right && add(y, h) <= bottom && x >= 0 && y >= 0 &&
      int32_t{x} + sprite.Width <= ScreenWidth && int32_t{y} + sprite.Height <= ScreenHeight) {
    DrawPacked(sprite, x, y);
    return;
  }
  // 3. The visible part in the sprite's own coordinates.
  int32_t firstRow = y < top ? sub(top, y) : 0;
  int32_t endRow = add(y, h) > bottom ? add(sub(bottom, y), 1) : h;
  int32_t firstCol = x < left ? sub(left, x) : 0;
  int32_t limit = add(x, w) > right ? add(sub(right, x), 1) : w;
  // Safety bounds (they change nothing for the game's sprites and rectangles):
  // stay within the sprite, and within the page even for a ClipRect that
  // reaches outside it.
  const int32_t rows = sprite.Height, cols = sprite.Width;
  if (firstRow < 0) firstRow = 0;
  if (endRow > rows) endRow = rows;
  if (firstCol < 0) firstCol = 0;
  if (limit > cols) limit = cols;
  if (int32_t{y} + firstRow < 0) firstRow = -int32_t{y};
  if (int32_t{y} + endRow > ScreenHeight) endRow = ScreenHeight - int32_t{y};
  if (int32_t{x} + firstCol < 0) firstCol = -int32_t{x};
  if (int32_t{x} + limit > ScreenWidth) limit = ScreenWidth - int32_t{x};
  if (firstRow >= endRow || firstCol >= limit) return;

  const int32_t y0 = int32_t{y} + firstRow;
  const uint8_t* block = sprite.Data;
  const uint32_t size = sprite.Size;
  for (int32_t k = 0; k < endRow - firstRow; ++k) {
    const int32_t r = firstRow + k;
    // 4.1 The row starts where its row table entry says.
    if (2u * static_cast<uint32_t>(r) + 1 >= size) return;
    RunReader runs{block, size, static_cast<uint32_t>(block[2 * r] | (block[2 * r + 1] << 8))};
    int32_t d = PageAddress(int32_t{x} + firstCol, y0) + k * RowWidth;
    int32_t u = 0;
    // 4.2 Pass over the runs that end before the first shown column.
    if (!runs.Next()) continue;
    bool broken = false;
    while (u + static_cast<int32_t>(runs.length) <= firstCol) {
      u += static_cast<int32_t>(runs.length);
      if (!runs.Next()) {
        broken = true;
        break;
      }
    }
    if (broken) continue;
    // 4.3 The current run crosses or begins at the first shown column.
    int32_t length = static_cast<int32_t>(runs.length) - (firstCol - u);
    const uint8_t* pixels = runs.opaque ? runs.pixels + (firstCol - u) : nullptr;
    u = firstCol;
    // 4.4 Whole runs that end at or before the limit.
    while (u < limit && u + length <= limit) {
      if (pixels != nullptr) std::memcpy(DrawPage + d, pixels, static_cast<size_t>(length));
      d += length;
      u += length;
      if (u < limit) {
        if (!runs.Next()) {
          broken = true;
          break;
        }
        length = static_cast<int32_t>(runs.length);
        pixels = runs.opaque ? runs.pixels : nullptr;
      }
    }
    if (broken) continue;
    // 4.5 A last run that reaches past the limit.
    if (u < limit && pixels != nullptr) std::memcpy(DrawPage + d, pixels, static_cast<size_t>(limit - u));
  }
}
