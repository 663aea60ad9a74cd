// The picture's place in the page's stage, on screens of any pixel ratio, and
// the pointer's way from the stage to the page.
#include <gtest/gtest.h>

#include "host/web/layout.h"

using namespace platform::web;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

TEST(WebStageLayout, DevicePixelsDecideThePictureAndTheSharpCanvas) {
  struct Case {
    double width, height, ratio;
    Rect picture;  // device pixels
    Size canvas;
  };
  const Case cases[] = {
      {960, 720, 1, {0, 0, 960, 720}, {960, 800}},      // 3 x 4 multiples reach 960 x 720
      {1280, 720, 1, {160, 0, 960, 720}, {960, 800}},   // bars left and right
      {640, 480, 2, {0, 0, 1280, 960}, {1280, 1000}},   // high-DPI: twice the pixels
      {1000, 700, 1.5, {50, 0, 1400, 1050}, {1600, 1200}},
      {320, 240, 1, {0, 0, 320, 240}, {320, 400}},
      {100, 50, 1, {16, 0, 67, 50}, {320, 200}},        // smaller than the page: the page itself
      {0, 600, 1, {0, 0, 0, 0}, {320, 200}},            // nothing to show yet
      {800, 600, 0, {0, 0, 800, 600}, {960, 600}},      // no ratio given: 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " @" << c.ratio);
    Layout l = StageLayout(c.width, c.height, c.ratio);
    EXPECT_EQ(l.picture.x, c.picture.x);
    EXPECT_EQ(l.picture.y, c.picture.y);
    EXPECT_EQ(l.picture.w, c.picture.w);
    EXPECT_EQ(l.picture.h, c.picture.h);
    EXPECT_EQ(l.canvas.w, c.canvas.w);
    EXPECT_EQ(l.canvas.h, c.canvas.h);
  }
}

TEST(WebStageLayout, CanvasIsAWholeMultipleNoSmallerThanThePicture) {
  for (double ratio : {1.0, 1.25, 2.0, 3.0})
    for (double w = 200; w < 2600; w += 97)
      for (double h = 150; h < 1600; h += 61) {
        Layout l = StageLayout(w, h, ratio);
        ASSERT_EQ(l.canvas.w % 320, 0);
        ASSERT_EQ(l.canvas.h % 200, 0);
        ASSERT_GE(l.canvas.w, l.picture.w) << w << "x" << h << " @" << ratio;
        ASSERT_GE(l.canvas.h, l.picture.h) << w << "x" << h << " @" << ratio;
        // The smooth scale only shrinks, never below half.
        ASSERT_LE(l.canvas.w, 2 * l.picture.w + 320) << w << "x" << h << " @" << ratio;
      }
}

TEST(WebPictureInCss, BackToCssPixels) {
  CssRect r = PictureInCss(StageLayout(1000, 700, 1.5));
  EXPECT_DOUBLE_EQ(r.left, 50 / 1.5);
  EXPECT_DOUBLE_EQ(r.top, 0);
  EXPECT_DOUBLE_EQ(r.width, 1400 / 1.5);
  EXPECT_DOUBLE_EQ(r.height, 700);
}

TEST(WebPagePointOfCss, PointerToPagePixel) {
  struct Case {
    double x, y;
    Point page;
  };
  // 1280 x 720 CSS at ratio 2: the picture is 1920 x 1440 device pixels at 320, 0,
  // 6 device pixels (3 CSS) to a page column and 7.2 (3.6 CSS) to a row.
  Layout l = StageLayout(1280, 720, 2);
  const Case cases[] = {
      {160, 0, {0, 0}},      {162.9, 3.9, {0, 0}},  {163, 4, {1, 1}},  // row 1 from device pixel 7.2 on
      {640, 360, {160, 100}},
      {1119.4, 719.4, {319, 199}},
      {1119.9, 719.9, {320, 200}},  // the last device column and row: the menu's maximum
      {0, 0, {0, 0}},        {1279, 719, {320, 199}},  // the bars: the nearest edge
      {-20, -5, {0, 0}},     {5000, 5000, {320, 200}},  // outside the stage
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Point p = PagePointOfCss(l, c.x, c.y);
    EXPECT_EQ(p.x, c.page.x);
    EXPECT_EQ(p.y, c.page.y);
  }
}

}  // namespace
