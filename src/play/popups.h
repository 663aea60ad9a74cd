// Score pop-ups: short texts that rise from where a score changed and vanish.
#pragma once
#include <cstdint>

#include "gfx/pstring.h"

inline constexpr int PopupSlots = 5;
inline constexpr int16_t PopupStartY = 120;
inline constexpr int16_t PopupEndY = 70;
inline constexpr uint8_t PopupColour = 44;

struct PopupSlot {
  uint8_t Active;
  int16_t X;  // left edge of the person concerned
  int16_t Y;
  PString<5> Text;
};

extern PopupSlot ScorePopup[PopupSlots + 1];  // slots 1..5

// Starts a pop-up in the lowest free slot: "SUPER" for value 0, otherwise the
// signed change of the clock ("- 250", "+ 50"). With every slot busy the
// pop-up is dropped.
void StartPopup(int16_t x, int16_t value);
// Draws every active pop-up and raises it by 2; one that reaches PopupEndY is
// freed.
void DrawPopups();

// No pop-up active, as at program start.
void ResetPopups();
