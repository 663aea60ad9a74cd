#include "host/common/realtime_machine.h"

#include <algorithm>

#include "host/common/shown_picture.h"
#include "pc/host_clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"

namespace platform::realtime {

namespace {
uint64_t Counts = 1;  // counts a second
uint64_t StartCount = 0;
uint32_t StartTicks = 0;  // the time of day at start
int64_t ReplayEndNs = -1;  // when the replayed run ended; -1: unknown, or already met
Controls Held;

// The time of day in ticks at a count of the machine's clock.
uint32_t TicksAt(uint64_t count) { return StartTicks + static_cast<uint32_t>(TicksIn(count, Counts)); }

// Every entry into the machine but the quiet one: the host's events are
// taken, the display shows the screen once if a refresh has begun since its
// last scan, and only then does the driver get the buttons' changes, so that
// a press counts from when the program has its machine back. True when input
// arrived.
bool Service(uint64_t now) {
  const bool input = HostTakeEvents(now);
  for (uint16_t key : Held.KeysTyped()) KeyBufferPush(key);
  if (RefreshBegun(now, Counts)) Refresh();
  for (uint16_t buttons : Held.TakeChanges()) MouseHostButtons(buttons);
  return input;
}
}  // namespace

void Start(uint64_t frequency, uint32_t startTicks) {
  Counts = frequency;
  StartTicks = startTicks;
  StartCount = HostCount();
  RestartRefreshes();
}

uint64_t Elapsed() {
  const uint64_t now = HostCount();
  return now > StartCount ? now - StartCount : 0;
}

uint64_t Frequency() { return Counts; }

Controls& Hands() { return Held; }

void Refresh() {
  const uint8_t *page = nullptr, *registers = nullptr;
  if (TakeShownPicture(page, registers)) HostShow(page, registers);
}

void WaitUntil(uint64_t until, bool untilInput) {
  bool input = false;
  for (;;) {
    const uint64_t now = Elapsed();
    input |= Service(now);
    if (ReplayEndNs >= 0 && CountsToNs(now, Counts) >= ReplayEndNs) {
      ReplayEndNs = -1;
      MachineReplayEnded();
    }
    if (now >= until || (untilInput && input)) return;
    // Awake at least once a second, whatever the host's sleep does.
    input |= HostSleep(now, std::min(WakeForRefresh(until, Counts), now + Counts));
  }
}

}  // namespace platform::realtime

namespace platform {

using namespace realtime;

uint32_t MachineTicks() {
  const uint64_t now = Elapsed();
  Service(now);
  return TicksAt(now);
}

uint32_t MachineTicksQuietly() { return TicksAt(Elapsed()); }

void MachineIdle(IdleReason reason) {
  const uint64_t nextTick = TickStart(TicksIn(Elapsed(), Counts) + 1, Counts);
  WaitUntil(nextTick, reason != IdleReason::Clock);
}

void MachineWaitRefresh() {
  HostPageShown();
  WaitUntil(RefreshStart(RefreshesIn(Elapsed(), Counts) + 1, Counts), false);
}

int64_t MachineNs() { return CountsToNs(Elapsed(), Counts); }

void MachineWaitUntil(int64_t ns) { WaitUntil(NsToCounts(ns, Counts), false); }

void MachineReplayEndsAt(int64_t ns) { ReplayEndNs = ns; }

// The display shows another mode: its picture is out of date.
void MachineVideoModeChanged(uint8_t) { ShownPictureLost(); }

}  // namespace platform
