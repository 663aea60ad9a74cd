/*
 * The sign of step chooses which side of `to` ends the loop, so step must not be 0.
 */
#include "play/fade.h"

#include "input/delay.h"

void Fade(const Palette& palette, int from, int to, int step) {
  for (int level = from; step > 0 ? level <= to : level >= to; level += step) {
    FadePalette(static_cast<uint8_t>(level), palette);
    WaitHundredths(5);
  }
}
