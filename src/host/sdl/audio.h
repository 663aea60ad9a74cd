// The window's sound: SDL_mixer plays each cue's sound (sounds/NAME.ogg in
// the data folder) on a channel of its own, up to sixteen at once, at the
// player's volume; F9 mutes and unmutes. Where no audio device can be opened
// the game plays silently, and says so in one line on stderr.
#pragma once

namespace platform::sdl {

// Opens the audio device and loads the sounds; sound on or muted, at
// `volume` (0..100). Called once the data folder is known.
void AudioOpen(bool on, int volume);
// F9: sound off when it was on, on when it was off; the new state. Muting
// stops what is playing.
bool AudioToggle();
bool AudioOn();

}  // namespace platform::sdl
