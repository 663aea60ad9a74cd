// The headless machine: screen memory and colour registers in memory, input
// scheduled at virtual times, and a virtual clock that moves only while the
// program waits. A clock read that would see no change jumps to the next timer
// tick, a page shown moves on to the next 1/70 s display refresh, so a whole
// mission runs in milliseconds and the same inputs and seed give the same pages.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/sound.h"

namespace platform::headless {

struct Config {
  std::string dataDir = ".";
  // Seed for Randomize; without one the seed is the fixed start time of day.
  std::optional<uint32_t> seed;
  // Ticks since midnight at virtual time 0: 12:00:00.
  uint32_t startTicks = 786520;
  // Stop the run (Outcome::Stopped) once the virtual time passes this many
  // nanoseconds; negative means never.
  int64_t untilNs = -1;
};

// The program ended through the platform: Halt (code 0) or a run-time error.
struct ProgramExit {
  int code;
  std::string message;
};
// The machine stopped the program: the time limit, or the program waits for
// input and nothing is scheduled.
struct MachineStop {
  std::string reason;
};

// A fresh machine: time 0, text mode, black screen and registers, mouse and
// keyboard reset, every heap block given back, no files open and no bad
// sector, no schedule and no hooks.
void Reset(const Config& config = Config{});

int64_t NowNs();
inline int64_t MsToNs(int64_t ms) { return ms * 1000000; }

// Runs action when the virtual time reaches ns (at once if it already has);
// actions due at the same time run in the order they were scheduled.
void At(int64_t ns, std::function<void()> action);
// As At, for an action that only looks (a snap, a clip's start): a wait for
// input asks the OnInputWait hook before it waits for such an action.
void Watch(int64_t ns, std::function<void()> action);

// Immediate input, as the host would deliver it.
void MoveMouse(int x, int y);
void SetButtons(uint16_t buttons);
uint16_t Buttons();
// Adds a key (scan << 8 | char); false when the type-ahead was full.
bool PressKey(uint16_t key);
// The window closed: the run ends now as by the program's exit with code 0,
// and a recording marks it closed.
[[noreturn]] void Close();

// Called as each page is copied to the screen, before the refresh wait.
void OnPageShown(std::function<void()> hook);
// Called when the program waits for input (a key or a mouse change) and no
// input is scheduled; it may give or schedule input. Without it such a wait
// goes on to the next watch, or stops the run when there is none.
void OnInputWait(std::function<void()> hook);

// Called as the virtual clock is about to move on from NowNs(): what the
// screen shows then stays on it at least until the next call.
void OnTimePassing(std::function<void()> hook);

uint64_t PagesShown();
// The cues started since the page before the one being shown: read from the
// OnPageShown hook, emptied after it.
const std::vector<Cue>& PageCues();

// Runs program on this machine until it ends or is stopped, and reports how;
// a recording is closed with the mark of that end.
struct Outcome {
  bool exited = false;  // false: stopped by the machine
  int code = 0;
  std::string message;
  int64_t ns = 0;
  uint64_t pages = 0;
};
Outcome Run(const std::function<void()>& program);

}  // namespace platform::headless
