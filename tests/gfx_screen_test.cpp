// The screen, pages, pixels, spans, boxes, clipping.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "pc/dac.h"
#include "pc/heap.h"
#include "pc/video.h"
#include "support/fixtures.h"

namespace {

// Tests of the drawing calls, which work by looking at page memory after each call. Changed turns
// a page into the list of byte offsets, y * 320 + x, that differ from a fill value, so a test can
// demand exactly which bytes were written and catch stray ones. In direct mode DrawPage is the
// screen itself; UsePage(2) points it at a heap block, whose pixels reach the screen through
// ShowPage. Leftover pixels would count as changes, so tests that draw several times in a row
// clear the page in between.
uint8_t* Screen() { return platform::ScreenMemory(); }

// The bytes of the page that differ from fill.
std::vector<int> Changed(const uint8_t* page, uint8_t fill = 0) {
  std::vector<int> out;
  // Offsets are collected in ascending order, which lets a result be compared directly with Range
  // or a one-element vector.
  for (int i = 0; i < PageBytes; ++i)
    if (page[i] != fill) out.push_back(i);
  return out;
}

class ScreenStartTest : public HeadlessTest {
 protected:
  void SetUp() override {
    // This override replaces the base class's SetUp, so the base has to be called explicitly, and
    // first.
    HeadlessTest::SetUp();
    ForgetGraphicsState();
  }
};

TEST_F(ScreenStartTest, InitScreenSetsModeTablesClipAndStartPalette) {
  // Junk goes in beforehand so that the checks below can't pass on leftovers. 0xAA is 170, more
  // than a six-bit DAC register can hold, so the palette comparison succeeds only if InitScreen
  // has overwritten StartPalette.
  std::memset(Screen(), 7, PageBytes);
  std::memset(&StartPalette, 0xAA, sizeof StartPalette);
  InitScreen();
  EXPECT_EQ(platform::CurrentVideoMode(), platform::ModeGraphics);
  EXPECT_EQ(DrawPage, platform::ScreenMemory());
  EXPECT_EQ(BackPageInUse, 0);
  // The last offset is 320 * 199 = 63680, which would come out negative in a signed 16-bit table.
  for (int y = 0; y < ScreenHeight; ++y) ASSERT_EQ(RowOffset[y], 320 * y);
  EXPECT_EQ(RowWidth, 320);
  EXPECT_EQ(ClipRect.Left, 0);
  EXPECT_EQ(ClipRect.Top, 0);
  EXPECT_EQ(ClipRect.Right, 319);
  EXPECT_EQ(ClipRect.Bottom, 199);
  EXPECT_EQ(0, std::memcmp(StartPalette.Rgb, platform::DacRegisters(), 768));
  EXPECT_TRUE(Changed(Screen()).empty()) << "the mode switch clears the screen";
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
}

using Screen31Test = ScreenTest;

TEST_F(Screen31Test, UsePageLifecycle) {
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
  UsePage(1);  // no back page taken: nothing happens
  EXPECT_EQ(DrawPage, Screen());
  EXPECT_EQ(BackPageInUse, 0);
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);

  UsePage(2);
  ASSERT_NE(DrawPage, Screen());
  EXPECT_EQ(BackPageInUse, 1);
  EXPECT_EQ(platform::HeapBlocksHeld(), 1u);
  EXPECT_EQ(platform::HeapBytesHeld(), 64000u);
  // The address and the fill of 9 are kept to show that a second UsePage(2) neither takes another
  // block nor touches the content.
  uint8_t* back = DrawPage;
  ClearPage(9);

  UsePage(2);  // the same page and its content
  EXPECT_EQ(DrawPage, back);
  EXPECT_EQ(platform::HeapBlocksHeld(), 1u);
  EXPECT_TRUE(Changed(DrawPage, 9).empty());

  for (uint8_t mode : {0, 3, 255}) {  // other modes: nothing
    UsePage(mode);
    EXPECT_EQ(DrawPage, back);
    EXPECT_EQ(BackPageInUse, 1);
  }

  // Going back to direct mode must free the block and repoint DrawPage together; a DrawPage left
  // behind would point into freed memory.
  UsePage(1);
  EXPECT_EQ(DrawPage, Screen());
  EXPECT_EQ(BackPageInUse, 0);
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
  EXPECT_EQ(platform::HeapBytesHeld(), 0u);
  EXPECT_TRUE(Changed(Screen()).empty()) << "the back page was never shown";

  UsePage(0);
  UsePage(7);
  EXPECT_EQ(DrawPage, Screen());
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
}

TEST_F(Screen31Test, ShowPageCopiesTheBackPageAndWaitsForARefresh) {
  UsePage(2);
  ClearPage(0);
  PutPixel(0, 0, 1);
  PutPixel(319, 199, 2);
  PutPixel(100, 50, 3);
  EXPECT_TRUE(Changed(Screen()).empty()) << "nothing reaches the screen before ShowPage";
  // The counter is read beforehand and compared as a difference, so the test doesn't depend on how
  // many pages were shown earlier.
  uint64_t pages = platform::headless::PagesShown();
  ShowPage();
  EXPECT_EQ(platform::headless::PagesShown(), pages + 1);
  EXPECT_EQ(0, std::memcmp(Screen(), DrawPage, PageBytes));
  EXPECT_EQ(Screen()[0], 1);
  EXPECT_EQ(Screen()[63999], 2);
  EXPECT_EQ(Screen()[50 * 320 + 100], 3);
  EXPECT_GT(platform::headless::NowNs(), 0) << "the refresh wait moves the clock";
}

TEST_F(Screen31Test, ShowPageInDirectModeCopiesNothing) {
  PutPixel(5, 5, 44);
  uint64_t pages = platform::headless::PagesShown();
  // An unchanged clock shows that direct mode skips the refresh wait as well as the copy.
  int64_t now = platform::headless::NowNs();
  ShowPage();
  EXPECT_EQ(platform::headless::PagesShown(), pages);
  EXPECT_EQ(platform::headless::NowNs(), now);
  EXPECT_EQ(Screen()[5 * 320 + 5], 44);
  EXPECT_EQ(Changed(Screen()).size(), 1u);
}

TEST_F(Screen31Test, ClearPageInDirectModeClearsTheScreenAtOnce) {
  ClearPage(200);
  EXPECT_TRUE(Changed(Screen(), 200).empty());
  UsePage(2);
  ClearPage(17);
  EXPECT_TRUE(Changed(DrawPage, 17).empty());
  EXPECT_TRUE(Changed(Screen(), 200).empty());
}

TEST_F(Screen31Test, CloseScreenGivesTheBackPageBackBeforeTextMode) {
  UsePage(2);
  ASSERT_EQ(platform::HeapBlocksHeld(), 1u);
  CloseScreen();
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
  EXPECT_EQ(BackPageInUse, 0);
  EXPECT_EQ(DrawPage, Screen());
  EXPECT_EQ(platform::CurrentVideoMode(), platform::ModeText);
}

TEST_F(Screen31Test, UsePageTwoWithoutHeapEndsWithError203) {
  // One byte less than the 64000 a page needs, so the allocation is the step that fails. The flag
  // must still be 0 afterwards, or it would claim a page that was never obtained.
  platform::SetHeapLimit(63999);
  auto out = platform::headless::Run([] { UsePage(2); });
  EXPECT_TRUE(out.exited);
  EXPECT_EQ(out.code, 203);
  EXPECT_EQ(BackPageInUse, 0);
}

TEST_F(Screen31Test, PutPixelAddressesRowOffsetPlusX) {
  PutPixel(0, 0, 1);
  PutPixel(319, 0, 2);
  PutPixel(0, 1, 3);
  PutPixel(123, 45, 4);
  PutPixel(319, 199, 5);
  EXPECT_EQ(Screen()[0], 1);
  EXPECT_EQ(Screen()[319], 2);
  EXPECT_EQ(Screen()[320], 3);
  EXPECT_EQ(Screen()[45 * 320 + 123], 4);
  EXPECT_EQ(Screen()[63999], 5);
  EXPECT_EQ(Changed(Screen()).size(), 5u);
}

TEST_F(Screen31Test, PutPixelOutsideThePageDrawsNothing) {
  // Each coordinate needs its own range check. By offset alone (320, 0) would be byte 320 and (-1,
  // 1) byte 319, both valid bytes of the page but in the wrong row.
  for (auto [x, y] : std::vector<std::pair<int16_t, int16_t>>{
           {-1, 0}, {320, 0}, {0, -1}, {0, 200}, {-32768, -32768}, {32767, 32767}, {320, 199}, {-1, 1}})
    PutPixel(x, y, 9);
  EXPECT_TRUE(Changed(Screen()).empty());
}

// Each point as the caller's 16-bit values (negative ones arrive as 32768 and
// more), drawn or not under a ClipRect.
TEST_F(Screen31Test, PutPixelClipped) {
  // Held as int so that a case can be written either way: -1 and 65535 become the same uint16_t in
  // the call.
  struct Point {
    int x, y;
    bool drawn;
  };
  struct Case {
    const char* name;
    ClipRectangle clip;
    std::vector<Point> points;
  };
  // Clip bounds are inclusive on all four sides: with right = 315, column 315 is drawn and 316 is
  // not. The last two cases show that the page's own limits apply on top of the rectangle.
  const Case cases[] = {
      {"the whole screen", {0, 0, 319, 199},
       {{0, 0, true}, {319, 199, true}, {319, 0, true}, {0, 199, true}, {160, 100, true}, {320, 5, false},
        {5, 200, false}, {-1, 5, false}, {5, -1, false}, {-32768, 5, false}, {5, -32768, false},
        {65535, 65535, false}, {32767, 5, false}}},
      {"the mission's rectangle", {2, 2, 315, 198},
       {{2, 2, true}, {315, 198, true}, {315, 2, true}, {2, 198, true}, {100, 100, true}, {1, 2, false},
        {316, 2, false}, {2, 1, false}, {2, 199, false}, {0, 0, false}, {319, 199, false}, {-1, 100, false},
        {100, -1, false}, {-2, -2, false}}},
      {"negative bounds still never draw negative coordinates", {-10, -10, 319, 199},
       {{0, 0, true}, {-1, 5, false}, {5, -1, false}, {-10, -10, false}}},
      {"a rectangle past the page stays in the page", {0, 0, 1000, 1000},
       {{319, 199, true}, {320, 0, false}, {0, 200, false}, {999, 999, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetClip(c.clip.Left, c.clip.Top, c.clip.Right, c.clip.Bottom);
    for (const Point& p : c.points) {
      ClearPage(0);
      PutPixelClipped(static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y), 77);
      auto changed = Changed(DrawPage);
      if (p.drawn) {
        ASSERT_EQ(changed.size(), 1u) << p.x << "," << p.y;
        EXPECT_EQ(changed[0], p.y * 320 + p.x) << p.x << "," << p.y;
      } else {
        EXPECT_TRUE(changed.empty()) << p.x << "," << p.y;
      }
    }
  }
}

TEST_F(Screen31Test, SetClipStoresValuesUnchanged) {
  // Left is greater than Right and Top is negative on purpose: the bounds are neither swapped nor
  // clamped here, so the drawing code has to cope with them.
  SetClip(300, -5, 10, 32767);
  EXPECT_EQ(ClipRect.Left, 300);
  EXPECT_EQ(ClipRect.Top, -5);
  EXPECT_EQ(ClipRect.Right, 10);
  EXPECT_EQ(ClipRect.Bottom, 32767);
}

// Both ends are included, matching the inclusive spans: Range(3201, 3204) is four offsets.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST_F(Screen31Test, FillSpanCases) {
  // The arguments are x1, y, x2, colour. Row 10 starts at offset 3200, so columns 1 to 4 are bytes
  // 3201 to 3204.
  FillSpan(5, 0, 5, 3);
  EXPECT_EQ(Changed(Screen()), std::vector<int>{5});
  ClearPage(0);
  FillSpan(0, 10, 319, 3);
  EXPECT_EQ(Changed(Screen()), Range(3200, 3519));
  ClearPage(0);
  FillSpan(1, 10, 4, 3);
  EXPECT_EQ(Changed(Screen()), Range(3201, 3204));
  ClearPage(0);
  FillSpan(2, 10, 4, 3);
  EXPECT_EQ(Changed(Screen()), Range(3202, 3204));
  ClearPage(0);
  FillSpan(3, 10, 3, 3);
  EXPECT_EQ(Changed(Screen()), std::vector<int>{3203});
  // Changed only tells that a byte isn't 0, so the colour itself is checked here.
  for (int i : Changed(Screen())) EXPECT_EQ(Screen()[i], 3);
}

TEST_F(Screen31Test, FillSpanPastColumn319ContinuesOnTheNextRow) {
  // Row 4 ends at offset 1599; the span covers 1598 to 1602, the last three bytes being columns 0
  // to 2 of row 5.
  FillSpan(318, 4, 322, 6);
  EXPECT_EQ(Changed(Screen()), Range(4 * 320 + 318, 4 * 320 + 322));
}

TEST_F(Screen31Test, FillSpanBackwardsOrOutsideThePageDrawsNothingOutside) {
  FillSpan(10, 10, 9, 1);
  FillSpan(10, 10, -10, 1);
  FillSpan(0, -1, 319, 1);
  FillSpan(0, 200, 319, 1);
  FillSpan(0, -32768, 32767, 1);
  EXPECT_TRUE(Changed(Screen()).empty());
  // A span running off the end of the page stops at its last byte; one
  // starting left of the first byte starts at it.
  FillSpan(300, 199, 400, 2);
  EXPECT_EQ(Changed(Screen()), Range(199 * 320 + 300, 63999));
  ClearPage(0);
  FillSpan(-5, 0, 3, 2);
  EXPECT_EQ(Changed(Screen()), Range(0, 3));
  ClearPage(0);
  // Row 100 starts at 32000, so the span runs from -768 to 64767 and is cut at both ends to the
  // whole page.
  FillSpan(-32768, 100, 32767, 2);
  EXPECT_EQ(Changed(Screen()).size(), 64000u);
}

TEST_F(Screen31Test, FillBoxPasswordBox) {
  FillBox(186, 94, 257, 117, 0);  // on a black page: nothing visible, so use a colour too
  EXPECT_TRUE(Changed(Screen()).empty());
  ClearPage(5);
  FillBox(186, 94, 257, 117, 0);
  int count = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      bool inside = x >= 186 && x <= 257 && y >= 94 && y <= 117;
      ASSERT_EQ(Screen()[y * 320 + x], inside ? 0 : 5) << x << "," << y;
      count += inside;
    }
  // Both corners belong to the box: 257 - 186 + 1 = 72 columns and 117 - 94 + 1 = 24 rows.
  EXPECT_EQ(count, 72 * 24);
}

TEST_F(Screen31Test, FillBoxEdgeCases) {
  FillBox(10, 20, 30, 19, 1);  // y1 > y2
  EXPECT_TRUE(Changed(Screen()).empty());
  FillBox(10, 20, 10, 20, 1);
  EXPECT_EQ(Changed(Screen()), std::vector<int>{20 * 320 + 10});
  ClearPage(0);
  FillBox(0, 0, 319, 199, 1);
  EXPECT_EQ(Changed(Screen()).size(), 64000u);
  ClearPage(0);
  // 65535 is the largest 16-bit row, so a 16-bit counter tested with <= against it would wrap to 0
  // and never finish.
  FillBox(0, 198, 319, 65535, 1);  // rows past the page draw nothing, and the loop ends
  EXPECT_EQ(Changed(Screen()), Range(198 * 320, 63999));
  ClearPage(0);
  FillBox(65535, 0, 0, 0, 1);  // x1 = -1 as a signed span start: x2 < x1 is false, bytes -1..0
  EXPECT_EQ(Changed(Screen()), std::vector<int>{0});
  ClearPage(0);
  FillBox(0, 65534, 319, 65535, 1);  // wholly below the page
  FillBox(50, 5, 40, 6, 1);          // x2 < x1 in every row
  EXPECT_TRUE(Changed(Screen()).empty());
}

TEST_F(Screen31Test, DrawingGoesToTheBackPageNotTheScreen) {
  UsePage(2);
  ClearPage(0);
  PutPixel(1, 1, 1);
  PutPixelClipped(2, 2, 2);
  FillBox(10, 10, 12, 12, 3);
  EXPECT_TRUE(Changed(Screen()).empty());
  // Two single pixels and a 3 x 3 box, none overlapping.
  EXPECT_EQ(Changed(DrawPage).size(), 2u + 9u);
}

}  // namespace
