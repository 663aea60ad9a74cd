// The victory screen after the sixth mission: three copies of the victory
// sprite bounce over the victory picture until a key is pressed.
#pragma once
#include <cstdint>

struct BouncerRecord {
  int16_t X, Y;    // top-left corner of one copy
  int16_t DX, DY;  // movement per frame
};

extern BouncerRecord Bouncer[4];  // 1..3

// Leaves ScreenState at 0, the screen black and drawing on a cleared back page.
void VictoryScreen();

// Every bouncer at rest, as at program start.
void ResetVictory();
