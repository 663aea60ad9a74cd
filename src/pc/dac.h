// The VGA colour registers (the DAC): 256 entries of red, green and blue,
// reached through three ports: write index (3C8h), read index (3C7h), data (3C9h).
#pragma once
#include <cstdint>

namespace platform {

inline constexpr int DacEntries = 256;

// The next data write goes to the red component of entry index.
void DacSetWriteIndex(uint8_t index);
// The next data read comes from the red component of entry index.
void DacSetReadIndex(uint8_t index);
// Each write or read moves on red -> green -> blue -> red of the next entry,
// wrapping from entry 255 to entry 0. The VGA keeps six bits per component:
// a written value above 63 keeps its low six bits.
void DacWriteData(uint8_t value);
uint8_t DacReadData();

// The 768 register bytes (entry 0 red, green, blue, entry 1 ...), each 0..63,
// for the display to scan out and for tests to inspect.
const uint8_t* DacRegisters();
// Loads the graphics mode's default colours (used by SetVideoMode).
void DacLoadDefaults();

}  // namespace platform
