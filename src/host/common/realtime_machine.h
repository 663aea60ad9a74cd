// The real-time machine shared by the window and the page: the PC's timer and
// display refresh on a host's counter, the Machine* answers that follow from
// them, the wait loop and the pacing of the picture. A wait sleeps until the
// next tick, the next refresh worth showing or the next input event, whichever
// comes first; every entry into the machine takes the host's events and shows
// the screen once if a refresh has begun since it was last shown and the
// picture changed (shown_picture.h).
//
// A host (host/sdl, host/web) calls Start once its display is open and
// implements the hooks at the end; it answers MachineRandomSeed,
// MachineReplayEnded and MachineExit itself. The headless machine keeps its
// virtual clock and does not use this.
#pragma once
#include <cstdint>

namespace platform::realtime {

// The machine's time starts now on the host's counter (HostCount), which
// runs at `frequency` counts a second; the timer starts at `startTicks`, the
// time of day.
void Start(uint64_t frequency, uint32_t startTicks);
// Counts since Start, and the counts a second.
uint64_t Elapsed();
uint64_t Frequency();
// Shows the screen on the host's display when it changed since last shown,
// refresh or not: for a last page that must stay up.
void Refresh();
// Sleeps until count `until`, or until input arrives when untilInput, taking
// the host's events and showing the refreshes that have something new. Once
// the machine's time reaches the moment given by MachineReplayEndsAt, calls
// MachineReplayEnded (once).
void WaitUntil(uint64_t until, bool untilInput);

// ---- each host implements these; only the real-time machine calls them ----

// The host's counter now.
uint64_t HostCount();
// Takes the host's waiting events at count `now` (since Start); true when
// there was input the program can see. Never called by MachineTicksQuietly.
bool HostTakeEvents(uint64_t now);
// After the events and the refresh: gives the driver what the host kept back,
// so that a press counts from when the program gets its machine back.
void HostGiveInput();
// Sleeps from count `now` until count `until` (at most a second later), or
// less when a host event arrives; true when that event is input the program
// can see (the host may take it at once).
bool HostSleep(uint64_t now, uint64_t until);
// Shows a 320x200 page through the 256 colour registers (768 bytes, six bits
// each); a null page shows black. Both are read only during the call.
void HostShow(const uint8_t* page, const uint8_t* registers);
// The program has copied a page to the screen memory and waits for the
// refresh (MachineWaitRefresh).
void HostPageShown();

}  // namespace platform::realtime
