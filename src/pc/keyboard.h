// The BIOS keyboard: a type-ahead buffer of at most 15 keys, each a scan code
// (high byte) and a character code (low byte, 0 for keys without one).
#pragma once
#include <cstdint>

namespace platform {

inline constexpr int KeyBufferSize = 15;

// True when a key is in the buffer. Does not wait; a program that polls it in
// a loop lets the machine idle until something can change.
bool BiosKeyAvailable();
// Takes the next key (scan << 8 | char), waiting for one if none is there.
uint16_t BiosReadKey();
// Empties the buffer (the head word set to the tail word).
void BiosFlushKeys();

// ---- fed by the machine ----
// Adds a key; when the buffer already holds 15 keys the new one is dropped,
// as on the PC. Returns false when dropped.
bool KeyBufferPush(uint16_t key);
int KeyBufferCount();
void KeyBufferReset();

}  // namespace platform
