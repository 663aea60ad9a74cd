// The loudness meter the sounds are levelled by, against libebur128 (the
// reference implementation of EBU R128) on signals that try each part of
// it: the weighting's shelf and its high-pass, a sound shorter than the
// window, one longer, and a rate other than 48 kHz; and against the
// standard's own calibration, which needs no library.
#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "loudness.h"

namespace {

std::vector<float> Sine(double hz, double seconds, double dbfs, int rate) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  const double amplitude = std::pow(10.0, dbfs / 20);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return s;
}

std::vector<float> Noise(double seconds, double amplitude, int rate) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  uint32_t x = 12345;
  for (float& v : s) {
    x = x * 1664525 + 1013904223;
    v = static_cast<float>(amplitude * (static_cast<double>(x >> 8) / (1 << 24) * 2 - 1));
  }
  return s;
}

// libebur128's loudest momentary loudness over the sound and the silence
// after it, read after every sample.
double Reference(const std::vector<float>& s, int rate) {
  ebur128_state* state = ebur128_init(1, static_cast<unsigned>(rate), EBUR128_MODE_M);
  const size_t window = static_cast<size_t>(std::lround(0.4 * rate));
  double loudest = -HUGE_VAL;
  for (size_t i = 0; i < s.size() + window; ++i) {
    const float sample = i < s.size() ? s[i] : 0.0f;
    ebur128_add_frames_float(state, &sample, 1);
    double now = 0;
    if (i + 1 >= window && ebur128_loudness_momentary(state, &now) == EBUR128_SUCCESS) loudest = std::max(loudest, now);
  }
  ebur128_destroy(&state);
  return loudest;
}

TEST(Loudness, AgreesWithTheReferenceMeter) {
  struct Case {
    std::string what;
    std::vector<float> samples;
    int rate;
  };
  const Case cases[] = {
      {"1 kHz, a second", Sine(1000, 1, -20, 22050), 22050},
      {"60 Hz, under the high-pass", Sine(60, 1, -20, 22050), 22050},
      {"5 kHz, on the shelf", Sine(5000, 1, -20, 22050), 22050},
      {"noise for 30 ms, shorter than the window", Noise(0.03, 0.5, 22050), 22050},
      {"200 Hz for 120 ms", Sine(200, 0.12, -6, 22050), 22050},
      {"1 kHz at 44100 Hz", Sine(1000, 0.7, -12, 44100), 44100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(art::MaxMomentaryLoudness(c.samples.data(), c.samples.size(), c.rate), Reference(c.samples, c.rate),
                0.05);
  }
}

// The standard's calibration: a 1 kHz sine at -23 dBFS in each of two
// channels reads -23 LUFS; in one channel, half the power: -26.
TEST(Loudness, MeetsTheCalibrationAndSilenceHasNone) {
  const std::vector<float> sine = Sine(1000, 2, -23, 48000);
  EXPECT_NEAR(art::MaxMomentaryLoudness(sine.data(), sine.size(), 48000), -26.0, 0.1);
  const std::vector<float> silence(22050, 0.0f);
  EXPECT_TRUE(std::isinf(art::MaxMomentaryLoudness(silence.data(), silence.size(), 22050)));
}

}  // namespace
