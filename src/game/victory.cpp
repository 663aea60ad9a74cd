#include "game/victory.h"

#include "gfx/packed.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "gfx/sprite.h"
#include "input/delay.h"
#include "input/keyboard.h"
#include "pc/sound.h"
#include "play/catalogue.h"
#include "play/fade.h"
#include "play/screen_state.h"

BouncerRecord Bouncer[4];

namespace {

// Drawn where it turns, so it moves away from the bound in the next frame.
void Bounce(BouncerRecord& b) {
  // A firework pops each time a copy turns at the right.
  if (b.X >= 58) platform::PlayCue(platform::Cue::Firework);
  if (b.X >= 58) b.DX = -2;
  if (b.X <= -2) b.DX = 2;
  if (b.Y >= 160) b.DY = -1;
  if (b.Y <= -2) b.DY = 1;
  DrawPackedClipped(VictorySprite, b.X, b.Y);
  b.X = static_cast<int16_t>(b.X + b.DX);
  b.Y = static_cast<int16_t>(b.Y + b.DY);
}

}  // namespace

void VictoryScreen() {
  WaitButtonsUp();
  Fade(MissionPalette, 60, 0, -3);
  ClearBothPages();
  SetPalette(VictoryPalette);
  FadePalette(0, VictoryPalette);
  SetClip(0, 0, 319, 199);
  DrawSprite(VictoryPicture, 0, 0);
  Bouncer[1] = {5, 5, 2, 1};
  Bouncer[2] = {7, 7, 2, 1};
  Bouncer[3] = {9, 9, 2, 1};
  for (int i = 1; i <= 3; ++i) DrawPackedClipped(VictorySprite, Bouncer[i].X, Bouncer[i].Y);
  platform::PlayCue(platform::Cue::Victory);
  ShowPage();
  Fade(VictoryPalette, 0, 60, 3);
  FlushKeyboard();
  // The key is left for the menu, which empties the keyboard on entry.
  while (!KeyWaiting()) {
    UsePage(DrawToBackPage);
    ClearPage(0);
    DrawSprite(VictoryPicture, 0, 0);
    for (int i = 1; i <= 3; ++i) Bounce(Bouncer[i]);
    ShowPage();
    WaitHundredths(5);
  }
  Fade(VictoryPalette, 60, 0, -3);
  ClearBothPages();
  ScreenState = MenuScreen;
}

void ResetVictory() {
  for (BouncerRecord& bouncer : Bouncer) bouncer = BouncerRecord{};
}
