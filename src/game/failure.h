// The failure screen: the last frame of the mission shakes and fades, then the
// failure picture with the clock and quota as they stood, a row of waving
// letters, and two buttons: back to the menu, or the same mission again.
#pragma once
#include <array>
#include <cstdint>

#include "gfx/sprite.h"

extern Sprite ScreenCapture;  // the last mission frame, while the screen runs
extern const uint8_t LetterX[14];  // 1..13: each letter's offset from WaveX
// 1..13: each letter's top edge. Changed in place every frame and never reset,
// so a later visit goes on with the wave where the last one left it.
inline constexpr std::array<uint8_t, 14> LetterYStart = {0, 20, 22, 24, 26, 28, 28, 28, 28, 26, 24, 22, 20, 20};
extern std::array<uint8_t, 14> LetterY;
extern uint8_t WaveX;    // x origin of the letter row, 30..90
extern uint8_t WaveDir;  // 1 while WaveX rises

// Leaves ScreenState at 0 (menu) or at the failed mission's number (retry),
// the screen black and drawing on a cleared back page.
void FailureScreen();

// No capture, and the letters' wave at its start, as at program start.
void ResetFailure();
