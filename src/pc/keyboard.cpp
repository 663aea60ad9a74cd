/*
 * A ring buffer passes keys from the machine to the program in order. During a replay the
 * recording answers the program's polls and reads instead, and the buffer is left alone.
 */
#include "pc/keyboard.h"

#include "pc/machine.h"
#include "pc/poll.h"
#include "pc/record.h"

namespace platform {

namespace {
uint16_t Buffer[KeyBufferSize];
int Head = 0;  // next key to take
int Count = 0;
}  // namespace

bool BiosKeyAvailable() {
  NotePoll();
  return Replaying() ? ReplayKeyAvailable() : RecordKeyAvailable(Count > 0);
}

uint16_t BiosReadKey() {
  if (Replaying()) return ReplayKey();
  while (Count == 0) IdleForInput(IdleReason::Key);
  uint16_t key = Buffer[Head];
  Head = (Head + 1) % KeyBufferSize;
  --Count;
  return RecordKey(key);
}

// Head can stay where it is, since the next push lands at Head plus Count.
void BiosFlushKeys() { Count = 0; }

bool KeyBufferPush(uint16_t key) {
  if (Count == KeyBufferSize) return false;
  // With Head 13 and Count 4 the key goes into slot 2.
  Buffer[(Head + Count) % KeyBufferSize] = key;
  ++Count;
  return true;
}

int KeyBufferCount() { return Count; }

void KeyBufferReset() { Head = Count = 0; }

}  // namespace platform
