#include "pc/host_clock.h"

#include "pc/clock.h"

namespace platform {

namespace {
// Periods of `num / den` per second: the products reach past 64 bits after
// hours of nanosecond counts, so they are taken in 128 bits.
using Wide = unsigned __int128;

uint64_t PeriodsIn(uint64_t elapsed, uint64_t frequency, uint64_t num, uint64_t den) {
  return static_cast<uint64_t>(Wide{elapsed} * num / (Wide{frequency} * den));
}

uint64_t PeriodStart(uint64_t period, uint64_t frequency, uint64_t num, uint64_t den) {
  Wide scaled = Wide{period} * den * frequency;
  return static_cast<uint64_t>((scaled + num - 1) / num);
}

constexpr uint64_t NsPerSecond = 1000000000;
constexpr uint64_t SecondsPerDay = 86400;
}  // namespace

uint64_t TicksIn(uint64_t elapsed, uint64_t frequency) {
  return PeriodsIn(elapsed, frequency, TimerHz, TimerDivisor);
}

uint64_t TickStart(uint64_t tick, uint64_t frequency) {
  return PeriodStart(tick, frequency, TimerHz, TimerDivisor);
}

uint64_t RefreshesIn(uint64_t elapsed, uint64_t frequency) { return PeriodsIn(elapsed, frequency, RefreshHz, 1); }

uint64_t RefreshStart(uint64_t refresh, uint64_t frequency) { return PeriodStart(refresh, frequency, RefreshHz, 1); }

int64_t CountsToNs(uint64_t counts, uint64_t frequency) {
  return static_cast<int64_t>(counts / frequency * 1000000000 + counts % frequency * 1000000000 / frequency);
}

uint64_t NsToCounts(int64_t ns, uint64_t frequency) {
  const uint64_t n = static_cast<uint64_t>(ns);
  return n / 1000000000 * frequency + (n % 1000000000 * frequency + 999999999) / 1000000000;
}

uint32_t TicksOfDay(uint32_t seconds, uint32_t nanoseconds) {
  // The BIOS's day is TicksPerDay ticks long, midnight to midnight.
  uint64_t ns = uint64_t{seconds} * NsPerSecond + nanoseconds;
  return static_cast<uint32_t>(PeriodsIn(ns, NsPerSecond, TicksPerDay, SecondsPerDay));
}

}  // namespace platform
