/*
 * Merges the mouse, door key, pad and touch into two button bits. Each source sets or clears its
 * own bit in shooting_ or holding_, from which, with the mode, the latch and inPlay_, Buttons()
 * works out the value. The public calls that can move it end in NoteChange, which queues each new
 * value until the host drains it with TakeChanges; keys typed by a pad queue apart, in typed_.
 */
#include "host/common/controls.h"

#include "pc/pc_keys.h"

namespace platform {

namespace {
// The names stand in the order of DoorKey's enumerators, since the lookups cast between index and
// enumerator; a new name also needs the bound of 5 in DoorKeyNamed raised.
constexpr std::string_view KeyNames[] = {"none", "space", "shift", "ctrl", "alt"};
constexpr std::string_view ModeNames[] = {"hold", "toggle"};
constexpr uint16_t KeyP = KeyOfChar('p');
constexpr uint16_t KeySpace = KeyOfChar(' ');
}  // namespace

std::optional<DoorKey> DoorKeyNamed(std::string_view name) {
  for (int k = 0; k < 5; ++k)
    if (KeyNames[k] == name) return static_cast<DoorKey>(k);
  return std::nullopt;
}

std::string_view DoorKeyName(DoorKey key) { return KeyNames[static_cast<int>(key)]; }

std::optional<DoorMode> DoorModeNamed(std::string_view name) {
  for (int m = 0; m < 2; ++m)
    if (ModeNames[m] == name) return static_cast<DoorMode>(m);
  return std::nullopt;
}

std::string_view DoorModeName(DoorMode mode) { return ModeNames[static_cast<int>(mode)]; }

PadPress PadPressOf(PadButton button, bool inPlay) {
  const bool shoots = button == PadA || button == PadRightTrigger;
  if (inPlay) {
    switch (button) {
      case PadA:
      case PadRightTrigger:
        return {true, false, 0};
      case PadB:
      case PadLeftShoulder:
      case PadRightShoulder:
      case PadLeftTrigger:
        return {false, true, 0};
      case PadStart:
        return {false, false, KeyP};
      case PadBack:
        return {false, false, KeyEscape};
      default:
        return {};
    }
  }
  if (shoots) return {true, false, 0};
  switch (button) {
    case PadStart:
      return {false, false, KeyEnter};
    case PadBack:
      return {false, false, KeyEscape};
    case PadB:
      return {false, false, KeyBackspace};
    default:
      return {false, false, KeySpace};
  }
}

void Controls::SetDoorMode(DoorMode mode) {
  mode_ = mode;
  NoteChange();
}

void Controls::NoteCue(Cue cue) {
  if (cue == Cue::MissionStart) {
    inPlay_ = true;
    latched_ = false;
  } else if (cue == Cue::Failure || cue == Cue::Victory) {
    inPlay_ = false;
    latched_ = false;
  }
  NoteChange();
}

bool Controls::DoorKeyDown(bool repeat) {
  // A repeat gets the answer its press got, even if a cue has moved inPlay_ since.
  if (repeat) return keyIsDoor_;
  keyIsDoor_ = inPlay_;
  if (keyIsDoor_) Door(SourceKey, true);
  return keyIsDoor_;
}

void Controls::DoorKeyUp() {
  if (keyIsDoor_) Door(SourceKey, false);
  keyIsDoor_ = false;
}

void Controls::Shoot(ButtonSource source, bool down) {
  SetShoot(source, down);
  NoteChange();
}

void Controls::Door(ButtonSource source, bool down) {
  SetDoor(source, down);
  NoteChange();
}

void Controls::SetShoot(ButtonSource source, bool down) {
  shooting_ = down ? shooting_ | source : shooting_ & ~source;
}

void Controls::SetDoor(ButtonSource source, bool down) {
  // Only a source that was not yet down counts as a press, so a repeated down cannot flip the
  // latch twice; a second source pressed while the first is held does flip it.
  const bool pressed = down && (holding_ & source) == 0;
  holding_ = down ? holding_ | source : holding_ & ~source;
  if (pressed && mode_ == DoorMode::Toggle && inPlay_) latched_ = !latched_;
}

void Controls::PadButtons(uint16_t held) {
  const uint16_t pressed = held & ~padHeld_, released = padHeld_ & ~held;
  padHeld_ = held;
  for (uint16_t bit = 1; bit != 0 && bit <= PadOther; bit = static_cast<uint16_t>(bit << 1)) {
    // A release clears what the press recorded and does not ask PadPressOf again, whose answer may
    // have changed with inPlay_.
    if ((released & bit) != 0) {
      padShooting_ &= ~bit;
      padDoor_ &= ~bit;
    }
    if ((pressed & bit) != 0) {
      const PadPress press = PadPressOf(static_cast<PadButton>(bit), inPlay_);
      if (press.shoots) padShooting_ |= bit;
      // The door's sources are one source, the pad: a second door button
      // pressed while one is held is no new press.
      if (press.door && padDoor_ == 0) SetDoor(SourcePad, true);
      if (press.door) padDoor_ |= bit;
      if (press.key != 0) typed_.push_back(press.key);
    }
  }
  SetShoot(SourcePad, padShooting_ != 0);
  // SourcePad is let go only after the loop, so swapping one door button for another within one
  // call leaves a toggled door as it was.
  if (padDoor_ == 0) SetDoor(SourcePad, false);
  NoteChange();
}

std::vector<uint16_t> Controls::KeysTyped() {
  std::vector<uint16_t> keys;
  keys.swap(typed_);
  return keys;
}

uint16_t Controls::Buttons() const {
  const bool door = mode_ == DoorMode::Toggle && inPlay_ ? latched_ : holding_ != 0;
  return static_cast<uint16_t>((shooting_ != 0 ? 1 : 0) | (door ? 2 : 0));
}

// Clearing padHeld_ makes buttons still down at the next PadButtons call count as new presses. The
// latch is kept, so a toggled door stays open.
void Controls::ReleaseAll() {
  shooting_ = holding_ = 0;
  keyIsDoor_ = false;
  padHeld_ = padShooting_ = padDoor_ = 0;
  NoteChange();
}

std::vector<uint16_t> Controls::TakeChanges() {
  std::vector<uint16_t> changes;
  changes.swap(changes_);
  return changes;
}

void Controls::NoteChange() {
  const uint16_t buttons = Buttons();
  if (buttons == noted_) return;
  noted_ = buttons;
  changes_.push_back(buttons);
}

}  // namespace platform
