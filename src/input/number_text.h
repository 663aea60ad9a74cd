// Numbers as the game draws them.
#pragma once
#include <cstdint>

#include "gfx/pstring.h"

// n in decimal, no leading zeros, "-" before the digits when negative.
String255 NumberText(int16_t n);
