/*
 * Turns the browser's fractional times into whole counts, rounding elapsed time down and waits up.
 */
#include "host/web/web_clock.h"

#include <cmath>

#include "pc/clock.h"
#include "pc/host_clock.h"

namespace platform::web {

uint64_t CountOfMs(double ms) {
  if (!(ms > 0) || !std::isfinite(ms)) return 0;
  return static_cast<uint64_t>(std::floor(ms * 1000));
}

uint32_t MsUntil(uint64_t now, uint64_t until) {
  if (until <= now) return 0;
  // A gap of 1001 microseconds gives 2000 / 1000 = 2 ms; plain division would give 1 and wake too
  // early.
  uint64_t ms = (until - now + 999) / 1000;
  return ms > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ms);
}

uint32_t TicksOfDayAt(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
  double whole = std::floor(seconds);
  if (whole >= 86400) return TicksPerDay - 1;
  return TicksOfDay(static_cast<uint32_t>(whole), static_cast<uint32_t>((seconds - whole) * 1e9));
}

}  // namespace platform::web
