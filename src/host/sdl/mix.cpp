/*
 * Works out the lowered channel volume and, frame by frame, the gain that makes up for it, kept in
 * the Limiter between buffers.
 */
#include "host/sdl/mix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::sdl {

namespace {
constexpr float Release = 0.1f;  // seconds for the gain to come back most of the way
}  // namespace

// Integer division rounds down: 100 gives 64, 50 gives 32, and 1 gives 0.
int ChannelVolume(int volume) { return std::clamp(volume, 0, 100) * 128 / 100 / MixRoom; }

void Limit(Limiter& limiter, int16_t* samples, int frames, int rate) {
  const float back = 1 - std::exp(-1.0f / (Release * static_cast<float>(rate)));
  float gain = limiter.gain;
  for (int i = 0; i < frames; ++i) {
    int16_t* frame = samples + 2 * i;
    const int peak = std::max(std::abs(int{frame[0]}), std::abs(int{frame[1]}));
    gain += (MixRoom - gain) * back;
    // A silent frame never divides by zero, as 0 cannot pass the ceiling.
    if (static_cast<float>(peak) * gain > LimitCeiling) gain = static_cast<float>(LimitCeiling) / static_cast<float>(peak);
    for (int c = 0; c < 2; ++c) frame[c] = static_cast<int16_t>(std::lrint(static_cast<float>(frame[c]) * gain));
  }
  limiter.gain = gain;
}

}  // namespace platform::sdl
