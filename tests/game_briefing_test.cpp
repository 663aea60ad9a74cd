/*
 * Runs the mission briefing on the headless machine and compares the pages it shows, byte for
 * byte, with pages composed here from the same lines. BriefingTest fills BriefingLines and runs
 * ShowBriefing; ExpectedSlide reads that same global array afterwards, so it has to be called
 * after Show. Buttons and keys are injected from the page recorder's callback, which ties them to
 * a number of pages shown and not to a time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/briefing.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "play/editions.h"
#include "play/missions.h"
#include "support/game_fixtures.h"

namespace {

using platform::headless::At;
using platform::headless::MsToNs;
using platform::headless::NowNs;
using platform::headless::PressKey;
using platform::headless::SetButtons;

using Page = std::vector<uint8_t>;

// The pages the slide shows: each step draws the lines already shown centred
// and the sliding line at its x; lastLine stops after that line's slide. The
// page of the whole text comes last.
std::vector<Page> ExpectedSlide(int lastLine = BriefingLineCount) {
  std::vector<Page> pages;
  auto compose = [](int line, int16_t x) {
    Page page(PageBytes, 0);
    auto add = [&page](int16_t px, int k) {
      // Lines lie 10 rows apart and each is rendered on a page of its own, so OR-ing them onto the
      // zeroed page merges them without one erasing another.
      const Page text = RenderText(px, static_cast<int16_t>(10 * k), BriefingColour, BriefingLines[k]);
      for (size_t i = 0; i < page.size(); ++i) page[i] |= text[i];
    };
    for (int k = 1; k < line; ++k) add(static_cast<int16_t>((320 - 6 * BriefingLines[k].Length) / 2), k);
    if (line <= BriefingLineCount) add(x, line);
    return page;
  };
  for (int line = 1; line <= lastLine; ++line) {
    const int length = BriefingLines[line].Length;
    if (length == 0) continue;
    const int target = (320 - 6 * length) / 2;
    // A line of 14 characters is 84 wide, so it starts just off the left edge at -84 and its
    // target is 118. It is drawn at -84, -74 and so on up to 116, which makes 21 pages; the exact
    // place 118 first appears on the page after those.
    int x = -6 * length;
    do {
      pages.push_back(compose(line, static_cast<int16_t>(x)));
      x += 10;
    } while (x < target);
  }
  // A line number past the end makes compose centre every line and slide none, whatever lastLine
  // is, so back() is the whole text for ExpectedSlide(2) too.
  pages.push_back(compose(BriefingLineCount + 1, 0));
  return pages;
}

class BriefingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartScreenAndAssets();
  }
  // The briefing of a mission, as the mission state shows it.
  platform::headless::Outcome Show(int mission) {
    return Run([mission] {
      UseTextFont();
      // ShowBriefing is given no text, so the global lines are filled first, counted from 1.
      for (int k = 1; k <= BriefingLineCount; ++k) BriefingLines[k].Assign(Editions[0].Briefing[mission][k]);
      ShowBriefing();
    });
  }
};

TEST_F(BriefingTest, LinesSlideInOneByOneAndEmptyLinesTakeNoTime) {
  RecordPages();
  const auto outcome = Show(6);
  ASSERT_TRUE(outcome.exited) << outcome.message;
  EXPECT_TRUE(RegistersAt(MissionPalette.Rgb, 63));
  const std::vector<Page> expected = ExpectedSlide();
  ASSERT_EQ(Pages.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(Pages[i], expected[i]) << "page " << i;
  // Rows 9 and 11..18 stay blank; line 19 ends at its centred place.
  const Page& last = Pages.back();
  EXPECT_EQ(FindColour(last, BriefingColour, 0, 91, 319, 99).Count, 0);
  EXPECT_EQ(FindColour(last, BriefingColour, 0, 111, 319, 189).Count, 0);
  // The cell of a 14-character line starts at 118, and its first ink is expected one pixel further
  // right, at 119.
  EXPECT_EQ(FindColour(last, BriefingColour, 0, 191, 319, 199).Left, (320 - 6 * 14) / 2 + 1);
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(BriefingTest, AfterAWonMissionTheSlideIsCutTwoPixelsInsideTheEdge) {
  for (bool mission : {false, true}) {
    SCOPED_TRACE(mission);
    Restart();
    StartScreenAndAssets();
    if (mission) SetClip(2, 2, 315, 198);
    RecordPages();
    Show(6);
    const std::vector<Page> expected = ExpectedSlide();
    ASSERT_EQ(Pages.size(), expected.size());
    // Counts ink in columns 0 and 1. The unclipped pass must find some there, or the zero of the
    // clipped pass would prove nothing.
    int edgeInk = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(Pages[i], expected[i]) << "page " << i;
      edgeInk += FindColour(Pages[i], BriefingColour, 0, 0, 1, 199).Count;
    }
    if (mission) {
      EXPECT_EQ(edgeInk, 0);
    } else {
      EXPECT_GT(edgeInk, 0);
    }
  }
}

TEST_F(BriefingTest, AButtonShowsTheWholeTextAtOnceAndIsWaitedOut) {
  int64_t released = 0;
  RecordPages([&] {
    if (Pages.size() == 30) {
      SetButtons(1);
      released = NowNs() + MsToNs(300);
      At(released, [] { SetButtons(0); });
    }
  });
  const auto outcome = Show(1);
  ASSERT_TRUE(outcome.exited) << outcome.message;
  // Page 30 is in the slide of line 2 (lines 1 and 2 take 18 steps each).
  const std::vector<Page> upToLine2 = ExpectedSlide(2);
  ASSERT_EQ(Pages.size(), 31u) << "the final page follows at once";
  for (size_t i = 0; i < 30; ++i) EXPECT_EQ(Pages[i], upToLine2[i]) << i;
  EXPECT_EQ(Pages[30], upToLine2.back()) << "the whole text";
  EXPECT_GE(outcome.ns, released) << "returns once the button is up";
  EXPECT_EQ(MouseButtons(), 0);
}

TEST_F(BriefingTest, AKeyLetsTheSlidingLineArriveThenShowsAllAndIsDiscarded) {
  RecordPages([&] {
    if (Pages.size() == 30) PressKey(0x3920);
  });
  const auto outcome = Show(1);
  ASSERT_TRUE(outcome.exited) << outcome.message;
  // Page 30 is in the slide of line 2 (lines 1 and 2 take 18 steps each).
  const std::vector<Page> upToLine2 = ExpectedSlide(2);
  ASSERT_EQ(Pages.size(), upToLine2.size());
  for (size_t i = 0; i + 1 < upToLine2.size(); ++i) EXPECT_EQ(Pages[i], upToLine2[i]) << i;
  EXPECT_EQ(Pages.back(), upToLine2.back()) << "the whole text";
  EXPECT_FALSE(KeyWaiting()) << "the key does not start play";
}

}  // namespace
