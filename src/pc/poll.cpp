#include "pc/poll.h"

#include "pc/machine.h"
#include "pc/record.h"

namespace platform {

namespace {
// A frame reads the mouse a dozen times at most between two clock reads; this
// many polls in a row can only be a loop waiting for input.
constexpr int IdlePollLimit = 200;
int Polls = 0;
uint32_t Activity = 0;
}  // namespace

void NoteActivity() { ++Activity; }
uint32_t ActivityCount() { return Activity; }

void NotePoll() {
  NoteActivity();
  if (++Polls >= IdlePollLimit) {
    Polls = 0;
    IdleForInput(IdleReason::Poll);
  }
}

void ResetPollCount() { Polls = 0; }

}  // namespace platform
