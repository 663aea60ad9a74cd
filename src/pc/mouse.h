// The mouse driver, called as the PC calls it: software interrupt 33h with
// the function number in AX and the arguments in CX and DX.
#pragma once
#include <cstdint>

#include "pc/mouse_registers.h"

namespace platform {

// Functions with their published meaning:
//  0 reset: ranges back to 0..639 x 0..199, pointer centred (320, 100) and
//    hidden (visibility count -1); AX = FFFFh when a mouse is present, BX = 2
//    buttons.
//  1 show / 2 hide: raise / lower the visibility count (shown at 0).
//  3 status: CX = x, DX = y, BX = buttons (bit 0 left, bit 1 right): the
//    buttons held now, and a press is latched: from the first status that
//    reports it, the button reads down until the timer has ticked, even when
//    it was released before that status or in between, so every read of the
//    frame after a short tap sees it. A press no status has seen is forgotten
//    once more than one tick has passed since it was made: a click while the
//    program reads no mouse (a pause, a screen shaking in) is no click later.
//  4 move to CX, DX, kept inside the ranges.
//  7 horizontal range CX..DX, 8 vertical range CX..DX (swapped when min > max);
//    the position is moved inside the new range at once.
// Every position reported lies inside the ranges, both bounds included.
// Other function numbers are ignored.
void MouseInterrupt(MouseRegisters& regs);

// ---- fed by the host, never called by game code ----

// The pointer as the host sees it, in page pixels; the driver keeps it inside
// its ranges when it reports it.
void MouseHostMotion(int x, int y);
// A press counts from the tick in which the machine gives it here.
void MouseHostButtons(uint16_t buttons);
// The driver's state: the position as reported, the buttons as the host holds
// them (no latch), the visibility count.
int MouseDriverX();
int MouseDriverY();
uint16_t MouseDriverButtons();
int MouseVisibility();
// What the last status call (3) reported: what the program saw, which a
// replay reproduces even where the host pointer was never recorded.
MouseRegisters MouseLastStatus();
// Whether a function call moved the position (0 or 4), so a host can warp
// the host pointer; cleared by the read.
bool MouseTakeWarp(int& x, int& y);
// A fresh driver as the machine starts, the host pointer and buttons left
// where they are.
void MouseDriverReset();

}  // namespace platform
