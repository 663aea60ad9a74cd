// The mission run loop: fade the street in, play frames until Escape, the
// clock running out or the quota met; P pauses.
#pragma once
#include <cstdint>

#include "gfx/sprite.h"

extern uint8_t LastKey;      // the last key read in play or in the password entry
extern Sprite PauseBackup;   // the screen under the pause sign, while paused

// 1: lost (clock out) or abandoned (Escape); 2: won. A frame that meets the
// quota is a win whatever else happened in it.
uint8_t RunMission();
