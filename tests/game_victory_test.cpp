/*
 * Runs the victory screen alone on the headless host and compares what it shows with a separate
 * model of the motion. The hook given to RecordPages runs as a page is shown; there the tests read
 * positions, sounds or colour registers and press the key that ends the screen. The first page
 * comes before the fade-in and the loop's pages follow, so page 1 is the first frame of the loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "game/victory.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "input/keyboard.h"
#include "pc/dac.h"
#include "pc/pc_keys.h"
#include "pc/sound.h"
#include "pc/video.h"
#include "play/screen_state.h"
#include "support/game_fixtures.h"

namespace {

using platform::headless::MoveMouse;
using platform::headless::PressKey;
using platform::headless::SetButtons;

struct Position {
  int x, y;
  bool operator==(const Position&) const = default;
};
using Frame = std::array<Position, 3>;

// Where the three copies are drawn: before the fade-in, then in each frame of
// the loop, turning at the bounds before they are drawn.
std::vector<Frame> ExpectedFrames(int loopFrames) {
  struct B {
    int x, y, dx, dy;
  } b[3] = {{5, 5, 2, 1}, {7, 7, 2, 1}, {9, 9, 2, 1}};
  std::vector<Frame> frames = {Frame{{{5, 5}, {7, 7}, {9, 9}}}};
  for (int f = 0; f < loopFrames; ++f) {
    Frame frame;
    for (int i = 0; i < 3; ++i) {
      // A bound is tested before the copy is drawn and the step is added after, so the overshoot
      // is drawn once. From 5 in steps of 2, x is 57 in frame 27 and 59 in frame 28, where dx
      // becomes -2; frame 29 draws 57 again.
      if (b[i].x >= 58) b[i].dx = -2;
      if (b[i].x <= -2) b[i].dx = 2;
      if (b[i].y >= 160) b[i].dy = -1;
      if (b[i].y <= -2) b[i].dy = 1;
      frame[i] = {b[i].x, b[i].y};
      b[i].x += b[i].dx;
      b[i].y += b[i].dy;
    }
    frames.push_back(frame);
  }
  return frames;
}

class VictoryTest : public GameTest {
 protected:
  void SetUp() override {
    Restart({}, platform::headless::MsToNs(120000));
    StartScreenAndAssets();
    SetClip(2, 2, 315, 198);  // as play left it
    // Any value but 0 would do; it lets the test see that the screen sets the state back to 0.
    ScreenState = 6;
  }
};

TEST_F(VictoryTest, ThreeCopiesBounceFromTheirStartUntilAKey) {
  constexpr int LoopFrames = 400;
  std::vector<Frame> drawn;
  RecordPages([&] {
    Frame f;
    for (int i = 0; i < 3; ++i) {
      // The records have moved on since the copy was drawn, except before the fade-in.
      const bool moved = drawn.size() > 0;
      // Subtracting the step leads back to the drawn place: as frame 28 is shown, copy 1 already
      // stands at 57 with DX -2, and 57 + 2 is 59.
      f[i] = {Bouncer[i + 1].X - (moved ? Bouncer[i + 1].DX : 0), Bouncer[i + 1].Y - (moved ? Bouncer[i + 1].DY : 0)};
    }
    drawn.push_back(f);
    if (drawn.size() == 1) PressKey(0x1E61);  // typed during the fade-in: discarded
    if (drawn.size() == 100) SetButtons(1);   // a click does nothing
    if (drawn.size() == 101) SetButtons(0);
    // Page 0 precedes the loop, so the 401st page is frame 400.
    if (drawn.size() == LoopFrames + 1) PressKey(platform::KeyEnter);
  });
  const auto outcome = Run([] { VictoryScreen(); });
  ASSERT_TRUE(outcome.exited) << outcome.message;
  const std::vector<Frame> expected = ExpectedFrames(LoopFrames);
  ASSERT_EQ(drawn.size(), expected.size()) << "the key pressed as frame 400 was shown ends the screen";
  for (size_t f = 0; f < drawn.size(); ++f) ASSERT_EQ(drawn[f], expected[f]) << "frame " << f;
  EXPECT_EQ(drawn[1], drawn[0]) << "the first loop frame draws before it moves";
  EXPECT_EQ(drawn[26][2].x, 59) << "copy 3 turns at the right in the 26th frame";
  EXPECT_EQ(drawn[28][0].x, 59) << "copy 1 in the 28th";
  EXPECT_EQ(drawn[27][2].x, 57);

  // The pages show the copies where they were drawn, cut by the screen edges.
  for (size_t f = 0; f < Pages.size(); ++f) {
    // Starts as an empty box, so the first copy sets all four sides. The result spans the visible
    // part of the three copies: one at x 59 would reach column 331 and is cut to 319.
    Box want{320, 200, -1, -1, 1};
    for (const Position& p : expected[f]) {
      want.Left = std::min(want.Left, std::max(p.x, 0));
      want.Top = std::min(want.Top, std::max(p.y, 0));
      want.Right = std::max(want.Right, std::min(p.x + 272, 319));
      want.Bottom = std::max(want.Bottom, std::min(p.y + 52, 199));
    }
    const Box got = FindColour(Pages[f], fixture::VictorySprite);
    ASSERT_EQ(std::make_tuple(got.Left, got.Top, got.Right, got.Bottom),
              std::make_tuple(want.Left, want.Top, want.Right, want.Bottom))
        << "page " << f;
    // Picture and sprites together fill the page, so no pixel has any other colour.
    ASSERT_EQ(FindColour(Pages[f], fixture::Victory).Count + FindColour(Pages[f], fixture::VictorySprite).Count,
              64000);
  }

  EXPECT_EQ(ScreenState, 0);
  EXPECT_TRUE(KeyWaiting()) << "the key is left for the menu, which discards it";
  EXPECT_EQ(ClipRect.Left, 0);
  EXPECT_EQ(ClipRect.Right, 319);
  EXPECT_EQ(ClipRect.Bottom, 199);
  EXPECT_EQ(FindColour(platform::ScreenMemory(), 0).Count, 64000);
  EXPECT_EQ(BackPageInUse, 1);
  EXPECT_EQ(FindColour(DrawPage, 0).Count, 64000);
  const uint8_t* regs = platform::DacRegisters();
  EXPECT_TRUE(std::all_of(regs, regs + 768, [](uint8_t c) { return c == 0; }));
}

TEST_F(VictoryTest, TheFanfareComesWithThePictureAndAFireworkPopsAsEachCopyTurnsRight) {
  constexpr int LoopFrames = 200;
  std::vector<std::vector<platform::Cue>> cues;
  RecordPages([&] {
    cues.push_back(platform::headless::PageCues());
    if (cues.size() == LoopFrames + 1) PressKey(platform::KeyEnter);
  });
  ASSERT_TRUE(Run([] { VictoryScreen(); }).exited);
  const std::vector<Frame> frames = ExpectedFrames(LoopFrames);
  ASSERT_EQ(cues.size(), frames.size());
  EXPECT_EQ(cues[0], std::vector<platform::Cue>{platform::Cue::Victory});
  int pops = 0;
  for (size_t f = 1; f < frames.size(); ++f) {
    std::vector<platform::Cue> want;
    for (const Position& p : frames[f])
      if (p.x == 59) want.push_back(platform::Cue::Firework);
    pops += static_cast<int>(want.size());
    EXPECT_EQ(cues[f], want) << "page " << f;
  }
  // The way from 59 to -3 and back takes 62 frames, so copy 3 pops in frames 26, 88 and 150, and
  // copies 2 and 1 follow one and two frames later.
  EXPECT_EQ(pops, 9) << "each copy turns at the right three times in 200 frames";
}

TEST_F(VictoryTest, TheScreenStartsBlackAndFadesInTheVictoryColours) {
  std::vector<bool> blackAtPage;
  RecordPages([&] {
    const uint8_t* regs = platform::DacRegisters();
    blackAtPage.push_back(std::all_of(regs, regs + 768, [](uint8_t c) { return c == 0; }));
    // No page is shown during the fade, so the second page is the first one in colour. Its
    // registers stand at level 60, not at the menu's 63.
    if (blackAtPage.size() == 2) {
      EXPECT_TRUE(RegistersAt(VictoryPalette.Rgb, 60));
      PressKey(platform::KeyEnter);
    }
  });
  ASSERT_TRUE(Run([] { VictoryScreen(); }).exited);
  ASSERT_EQ(blackAtPage.size(), 2u);
  EXPECT_TRUE(blackAtPage[0]);
  EXPECT_FALSE(blackAtPage[1]);
}

}  // namespace
