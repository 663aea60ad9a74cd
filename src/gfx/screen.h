// The screen and the draw page. A page is 64000 bytes, 200 rows of 320, one
// palette index per pixel; drawing goes to the screen memory itself (direct
// mode) or to a back page on the heap that ShowPage copies to the screen.
#pragma once
#include <cstdint>

#include "pc/video.h"

struct ClipRectangle {
  int16_t Left, Top, Right, Bottom;  // inclusive
};

inline constexpr uint16_t PageBytes = platform::ScreenBytes;
using platform::ScreenHeight;
using platform::ScreenWidth;

extern uint8_t* DrawPage;       // the page all drawing goes to; null before InitScreen
extern uint8_t BackPageInUse;   // 1 while DrawPage is the back page
extern uint16_t RowOffset[ScreenHeight];  // RowOffset[y] = 320 * y
extern uint16_t RowWidth;       // 320
extern ClipRectangle ClipRect;  // bounds of the clipped operations

void InitScreen();
void CloseScreen();
// UsePage's modes.
inline constexpr uint8_t DrawToScreen = 1;    // the back page, if any, is given back
inline constexpr uint8_t DrawToBackPage = 2;  // the back page taken from the heap, content undefined
void UsePage(uint8_t mode);
// Copies the back page to the screen when drawing goes to it; then the display
// shows it at its next refresh.
void ShowPage();
void ClearPage(uint8_t colour);
// Both the screen and the back page cleared to colour 0; drawing goes to the
// back page afterwards.
void ClearBothPages();
void PutPixel(int16_t x, int16_t y, uint8_t colour);
// Draws only inside ClipRect; a negative coordinate arrives as 32768 or more
// and is never drawn.
void PutPixelClipped(uint16_t x, uint16_t y, uint8_t colour);
void FillSpan(int16_t x1, int16_t y, int16_t x2, uint8_t colour);
void FillBox(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);
void SetClip(int16_t left, int16_t top, int16_t right, int16_t bottom);

// The drawing state back to its value at program start; blocks on the heap
// are the machine's to give back.
void ResetScreen();
