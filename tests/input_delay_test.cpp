// WaitHundredths on the tick-stepped time of day.
#include <gtest/gtest.h>

#include "host/headless/headless.h"
#include "input/delay.h"
#include "pc/clock.h"
#include "pc/mouse.h"
#include "support/headless_fixture.h"

namespace {

namespace hl = platform::headless;

// Tick t starts at t * 65536 / 1193182 seconds.
int64_t TickNs(int64_t t) { return (t * 65536 * 1000000000LL + 1193181) / 1193182; }

// The first tick count (from base) whose hundredths field is at least 90 and
// whose next tick's field has wrapped past 99.
uint32_t TicksBeforeAWrap(uint32_t base) {
  for (uint32_t t = base;; ++t)
    if (platform::HundredthsOfTicks(t) >= 90 && platform::HundredthsOfTicks(t + 1) < 10) return t;
}

TEST(DelayClock, TicksStepTheHundredthsBy5Or6) {
  for (uint32_t t = 786520; t < 786520 + 400; ++t) {
    int step = (platform::HundredthsOfTicks(t + 1) + 100 - platform::HundredthsOfTicks(t)) % 100;
    ASSERT_TRUE(step == 5 || step == 6) << t;
  }
}

TEST_F(HeadlessTest, WaitFiveTakesOneTick) {
  WaitHundredths(5);
  // The first read is at tick 0, the next read idles to tick 1: one tick.
  EXPECT_EQ(hl::NowNs(), TickNs(1));
  WaitHundredths(5);
  EXPECT_EQ(hl::NowNs(), TickNs(3));
}

TEST_F(HeadlessTest, WaitZeroReturnsAtOnce) {
  WaitHundredths(0);
  EXPECT_EQ(hl::NowNs(), 0) << "its two reads of the clock are no busy wait";
  // After a frame's wait and a look at the mouse, as the game would make one.
  WaitHundredths(5);
  const int64_t before = hl::NowNs();
  platform::MouseRegisters status;
  status.ax = 3;
  platform::MouseInterrupt(status);
  WaitHundredths(0);
  EXPECT_EQ(hl::NowNs(), before);
}

TEST_F(HeadlessTest, WaitSixtyTakesElevenOrTwelveTicks) {
  WaitHundredths(60);
  int64_t now = hl::NowNs();
  EXPECT_TRUE(now == TickNs(11) || now == TickNs(12)) << now;
  // Exactly: ticks are read until the field has advanced by at least 60.
  int acc = 0, t = 0;
  uint8_t last = platform::HundredthsOfTicks(786520);
  while (acc < 60) {
    ++t;
    uint8_t h = platform::HundredthsOfTicks(786520 + t);
    acc += (h + 100 - last) % 100;
    last = h;
  }
  EXPECT_EQ(now, TickNs(t));
}

TEST(Delay, WaitAcrossAChangeOfSecond) {
  hl::Config config;
  config.startTicks = TicksBeforeAWrap(786520);
  hl::Reset(config);
  uint8_t first = platform::HundredthsOfTicks(config.startTicks);
  uint8_t second = platform::HundredthsOfTicks(config.startTicks + 1);
  ASSERT_GE(first, 90);
  ASSERT_LT(second, 10);
  ASSERT_EQ((second + 100 - first) % 100 >= 5, true);
  // The step across the wrap counts 100 - last + now (5 or 6): one tick is
  // enough for 5.
  WaitHundredths(5);
  EXPECT_EQ(hl::NowNs(), TickNs(1));
  // A longer wait across the wrap counts every step.
  hl::Reset(config);
  WaitHundredths(11);
  EXPECT_EQ(hl::NowNs(), TickNs(2));
}

TEST(Delay, WaitOfOneSecondFromJustBeforeAWrap) {
  hl::Config config;
  config.startTicks = TicksBeforeAWrap(786520 + 1000) - 1;
  hl::Reset(config);
  WaitHundredths(100);
  int64_t now = hl::NowNs();
  // 18 or 19 ticks make 100 hundredths.
  EXPECT_TRUE(now == TickNs(18) || now == TickNs(19)) << now;
  int acc = 0, t = 0;
  uint8_t last = platform::HundredthsOfTicks(config.startTicks);
  while (acc < 100) {
    ++t;
    uint8_t h = platform::HundredthsOfTicks(config.startTicks + t);
    acc += (h + 100 - last) % 100;
    last = h;
  }
  EXPECT_EQ(now, TickNs(t));
}

}  // namespace
