// The screen and the draw page. A page is 64000 bytes, 200 rows of 320, one
// palette index per pixel; drawing goes to the screen memory itself (direct
// mode) or to a back page on the heap that ShowPage copies to the screen.
#pragma once
#include <cstdint>

struct ClipRectangle {
  int16_t Left, Top, Right, Bottom;  // inclusive
};

inline constexpr uint16_t PageBytes = 64000;
inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;

extern uint8_t* DrawPage;       // the page all drawing goes to; null before InitScreen
extern uint8_t BackPageInUse;   // 1 while DrawPage is the back page
extern uint16_t RowOffset[ScreenHeight];  // RowOffset[y] = 320 * y
extern uint16_t RowWidth;       // 320
extern ClipRectangle ClipRect;  // bounds of the clipped operations

void InitScreen();
void CloseScreen();
// 1: draw to the screen (the back page, if any, is given back);
// 2: draw to the back page (taken from the heap, content undefined).
void UsePage(uint8_t mode);
// Copies the back page to the screen when drawing goes to it; then the display
// shows it at its next refresh.
void ShowPage();
void ClearPage(uint8_t colour);
void PutPixel(int16_t x, int16_t y, uint8_t colour);
// Draws only inside ClipRect; a negative coordinate arrives as 32768 or more
// and is never drawn.
void PutPixelClipped(uint16_t x, uint16_t y, uint8_t colour);
void FillSpan(int16_t x1, int16_t y, int16_t x2, uint8_t colour);
void FillBox(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);
void SetClip(int16_t left, int16_t top, int16_t right, int16_t bottom);
