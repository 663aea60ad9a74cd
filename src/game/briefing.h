// The mission briefing: 19 lines that slide in from the left one at a time,
// each stopping centred on its own row.
#pragma once
#include <cstdint>

#include "gfx/pstring.h"
#include "play/missions.h"

inline constexpr uint8_t BriefingColour = 225;

extern String255 BriefingLines[BriefingLineCount + 1];  // 1..19; line n is drawn at y = 10n

// Waits for the buttons to be released, loads the text font, blanks the
// screen and shows the mission's colours.
void UseTextFont();
// Slides the lines in; a mouse button shows the whole text at once, a key does
// so once the sliding line has arrived. Returns with the whole text shown, no
// button held and the keyboard emptied.
void ShowBriefing();
// Centres the text on the 320-pixel width, counting 6 pixels a character.
void DrawCentredLine(int16_t y, uint8_t colour, const String255& text);

// Every briefing line empty, as at program start.
void ResetBriefing();
