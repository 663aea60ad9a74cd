// The seam: what a host (the window, the page or the headless machine)
// answers for the PC. Exactly one host is linked into a program; game code
// never includes this header. A call that "takes host events" may take the
// host's events and show a page on the way (on the headless machine: run
// what is scheduled), so the driver's state may change under it; the others
// never do.
#pragma once
#include <cstdint>
#include <string>

#include "pc/sound.h"

namespace platform {

// Why the program is idling: it read the clock and saw no change, it polled the
// mouse or keyboard many times without seeing a change, or it waits for a key.
enum class IdleReason { Clock, Poll, Key };

// Timer ticks since midnight, now. Takes host events.
uint32_t MachineTicks();
// The same count without taking host events: for the mouse driver, inside a read of
// which nothing else may run.
uint32_t MachineTicksQuietly();
// Returns once something the program can see may have changed: the next tick,
// a display refresh or an input event. Takes host events.
void MachineIdle(IdleReason reason);
// Called by WaitRefresh once a page has been copied to the screen memory;
// returns at the next display refresh. Takes host events.
void MachineWaitRefresh();
// Called when the video mode changes. Takes no host events.
void MachineVideoModeChanged(uint8_t mode);
// Seed for Randomize. Takes no host events.
uint32_t MachineRandomSeed();
// Nanoseconds since the machine started. Takes no host events.
int64_t MachineNs();
// Idles until the machine's time reaches ns; at once if it already has. A
// replay waits so to give each answer no earlier than it was first given.
// Takes host events.
void MachineWaitUntil(int64_t ns);
// A replay has reached the moment its run ended (ReplayEnding), or, for a
// recording without an end mark, has no answer left for the program: the
// headless machine ends the run as the recorded one ended (or stops it, as
// when its input runs out); the window says how the run ended and keeps its
// last page until it is closed or Escape is pressed (taking host events all the while);
// the page ends the program, its note saying how the run ended over the last
// page.
[[noreturn]] void MachineReplayEnded();
// A replay has given the last answer of a recording whose run ended at ns of
// the machine's time: the machine calls MachineReplayEnded once its time
// reaches ns, whatever the program is doing then. Takes no host events.
void MachineReplayEndsAt(int64_t ns);
// Starts the cue's sound, over any still playing; silent when the host has
// no sound or the player muted it. Takes no host events.
void MachinePlayCue(Cue cue);
// Ends the program: code 0 for a normal end, otherwise a run-time error whose
// message is given. Takes no host events, but for a replay that cannot go on (its
// ReplayFault is kept, pc/record.h): the window says what is wrong in its
// title and keeps its last page until it is closed or Escape is pressed
// (taking host events all the while), then ends with the code given; the page's note
// says it over the last page.
[[noreturn]] void MachineExit(int code, const std::string& message);

}  // namespace platform
