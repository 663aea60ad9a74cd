// The PC's timer tick and the display refresh on a host counter.
#include <gtest/gtest.h>

#include "pc/clock.h"
#include "pc/host_clock.h"

using namespace platform;

namespace {

constexpr uint64_t Ns = 1000000000;

TEST(HostTicks, EighteenPointTwoASecond) {
  EXPECT_EQ(TicksIn(0, Ns), 0u);
  EXPECT_EQ(TicksIn(54925401, Ns), 0u);  // one tick is 65536 / 1193182 s = 54.9254014 ms
  EXPECT_EQ(TicksIn(54925402, Ns), 1u);
  EXPECT_EQ(TicksIn(Ns, Ns), 18u);
  EXPECT_EQ(TicksIn(10 * Ns, Ns), 182u);
  EXPECT_EQ(TicksIn(3600 * Ns, Ns), 65543u);
  // Thirty days of nanoseconds: past 64 bits in the product.
  EXPECT_EQ(TicksIn(30 * 86400 * Ns, Ns), 47191280u);
  EXPECT_EQ(TicksIn(3579545, 3579545), 18u);  // a counter of another frequency
}

TEST(HostTicks, EachTickStartsWhereTheCountFirstReachesIt) {
  for (uint64_t frequency : {Ns, uint64_t{3579545}, uint64_t{24000000}, uint64_t{1000}}) {
    for (uint64_t tick = 1; tick < 5000; tick += 13) {
      uint64_t start = TickStart(tick, frequency);
      ASSERT_EQ(TicksIn(start, frequency), tick) << frequency << " " << tick;
      ASSERT_EQ(TicksIn(start - 1, frequency), tick - 1) << frequency << " " << tick;
    }
  }
}

TEST(HostRefreshes, SeventyASecond) {
  EXPECT_EQ(RefreshesIn(Ns, Ns), 70u);
  EXPECT_EQ(RefreshesIn(Ns - 1, Ns), 69u);
  EXPECT_EQ(RefreshStart(1, Ns), 14285715u);
  EXPECT_EQ(RefreshStart(70, Ns), Ns);
  for (uint64_t r = 1; r < 1000; r += 7) {
    ASSERT_EQ(RefreshesIn(RefreshStart(r, Ns), Ns), r);
    ASSERT_EQ(RefreshesIn(RefreshStart(r, Ns) - 1, Ns), r - 1);
  }
}

// A replay waits until a recorded time: the count it waits for must never
// come before that time, and must not overshoot it by a whole count.
TEST(HostTicks, NanosecondsAndCountsMeetWithoutShortWaits) {
  for (uint64_t frequency : {uint64_t{1000000}, uint64_t{1000000000}, uint64_t{3579545}, uint64_t{24000000}}) {
    SCOPED_TRACE(frequency);
    for (int64_t ns : {int64_t{0}, int64_t{1}, int64_t{999999999}, int64_t{1000000001}, int64_t{7200} * 1000000000,
                       int64_t{30} * 86400 * 1000000000}) {
      SCOPED_TRACE(ns);
      const uint64_t counts = NsToCounts(ns, frequency);
      EXPECT_GE(CountsToNs(counts, frequency), ns) << "the wait would end early";
      if (counts > 0) {
        EXPECT_LT(CountsToNs(counts - 1, frequency), ns) << "a whole count too late";
      }
    }
  }
}

TEST(HostTicksOfDay, TheBiosCountSinceMidnight) {
  EXPECT_EQ(TicksOfDay(0, 0), 0u);
  EXPECT_EQ(TicksOfDay(43200, 0), 786520u);  // noon: half of TicksPerDay
  EXPECT_EQ(TicksOfDay(86399, 999999999), platform::TicksPerDay - 1);
  EXPECT_EQ(TicksOfDay(1, 0), 18u);
  EXPECT_EQ(TicksOfDay(3600, 0), 65543u);
}

// What the game reads: the hundredths field of the time of day, from the time
// at start plus the ticks since. It moves in steps of 5 or 6, 18.2 times a
// second, and adds up to the time that passed.
TEST(HostTicks, HundredthsStepLikeThePcTimer) {
  const uint32_t start = TicksOfDay(12 * 3600 + 34 * 60 + 56, 789000000);
  uint8_t last = platform::HundredthsOfTicks(start);
  int changes = 0, total = 0;
  for (uint64_t ms = 1; ms <= 10000; ++ms) {
    uint32_t ticks = start + static_cast<uint32_t>(TicksIn(ms * 1000000, Ns));
    uint8_t now = platform::HundredthsOfTicks(ticks % platform::TicksPerDay);
    if (now == last) continue;
    int step = (now - last + 100) % 100;
    ASSERT_TRUE(step == 5 || step == 6) << "at " << ms << " ms: " << int{last} << " -> " << int{now};
    ++changes;
    total += step;
    last = now;
  }
  EXPECT_EQ(changes, 182);
  EXPECT_NEAR(total, 1000, 6);
}

}  // namespace
