/*
 * A reset selects the menu and lets the next briefing show.
 */
#include "play/screen_state.h"

uint8_t ScreenState;
uint8_t SkipBriefing;

void ResetScreenState() {
  ScreenState = MenuScreen;
  SkipBriefing = 0;
}
