/*
 * Sets up a miniature game for tests, reads back what it draws and can play it. GameTest::Restart
 * writes pictures made of flat rectangles, resets the headless machine onto them and puts the
 * program state back; StartScreenAndAssets and PrepareMission then take the game further. Tests
 * search the screen or the recorded pages by colour with FindColour, or compare them with text
 * drawn afresh by RenderText. ShootingBot reads the crowd slots and answers through the headless
 * mouse.
 */
#include "support/game_fixtures.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "game/mission_state.h"
#include "game/program.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "input/mouse.h"
#include "pc/dac.h"
#include "pc/video.h"
#include "play/catalogue.h"
#include "play/frame.h"

namespace fixture {
// Each component follows its own slope and shifts with the picture number, so a mixed-up component
// or picture shows. Results stay within 0..63: picture 1, byte 5 is entry 1, component 2, giving
// (63 - 1 + 5) % 64 = 3.
uint8_t PaletteComponent(int picture, int byte) {
  const int entry = byte / 3, component = byte % 3;
  switch (component) {
    case 0: return static_cast<uint8_t>((entry + 7 * picture) % 64);
    case 1: return static_cast<uint8_t>((3 * entry + picture) % 64);
    default: return static_cast<uint8_t>((63 - entry % 64 + 5 * picture) % 64);
  }
}
}  // namespace fixture

namespace {

struct Sheet {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200, 0);
  // Both corners are included and nothing is clipped, so the rectangle must lie within 320 x 200.
  void Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) pixels[y * 320 + x] = colour;
  }
};

std::vector<uint8_t> Picture(int number, const Sheet& sheet) {
  uint8_t palette[768];
  // The file holds eight-bit components, so 63 is stored as 252 and is 63 again once the loader
  // has divided by 4.
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(fixture::PaletteComponent(number, i) * 4);
  return MakePcx(320, 200, sheet.pixels, palette);
}

Sheet Plain(uint8_t colour) {
  Sheet s;
  s.Fill(0, 0, 319, 199, colour);
  return s;
}

// First column inked, the other columns carry the bits of the code, so every
// glyph differs and a text's left edge is easy to find.
std::vector<uint8_t> FontFile(int width, int height) {
  return MakeFontBytes([&](int code, Glyph& g) {
    g.Width = static_cast<uint8_t>(width);
    g.Height = static_cast<uint8_t>(height);
    int bit = 0;
    for (int r = 0; r < height; ++r)
      for (int k = 0; k < width; ++k)
        g.Pixels[10 * r + k] = k == 0 ? 1 : static_cast<uint8_t>((code >> (bit++ % 7)) & 1);
  });
}

}  // namespace

void WriteGameData(const TempDir& dir, std::initializer_list<std::string_view> leaveOut) {
  auto write = [&](std::string_view name, const std::vector<uint8_t>& bytes) {
    // Names are compared exactly as written in the calls below. The directory outlives a Restart,
    // so a file left out now may exist from an earlier call; remove does nothing if it does not.
    if (std::find(leaveOut.begin(), leaveOut.end(), name) == leaveOut.end())
      dir.Write(name, bytes);
    else
      std::filesystem::remove(dir.File(name));
  };
  using namespace fixture;
  write("images/vorlane.obr", Picture(1, Plain(Street)));
  write("images/smrt.obr", Picture(2, Plain(Failure)));

  Sheet engine;
  const int kindLeft[6] = {0, 36, 72, 110, 148, 185}, kindRight[6] = {36, 71, 110, 147, 184, 222};
  // Columns 36 and 110 belong to two neighbours, and the later fill wins: kinds 0 and 2 have their
  // last column in the next kind's colour.
  for (int k = 0; k < 6; ++k) engine.Fill(kindLeft[k], 0, kindRight[k], 44, static_cast<uint8_t>(Kind0 + k));
  engine.Fill(0, 45, 44, 93, Door1);
  engine.Fill(44, 45, 87, 93, Door2);
  engine.Fill(88, 45, 220, 82, Pause);
  engine.Fill(180, 85, 219, 124, Burst0 + 4);
  engine.Fill(92, 94, 180, 106, MenuLit);
  engine.Fill(92, 107, 180, 123, RetryLit);
  engine.Fill(0, 94, 9, 103, Burst0 + 1);
  engine.Fill(10, 94, 29, 113, Burst0 + 2);
  engine.Fill(30, 94, 59, 123, Burst0 + 3);
  engine.Fill(60, 94, 91, 124, fixture::Crosshair);
  // Must follow the crosshair's fill, which would cover it. The hole lands at (75, 109) on the
  // sheet.
  engine.Fill(60 + CrosshairHoleX, 94 + CrosshairHoleY, 60 + CrosshairHoleX, 94 + CrosshairHoleY, 0);
  const int cut[15] = {0, 0, 19, 36, 54, 74, 91, 109, 118, 133, 148, 166, 175, 192, 199};
  // Each letter ends two columns before the next cut, leaving one blank column between: letter 1
  // covers 0..17 and letter 13 covers 192..197. cut[0] only keeps the index in step with k.
  for (int k = 1; k <= 13; ++k) engine.Fill(cut[k], 125, cut[k + 1] - 2, 163, static_cast<uint8_t>(Letter0 + k));
  write("images/engine.obr", Picture(3, engine));

  write("images/brosk.obr", Picture(4, Plain(Victory)));
  Sheet vitez;
  vitez.Fill(0, 0, 272, 52, fixture::VictorySprite);
  write("images/vitez.obr", Picture(5, vitez));
  write("images/menu.obr", Picture(6, Plain(Menu)));
  Sheet mengine;
  mengine.Fill(0, 0, 267, 126, Corner);
  mengine.Fill(0, 128, 79, 177, Highlight);
  // Clears columns 2..77 and rows 130..175, which leaves the frame.
  mengine.Fill(HighlightBorder, 128 + HighlightBorder, 79 - HighlightBorder, 177 - HighlightBorder, 0);
  mengine.Fill(80, 128, 91, 144, Cursor);
  write("images/mengine.obr", Picture(7, mengine));

  write("fonts/vorla.fn", FontFile(TextGlyphWidth, TextGlyphHeight));
  write("fonts/cisla.fn", FontFile(DigitGlyphWidth, DigitGlyphHeight));
}

void GameTest::SetUp() { Restart(); }

void GameTest::TearDown() {
  // The hook set by RecordPages holds a pointer to this test, so it must be gone before the
  // fixture is destroyed.
  platform::headless::OnPageShown(nullptr);
  platform::headless::OnInputWait(nullptr);
}

void GameTest::Restart(std::initializer_list<std::string_view> leaveOut, int64_t untilNs) {
  WriteGameData(data, leaveOut);
  platform::headless::Reset({.dataDir = data.Path(), .seed = 12345, .untilNs = untilNs});
  ResetProgramState();
  Pages.clear();
}

void GameTest::StartScreenAndAssets() {
  InitScreen();
  LoadAssets();
}

void GameTest::PrepareMission(int16_t timeLeft, int16_t targetsLeft, uint8_t slotCount,
                              std::initializer_list<PersonKind> kinds) {
  SetClip(2, 2, 315, 198);
  MouseRangeX(2, 315);
  MouseRangeY(2, 198);
  ResetMission();
  // Set after ResetMission, so the arguments have the last word over anything it writes.
  TimeLeft = timeLeft;
  TargetsLeft = targetsLeft;
  SlotCount = slotCount;
  for (uint8_t& k : EnabledKinds) k = 0;
  for (PersonKind k : kinds) EnabledKinds[k] = 1;
  UseDigitsFont();
}

void GameTest::RecordPages(std::function<void()> also) {
  platform::headless::OnPageShown([this, also] {
    // The page is copied before also runs, so whatever also changes cannot alter this record.
    Pages.push_back(ScreenNow());
    if (also) also();
  });
}

platform::headless::Outcome GameTest::Run(const std::function<void()>& program) {
  return platform::headless::Run(program);
}

// kind indexes a table of six. The fields are written directly, with no check on whether the slot
// was in use.
void PlacePerson(int slot, PersonKind kind, int16_t x, int16_t velocity) {
  static const uint8_t hitWidth[6] = {36, 35, 38, 37, 36, 37};
  PersonSlot& p = CrowdSlot[slot];
  p.Active = 1;
  p.Kind = kind;
  p.X = x;
  p.Velocity = velocity;
  p.HitWidth = hitWidth[kind];
  p.Image = KindSprites[kind];
}

Box FindColour(const uint8_t* page, uint8_t colour, int x1, int y1, int x2, int y2) {
  // The edges start inside out, so the first pixel found sets all four.
  Box b{320, 200, -1, -1, 0};
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (page[y * 320 + x] == colour) {
        b.Left = std::min(b.Left, x);
        b.Top = std::min(b.Top, y);
        b.Right = std::max(b.Right, x);
        b.Bottom = std::max(b.Bottom, y);
        ++b.Count;
      }
  // With no hit, the inside-out edges give way to the default empty box.
  if (b.Count == 0) b = Box{};
  return b;
}

std::vector<uint8_t> ScreenNow() {
  const uint8_t* screen = platform::ScreenMemory();
  return std::vector<uint8_t>(screen, screen + platform::ScreenBytes);
}

std::vector<uint8_t> RenderText(int16_t x, int16_t y, uint8_t colour, std::string_view text) {
  std::vector<uint8_t> page(PageBytes, 0);
  uint8_t* saved = DrawPage;
  // The drawing target is a global, so it is borrowed for one call and put back; otherwise later
  // drawing would go into a vector that the caller may have freed.
  DrawPage = page.data();
  DrawText(x, y, colour, text, 1);
  DrawPage = saved;
  return page;
}

bool ShowsText(const uint8_t* page, int16_t x, int16_t y, uint8_t colour, std::string_view text) {
  const std::vector<uint8_t> expected = RenderText(x, y, colour, text);
  int width = 0;
  // Each glyph takes its width plus one column, so three glyphs 5 wide take 18. The text must hold
  // codes from 1 up, since code - 1 is the index.
  for (unsigned char c : text) width += CurrentFont.Glyphs[c - 1].Width + 1;
  bool any = false;
  for (int row = std::max(0, y + 1); row <= std::min(199, y + 10); ++row)
    for (int col = std::max(0, x + 1); col <= std::min(319, x + width); ++col) {
      const bool ink = expected[row * 320 + col] == colour;
      any = any || ink;
      // Fails on missing ink as well as on extra pixels of the colour; other colours in the window
      // are ignored.
      if (ink != (page[row * 320 + col] == colour)) return false;
    }
  // Without any expected ink, as for an empty text, the answer is false, so a blank page cannot
  // match by accident.
  return any;
}

bool RegistersAt(const uint8_t* palette768, int level) {
  const uint8_t* regs = platform::DacRegisters();
  // Integer division drops the fraction: component 40 at level 31 must read 1240 / 63 = 19.
  for (int i = 0; i < 768; ++i)
    if (regs[i] != level * palette768[i] / 63) return false;
  return true;
}

void ShootingBot::OnPage() {
  // A left clip edge of 2 is what PrepareMission sets, and serves here as the sign of a mission.
  if (BackPageInUse == 0 || ClipRect.Left != 2 || TimeLeft <= 0) return;
  // The release takes a page of its own, so the next shot is a new press.
  if (pressed_) {
    platform::headless::SetButtons(0);
    pressed_ = false;
    return;
  }
  // The next frame tests each person at the X it has now.
  for (int slot = SlotCount; slot >= 1; --slot) {
    const PersonSlot& t = CrowdSlot[slot];
    if (t.Active != 1 || (t.Kind != Saboteur && t.Kind != Raider)) continue;
    // Both ends count as hits, but only columns 2..315, the mission's mouse range, are tried: a
    // person at 300 with width 36 is tried up to 315.
    for (int px = t.X; px <= t.X + t.HitWidth; ++px) {
      if (px < 2 || px > 315) continue;
      bool covered = false;
      // Only higher slots can cover this one. A target at 100..136 under a person at 90..125 is
      // first open at column 126.
      for (int above = slot + 1; above <= SlotCount; ++above) {
        const PersonSlot& o = CrowdSlot[above];
        covered = covered || (o.Active == 1 && o.X <= px && px <= o.X + o.HitWidth);
      }
      if (covered) continue;
      platform::headless::MoveMouse(px, 145);
      platform::headless::SetButtons(1);
      pressed_ = true;
      ++shots_;
      return;
    }
  }
}
