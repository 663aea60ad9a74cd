// How the window and the page give the game's cues their voices. A cue takes
// any free voice and sounds over whatever plays, but for these: each alarm
// has one voice of its own, so that an alarm given again while it sounds
// starts over rather than stacking a second alarm on the first; and the
// victory screen's fireworks, whose three copies turn within a few frames of
// each other, pop once a turn: a firework less than half a second after the
// last one that sounded is left out. The game's cues stay as it gave them
// (the headless trace lists every one); only what is heard follows this.
#pragma once
#include <cstdint>

#include "pc/sound.h"

namespace platform {

inline constexpr int AnyVoice = -1;  // any free voice
inline constexpr int NoVoice = -2;  // not sounded
inline constexpr int AlarmVoice = 0, AlarmOpenVoice = 1;
inline constexpr int OwnVoices = 2;  // the voices kept for one cue each, numbered from 0

struct CueVoices {
  int64_t lastFireworkMs = -1'000'000;
};

// The voice `cue` sounds on at `ms` (a host's milliseconds): one of the
// own voices, AnyVoice or NoVoice.
int VoiceFor(CueVoices& voices, Cue cue, int64_t ms);

}  // namespace platform
