// What the window remembers between runs: whether it was fullscreen, its
// size as a window, and whether sound is on and how loud; and the words'
// language when the player wrote one in. Kept in a small text file that a
// player may edit:
//
//   [window]
//   fullscreen = 0
//   width = 960
//   height = 720
//   language = en
//   [sound]
//   sound = on
//   volume = 70
//   [controls]
//   door_key = space
//   door = hold
//   rumble = on
//
// The controls: the key that holds the door in play (space, shift, ctrl, alt
// or none), whether the door is held or toggled, and whether a pad rumbles
// on a hit (host/common/controls.h).
// A missing file means the defaults; a damaged one is ignored, never an error.
#pragma once
#include <optional>
#include <string>

#include "host/common/controls.h"
#include "host/common/display_geometry.h"

namespace platform::sdl {

struct WindowSettings {
  bool fullscreen = false;
  int width = 0, height = 0;  // 0 x 0: no size remembered, the window picks one
  bool sound = true;           // off: muted (F9)
  int volume = 70;             // 0..100
  std::string language{};      // empty: none written (the system's is used)
  DoorKey doorKey = DoorKey::Space;
  DoorMode door = DoorMode::Hold;
  bool rumble = true;
  bool operator==(const WindowSettings&) const = default;
};

// Sizes outside this range are not a window this game made.
inline constexpr int SettingsMinSize = 320;
inline constexpr int SettingsMaxSize = 16384;

enum class SettingsRead { Read, Missing, Damaged };

// Reads `path` into `settings` (what the file leaves out takes its default);
// on Missing or Damaged `settings` is left as it was and, for Damaged, `why`
// says what is wrong with the file (a line
// that is not "key = value", an unknown key, a value out of range, an
// unreadable file).
SettingsRead ReadSettings(const std::string& path, WindowSettings& settings, std::string& why);

// The window's size at start on a desktop whose usable area is width x height:
// the largest whole multiple of 320x240 that fits in nine tenths of it, and
// at least 320x240.
Size StartWindowSize(int width, int height);

// The window's size at start on a desktop whose usable area is width x
// height: the remembered size when there is one and it fits, else
// StartWindowSize.
Size StartSize(const WindowSettings& settings, int desktopWidth, int desktopHeight);

// The window's settings at start: the saved ones, but fullscreen or not as
// `chosen` says when the command line chose (--fullscreen, --window).
WindowSettings StartSettings(const WindowSettings& saved, std::optional<bool> chosen);

// What to keep when a run that started from StartSettings(saved, chosen) ends
// as `now`. The command line's choice holds for that run only: a window that
// ends fullscreen or not as chosen keeps the saved setting; one the player
// switched away from the choice keeps the player's. The size is always now's,
// the language always the saved one.
WindowSettings SettingsToKeep(const WindowSettings& saved, const WindowSettings& now, std::optional<bool> chosen);

// Writes `settings` to `path` as a whole or not at all: a temporary file
// beside it, then a rename over it, so a crash or a full disk never leaves a
// half-written file. Makes the folder when needed. False, with `why`, when
// it cannot.
bool WriteSettings(const std::string& path, const WindowSettings& settings, std::string& why);

}  // namespace platform::sdl
