// Gamepads in the window, with no device: SDL's virtual joysticks, attached
// here as game controllers, drive the window's machine in this process (on
// SDL's dummy video and audio drivers), and the PC's mouse driver and BIOS
// keyboard read back what the pads did. The sticks steer the crosshair to a
// place the test aims at and leave it there at rest, A presses the left
// button there; out of play Start is Enter, in play (from the mission's
// opening cue) the left trigger holds the door and Start is P. Of two pads
// the last one used counts, and a pad pulled out lets go of what it held.
// Every wait is on the driver's answer, with a generous limit of the
// machine's time.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "host/sdl/sdl_machine.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/pc_keys.h"
#include "pc/sound.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

MouseRegisters Call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  MouseRegisters regs{ax, 0, cx, dx};
  MouseInterrupt(regs);
  return regs;
}
MouseRegisters Status() { return Call(3); }

// Lets the machine run until `done` holds, for up to 20 s of its time.
bool RunUntil(const std::function<bool()>& done) {
  const int64_t end = MachineNs() + 20'000'000'000;
  while (!done()) {
    if (MachineNs() > end) return false;
    MachineIdle(IdleReason::Poll);
  }
  return true;
}

// The machine runs on for `ticks` ticks.
void RunTicks(int ticks) {
  const uint32_t from = MachineTicks();
  RunUntil([&] { return MachineTicks() - from >= static_cast<uint32_t>(ticks); });
}

// A virtual game controller: its buttons and axes in SDL's controller order.
struct Pad {
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  void Attach() {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    // A button pressed before the window opened the pad as a controller
    // would be no press for it: the window opens it on SDL's event.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    ASSERT_TRUE(RunUntil([&] { return SDL_GameControllerFromInstanceID(id) != nullptr; }))
        << "the window did not open the pad";
  }
  void Detach() {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    joystick = nullptr;
  }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
  void Axis(SDL_GameControllerAxis a, double value) {
    SDL_JoystickSetVirtualAxis(joystick, a, static_cast<Sint16>(std::lround(value * 32767)));
  }
  void Sticks(double lx, double ly, double rx, double ry) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, lx);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, ly);
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, rx);
    Axis(SDL_CONTROLLER_AXIS_RIGHTY, ry);
  }
};

// Steers with the left stick while far, the fine right stick when near,
// until the driver reports (x, y).
bool Aim(Pad& pad, int x, int y) {
  const bool there = RunUntil([&] {
    const MouseRegisters s = Status();
    const int dx = x - static_cast<int16_t>(s.cx), dy = y - static_cast<int16_t>(s.dx);
    const double d = std::hypot(dx, dy);
    if (d == 0) return true;
    if (d > 12)
      pad.Sticks(0.7 * dx / d, 0.7 * dy / d, 0, 0);
    else
      pad.Sticks(0, 0, dx == 0 ? 0 : dx > 0 ? 0.8 : -0.8, dy == 0 ? 0 : dy > 0 ? 0.8 : -0.8);
    return false;
  });
  pad.Sticks(0, 0, 0, 0);
  return there;
}

class SdlPad : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/plantguard-pad-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    setenv("HOME", home_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy driver's window never has the focus, and SDL keeps a pad's
    // input from a window without it, as a player would want.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    sdl::Open(std::nullopt);
    Call(0);
    Call(7, 0, 320);
    Call(8, 0, 200);
  }
  static void TearDownTestSuite() { fs::remove_all(home_); }
  static inline std::string home_;
};

TEST_F(SdlPad, SticksAimAButtonsPressOutOfPlayAndInPlay) {
  Pad pad;
  ASSERT_NO_FATAL_FAILURE(pad.Attach());
  ASSERT_TRUE(Aim(pad, 250, 150)) << "the sticks did not bring the crosshair to 250,150";
  RunTicks(5);
  EXPECT_EQ(Status().cx, 250) << "the crosshair moved at rest";
  EXPECT_EQ(Status().dx, 150);

  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_TRUE(RunUntil([] { return Status().bx == 1; })) << "A is no left button";
  const MouseRegisters shot = Status();
  EXPECT_EQ(shot.cx, 250);
  EXPECT_EQ(shot.dx, 150);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  ASSERT_TRUE(RunUntil([] { return Status().bx == 0; }));

  BiosFlushKeys();
  // A virtual pad reports its state as it is at each look: a press is held
  // until it is seen.
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  ASSERT_TRUE(RunUntil([] { return BiosKeyAvailable(); })) << "Start typed nothing out of play";
  pad.Button(SDL_CONTROLLER_BUTTON_START, false);
  RunTicks(1);
  EXPECT_EQ(BiosReadKey(), KeyEnter);
  EXPECT_FALSE(BiosKeyAvailable()) << "one key for one press";

  PlayCue(Cue::MissionStart);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
  ASSERT_TRUE(RunUntil([] { return Status().bx == 2; })) << "the left trigger did not hold the door";
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_TRUE(RunUntil([] { return Status().bx == 3; })) << "A did not shoot with the door held";
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  ASSERT_TRUE(RunUntil([] { return Status().bx == 0; }));
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  ASSERT_TRUE(RunUntil([] { return BiosKeyAvailable(); })) << "Start typed nothing in play";
  pad.Button(SDL_CONTROLLER_BUTTON_START, false);
  EXPECT_EQ(BiosReadKey(), KeyOfChar('p'));
  PlayCue(Cue::Failure);
  pad.Detach();
}

TEST_F(SdlPad, TheLastPadUsedCountsAndOnePulledOutLetsGo) {
  Pad first, second;
  ASSERT_NO_FATAL_FAILURE(first.Attach());
  ASSERT_NO_FATAL_FAILURE(second.Attach());
  first.Button(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_TRUE(RunUntil([] { return Status().bx == 1; })) << "the first pad's A";
  second.Button(SDL_CONTROLLER_BUTTON_B, true);  // out of play: Backspace, and the second pad in use
  ASSERT_TRUE(RunUntil([] { return Status().bx == 0; })) << "the first pad's A still held with the second in use";
  second.Button(SDL_CONTROLLER_BUTTON_B, false);
  second.Button(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_TRUE(RunUntil([] { return Status().bx == 1; })) << "the second pad's A";
  second.Detach();
  ASSERT_TRUE(RunUntil([] { return Status().bx == 0; })) << "the pad pulled out holds its button";
  // A pad plugged in while the game runs plays at once.
  Pad third;
  ASSERT_NO_FATAL_FAILURE(third.Attach());
  const int x = static_cast<int16_t>(Status().cx);
  third.Sticks(-1, 0, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return static_cast<int16_t>(Status().cx) < x - 20; })) << "the new pad's stick";
  third.Sticks(0, 0, 0, 0);
  first.Button(SDL_CONTROLLER_BUTTON_A, false);
  first.Detach();
  third.Detach();
}

}  // namespace
