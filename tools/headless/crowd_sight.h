// What the built-in players see of the street: who is a target and who is
// invited in, the door's zone, and whom a shot at a column hits (the highest
// slot whose box holds it, as the game scans them).
#pragma once
#include "play/crowd.h"
#include "play/frame.h"

namespace runner {

inline bool IsTarget(PersonKind k) { return k == Saboteur || k == Raider; }
inline bool IsInvited(PersonKind k) { return k == Scientist || k == Technician; }
inline bool InDoorZone(int x) { return x >= DoorZoneLeft && x + DoorZoneWidth <= DoorZoneRight; }

// The slot a shot at column px hits, 0 for none.
inline int SlotHitAt(int px) {
  for (int i = SlotCount; i >= 1; --i) {
    const PersonSlot& p = CrowdSlot[i];
    if (p.Active && p.X <= px && px <= p.X + p.HitWidth) return i;
  }
  return 0;
}

}  // namespace runner
