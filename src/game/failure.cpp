#include "game/failure.h"

#include "gfx/font.h"
#include "gfx/packed.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/delay.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/number_text.h"
#include "pc/random.h"
#include "pc/sound.h"
#include "play/catalogue.h"
#include "play/fade.h"
#include "play/frame.h"
#include "play/screen_state.h"

Sprite ScreenCapture;
const uint8_t LetterX[14] = {0, 0, 19, 36, 54, 74, 91, 109, 118, 133, 148, 166, 175, 192};
std::array<uint8_t, 14> LetterY = LetterYStart;
uint8_t WaveX;
uint8_t WaveDir;

namespace {

constexpr int ShakeSteps = 75;

// The capture shifted right and down on a cleared page, cut at the page's
// right and bottom edges. A sprite row drawn past column 319 would run on into
// the next page row, so the columns left of dx, which the shift leaves empty,
// are cleared again.
void DrawShifted(int16_t dx, int16_t dy) {
  DrawSprite(ScreenCapture, dx, dy);
  if (dx > 0) FillBox(0, static_cast<uint16_t>(dy), static_cast<uint16_t>(dx - 1), 199, 0);
}

void DrawCounters() {
  DrawText(ClockX, CounterY, CounterColour, NumberText(TimeLeft), Clipped);
  DrawText(QuotaX, CounterY, CounterColour, NumberText(TargetsLeft), Clipped);
}

void DrawLetters() {
  for (int j = 1; j <= 13; ++j) DrawSprite(FailureLetters[j], static_cast<int16_t>(WaveX + LetterX[j]), LetterY[j]);
}

bool OnMenuButton() { return MouseX() >= 23 && MouseX() <= 111 && MouseY() >= 82 && MouseY() <= 96; }
bool OnRetryButton() { return MouseX() >= 204 && MouseX() <= 292 && MouseY() >= 82 && MouseY() <= 96; }

}  // namespace

void FailureScreen() {
  CaptureSprite(ScreenCapture, 0, 0, 319, 199);
  platform::PlayCue(platform::Cue::Failure);
  for (int i = 0; i < ShakeSteps; ++i) {
    UsePage(DrawToBackPage);
    ClearPage(0);
    const int16_t dx = static_cast<int16_t>(platform::Random(3));
    const int16_t dy = static_cast<int16_t>(platform::Random(3));
    DrawShifted(dx, dy);
    ShowPage();
  }
  UsePage(DrawToBackPage);
  ClearPage(0);
  DrawSprite(ScreenCapture, 0, 0);
  ShowPage();
  WaitHundredths(10);
  Fade(MissionPalette, 60, 0, -3);

  ClearBothPages();
  DrawSprite(FailurePicture, 0, 0);
  DrawCounters();
  WaveX = 30;
  DrawLetters();
  ShowPage();
  Fade(MissionPalette, 0, 60, 3);

  const uint8_t mission = ScreenState;
  ScreenState = FailureWaits;
  do {
    if (WaveX == 30) WaveDir = 1;
    if (WaveX == 90) WaveDir = 0;
    WaveX = static_cast<uint8_t>(WaveDir == 1 ? WaveX + 2 : WaveX - 2);
    UsePage(DrawToBackPage);
    ClearPage(0);
    DrawSprite(FailurePicture, 0, 0);
    if (OnMenuButton()) {
      DrawSprite(MenuButtonLit, 24, 82);
      if (MouseButtons() == 1) {
        platform::PlayCue(platform::Cue::Button);
        ScreenState = MenuScreen;
      }
    }
    // Resting on the retry button is enough to skip the next briefing.
    if (OnRetryButton()) {
      DrawSprite(RetryButtonLit, 204, 82);
      if (MouseButtons() == 1) {
        platform::PlayCue(platform::Cue::Button);
        ScreenState = mission;
      }
      SkipBriefing = 1;
    }
    DrawLetters();
    // Each letter takes its right-hand neighbour's height; the last takes the
    // first's new one.
    for (int j = 1; j <= 12; ++j) LetterY[j] = LetterY[j + 1];
    LetterY[13] = LetterY[1];
    DrawCounters();
    DrawPackedClipped(Crosshair, static_cast<int16_t>(MouseX() - 15), static_cast<int16_t>(MouseY() - 15));
    ShowPage();
    WaitHundredths(5);
  } while (ScreenState == FailureWaits);
  WaitButtonsUp();
  Fade(MissionPalette, 60, 0, -3);
  FreeSprite(ScreenCapture);
  ClearBothPages();
}

void ResetFailure() {
  ScreenCapture = Sprite{};
  LetterY = LetterYStart;
  WaveX = WaveDir = 0;
}
