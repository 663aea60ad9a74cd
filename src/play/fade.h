// The screens' fades: the palette brought from one level to another in steps,
// each held for five hundredths.
#pragma once
#include "gfx/palette.h"

// Levels from, from + step, ... up to or down to `to` (0..60, as FadePalette takes).
void Fade(const Palette& palette, int from, int to, int step);
