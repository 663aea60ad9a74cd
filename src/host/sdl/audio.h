// The window's sound: SDL_mixer plays each cue's sound (sounds/NAME.ogg in
// the data folder) on a channel of its own, up to sixteen at once, at the
// player's volume; F9 mutes and unmutes. Where no audio device can be opened
// the game plays silently, and says so in one line on stderr.
#pragma once
#include <cstdint>

#include "pc/sound.h"

namespace platform::sdl {

// Opens the audio device and loads the sounds; sound on or muted, at
// `volume` (0..100). Called once the data folder is known.
void AudioOpen(bool on, int volume);
// F9: sound off when it was on, on when it was off; the new state. Muting
// stops what is playing.
bool AudioToggle();
bool AudioOn();
// Hands the cue's sound to the mixer, which takes it into its next buffer, on
// its voice (cue_voices.h) at `ms` of the machine's time; a cue with every
// channel busy is left out.
void AudioPlay(Cue cue, int64_t ms);

}  // namespace platform::sdl
