// The PC's timer and refresh on the browser's millisecond clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/web/web_clock.h"
#include "pc/clock.h"
#include "pc/host_clock.h"

using namespace platform::web;

namespace {

TEST(WebClock, MillisecondsToTicksAndRefreshes) {
  struct Case {
    double ms;
    uint64_t ticks, refreshes;
  };
  const Case cases[] = {
      {0, 0, 0},
      {54.925, 0, 3},  // a tick is 54.9254 ms
      {54.926, 1, 3},
      {14.285, 0, 0},  // a refresh is 14.2857 ms
      {14.286, 0, 1},
      {1000, 18, 70},
      {3600000, 65543, 252000},
      {30 * 86400000.0, 47191280, 181440000},
      {-3, 0, 0},  // a clock that went back, as after a wrong start
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ms << " ms");
    uint64_t count = CountOfMs(c.ms);
    EXPECT_EQ(platform::TicksIn(count, CountsPerSecond), c.ticks);
    EXPECT_EQ(platform::RefreshesIn(count, CountsPerSecond), c.refreshes);
  }
}

TEST(WebClock, SleepReachesTheNextTick) {
  for (uint64_t tick = 1; tick < 3000; tick += 7) {
    uint64_t start = platform::TickStart(tick, CountsPerSecond);
    for (uint64_t now : {start - 1, start - 999, start - 1000, start - 54925}) {
      uint32_t ms = MsUntil(now, start);
      ASSERT_GE(now + uint64_t{ms} * 1000, start) << tick << " from " << now;
      ASSERT_LT(now + uint64_t{ms} * 1000, start + 1000) << tick << " from " << now;
    }
  }
  EXPECT_EQ(MsUntil(5000, 5000), 0u);
  EXPECT_EQ(MsUntil(6000, 5000), 0u);
}

TEST(WebClock, TimeOfDayFromTheLocalClock) {
  EXPECT_EQ(TicksOfDayAt(0), 0u);
  EXPECT_EQ(TicksOfDayAt(12 * 3600), 786520u);  // noon: half the day's ticks
  EXPECT_EQ(TicksOfDayAt(1.5), 27u);
  EXPECT_EQ(TicksOfDayAt(86399.999), platform::TicksPerDay - 1);
  EXPECT_EQ(TicksOfDayAt(86400.2), platform::TicksPerDay - 1);  // a leap second stays in the day
  EXPECT_EQ(TicksOfDayAt(-1), 0u);
}

}  // namespace
