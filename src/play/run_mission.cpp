/*
 * RunMission plays with the clock, quota, slots and kinds as it finds them, so they must be set
 * before the call. Each pass draws a frame, waits, then takes at most one key, and the end is
 * tested only after that.
 */
#include "play/run_mission.h"

#include "gfx/packed.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/delay.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "pc/sound.h"
#include "play/catalogue.h"
#include "play/fade.h"
#include "play/frame.h"
#include "play/screen_state.h"

uint8_t LastKey;
Sprite PauseBackup;

namespace {

constexpr uint8_t Escape = 27;
constexpr int16_t PauseX = 94, PauseY = 75;

bool IsPauseKey(uint8_t key) { return key == 'P' || key == 'p'; }

// Blinks the sign over the last frame, straight on the screen, until P. Keys
// other than P are swallowed, Escape included.
void Pause() {
  platform::PlayCue(platform::Cue::Pause);
  UsePage(DrawToScreen);
  // Kept so that the blink can take the sign away again; freed when the pause ends.
  CaptureSprite(PauseBackup, PauseX, PauseY, 226, 113);
  const uint16_t x = MouseX();
  const uint16_t y = MouseY();
  for (;;) {
    DrawPacked(PauseSign, PauseX, PauseY);
    WaitHundredths(60);
    if (IsPauseKey(KeyIfPressed())) break;
    DrawSprite(PauseBackup, PauseX, PauseY);
    WaitHundredths(60);
    if (IsPauseKey(KeyIfPressed())) break;
  }
  platform::PlayCue(platform::Cue::Resume);
  // Puts the pointer back where it was, so moving the mouse during the pause does not shift the
  // aim.
  MouseMoveTo(x, y);
  FreeSprite(PauseBackup);
}

}  // namespace

uint8_t RunMission() {
  LastKey = 0;
  FlushKeyboard();
  SetClip(2, 2, 315, 198);
  MouseRangeX(2, 315);
  MouseRangeY(2, 198);
  UsePage(DrawToBackPage);
  DrawSprite(StreetPicture, 0, 0);
  // Only turns the colours black before the street is shown.
  for (int level = 60; level >= 0; level -= 6) FadePalette(static_cast<uint8_t>(level), MissionPalette);
  ShowPage();
  platform::PlayCue(platform::Cue::MissionStart);
  Fade(MissionPalette, 0, 60, 3);
  do {
    UpdateFrame();
    WaitHundredths(5);
    if (KeyWaiting()) {
      LastKey = TakeKey();
      // The next UpdateFrame selects the back page again and redraws everything, which also
      // removes a sign left showing.
      if (IsPauseKey(LastKey)) Pause();
    }
  } while (!(LastKey == Escape || TimeLeft <= 0 || TargetsLeft == 0));
  uint8_t result = MissionLost;
  // Tested on its own, so a last hit wins even if the clock ran out or Escape came in the same
  // pass.
  if (TargetsLeft == 0) {
    result = MissionWon;
    SkipBriefing = 0;
  }
  return result;
}

void ResetRunMission() {
  LastKey = 0;
  PauseBackup = Sprite{};
}
