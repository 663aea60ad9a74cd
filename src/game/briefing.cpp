/*
 * The text slides by redrawing the back page for every step: the lines already settled, then the
 * moving one, then the page is shown. BriefingLines must be filled before ShowBriefing runs, and
 * UseTextFont called for the font and colours.
 */
#include "game/briefing.h"

#include "gfx/font.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "input/keyboard.h"
#include "input/mouse.h"

String255 BriefingLines[BriefingLineCount + 1];

namespace {
// A text of 20 characters starts at (320 - 120) / 2 = 100.
int16_t CentredX(const String255& text) { return static_cast<int16_t>((320 - 6 * text.Length) / 2); }
}  // namespace

void UseTextFont() {
  WaitButtonsUp();
  LoadFont("fonts\\vorla.fn");
  UsePage(DrawToScreen);
  ClearPage(0);
  SetPalette(MissionPalette);
}

void DrawCentredLine(int16_t y, uint8_t colour, const String255& text) {
  DrawText(CentredX(text), y, colour, text, Clipped);
}

void ShowBriefing() {
  int line = 1;
  do {
    // Line 19 is never empty, so the search stops there at the latest.
    while (BriefingLines[line].Empty()) ++line;
    const String255 text = BriefingLines[line];
    const int16_t target = CentredX(text);
    // The line begins just outside the left edge. With 20 characters it goes from -120 in tens and
    // is last drawn at 90; the next redraw, as a settled line, puts it at its exact 100.
    int16_t x = static_cast<int16_t>(-6 * text.Length);
    // No pause between steps: the slide runs as fast as pages can be shown.
    do {
      UsePage(DrawToBackPage);
      ClearPage(0);
      for (int k = 1; k < line; ++k) DrawCentredLine(static_cast<int16_t>(10 * k), BriefingColour, BriefingLines[k]);
      DrawText(x, static_cast<int16_t>(10 * line), BriefingColour, text, Clipped);
      ShowPage();
      x = static_cast<int16_t>(x + 10);
    } while (!(x >= target || MouseButtons() != 0));
    ++line;
  } while (!(line > BriefingLineCount || MouseButtons() != 0 || KeyWaiting()));
  // Drawn whole after either way out of the loop, which adds the lines a click or key skipped and
  // centres the last one.
  UsePage(DrawToBackPage);
  ClearPage(0);
  for (int k = 1; k <= BriefingLineCount; ++k)
    DrawCentredLine(static_cast<int16_t>(10 * k), BriefingColour, BriefingLines[k]);
  ShowPage();
  WaitButtonsUp();
  FlushKeyboard();
}

void ResetBriefing() {
  for (String255& line : BriefingLines) line = String255();
}
