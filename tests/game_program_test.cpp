/*
 * Runs the whole game on the headless host and follows it from screen to screen. Play installs a
 * hook that names each shown page by its main colour and, when the name changes, records it and
 * calls the test's own callback. That callback plans the next clicks and keys on the host's clock,
 * so the game is steered from inside its own run. Once the run ends, the tests check the order of
 * screens, the exit code and the game's globals. The records live in the fixture, so a test that
 * calls Play again clears them first.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/briefing.h"
#include "game/failure.h"
#include "game/menu.h"
#include "game/program.h"
#include "game/victory.h"
#include "gfx/font.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "pc/heap.h"
#include "pc/pc_keys.h"
#include "pc/video.h"
#include "play/catalogue.h"
#include "play/crowd.h"
#include "play/frame.h"
#include "play/missions.h"
#include "play/popups.h"
#include "play/run_mission.h"
#include "play/screen_state.h"
#include "support/game_fixtures.h"

namespace {

using platform::headless::At;
using platform::headless::MoveMouse;
using platform::headless::MsToNs;
using platform::headless::NowNs;
using platform::headless::PressKey;
using platform::headless::SetButtons;

using platform::KeyEnter;
using platform::KeyEscape;

// What a page shows, from its main colour.
std::string Classify(const uint8_t* page) {
  // A page has 64000 pixels, so two colours can both pass 30000, and the order of the checks then
  // decides. The victory screen needs the sum of two colours: its three sprites are 273 by 53
  // pixels, and lying apart they would cover 43407 pixels and leave only 20593 of the picture.
  int counts[256] = {};
  for (int i = 0; i < 64000; ++i) ++counts[page[i]];
  if (counts[fixture::Menu] > 30000) return "menu";
  if (counts[fixture::Street] > 30000) return "play";
  if (counts[fixture::Failure] > 30000) return "failure";
  if (counts[fixture::Victory] + counts[fixture::VictorySprite] > 30000) return "victory";
  if (counts[0] > 30000) return "dark";  // the briefing, or a screen whose picture is missing
  return "other";
}

// The delay counts from the moment of the call. Called from a screen's callback, it therefore
// counts from that screen's first page.
void After(int64_t ms, std::function<void()> action) { At(NowNs() + MsToNs(ms), std::move(action)); }

// A click ms from now. The failure screen takes clicks once its picture has
// faded in, about 2.3 s after it is first shown.
void Click(int64_t ms, int x, int y) {
  // The pointer moves before the button goes down, so the press already lands on x, y. The button
  // stays down for 200 ms.
  After(ms, [x, y] {
    MoveMouse(x, y);
    SetButtons(1);
  });
  After(ms + 200, [] { SetButtons(0); });
}

void Type(int64_t ms, const std::string& text) {
  // ms is a copy that grows by 10 for each letter: from 400, seven letters arrive at 410 to 470
  // and Enter at 480. The high byte of the key is the same for every letter, and the cast to
  // uint8_t keeps a negative char from spilling into it.
  for (char c : text) After(ms += 10, [c] { PressKey(static_cast<uint16_t>(0x1E00 | static_cast<uint8_t>(c))); });
  After(ms + 10, [] { PressKey(KeyEnter); });
}

// The row of the mission table as play sees it in its first frame.
struct Row {
  int16_t time, targets;
  uint8_t slots;
  std::array<uint8_t, 6> kinds;
  bool operator==(const Row&) const = default;
};

// The records below are filled while the program runs and read after Play returns. Play does not
// empty them, so a second run in one test would go on counting visits where the first stopped.
class ProgramTest : public GameTest {
 protected:
  // Runs the whole program; enter(screen, visit) is called on the first page
  // of each screen shown (visits counted from 1).
  platform::headless::Outcome Play(std::function<void(const std::string&, int)> enter,
                                   std::initializer_list<std::string_view> leaveOut = {}, int64_t untilMs = 900000) {
    // untilMs is host time; 900000 ms is fifteen minutes. A run cut off at its limit returns with
    // the message "time limit", which the last test relies on.
    Restart(leaveOut, MsToNs(untilMs));
    platform::headless::OnPageShown([this, enter] {
      const std::string screen = Classify(platform::ScreenMemory());
      // The bot must see each page, so it comes before the early return that drops pages of an
      // unchanged screen.
      if (bot) shooter.OnPage();
      // Only the last entry is compared, so a screen that comes back after another one is recorded
      // again, as a new visit.
      if (!screens.empty() && screens.back() == screen) return;
      screens.push_back(screen);
      enter(screen, ++visits[screen]);
    });
    return Run([] { RunProgram(); });
  }
  // Records the running mission's parameters at its first frame.
  void RecordRowSoon() {
    // The globals are read when the action runs, not when it is planned. 2700 ms falls before the
    // Escape that the tests send 3000 ms after play appears.
    After(2700, [this] { rows.push_back({TimeLeft, TargetsLeft, SlotCount, {}}); });
  }
  // These are EXPECTs, so after a failure the test still goes on to compare its screens, which
  // shows how far the program got.
  void ExpectEndedCleanly(const platform::headless::Outcome& outcome) {
    EXPECT_TRUE(outcome.exited) << outcome.message;
    EXPECT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(platform::CurrentVideoMode(), platform::ModeText);
    EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
  }

  std::vector<std::string> screens;
  std::map<std::string, int> visits;
  // Read on each page, so a callback can switch the bot off in the middle of a run.
  bool bot = false;
  ShootingBot shooter;
  std::vector<Row> rows;
};

TEST_F(ProgramTest, StartUpOpensTheMenuAndEscapeEndsTheProgram) {
  Box cursor;
  bool fullStrength = false;
  const auto outcome = Play([&](const std::string& screen, int) {
    if (screen != "menu") return;
    cursor = FindColour(platform::ScreenMemory(), fixture::Cursor);
    // The registers must already stand at level 63, the top of the six-bit DAC, when the first
    // menu page appears.
    fullStrength = RegistersAt(MenuPalette.Rgb, 63);
    After(500, [] { PressKey(KeyEscape); });
  });
  ExpectEndedCleanly(outcome);
  EXPECT_EQ(screens, (std::vector<std::string>{"menu"}));
  EXPECT_EQ(cursor.Left, 100) << "the pointer starts at 100, 50";
  EXPECT_EQ(cursor.Top, 50);
  EXPECT_TRUE(fullStrength);
}

TEST_F(ProgramTest, RetryPlaysAgainWithoutTheBriefingAndTheMenuClearsTheRetryFlag) {
  std::vector<uint8_t> skipAtPlay;
  const auto outcome = Play([&](const std::string& screen, int visit) {
    if (screen == "menu") {
      // The menu appears three times: the first two visits start a mission, the third ends the
      // program.
      if (visit <= 2)
        Click(100, 90, 100);  // start
      else
        After(500, [] { PressKey(KeyEscape); });
    } else if (screen == "dark") {
      After(10000, [] { PressKey(KeyEnter); });
    } else if (screen == "play") {
      // Read on the first page of play: 0 after the briefing, 1 after a retry, and 0 again once
      // the game has gone through the menu.
      skipAtPlay.push_back(SkipBriefing);
      After(3000, [] { PressKey(KeyEscape); });
    } else if (screen == "failure") {
      if (visit == 1) {
        Click(3000, 250, 90);  // retry
      } else if (visit == 2) {
        // The pointer touches retry, but the click half a second later is on the menu, so resting
        // there must not leave the retry flag set for the third play.
        After(3000, [] { MoveMouse(250, 90); });  // rest on retry, then menu
        Click(3500, 60, 90);
      } else {
        Click(3000, 60, 90);
      }
    }
  });
  ExpectEndedCleanly(outcome);
  EXPECT_EQ(screens, (std::vector<std::string>{"menu", "dark", "play", "failure", "play", "failure", "menu", "dark",
                                               "play", "failure", "menu"}));
  EXPECT_EQ(skipAtPlay, (std::vector<uint8_t>{0, 1, 0}));
}

TEST_F(ProgramTest, APasswordStartsItsMissionWithItsBriefingAndWithoutAFade) {
  bool menuColoursKept = false;
  std::string passwordLine;
  const auto outcome = Play([&](const std::string& screen, int visit) {
    if (screen == "menu" && visit == 1) {
      // The button is released at 300 ms and the first letter comes at 410 ms, so the two do not
      // overlap.
      Click(100, 220, 100);
      // Typed in small letters although FindPassword accepts only capitals, so the mission is
      // reached only if the menu raises the letters first.
      Type(400, "dolmexa");
    } else if (screen == "menu") {
      After(500, [] { PressKey(KeyEscape); });
    } else if (screen == "dark") {
      // Asked on the first dark page, where a fade-out would have left the registers below level
      // 63.
      menuColoursKept = RegistersAt(MissionPalette.Rgb, 63);
      After(10000, [&] {
        passwordLine = std::string(BriefingLines[19].View());
        PressKey(KeyEnter);
      });
    } else if (screen == "play") {
      RecordRowSoon();
      After(3000, [] { PressKey(KeyEscape); });
    } else if (screen == "failure") {
      Click(3000, 60, 90);
    }
  });
  ExpectEndedCleanly(outcome);
  EXPECT_EQ(screens, (std::vector<std::string>{"menu", "dark", "play", "failure", "menu"}));
  EXPECT_EQ(passwordLine, "HESLO:DOLMEXA");
  EXPECT_TRUE(menuColoursKept);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].slots, 9);
  EXPECT_EQ(rows[0].targets, 50);
}

TEST_F(ProgramTest, WinningAMissionLeadsStraightToTheNextBriefingWithTheSameRowAsItsPassword) {
  // Mission 2 entered by its password, then mission 2 reached by winning mission 1.
  std::vector<Row> first;
  // Run 0 enters mission 2 by password and leaves its row in first. Run 1 has the bot win mission
  // 1 and records two rows, the second of which must equal that one.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    screens.clear();
    visits.clear();
    rows.clear();
    bot = run == 1;
    ClipRectangle briefingClip{};
    const auto outcome = Play([&](const std::string& screen, int visit) {
      if (screen == "menu" && visit == 1) {
        if (run == 0) {
          Click(100, 220, 100);
          Type(400, "DOLMEXA");
        } else {
          Click(100, 90, 100);
        }
      } else if (screen == "menu") {
        After(500, [] { PressKey(KeyEscape); });
      } else if (screen == "dark") {
        // Overwritten at each briefing, so after run 1 it holds the rectangle of the briefing that
        // followed the win.
        briefingClip = ClipRect;
        After(10000, [] { PressKey(KeyEnter); });
      } else if (screen == "play") {
        RecordRowSoon();
        // Mission 2 is the only play of run 0 and the second of run 1. There Escape gives up once
        // the row is recorded; the first play of run 1 is left to the bot.
        if (run == 0 || visit == 2) {
          bot = false;
          After(3000, [] { PressKey(KeyEscape); });
        }
      } else if (screen == "failure") {
        Click(3000, 60, 90);
      }
    });
    ExpectEndedCleanly(outcome);
    if (run == 0) {
      EXPECT_EQ(screens, (std::vector<std::string>{"menu", "dark", "play", "failure", "menu"}));
      first = rows;
      continue;
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"menu", "dark", "play", "dark", "play", "failure", "menu"}));
    // Has to stop the test on failure, since the next line reads rows[1].
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], first[0]);
    EXPECT_EQ(briefingClip.Left, 2) << "the briefing after a win keeps the mission's clip rectangle";
    EXPECT_EQ(briefingClip.Right, 315);
  }
}

TEST_F(ProgramTest, WinningTheSixthMissionShowsTheVictoryScreenThenTheMenu) {
  int64_t victoryEnded = 0, exitAsked = 0;
  bot = true;
  const auto outcome = Play([&](const std::string& screen, int visit) {
    if (screen == "menu" && visit == 1) {
      Click(100, 220, 100);
      Type(400, "GLOSVERN");
    } else if (screen == "menu") {
      // The time is kept as well as used: a run that ends after it was not cut short by the Escape
      // pressed on the victory screen.
      exitAsked = NowNs() + MsToNs(1000);
      At(exitAsked, [] { PressKey(KeyEscape); });
    } else if (screen == "dark") {
      After(10000, [] { PressKey(KeyEnter); });
    } else if (screen == "victory") {
      bot = false;
      // Escape ends the victory screen; the menu must not see it.
      After(3000, [&] {
        victoryEnded = NowNs();
        PressKey(KeyEscape);
      });
    }
  });
  ExpectEndedCleanly(outcome);
  EXPECT_EQ(screens, (std::vector<std::string>{"menu", "dark", "play", "victory", "menu"}));
  EXPECT_GT(victoryEnded, 0);
  EXPECT_GT(outcome.ns, exitAsked) << "the program ended on the second Escape";
}

TEST_F(ProgramTest, AMissingPictureLeavesBlankSpritesAndTheGameGoesOn) {
  bool lettersOnBlack = false;
  const auto outcome = Play(
      [&](const std::string& screen, int visit) {
        if (screen == "menu" && visit == 1) {
          Click(100, 90, 100);
        } else if (screen == "menu") {
          After(500, [] { PressKey(KeyEscape); });
        } else if (screen == "dark" && visits["play"] == 0) {
          // With its picture missing, the failure screen is classified as dark too. The count of
          // plays tells it from the briefing, so no Enter is planned for it, and its click is
          // timed from the first page of play instead.
          After(10000, [] { PressKey(KeyEnter); });
        } else if (screen == "play") {
          After(3000, [] { PressKey(KeyEscape); });
          // The failure screen's picture is blank; its letters still wave.
          After(11000, [&] {
            // 702 pixels of this one colour are expected, the full area of an 18 by 39 letter.
            lettersOnBlack = FindColour(platform::ScreenMemory(), fixture::Letter0 + 1).Count == 18 * 39;
            MoveMouse(60, 90);
            SetButtons(1);
          });
          After(11200, [] { SetButtons(0); });
        }
      },
      {"images/smrt.obr"});
  ExpectEndedCleanly(outcome);
  EXPECT_EQ(screens, (std::vector<std::string>{"menu", "dark", "play", "dark", "menu"}));
  EXPECT_TRUE(lettersOnBlack);
}

TEST_F(ProgramTest, AMissingFontEndsTheProgramWithRunTimeError2) {
  auto outcome = Play([](const std::string&, int) {}, {"fonts/vorla.fn"});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.code, 2);
  EXPECT_TRUE(screens.empty()) << "the menu loads its font before its first frame";

  screens.clear();
  visits.clear();
  // This run leaves out a font that is needed later: the menu and the briefing still appear, and
  // the error comes only when play starts.
  outcome = Play(
      [](const std::string& screen, int) {
        if (screen == "menu") Click(100, 90, 100);
        if (screen == "dark") After(10000, [] { PressKey(KeyEnter); });
      },
      {"fonts/cisla.fn"});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.code, 2);
  EXPECT_EQ(screens, (std::vector<std::string>{"menu", "dark"})) << "play loads the digits font";
}

TEST_F(ProgramTest, ResetProgramStatePutsTheGameBackToItsStartForAnotherRun) {
  // Stopped on the failure screen, after play and a wave of the letters.
  auto toFailure = [](const std::string& screen, int) {
    if (screen == "menu") Click(100, 90, 100);
    if (screen == "dark") After(10000, [] { PressKey(KeyEnter); });
    if (screen == "play") After(3000, [] { PressKey(KeyEscape); });
  };
  // The limit stops the run on purpose. The click, the briefing and play take at least 13 of the
  // 25 seconds, and the letters wave in what remains.
  const auto first = Play(toFailure, {}, 25000);
  ASSERT_EQ(first.message, "time limit");
  // These checks stop the test if the run never got far enough to change the globals, since the
  // zero checks below would then prove nothing.
  ASSERT_EQ(ScreenState, 11);
  ASSERT_GT(WaveX, 0);
  LetterY[1] = 99;  // wherever the wave stands
  // Copied because screens is cleared and filled anew by the second run.
  const std::vector<std::string> firstScreens = screens;

  platform::headless::Reset();
  ResetProgramState();
  EXPECT_EQ(ScreenState, 0);
  EXPECT_EQ(SkipBriefing, 0);
  EXPECT_EQ(DrawPage, nullptr);
  EXPECT_EQ(BackPageInUse, 0);
  EXPECT_EQ(ClipRect.Right, 0);
  EXPECT_EQ(RowWidth, 0);
  EXPECT_EQ(RowOffset[199], 0);
  EXPECT_EQ(MissionPalette.Rgb[100], 0);
  EXPECT_EQ(MenuPalette.Rgb[100], 0);
  EXPECT_EQ(CurrentFont.Glyphs[0].Width, 0);
  EXPECT_EQ(TimeLeft, 0);
  EXPECT_EQ(TargetsLeft, 0);
  EXPECT_EQ(SlotCount, 0);
  EXPECT_EQ(EnabledKinds[Saboteur], 0);
  for (const PersonSlot& slot : CrowdSlot) {
    EXPECT_EQ(slot.Active, 0);
    EXPECT_EQ(slot.X, 0);
    EXPECT_EQ(slot.Image.Data, nullptr);
  }
  for (const PopupSlot& popup : ScorePopup) EXPECT_EQ(popup.Active + popup.Y + popup.Text.Length, 0);
  EXPECT_EQ(DoorState + PrevButtons + BurstFrame + BurstX + BurstY + LastKey, 0);
  EXPECT_EQ(StreetPicture.Data, nullptr);
  EXPECT_EQ(KindSprites[5].Format, 0);
  EXPECT_EQ(FailureLetters[13].Width, 0);
  EXPECT_EQ(MenuCursor.Size, 0);
  EXPECT_EQ(ScreenCapture.Data, nullptr);
  EXPECT_EQ(BriefingLines[19].Length, 0);
  EXPECT_EQ(TypedPassword.Length, 0);
  // The letters go back to their table of starting heights, not to zero like the values around
  // them.
  EXPECT_EQ(LetterY, LetterYStart);
  EXPECT_EQ(WaveX + WaveDir, 0);
  EXPECT_EQ(Bouncer[3].X, 0);

  screens.clear();
  visits.clear();
  // Anything the reset missed could change this run, so its message, page count and screens are
  // compared with those of the first.
  const auto second = Play(toFailure, {}, 25000);
  EXPECT_EQ(second.message, first.message);
  EXPECT_EQ(second.pages, first.pages) << "the same run again";
  EXPECT_EQ(screens, firstScreens);
}

}  // namespace
