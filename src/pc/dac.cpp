/*
 * Holds the colour registers as one flat byte array with separate write and read positions. An
 * index call places a position at an entry's red byte, and each data call then steps it by one, so
 * a whole palette can be moved after setting the index once.
 */
#include "pc/dac.h"

#include <cstring>

#include "pc/poll.h"

namespace platform {

namespace {
uint8_t Registers[DacEntries * 3];
int WritePos = 0;  // entry * 3 + component
int ReadPos = 0;
}  // namespace

void DacSetWriteIndex(uint8_t index) {
  NoteActivity();
  // Index 255 gives 765, so an entry's three bytes end at 767, the last in the array.
  WritePos = index * 3;
}
void DacSetReadIndex(uint8_t index) {
  NoteActivity();
  ReadPos = index * 3;
}

void DacWriteData(uint8_t value) {
  Registers[WritePos] = value & 63;
  WritePos = (WritePos + 1) % (DacEntries * 3);
}

uint8_t DacReadData() {
  uint8_t value = Registers[ReadPos];
  ReadPos = (ReadPos + 1) % (DacEntries * 3);
  return value;
}

const uint8_t* DacRegisters() { return Registers; }

void DacLoadDefaults() {
  // The mode's default colours: the 16 text colours, a grey ramp, then hue
  // rings; any fixed set serves, the game only saves and restores it.
  static const uint8_t Ega[16][3] = {{0, 0, 0},   {0, 0, 42},  {0, 42, 0},  {0, 42, 42},
                                     {42, 0, 0},  {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
                                     {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                     {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  std::memcpy(Registers, Ega, sizeof Ega);
  for (int i = 16; i < 32; ++i) {
    // Entry 16 gives 0 and entry 31 gives 63, the full six-bit range.
    uint8_t g = static_cast<uint8_t>((i - 16) * 63 / 15);
    Registers[i * 3] = Registers[i * 3 + 1] = Registers[i * 3 + 2] = g;
  }
  for (int i = 32; i < DacEntries; ++i) {
    // Each ring has 24 hues and is 6 dimmer than the last; entry 255 falls in ring 9, whose level
    // is still 9.
    int hue = (i - 32) % 24, ring = (i - 32) / 24;
    int level = 63 - ring * 6;
    // The ramp within a sixth of the ring: entry 37 has hue 5 and level 63, so up is 15 and the
    // colour is 48, 63, 0.
    int up = hue % 4 * level / 4;
    int r = 0, g = 0, b = 0;
    switch (hue / 4) {
      case 0: r = level; g = up; break;
      case 1: r = level - up; g = level; break;
      case 2: g = level; b = up; break;
      case 3: g = level - up; b = level; break;
      case 4: b = level; r = up; break;
      default: b = level - up; r = level; break;
    }
    Registers[i * 3] = static_cast<uint8_t>(r);
    Registers[i * 3 + 1] = static_cast<uint8_t>(g);
    Registers[i * 3 + 2] = static_cast<uint8_t>(b);
  }
  WritePos = ReadPos = 0;
}

}  // namespace platform
