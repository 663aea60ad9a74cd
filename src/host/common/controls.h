// The player's hands beyond one mouse, as the window and the page share them:
// a door key, gamepads and a door that toggles all come down to the two
// buttons of the PC's mouse driver and its position, so the game cannot tell
// them from a mouse and a recording stays what the game read.
//
// The door is the driver's right button. It is held by any of its sources
// (the right button itself, the door key, a pad's door buttons, the page's
// Door button or a second finger); with the door set to toggle, in play, a
// press of any of them opens it and the next press closes it.
//
// In play or not: the door key holds the door only in play; in the menu, the
// password box, a briefing and the closing screens it is a key as before. The
// host learns where the game is from the cues the game hands it to sound, and
// from nothing else: play begins with the mission's opening cue and ends with
// the failure or the victory cue. After a mission won but the last, play runs
// on into the next mission's briefing (no cue comes between); there a door
// key press is the right button, which the briefing takes as it takes a key
// (it shows the whole text, and the next press starts the mission).
// Which it is, is decided when a key or button goes down: its release undoes
// just that, whatever came in between.
//
// The real-time machine keeps one Controls (realtime_machine.h), which the
// host calls as its events come; Buttons() is what the driver should hold,
// TakeChanges() each change of it for the machine to hand over, and
// KeysTyped() the BIOS keys that pads typed.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/sound.h"

namespace platform {

enum class DoorKey : uint8_t { None, Space, Shift, Ctrl, Alt };
enum class DoorMode : uint8_t { Hold, Toggle };

// Settings' words: "space", "shift", "ctrl", "alt", "none"; "hold",
// "toggle". Nothing for any other word.
std::optional<DoorKey> DoorKeyNamed(std::string_view name);
std::string_view DoorKeyName(DoorKey key);
std::optional<DoorMode> DoorModeNamed(std::string_view name);
std::string_view DoorModeName(DoorMode mode);

// What holds a button: each source is held or not on its own.
enum ButtonSource : uint8_t {
  SourceMouse = 1,   // the mouse's own button
  SourceKey = 2,     // the door key
  SourcePad = 4,     // a gamepad
  SourceTouch = 8,   // the page's fingers and Door button
};

// A pad's buttons, as bits, by their place on the pad (SDL's game controller
// names; the Gamepad API's standard mapping has the same places). The
// triggers count as buttons once pressed past half way.
enum PadButton : uint16_t {
  PadA = 1 << 0,
  PadB = 1 << 1,
  PadX = 1 << 2,
  PadY = 1 << 3,
  PadBack = 1 << 4,
  PadStart = 1 << 5,
  PadLeftShoulder = 1 << 6,
  PadRightShoulder = 1 << 7,
  PadLeftTrigger = 1 << 8,
  PadRightTrigger = 1 << 9,
  PadOther = 1 << 10,  // sticks pressed, the pad of arrows, the guide button
};

// What a pad's press does. In play: A and the right trigger shoot (the left
// button); B, the shoulders and the left trigger hold the door; Start is P
// (pause), Back is Escape; X, Y and the rest do nothing. Elsewhere A and the
// right trigger click where the crosshair is, and every other button types a
// key: Start Enter, Back Escape, B Backspace, the rest Space; so a briefing
// takes any button, and the password box can be left with Start.
struct PadPress {
  bool shoots = false;
  bool door = false;
  uint16_t key = 0;  // a BIOS key code to type, or 0
};
PadPress PadPressOf(PadButton button, bool inPlay);

class Controls {
 public:
  void SetDoorMode(DoorMode mode);
  DoorMode Mode() const { return mode_; }

  // A cue the game hands the host to sound: it moves play's bounds.
  void NoteCue(Cue cue);
  bool InPlay() const { return inPlay_; }

  // The door key went down (`repeat`: the host's key repeat). True when it
  // holds the door and the host must not type it; false when it is a key as
  // any other. A repeat follows its press.
  bool DoorKeyDown(bool repeat);
  void DoorKeyUp();

  // The left button's and the door's sources going down or up.
  void Shoot(ButtonSource source, bool down);
  void Door(ButtonSource source, bool down);

  // A pad's buttons now (PadButton bits): the presses and releases since the
  // last call act on the buttons, and the keys they type are kept for
  // KeysTyped.
  void PadButtons(uint16_t held);
  // The keys typed since the last call, in order.
  std::vector<uint16_t> KeysTyped();

  // What the driver's buttons should be: bit 0 left, bit 1 right.
  uint16_t Buttons() const;
  // Each value Buttons() took since the last call, in order: a press and its
  // release taken together are both there, so the driver sees the click.
  std::vector<uint16_t> TakeChanges();
  // Everything let go: the window lost the keyboard and the mouse.
  void ReleaseAll();

 private:
  DoorMode mode_ = DoorMode::Hold;
  bool inPlay_ = false;
  uint8_t shooting_ = 0;  // sources holding the left button
  uint8_t holding_ = 0;   // sources holding the door
  bool latched_ = false;  // the toggled door is open
  bool keyIsDoor_ = false;  // the door key's press holds the door
  uint16_t padHeld_ = 0;
  uint16_t padShooting_ = 0, padDoor_ = 0;  // the pad's held buttons that shoot, that hold the door
  std::vector<uint16_t> typed_;
  uint16_t noted_ = 0;  // Buttons() as last kept in changes_
  std::vector<uint16_t> changes_;

  void SetShoot(ButtonSource source, bool down);
  void SetDoor(ButtonSource source, bool down);
  // At the end of every call that may move the buttons.
  void NoteChange();
};

}  // namespace platform
