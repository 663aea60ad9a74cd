// The picture's place in the window and the pointer's way between the window
// and the page.
#include <gtest/gtest.h>

#include "host/common/display_geometry.h"
#include "pc/mouse.h"

using namespace platform;

namespace {

struct AreaCase {
  int width, height;
  Rect picture;
};

TEST(PictureRect, LargestCentredFourToThree) {
  const AreaCase cases[] = {
      {960, 720, {0, 0, 960, 720}},        // exactly 4:3
      {1280, 720, {160, 0, 960, 720}},     // bars left and right
      {1000, 1000, {0, 125, 1000, 750}},   // bars above and below
      {1920, 1080, {240, 0, 1440, 1080}},  // 16:9 fullscreen
      {641, 480, {0, 0, 640, 480}},        // one spare column: no room for a bar on both sides
      {334, 250, {0, 0, 333, 250}},        // 333.3 rounds down
      {335, 251, {0, 0, 335, 251}},        // 334.7 rounds up
      {0, 480, {0, 0, 0, 0}},
      {640, -1, {0, 0, 0, 0}},
  };
  for (const AreaCase& c : cases) {
    Rect r = PictureRect(c.width, c.height);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(r.x, c.picture.x);
    EXPECT_EQ(r.y, c.picture.y);
    EXPECT_EQ(r.w, c.picture.w);
    EXPECT_EQ(r.h, c.picture.h);
  }
}

TEST(PictureRect, FitsAndKeepsTheShapeForEveryWindow) {
  for (int w = 200; w <= 2000; w += 37) {
    for (int h = 150; h <= 1500; h += 29) {
      Rect r = PictureRect(w, h);
      SCOPED_TRACE(testing::Message() << w << "x" << h);
      ASSERT_GE(r.x, 0);
      ASSERT_GE(r.y, 0);
      ASSERT_LE(r.x + r.w, w);
      ASSERT_LE(r.y + r.h, h);
      ASSERT_TRUE(r.w == w || r.h == h);  // as large as fits
      // Within rounding of 4:3, and the bars on either side differ by one at most.
      ASSERT_LE(std::abs(r.w * 3 - r.h * 4), 3);
      ASSERT_LE(std::abs((w - r.x - r.w) - r.x), 1);
      ASSERT_LE(std::abs((h - r.y - r.h) - r.y), 1);
    }
  }
}

TEST(PreScale, SmallestWholeMultiplesThatReachThePicture) {
  struct Case {
    int w, h, kx, ky;
  };
  const Case cases[] = {
      {320, 240, 1, 2}, {640, 480, 2, 3}, {960, 720, 3, 4}, {1440, 1080, 5, 6}, {100, 75, 1, 1}, {321, 201, 2, 2},
  };
  for (const Case& c : cases) {
    Size k = PreScale(c.w, c.h);
    EXPECT_EQ(k.w, c.kx) << c.w << "x" << c.h;
    EXPECT_EQ(k.h, c.ky) << c.w << "x" << c.h;
  }
  // The final smooth scale only shrinks, and by less than one page pixel's worth.
  for (int w = 320; w <= 3000; w += 7) {
    Size k = PreScale(w, w * 3 / 4);
    ASSERT_GE(PageWidth * k.w, w);
    ASSERT_LT(PageWidth * (k.w - 1), w);
    ASSERT_GE(PageHeight * k.h, w * 3 / 4);
    ASSERT_LT(PageHeight * (k.h - 1), w * 3 / 4);
  }
}

TEST(PagePoint, MapsThePictureAndClampsOutsideToItsEdge) {
  const Rect picture = PictureRect(1280, 720);  // 160, 0, 960 x 720: 3 x 3.6 per pixel
  struct Case {
    int x, y, px, py;
  };
  // The last column and row, and beyond, are one past the page (the menu's
  // mouse range reaches 320, 200).
  const Case cases[] = {
      {160, 0, 0, 0},         {162, 3, 0, 0},       {163, 4, 1, 1},      {160 + 958, 718, 319, 199},
      {160 + 959, 719, 320, 200}, {640, 360, 160, 100}, {0, 360, 0, 100}, {159, 100, 0, 27},
      {1279, 100, 320, 27},   {-500, -500, 0, 0},   {5000, 5000, 320, 200}, {700, -1, 180, 0},
      {700, 720, 180, 200},
  };
  for (const Case& c : cases) {
    Point p = PagePoint(picture, c.x, c.y);
    EXPECT_EQ(p.x, c.px) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.py) << c.x << "," << c.y;
  }
  Point none = PagePoint(Rect{}, 10, 10);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

TEST(PagePoint, EveryPixelGetsItsShareOfTheWindow) {
  // 960 x 720: the last column and row are one past the page; the 959 columns
  // before share out the 320 pixels, 2 or 3 points each, the 719 rows the 200
  // rows, 3 or 4 points each.
  const Rect picture{0, 0, 960, 720};
  int columns[PageWidth + 1] = {}, rows[PageHeight + 1] = {};
  for (int x = 0; x < picture.w; ++x) ++columns[PagePoint(picture, x, 0).x];
  for (int y = 0; y < picture.h; ++y) ++rows[PagePoint(picture, 0, y).y];
  for (int x = 0; x < PageWidth; ++x) EXPECT_TRUE(columns[x] == 2 || columns[x] == 3) << x << ": " << columns[x];
  for (int y = 0; y < PageHeight; ++y) EXPECT_TRUE(rows[y] == 3 || rows[y] == 4) << y << ": " << rows[y];
  EXPECT_EQ(columns[PageWidth], 1);
  EXPECT_EQ(rows[PageHeight], 1);
}

TEST(AreaPoint, LandsOnThePixelItCameFrom) {
  const Rect pictures[] = {{0, 0, 321, 241}, {0, 0, 640, 480}, {160, 0, 960, 720}, {5, 7, 1001, 751}, {240, 0, 1440, 1080}};
  for (const Rect& picture : pictures) {
    for (int y = 0; y <= PageHeight; ++y) {
      for (int x = 0; x <= PageWidth; ++x) {
        Point area = AreaPoint(picture, x, y);
        Point back = PagePoint(picture, area.x, area.y);
        ASSERT_EQ(back.x, x) << picture.w << "x" << picture.h << " at " << x << "," << y;
        ASSERT_EQ(back.y, y) << picture.w << "x" << picture.h << " at " << x << "," << y;
      }
    }
  }
  // Positions past the page go to its last point.
  Point far = AreaPoint({0, 0, 960, 720}, 400, 300);
  EXPECT_EQ(far.x, 959);
  EXPECT_EQ(far.y, 719);
}

// The whole way of the pointer: host window -> page pixel -> the driver,
// which keeps it inside the ranges of functions 7 and 8.
class PointerThroughDriver : public testing::Test {
 protected:
  void SetUp() override {
    platform::MouseHostMotion(0, 0);
    platform::MouseDriverReset();
  }
  static void Call(uint16_t function, uint16_t cx = 0, uint16_t dx = 0) {
    platform::MouseRegisters regs;
    regs.ax = function;
    regs.cx = cx;
    regs.dx = dx;
    platform::MouseInterrupt(regs);
  }
  static void HostAt(const Rect& picture, int x, int y) {
    Point p = PagePoint(picture, x, y);
    platform::MouseHostMotion(p.x, p.y);
  }
  const Rect picture = PictureRect(1280, 720);
};

TEST_F(PointerThroughDriver, StaysInsideTheMissionRanges) {
  Call(7, 2, 315);
  Call(8, 2, 198);
  struct Case {
    int x, y, px, py;
  };
  const Case cases[] = {
      {10, 10, 2, 2},           // left bar, top edge
      {1270, 715, 315, 198},    // right bar, bottom
      {640, 360, 160, 100},     // middle of the picture
      {160 + 3 * 315 + 1, 360, 315, 100},
      {160 + 3 * 316, 360, 315, 100},  // pixel 316 is outside the range
  };
  for (const Case& c : cases) {
    HostAt(picture, c.x, c.y);
    EXPECT_EQ(platform::MouseDriverX(), c.px) << c.x << "," << c.y;
    EXPECT_EQ(platform::MouseDriverY(), c.py) << c.x << "," << c.y;
  }
}

TEST_F(PointerThroughDriver, MenuRangesReachTheirMaximumAtTheEdge) {
  Call(7, 0, 320);
  Call(8, 0, 200);
  struct Case {
    int x, y, px, py;
  };
  const Case cases[] = {
      {160 + 959, 719, 320, 200},  // the picture's last point
      {1279, 719, 320, 200},       // the bar beside it
      {160 + 958, 718, 319, 199},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    HostAt(picture, c.x, c.y);
    EXPECT_EQ(platform::MouseDriverX(), c.px) << c.x << "," << c.y;
    EXPECT_EQ(platform::MouseDriverY(), c.py) << c.x << "," << c.y;
  }
}

TEST_F(PointerThroughDriver, MoveToWarpsTheHostPointerToTheSamePixel) {
  Call(7, 0, 320);
  Call(8, 0, 200);
  const Point targets[] = {{100, 50}, {0, 0}, {319, 199}, {320, 200}, {173, 88}};
  for (const Point& target : targets) {
    Call(4, static_cast<uint16_t>(target.x), static_cast<uint16_t>(target.y));
    int x = -1, y = -1;
    ASSERT_TRUE(platform::MouseTakeWarp(x, y));
    Point host = AreaPoint(picture, x, y);
    HostAt(picture, host.x, host.y);  // the motion the warp brings back
    EXPECT_EQ(platform::MouseDriverX(), target.x);
    EXPECT_EQ(platform::MouseDriverY(), target.y);
  }
}

}  // namespace
