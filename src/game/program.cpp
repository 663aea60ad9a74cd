/*
 * After one setup of screen, mouse, random numbers and assets, the loop hands control to the menu
 * or a mission according to ScreenState. Each of them returns after changing it, and the loop
 * itself has no exit.
 */
#include "game/program.h"

#include "game/briefing.h"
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
#include "play/catalogue.h"
#include "play/crowd.h"
#include "play/frame.h"
#include "play/popups.h"
#include "play/run_mission.h"
#include "play/screen_state.h"

void RunProgram() {
  InitScreen();
  MouseReset();
  MouseMoveTo(100, 50);
  platform::Randomize();
  LoadAssets();
  ScreenState = MenuScreen;
  for (;;) {
    if (ScreenState == MenuScreen)
      RunMenu();
    else if (ScreenState >= FirstMission && ScreenState <= LastMission)
      PlayMission(ScreenState);
  }
}

// Each module resets its own globals; one that gains state needs its reset called here.
void ResetProgramState() {
  ResetScreen();
  ResetPalettes();
  ResetFont();
  ForgetHeldKey();
  ResetCrowd();
  ResetFrame();
  ResetPopups();
  ResetRunMission();
  ResetScreenState();
  ResetCatalogue();
  ResetMenu();
  ResetBriefing();
  ResetFailure();
  ResetVictory();
}
