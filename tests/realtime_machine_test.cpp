// The real-time machine that the window and the page share, on a host of this
// test's own: a counter moved by hand, events handed in when the machine takes
// them, and a display that takes its time to show a page. The buttons a host
// takes reach the driver only after the refresh, so that a click is stamped
// with the tick in which the program gets its machine back.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "host/common/realtime_machine.h"
#include "host/common/shown_picture.h"
#include "pc/host_clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/pc_keys.h"

namespace {

using namespace platform;

// The test's host: one count a timer input cycle, so a tick is 65536 counts.
constexpr uint64_t Frequency = TimerHz;
constexpr uint64_t Tick = TimerDivisor;

uint64_t Count = 0;
std::function<void()> Events;  // what the host takes at its next look, once
uint64_t ShowTakes = 0;  // counts that showing a page takes
int Shows = 0;
uint16_t ButtonsAtShow = 0;  // the driver's buttons while the page was shown

uint16_t StatusButtons() {
  MouseRegisters regs{3, 0, 0, 0};
  MouseInterrupt(regs);
  return regs.bx;
}

class RealtimeMachine : public testing::Test {
 protected:
  void SetUp() override {
    realtime::Start(Frequency, 0);
    realtime::Hands() = Controls{};
    MouseDriverReset();
    MouseHostButtons(0);
    KeyBufferReset();
    Events = nullptr;
    ShowTakes = 0;
    Shows = 0;
  }

  // The host takes `events` at the machine's next entry, just as a refresh
  // begins with a picture to show.
  static void AtNextEntry(std::function<void()> events) {
    Count += RefreshStart(RefreshesIn(realtime::Elapsed(), Frequency) + 1, Frequency) - realtime::Elapsed();
    ShownPictureLost();
    Events = std::move(events);
  }
};

TEST_F(RealtimeMachine, ButtonsReachTheDriverAfterTheRefresh) {
  struct Case {
    const char* what;
    std::function<void()> events;
    uint64_t showTicks;
    uint16_t status;  // the first status after the entry
  };
  const Case cases[] = {
      {"a press held, a quick show", [] { realtime::Hands().Shoot(SourceMouse, true); }, 0, 1},
      {"a tap, a quick show",
       [] {
         realtime::Hands().Shoot(SourceMouse, true);
         realtime::Hands().Shoot(SourceMouse, false);
       },
       0, 1},
      // Stamped before the show, the tap would be two ticks old when the
      // program looked, and forgotten.
      {"a tap, a show that takes two ticks",
       [] {
         realtime::Hands().Shoot(SourceMouse, true);
         realtime::Hands().Shoot(SourceMouse, false);
       },
       2, 1},
      {"the door and the left button together, a slow show",
       [] {
         realtime::Hands().Door(SourceMouse, true);
         realtime::Hands().Shoot(SourceTouch, true);
       },
       2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ShowTakes = c.showTicks * Tick;
    AtNextEntry(c.events);
    MachineTicks();
    ASSERT_EQ(Shows, 1) << "the entry shows the page";
    EXPECT_EQ(ButtonsAtShow, 0) << "the driver has the buttons only after the show";
    EXPECT_EQ(StatusButtons(), c.status);
  }
}

TEST_F(RealtimeMachine, ACueMovesTheButtonsOnlyAtTheNextEntry) {
  realtime::Hands().SetDoorMode(DoorMode::Toggle);
  realtime::Hands().NoteCue(Cue::MissionStart);
  AtNextEntry([] {
    realtime::Hands().Door(SourceMouse, true);
    realtime::Hands().Door(SourceMouse, false);
  });
  MachineTicks();
  ASSERT_EQ(MouseDriverButtons(), 2) << "the toggled door is open";
  // The game sounds the failure between two entries: the driver does not
  // change under it (MachinePlayCue does not pump).
  realtime::Hands().NoteCue(Cue::Failure);
  EXPECT_EQ(MouseDriverButtons(), 2);
  MachineTicks();
  EXPECT_EQ(MouseDriverButtons(), 0) << "play ended: the toggled door closes";
}

TEST_F(RealtimeMachine, APadsKeysReachTheBiosAsTheEventsAreTaken) {
  AtNextEntry([] { realtime::Hands().PadButtons(PadStart); });
  MachineTicks();
  ASSERT_EQ(KeyBufferCount(), 1);
  EXPECT_EQ(BiosReadKey(), KeyEnter) << "Start out of play is Enter";
}

}  // namespace

// ---- the test's host ----

namespace platform::realtime {

uint64_t HostCount() { return Count; }

bool HostTakeEvents(uint64_t) {
  if (!Events) return false;
  auto events = std::move(Events);
  Events = nullptr;
  events();
  return true;
}

bool HostSleep(uint64_t now, uint64_t until) {
  Count += until - now;
  return false;
}

void HostShow(const uint8_t*, const uint8_t*) {
  ++Shows;
  ButtonsAtShow = MouseDriverButtons();
  Count += ShowTakes;
}

void HostPageShown() {}

}  // namespace platform::realtime

namespace platform {

uint32_t MachineRandomSeed() { return 1; }
void MachinePlayCue(Cue) {}
void MachineReplayEnded() { throw std::logic_error("no replay here"); }
void MachineExit(int code, const std::string& message) {
  throw std::logic_error("exit " + std::to_string(code) + ": " + message);
}

}  // namespace platform
