/*
 * Runs a program against a simulated PC whose time moves only when the program waits. The Machine*
 * waits call AdvanceTo, which steps Now through the sorted Schedule and runs the due actions, and
 * these can feed the mouse and keyboard. Endings travel as exceptions: ProgramExit and MachineStop
 * unwind the program up to Run, which turns them into an Outcome. The state is global, so Reset
 * must come before each independent run.
 */
#include "host/headless/headless.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "pc/clock.h"
#include "pc/file.h"
#include "pc/host_clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/power.h"
#include "pc/record.h"
#include "pc/video.h"

namespace platform::headless {

namespace {
// The virtual clock counts nanoseconds.
constexpr uint64_t NsPerSecond = 1000000000;

struct Scheduled {
  int64_t ns;
  uint64_t order;
  std::function<void()> action;
  bool input;
};

Config Current;
int64_t Now = 0;
uint64_t Order = 0;
uint64_t Pages = 0;
std::vector<Scheduled> Schedule;  // kept sorted by (ns, order)
std::function<void()> PageHook;
std::function<void()> InputWaitHook;
std::function<void()> TimeHook;
std::vector<Cue> Cues;  // since the last page shown

void RunDue() {
  while (!Schedule.empty() && Schedule.front().ns <= Now) {
    // The action is taken out and erased before it runs, because it may itself schedule more and
    // so move the vector's elements.
    auto action = std::move(Schedule.front().action);
    Schedule.erase(Schedule.begin());
    action();
  }
}

// Moves the clock to ns, running every action due on the way, in order.
void AdvanceTo(int64_t ns) {
  // Called before Now changes, so the hook still sees the time that is ending.
  if (TimeHook && ns > Now) TimeHook();
  while (!Schedule.empty() && Schedule.front().ns <= ns) {
    // An item scheduled for a past time runs now; max keeps the clock from going back.
    Now = std::max(Now, Schedule.front().ns);
    // Checked before the actions run, so those beyond the limit are not reached; a time equal to
    // untilNs still passes.
    if (Current.untilNs >= 0 && Now > Current.untilNs) throw MachineStop{"time limit"};
    RunDue();
  }
  Now = std::max(Now, ns);
  if (Current.untilNs >= 0 && Now > Current.untilNs) throw MachineStop{"time limit"};
}

uint64_t TicksNow() { return TicksIn(static_cast<uint64_t>(Now), NsPerSecond); }
int64_t NextTickNs() { return static_cast<int64_t>(TickStart(TicksNow() + 1, NsPerSecond)); }

void Add(int64_t ns, std::function<void()> action, bool input) {
  Scheduled item{ns, Order++, std::move(action), input};
  // Order numbers grow with each Add, so a new item lands behind those with the same ns.
  auto pos = std::upper_bound(Schedule.begin(), Schedule.end(), item, [](const Scheduled& a, const Scheduled& b) {
    return a.ns != b.ns ? a.ns < b.ns : a.order < b.order;
  });
  Schedule.insert(pos, std::move(item));
}
}  // namespace

void Reset(const Config& config) {
  Current = config;
  Now = 0;
  Order = 0;
  Pages = 0;
  Schedule.clear();
  PageHook = nullptr;
  InputWaitHook = nullptr;
  TimeHook = nullptr;
  Cues.clear();
  ResetPc();
  SetDataDirectory(config.dataDir);
}

int64_t NowNs() { return Now; }

void At(int64_t ns, std::function<void()> action) { Add(ns, std::move(action), true); }
void Watch(int64_t ns, std::function<void()> action) { Add(ns, std::move(action), false); }

void MoveMouse(int x, int y) { MouseHostMotion(x, y); }
void SetButtons(uint16_t buttons) { MouseHostButtons(buttons); }
uint16_t Buttons() { return MouseDriverButtons(); }
bool PressKey(uint16_t key) { return KeyBufferPush(key); }

void Close() {
  // Recorded here because Run sees only a ProgramExit, which it marks as Exit.
  RecordEnd(RunEnd::Closed, 0);
  throw ProgramExit{0, ""};
}

void OnPageShown(std::function<void()> hook) { PageHook = std::move(hook); }
void OnInputWait(std::function<void()> hook) { InputWaitHook = std::move(hook); }
void OnTimePassing(std::function<void()> hook) { TimeHook = std::move(hook); }

uint64_t PagesShown() { return Pages; }
const std::vector<Cue>& PageCues() { return Cues; }

// Only the two exception types below are caught; another one leaves Run without an Outcome or an
// end mark.
Outcome Run(const std::function<void()>& program) {
  Outcome out;
  try {
    program();
    out.exited = true;
    RecordEnd(RunEnd::Exit, 0);
  } catch (const ProgramExit& e) {
    out.exited = true;
    out.code = e.code;
    out.message = e.message;
    RecordEnd(RunEnd::Exit, e.code);
  } catch (const MachineStop& e) {
    out.exited = false;
    out.message = e.reason;
    RecordEnd(RunEnd::CutOff, 0);
  }
  out.ns = Now;
  out.pages = Pages;
  return out;
}

}  // namespace platform::headless

namespace platform {

using namespace headless;

uint32_t MachineTicks() { return static_cast<uint32_t>(Current.startTicks + TicksNow()); }
uint32_t MachineTicksQuietly() { return MachineTicks(); }

void MachineIdle(IdleReason reason) {
  if (reason == IdleReason::Clock) {
    AdvanceTo(NextTickNs());
    return;
  }
  // Waiting for input: the hook may give it, else jump to the next scheduled event.
  const bool inputComing =
      std::any_of(Schedule.begin(), Schedule.end(), [](const Scheduled& item) { return item.input; });
  // Watch items do not count as input, so the hook is asked even when some are scheduled.
  if (!inputComing && InputWaitHook) {
    auto input = [] {
      return std::make_tuple(MouseDriverX(), MouseDriverY(), MouseDriverButtons(), KeyBufferCount());
    };
    auto before = input();
    InputWaitHook();
    if (input() != before) return;  // the hook gave input at once
  }
  // Tested after the hook, which may have scheduled input instead of giving it.
  if (Schedule.empty()) throw MachineStop{reason == IdleReason::Key ? "waiting for a key" : "waiting for input"};
  // Goes only as far as the earliest item, which may be a mere watch, so returning does not prove
  // that input arrived.
  AdvanceTo(Schedule.front().ns);
}

void MachineWaitRefresh() {
  ++Pages;
  if (PageHook) PageHook();
  // Emptied before the clock moves, so a cue played by an action during the refresh wait belongs
  // to the next page.
  Cues.clear();
  const uint64_t refresh = RefreshesIn(static_cast<uint64_t>(Now), NsPerSecond) + 1;
  AdvanceTo(static_cast<int64_t>(RefreshStart(refresh, NsPerSecond)));
}

int64_t MachineNs() { return Now; }

void MachineWaitUntil(int64_t ns) { AdvanceTo(ns); }

void MachineReplayEnded() {
  RunEnding end;
  if (!ReplayEnding(end)) throw MachineStop{"the recording ended"};
  if (end.how == RunEnd::CutOff) throw MachineStop{"the recorded run was cut off here"};
  throw ProgramExit{end.code, "the recorded run ended here: " + RunEndText(end)};
}

// As a script's close ends a run.
void MachineReplayEndsAt(int64_t ns) { At(ns, [] { MachineReplayEnded(); }); }

void MachineVideoModeChanged(uint8_t) {}

void MachinePlayCue(Cue cue) { Cues.push_back(cue); }

// Tests whether a seed was given, not its value, so a seed of 0 is used.
uint32_t MachineRandomSeed() { return Current.seed ? *Current.seed : TimeOfDayTicks(); }

void MachineExit(int code, const std::string& message) { throw ProgramExit{code, message}; }

}  // namespace platform
