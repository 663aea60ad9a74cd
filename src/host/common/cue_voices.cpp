/*
 * Picks a voice by cue and thins out fireworks by time.
 */
#include "host/common/cue_voices.h"

namespace platform {

namespace {
constexpr int64_t FireworkTurnMs = 500;
}  // namespace

int VoiceFor(CueVoices& voices, Cue cue, int64_t ms) {
  switch (cue) {
    case Cue::Alarm:
      return AlarmVoice;
    case Cue::AlarmOpen:
      return AlarmOpenVoice;
    case Cue::Firework:
      // A dropped firework leaves lastFireworkMs alone: of pops at 0, 300 and 600 ms, the first
      // and third sound.
      if (ms - voices.lastFireworkMs < FireworkTurnMs) return NoVoice;
      voices.lastFireworkMs = ms;
      return AnyVoice;
    default:
      return AnyVoice;
  }
}

}  // namespace platform
