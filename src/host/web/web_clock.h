// The PC's timer and refresh on the browser's clock: performance.now() gives
// milliseconds as a double (often to a few microseconds); the machine counts
// them as whole microseconds for the tick and refresh arithmetic of the
// shared host clock (pc/host_clock.h).
#pragma once
#include <cstdint>

namespace platform::web {

inline constexpr uint64_t CountsPerSecond = 1000000;

// Microseconds in `ms` milliseconds, rounded down; 0 for a negative or
// non-finite value.
uint64_t CountOfMs(double ms);
// Whole milliseconds from count `now` to count `until`, rounded up so that a
// sleep of that length reaches it; 0 when it is already reached.
uint32_t MsUntil(uint64_t now, uint64_t until);

// The BIOS time of day (ticks since midnight) for a local time of `seconds`
// since midnight, fractions included, as the browser's Date gives it.
uint32_t TicksOfDayAt(double seconds);

}  // namespace platform::web
