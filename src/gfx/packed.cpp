#include "gfx/packed.h"

#include <bit>
#include <cstring>

#include "gfx/screen.h"
#include "pc/heap.h"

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

// The 16-bit word at p, low byte first.
inline uint32_t WordAt(const uint8_t* p) {
  uint16_t word;
  std::memcpy(&word, p, 2);
  if constexpr (std::endian::native == std::endian::big) word = static_cast<uint16_t>(word << 8 | word >> 8);
  return word;
}

// Copies one opaque run of n >= 1 bytes. The runs of the game's sprites are a
// few pixels to a few dozen long: a call to memcpy for each costs more than
// the copy, so runs are moved as fixed-size words, the last one overlapping.
template <size_t N>
inline void CopyWord(uint8_t* d, const uint8_t* s) {
  uint8_t word[N];
  std::memcpy(word, s, N);
  std::memcpy(d, word, N);
}
inline void CopyRun(uint8_t* d, const uint8_t* s, uint32_t n) {
  if (n >= 16) {
    for (uint32_t i = 16; i < n; i += 16) CopyWord<16>(d + i - 16, s + i - 16);
    CopyWord<16>(d + n - 16, s + n - 16);
  } else if (n >= 8) {
    CopyWord<8>(d, s);
    CopyWord<8>(d + n - 8, s + n - 8);
  } else if (n >= 4) {
    CopyWord<4>(d, s);
    CopyWord<4>(d + n - 4, s + n - 4);
  } else {
    d[0] = s[0];
    if (n > 1) d[1] = s[1];
    if (n > 2) d[2] = s[2];
  }
}

// Where the runs of a row can be read without testing for the block's end: a
// row read up to column `limit` reads at most 2 * limit + 1 bytes (a control
// byte and at most one pixel byte for each column it passes, and the control
// byte that ends it), so a row that starts before the returned offset stays
// inside the block. The game's rows always do, except near a block's end.
inline uint32_t UncheckedEnd(uint32_t size, uint32_t limit) { return size > 2 * limit ? size - 2 * limit : 0; }

// Draws columns first .. limit - 1 (first < limit) of the row whose runs
// start at byte pos, to page address d where column `first` lands. The caller
// has made sure that pos lies before UncheckedEnd(size, limit). A damaged run
// ends the row.
inline void DrawCutRow(const uint8_t* block, uint32_t pos, uint8_t* d, uint32_t first, uint32_t limit) {
  uint32_t room = limit - first;
  uint32_t control, length;
  // Pass over the runs that end before the first shown column; `first` counts
  // down the columns still to pass. (A run of 0 also stops the pass.)
  for (;;) {
    control = block[pos++];
    length = control >> 1;
    if (length - 1 >= first) break;
    first -= length;
    if (control & 1) pos += length;
  }
  if (length == 0) return;
  // The current run crosses or begins at the first shown column: draw from
  // there, up to the limit.
  uint32_t skip = first;
  uint32_t n = length - skip;
  for (;;) {
    if (n >= room) {
      if (control & 1) CopyRun(d, block + pos + skip, room);
      return;
    }
    if (control & 1) {
      CopyRun(d, block + pos + skip, n);
      pos += length;
    }
    d += n;
    room -= n;
    control = block[pos++];
    length = control >> 1;
    if (length == 0) return;
    n = length;
    skip = 0;
  }
}

// DrawCutRow for a row near the end of the block (or a damaged one): every run
// is read through the checks of RunReader.
void DrawCutRowChecked(const uint8_t* block, uint32_t size, uint32_t pos, uint8_t* d, uint32_t first,
                       uint32_t limit) {
  RunReader runs{block, size, pos};
  uint32_t u = 0;
  // 4.2 Pass over the runs that end before the first shown column.
  if (!runs.Next()) return;
  while (u + runs.length <= first) {
    u += runs.length;
    if (!runs.Next()) return;
  }
  // 4.3 The current run crosses or begins at the first shown column.
  uint32_t length = runs.length - (first - u);
  const uint8_t* pixels = runs.opaque ? runs.pixels + (first - u) : nullptr;
  u = first;
  // 4.4 Whole runs that end at or before the limit.
  while (u < limit && u + length <= limit) {
    if (pixels != nullptr) CopyRun(d, pixels, length);
    d += length;
    u += length;
    if (u < limit) {
      if (!runs.Next()) return;
      length = runs.length;
      pixels = runs.opaque ? runs.pixels : nullptr;
    }
  }
  // 4.5 A last run that reaches past the limit.
  if (u < limit && pixels != nullptr) CopyRun(d, pixels, limit - u);
}

// Draws columns first .. limit - 1 of rows r .. end - 1 of a sprite w pixels
// wide, to page address d (where column `first` of row r lands) and the rows
// below it. Each row starts at its own row table entry, so no row waits for
// the one above it to be read. CutLeft and CutRight say whether first > 0 and
// limit < w: the clamps that cut a run are left out where nothing is cut.
template <bool CutLeft, bool CutRight>
void DrawRows(const uint8_t* block, uint32_t size, uint32_t r, uint32_t end, uint8_t* d, uint32_t first,
              uint32_t limit, uint32_t w) {
  const uint32_t pitch = RowWidth;
  if (!CutLeft) first = 0;
  if (!CutRight) limit = w;
  for (; r < end; ++r, d += pitch) {
    const uint32_t pos = WordAt(block + 2 * r);
    // Most rows of the game's people are a transparent run, an opaque one and
    // a transparent run to the row's end: that shape is read in one step,
    // without a loop over the runs.
    if (pos + 1 < size) {
      const uint32_t pair = WordAt(block + pos);
      const uint32_t a = (pair & 0xFF) >> 1, b = pair >> 9, c = w - a - b;
      // Transparent, opaque and inside the block, then transparent for the c
      // columns left. (A damaged row of this shape, with a run of 0, is still
      // drawn only inside its own columns.)
      if ((pair & 0x101) == 0x100 && pos + 2 + b < size && block[pos + 2 + b] == 2 * c) [[likely]] {
        uint32_t lo = a, hi = a + b;
        if (CutLeft && lo < first) lo = first;
        if (CutRight && hi > limit) hi = limit;
        if (lo < hi) CopyRun(d + (lo - first), block + pos + 2 + (lo - a), hi - lo);
        continue;
      }
    }
    if (pos < UncheckedEnd(size, limit))
      DrawCutRow(block, pos, d, first, limit);
    else
      DrawCutRowChecked(block, size, pos, d, first, limit);
  }
}

// Draws columns first .. limit - 1 of `rows` rows of the sprite from firstRow
// on, at page offset `at` (where column `first` of row firstRow lands) and
// the rows below it, all inside the page.
void DrawShownRows(const Sprite& sprite, uint32_t firstRow, uint32_t rows, uint32_t at, uint32_t first,
                   uint32_t limit) {
  const uint8_t* const block = sprite.Data;
  const uint32_t size = sprite.Size, w = sprite.Width;
  // Rows whose table entry lies past the block's end are not drawn.
  const uint32_t end = firstRow + rows < size / 2 ? firstRow + rows : size / 2;
  uint8_t* const d = DrawPage + at;
  if (first == 0 && limit == w)
    DrawRows<false, false>(block, size, firstRow, end, d, first, limit, w);
  else if (limit == w)
    DrawRows<true, false>(block, size, firstRow, end, d, first, limit, w);
  else if (first == 0)
    DrawRows<false, true>(block, size, firstRow, end, d, first, limit, w);
  else
    DrawRows<true, true>(block, size, firstRow, end, d, first, limit, w);
}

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
  if (x >= 0 && y >= 0 && x + w <= ScreenWidth && y + h <= ScreenHeight) {
    // Every row lies inside the page: no run needs testing against it, only
    // against its row's end (which a damaged run could overshoot). A block
    // PackSprite made has its rows back to back, so reading each from its
    // row table entry reads the same runs.
    DrawShownRows(sprite, 0, static_cast<uint32_t>(h), RowOffset[y] + static_cast<uint32_t>(x), 0,
                  static_cast<uint32_t>(w));
    return;
  }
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
  // Sums and comparisons of 16-bit signed integers, as the format defines them. For sprites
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
  const uint32_t at = static_cast<uint32_t>(PageAddress(int32_t{x} + firstCol, y0));
  const uint32_t shown = static_cast<uint32_t>(endRow - firstRow);
  DrawShownRows(sprite, static_cast<uint32_t>(firstRow), shown, at, static_cast<uint32_t>(firstCol),
                static_cast<uint32_t>(limit));
}
