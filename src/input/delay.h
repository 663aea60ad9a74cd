// The busy wait that paces every frame loop and fade.
#pragma once
#include <cstdint>

// Returns once n hundredths of a second have passed on the time of day.
void WaitHundredths(uint16_t n);
