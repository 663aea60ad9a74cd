// The six missions: their parameters and passwords (their briefings are
// each edition's, play/editions.h).
#pragma once
#include <cstdint>

#include "gfx/pstring.h"

inline constexpr int MissionCount = 6;
inline constexpr int BriefingLineCount = 19;

struct MissionRow {
  int16_t TimeLeft;
  uint8_t SlotCount;
  int16_t TargetsLeft;
  uint8_t EnabledKinds[6];  // indexed by PersonKind
};

using Password = PString<8>;

extern const MissionRow MissionTable[MissionCount + 1];  // missions 1..6
extern const Password PasswordTable[MissionCount + 1];

// The mission whose password equals text exactly, or 0.
uint8_t FindPassword(Password text);
