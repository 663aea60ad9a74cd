#include "game/program.h"

#include "game/briefing.h"
#include "game/catalogue.h"
#include "game/failure.h"
#include "game/menu.h"
#include "game/mission_state.h"
#include "game/victory.h"
#include "gfx/font.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "pc/random.h"
#include "play/crowd.h"
#include "play/frame.h"
#include "play/popups.h"
#include "play/run_mission.h"

uint8_t ScreenState;
uint8_t SkipBriefing;

void RunProgram() {
  InitScreen();
  MouseReset();
  MouseMoveTo(100, 50);
  platform::Randomize();
  LoadAssets();
  ScreenState = 0;
  for (;;) {
    if (ScreenState == 0)
      RunMenu();
    else if (ScreenState >= 1 && ScreenState <= 6)
      PlayMission(ScreenState);
  }
}

void ResetProgramState() {
  // Graphics. Blocks on the heap are the machine's to give back.
  DrawPage = nullptr;
  BackPageInUse = 0;
  for (uint16_t& offset : RowOffset) offset = 0;
  RowWidth = 0;
  ClipRect = ClipRectangle{};
  StartPalette = MissionPalette = VictoryPalette = MenuPalette = Palette{};
  CurrentFont = Font{};

  // Input.
  ForgetHeldKey();

  // Play.
  for (PersonSlot& slot : CrowdSlot) slot = PersonSlot{};
  SlotCount = 0;
  for (uint8_t& kind : EnabledKinds) kind = 0;
  TimeLeft = TargetsLeft = 0;
  DoorState = PrevButtons = BurstFrame = 0;
  BurstX = BurstY = 0;
  for (PopupSlot& popup : ScorePopup) popup = PopupSlot{};
  LastKey = 0;
  PauseBackup = Sprite{};

  // Game.
  ScreenState = 0;
  SkipBriefing = 0;
  for (Sprite* sprite : {&StreetPicture, &FailurePicture, &PauseSign, &MenuButtonLit, &RetryButtonLit, &Crosshair,
                         &VictoryPicture, &VictorySprite, &MenuPicture, &CornerPicture, &MenuHighlight, &MenuCursor})
    *sprite = Sprite{};
  for (Sprite& sprite : KindSprites) sprite = Sprite{};
  for (Sprite& sprite : DoorFrames) sprite = Sprite{};
  for (Sprite& sprite : BurstFrames) sprite = Sprite{};
  for (Sprite& sprite : FailureLetters) sprite = Sprite{};
  TypedPassword = Password();
  for (String255& line : BriefingLines) line = String255();
  ScreenCapture = Sprite{};
  LetterY = LetterYStart;
  WaveX = WaveDir = 0;
  for (BouncerRecord& bouncer : Bouncer) bouncer = BouncerRecord{};
}
