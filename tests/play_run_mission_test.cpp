/*
 * Plays whole missions through RunMission on the headless platform and checks how they end, what
 * they show and how they pause. A test sets up the mission, the mouse and any timed input, then
 * calls Play, which returns only once the mission is over; input for the middle of a mission must
 * therefore be scheduled with At beforehand. The result is 2 for a win and 1 for a loss or an
 * abandoned mission. Recorded pages count the street shown before the fade-in as well as one page
 * for each frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "pc/dac.h"
#include "pc/mouse.h"
#include "pc/pc_keys.h"
#include "pc/video.h"
#include "play/catalogue.h"
#include "play/frame.h"
#include "play/run_mission.h"
#include "play/screen_state.h"
#include "support/game_fixtures.h"

namespace {

using platform::headless::At;
using platform::headless::MoveMouse;
using platform::headless::MsToNs;
using platform::headless::PressKey;
using platform::headless::SetButtons;

using platform::KeyDown;
using platform::KeyEscape;
constexpr uint16_t KeyP = platform::KeyOfChar('P'), Keyp = platform::KeyOfChar('p');

class RunMissionTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartScreenAndAssets();
  }
  // The result stays 0 if RunMission never returns, which no test here expects. A run that did not
  // exit normally is reported, but the test goes on.
  uint8_t Play() {
    uint8_t result = 0;
    const auto outcome = Run([&] { result = RunMission(); });
    EXPECT_TRUE(outcome.exited) << outcome.message;
    return result;
  }
};

// One unit of time and one target: the single frame brings both to 0, and the win takes precedence
// over the clock.
TEST_F(RunMissionTest, AWinInTheFrameTheClockRunsOut) {
  PrepareMission(1, 1, 1, {Child});
  PlacePerson(1, Saboteur, 100, 2);
  MoveMouse(110, 160);
  SetButtons(1);
  SkipBriefing = 1;
  RecordPages();
  EXPECT_EQ(Play(), 2);
  EXPECT_EQ(TimeLeft, 0);
  EXPECT_EQ(TargetsLeft, 0);
  EXPECT_EQ(SkipBriefing, 0) << "a won mission clears SkipBriefing";
  ASSERT_EQ(Pages.size(), 2u) << "the street before the fade-in, then one frame: none after the win";
  EXPECT_TRUE(ShowsText(Pages[1].data(), 100, 120, 44, "SUPER")) << "the last frame is shown";
}

TEST_F(RunMissionTest, AZeroLengthClickBetweenFramesShootsOnce) {
  // The door step reads the buttons before the shot step in the same frame:
  // both must see a press that was already let go. The fade-in takes about
  // 1.15 s: the tap comes in play.
  PrepareMission(20, 2, 1, {Child});
  PlacePerson(1, Saboteur, 100, 2);
  MoveMouse(130, 140);
  SkipBriefing = 1;
  // Press and release happen in one callback, so no frame can find the button still down; the shot
  // has to come from the remembered press.
  At(MsToNs(1500), [] {
    SetButtons(1);
    SetButtons(0);
  });
  EXPECT_EQ(Play(), 1) << "the clock runs out with one target left";
  EXPECT_EQ(TargetsLeft, 1) << "the tap shot the saboteur, once";
  EXPECT_EQ(DoorState, 0);
}

TEST_F(RunMissionTest, TheClockRunningOutLoses) {
  PrepareMission(3, 5, 1, {Child});
  SkipBriefing = 1;
  RecordPages();
  EXPECT_EQ(Play(), 1);
  EXPECT_EQ(TimeLeft, 0);
  // The street page and three frames, one for each unit of time.
  EXPECT_EQ(Pages.size(), 4u);
  EXPECT_EQ(SkipBriefing, 1) << "a lost mission leaves it";
}

TEST_F(RunMissionTest, EscapeAbandonsUnlessTheSameFrameMetTheQuota) {
  // The two rounds differ only in whether a target stands under the held button. Restart gives the
  // second a fresh state.
  for (bool lastTarget : {false, true}) {
    SCOPED_TRACE(lastTarget);
    Restart();
    StartScreenAndAssets();
    PrepareMission(1000, 1, 1, {Child});
    if (lastTarget) PlacePerson(1, Saboteur, 100, 2);
    MoveMouse(110, 140);
    SetButtons(1);
    At(MsToNs(100), [] { PressKey(KeyEscape); });  // during the fade-in
    RecordPages();
    EXPECT_EQ(Play(), lastTarget ? 2 : 1);
    EXPECT_EQ(LastKey, 27);
    // The Escape waits through the fade-in and takes effect after one full frame, so the clock has
    // dropped from 1000 to 999.
    EXPECT_EQ(TimeLeft, 999);
    EXPECT_EQ(Pages.size(), 2u);
  }
}

TEST_F(RunMissionTest, KeysTypedBeforeTheMissionAreDiscarded) {
  PrepareMission(3, 5, 1, {Child});
  PressKey(KeyEscape);
  EXPECT_EQ(Play(), 1);
  EXPECT_EQ(TimeLeft, 0) << "the Escape typed before was not read";
  // Had the Escape been kept, the mission would have ended after one frame with TimeLeft at 2 and
  // LastKey at 27.
  EXPECT_EQ(LastKey, 0);
}

TEST_F(RunMissionTest, FadesInOverTheBareStreetAndSetsThePlayArea) {
  PrepareMission(2, 5, 1, {Child});
  MoveMouse(0, 0);
  std::vector<bool> black;
  // The callback notes for each recorded page whether all 768 colour registers (256 colours of
  // three) are zero, so the street must be put up while the palette is still black.
  RecordPages([&] {
    const uint8_t* regs = platform::DacRegisters();
    bool allBlack = true;
    for (int i = 0; i < 768; ++i) allBlack = allBlack && regs[i] == 0;
    black.push_back(allBlack);
  });
  EXPECT_EQ(Play(), 1);
  ASSERT_EQ(Pages.size(), 3u);
  EXPECT_EQ(FindColour(Pages[0], fixture::Street).Count, 64000) << "only the street during the fade-in";
  EXPECT_TRUE(black[0]);
  EXPECT_FALSE(black[1]);
  EXPECT_TRUE(RegistersAt(MissionPalette.Rgb, 60));
  EXPECT_EQ(ClipRect.Left, 2);
  EXPECT_EQ(ClipRect.Top, 2);
  EXPECT_EQ(ClipRect.Right, 315);
  EXPECT_EQ(ClipRect.Bottom, 198);
  // The pointer was left at 0, 0, outside the play area, and has been pushed to its nearest
  // corner. The limits still hold after the mission, as the move to 400, 400 shows.
  EXPECT_EQ(platform::MouseDriverX(), 2);
  EXPECT_EQ(platform::MouseDriverY(), 2);
  MoveMouse(400, 400);
  EXPECT_EQ(platform::MouseDriverX(), 315);
  EXPECT_EQ(platform::MouseDriverY(), 198);
  EXPECT_EQ(BackPageInUse, 1);
}

// The state of the game at one moment, as the pause tests collect it while RunMission is running.
struct Sample {
  int64_t ms;
  bool paused;
  int sign;  // pause-sign pixels on the screen
  int16_t timeLeft;
  uint8_t lastKey;
};

// Takes a sample every 10 ms from 2.5 s to 8 s, so a test can look back on a pause it could not
// watch from outside Play. A pause is recognised by PauseBackup holding data.
class PauseTest : public RunMissionTest {
 protected:
  void SetUp() override {
    RunMissionTest::SetUp();
    PrepareMission(1000, 5, 3, {Child});
    MoveMouse(200, 50);
    for (int64_t ms = 2500; ms <= 8000; ms += 10)
      At(MsToNs(ms), [this, ms] {
        // The rectangle includes both its edges: 133 columns by 38 rows, the 5054 pixels a fully
        // shown sign must have.
        const Box sign = FindColour(platform::ScreenMemory(), fixture::Pause, 94, 75, 226, 112);
        samples.push_back({ms, PauseBackup.Data != nullptr, sign.Count, TimeLeft, LastKey});
      });
  }
  // The first and last sample times while paused.
  std::pair<int64_t, int64_t> PausedSpan() const {
    int64_t first = -1, last = -1;
    for (const Sample& s : samples)
      if (s.paused) {
        if (first < 0) first = s.ms;
        last = s.ms;
      }
    return {first, last};
  }
  std::vector<Sample> samples;
};

TEST_F(PauseTest, PBlinksTheSignFreezesPlayAndPResumesWithThePointerPutBack) {
  // Play frames begin after the fade-in, about 2.4 s in.
  At(MsToNs(3000), [] { PressKey(KeyP); });
  At(MsToNs(4000), [] { MoveMouse(250, 150); });
  At(MsToNs(4300), [] { PressKey(KeyEscape); });  // swallowed by the pause
  At(MsToNs(4400), [] { PressKey(0x1E61); });     // 'a', swallowed too
  At(MsToNs(5500), [] { PressKey(Keyp); });
  At(MsToNs(7000), [] { PressKey(KeyEscape); });
  EXPECT_EQ(Play(), 1);
  EXPECT_EQ(LastKey, 27);

  const auto [first, last] = PausedSpan();
  ASSERT_GT(first, 3000);
  // 70 ms leaves room for one frame of 55 ms and one sampling step of 10 ms.
  EXPECT_LE(first, 3000 + 70) << "the key is read after the frame in which it arrived";
  EXPECT_GT(last, 5500) << "Escape and other keys do not end the pause";
  EXPECT_LE(last, 5500 + 670) << "P is read within a blink";

  // The sign blinks, 0.6 s shown and 0.6 s hidden, and nothing else moves.
  std::vector<int64_t> changes;
  int16_t frozenClock = -1;
  // Starting from hidden, the first change recorded is the sign appearing; every later one is a
  // blink.
  bool shown = false;
  for (const Sample& s : samples) {
    if (!s.paused) continue;
    if (frozenClock < 0) frozenClock = s.timeLeft;
    EXPECT_EQ(s.timeLeft, frozenClock) << "at " << s.ms;
    EXPECT_TRUE(s.sign == 0 || s.sign == 133 * 38) << s.sign;
    if ((s.sign != 0) != shown) {
      shown = s.sign != 0;
      changes.push_back(s.ms);
    }
  }
  ASSERT_GE(changes.size(), 4u);
  for (size_t i = 1; i < changes.size(); ++i) {
    // Samples are 10 ms apart, so a phase of 600 ms can measure as 590.
    EXPECT_GE(changes[i] - changes[i - 1], 590);
    EXPECT_LE(changes[i] - changes[i - 1], 670);
  }

  // After the pause: the key that ended it is not kept, play goes on, and the
  // pointer is where it was when the pause began.
  bool checkedAfter = false;
  for (const Sample& s : samples)
    if (s.ms > last && s.ms < 7000 && !checkedAfter) {
      // The pause began with a capital P and ended with a small one, so 'P' here shows that the
      // ending key was not stored.
      EXPECT_EQ(s.lastKey, 'P');
      checkedAfter = true;
    }
  EXPECT_TRUE(checkedAfter);
  EXPECT_LT(samples.back().timeLeft, frozenClock);
  EXPECT_EQ(platform::MouseDriverX(), 200);
  EXPECT_EQ(platform::MouseDriverY(), 50);
  EXPECT_EQ(PauseBackup.Data, nullptr);
}

// The arrow key arrives as two codes, 0 and then 80, and 80 is also the code of 'P'. It needs two
// reads where P needs one, both to start the pause and to end it.
TEST_F(PauseTest, TheDownArrowPausesAndResumesLikeP) {
  At(MsToNs(3000), [] { PressKey(KeyDown); });
  At(MsToNs(4500), [] { PressKey(KeyDown); });
  At(MsToNs(7000), [] { PressKey(KeyEscape); });
  EXPECT_EQ(Play(), 1);
  const auto [first, last] = PausedSpan();
  // Frames last one timer tick (55 ms): the second code is read a frame later
  // than P would be.
  EXPECT_GE(first, 3000 + 55) << "two codes, read in two frames";
  EXPECT_LE(first, 3000 + 130);
  EXPECT_GT(last, 4500 + 500) << "0 at one look, 80 ('P') at the next";
  // During the pause keys are looked at once per blink, so the two codes can take two blinks:
  // twice the 670 ms allowed for P.
  EXPECT_LE(last, 4500 + 1340);
}

}  // namespace
