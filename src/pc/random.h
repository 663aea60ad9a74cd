// The classic 32-bit linear congruential generator of DOS-era compilers:
// seed := seed * 134775813 + 1 (mod 2^32), Random(n) := high 32 bits of seed * n.
#pragma once
#include <cstdint>

namespace platform {

// Seeds the generator from the time of day (or from the seed the machine was
// given, on the headless machine).
void Randomize();
void SetRandSeed(uint32_t seed);
uint32_t RandSeed();
// Uniform integer in 0..n-1; 0 when n is 0.
uint16_t Random(uint16_t n);

}  // namespace platform
