// The mouse, through the driver's interrupt: every query asks the driver afresh.
#pragma once
#include <cstdint>

uint16_t MouseReset();
void MouseShow();
void MouseHide();
uint16_t MouseX();
uint16_t MouseY();
uint16_t MouseButtons();  // bit 0 left, bit 1 right
void MouseMoveTo(uint16_t x, uint16_t y);
void MouseRangeX(uint16_t min, uint16_t max);
void MouseRangeY(uint16_t min, uint16_t max);
