/*
 * Plays the failure screen on the headless machine and checks its recorded pages in order: a
 * shaking copy of the last frame, that frame at rest, a picture, then a loop of frames that waits
 * for a click on one of two buttons. FailureTest::Begin sets up a lost mission with a known last
 * frame and random seed, and the tests steer pointer and buttons by the number of pages shown.
 * Page indices are counted from FirstPicture, so a change in the length of the shake moves all of
 * them.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <vector>

#include "game/failure.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "input/mouse.h"
#include "pc/dac.h"
#include "pc/heap.h"
#include "pc/random.h"
#include "pc/video.h"
#include "play/catalogue.h"
#include "play/frame.h"
#include "play/screen_state.h"
#include "support/game_fixtures.h"

namespace {

using platform::headless::At;
using platform::headless::MoveMouse;
using platform::headless::MsToNs;
using platform::headless::NowNs;
using platform::headless::SetButtons;

using Page = std::vector<uint8_t>;

// The screen's shake and the test's replay of it both start here. Whether all nine shifts turn up
// within 75 pages depends on this value.
constexpr uint32_t Seed = 4242;
constexpr size_t FirstPicture = 76;  // 75 shaken pages, the settled one, then the picture
constexpr int Mission = 3;

// Values run from 1 to 250, never 0, so black uncovered by a shift cannot pass for picture. The
// nine shifts change the sum by nine different amounts, from 0 to 2 * 3 + 2 * 7 = 20, so no two of
// them look alike.
uint8_t FramePixel(int x, int y) { return static_cast<uint8_t>(1 + (x * 3 + y * 7) % 250); }

class FailureTest : public GameTest {
 protected:
  // A negative untilMs is handed on as -1, not converted to nanoseconds; cases that leave the
  // screen waiting need a real limit to end.
  void Begin(int64_t untilMs = -1) {
    Restart({}, untilMs < 0 ? -1 : MsToNs(untilMs));
    StartScreenAndAssets();
    PrepareMission(1500, 75, 8, {Saboteur, Scientist});
    TimeLeft = -4;
    TargetsLeft = 12;
    ScreenState = Mission;
    // The last frame of the mission, every pixel telling where it was.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) DrawPage[y * 320 + x] = FramePixel(x, y);
    // Seeded after the mission is prepared. Nothing may draw a random number between here and the
    // shake, or the replay in the test falls out of step.
    platform::SetRandSeed(Seed);
    // Below both buttons, which end at row 96, so nothing is lit or clicked until a test moves the
    // pointer.
    MoveMouse(160, 150);
  }
  // Once `page` pages have been shown: pointer to (x, y), left button down,
  // and up again 200 ms later.
  void ClickAt(size_t page, int x, int y, std::function<void()> also = nullptr) {
    // The recorder calls this after ClickAt has returned, so the arguments are captured by value.
    // The extra action runs at every page, before the test for the click.
    RecordPages([=, this] {
      if (also) also();
      if (Pages.size() != page) return;
      MoveMouse(x, y);
      SetButtons(1);
      At(NowNs() + MsToNs(200), [] { SetButtons(0); });
    });
  }
  platform::headless::Outcome Failure() { return Run([] { FailureScreen(); }); }
};

TEST_F(FailureTest, TheLastFrameShakesCutAtThePageEdgesThenSettles) {
  Begin();
  ClickAt(FirstPicture + 3, 60, 90);
  const auto outcome = Failure();
  ASSERT_TRUE(outcome.exited) << outcome.message;
  ASSERT_GT(Pages.size(), FirstPicture);
  platform::SetRandSeed(Seed);
  std::set<std::pair<int, int>> shifts;
  for (size_t i = 0; i < 75; ++i) {
    // The horizontal shift is drawn before the vertical one; swapping them would pair the same
    // random numbers differently.
    const int dx = platform::Random(3), dy = platform::Random(3);
    shifts.insert({dx, dy});
    // Rows above dy and columns left of dx stay 0. With a shift of 2,1 the frame's first pixel
    // lands at (2, 1), and its last two columns and last row fall off the page.
    Page expected(PageBytes, 0);
    for (int y = dy; y < 200; ++y)
      for (int x = dx; x < 320; ++x) expected[y * 320 + x] = FramePixel(x - dx, y - dy);
    ASSERT_EQ(Pages[i], expected) << "page " << i << " shifted by " << dx << "," << dy;
  }
  EXPECT_EQ(shifts.size(), 9u) << "every shift of 0..2 by 0..2";
  Page settled(PageBytes);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) settled[y * 320 + x] = FramePixel(x, y);
  EXPECT_EQ(Pages[75], settled);
}

TEST_F(FailureTest, ThePictureShowsTheClockAndQuotaAsTheyStood) {
  Begin();
  ClickAt(FirstPicture + 3, 60, 90);
  Failure();
  for (size_t i = FirstPicture; i < Pages.size(); ++i) {
    EXPECT_TRUE(ShowsText(Pages[i].data(), 265, 182, 93, "-4")) << i;
    EXPECT_TRUE(ShowsText(Pages[i].data(), 125, 182, 93, "12")) << i;
  }
  EXPECT_EQ(TimeLeft, -4);
  EXPECT_EQ(TargetsLeft, 12);
}

TEST_F(FailureTest, TheButtons) {
  struct Case {
    int x, y;
    uint16_t buttons;
    int state;  // 11: the screen still waits
    uint8_t skip;
    uint8_t lit;  // colour drawn at the button, 0 for none
  };
  // The edges that still act are columns 23 to 111 and 204 to 292, rows 82 to 96. A button lights
  // whenever the pointer is on it, but acts only on the left button alone; resting on the
  // right-hand one already sets SkipBriefing.
  const Case cases[] = {
      {23, 82, 1, 0, 0, fixture::MenuLit},        {111, 96, 1, 0, 0, fixture::MenuLit},
      {22, 90, 1, 11, 0, 0},                      {60, 97, 1, 11, 0, 0},
      {60, 90, 3, 11, 0, fixture::MenuLit},       {60, 90, 2, 11, 0, fixture::MenuLit},
      {204, 82, 1, Mission, 1, fixture::RetryLit}, {292, 96, 1, Mission, 1, fixture::RetryLit},
      {293, 90, 1, 11, 0, 0},                     {250, 81, 1, 11, 0, 0},
      {250, 90, 3, 11, 1, fixture::RetryLit},     {250, 90, 0, 11, 1, fixture::RetryLit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " buttons " << c.buttons);
    Begin(15000);
    RecordPages([&] {
      // The picture has just been shown, so the first frame of the loop, at index FirstPicture +
      // 1, is the one that sees this input. The release one page later lets a click that is waited
      // out finish.
      if (Pages.size() == FirstPicture + 1) {
        MoveMouse(c.x, c.y);
        SetButtons(c.buttons);
      }
      if (Pages.size() == FirstPicture + 2) SetButtons(0);
    });
    const auto outcome = Failure();
    EXPECT_EQ(outcome.exited, c.state != 11) << outcome.message;
    EXPECT_EQ(ScreenState, c.state);
    EXPECT_EQ(SkipBriefing, c.skip);
    ASSERT_GT(Pages.size(), FirstPicture + 1);
    const Page& frame = Pages[FirstPicture + 1];
    EXPECT_EQ(FindColour(frame, fixture::MenuLit).Count > 0, c.lit == fixture::MenuLit);
    EXPECT_EQ(FindColour(frame, fixture::RetryLit).Count > 0, c.lit == fixture::RetryLit);
  }
}

TEST_F(FailureTest, AButtonHeldAtTheStartActsAtOnceAndIsWaitedOut) {
  Begin();
  MoveMouse(250, 90);
  SetButtons(1);
  At(MsToNs(9000), [] { SetButtons(0); });
  RecordPages();
  const auto outcome = Failure();
  ASSERT_TRUE(outcome.exited) << outcome.message;
  EXPECT_EQ(ScreenState, Mission);
  EXPECT_EQ(SkipBriefing, 1);
  // Indices 0 to 75 for the shake and the settled page, the picture, and one frame: 78 pages. The
  // held button does not shorten the shake.
  EXPECT_EQ(Pages.size(), FirstPicture + 2) << "one frame of the loop";
  // The release at 9000 ms plus 1080 ms gives a bound of 10080 ms, which a fade started before the
  // release would miss.
  EXPECT_GT(outcome.ns, MsToNs(9000 + 20 * 54)) << "the fade out comes after the release";
}

TEST_F(FailureTest, RestingOnRetryThenClickingMenuLeavesSkipBriefingSet) {
  Begin();
  ClickAt(FirstPicture + 6, 60, 90, [this] {
    // The pointer rests on the right-hand button for a few frames without a press, which is enough
    // to set the flag.
    if (Pages.size() == FirstPicture + 2) MoveMouse(250, 90);
  });
  ASSERT_TRUE(Failure().exited);
  EXPECT_EQ(ScreenState, 0);
  EXPECT_EQ(SkipBriefing, 1) << "the menu clears it when it is entered";
}

// Letter j of a page: where its colour begins.
std::pair<int, int> LetterAt(const Page& page, int j) {
  // Each letter has a colour of its own in the fixture, so its box is found even among the other
  // letters.
  const Box b = FindColour(page, static_cast<uint8_t>(fixture::Letter0 + j));
  return {b.Left, b.Top};
}

TEST_F(FailureTest, TheLettersWaveAndSwingAndASecondVisitGoesOnWithTheWave) {
  // The click after the 70th frame of the loop is seen in the 71st.
  constexpr int Frames = 71;
  // 76 pages, the picture and 71 frames make 148 for one visit.
  constexpr size_t PerVisit = FirstPicture + 1 + Frames;
  Begin();
  std::array<uint8_t, 14> heights = LetterYStart;
  std::vector<std::array<uint8_t, 14>> drawnHeights;
  int visits = 0;
  size_t visitStart = 0;
  RecordPages([&] {
    // Counted from the start of the current visit, so the same condition clicks once in each. At
    // 147 pages the picture and 70 frames have been shown.
    const size_t shown = Pages.size() - visitStart;
    if (shown == PerVisit - 1) {
      MoveMouse(60, 90);
      SetButtons(1);
      At(NowNs() + MsToNs(200), [] { SetButtons(0); });
    }
  });
  const auto outcome = Run([&] {
    for (visits = 1; visits <= 2; ++visits) {
      visitStart = Pages.size();
      // The first visit leaves through the menu button, with the state at 0 and the pointer still
      // on that button, so both are put back.
      ScreenState = Mission;
      MoveMouse(160, 150);
      FailureScreen();
    }
  });
  ASSERT_TRUE(outcome.exited) << outcome.message;
  ASSERT_EQ(Pages.size(), 2 * PerVisit);
  for (int visit = 0; visit < 2; ++visit) {
    const size_t base = visit * PerVisit + FirstPicture;
    // The first picture: WaveX 30, the heights as they stand.
    for (int j = 1; j <= 13; ++j)
      ASSERT_EQ(LetterAt(Pages[base], j), std::make_pair(30 + LetterX[j], int{heights[j]}))
          << "visit " << visit << " letter " << j;
    int waveX = 30;
    for (int frame = 1; frame <= Frames; ++frame) {
      // The direction turns every 30 frames: from 30 up to 90 at frame 30, back to 30 at frame 60,
      // then up to 52 at frame 71. Each visit starts from 30 again, while the heights carry over.
      waveX += (frame - 1) / 30 % 2 == 0 ? 2 : -2;
      for (int j = 1; j <= 13; ++j)
        ASSERT_EQ(LetterAt(Pages[base + frame], j), std::make_pair(waveX + LetterX[j], int{heights[j]}))
            << "visit " << visit << " frame " << frame << " letter " << j;
      for (int j = 1; j <= 12; ++j) heights[j] = heights[j + 1];
      // Copies the first height after the shift, not the one that was shifted out, so from then on
      // the first and last letters stand level and the heights repeat every 12 frames.
      heights[13] = heights[1];
    }
  }
  EXPECT_EQ(LetterY, heights);
  EXPECT_NE(heights, LetterYStart) << "the second visit did not start from the stored table";
}

TEST_F(FailureTest, LeavesTheScreenBlackAndTheCaptureFreed) {
  Begin();
  ClickAt(FirstPicture + 2, 60, 90);
  ASSERT_TRUE(Failure().exited);
  // 64000 is the whole 320 by 200 page. Pixels and colour registers are checked apart, since
  // either one alone could make the screen look black.
  EXPECT_EQ(FindColour(platform::ScreenMemory(), 0).Count, 64000);
  EXPECT_EQ(BackPageInUse, 1);
  EXPECT_EQ(FindColour(DrawPage, 0).Count, 64000);
  const uint8_t* regs = platform::DacRegisters();
  for (int i = 0; i < 768; ++i) ASSERT_EQ(regs[i], 0);
  EXPECT_EQ(ScreenCapture.Data, nullptr);
  EXPECT_EQ(platform::HeapBlocksHeld(), 38u) << "the catalogue and the back page";
}

}  // namespace
