// The end of the window's mix, kept apart from SDL so that a test mixes as
// the window does. SDL_mixer adds the playing channels into 16-bit samples,
// clipping where the sum passes full scale; each channel plays at half the
// player's volume, so the sum has 6 dB of room above the loudest overlap that
// play makes (art/sounds sets every cue's level for it). The limiter, run on
// each mixed buffer, brings the sum back up by those 6 dB and keeps every
// sample below -1 dBFS: a peak that would pass it turns the gain down at
// once, and the gain comes back over about a tenth of a second.
#pragma once
#include <cstdint>

namespace platform::sdl {

// The channels' volume is divided by it, and their sum multiplied by it.
inline constexpr int MixRoom = 2;
// Channel volume (SDL_mixer's 0..128) for the player's volume (0..100).
int ChannelVolume(int volume);

// The loudest sample the limiter lets out: -1 dBFS.
inline constexpr int LimitCeiling = 29204;

struct Limiter {
  float gain = MixRoom;  // what the mix is multiplied by now; MixRoom when nothing is held down
};

// Limits `frames` stereo frames of 16-bit samples in place, at `rate` frames
// a second, carrying the gain over from the buffer before.
void Limit(Limiter& limiter, int16_t* samples, int frames, int rate);

}  // namespace platform::sdl
