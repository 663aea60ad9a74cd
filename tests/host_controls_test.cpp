// The door key, the toggled door and the pads' buttons as the driver's two
// buttons and the BIOS's keys; the sticks' aim in page pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/common/controls.h"
#include "host/common/pad_aim.h"
#include "pc/pc_keys.h"

namespace {

using namespace platform;

// One thing a player does, and the driver's buttons after it.
enum class Act { Start, End, KeyDown, KeyRepeat, KeyUp, RightDown, RightUp, LeftDown, LeftUp, TouchDoorDown,
                 TouchDoorUp, LetGo };
struct Step {
  Act act;
  uint16_t buttons;  // expected after it
  bool typed = false;  // for KeyDown and KeyRepeat: whether the host must type the key
};

struct Script {
  const char* what;
  DoorMode mode;
  std::vector<Step> steps;
};

void Play(const Script& script) {
  SCOPED_TRACE(script.what);
  Controls c;
  c.SetDoorMode(script.mode);
  int n = 0;
  for (const Step& step : script.steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    bool door = true;
    switch (step.act) {
      case Act::Start: c.NoteCue(Cue::MissionStart); break;
      case Act::End: c.NoteCue(Cue::Failure); break;
      case Act::KeyDown: door = c.DoorKeyDown(false); break;
      case Act::KeyRepeat: door = c.DoorKeyDown(true); break;
      case Act::KeyUp: c.DoorKeyUp(); break;
      case Act::RightDown: c.Door(SourceMouse, true); break;
      case Act::RightUp: c.Door(SourceMouse, false); break;
      case Act::LeftDown: c.Shoot(SourceMouse, true); break;
      case Act::LeftUp: c.Shoot(SourceMouse, false); break;
      case Act::TouchDoorDown: c.Door(SourceTouch, true); break;
      case Act::TouchDoorUp: c.Door(SourceTouch, false); break;
      case Act::LetGo: c.ReleaseAll(); break;
    }
    if (step.act == Act::KeyDown || step.act == Act::KeyRepeat) {
      EXPECT_EQ(!door, step.typed) << (step.typed ? "the key is a key here" : "the key holds the door here");
    }
    EXPECT_EQ(c.Buttons(), step.buttons);
  }
}

TEST(Controls, TheDoorKeyHoldsTheDoorOnlyInPlay) {
  const Script scripts[] = {
      {"in the menu the key is typed and holds nothing", DoorMode::Hold,
       {{Act::KeyDown, 0, true}, {Act::KeyRepeat, 0, true}, {Act::KeyUp, 0}}},
      {"in play it holds the door while down, repeats too, and is never typed", DoorMode::Hold,
       {{Act::Start, 0}, {Act::KeyDown, 2, false}, {Act::KeyRepeat, 2, false}, {Act::LeftDown, 3},
        {Act::LeftUp, 2}, {Act::KeyUp, 0}}},
      {"the key or the right button: either holds the door", DoorMode::Hold,
       {{Act::Start, 0}, {Act::RightDown, 2}, {Act::KeyDown, 2, false}, {Act::RightUp, 2}, {Act::KeyUp, 0}}},
      {"a press in play lets go of the door when released after play", DoorMode::Hold,
       {{Act::Start, 0}, {Act::KeyDown, 2, false}, {Act::End, 2}, {Act::KeyRepeat, 2, false}, {Act::KeyUp, 0},
        {Act::KeyDown, 0, true}}},
      {"a press before play stays a key when play begins under it", DoorMode::Hold,
       {{Act::KeyDown, 0, true}, {Act::Start, 0}, {Act::KeyRepeat, 0, true}, {Act::KeyUp, 0},
        {Act::KeyDown, 2, false}}},
      {"no key held after the window lost the keyboard", DoorMode::Hold,
       {{Act::Start, 0}, {Act::KeyDown, 2, false}, {Act::LeftDown, 3}, {Act::LetGo, 0}, {Act::KeyUp, 0}}},
  };
  for (const Script& s : scripts) Play(s);
}

TEST(Controls, ToggledDoorOpensOnOnePressAndClosesOnTheNext) {
  const Script scripts[] = {
      {"the key: press opens, release keeps it open, press again closes", DoorMode::Toggle,
       {{Act::Start, 0}, {Act::KeyDown, 2, false}, {Act::KeyRepeat, 2, false}, {Act::KeyUp, 2},
        {Act::LeftDown, 3}, {Act::LeftUp, 2}, {Act::KeyDown, 0, false}, {Act::KeyUp, 0}}},
      {"the right button and the Door button toggle the same door", DoorMode::Toggle,
       {{Act::Start, 0}, {Act::RightDown, 2}, {Act::RightUp, 2}, {Act::TouchDoorDown, 0}, {Act::TouchDoorUp, 0},
        {Act::KeyDown, 2, false}, {Act::KeyUp, 2}, {Act::RightDown, 0}, {Act::RightUp, 0}}},
      {"the door closes when play ends, and is shut when play begins", DoorMode::Toggle,
       {{Act::Start, 0}, {Act::KeyDown, 2, false}, {Act::KeyUp, 2}, {Act::End, 0}, {Act::Start, 0}}},
      {"out of play the right button is a button as it was", DoorMode::Toggle,
       {{Act::RightDown, 2}, {Act::RightUp, 0}, {Act::KeyDown, 0, true}, {Act::KeyUp, 0}}},
      {"holding mode is unchanged by toggle's rules", DoorMode::Hold,
       {{Act::Start, 0}, {Act::RightDown, 2}, {Act::RightUp, 0}}},
  };
  for (const Script& s : scripts) Play(s);
}

TEST(Controls, PadButtonsInPlayAndElsewhere) {
  const uint16_t KeyP = KeyOfChar('p'), KeySpace = KeyOfChar(' ');
  const struct {
    PadButton button;
    PadPress inPlay, elsewhere;
  } cases[] = {
      {PadA, {true, false, 0}, {true, false, 0}},
      {PadRightTrigger, {true, false, 0}, {true, false, 0}},
      {PadB, {false, true, 0}, {false, false, KeyBackspace}},
      {PadLeftShoulder, {false, true, 0}, {false, false, KeySpace}},
      {PadRightShoulder, {false, true, 0}, {false, false, KeySpace}},
      {PadLeftTrigger, {false, true, 0}, {false, false, KeySpace}},
      {PadStart, {false, false, KeyP}, {false, false, KeyEnter}},
      {PadBack, {false, false, KeyEscape}, {false, false, KeyEscape}},
      {PadX, {false, false, 0}, {false, false, KeySpace}},
      {PadOther, {false, false, 0}, {false, false, KeySpace}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    for (bool inPlay : {true, false}) {
      const PadPress want = inPlay ? c.inPlay : c.elsewhere;
      const PadPress got = PadPressOf(c.button, inPlay);
      EXPECT_EQ(got.shoots, want.shoots) << (inPlay ? "in play" : "elsewhere");
      EXPECT_EQ(got.door, want.door) << (inPlay ? "in play" : "elsewhere");
      EXPECT_EQ(got.key, want.key) << (inPlay ? "in play" : "elsewhere");
    }
  }
}

// What the pad's presses do to the driver's buttons and the keys, in play.
TEST(Controls, PadHeldButtonsBecomeTheDriversButtonsAndKeys) {
  Controls c;
  c.NoteCue(Cue::MissionStart);
  c.PadButtons(PadLeftTrigger);
  EXPECT_EQ(c.Buttons(), 2) << "the trigger holds the door";
  c.PadButtons(PadLeftTrigger | PadB);
  c.PadButtons(PadB);
  EXPECT_EQ(c.Buttons(), 2) << "B still holds it";
  c.PadButtons(PadB | PadA);
  EXPECT_EQ(c.Buttons(), 3) << "A shoots with the door open";
  c.PadButtons(PadStart);
  EXPECT_EQ(c.Buttons(), 0);
  c.PadButtons(0);
  c.PadButtons(PadBack);
  EXPECT_EQ(c.KeysTyped(), (std::vector<uint16_t>{KeyOfChar('p'), KeyEscape})) << "once a press, not while held";
  EXPECT_TRUE(c.KeysTyped().empty());
  // A mouse and a pad at once: the left button is held while either holds it.
  c.Shoot(SourceMouse, true);
  c.PadButtons(PadA);
  c.Shoot(SourceMouse, false);
  EXPECT_EQ(c.Buttons(), 1);
  c.PadButtons(0);
  EXPECT_EQ(c.Buttons(), 0);
  // Toggle: the pad's door buttons are one source; a second one pressed while
  // the first is held is no new press.
  c.SetDoorMode(DoorMode::Toggle);
  c.PadButtons(PadB);
  c.PadButtons(PadB | PadLeftShoulder);
  c.PadButtons(0);
  EXPECT_EQ(c.Buttons(), 2) << "open after one press";
  c.PadButtons(PadLeftTrigger);
  c.PadButtons(0);
  EXPECT_EQ(c.Buttons(), 0) << "shut after the next";
}

// The changes a machine hands to the driver later: every value the buttons
// took, in order, so that a tap taken in one look at the host is a click.
TEST(Controls, EveryChangeIsKeptForTheDriverInOrder) {
  Controls c;
  EXPECT_TRUE(c.TakeChanges().empty()) << "nothing held, nothing changed";
  c.Shoot(SourceMouse, true);
  c.Shoot(SourceMouse, false);
  EXPECT_EQ(c.TakeChanges(), (std::vector<uint16_t>{1, 0})) << "a tap: its press and its release";
  EXPECT_TRUE(c.TakeChanges().empty()) << "taken once";
  c.Shoot(SourceMouse, true);
  c.Shoot(SourceTouch, true);
  c.Shoot(SourceMouse, false);
  EXPECT_EQ(c.TakeChanges(), (std::vector<uint16_t>{1})) << "a second source holding the button changes nothing";
  c.NoteCue(Cue::MissionStart);
  c.PadButtons(PadA | PadB);
  EXPECT_EQ(c.TakeChanges(), (std::vector<uint16_t>{3})) << "a pad's buttons pressed at once are one change";
  c.SetDoorMode(DoorMode::Toggle);
  EXPECT_EQ(c.TakeChanges(), (std::vector<uint16_t>{1})) << "the door toggled, and not yet pressed";
  c.ReleaseAll();
  EXPECT_EQ(c.TakeChanges(), (std::vector<uint16_t>{0}));
}

TEST(Controls, SettingsWordsReadBack) {
  for (DoorKey key : {DoorKey::None, DoorKey::Space, DoorKey::Shift, DoorKey::Ctrl, DoorKey::Alt})
    EXPECT_EQ(DoorKeyNamed(DoorKeyName(key)), key) << DoorKeyName(key);
  for (DoorMode mode : {DoorMode::Hold, DoorMode::Toggle}) EXPECT_EQ(DoorModeNamed(DoorModeName(mode)), mode);
  for (const char* bad : {"", "Space", "space ", "tab", "toggled"}) {
    EXPECT_FALSE(DoorKeyNamed(bad)) << bad;
    EXPECT_FALSE(DoorModeNamed(bad)) << bad;
  }
}

TEST(PadAim, DeadZoneAndSpeedGrowingWithDeflection) {
  EXPECT_EQ(PadSpeed(0), 0);
  EXPECT_EQ(PadSpeed(PadDeadZone), 0) << "the dead zone's edge still rests";
  EXPECT_NEAR(PadSpeed(PadDeadZone + 1e-9), PadSlowest, 1e-3) << "just past it the crosshair creeps";
  EXPECT_EQ(PadSpeed(1), PadFastest);
  EXPECT_EQ(PadSpeed(1.5), PadFastest) << "a stick reading past its range";
  double before = 0;
  for (double d = PadDeadZone + 0.05; d <= 1; d += 0.05) {
    EXPECT_GT(PadSpeed(d), before) << d;
    before = PadSpeed(d);
  }
  // Half way is slow enough for a careful aim: the speed grows faster late.
  EXPECT_LT(PadSpeed(0.6), PadFastest / 3);
}

// Steps of a 60th of a second, as a window's frames come.
struct Moved {
  int x = 0, y = 0, steps = 0;
};
Moved Push(PadAim& aim, const PadSticks& sticks, double seconds) {
  Moved m;
  for (; m.steps * (1.0 / 60) < seconds - 1e-9; ++m.steps) {
    int dx = 0, dy = 0;
    aim.Step(sticks, 1.0 / 60, dx, dy);
    m.x += dx;
    m.y += dy;
  }
  return m;
}

TEST(PadAim, FlicksCrossTheStreetAndTouchesMoveOnePixel) {
  PadAim aim;
  const Moved flick = Push(aim, {1, 0, 0, 0}, 0.8);
  EXPECT_GE(flick.x, 300) << "a full push crosses the street in under a second";
  EXPECT_EQ(flick.y, 0);
  const Moved rest = Push(aim, {0.15, -0.1, 0.1, 0.17}, 5);
  EXPECT_EQ(rest.x, 0) << "a pad resting in its dead zones never moves the crosshair";
  EXPECT_EQ(rest.y, 0);
  // The fine stick: a fixed slow speed whatever its deflection, pixels adding
  // up from fractions.
  for (double push : {0.3, 1.0}) {
    PadAim fine;
    const Moved m = Push(fine, {0, 0, 0, push}, 1);
    EXPECT_NEAR(m.y, PadFine, 1) << push;
    EXPECT_EQ(m.x, 0);
  }
  PadAim touch;
  int dx = 0, dy = 0;
  Moved first = Push(touch, {-0.25, 0, 0, 0}, 0.2);
  EXPECT_EQ(first.x, -2) << "a touch past the dead zone creeps";
  // The fraction left over is dropped at rest: no pixel appears later.
  EXPECT_FALSE(touch.Step({0, 0, 0, 0}, 1.0 / 60, dx, dy));
  EXPECT_EQ(dx, 0);
  // A stall gives no leap across the street.
  PadAim stalled;
  ASSERT_TRUE(stalled.Step({1, 0, 0, 0}, 3.0, dx, dy));
  EXPECT_LE(dx, PadFastest / 10);
}

}  // namespace
