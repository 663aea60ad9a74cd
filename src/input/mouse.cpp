/*
 * Each function loads one shared register block, calls the driver with it and reads the answer
 * from the same block, which the next call overwrites.
 */
#include "input/mouse.h"

#include "pc/mouse.h"

namespace {
// The driver register block, one for all operations.
platform::MouseRegisters Registers;

void Call(uint16_t function, uint16_t cx = 0, uint16_t dx = 0) {
  Registers.ax = function;
  Registers.cx = cx;
  Registers.dx = dx;
  platform::MouseInterrupt(Registers);
}
}  // namespace

uint16_t MouseReset() {
  Call(0);
  return Registers.bx;
}

void MouseShow() { Call(1); }
void MouseHide() { Call(2); }

uint16_t MouseX() {
  Call(3);
  return Registers.cx;
}

uint16_t MouseY() {
  Call(3);
  return Registers.dx;
}

uint16_t MouseButtons() {
  Call(3);
  return Registers.bx;
}

void MouseMoveTo(uint16_t x, uint16_t y) {
  // The pair leaves the visibility count as it was: a shown 0 goes to -1 and back, a hidden -1 to
  // -2 and back.
  MouseHide();
  Call(4, x, y);
  MouseShow();
}

void MouseRangeX(uint16_t min, uint16_t max) { Call(7, min, max); }
void MouseRangeY(uint16_t min, uint16_t max) { Call(8, min, max); }
