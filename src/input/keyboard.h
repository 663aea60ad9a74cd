// Keys and the waits on keys and buttons. A key without a character code is
// taken as two codes: 0, then its scan code at the next take.
#pragma once
#include <cstdint>

bool KeyWaiting();
// Takes the next key code, waiting for one.
uint8_t TakeKey();
// Discards every key typed but not yet taken (not a held-back second code).
void FlushKeyboard();
// The next key code, taken; 0 when no key is waiting.
uint8_t KeyIfPressed();
// Returns when no mouse button is held.
void WaitButtonsUp();
// Returns when a key is waiting or a mouse button is held; the key stays.
void WaitKeyOrClick();

// Drops a held-back second code (for tests: a fresh run on the same machine).
void ForgetHeldKey();
