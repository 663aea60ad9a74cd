/*
 * A mission runs in a fixed order: briefing, reset, the mission's row copied into the globals the
 * play code reads, digits font, play. The outcome then decides ScreenState, which the loop in
 * RunProgram acts on next.
 */
#include "game/mission_state.h"

#include "game/briefing.h"
#include "game/failure.h"
#include "game/victory.h"
#include "gfx/font.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/keyboard.h"
#include "play/crowd.h"
#include "play/editions.h"
#include "play/frame.h"
#include "play/missions.h"
#include "play/run_mission.h"
#include "play/screen_state.h"

void UseDigitsFont() {
  ClearBothPages();
  SetPalette(MissionPalette);
  LoadFont("fonts\\cisla.fn");
}

void PlayMission(uint8_t n) {
  if (SkipBriefing == 0) {
    UseTextFont();
    for (int line = 1; line <= BriefingLineCount; ++line) BriefingLines[line].Assign(ChosenEdition().Briefing[n][line]);
    ShowBriefing();
    // The key that starts play stays waiting; the run loop discards it.
    WaitKeyOrClick();
  }
  ResetMission();
  const MissionRow& row = MissionTable[n];
  TimeLeft = row.TimeLeft;
  SlotCount = row.SlotCount;
  TargetsLeft = row.TargetsLeft;
  for (int kind = 0; kind < KindCount; ++kind) EnabledKinds[kind] = row.EnabledKinds[kind];
  // Needed after a skipped briefing too, when UseTextFont has not run and set the mission's
  // palette.
  UseDigitsFont();
  if (RunMission() == MissionLost) {
    // FailureScreen sets ScreenState itself, to the menu or to this mission again.
    FailureScreen();
  } else if (n < MissionCount) {
    ScreenState = static_cast<uint8_t>(n + 1);
  } else {
    VictoryScreen();
  }
}
