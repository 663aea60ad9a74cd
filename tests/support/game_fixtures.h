// A small game data directory for the game's tests: the seven pictures, where
// every catalogue rectangle holds a colour of its own, and the two fonts; a
// fixture that runs on a fresh headless machine with that data; helpers to
// look at pages; and a bot that shoots targets during play.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "play/crowd.h"
#include "support/fixtures.h"

// Colours of the fixture pictures. Full-screen pictures are a single colour.
namespace fixture {
inline constexpr uint8_t Street = 2, Failure = 3, Victory = 4, Menu = 5;
inline constexpr uint8_t Kind0 = 100;    // KindSprites[k]: Kind0 + k
inline constexpr uint8_t Door1 = 110, Door2 = 111, Pause = 112, MenuLit = 113, RetryLit = 114;
inline constexpr uint8_t Burst0 = 114;   // BurstFrames[f]: Burst0 + f
inline constexpr uint8_t Crosshair = 119;
inline constexpr uint8_t Letter0 = 119;  // FailureLetters[k]: Letter0 + k
inline constexpr uint8_t VictorySprite = 140, Corner = 151, Highlight = 152, Cursor = 153;
// The menu highlight is a frame this wide, transparent inside.
inline constexpr int HighlightBorder = 2;
// The crosshair's pixel (15, 15), on the pointer, is transparent.
inline constexpr int CrosshairHoleX = 15, CrosshairHoleY = 15;
// Glyph widths: the text font (vorla) and the digits font (cisla). Every glyph
// has its first column fully inked, so a text's first ink column is pen + 1.
inline constexpr int TextGlyphWidth = 5, TextGlyphHeight = 7;
inline constexpr int DigitGlyphWidth = 4, DigitGlyphHeight = 5;

// The palette stored in picture k (1..7) as the colour registers hold it
// after loading (six-bit components).
uint8_t PaletteComponent(int picture, int byte);
}  // namespace fixture

// Writes images/*.obr and fonts/*.fn into dir; names listed in leaveOut
// (e.g. "images/smrt.obr") are not written, and removed if they were.
void WriteGameData(const TempDir& dir, std::initializer_list<std::string_view> leaveOut = {});

// A fresh headless machine whose data directory holds the fixture data, with
// the game's state at its program-start values.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Rewrites the data (leaving the given files out) and starts a fresh machine.
  void Restart(std::initializer_list<std::string_view> leaveOut = {}, int64_t untilNs = -1);
  // What start-up does before the menu: the screen started and the assets loaded.
  void StartScreenAndAssets();
  // The state a mission's frames run in: mission clip and mouse ranges, the
  // digits font, both pages cleared, the crowd empty.
  void PrepareMission(int16_t timeLeft, int16_t targetsLeft, uint8_t slotCount,
                      std::initializer_list<PersonKind> kinds);
  // Copies every page shown into Pages (and calls also, if given).
  void RecordPages(std::function<void()> also = nullptr);
  platform::headless::Outcome Run(const std::function<void()>& program);

  TempDir data;
  std::vector<std::vector<uint8_t>> Pages;
};

// A walking person placed directly in a slot, with its kind's hit width and sprite.
void PlacePerson(int slot, PersonKind kind, int16_t x, int16_t velocity);

// ---- looking at pages ----
struct Box {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;
  int Count = 0;  // pixels found; 0 = none
};
// The bounding box of the pixels of a colour within (x1, y1)-(x2, y2).
Box FindColour(const uint8_t* page, uint8_t colour, int x1 = 0, int y1 = 0, int x2 = 319, int y2 = 199);
inline Box FindColour(const std::vector<uint8_t>& page, uint8_t colour, int x1 = 0, int y1 = 0, int x2 = 319,
                      int y2 = 199) {
  return FindColour(page.data(), colour, x1, y1, x2, y2);
}
// The screen memory as it is now.
std::vector<uint8_t> ScreenNow();
// A page holding only the text, drawn with the loaded font and ClipRect.
std::vector<uint8_t> RenderText(int16_t x, int16_t y, uint8_t colour, std::string_view text);
// Whether the page shows exactly the text at (x, y) in that colour: within the
// text's rows and columns, the pixels of that colour are the text's ink.
bool ShowsText(const uint8_t* page, int16_t x, int16_t y, uint8_t colour, std::string_view text);
// Whether the colour registers hold the palette scaled to level (63: as it is).
bool RegistersAt(const uint8_t* palette768, int level);

// ---- a player ----
// Shoots targets in play: in every other frame it aims at a saboteur or raider
// that no person drawn over it covers and presses the left button; in the
// frames between it lets go. Install with OnPageShown; acts only on play frames.
class ShootingBot {
 public:
  void OnPage();
  int Shots() const { return shots_; }

 private:
  bool pressed_ = false;
  int shots_ = 0;
};
