/*
 * Runs the mission one frame at a time with a scripted pointer and buttons, then checks the game
 * state, the sounds started and the pixels shown. Tests set up globals such as TimeLeft,
 * TargetsLeft, DoorState and CrowdSlot, call Frame, and read the same globals back along with the
 * returned page. The expected values depend on the order inside UpdateFrame: a shot is settled
 * first, people are drawn where they stand, and only then do they step and meet the door.
 * PrevButtons carries over from frame to frame and through ResetMission, so tests that need a
 * fresh press set it to 0 themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "input/delay.h"
#include "input/number_text.h"
#include "pc/random.h"
#include "pc/sound.h"
#include "play/catalogue.h"
#include "play/crowd.h"
#include "play/frame.h"
#include "play/popups.h"
#include "support/game_fixtures.h"

namespace {

using platform::headless::MoveMouse;
using platform::headless::SetButtons;

class FrameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartScreenAndAssets();
    PrepareMission(1000, 20, 1, {Child});
    // The list is rebuilt each time a page is shown, so after Frame it holds that frame's cues
    // only, and an empty string means silence.
    platform::headless::OnPageShown([this] {
      cues.clear();
      for (platform::Cue cue : platform::headless::PageCues())
        cues += (cues.empty() ? "" : " ") + std::string(platform::CueName(cue));
    });
  }
  // The names of the cues that the last frame started, in order.
  std::string cues;
  // One frame with the pointer and the buttons as given, and its wait as the
  // run loop has it (the driver holds a press until the next tick); the shown
  // page.
  std::vector<uint8_t> Frame(int x, int y, uint16_t buttons) {
    // The input has to be in place before UpdateFrame reads it. The page is copied before the
    // wait, so it belongs to the same frame as the state and cues a test checks.
    MoveMouse(x, y);
    SetButtons(buttons);
    UpdateFrame();
    std::vector<uint8_t> page = ScreenNow();
    WaitHundredths(5);
    return page;
  }
};

std::string PopupText(int slot) { return std::string(ScorePopup[slot].Text.View()); }

TEST_F(FrameTest, ShootingEachKind) {
  // The saved record is put back after the loop. The checks in the loop are EXPECT and not ASSERT,
  // so a failure cannot skip that step and leave the crosshair blank.
  const Sprite crosshair = Crosshair;
  Crosshair = Sprite{};  // so that the burst under the pointer can be seen
  struct Case {
    PersonKind kind;
    int timeChange, targetChange;
    const char* popup;
    const char* cues;
  };
  // A shot at a child or woman costs 250 and at staff 500. A saboteur or raider costs no time and
  // takes one from the quota.
  const Case cases[] = {
      {Child, -250, 0, "- 250", "shot hit_innocent"},     {Saboteur, 0, -1, "SUPER", "shot hit_saboteur"},
      {Woman, -250, 0, "- 250", "shot hit_innocent"},     {Scientist, -500, 0, "- 500", "shot hit_staff"},
      {Technician, -500, 0, "- 500", "shot hit_staff"},   {Raider, 0, -1, "SUPER", "shot hit_raider"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.kind});
    // ResetMission empties the slots, so it must come before PlacePerson. It keeps PrevButtons,
    // which would otherwise still hold the last case's press and stop this one from counting as a
    // shot.
    ResetMission();
    TimeLeft = 1000;
    TargetsLeft = 20;
    PrevButtons = 0;
    PlacePerson(1, c.kind, 100, 2);
    const std::vector<uint8_t> page = Frame(110, 140, 1);
    // For the child: 1000 - 250 - 1 = 749.
    EXPECT_EQ(TimeLeft, 1000 + c.timeChange - 1) << "the frame's tick comes on top";
    EXPECT_EQ(TargetsLeft, 20 + c.targetChange);
    EXPECT_EQ(ScorePopup[1].Active, 1);
    EXPECT_EQ(ScorePopup[1].X, 100) << "the pop-up starts at the person, not at the pointer";
    EXPECT_EQ(PopupText(1), c.popup);
    EXPECT_EQ(cues, c.cues);
    EXPECT_EQ(BurstX, 110);
    EXPECT_EQ(BurstY, 140);
    EXPECT_EQ(BurstFrame, 2) << "frame 1 of the burst is already drawn";
    // Burst frame 1 is 10 by 10 and centred on the pointer: columns 110 - 5 = 105 to 114, rows 140
    // - 5 = 135 to 144.
    const Box burst = FindColour(page, fixture::Burst0 + 1);
    EXPECT_EQ(burst.Left, 105);
    EXPECT_EQ(burst.Top, 135);
    EXPECT_EQ(burst.Right, 114);
    EXPECT_EQ(burst.Bottom, 144);
    EXPECT_EQ(FindColour(page, fixture::Kind0 + c.kind, 100, 123, 136, 167).Count, 0) << "the hit person is not drawn";
    EXPECT_EQ(CrowdSlot[1].Active, 1) << "the emptied slot is refilled in the same frame";
    // The newcomer stands at a spawn position beyond either edge, which tells it from the person
    // placed at 100.
    EXPECT_TRUE(CrowdSlot[1].X <= -37 || CrowdSlot[1].X >= 320);
  }
  Crosshair = crosshair;
}

TEST_F(FrameTest, TheDoorZoneWithTheDoorClosedHalfOpenAndOpen) {
  enum Door { Closed, Half, Open };
  struct Case {
    PersonKind kind;
    Door door;
    bool removed;
    int timeChange;
    const char* popup;
    const char* cues;  // the door's own: opening when half open
  };
  // Children and women pass in every door state. Staff are let in, for 50, only when the door is
  // fully open. Saboteurs and raiders get through in all three states and cost 500, or 750 when it
  // is fully open, so half open counts as closed for everyone.
  const Case cases[] = {
      {Child, Closed, false, 0, "", ""},
      {Child, Half, false, 0, "", "door_open"},
      {Child, Open, false, 0, "", ""},
      {Woman, Closed, false, 0, "", ""},
      {Woman, Half, false, 0, "", "door_open"},
      {Woman, Open, false, 0, "", ""},
      {Scientist, Closed, false, 0, "", ""},
      {Scientist, Half, false, 0, "", "door_open"},
      {Scientist, Open, true, 50, "+ 50", "walk_in"},
      {Technician, Closed, false, 0, "", ""},
      {Technician, Half, false, 0, "", "door_open"},
      {Technician, Open, true, 50, "+ 50", "walk_in"},
      {Saboteur, Closed, true, -500, "- 500", "alarm"},
      {Saboteur, Half, true, -500, "- 500", "door_open alarm"},
      {Saboteur, Open, true, -750, "- 750", "alarm_open"},
      {Raider, Closed, true, -500, "- 500", "alarm"},
      {Raider, Half, true, -500, "- 500", "door_open alarm"},
      {Raider, Open, true, -750, "- 750", "alarm_open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " door " << c.door);
    ResetMission();
    TimeLeft = 1000;
    TargetsLeft = 20;
    // The right button held since the frame before makes the door open now;
    // pressed in this frame, half open.
    DoorState = c.door == Open ? 1 : 0;
    PlacePerson(1, c.kind, 130, 5);  // walks to 135, the zone's first column
    // The pointer is kept away from the people and the door, and the left button stays up, so
    // nothing but the door can remove anyone.
    const std::vector<uint8_t> page = Frame(250, 50, c.door == Closed ? 0 : 2);
    EXPECT_EQ(DoorState, c.door == Closed ? 0 : c.door == Half ? 1 : 2);
    // Unlike a shot, the door leaves the slot empty for the rest of the frame, so Active and the
    // last X can still be read.
    EXPECT_EQ(CrowdSlot[1].Active, c.removed ? 0 : 1);
    EXPECT_EQ(CrowdSlot[1].X, 135);
    // For a saboteur at the open door: 1000 - 750 - 1 = 249.
    EXPECT_EQ(TimeLeft, 1000 + c.timeChange - 1);
    EXPECT_EQ(TargetsLeft, 20) << "only a shot takes from the quota";
    EXPECT_EQ(cues, c.cues);
    EXPECT_EQ(ScorePopup[1].Active, c.removed ? 1 : 0);
    if (c.removed) {
      EXPECT_EQ(PopupText(1), c.popup);
      EXPECT_EQ(ScorePopup[1].X, 135);
    }
    // People are drawn first and moved afterwards, so the page shows 130 while the slot already
    // says 135.
    EXPECT_EQ(FindColour(page, fixture::Kind0 + c.kind).Left, 130) << "drawn where it stood before the step";
  }
}

// Attackers reach the closed door, the invited walk in through the open one:
// each kind in the same eight columns.
TEST_F(FrameTest, TheDoorZoneIsEightColumnsWhateverTheKindsWidth) {
  // The range begins and ends outside the zone, so both of its edges are tested.
  for (int x = 128; x <= 150; ++x) {
    for (PersonKind kind : {Saboteur, Raider, Scientist, Technician}) {
      const bool invited = kind == Scientist || kind == Technician;
      ResetMission();
      TimeLeft = 1000;
      DoorState = invited ? 1 : 0;  // held since the frame before: open now
      // One column short at speed 1, so the person stands exactly at x when the door is checked.
      PlacePerson(1, kind, static_cast<int16_t>(x - 1), 1);
      Frame(250, 50, invited ? 2 : 0);
      // Both ends belong to the zone: 142 - 135 + 1 = 8 columns.
      const bool inZone = x >= 135 && x <= 142;
      EXPECT_EQ(CrowdSlot[1].Active, inZone ? 0 : 1) << "kind " << int{kind} << " at " << x;
    }
  }
}

TEST_F(FrameTest, TheDoorOpensOneStepPerFrameAndClosesAtOnce) {
  // With no slots in play, nobody can reach the door and add an alarm or walk-in cue.
  SlotCount = 0;
  const struct {
    uint16_t buttons;
    uint8_t state;
    uint8_t colour;  // the frame drawn at 135, 121, or 0 for none
    // Each row starts from the state the row before left, so their order matters. Bit 2 is the
    // right button: while it is down the state climbs 0, 1, 2 and stays there, and letting go
    // drops it to 0 from any height.
    const char* cues;
  } steps[] = {{2, 1, fixture::Door1, "door_open"}, {2, 2, fixture::Door2, ""}, {3, 2, fixture::Door2, ""},
               {0, 0, 0, "door_close"},             {1, 0, 0, ""},            {3, 1, fixture::Door1, "door_open"},
               {2, 2, fixture::Door2, ""},          {1, 0, 0, "door_close"}};
  for (const auto& s : steps) {
    const std::vector<uint8_t> page = Frame(250, 50, s.buttons);
    EXPECT_EQ(DoorState, s.state);
    EXPECT_EQ(cues, s.cues) << "the door's sounds come as it starts to open and as it shuts";
    // The half-open frame's last column is the open frame's first on the sheet.
    const Box half = FindColour(page, fixture::Door1), open = FindColour(page, fixture::Door2);
    if (s.colour == fixture::Door1) {
      // The half-open frame is 45 columns wide from 135. Its own colour fills 44 of them, 135 to
      // 178, and the shared column at 179 shows the open frame's colour for 49 rows. The fully
      // open frame is only 44 wide and ends at 178.
      EXPECT_EQ(half.Count, 44 * 49);
      EXPECT_EQ(half.Left, 135);
      EXPECT_EQ(half.Top, 121);
      EXPECT_EQ(half.Bottom, 169);
      EXPECT_EQ(open.Left, 179) << "45 columns";
      EXPECT_EQ(open.Count, 49);
    } else if (s.colour == fixture::Door2) {
      EXPECT_EQ(open.Count, 44 * 49);
      EXPECT_EQ(open.Left, 135);
      EXPECT_EQ(open.Top, 121);
      EXPECT_EQ(open.Right, 178);
      EXPECT_EQ(half.Count, 0);
    } else {
      EXPECT_EQ(half.Count + open.Count, 0);
    }
  }
}

TEST_F(FrameTest, AShotFiresOnlyWhenTheLeftButtonGoesDown) {
  struct Case {
    const char* name;
    // Bit 1 is the left button and bit 2 the right. In 2, 3, 3 the left bit first appears in frame
    // 1, so that is the only shot; in 3, 2, 3 it goes away and returns, so frames 0 and 2 both
    // fire.
    std::vector<uint16_t> buttons;  // per frame
    std::vector<int> shotFrames;
  };
  const Case cases[] = {
      {"held", {1, 1, 1}, {0}},
      {"pressed twice", {1, 0, 1}, {0, 2}},
      {"left while the right is held", {2, 3, 3}, {1}},
      {"both at once", {3, 3}, {0}},
      {"left after the right alone", {0, 2, 1}, {2}},
      {"right only", {2, 2, 0}, {}},
      {"left let go while the right stays", {3, 2, 3}, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared once per case and not per frame, because the frames of a case must see each other's
    // buttons.
    PrevButtons = 0;
    std::vector<int> shots;
    for (size_t f = 0; f < c.buttons.size(); ++f) {
      // A new saboteur and a full quota in every frame make each shot show as 19, whatever the
      // frames before did.
      ResetMission();
      TargetsLeft = 20;
      PlacePerson(1, Saboteur, 100, 2);
      Frame(110, 140, c.buttons[f]);
      if (TargetsLeft == 19) shots.push_back(static_cast<int>(f));
      EXPECT_EQ(PrevButtons, c.buttons[f]);
    }
    EXPECT_EQ(shots, c.shotFrames);
  }
}

TEST_F(FrameTest, TheHitBoxIsTheSpritesColumnsAndRows123To167Exclusive) {
  struct Case {
    int x, y;
    bool hit;
  };
  // A saboteur (36 columns) at X = 100.
  const Case cases[] = {{100, 140, true},  {135, 140, true},  {99, 140, false}, {136, 140, false},
                        {120, 124, true},  {120, 166, true},  {120, 123, false}, {120, 167, false}};
  // The saboteur covers X to X + 35, so columns 100 and 135 are hit while 99 and 136 are missed.
  // Rows 123 and 167 lie just outside, which leaves 124 to 166.
  for (const Case& c : cases) {
    ResetMission();
    PrevButtons = 0;
    TargetsLeft = 20;
    PlacePerson(1, Saboteur, 100, 2);
    Frame(c.x, c.y, 1);
    EXPECT_EQ(TargetsLeft == 19, c.hit) << c.x << "," << c.y;
    EXPECT_EQ(cues, c.hit ? "shot hit_saboteur" : "shot") << "a miss sounds too, at " << c.x << "," << c.y;
  }
}

TEST_F(FrameTest, TheClocksLastSecondsTick) {
  SlotCount = 0;
  struct Case {
    // The value before the frame takes its one off. The sound follows the value after that: 101
    // becomes 100 and ticks, while 100 becomes 99 and is silent. Reaching 0 or 120 makes no sound.
    int before;
    bool tick;
  };
  // The clock counts frames, about eighteen a second: a tick every twenty
  // of the last hundred.
  const Case cases[] = {{102, false}, {101, true}, {100, false}, {81, true},  {61, true}, {41, true},
                        {21, true},   {22, false}, {91, false},   {2, false}, {1, false},  {121, false}, {-5, false}};
  for (const Case& c : cases) {
    TimeLeft = static_cast<int16_t>(c.before);
    Frame(250, 50, 0);
    EXPECT_EQ(cues, c.tick ? "tick" : "") << "from " << c.before;
  }
}

TEST_F(FrameTest, NegativeXIsComparedSigned) {
  PrevButtons = 0;
  TargetsLeft = 20;
  PlacePerson(1, Saboteur, -30, 2);  // columns -30..5 on the page
  // The last column is -30 + 35 = 5, exactly under the pointer. Read as unsigned, -30 would be a
  // huge column and the shot would miss.
  Frame(5, 140, 1);
  EXPECT_EQ(TargetsLeft, 19);
  ResetMission();
  PrevButtons = 0;
  // Here the last column is -37 + 35 = -2, left of the pointer at 2. The quota is still 19 from
  // the first shot, so an unchanged 19 means a miss.
  PlacePerson(1, Saboteur, -37, 2);  // just entered: columns -37..-2
  Frame(2, 140, 1);
  EXPECT_EQ(TargetsLeft, 19) << "a person who has just entered cannot be hit";
}

TEST_F(FrameTest, OfOverlappingPeopleOnlyTheOneDrawnOnTopIsHit) {
  SlotCount = 3;
  PrevButtons = 0;
  TimeLeft = 1000;
  TargetsLeft = 20;
  PlacePerson(1, Child, 100, 2);
  PlacePerson(2, Woman, 104, 2);
  PlacePerson(3, Saboteur, 108, 2);
  // It would cover columns 100 to 137 if it were drawn. The search for its colour further down
  // stops at 141, because the woman's shared last column is at 104 + 38 = 142.
  PlacePerson(4, Scientist, 100, 2);  // above SlotCount: not in play
  const std::vector<uint8_t> page = Frame(120, 140, 1);
  EXPECT_EQ(TargetsLeft, 19);
  // Only the frame's own tick is gone: the child and the woman under the same pointer cost
  // nothing. The slots are tried from the highest down and a shot ends at its first hit.
  EXPECT_EQ(TimeLeft, 999);
  EXPECT_EQ(CrowdSlot[1].Active, 1);
  EXPECT_EQ(CrowdSlot[1].X, 102);
  EXPECT_EQ(CrowdSlot[2].X, 106);
  EXPECT_EQ(CrowdSlot[4].X, 100) << "slots above SlotCount are left alone";
  // The woman's last column is the scientist's first on the sheet.
  EXPECT_EQ(FindColour(page, fixture::Kind0 + Scientist, 0, 0, 141, 199).Count, 0);
  // Slot 2 lies over slot 1 on the page and in the scan.
  EXPECT_EQ(page[160 * 320 + 110], fixture::Kind0 + Woman);

  PrevButtons = 0;
  // The shot saboteur's slot was filled again in the same frame, so it is switched off and put out
  // of play before the second shot.
  CrowdSlot[3].Active = 0;
  SlotCount = 2;
  Frame(120, 140, 1);
  EXPECT_EQ(TimeLeft, 999 - 250 - 1) << "then the woman in slot 2 is hit";
  EXPECT_EQ(CrowdSlot[1].X, 104) << "and the child in slot 1 is not";
}

TEST_F(FrameTest, ATargetAboutToReachTheDoorCanStillBeShot) {
  PrevButtons = 0;
  TimeLeft = 1000;
  TargetsLeft = 20;
  // Its step would take it to 136, inside the door zone, while its columns 132 to 167 already lie
  // under the pointer.
  PlacePerson(1, Saboteur, 132, 4);
  Frame(140, 140, 1);
  EXPECT_EQ(TargetsLeft, 19);
  EXPECT_EQ(TimeLeft, 999) << "no penalty: it was shot before its step";
}

TEST_F(FrameTest, APersonWhoReachedTheDoorIsGoneAndCannotBeShot) {
  PlacePerson(1, Saboteur, 130, 5);
  Frame(250, 50, 0);
  ASSERT_EQ(CrowdSlot[1].Active, 0);
  TargetsLeft = 20;
  // Spawning draws random numbers, so a changed seed shows that the slot got a new person in the
  // second frame and not in the first.
  const uint32_t seed = platform::RandSeed();
  Frame(140, 140, 1);
  EXPECT_EQ(TargetsLeft, 20);
  EXPECT_NE(platform::RandSeed(), seed) << "the slot is refilled one frame later";
  EXPECT_EQ(CrowdSlot[1].Active, 1);
}

TEST_F(FrameTest, ClockQuotaBurstAndCrosshair) {
  SlotCount = 1;
  PrevButtons = 0;
  TimeLeft = 3;
  TargetsLeft = 20;
  PlacePerson(1, Child, 100, 2);
  std::vector<uint8_t> page = Frame(110, 160, 1);
  // The clock is signed and goes below zero within the frame, which is still drawn to the end.
  ASSERT_EQ(TimeLeft, 3 - 250 - 1);
  EXPECT_TRUE(ShowsText(page.data(), 265, 182, 93, "-248")) << "the clock after penalty and tick";
  EXPECT_TRUE(ShowsText(page.data(), 125, 182, 93, "20"));
  EXPECT_TRUE(ShowsText(page.data(), 100, 120, 44, "- 250"));
  // The burst grows about the hit point in the three frames after the hit.
  for (int f = 2; f <= 4; ++f) {
    // The pointer moves away, so the burst must stay at the hit point. Frame f is 10 * f pixels
    // square: for f = 2 it covers columns 100 to 119 and rows 150 to 169.
    page = Frame(200, 60, 0);
    const Box b = FindColour(page, static_cast<uint8_t>(fixture::Burst0 + f));
    EXPECT_EQ(b.Left, 110 - 5 * f);
    EXPECT_EQ(b.Top, 160 - 5 * f);
    EXPECT_EQ(b.Right, 110 + 5 * f - 1);
    EXPECT_EQ(b.Bottom, 160 + 5 * f - 1);
  }
  EXPECT_EQ(BurstFrame, 0);
  page = Frame(200, 60, 0);
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(FindColour(page, static_cast<uint8_t>(fixture::Burst0 + f)).Count, 0);
  // The crosshair's pixel (15, 15) is on the pointer.
  const Box cross = FindColour(page, fixture::Crosshair);
  // The left edge is 200 - 15 = 185 and the right edge 185 + 32 - 1 = 216; the top is 60 - 15 = 45
  // and the bottom 45 + 31 - 1 = 75. The pixel under the pointer is the transparent one, so the
  // street shows through.
  EXPECT_EQ(cross.Left, 185);
  EXPECT_EQ(cross.Top, 45);
  EXPECT_EQ(cross.Right, 216);
  EXPECT_EQ(cross.Bottom, 75);
  EXPECT_EQ(page[60 * 320 + 200], fixture::Street);
  // Near the edge it is cut at the mission's clip rectangle.
  page = Frame(2, 198, 0);
  const Box cut = FindColour(page, fixture::Crosshair);
  // Uncut, the crosshair would reach from column -13 to row 213.
  EXPECT_EQ(cut.Left, 2);
  EXPECT_EQ(cut.Bottom, 198);
}

TEST_F(FrameTest, TheFirstFrameOfAMissionSpawnsEveryoneAndDrawsNobody) {
  SlotCount = 5;
  for (uint8_t& k : EnabledKinds) k = 1;
  const std::vector<uint8_t> page = Frame(250, 50, 0);
  for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(CrowdSlot[slot].Active, 1);
  for (int slot = 6; slot <= 15; ++slot) EXPECT_EQ(CrowdSlot[slot].Active, 0);
  // The people spawned in this frame stand beyond the edges, so none of the six colours may
  // appear.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(FindColour(page, static_cast<uint8_t>(fixture::Kind0 + k)).Count, 0);
}

TEST_F(FrameTest, ResetMissionClearsMovingStateOnly) {
  for (int slot = 1; slot <= 15; ++slot) PlacePerson(slot, Woman, 10, 1);
  StartPopup(5, 0);
  DoorState = 2;
  BurstFrame = 3;
  // These four get values other than zero, so a reset that cleared one of them would be noticed.
  // Keeping PrevButtons means that a button held through the reset does not count as a new press.
  PrevButtons = 1;
  TimeLeft = 77;
  TargetsLeft = 6;
  SlotCount = 9;
  ResetMission();
  for (int slot = 1; slot <= 15; ++slot) EXPECT_EQ(CrowdSlot[slot].Active, 0);
  for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(ScorePopup[slot].Active, 0);
  EXPECT_EQ(DoorState, 0);
  EXPECT_EQ(BurstFrame, 0);
  EXPECT_EQ(PrevButtons, 1);
  EXPECT_EQ(TimeLeft, 77);
  EXPECT_EQ(TargetsLeft, 6);
  EXPECT_EQ(SlotCount, 9);
}

}  // namespace
