// Sound cues: the game names an event a player should hear, and the host plays
// the cue's sound its own way (the window through its mixer, the page through
// Web Audio, the headless machine lists it in its trace). A PC of the time had
// no such card; nothing the game does depends on whether a cue sounds.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

enum class Cue : uint8_t {
  Shot,          // a press that fires, hit or miss
  HitSaboteur,
  HitRaider,
  HitInnocent,   // a child or a woman: a penalty
  HitStaff,      // a scientist or a technician
  DoorOpen,
  DoorClose,
  WalkIn,        // a scientist or technician in through the open door
  Alarm,         // a saboteur or raider at the closed door
  AlarmOpen,     // the same at the open door: worse
  Tick,          // one of the clock's last seconds
  MissionStart,
  Pause,
  Resume,
  Button,        // a menu or failure screen button pressed
  Key,           // a key typed in the password box
  Failure,
  Victory,
  Firework,      // a firework popping over the victory screen
};
inline constexpr int CueCount = static_cast<int>(Cue::Firework) + 1;

// Starts the cue and returns at once; nothing about it is read back.
void PlayCue(Cue cue);

// The cue's name: its sound is sounds/NAME.ogg in the data folder, and the
// headless trace lists it so.
std::string_view CueName(Cue cue);

}  // namespace platform
