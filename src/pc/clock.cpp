#include "pc/clock.h"

#include "pc/host_clock.h"
#include "pc/machine.h"
#include "pc/poll.h"
#include "pc/record.h"

namespace platform {

namespace {
uint32_t LastTicksRead = 0xFFFFFFFF;
uint32_t ActivityAtLastRead = 0;
bool LastReadAgain = false;  // the last read saw the tick of the read before it
}

uint8_t HundredthsOfTicks(uint32_t ticks) {
  // DOS turns ticks into a time of day at the timer's rate.
  uint64_t hundredths = static_cast<uint64_t>(ticks) * TimerDivisor * 100 / TimerHz;
  return static_cast<uint8_t>(hundredths % 100);
}

namespace {
uint32_t ReadTicks() {
  uint32_t ticks = MachineTicks();
  // A second look at the same tick may end a wait of nothing; from the third
  // in a row the program is waiting for the clock, so the machine idles until
  // the next tick.
  const bool again = ticks == LastTicksRead && ActivityCount() == ActivityAtLastRead;
  if (again && LastReadAgain) {
    while (ticks == LastTicksRead && ActivityCount() == ActivityAtLastRead) {
      MachineIdle(IdleReason::Clock);
      ticks = MachineTicks();
    }
  }
  LastReadAgain = again;
  return ticks;
}
}  // namespace

uint8_t TimeHundredths() {
  ResetPollCount();
  uint32_t ticks = Replaying() ? ReplayClock() : RecordClock(ReadTicks());
  LastTicksRead = ticks;
  ActivityAtLastRead = ActivityCount();
  return HundredthsOfTicks(ticks % TicksPerDay);
}

void ClockReset() {
  LastTicksRead = 0xFFFFFFFF;
  ActivityAtLastRead = ActivityCount();
  LastReadAgain = false;
}

uint32_t TimeOfDayTicks() { return MachineTicks() % TicksPerDay; }

}  // namespace platform
