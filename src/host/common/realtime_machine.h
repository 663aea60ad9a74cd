// The real-time machine shared by the window and the page: the PC's timer and
// display refresh on a host's counter, the Machine* answers that follow from
// them, the wait loop and the pacing of the picture. A wait sleeps until the
// next tick, the next refresh worth showing or the next input event, whichever
// comes first; every entry into the machine takes the host's events and shows
// the screen once if a refresh has begun since it was last shown and the
// picture changed (shown_picture.h).
//
// The machine holds the player's buttons (Hands, controls.h), which the host
// feeds as it takes its events. Every change of the driver's buttons is kept
// back and handed to the driver (MouseHostButtons), in order, after the
// events and the refresh, as the program gets its machine back: the driver
// stamps a press with the tick of then (MachineTicksQuietly), so the host's
// own work (a scan to the screen, a picture saved) never ages a click. The
// keys that pads typed go to the BIOS buffer as soon as the events are taken.
//
// A host (host/sdl, host/web) calls Start once its display is open and
// implements the hooks at the end; it answers MachineRandomSeed,
// MachinePlayCue (handing the cue to Hands), MachineReplayEnded and
// MachineExit itself. The headless machine keeps its
// virtual clock and does not use this.
#pragma once
#include <cstdint>

#include "host/common/controls.h"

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
// The player's buttons, door key and pads: the host calls them as it takes
// its events (HostTakeEvents, HostSleep) and hands them the cues it sounds;
// the machine alone hands what they hold to the driver.
Controls& Hands();

// ---- each host implements these; only the real-time machine calls them ----

// The host's counter now.
uint64_t HostCount();
// Takes the host's waiting events at count `now` (since Start); true when
// there was input the program can see. Never called by MachineTicksQuietly.
bool HostTakeEvents(uint64_t now);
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
