// The mission run loop: fade the street in, play frames until Escape, the
// clock running out or the quota met; P pauses.
#pragma once
#include <cstdint>

#include "gfx/sprite.h"

extern uint8_t LastKey;      // the last key read in play or in the password entry
extern Sprite PauseBackup;   // the screen under the pause sign, while paused

// RunMission's outcomes.
inline constexpr uint8_t MissionLost = 1;  // the clock ran out, or Escape abandoned it
inline constexpr uint8_t MissionWon = 2;   // a frame that meets the quota wins whatever else happened in it
uint8_t RunMission();

// No key taken and no pause backup, as at program start.
void ResetRunMission();
