/*
 * Drives the main menu on the headless machine with a scripted mouse and keyboard, then judges it
 * by the recorded pages, the colour registers and the global state it leaves. A run ends in one of
 * three ways: RunMenu returns to start a mission, the program exits, or the time limit stops a
 * menu that is still waiting. MenuTest tells them apart with its returned flag and the outcome.
 * Begin has to come before any scripted input, because it restarts the machine, and a test that
 * needs its own page callback registers it after Begin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu.h"
#include "gfx/font.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "pc/dac.h"
#include "pc/heap.h"
#include "pc/mouse.h"
#include "pc/pc_keys.h"
#include "pc/video.h"
#include "play/catalogue.h"
#include "play/run_mission.h"
#include "play/screen_state.h"
#include "support/game_fixtures.h"

namespace {

using platform::headless::At;
using platform::headless::MoveMouse;
using platform::headless::MsToNs;
using platform::headless::PressKey;
using platform::headless::SetButtons;

using platform::KeyBackspace;
using platform::KeyEnter;
using platform::KeyEscape;
// The character part is 0, so the key reaches the program as two codes, and the second, 0x58, is
// also the character X. The password test relies on that.
constexpr uint16_t KeyF12 = platform::PcKey(0x58, 0);

class MenuTest : public GameTest {
 protected:
  // A fresh machine that stops after ms, with the assets loaded.
  void Begin(int64_t ms) {
    Restart({}, MsToNs(ms));
    StartScreenAndAssets();
    RecordPages();
  }
  platform::headless::Outcome Menu() {
    // Cleared for each run, because tests run the menu several times in a loop. It stays false
    // when the program exits or the limit is reached, since the line after RunMenu is then not
    // run.
    returned = false;
    return Run([this] {
      RunMenu();
      returned = true;
    });
  }
  // An exit counts only with code 0, without RunMenu having returned, and with the screen back in
  // text mode.
  bool Exited(const platform::headless::Outcome& o) const {
    return o.exited && o.code == 0 && !returned && platform::CurrentVideoMode() == platform::ModeText;
  }
  bool returned = false;
};

bool AllBlack() {
  const uint8_t* regs = platform::DacRegisters();
  // 256 colours of three components each.
  for (int i = 0; i < 768; ++i)
    if (regs[i] != 0) return false;
  return true;
}

TEST_F(MenuTest, ButtonsActOnlyStrictlyInsideTheirBoundsWithTheLeftButtonAlone) {
  enum Action { None, Start, Exit, PasswordEntry };
  struct Case {
    int x, y;
    uint16_t buttons;
    Action action;
    int highlightX, highlightY;  // -1: no highlight
  };
  // Each button is probed at two opposite corners that still act and one pixel beyond each side:
  // the first takes columns 64 to 113 and rows 87 to 120. The pointer alone brings the highlight;
  // the action needs the left button without the right.
  const Case cases[] = {
      {64, 87, 1, Start, 48, 80},          {113, 120, 1, Start, 48, 80},     {63, 100, 1, None, -1, -1},
      {114, 100, 1, None, -1, -1},         {90, 86, 1, None, -1, -1},        {90, 121, 1, None, -1, -1},
      {90, 100, 3, None, 48, 80},          {90, 100, 2, None, 48, 80},       {90, 100, 0, None, 48, 80},
      {129, 146, 1, Exit, 111, 128},       {175, 158, 1, Exit, 111, 128},    {128, 150, 1, None, -1, -1},
      {176, 150, 1, None, -1, -1},         {150, 145, 1, None, -1, -1},      {150, 159, 1, None, -1, -1},
      {150, 150, 3, None, 111, 128},       {195, 95, 1, PasswordEntry, 181, 81},
      {247, 115, 1, PasswordEntry, 181, 81}, {194, 100, 1, None, -1, -1},    {248, 100, 1, None, -1, -1},
      {220, 94, 1, None, -1, -1},          {220, 116, 1, None, -1, -1},      {220, 100, 2, None, 181, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " buttons " << c.buttons);
    Begin(3000);
    MoveMouse(c.x, c.y);
    SetButtons(c.buttons);
    // Enter closes the password entry if it is open. Elsewhere it leaves LastKey at 0, so LastKey
    // shows below whether the entry ran.
    At(MsToNs(300), [] { PressKey(KeyEnter); });
    const auto outcome = Menu();
    if (c.action != Exit) {  // the exit sequence leaves before the frame is shown
      ASSERT_FALSE(Pages.empty());
      const Box highlight = FindColour(Pages[0], fixture::Highlight);
      if (c.highlightX < 0) {
        EXPECT_EQ(highlight.Count, 0);
      } else {
        EXPECT_EQ(highlight.Left, c.highlightX);
        EXPECT_EQ(highlight.Top, c.highlightY);
      }
    }
    EXPECT_EQ(returned, c.action == Start);
    EXPECT_EQ(ScreenState, c.action == Start ? 1 : 0);
    EXPECT_EQ(Exited(outcome), c.action == Exit) << outcome.message;
    EXPECT_EQ(LastKey, c.action == PasswordEntry ? 13 : 0);
    if (c.action == Start) {
      EXPECT_TRUE(AllBlack()) << "faded out";
    }
    if (c.action == None) {
      EXPECT_EQ(outcome.message, "time limit");
    }
  }
}

TEST_F(MenuTest, TheCornerPictureAndThePointer) {
  struct Case {
    int x, y;
    bool corner;
  };
  // The picture appears from column 283 and row 192 on, both at once. The pointer can reach
  // 320,200, one past the last pixel, where it still counts as in the corner but none of it is
  // visible.
  const Case cases[] = {{283, 192, true}, {282, 192, false}, {283, 191, false},
                        {320, 200, true}, {100, 50, false},  {319, 199, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Begin(100);
    MoveMouse(c.x, c.y);
    Menu();
    ASSERT_FALSE(Pages.empty());
    const Box corner = FindColour(Pages[0], fixture::Corner);
    // The picture ends at row 53 + 127 - 1 = 179, above any pointer that brings it up, so the
    // pointer hides none of it and the count is exact.
    EXPECT_EQ(corner.Count, c.corner ? 268 * 127 : 0);
    if (c.corner) {
      EXPECT_EQ(corner.Left, 29);
      EXPECT_EQ(corner.Top, 53);
    }
    const Box cursor = FindColour(Pages[0], fixture::Cursor);
    if (c.x >= 320 || c.y >= 200) {
      EXPECT_EQ(cursor.Count, 0) << "clipped away";
    } else {
      EXPECT_EQ(cursor.Left, c.x);
      EXPECT_EQ(cursor.Top, c.y);
      // The pointer is 12 wide and 17 high and is cut at the page edge: at 283,192 it would reach
      // row 208 but stops at 199.
      EXPECT_EQ(cursor.Right, std::min(c.x + 11, 319));
      EXPECT_EQ(cursor.Bottom, std::min(c.y + 16, 199));
    }
  }
  // The corner goes in the first frame after the pointer leaves.
  Begin(400);
  MoveMouse(300, 195);
  RecordPages([this] {
    // Three pages have been shown with the pointer in the corner; row 190 is outside it, so index
    // 3 is the first page without the picture.
    if (Pages.size() == 3) MoveMouse(300, 190);
  });
  Menu();
  ASSERT_GE(Pages.size(), 4u);
  EXPECT_GT(FindColour(Pages[2], fixture::Corner).Count, 0);
  EXPECT_EQ(FindColour(Pages[3], fixture::Corner).Count, 0);
}

TEST_F(MenuTest, EntrySetsUpTheScreenAndDiscardsKeysTypedBefore) {
  Begin(500);
  // The flag, the clip and a waiting key are all set wrong on purpose, so the checks below pass
  // only if entering the menu resets them.
  SkipBriefing = 1;
  SetClip(2, 2, 315, 198);
  PressKey(KeyEscape);
  const auto outcome = Menu();
  EXPECT_EQ(outcome.message, "time limit") << "the Escape typed before the menu was discarded";
  EXPECT_EQ(SkipBriefing, 0);
  EXPECT_EQ(ClipRect.Left, 0);
  EXPECT_EQ(ClipRect.Top, 0);
  EXPECT_EQ(ClipRect.Right, 319);
  EXPECT_EQ(ClipRect.Bottom, 199);
  EXPECT_TRUE(RegistersAt(MenuPalette.Rgb, 63)) << "at full strength";
  EXPECT_EQ(CurrentFont.Glyphs[0].Width, fixture::TextGlyphWidth);
  // Moving far outside shows the range the menu gave the mouse driver: the position is held at
  // 320,200.
  MoveMouse(1000, 1000);
  EXPECT_EQ(platform::MouseDriverX(), 320);
  EXPECT_EQ(platform::MouseDriverY(), 200);
  ASSERT_FALSE(Pages.empty());
  // Menu and pointer together fill all 64000 pixels, which a clip still two pixels inside the edge
  // would prevent.
  EXPECT_EQ(FindColour(Pages[0], fixture::Menu).Count + FindColour(Pages[0], fixture::Cursor).Count, 64000);
}

TEST_F(MenuTest, EscapeFadesOutAndEndsTheProgram) {
  Begin(5000);
  At(MsToNs(300), [] { PressKey(KeyEscape); });
  const auto outcome = Menu();
  EXPECT_TRUE(Exited(outcome)) << outcome.message;
  // The bound is 300 + 1080 = 1380 ms.
  EXPECT_GT(outcome.ns, MsToNs(300 + 20 * 54)) << "after a fade of 21 steps";
  EXPECT_TRUE(AllBlack());
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
  EXPECT_EQ(FindColour(platform::ScreenMemory(), 0).Count, 64000);
}

TEST_F(MenuTest, AnEscapeWaitingWhenStartIsClickedStillEndsTheProgram) {
  Begin(5000);
  MoveMouse(90, 100);
  SetButtons(1);
  At(MsToNs(10), [] { PressKey(KeyEscape); });  // during the start button's fade
  const auto outcome = Menu();
  EXPECT_TRUE(Exited(outcome)) << outcome.message;
  // The click had already chosen the first mission, yet the waiting key wins: the keyboard is
  // still looked at after the button's fade and before RunMenu returns.
  EXPECT_EQ(ScreenState, 1);
}

std::vector<uint16_t> Keys(const std::string& text) {
  std::vector<uint16_t> keys;
  // The high byte is the same for every character, so the entry has to go by the low byte. The
  // cast to an unsigned byte keeps a negative char from spilling into the high one.
  for (char c : text) keys.push_back(static_cast<uint16_t>(0x1E00 | static_cast<uint8_t>(c)));
  return keys;
}

TEST_F(MenuTest, ThePasswordEntry) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;  // Enter follows
    const char* typed;
    int mission;
  };
  auto join = [](std::vector<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // What is kept is upper-case letters, eight at most. Digits and punctuation are dropped,
  // Backspace on an empty entry does nothing, and Escape neither clears the entry nor ends the
  // program. An unknown or empty word leaves the state at 0 and the menu running.
  const Case cases[] = {
      {"lower case", Keys("farsteig"), "FARSTEIG", 3},
      {"a ninth letter", Keys("FARSTEIGX"), "FARSTEIG", 3},
      {"backspace on empty", join({{KeyBackspace}, Keys("GLOSVERN")}), "GLOSVERN", 6},
      {"digits and punctuation", Keys("GLOS1VERN.-"), "GLOSVERN", 6},
      {"a key of two codes", join({Keys("TIMBRA"), {KeyF12}}), "TIMBRAX", 5},
      {"escape", join({Keys("DOLM"), {KeyEscape}, Keys("EXA")}), "DOLMEXA", 2},
      {"backspace", join({Keys("QUINTARR"), {KeyBackspace}}), "QUINTAR", 1},
      {"empty", {}, "", 0},
      {"wrong", Keys("WELKRUX"), "WELKRUX", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin(3000);
    MoveMouse(220, 100);
    SetButtons(1);
    At(MsToNs(50), [] { SetButtons(0); });
    int64_t ms = 100;
    // The first key comes at 110 ms, after the button is up, and the others follow 10 ms apart.
    // The key is captured by value because the callback runs long after this loop.
    for (uint16_t key : c.keys) At(MsToNs(ms += 10), [key] { PressKey(key); });
    At(MsToNs(ms + 10), [] { PressKey(KeyEnter); });
    const auto outcome = Menu();
    EXPECT_EQ(std::string(TypedPassword.View()), c.typed);
    EXPECT_EQ(ScreenState, c.mission);
    EXPECT_EQ(returned, c.mission != 0);
    EXPECT_EQ(LastKey, 13);
    if (c.mission != 0) {
      // A password goes straight to its mission with the palette still at full strength, unlike
      // the start button, which fades to black.
      EXPECT_TRUE(RegistersAt(MenuPalette.Rgb, 63)) << "no fade out";
    } else {
      EXPECT_EQ(outcome.message, "time limit");
      EXPECT_EQ(FindColour(Pages.back(), 0).Count, 0) << "the box is gone, with no message";
    }
  }
}

TEST_F(MenuTest, ThePasswordBoxShowsThePromptAndTheLetters) {
  Begin(3000);
  MoveMouse(220, 100);
  SetButtons(1);
  // The pointer moves away while the entry is open, so that the later page can show it whole and
  // clear of the box.
  At(MsToNs(50), [] {
    SetButtons(0);
    MoveMouse(10, 10);
  });
  for (int i = 0; i < 4; ++i) At(MsToNs(100 + 10 * i), [i] { PressKey(static_cast<uint16_t>(0x1E00 | "WELK"[i])); });
  At(MsToNs(200), [] { PressKey(KeyEscape); });
  At(MsToNs(210), [] { PressKey(KeyEnter); });
  Menu();
  // The box and prompt, then a redraw for each of the six keys, then the rest
  // of the frame with the pointer.
  ASSERT_GE(Pages.size(), 9u);
  // Page 0 is the empty box, pages 1 to 4 add a letter each, 5 and 6 are the redraws for Escape
  // and Enter, and 7 adds the pointer.
  for (size_t p = 0; p <= 7; ++p) {
    SCOPED_TRACE(p);
    const std::vector<uint8_t>& page = Pages[p];
    EXPECT_EQ(page[100 * 320 + 220], 0) << "inside the box";
    // Opposite corners of the box, (199, 85) and (247, 126); the pixel above the first still
    // belongs to the menu.
    EXPECT_EQ(page[85 * 320 + 199], 0);
    EXPECT_EQ(page[126 * 320 + 247], 0);
    EXPECT_EQ(page[84 * 320 + 199], fixture::Menu) << "just above the box";
    EXPECT_EQ(page[81 * 320 + 181], fixture::Highlight);
    EXPECT_TRUE(ShowsText(page.data(), 204, 90, 255, "HESLO:"));
    // Page 2 shows two letters; from page 4 on the text stays at four, since Escape and Enter add
    // nothing.
    const std::string typed = std::string("WELK").substr(0, std::min<size_t>(p, 4));
    if (!typed.empty()) {
      EXPECT_TRUE(ShowsText(page.data(), 197, 103, 255, typed));
    }
    EXPECT_EQ(FindColour(page, fixture::Cursor).Count, p == 7 ? 12 * 17 : 0) << "no pointer during the entry";
  }
  EXPECT_EQ(Pages[8][100 * 320 + 220], fixture::Menu) << "the next frame is the menu without the box";
}

}  // namespace
