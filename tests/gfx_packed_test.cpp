// Run-length sprites: packing, DrawPacked, DrawPackedClipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/packed.h"
#include "gfx/screen.h"
#include "gfx/sprite.h"
#include "host/headless/headless.h"
#include "pc/heap.h"
#include "support/fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A Raw sprite holding the given pixels (row-major, w x h).
Sprite MakeRaw(int w, int h, const Bytes& pixels) {
  Sprite s;
  NewSprite(s, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
  if (!pixels.empty()) std::memcpy(s.Data, pixels.data(), pixels.size());
  return s;
}

Sprite Packed(int w, int h, const Bytes& pixels) {
  Sprite s = MakeRaw(w, h, pixels);
  PackSprite(s);
  return s;
}

Bytes BlockOf(const Sprite& s) { return Bytes(s.Data, s.Data + s.Size); }

Bytes Repeat(uint8_t b, int n) { return Bytes(static_cast<size_t>(n), b); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes Example4x2 = {0, 0x21, 0x22, 0, 0x3F, 0x3F, 0x3F, 0x3F};

using PackTest = ScreenTest;

// Pixels to bytes: the row table, then each row's runs (control byte 2n for
// n transparent pixels, 2n + 1 for n opaque ones followed by their bytes, n at
// most 127, no run across a row's end).
TEST_F(PackTest, PixelsToBytes) {
  struct Case {
    const char* name;
    int w, h;
    Bytes pixels;
    Bytes block;
  };
  const Case cases[] = {
      {"the worked example, 4 x 2", 4, 2, Example4x2,
       {0x04, 0x00, 0x09, 0x00, 0x02, 0x05, 0x21, 0x22, 0x02, 0x09, 0x3F, 0x3F, 0x3F, 0x3F}},
      {"a transparent row of 300", 300, 1, Repeat(0, 300), {0x02, 0x00, 0xFE, 0xFE, 0x5C}},
      {"an opaque row of 200", 200, 1, Repeat(7, 200), Cat({{0x02, 0x00, 0xFF}, Repeat(7, 127), {0x93}, Repeat(7, 73)})},
      {"a transparent row of 37", 37, 1, Repeat(0, 37), {0x02, 0x00, 0x4A}},
      {"an opaque run of 127", 127, 1, Repeat(9, 127), Cat({{0x02, 0x00, 0xFF}, Repeat(9, 127)})},
      {"an opaque run of 128", 128, 1, Repeat(9, 128), Cat({{0x02, 0x00, 0xFF}, Repeat(9, 127), {0x03, 0x09}})},
      {"a transparent run of 254", 254, 1, Repeat(0, 254), {0x02, 0x00, 0xFE, 0xFE}},
      // Rows 0 1 1 | 1 1 0 | 2 2 2: each row starts and ends with its own kind.
      {"rows of their own kinds", 3, 3, {0, 1, 1, 1, 1, 0, 2, 2, 2},
       {6, 0, 10, 0, 14, 0, 0x02, 0x05, 1, 1, 0x05, 1, 1, 0x02, 0x07, 2, 2, 2}},
      {"all transparent, 127 + 3 a row", 130, 3, Repeat(0, 390),
       {6, 0, 8, 0, 10, 0, 0xFE, 0x06, 0xFE, 0x06, 0xFE, 0x06}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite s = Packed(c.w, c.h, c.pixels);
    EXPECT_EQ(s.Format, RunLength);
    EXPECT_EQ(s.Width, c.w);
    EXPECT_EQ(s.Height, c.h);
    EXPECT_EQ(s.Size, c.block.size());
    EXPECT_EQ(BlockOf(s), c.block);
    EXPECT_EQ(platform::HeapBlocksHeld(), 1u) << "the Raw and working blocks were given back";
    EXPECT_EQ(platform::HeapBytesHeld(), c.block.size());
    FreeSprite(s);
  }
}

TEST_F(PackTest, AnAllTransparentSpriteDrawsNothing) {
  Sprite s = Packed(130, 3, Repeat(0, 390));
  ClearPage(33);
  DrawPacked(s, 10, 10);
  DrawPackedClipped(s, -5, 190);
  for (int i = 0; i < PageBytes; ++i) ASSERT_EQ(DrawPage[i], 33);
  FreeSprite(s);
}

TEST_F(PackTest, PackingTwiceOrANonRawSpriteChangesNothing) {
  Sprite s = Packed(4, 2, Example4x2);
  Sprite before = s;
  PackSprite(s);
  EXPECT_EQ(s.Data, before.Data);
  EXPECT_EQ(s.Size, before.Size);
  EXPECT_EQ(s.Format, RunLength);
  EXPECT_EQ(platform::HeapBlocksHeld(), 1u);
  FreeSprite(s);
  Sprite never;
  PackSprite(never);
  EXPECT_EQ(never.Format, NoFormat);
  EXPECT_EQ(never.Data, nullptr);
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
}

// The heap's peak during PackSprite is max(raw + work, work + packed); with a
// sprite that packs small, it is raw + work, which pins the working block.
void ExpectWorkingBlock(int w, int h, uint32_t work) {
  uint32_t raw = static_cast<uint32_t>(w * h);
  {
    platform::headless::Reset();
    Sprite s = MakeRaw(w, h, Repeat(0, w * h));
    platform::SetHeapLimit(raw + work);
    auto out = platform::headless::Run([&] { PackSprite(s); });
    EXPECT_EQ(out.code, 0) << w << "x" << h << ": " << out.message;
    EXPECT_EQ(s.Format, RunLength);
  }
  {
    platform::headless::Reset();
    Sprite s = MakeRaw(w, h, Repeat(0, w * h));
    platform::SetHeapLimit(raw + work - 1);
    auto out = platform::headless::Run([&] { PackSprite(s); });
    EXPECT_EQ(out.code, 203) << w << "x" << h;
  }
}

TEST_F(PackTest, WorkingBlockIsSizedForTheWorstRow) {
  ExpectWorkingBlock(4, 2, 2 * 2 + 12);          // 16 bytes: 2h + 3wh/2 for even widths
  ExpectWorkingBlock(5, 2, 2 * 2 + 2 * 8);       // (3 * 5 + 1) div 2 = 8 per row
  ExpectWorkingBlock(37, 20, 40 + 20 * 56);      // (111 + 1) div 2 = 56
  ExpectWorkingBlock(273, 53, 106 + 53 * 410);   // the game's largest: 21836
}

TEST_F(PackTest, AlternatingOddRowsFillTheWorkingBlockExactly) {
  // 0 and colour alternating in rows of odd width: (3w + 1) div 2 bytes per
  // row, one more every two rows than the 3wh/2 estimate. Under ASan a
  // working block of that estimate would be overrun.
  for (int w : {1, 3, 5, 37, 127, 255}) {
    for (int h : {1, 2, 3, 7}) {
      for (int phase : {0, 1}) {
        Bytes px(static_cast<size_t>(w * h));
        for (int r = 0; r < h; ++r)
          for (int c = 0; c < w; ++c) px[r * w + c] = ((c + phase) % 2 == 0) ? static_cast<uint8_t>(1 + c % 200) : 0;
        Sprite s = Packed(w, h, px);
        int runs = w, opaque = 0;
        for (uint8_t b : px) opaque += b != 0;
        EXPECT_EQ(s.Size, 2 * h + runs * h + opaque) << w << "x" << h;
        // And it draws back to the same pixels.
        ClearPage(0);
        DrawPacked(s, 0, 0);
        for (int r = 0; r < h; ++r)
          for (int c = 0; c < w; ++c) ASSERT_EQ(DrawPage[r * 320 + c], px[r * w + c]);
        FreeSprite(s);
      }
    }
  }
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
}

// ---------------------------------------------------------------- drawing

Bytes RandomPixels(std::mt19937& rng, int w, int h, int zeroPercent) {
  Bytes px(static_cast<size_t>(w * h));
  std::uniform_int_distribution<int> pct(0, 99), colour(1, 255), len(1, 300);
  size_t i = 0;
  while (i < px.size()) {  // runs of random length, so some exceed 127
    bool zero = pct(rng) < zeroPercent;
    int n = len(rng);
    for (int k = 0; k < n && i < px.size(); ++k) px[i++] = zero ? 0 : static_cast<uint8_t>(colour(rng));
  }
  return px;
}

// The reference: the sprite's non-zero pixels that fall inside ClipRect.
void ReferenceDraw(uint8_t* page, int w, int h, const Bytes& px, int x, int y, ClipRectangle clip) {
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      int X = x + c, Y = y + r;
      uint8_t v = px[r * w + c];
      if (v != 0 && X >= clip.Left && X <= clip.Right && Y >= clip.Top && Y <= clip.Bottom) page[Y * 320 + X] = v;
    }
}

struct Case {
  int w, h, zeroPercent;
};

class ClippedDrawTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UsePage(2);  // an exact 64000-byte heap block: ASan sees any write past it
    background.resize(PageBytes);
    for (int i = 0; i < PageBytes; ++i) background[i] = static_cast<uint8_t>(i * 31 + i / 320);
    expected.resize(PageBytes);
  }

  void Check(const Sprite& s, const Bytes& px, int x, int y) {
    std::memcpy(DrawPage, background.data(), PageBytes);
    std::memcpy(expected.data(), background.data(), PageBytes);
    DrawPackedClipped(s, static_cast<int16_t>(x), static_cast<int16_t>(y));
    ReferenceDraw(expected.data(), s.Width, s.Height, px, x, y, ClipRect);
    if (std::memcmp(DrawPage, expected.data(), PageBytes) != 0) {
      for (int i = 0; i < PageBytes; ++i)
        if (DrawPage[i] != expected[i]) {
          ADD_FAILURE() << s.Width << "x" << s.Height << " at " << x << "," << y << " clip " << ClipRect.Left << ","
                        << ClipRect.Top << "," << ClipRect.Right << "," << ClipRect.Bottom << ": first difference at "
                        << i % 320 << "," << i / 320 << " got " << int(DrawPage[i]) << " want " << int(expected[i]);
          break;
        }
      ++failures;
    }
  }

  Bytes background, expected;
  int failures = 0;
};

TEST_F(ClippedDrawTest, MatchesThePerPixelReferenceEverywhere) {
  std::mt19937 rng(12345);
  int checks = 0;
  const std::vector<ClipRectangle> clips = {{0, 0, 319, 199}, {2, 2, 315, 198},  {10, 20, 30, 40},
                                            {0, 0, 0, 0},     {319, 199, 319, 199}, {100, 50, 99, 60},
                                            {150, 0, 170, 199}};
  const std::vector<Case> cases = {{1, 1, 0},    {4, 2, 30},  {37, 20, 40}, {37, 20, 100}, {13, 9, 0},
                                   {150, 30, 50}, {273, 53, 35}, {300, 60, 60}, {2, 220, 50}};
  for (const Case& k : cases) {
    Bytes px = RandomPixels(rng, k.w, k.h, k.zeroPercent);
    Sprite s = Packed(k.w, k.h, px);
    for (const ClipRectangle& clip : clips) {
      SetClip(clip.Left, clip.Top, clip.Right, clip.Bottom);
      std::vector<int> xs = {-32768, -20000, -k.w - 1, -k.w, -k.w + 1, 32767, 20000, 318, 319, 320, 321};
      std::vector<int> ys = {-32768, -20000, -k.h - 1, -k.h, -k.h + 1, 32767, 20000, 198, 199, 200, 201};
      for (int d = -3; d <= 3; ++d) {
        for (int edge : {int(clip.Left), int(clip.Right) + 1, int(clip.Left) - k.w, int(clip.Right) + 1 - k.w})
          xs.push_back(edge + d);
        for (int edge : {int(clip.Top), int(clip.Bottom) + 1, int(clip.Top) - k.h, int(clip.Bottom) + 1 - k.h})
          ys.push_back(edge + d);
      }
      std::uniform_int_distribution<int> rx(-k.w - 10, 330), ry(-k.h - 10, 210);
      for (int i = 0; i < 12; ++i) {
        xs.push_back(rx(rng));
        ys.push_back(ry(rng));
      }
      for (int x : xs)
        for (int y : ys) {
          Check(s, px, x, y);
          ++checks;
          if (failures > 5) {
            FreeSprite(s);
            return;
          }
        }
    }
    FreeSprite(s);
  }
  EXPECT_GT(checks, 100000);
}

// Rows of one opaque run between two transparent ones, as most rows of the
// game's people are, mixed with rows of other shapes, cut at every column and
// row around each edge.
TEST_F(ClippedDrawTest, RowsOfOneOpaqueRunMatchTheReference) {
  constexpr int W = 37, H = 45;
  Bytes px(W * H, 0);
  for (int r = 0; r < H; ++r) {
    const int a = r % 19, b = 1 + (r * 7) % 18;  // a = 0: the row starts opaque
    for (int c = a; c < a + b && c < W; ++c) px[r * W + c] = static_cast<uint8_t>(1 + (r * W + c) % 250);
    if (r % 9 == 4) px[r * W + W - 1] = 7;      // a second opaque run, at the row's end
    if (r % 11 == 5 && a + b + 2 < W) px[r * W + a + b + 2] = 9;  // a second opaque run inside the row
  }
  px[(H - 1) * W + 3] = 0;  // the last row: two opaque runs around a gap
  Sprite s = Packed(W, H, px);
  SetClip(2, 2, 315, 198);
  for (int x = 2 - W - 1; x <= 3; ++x)
    for (int y : {-30, -22, 0, 100, 160, 176}) Check(s, px, x, y);
  for (int x = 315 - W - 1; x <= 318; ++x)
    for (int y : {-30, 1, 100, 176}) Check(s, px, x, y);
  for (int y = 2 - H - 1; y <= 3; ++y) Check(s, px, 150, y);
  for (int y = 198 - H - 1; y <= 199; ++y) Check(s, px, 150, y);
  SetClip(0, 0, 319, 199);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {283, 155}, {-18, -22}, {300, 180}, {100, 100}})
    Check(s, px, x, y);
  EXPECT_EQ(failures, 0);
  FreeSprite(s);
}

// Hand-made rows of the same shape whose runs are damaged: whatever is drawn
// lies inside the row's own columns (and inside ClipRect, for the clipped draw).
TEST_F(ClippedDrawTest, DamagedRowsOfOneOpaqueRunStayInsideTheirColumns) {
  struct Row {
    const char* name;
    Bytes runs;  // one row, 4 pixels wide
  };
  const std::vector<Row> rows = {
      {"an opaque run of 0 and no run after it", {0x08, 0x01, 0x00}},
      {"an opaque run of 0, then a run for the rest", {0x02, 0x01, 0x06}},
      {"a transparent run of 0 first", {0x00, 0x05, 5, 6, 0x04}},
      {"an opaque run that ends the row, then a run of 0", {0x02, 0x07, 5, 6, 7, 0x00}},
      {"an opaque run past the row's end", {0x02, 0x0B, 5, 6, 7, 8, 9, 0x02}},
      {"a last run past the row's end", {0x02, 0x03, 5, 0x08}},
      {"an opaque run past the block's end", {0x02, 0x09, 5}},
  };
  SetClip(2, 2, 315, 198);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes bytes = Cat({{0x02, 0x00}, row.runs});
    uint8_t* block = static_cast<uint8_t*>(platform::HeapGet(static_cast<uint32_t>(bytes.size())));
    std::memcpy(block, bytes.data(), bytes.size());
    Sprite s;
    s.Format = RunLength;
    s.Width = 4;
    s.Height = 1;
    s.Data = block;
    s.Size = static_cast<uint16_t>(bytes.size());
    for (auto [x, y] : std::vector<std::pair<int, int>>{{50, 50}, {0, 50}, {-1, 50}, {313, 50}, {50, 198}}) {
      for (bool clipped : {true, false}) {
        if (!clipped && (x < 0 || x + 4 > 320)) continue;
        std::memcpy(DrawPage, background.data(), PageBytes);
        if (clipped)
          DrawPackedClipped(s, static_cast<int16_t>(x), static_cast<int16_t>(y));
        else
          DrawPacked(s, static_cast<int16_t>(x), static_cast<int16_t>(y));
        for (int i = 0; i < PageBytes; ++i) {
          const int X = i % 320, Y = i / 320;
          const bool inRow = X >= x && X < x + 4 && Y == y;
          const bool inClip = X >= 2 && X <= 315 && Y >= 2 && Y <= 198;
          if (inRow && (inClip || !clipped)) continue;
          ASSERT_EQ(DrawPage[i], background[i])
              << (clipped ? "DrawPackedClipped" : "DrawPacked") << " at " << x << "," << y << ": pixel " << X << ","
              << Y;
        }
      }
    }
    platform::HeapFree(block, static_cast<uint32_t>(bytes.size()));
  }
}

TEST_F(ClippedDrawTest, WorkedClippedExample) {
  Sprite s = Packed(4, 2, Example4x2);
  SetClip(2, 2, 315, 198);
  ClearPage(0);
  DrawPackedClipped(s, 0, 10);  // x = left - 2
  EXPECT_EQ(DrawPage[10 * 320 + 2], 0x22);
  EXPECT_EQ(DrawPage[10 * 320 + 3], 0);
  EXPECT_EQ(DrawPage[11 * 320 + 2], 0x3F);
  EXPECT_EQ(DrawPage[11 * 320 + 3], 0x3F);
  int changed = 0;
  for (int i = 0; i < PageBytes; ++i) changed += DrawPage[i] != 0;
  EXPECT_EQ(changed, 3);
  FreeSprite(s);
}

TEST_F(ClippedDrawTest, ThirtySevenWideAtTheLeftEdge) {
  // Last column opaque, so x = -34 writes page column 2 in every row.
  Bytes px(37 * 5, 0);
  for (int r = 0; r < 5; ++r) {
    px[r * 37 + 36] = static_cast<uint8_t>(50 + r);
    px[r * 37 + 10] = 9;
  }
  Sprite s = Packed(37, 5, px);
  SetClip(2, 2, 315, 198);
  for (int x : {-137, -35}) {
    ClearPage(0);
    DrawPackedClipped(s, static_cast<int16_t>(x), 50);
    for (int i = 0; i < PageBytes; ++i) ASSERT_EQ(DrawPage[i], 0) << "x " << x;
  }
  ClearPage(0);
  DrawPackedClipped(s, -34, 50);
  for (int i = 0; i < PageBytes; ++i) {
    int X = i % 320, Y = i / 320;
    uint8_t want = (X == 2 && Y >= 50 && Y < 55) ? static_cast<uint8_t>(50 + Y - 50) : 0;
    ASSERT_EQ(DrawPage[i], want) << X << "," << Y;
  }
  FreeSprite(s);
}

TEST_F(ClippedDrawTest, CutAtColumn315AndRows2To198) {
  Bytes px(20 * 240, 7);
  Sprite s = Packed(20, 240, px);
  SetClip(2, 2, 315, 198);
  ClearPage(0);
  DrawPackedClipped(s, 300, -20);
  for (int i = 0; i < PageBytes; ++i) {
    int X = i % 320, Y = i / 320;
    bool in = X >= 300 && X <= 315 && Y >= 2 && Y <= 198;
    ASSERT_EQ(DrawPage[i], in ? 7 : 0) << X << "," << Y;
  }
  FreeSprite(s);
}

TEST_F(ClippedDrawTest, VictorySpriteOnTheWholeScreen) {
  std::mt19937 rng(7);
  Bytes px = RandomPixels(rng, 273, 53, 40);
  Sprite s = Packed(273, 53, px);
  SetClip(0, 0, 319, 199);
  Check(s, px, 59, 160);  // columns 0..260, rows 0..39
  Check(s, px, -2, -2);   // columns 2..272, rows 2..52
  // And the columns and rows shown are exactly those.
  std::memset(DrawPage, 0, PageBytes);
  Bytes ones(273 * 53, 1);
  Sprite full = Packed(273, 53, ones);
  DrawPackedClipped(full, 59, 160);
  int count = 0;
  for (int i = 0; i < PageBytes; ++i) count += DrawPage[i];
  EXPECT_EQ(count, 261 * 40);
  std::memset(DrawPage, 0, PageBytes);
  DrawPackedClipped(full, -2, -2);
  count = 0;
  for (int i = 0; i < PageBytes; ++i) count += DrawPage[i];
  EXPECT_EQ(count, 271 * 51);
  FreeSprite(full);
  FreeSprite(s);
  EXPECT_EQ(failures, 0);
}

TEST_F(ClippedDrawTest, InsideTheClipRectItDrawsExactlyWhatDrawPackedDraws) {
  std::mt19937 rng(99);
  Bytes px = RandomPixels(rng, 40, 30, 50);
  Sprite s = Packed(40, 30, px);
  SetClip(2, 2, 315, 198);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {100, 100}, {275, 168}, {276, 169}, {50, 160}}) {
    std::memcpy(DrawPage, background.data(), PageBytes);
    DrawPacked(s, static_cast<int16_t>(x), static_cast<int16_t>(y));
    Bytes a(DrawPage, DrawPage + PageBytes);
    std::memcpy(DrawPage, background.data(), PageBytes);
    DrawPackedClipped(s, static_cast<int16_t>(x), static_cast<int16_t>(y));
    EXPECT_EQ(0, std::memcmp(a.data(), DrawPage, PageBytes)) << x << "," << y;
  }
  FreeSprite(s);
}

TEST_F(ClippedDrawTest, DrawPackedMatchesDrawSpriteExceptWhereRawIsZero) {
  std::mt19937 rng(3);
  Bytes px = RandomPixels(rng, 60, 40, 45);
  Sprite raw = MakeRaw(60, 40, px);
  Sprite packed = Packed(60, 40, px);
  std::memcpy(DrawPage, background.data(), PageBytes);
  DrawSprite(raw, 33, 77);
  Bytes opaque(DrawPage, DrawPage + PageBytes);
  std::memcpy(DrawPage, background.data(), PageBytes);
  DrawPacked(packed, 33, 77);
  for (int i = 0; i < PageBytes; ++i) {
    int c = i % 320 - 33, r = i / 320 - 77;
    bool zero = c >= 0 && c < 60 && r >= 0 && r < 40 && px[r * 60 + c] == 0;
    ASSERT_EQ(DrawPage[i], zero ? background[i] : opaque[i]) << i;
  }
  // A copy of the record draws the same pixels.
  Sprite copy = packed;
  Bytes first(DrawPage, DrawPage + PageBytes);
  std::memcpy(DrawPage, background.data(), PageBytes);
  DrawPacked(copy, 33, 77);
  EXPECT_EQ(0, std::memcmp(first.data(), DrawPage, PageBytes));
  FreeSprite(raw);
  FreeSprite(packed);
}

TEST_F(ClippedDrawTest, RowsAboveTheClipRectAreNeverRead) {
  // Damage the runs of the rows above ClipRect's top: the clipped draw jumps
  // over them through the row table, so the result is unchanged.
  std::mt19937 rng(5);
  Bytes px = RandomPixels(rng, 30, 10, 30);
  Sprite s = Packed(30, 10, px);
  SetClip(2, 2, 315, 198);
  std::memcpy(DrawPage, background.data(), PageBytes);
  DrawPackedClipped(s, 100, -3);  // rows 0..4 above top
  Bytes good(DrawPage, DrawPage + PageBytes);
  uint16_t row5 = static_cast<uint16_t>(s.Data[10] | (s.Data[11] << 8));
  for (uint16_t i = 20; i < row5; ++i) s.Data[i] = 0xFF;
  std::memcpy(DrawPage, background.data(), PageBytes);
  DrawPackedClipped(s, 100, -3);
  EXPECT_EQ(0, std::memcmp(good.data(), DrawPage, PageBytes));
  FreeSprite(s);
}

// A packed record whose Size is cut short (or whose runs are damaged) must
// lead neither draw past its block, nor past the page. Each damaged record is
// drawn from an exact heap block, where ASan sees any read past its end, and
// from a copy followed by bytes that draw colour Past whether they are read
// as runs or as pixels, so that a read past the end shows on the page in any
// build. The page lies between two margins that must stay untouched.
TEST_F(ClippedDrawTest, DamagedBlocksAreNeverReadPastTheirEnd) {
  constexpr uint8_t Past = 0xFD;  // as a control byte, an opaque run of 126
  constexpr int Margin = 4096;
  std::vector<uint8_t> framed(PageBytes + 2 * Margin, 0);
  uint8_t* const page = DrawPage;
  DrawPage = framed.data() + Margin;
  auto draw = [&](const Sprite& damaged, const std::vector<std::pair<int, int>>& places) {
    std::vector<uint8_t> followed(damaged.Data, damaged.Data + damaged.Size);
    followed.resize(followed.size() + 512, Past);
    Sprite copy = damaged;
    copy.Data = followed.data();
    const Sprite* const drawn[] = {&damaged, &copy};
    for (const Sprite* s : drawn)
      for (auto [x, y] : places) {
        DrawPacked(*s, static_cast<int16_t>(x), static_cast<int16_t>(y));
        DrawPackedClipped(*s, static_cast<int16_t>(x), static_cast<int16_t>(y));
      }
    EXPECT_EQ(std::count(DrawPage, DrawPage + PageBytes, Past), 0) << "bytes past the block's end were drawn";
    EXPECT_TRUE(std::all_of(framed.begin(), framed.begin() + Margin, [](uint8_t b) { return b == 0; }))
        << "a write before the page";
    EXPECT_TRUE(std::all_of(framed.end() - Margin, framed.end(), [](uint8_t b) { return b == 0; }))
        << "a write after the page";
  };

  std::mt19937 rng(11);
  Bytes px = RandomPixels(rng, 50, 12, 40);
  std::replace(px.begin(), px.end(), Past, uint8_t{1});
  for (uint16_t cut : {0, 1, 2, 24, 25, 40, 100}) {
    SCOPED_TRACE("cut to " + std::to_string(cut) + " bytes");
    Sprite s = Packed(50, 12, px);
    ASSERT_LT(cut, s.Size);
    uint8_t* shortBlock = static_cast<uint8_t*>(platform::HeapGet(cut == 0 ? 1 : cut));
    std::memcpy(shortBlock, s.Data, cut);
    Sprite damaged = s;
    damaged.Data = shortBlock;
    damaged.Size = cut;
    draw(damaged, {{10, 10}, {-5, -5}, {300, 190}, {100, 100}});
    platform::HeapFree(shortBlock, cut == 0 ? 1 : cut);
    FreeSprite(s);
  }
  Sprite s = Packed(50, 12, px);
  {
    SCOPED_TRACE("control bytes of length 0, rows whose runs overrun the width");
    for (uint16_t i = 24; i < s.Size; i += 3) s.Data[i] = static_cast<uint8_t>(i % 2 ? 0x01 : 0x00);
    draw(s, {{10, 10}, {-5, -5}, {300, 190}});
  }
  {
    SCOPED_TRACE("every run 127 opaque, and a row table entry past the end");
    for (uint16_t i = 24; i < s.Size; ++i) s.Data[i] = 0xFF;
    s.Data[0] = 0xFF;
    s.Data[1] = 0xFF;
    draw(s, {{10, 10}, {-5, -5}, {300, 190}, {0, 0}});
  }
  FreeSprite(s);
  DrawPage = page;
}

TEST_F(ClippedDrawTest, DrawPackedOffThePageWritesOnlyInsideIt) {
  Bytes px(30 * 20, 5);
  Sprite s = Packed(30, 20, px);
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {-10, -10}, {300, 190}, {-32768, -32768}, {32767, 32767}, {0, 199}, {319, 0}, {-29, 199}}) {
    std::memset(DrawPage, 0, PageBytes);
    DrawPacked(s, static_cast<int16_t>(x), static_cast<int16_t>(y));
    // Linear addressing: byte y * 320 + x + r * 320 + c for the sprite's bytes.
    for (int i = 0; i < PageBytes; ++i) {
      if (DrawPage[i] == 0) continue;
      int32_t rel = i - (y * 320 + x);
      bool found = false;
      for (int r = 0; r < 20 && !found; ++r) found = rel - r * 320 >= 0 && rel - r * 320 < 30;
      ASSERT_TRUE(found) << x << "," << y << " byte " << i;
    }
  }
  FreeSprite(s);
}

TEST_F(ClippedDrawTest, VeryWideSpritesStayInsideTheClipRect) {
  // Wider than 32767: the 16-bit sums wrap. Whatever they decide,
  // the draw writes only inside ClipRect and reads only inside the block.
  Bytes px(40000);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : 1 + i % 250);
  Sprite s = Packed(40000, 1, px);
  SetClip(2, 2, 315, 198);
  for (int x : {-39990, -32768, -20000, -1000, 0, 2, 100, 315, 32767})
    for (int y : {-1, 2, 100, 198, 199}) {
      std::memset(DrawPage, 0, PageBytes);
      DrawPackedClipped(s, static_cast<int16_t>(x), static_cast<int16_t>(y));
      for (int i = 0; i < PageBytes; ++i) {
        if (DrawPage[i] == 0) continue;
        int X = i % 320, Y = i / 320;
        ASSERT_TRUE(X >= 2 && X <= 315 && Y == y) << x << "," << y << ": " << X << "," << Y;
        ASSERT_EQ(DrawPage[i], px[X - x]) << x << "," << y << ": " << X;
      }
    }
  FreeSprite(s);
}

TEST_F(ClippedDrawTest, EmptyAndFreedRecordsDrawNothing) {
  Sprite freed = Packed(4, 2, Example4x2);
  FreeSprite(freed);
  Sprite zeroWidth = Packed(0, 3, {});
  EXPECT_EQ(zeroWidth.Format, RunLength);
  EXPECT_EQ(zeroWidth.Size, 6);  // the row table only
  Sprite zeroHeight = Packed(7, 0, {});
  EXPECT_EQ(zeroHeight.Size, 0);
  EXPECT_EQ(zeroHeight.Data, nullptr);
  std::memcpy(DrawPage, background.data(), PageBytes);
  for (const Sprite* s : {&freed, &zeroWidth, &zeroHeight}) {
    DrawPacked(*s, 10, 10);
    DrawPackedClipped(*s, 10, 10);
    DrawPackedClipped(*s, -1, -1);
  }
  EXPECT_EQ(0, std::memcmp(background.data(), DrawPage, PageBytes));
  FreeSprite(zeroWidth);
  FreeSprite(zeroHeight);
}

TEST_F(ClippedDrawTest, AClipRectPastThePageStillKeepsWritesInside) {
  Bytes px(50 * 50, 3);
  Sprite s = Packed(50, 50, px);
  SetClip(-100, -100, 500, 400);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-20, -20}, {300, 180}, {-60, 100}, {150, 250}}) {
    std::memset(DrawPage, 0, PageBytes);
    DrawPackedClipped(s, static_cast<int16_t>(x), static_cast<int16_t>(y));
    for (int i = 0; i < PageBytes; ++i) {
      int X = i % 320, Y = i / 320;
      bool in = X >= x && X < x + 50 && Y >= y && Y < y + 50;
      ASSERT_EQ(DrawPage[i], in ? 3 : 0) << x << "," << y;
    }
  }
  FreeSprite(s);
}

}  // namespace
