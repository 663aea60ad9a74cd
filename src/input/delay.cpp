/*
 * Busy-waits until the clock's hundredths field has advanced by n in all, summing the steps
 * between readings.
 */
#include "input/delay.h"

#include "pc/clock.h"

void WaitHundredths(uint16_t n) {
  uint16_t accumulated = 0;
  uint16_t last = platform::TimeHundredths();
  uint16_t now;
  do {
    now = platform::TimeHundredths();
    if (now > last) {
      accumulated = static_cast<uint16_t>(accumulated + (now - last));
      last = now;
    } else if (now < last) {  // the field passed 99 and started again
      // From 98 to 3 is 100 - 98 + 3 = 5.
      accumulated = static_cast<uint16_t>(accumulated + (100 - last + now));
      last = now;
    }
  } while (!(accumulated >= n));
}
