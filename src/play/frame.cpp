/*
 * UpdateFrame runs its steps in an order that is both the rules and the drawing order. The shot is
 * tested against the positions this frame is about to draw, and the door moves before the crowd is
 * checked against it. The steps share the clock, the quota, the door state and the crowd slots. An
 * event that changes the clock or the quota also starts a pop-up, which DrawPopups shows in the
 * same frame.
 */
#include "play/frame.h"

#include "gfx/font.h"
#include "gfx/packed.h"
#include "gfx/screen.h"
#include "gfx/sprite.h"
#include "input/mouse.h"
#include "input/number_text.h"
#include "pc/sound.h"
#include "play/catalogue.h"
#include "play/crowd.h"
#include "play/popups.h"

int16_t TimeLeft;
int16_t TargetsLeft;
uint8_t DoorState;
uint8_t PrevButtons;
uint8_t BurstFrame;
int16_t BurstX, BurstY;

namespace {

void AddTime(int delta) { TimeLeft = static_cast<int16_t>(TimeLeft + delta); }

// The right button opens the door one step per frame; letting go closes it.
void DoorStep() {
  // The values used here are 1 for left, 2 for right and 3 for both. From closed, the first held
  // frame draws DoorFrames[1] and the second DoorFrames[2], where it stays. A closed door draws
  // nothing, leaving the street picture as it is.
  const uint16_t buttons = MouseButtons();
  if (buttons == 2 || buttons == 3) {
    if (DoorState == 0) platform::PlayCue(platform::Cue::DoorOpen);
    if (DoorState == 0 || DoorState == 1) ++DoorState;
    DrawSprite(DoorFrames[DoorState], DoorX, DoorY);
  } else {
    if (DoorState != 0) platform::PlayCue(platform::Cue::DoorClose);
    DoorState = 0;
  }
}

bool UnderPointer(const PersonSlot& person) {
  const int px = static_cast<int16_t>(MouseX());
  const int py = static_cast<int16_t>(MouseY());
  // Both side edges count, but the top and bottom do not: y must lie in 124..166.
  return person.X <= px && px <= person.X + person.HitWidth && StreetY < py && py < HitBottom;
}

void Hit(PersonSlot& person) {
  switch (person.Kind) {
    case Saboteur:
    case Raider:
      platform::PlayCue(person.Kind == Saboteur ? platform::Cue::HitSaboteur : platform::Cue::HitRaider);
      --TargetsLeft;
      StartPopup(person.X, 0);
      break;
    case Child:
    case Woman:
      platform::PlayCue(platform::Cue::HitInnocent);
      AddTime(-250);
      StartPopup(person.X, -250);
      break;
    case Scientist:
    case Technician:
      platform::PlayCue(platform::Cue::HitStaff);
      AddTime(-500);
      StartPopup(person.X, -500);
      break;
  }
  BurstX = static_cast<int16_t>(MouseX());
  BurstY = static_cast<int16_t>(MouseY());
  BurstFrame = 1;
  // Frees the slot, so CrowdStep puts a new person in it in this same frame.
  person.Active = 0;
}

// Fires on the left button going down; the slots are tested from the top of
// the drawing order down, so of overlapping people the one in front is hit.
void ShotStep() {
  const uint16_t buttons = MouseButtons();
  // A previous value of 0 or 2 means the left button was up, so holding it fires once. With no
  // slots in use there is neither shot nor sound.
  if (!((buttons == 1 || buttons == 3) && (PrevButtons == 0 || PrevButtons == 2) && SlotCount >= 1)) return;
  platform::PlayCue(platform::Cue::Shot);
  for (int slot = SlotCount; slot >= 1; --slot) {
    PersonSlot& person = CrowdSlot[slot];
    if (person.Active == 1 && UnderPointer(person)) {
      Hit(person);
      return;
    }
  }
}

void DoorZone(PersonSlot& person) {
  // Only X from 135 to 142 passes, since 142 + 37 = 179. A faster walk than 8 pixels a frame could
  // step over the zone.
  const bool inZone = person.X >= DoorZoneLeft && person.X + DoorZoneWidth <= DoorZoneRight;
  if ((person.Kind == Scientist || person.Kind == Technician) && inZone && DoorState == 2) {
    person.Active = 0;
    platform::PlayCue(platform::Cue::WalkIn);
    StartPopup(person.X, 50);
    AddTime(50);
  }
  // These kinds leave at the zone whatever the door does. TargetsLeft stays as it was, so one that
  // gets through costs time and does not count towards the quota.
  if ((person.Kind == Saboteur || person.Kind == Raider) && inZone) {
    person.Active = 0;
    platform::PlayCue(DoorState == 2 ? platform::Cue::AlarmOpen : platform::Cue::Alarm);
    const int16_t cost = DoorState == 2 ? -750 : -500;
    StartPopup(person.X, cost);
    AddTime(cost);
  }
}

void CrowdStep() {
  for (int slot = 1; slot <= SlotCount; ++slot) {
    PersonSlot& person = CrowdSlot[slot];
    if (person.Active == 1) {
      DrawPackedClipped(person.Image, person.X, StreetY);
      WalkPerson(person);
      DoorZone(person);
    } else {
      // SpawnPerson draws kinds until it meets an enabled one, so EnabledKinds needs at least one
      // 1 whenever SlotCount is above 0.
      SpawnPerson(static_cast<uint8_t>(slot));
    }
  }
}

void BurstStep() {
  if (BurstFrame == 0) return;
  // The offset grows with the frame, from 5 pixels at frame 1 to 20 at frame 4.
  const int16_t half = static_cast<int16_t>(5 * BurstFrame);
  DrawPackedClipped(BurstFrames[BurstFrame], static_cast<int16_t>(BurstX - half), static_cast<int16_t>(BurstY - half));
  ++BurstFrame;
  if (BurstFrame == 5) BurstFrame = 0;
}

}  // namespace

// The cue sounds at exactly 100, 80, 60, 40 and 20. A penalty that jumps over one of these values
// skips its tick.
void TickClock() {
  AddTime(-1);
  // The last five seconds or so, one tick each.
  if (TimeLeft > 0 && TimeLeft <= 100 && TimeLeft % 20 == 0) platform::PlayCue(platform::Cue::Tick);
  DrawText(ClockX, CounterY, CounterColour, NumberText(TimeLeft), Clipped);
}

void UpdateFrame() {
  UsePage(DrawToBackPage);
  DrawSprite(StreetPicture, 0, 0);
  DoorStep();
  ShotStep();
  // Must follow ShotStep: stored earlier, a new press would look already held and never fire.
  PrevButtons = static_cast<uint8_t>(MouseButtons());
  CrowdStep();
  TickClock();
  DrawText(QuotaX, CounterY, CounterColour, NumberText(TargetsLeft), Clipped);
  BurstStep();
  DrawPopups();
  DrawPackedClipped(Crosshair, static_cast<int16_t>(MouseX() - 15), static_cast<int16_t>(MouseY() - 15));
  ShowPage();
}

// TimeLeft, TargetsLeft and PrevButtons keep their values.
void ResetMission() {
  for (int slot = 1; slot <= CrowdSlots; ++slot) CrowdSlot[slot].Active = 0;
  for (int slot = 1; slot <= PopupSlots; ++slot) ScorePopup[slot].Active = 0;
  BurstFrame = 0;
  DoorState = 0;
}

void ResetFrame() {
  TimeLeft = TargetsLeft = 0;
  DoorState = PrevButtons = BurstFrame = 0;
  BurstX = BurstY = 0;
}
