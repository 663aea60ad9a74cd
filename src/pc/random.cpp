#include "pc/random.h"

#include "pc/machine.h"
#include "pc/record.h"

namespace platform {

namespace {
uint32_t Seed = 0;
}

// A recorded or replayed run takes the seed its recording was made with.
void Randomize() { Seed = Recording() || Replaying() ? RecordedSeed() : MachineRandomSeed(); }
void SetRandSeed(uint32_t seed) { Seed = seed; }
uint32_t RandSeed() { return Seed; }

uint16_t Random(uint16_t n) {
  Seed = Seed * 134775813u + 1u;
  return static_cast<uint16_t>((static_cast<uint64_t>(Seed) * n) >> 32);
}

}  // namespace platform
