/*
 * Checks the score pop-ups: the text made from a score change, the choice of slot, the rise and
 * the cut at the left edge. Each test calls StartPopup, which fills an entry of the shared
 * ScorePopup array, then reads that entry back or lets DrawPopups draw and move it. Slots count
 * from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "gfx/screen.h"
#include "play/popups.h"
#include "support/game_fixtures.h"

namespace {

class PopupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartScreenAndAssets();
    PrepareMission(1000, 20, 1, {Child});
  }
};

std::string Text(int slot) { return std::string(ScorePopup[slot].Text.View()); }

// A text holds at most five characters, so 1000 reads "+ 100". Zero gives a word, not a number.
TEST_F(PopupTest, TextsOfTheScoreChanges) {
  const struct {
    int16_t value;
    const char* text;
  } cases[] = {{0, "SUPER"}, {-250, "- 250"}, {-500, "- 500"}, {50, "+ 50"}, {-750, "- 750"},
               {1000, "+ 100"}, {-1, "- 1"}, {7, "+ 7"}};
  for (const auto& c : cases) {
    // Freeing slot 1 makes every case land there again.
    ScorePopup[1].Active = 0;
    StartPopup(-4, c.value);
    EXPECT_EQ(Text(1), c.text) << c.value;
    EXPECT_EQ(ScorePopup[1].X, -4);
    EXPECT_EQ(ScorePopup[1].Y, 120);
  }
}

TEST_F(PopupTest, FivePopupsAtMostTheLowestFreeSlotFirst) {
  for (int i = 1; i <= 6; ++i) StartPopup(static_cast<int16_t>(10 * i), static_cast<int16_t>(i));
  for (int slot = 1; slot <= 5; ++slot) {
    EXPECT_EQ(ScorePopup[slot].Active, 1);
    EXPECT_EQ(ScorePopup[slot].X, 10 * slot);
  }
  EXPECT_EQ(Text(5), "+ 5") << "the sixth was dropped, nothing replaced";
  int active = 0;
  for (int slot = 1; slot <= PopupSlots; ++slot) active += ScorePopup[slot].Active;
  EXPECT_EQ(active, 5) << "six starts leave five pop-ups, however many slots there are";

  DrawPopups();
  DrawPopups();
  ScorePopup[3].Active = 0;
  StartPopup(99, 0);
  EXPECT_EQ(ScorePopup[3].X, 99);
  EXPECT_EQ(ScorePopup[3].Y, 120) << "a reused slot starts afresh";
  // Two draws at 2 rows each have taken slot 1 from 120 to 116.
  EXPECT_EQ(ScorePopup[1].Y, 116);
}

TEST_F(PopupTest, APopupRisesForTwentyFiveFramesThenFrees) {
  StartPopup(150, 50);
  for (int frame = 0; frame < 25; ++frame) {
    ASSERT_EQ(ScorePopup[1].Active, 1) << frame;
    UsePage(2);
    ClearPage(0);
    DrawPopups();
    const Box ink = FindColour(DrawPage, 44);
    // A draw paints at Y and then takes 2 off it; the ink begins one row below Y. Frame 24 is
    // painted at 72, and the step to 70 frees the slot.
    EXPECT_EQ(ink.Top, 120 - 2 * frame + 1) << frame;
    EXPECT_TRUE(ShowsText(DrawPage, 150, static_cast<int16_t>(120 - 2 * frame), 44, "+ 50"));
  }
  EXPECT_EQ(ScorePopup[1].Active, 0);
  EXPECT_EQ(ScorePopup[1].Y, 70);
  ClearPage(0);
  DrawPopups();
  EXPECT_EQ(FindColour(DrawPage, 44).Count, 0);
}

TEST_F(PopupTest, APopupAtTheLeftEdgeIsCutAtTheClipRectangle) {
  StartPopup(-1, 0);  // the first glyph covers columns 0..3
  UsePage(2);
  ClearPage(0);
  DrawPopups();
  EXPECT_EQ(FindColour(DrawPage, 44).Left, 2);
}

}  // namespace
