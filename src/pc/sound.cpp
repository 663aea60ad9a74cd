/*
 * Passes cues on to the host machine and turns a cue into its name by using its enum value as an
 * index.
 */
#include "pc/sound.h"

#include "pc/machine.h"

namespace platform {

void PlayCue(Cue cue) { MachinePlayCue(cue); }

std::string_view CueName(Cue cue) {
  // The order must match Cue's; a missing last name would compile and read as empty.
  constexpr std::string_view Names[CueCount] = {
      "shot",  "hit_saboteur",  "hit_raider", "hit_innocent", "hit_staff", "door_open", "door_close",
      "walk_in", "alarm",       "alarm_open", "tick",         "mission_start", "pause", "resume",
      "button", "key",          "failure",    "victory",      "firework"};
  return Names[static_cast<int>(cue)];
}

}  // namespace platform
