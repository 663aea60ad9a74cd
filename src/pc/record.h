// Recording and replay of a run. The program sees the machine only through
// its reads: the clock (ticks), the mouse (function 3 status), the keyboard
// buffer (a key available, a key taken) and the random seed, plus the moments
// at which an idle wait for input ended. A recording is those answers in the
// order the program got them; a replay hands the same answers back in the
// same order, so the program makes the same pages on any machine at any speed.
//
// The file's bytes are record_format.h's. The session writes through a
// buffer flushed at least once a second of the machine's time, whole entries
// only: a run cut short leaves a valid file. Clock and wake-up answers are
// stored as the step from the one before, so a clock that returns the same
// tick many times (step 0) or moves one tick per read (step 1) packs into one
// entry. A recording closed with an end mark replays to the moment the run
// ended, on the page the run ended on, even where the program went on
// drawing without asking anything. A recording without it (format 1, or a
// crash) replays to its last answer.
// The header keeps the language of the words (pc/language.h) after the
// game's version; a replay sets it from there, none for an older recording:
// the game as specified.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/mouse_registers.h"
#include "pc/record_format.h"

namespace platform {

// ---- called by a program's main before the program runs ----

// Starts writing a recording to path, the seed taken from the machine now.
// False with the reason when the file cannot be created.
bool RecordStart(const std::string& path, std::string& error);
// Starts replaying the recording in path (or in bytes, named name in
// messages). False with "NAME: byte N: what is wrong" when the header is not
// a recording this game can replay (and ReplayFailed says so).
bool ReplayStart(const std::string& path, std::string& error);
bool ReplayStartBytes(const std::string& name, std::vector<uint8_t> bytes, std::string& error);
// Writes what is still buffered and closes the recording, or drops the
// replay. Called when the program ends; the machines' resets call it too.
void RecordStop();

// Closes a recording with its end mark at the machine's time now, as
// RecordStop; nothing without a recording. Called by the machine that saw
// the run end.
void RecordEnd(RunEnd how, int code);

// The recording so far as a file of its own: what has been written, closed
// with the end mark of a run cut off at the machine's time now, so that it
// replays to this moment and says the run was cut off. The recording goes on
// (its file must be one that can be read back). For a player who saves a
// game in the middle of it: the page's Save replay. False with the reason
// when nothing is being recorded or the file cannot be read.
bool RecordSoFar(std::vector<uint8_t>& bytes, std::string& error);

struct RunEnding {
  RunEnd how = RunEnd::Exit;
  int code = 0;
  int64_t ns = 0;
};
// How and when the replayed run ended, from its end mark; false for a
// recording without one.
bool ReplayEnding(RunEnding& ending);
// How the run ended in a player's words, in English ("the player quit from
// the menu"): for the runner's and the window's messages on stderr; a host
// shows the player host/common/around.h's RunEndWords.
std::string RunEndText(const RunEnding& ending);

// What refused a recording at its start or ended its replay as damaged: the
// recording's name, the byte and what is wrong there. The recorder keeps it
// from then until the next replay starts, for the host that tells the
// player in their own words (host/common/around.h's ReplayFaultWords);
// ReplayFaultText is the English message, "NAME: byte N: what is wrong", of
// the error and of the program's end on stderr.
struct ReplayFault {
  std::string name;
  size_t at = 0;
  RecordFault what;
};
// The fault of the last recording given to ReplayStart or ReplayStartBytes;
// false when it had none (so far).
bool ReplayFailed(ReplayFault& fault);
std::string ReplayFaultText(const ReplayFault& fault);

bool Recording();
bool Replaying();
// The seed of a recorded or replayed run (from the header).
uint32_t RecordedSeed();

// ---- called by the PC's drivers at each read, never by game code ----
// RecordX writes the machine's answer (when recording) and returns it;
// ReplayX gives the recorded answer no earlier than the machine time it was
// first given. A replay that runs out calls MachineReplayEnded; a damaged one
// ends the program with exit code 2 and "NAME: byte N: what is wrong"
// (MachineExit), its ReplayFault kept for the host.

uint32_t RecordClock(uint32_t ticks);
uint32_t ReplayClock();
void RecordMouseStatus(const MouseRegisters& regs);
// Sets CX, DX, BX.
void ReplayMouseStatus(MouseRegisters& regs);
bool RecordKeyAvailable(bool available);
bool ReplayKeyAvailable();
uint16_t RecordKey(uint16_t key);
// Waits through the idles recorded before the key, as the program did.
uint16_t ReplayKey();

// The program waits for input: the machine idles and the moment it wakes is
// recorded, or, in a replay, the machine waits until the recorded moment.
void IdleForInput(IdleReason reason);

// Ends a replay as damaged at the entry just read ("NAME: byte N: what").
[[noreturn]] void ReplayDamaged(const RecordFault& what);

}  // namespace platform
