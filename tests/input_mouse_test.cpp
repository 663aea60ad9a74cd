// The mouse through the driver interface.
#include <gtest/gtest.h>

#include "host/headless/headless.h"
#include "input/delay.h"
#include "input/mouse.h"
#include "pc/mouse.h"
#include "support/headless_fixture.h"

namespace {

// Checks the game's mouse calls against the driver state beneath them, with the headless host
// playing the hand on the mouse. Positions pass through the ranges set by MouseRangeX and
// MouseRangeY, whether the host or the program moves the pointer. Set-up resets the driver, so a
// test starts with a hidden pointer and the default ranges.
class MouseTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    MouseReset();
  }
};

TEST_F(MouseTest, ResetReturnsTheButtonCountAndHidesThePointer) {
  EXPECT_EQ(MouseReset(), 2);
  // Visibility is a count, not a flag: the pointer shows at 0, and a reset leaves it at -1.
  EXPECT_EQ(platform::MouseVisibility(), -1);
}

TEST_F(MouseTest, StartUpMoveTo100By50) {
  MouseMoveTo(100, 50);
  EXPECT_EQ(MouseX(), 100);
  EXPECT_EQ(MouseY(), 50);
  EXPECT_EQ(platform::MouseVisibility(), -1) << "hide and show balance: the pointer stays hidden";
  int x = 0, y = 0;
  // A move made by the program also leaves a new position for the host to collect.
  EXPECT_TRUE(platform::MouseTakeWarp(x, y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
}

TEST_F(MouseTest, ShowAndHideMoveTheVisibilityCount) {
  MouseHide();
  EXPECT_EQ(platform::MouseVisibility(), -2);
  // Hiding twice needs two shows: the first only brings -2 back to -1.
  MouseShow();
  EXPECT_EQ(platform::MouseVisibility(), -1);
  MouseShow();
  EXPECT_EQ(platform::MouseVisibility(), 0);
}

TEST_F(MouseTest, MenuRangesReachOnePastTheScreen) {
  // Both ends of a range can be reached, so 320 and 200 are valid results although the last pixel
  // is 319, 199.
  MouseRangeX(0, 320);
  MouseRangeY(0, 200);
  platform::headless::MoveMouse(5000, 5000);
  EXPECT_EQ(MouseX(), 320);
  EXPECT_EQ(MouseY(), 200);
  platform::headless::MoveMouse(-50, -50);
  EXPECT_EQ(MouseX(), 0);
  EXPECT_EQ(MouseY(), 0);
  platform::headless::MoveMouse(160, 100);
  EXPECT_EQ(MouseX(), 160);
  EXPECT_EQ(MouseY(), 100);
}

TEST_F(MouseTest, MissionRangesKeepThePointerInside) {
  MouseRangeX(2, 315);
  MouseRangeY(2, 198);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-100, -100}, {0, 0}, {1, 1}, {2, 2}, {315, 198},
                                                      {316, 199}, {640, 480}, {100, 300}}) {
    platform::headless::MoveMouse(x, y);
    uint16_t mx = MouseX(), my = MouseY();
    EXPECT_GE(mx, 2);
    EXPECT_LE(mx, 315);
    EXPECT_GE(my, 2);
    EXPECT_LE(my, 198);
  }
  // The program's own moves are clamped too: 400 becomes 315 and 0 becomes 2.
  MouseMoveTo(400, 0);
  EXPECT_EQ(MouseX(), 315);
  EXPECT_EQ(MouseY(), 2);
  MouseMoveTo(57, 123);
  EXPECT_EQ(MouseX(), 57);
  EXPECT_EQ(MouseY(), 123);
}

// Both buttons together read as 3, so a comparison with 1 or 2 fails while both are down.
TEST_F(MouseTest, ButtonWordComparedWhole) {
  // A frame apart, so that the driver's hold of a press has ended.
  for (uint16_t buttons : {0, 1, 2, 3, 0}) {
    platform::headless::SetButtons(buttons);
    EXPECT_EQ(MouseButtons(), buttons);
    WaitHundredths(5);
  }
}

TEST_F(MouseTest, EveryQueryAsksTheDriverAfresh) {
  MouseRangeX(0, 320);
  MouseRangeY(0, 200);
  platform::headless::MoveMouse(10, 20);
  EXPECT_EQ(MouseX(), 10);
  platform::headless::MoveMouse(30, 40);
  EXPECT_EQ(MouseY(), 40);
  EXPECT_EQ(MouseX(), 30);
}

TEST_F(MouseTest, DefaultRangesBeforeTheGameSetsItsOwn) {
  MouseMoveTo(100, 50);
  EXPECT_EQ(MouseX(), 100);
  // With no range set the limits are 639 and 199, so 700, 300 ends there.
  MouseMoveTo(700, 300);
  EXPECT_EQ(MouseX(), 639);
  EXPECT_EQ(MouseY(), 199);
}

}  // namespace
