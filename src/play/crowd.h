// The crowd: up to 15 people walking along the street in front of the plant.
// A mission uses slots 1..SlotCount; an emptied slot is refilled at once with
// a new person who enters from beyond one of the edges.
#pragma once
#include <cstdint>

#include "gfx/sprite.h"

enum PersonKind : uint8_t { Child = 0, Saboteur = 1, Woman = 2, Scientist = 3, Technician = 4, Raider = 5 };

inline constexpr int KindCount = 6;
inline constexpr int CrowdSlots = 15;
inline constexpr int16_t StreetY = 123;  // top edge of every walking person

struct PersonSlot {
  uint8_t Active;     // 1 while a person walks in the slot
  PersonKind Kind;
  int16_t X;          // left edge; far outside 0..319 while entering
  int16_t Velocity;   // pixels per frame, never 0
  uint8_t HitWidth;   // the hit box spans X .. X + HitWidth
  Sprite Image;       // a copy of the kind's catalogue sprite; owns nothing
};

extern PersonSlot CrowdSlot[CrowdSlots + 1];  // slots 1..15
extern uint8_t SlotCount;
extern uint8_t EnabledKinds[KindCount];  // 1: the kind may be spawned

// Fills the slot with a new person off-screen; draws kind, side, offset and
// speed from the random generator in that order.
void SpawnPerson(uint8_t slot);
// One step: X moves by Velocity; a person past either edge and walking
// outwards leaves the street.
void WalkPerson(PersonSlot& person);

// The street empty and no kind enabled, as at program start.
void ResetCrowd();
