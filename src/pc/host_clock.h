// The PC's two clocks on any counter: the 8253 timer tick that the BIOS
// counts as the time of day (1193182 / 65536, about 18.2 a second) and the
// VGA's refresh of the 320x200 mode (70 a second). Counts are of a counter
// running at `frequency` counts a second, from any fixed start: a host's
// counter, or nanoseconds of the headless machine's virtual time and of a
// recording. Every machine and the recorder take the arithmetic from here.
#pragma once
#include <cstdint>

namespace platform {

// The timer's input clock and the divisor the BIOS programs, giving the
// tick; the display's refreshes a second in the 320x200 mode.
inline constexpr uint64_t TimerHz = 1193182;
inline constexpr uint64_t TimerDivisor = 65536;
inline constexpr uint64_t RefreshHz = 70;

// Timer ticks that have begun within `elapsed` counts (tick 0 begins at 0).
uint64_t TicksIn(uint64_t elapsed, uint64_t frequency);
// The first count at which TicksIn reaches `tick`.
uint64_t TickStart(uint64_t tick, uint64_t frequency);

// Display refreshes that have begun within `elapsed` counts.
uint64_t RefreshesIn(uint64_t elapsed, uint64_t frequency);
// The first count at which RefreshesIn reaches `refresh`.
uint64_t RefreshStart(uint64_t refresh, uint64_t frequency);

// Counts as nanoseconds, rounded down; and the first count at or after ns
// nanoseconds, so that a wait until it is never short.
int64_t CountsToNs(uint64_t counts, uint64_t frequency);
uint64_t NsToCounts(int64_t ns, uint64_t frequency);

// The time of day as the BIOS keeps it, in ticks since midnight (a day being
// TicksPerDay ticks), for a local time of `seconds` since midnight and
// `nanoseconds` into that second.
uint32_t TicksOfDay(uint32_t seconds, uint32_t nanoseconds);

}  // namespace platform
