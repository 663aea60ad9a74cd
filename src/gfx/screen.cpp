#include "gfx/screen.h"

#include <cstring>

#include "gfx/palette.h"
#include "pc/heap.h"
#include "pc/video.h"

uint8_t* DrawPage = nullptr;
uint8_t BackPageInUse = 0;
uint16_t RowOffset[ScreenHeight];
uint16_t RowWidth = 0;
ClipRectangle ClipRect = {0, 0, 0, 0};

void InitScreen() {
  platform::SetVideoMode(platform::ModeGraphics);
  DrawPage = platform::ScreenMemory();
  for (int y = 0; y < ScreenHeight; ++y) RowOffset[y] = static_cast<uint16_t>(ScreenWidth * y);
  RowWidth = ScreenWidth;
  SetClip(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  ReadPalette(StartPalette);
}

void CloseScreen() {
  UsePage(DrawToScreen);
  platform::SetVideoMode(platform::ModeText);
}

void UsePage(uint8_t mode) {
  if (mode == DrawToScreen && BackPageInUse == 1) {
    platform::HeapFree(DrawPage, PageBytes);
    DrawPage = platform::ScreenMemory();
    BackPageInUse = 0;
  } else if (mode == DrawToBackPage && BackPageInUse == 0) {
    DrawPage = static_cast<uint8_t*>(platform::HeapGet(PageBytes));
    BackPageInUse = 1;
  }
}

void ShowPage() {
  if (BackPageInUse != 1) return;
  std::memcpy(platform::ScreenMemory(), DrawPage, PageBytes);
  platform::WaitRefresh();
}

void ClearPage(uint8_t colour) {
  if (DrawPage == nullptr) return;
  std::memset(DrawPage, colour, PageBytes);
}

void ClearBothPages() {
  UsePage(DrawToScreen);
  ClearPage(0);
  UsePage(DrawToBackPage);
  ClearPage(0);
}

// The unclipped operations trust their callers; a pixel outside the page
// (which no caller passes) is simply not drawn.
void PutPixel(int16_t x, int16_t y, uint8_t colour) {
  if (DrawPage == nullptr || x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
  DrawPage[RowOffset[y] + x] = colour;
}

void PutPixelClipped(uint16_t x, uint16_t y, uint8_t colour) {
  // Unsigned coordinates against signed bounds, compared in a wider signed type.
  const int32_t px = x, py = y;
  if (px < ClipRect.Left) return;
  if (px > ClipRect.Right) return;
  if (py < ClipRect.Top) return;
  if (py > ClipRect.Bottom) return;
  // ClipRect always lies inside the page in the game; a wider one set by
  // SetClip must still not lead outside it.
  if (DrawPage == nullptr || px >= ScreenWidth || py >= ScreenHeight) return;
  DrawPage[RowOffset[py] + px] = colour;
}

// Pixels x1..x2 of row y as one run of page bytes: a span past column 319
// continues on the next row, as the page is linear. Only bytes inside the page
// are written; x2 < x1, or a row outside 0..199, draws nothing.
void FillSpan(int16_t x1, int16_t y, int16_t x2, uint8_t colour) {
  if (DrawPage == nullptr || x2 < x1 || y < 0 || y >= ScreenHeight) return;
  int32_t first = RowOffset[y] + int32_t{x1};
  int32_t last = RowOffset[y] + int32_t{x2};
  if (first < 0) first = 0;
  if (last > PageBytes - 1) last = PageBytes - 1;
  if (first > last) return;
  std::memset(DrawPage + first, colour, static_cast<size_t>(last - first + 1));
}

void FillBox(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour) {
  if (y1 > y2) return;
  // Rows past the page draw nothing, so the loop stops at the last page row
  // (and a y2 of 65535 cannot make the counter wrap).
  for (int32_t y = y1; y <= y2 && y < ScreenHeight; ++y)
    FillSpan(static_cast<int16_t>(x1), static_cast<int16_t>(y), static_cast<int16_t>(x2), colour);
}

void SetClip(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  ClipRect = ClipRectangle{left, top, right, bottom};
}

void ResetScreen() {
  DrawPage = nullptr;
  BackPageInUse = 0;
  for (uint16_t& offset : RowOffset) offset = 0;
  RowWidth = 0;
  ClipRect = ClipRectangle{};
}
