// The time of day as the BIOS keeps it: a count of timer ticks since
// midnight, the 8253 timer firing 1193182 / 65536 (about 18.2) times a second.
#pragma once
#include <cstdint>

namespace platform {

inline constexpr uint32_t TicksPerDay = 1573040;

// The hundredths-of-a-second field (0..99) of the time of day, derived from
// the tick count as DOS does, so it advances in steps of 5 or 6. The game
// only reads the clock in busy waits: the third read in a row of the same
// tick, with nothing else in between, lets the machine idle until the next
// tick. The second does not, so a wait of 0, which reads the clock twice,
// returns at once.
uint8_t TimeHundredths();
// Ticks since midnight, for seeding the random generator.
uint32_t TimeOfDayTicks();

// The hundredths field that the BIOS shows for a tick count.
uint8_t HundredthsOfTicks(uint32_t ticks);

// Forgets the last read (a new run of the program on the same machine).
void ClockReset();

}  // namespace platform
