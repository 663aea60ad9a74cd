// Sprite records, capture and opaque drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/packed.h"
#include "gfx/screen.h"
#include "gfx/sprite.h"
#include "host/headless/headless.h"
#include "pc/heap.h"
#include "pc/video.h"
#include "support/fixtures.h"

namespace {

// A page whose every byte is a function of its address.
void Pattern(uint8_t* page, int salt = 0) {
  for (int i = 0; i < PageBytes; ++i) page[i] = static_cast<uint8_t>((i * 7 + i / 320 * 13 + salt) & 0xFF);
}

using SpriteTest = ScreenTest;

TEST_F(SpriteTest, NewAndFreeKeepFormatAndSize) {
  Sprite s;
  EXPECT_EQ(s.Format, NoFormat);
  NewSprite(s, 10, 4);
  EXPECT_EQ(s.Format, Raw);
  EXPECT_EQ(s.Width, 10);
  EXPECT_EQ(s.Height, 4);
  EXPECT_EQ(s.Size, 40);
  ASSERT_NE(s.Data, nullptr);
  EXPECT_EQ(platform::HeapBlocksHeld(), 1u);
  EXPECT_EQ(platform::HeapBytesHeld(), 40u);
  NewSprite(s, 3, 3);  // the old block goes back first
  EXPECT_EQ(platform::HeapBlocksHeld(), 1u);
  EXPECT_EQ(platform::HeapBytesHeld(), 9u);
  FreeSprite(s);
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
  EXPECT_EQ(s.Format, Raw);
  EXPECT_EQ(s.Size, 9);
  EXPECT_EQ(s.Width, 0);
  EXPECT_EQ(s.Height, 0);
  EXPECT_EQ(s.Data, nullptr);
}

TEST_F(SpriteTest, FreeingARecordWithoutABlock) {
  Sprite empty;  // Data null, Size 0: nothing happens
  FreeSprite(empty);
  EXPECT_EQ(empty.Data, nullptr);
  Sprite freed;
  NewSprite(freed, 2, 2);
  FreeSprite(freed);
  auto out = platform::headless::Run([&] { FreeSprite(freed); });  // Data null, Size 4
  EXPECT_TRUE(out.exited);
  EXPECT_EQ(out.code, 204);
}

TEST_F(SpriteTest, NewSpriteWithoutHeapEndsWith203) {
  platform::SetHeapLimit(100);
  Sprite s;
  auto out = platform::headless::Run([&] { NewSprite(s, 11, 10); });
  EXPECT_EQ(out.code, 203);
}

// A Raw record of the rectangle's bytes, row by row, from the screen or from
// the back page.
TEST_F(SpriteTest, Capture) {
  struct Case {
    const char* name;
    uint8_t page;  // as UsePage takes it
    int16_t x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"one pixel", 1, 10, 20, 10, 20},
      {"a rectangle", 1, 5, 7, 14, 9},
      {"the whole back page", 2, 0, 0, 319, 199},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UsePage(c.page);
    Pattern(DrawPage, c.page);
    Sprite s;
    CaptureSprite(s, c.x1, c.y1, c.x2, c.y2);
    const int w = c.x2 - c.x1 + 1, h = c.y2 - c.y1 + 1;
    EXPECT_EQ(s.Format, Raw);
    ASSERT_EQ(s.Width, w);
    ASSERT_EQ(s.Height, h);
    EXPECT_EQ(s.Size, w * h);
    for (int r = 0; r < h; ++r)
      for (int col = 0; col < w; ++col)
        ASSERT_EQ(s.Data[r * w + col], DrawPage[(c.y1 + r) * 320 + c.x1 + col]) << col << "," << r;
    FreeSprite(s);
    UsePage(1);
  }
}

TEST_F(SpriteTest, CaptureIntoARecordThatHoldsABlockGivesItBack) {
  Pattern(DrawPage);
  Sprite s;
  CaptureSprite(s, 0, 0, 9, 9);
  s.Data[0] = 0;
  s.Data[55] = 0;
  PackSprite(s);
  ASSERT_EQ(s.Format, RunLength);
  EXPECT_EQ(platform::HeapBlocksHeld(), 1u);
  CaptureSprite(s, 0, 0, 4, 2);
  EXPECT_EQ(s.Format, Raw);
  EXPECT_EQ(s.Width, 5);
  EXPECT_EQ(s.Height, 3);
  EXPECT_EQ(s.Size, 15);
  EXPECT_EQ(platform::HeapBlocksHeld(), 1u);
  EXPECT_EQ(platform::HeapBytesHeld(), 15u);
  FreeSprite(s);
}

TEST_F(SpriteTest, FreedRunLengthRecordKeepsFormatAndSize) {
  Pattern(DrawPage);
  Sprite s;
  CaptureSprite(s, 0, 0, 3, 1);
  PackSprite(s);
  uint16_t size = s.Size;
  FreeSprite(s);
  EXPECT_EQ(s.Format, RunLength);
  EXPECT_EQ(s.Size, size);
  EXPECT_EQ(s.Width, 0);
  EXPECT_EQ(s.Height, 0);
  EXPECT_EQ(s.Data, nullptr);
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
}

TEST_F(SpriteTest, CaptureThenDrawAtTheSameCornerChangesNothing) {
  Pattern(DrawPage);
  std::vector<uint8_t> before(DrawPage, DrawPage + PageBytes);
  Sprite s;
  CaptureSprite(s, 33, 44, 120, 150);
  DrawSprite(s, 33, 44);
  EXPECT_EQ(0, std::memcmp(before.data(), DrawPage, PageBytes));
  FreeSprite(s);
}

TEST_F(SpriteTest, DrawSpriteIsOpaqueAndCopiesColourZero) {
  Sprite s;
  NewSprite(s, 3, 2);
  const uint8_t pixels[6] = {0, 1, 2, 3, 0, 4};
  std::memcpy(s.Data, pixels, 6);
  ClearPage(9);
  DrawSprite(s, 100, 50);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      int c = x - 100, r = y - 50;
      uint8_t want = (c >= 0 && c < 3 && r >= 0 && r < 2) ? pixels[r * 3 + c] : 9;
      ASSERT_EQ(DrawPage[y * 320 + x], want) << x << "," << y;
    }
  // A copy of the record draws the same pixels.
  Sprite copy = s;
  ClearPage(9);
  DrawSprite(copy, 100, 50);
  EXPECT_EQ(DrawPage[50 * 320 + 100], 0);
  EXPECT_EQ(DrawPage[51 * 320 + 102], 4);
  FreeSprite(s);
}

TEST_F(SpriteTest, DrawSpriteRowPastColumn319ContinuesOnTheNextRow) {
  Sprite s;
  NewSprite(s, 4, 1);
  std::memset(s.Data, 5, 4);
  DrawSprite(s, 318, 10);
  EXPECT_EQ(DrawPage[10 * 320 + 318], 5);
  EXPECT_EQ(DrawPage[10 * 320 + 319], 5);
  EXPECT_EQ(DrawPage[11 * 320 + 0], 5);
  EXPECT_EQ(DrawPage[11 * 320 + 1], 5);
  FreeSprite(s);
}

// The ASan build catches a write past the back page (a heap block of exactly
// 64000 bytes); here every byte that changes must be the sprite byte that
// lands on it.
TEST_F(SpriteTest, DrawSpriteOutsideThePageWritesOnlyInsideIt) {
  Sprite s;
  NewSprite(s, 20, 10);
  for (int i = 0; i < 200; ++i) s.Data[i] = static_cast<uint8_t>(1 + i);
  struct P {
    int16_t x, y;
  };
  for (P p : {P{-5, -5}, P{310, 195}, P{-20, 0}, P{0, -10}, P{0, 200}, P{-32768, -32768}, P{32767, 32767},
              P{300, 199}, P{-19, 199}, P{0, -32768}}) {
    UsePage(2);
    ClearPage(0);
    DrawSprite(s, p.x, p.y);
    for (int i = 0; i < PageBytes; ++i) {
      if (DrawPage[i] == 0) continue;
      // The byte must be the sprite byte that lands there by linear addressing.
      // Sprite byte (rr, cc) lands at y * 320 + x + rr * 320 + cc.
      int32_t rel = i - (int32_t{p.y} * 320 + p.x);
      bool found = false;
      for (int rr = 0; rr < 10 && !found; ++rr) {
        int32_t cc = rel - rr * 320;
        if (cc >= 0 && cc < 20) {
          ASSERT_EQ(DrawPage[i], s.Data[rr * 20 + cc]) << p.x << "," << p.y << " byte " << i;
          found = true;
        }
      }
      ASSERT_TRUE(found) << p.x << "," << p.y << " byte " << i;
    }
    UsePage(1);
  }
  FreeSprite(s);
}

TEST_F(SpriteTest, DrawSpritePartlyOffThePageKeepsTheVisibleBytes) {
  Sprite s;
  NewSprite(s, 4, 3);
  for (int i = 0; i < 12; ++i) s.Data[i] = static_cast<uint8_t>(10 + i);
  DrawSprite(s, 318, 198);  // the last row's bytes run past the page end
  EXPECT_EQ(DrawPage[198 * 320 + 318], 10);
  EXPECT_EQ(DrawPage[198 * 320 + 319], 11);
  EXPECT_EQ(DrawPage[199 * 320 + 0], 12);
  EXPECT_EQ(DrawPage[199 * 320 + 318], 14);
  EXPECT_EQ(DrawPage[199 * 320 + 319], 15);
  FreeSprite(s);
}

TEST_F(SpriteTest, EmptySpritesTakeNoBlockAndDrawNothing) {
  Pattern(DrawPage);
  std::vector<uint8_t> before(DrawPage, DrawPage + PageBytes);
  Sprite s;
  NewSprite(s, 0, 5);
  EXPECT_EQ(s.Data, nullptr);
  EXPECT_EQ(s.Size, 0);
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
  DrawSprite(s, 10, 10);
  FreeSprite(s);
  CaptureSprite(s, 10, 10, 9, 20);  // x2 < x1: width 0
  EXPECT_EQ(s.Width, 0);
  EXPECT_EQ(s.Data, nullptr);
  DrawSprite(s, 10, 10);
  EXPECT_EQ(0, std::memcmp(before.data(), DrawPage, PageBytes));
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
}

TEST_F(SpriteTest, CaptureOutsideThePageCopiesOnlyWhatIsInside) {
  Pattern(DrawPage);
  Sprite s;
  CaptureSprite(s, -3, -2, 2, 1);  // 6 x 4, the first two rows above the page
  ASSERT_EQ(s.Width, 6);
  ASSERT_EQ(s.Height, 4);
  // Row -2 and -1 lie wholly before byte 0 except for nothing; row 0 from
  // byte -3 (outside) to 2; row 1 from 317 to 322 (linear).
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(s.Data[0 * 6 + c], 0);
    EXPECT_EQ(s.Data[1 * 6 + c], 0);
    EXPECT_EQ(s.Data[2 * 6 + c], c < 3 ? 0 : DrawPage[c - 3]);
    EXPECT_EQ(s.Data[3 * 6 + c], DrawPage[317 + c]);
  }
  CaptureSprite(s, 310, 195, 329, 210);  // runs past the page end
  ASSERT_EQ(s.Width, 20);
  ASSERT_EQ(s.Height, 16);
  EXPECT_EQ(s.Data[0], DrawPage[195 * 320 + 310]);
  EXPECT_EQ(s.Data[4 * 20 + 9], DrawPage[63999]);
  EXPECT_EQ(s.Data[4 * 20 + 10], 0);
  EXPECT_EQ(s.Data[15 * 20 + 19], 0);
  CaptureSprite(s, 1000, 1000, 1009, 1009);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(s.Data[i], 0);
  FreeSprite(s);
}

TEST_F(SpriteTest, CaptureReadsTheScreenInDirectMode) {
  Pattern(platform::ScreenMemory(), 5);
  Sprite s;
  CaptureSprite(s, 0, 0, 319, 0);
  EXPECT_EQ(0, std::memcmp(s.Data, platform::ScreenMemory(), 320));
  FreeSprite(s);
}

}  // namespace
