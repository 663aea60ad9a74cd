// The sounds the build makes from art/sounds: one for every cue, each
// decoding (through sox, as any player would) to a sound that is short,
// peaks at or below -1 dBFS, starts and ends without a click, and stands as
// loud as the others, within 6 dB, but for the alarms and the fanfare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/sound.h"

namespace {

constexpr int Rate = 22050;

// The file decoded to 16-bit mono at Rate; empty when sox cannot decode it.
std::vector<int16_t> Decode(const std::string& path) {
  const std::string command =
      std::string(PG_SOX) + " '" + path + "' -t raw -e signed -b 16 -c 1 -r " + std::to_string(Rate) + " - 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::vector<int16_t> samples;
  int16_t buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, sizeof buffer[0], 4096, pipe)) > 0) samples.insert(samples.end(), buffer, buffer + got);
  if (pclose(pipe) != 0) return {};
  return samples;
}

double Decibels(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

double PeakOf(const std::vector<int16_t>& s, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(int{s[i]}));
  return peak / 32768.0;
}

// Loudness as the ear takes a short sound: the RMS of its loudest 50 ms.
double LoudnessOf(const std::vector<int16_t>& s) {
  const size_t window = Rate / 20;
  double best = 0;
  for (size_t start = 0; start < s.size(); start += window / 10) {
    double sum = 0;
    for (size_t i = start; i < start + window && i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    best = std::max(best, sum / window);
  }
  return std::sqrt(best) / 32768.0;
}

bool StandsOut(platform::Cue cue) {
  return cue == platform::Cue::Alarm || cue == platform::Cue::AlarmOpen || cue == platform::Cue::Victory;
}

TEST(Sounds, EveryCueHasAShortCleanSoundAsLoudAsTheOthers) {
  struct Measured {
    std::string name;
    double loudness;
  };
  std::vector<Measured> levelled;
  for (int c = 0; c < platform::CueCount; ++c) {
    const auto cue = static_cast<platform::Cue>(c);
    const std::string name(platform::CueName(cue));
    SCOPED_TRACE(name);
    const std::vector<int16_t> s = Decode(std::string(PG_ASSETS_DIR) + "/sounds/" + name + ".ogg");
    ASSERT_FALSE(s.empty()) << "sounds/" << name << ".ogg is missing or does not decode";
    const double seconds = static_cast<double>(s.size()) / Rate;
    EXPECT_GE(seconds, 0.03) << "too short to hear";
    EXPECT_LE(seconds, cue == platform::Cue::Victory ? 4.0 : 1.5);
    EXPECT_LE(Decibels(PeakOf(s, 0, s.size())), -1.0) << "the peak";
    // A click is a jump at an end: the first and last 2 ms stay quiet.
    const size_t edge = Rate / 500;
    EXPECT_LE(Decibels(PeakOf(s, 0, edge)), -30.0) << "a click at the start";
    EXPECT_LE(Decibels(PeakOf(s, s.size() - edge, s.size())), -30.0) << "a click at the end";
    const double loudness = Decibels(LoudnessOf(s));
    EXPECT_GE(loudness, -20.0) << "barely audible";
    if (!StandsOut(cue)) levelled.push_back({name, loudness});
  }
  ASSERT_FALSE(levelled.empty());
  const auto [quietest, loudest] = std::minmax_element(
      levelled.begin(), levelled.end(), [](const Measured& a, const Measured& b) { return a.loudness < b.loudness; });
  EXPECT_LE(loudest->loudness - quietest->loudness, 6.0)
      << loudest->name << " at " << loudest->loudness << " dB against " << quietest->name << " at "
      << quietest->loudness << " dB";
}

}  // namespace
