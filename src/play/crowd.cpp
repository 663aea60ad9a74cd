#include "play/crowd.h"

#include "pc/random.h"
#include "play/catalogue.h"

PersonSlot CrowdSlot[CrowdSlots + 1];
uint8_t SlotCount;
uint8_t EnabledKinds[KindCount];

namespace {
// Per kind: the hit box is one less than the sprite's width; the speed is
// Base + Random(Spread) pixels per frame.
struct KindData {
  uint8_t HitWidth;
  int16_t Base;
  uint16_t Spread;
};
constexpr KindData Kinds[KindCount] = {
    {36, 2, 3},  // Child
    {35, 2, 3},  // Saboteur
    {38, 1, 3},  // Woman
    {37, 2, 2},  // Scientist
    {36, 2, 2},  // Technician
    {37, 5, 2},  // Raider
};
}  // namespace

void SpawnPerson(uint8_t slot) {
  PersonSlot& person = CrowdSlot[slot];
  person.Active = 1;
  do {
    person.Kind = static_cast<PersonKind>(platform::Random(KindCount));
  } while (EnabledKinds[person.Kind] != 1);
  const KindData& kind = Kinds[person.Kind];
  person.Image = KindSprites[person.Kind];
  person.HitWidth = kind.HitWidth;
  if (platform::Random(2) == 0) {
    person.X = static_cast<int16_t>(-37 - platform::Random(100));
    person.Velocity = static_cast<int16_t>(kind.Base + platform::Random(kind.Spread));
  } else {
    person.X = static_cast<int16_t>(320 + platform::Random(100));
    person.Velocity = static_cast<int16_t>(-kind.Base - platform::Random(kind.Spread));
  }
}

void WalkPerson(PersonSlot& person) {
  person.X = static_cast<int16_t>(person.X + person.Velocity);
  // A person who has just entered lies beyond its own edge too; only walking
  // outwards makes it leave.
  if (person.X < -37 && person.Velocity < 0) person.Active = 0;
  if (person.X > 320 && person.Velocity > 0) person.Active = 0;
}

void ResetCrowd() {
  for (PersonSlot& slot : CrowdSlot) slot = PersonSlot{};
  SlotCount = 0;
  for (uint8_t& kind : EnabledKinds) kind = 0;
}
