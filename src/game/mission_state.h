// One mission from its briefing to the screen that follows its outcome.
#pragma once
#include <cstdint>

// n = ScreenState, 1..6. Leaves the next ScreenState behind.
void PlayMission(uint8_t n);
// Blanks both pages, shows the mission's colours and loads the digits font.
void UseDigitsFont();
