// The sounds the build makes from art/sounds: one for every cue, each
// decoding (through sox, as any player would) to a sound that is short,
// peaks at or below -1 dBFS, starts and ends without a click, and stands at
// its recipe's loudness, measured by the build's own meter (K-weighted, as a
// broadcast meter): the cues heard all through play well under the rare ones
// that matter most, the saboteur's chime under the shot it comes with, the
// fanfare over every hit. The shot and the door's thud still sound through a
// laptop's small speakers (a 200 Hz high-pass).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "loudness.h"
#include "pc/sound.h"

namespace {

constexpr int Rate = 22050;
using platform::Cue;

// The cue's file decoded to 16-bit mono at Rate, through the sox `effects`
// given; empty when sox cannot decode it.
std::vector<int16_t> Decode(Cue cue, const std::string& effects = "") {
  const std::string path = std::string(PG_ASSETS_DIR) + "/sounds/" + std::string(platform::CueName(cue)) + ".ogg";
  const std::string command = std::string(PG_SOX) + " '" + path + "' -t raw -e signed -b 16 -c 1 -r " +
                              std::to_string(Rate) + " - " + effects + " 2>/dev/null";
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

double LoudnessOf(const std::vector<int16_t>& s) {
  std::vector<float> f(s.size());
  std::transform(s.begin(), s.end(), f.begin(), [](int16_t v) { return static_cast<float>(v) / 32768.0f; });
  return art::MaxMomentaryLoudness(f.data(), f.size(), Rate);
}

// Seconds from the first sample above -40 dBFS to the last.
double Heard(const std::vector<int16_t>& s) {
  const auto loud = [](int16_t v) { return std::abs(int{v}) > 328; };
  const auto first = std::find_if(s.begin(), s.end(), loud);
  const auto last = std::find_if(s.rbegin(), s.rend(), loud);
  if (first == s.end()) return 0;
  return static_cast<double>(s.rend() - last - (first - s.begin())) / Rate;
}

// The recipe's "loudness" line: the level the build set the cue to.
double RecipeLoudness(Cue cue) {
  std::ifstream in(std::string(PG_RECIPES_DIR) + "/" + std::string(platform::CueName(cue)) + ".sound");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("loudness ", 0) == 0) return std::stod(line.substr(9));
  return NAN;
}

TEST(Sounds, EveryCueHasAShortCleanSoundAtItsRecipesLoudness) {
  for (int c = 0; c < platform::CueCount; ++c) {
    const auto cue = static_cast<Cue>(c);
    SCOPED_TRACE(std::string(platform::CueName(cue)));
    const std::vector<int16_t> s = Decode(cue);
    ASSERT_FALSE(s.empty()) << "the sound is missing or does not decode";
    const double seconds = static_cast<double>(s.size()) / Rate;
    EXPECT_GE(seconds, 0.02) << "too short to hear";
    EXPECT_LE(seconds, cue == Cue::Victory ? 4.0 : 1.5);
    EXPECT_LE(Decibels(PeakOf(s, 0, s.size())), -1.0) << "the peak";
    // A click is a jump at an end: the sound starts at once, but from
    // silence, and its last 2 ms are quiet.
    EXPECT_LE(Decibels(PeakOf(s, 0, Rate / 5000)), -30.0) << "a click at the start";
    EXPECT_LE(Decibels(PeakOf(s, s.size() - Rate / 500, s.size())), -30.0) << "a click at the end";
    EXPECT_GT(Decibels(PeakOf(s, 0, Rate / 100)), -30.0) << "silence before the sound delays it";
    EXPECT_NEAR(LoudnessOf(s), RecipeLoudness(cue), 1.0) << "the loudness the recipe asks for";
  }
}

TEST(Sounds, LevelsFollowHowOftenAndHowMuch) {
  std::map<Cue, double> loudness;
  for (int c = 0; c < platform::CueCount; ++c) {
    const auto cue = static_cast<Cue>(c);
    const std::vector<int16_t> s = Decode(cue);
    ASSERT_FALSE(s.empty()) << platform::CueName(cue);
    loudness[cue] = LoudnessOf(s);
  }
  const auto name = [](Cue cue) { return std::string(platform::CueName(cue)); };
  // Heard all through play, against the rare moments that matter.
  for (Cue often : {Cue::Shot, Cue::HitSaboteur, Cue::HitRaider, Cue::DoorOpen, Cue::DoorClose, Cue::WalkIn, Cue::Tick})
    for (Cue rare : {Cue::Failure, Cue::Victory, Cue::Alarm, Cue::AlarmOpen})
      EXPECT_LE(loudness[often], loudness[rare] - 4.0)
          << name(often) << " at " << loudness[often] << " LUFS against " << name(rare) << " at " << loudness[rare];
  EXPECT_LE(loudness[Cue::HitSaboteur], loudness[Cue::Shot] - 3.0) << "the chime over the shot it comes with";
  for (Cue hit : {Cue::HitSaboteur, Cue::HitRaider, Cue::HitInnocent, Cue::HitStaff})
    EXPECT_GE(loudness[Cue::Victory], loudness[hit] + 3.0) << "the fanfare against " << name(hit);
}

// Lengths of what is heard, and what small speakers keep: the same sound
// through a 200 Hz high-pass loses less than `keeps` of its loudness.
TEST(Sounds, ShapesOfTheCuesPlayedMost) {
  struct Case {
    Cue cue;
    double shortest, longest;  // seconds heard
    double keeps;  // LU lost at most through a laptop's speakers; 0: not checked
  };
  const Case cases[] = {
      {Cue::Shot, 0.12, 0.15, 6},
      {Cue::Tick, 0.02, 0.03, 0},
      {Cue::HitSaboteur, 0.08, 0.2, 0},
      {Cue::WalkIn, 0.15, 0.35, 0},
      {Cue::DoorClose, 0.2, 0.4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::CueName(c.cue)));
    const std::vector<int16_t> s = Decode(c.cue);
    ASSERT_FALSE(s.empty());
    EXPECT_GE(Heard(s), c.shortest);
    EXPECT_LE(Heard(s), c.longest);
    if (c.keeps > 0) {
      const std::vector<int16_t> small = Decode(c.cue, "highpass 200 highpass 200");
      ASSERT_FALSE(small.empty());
      EXPECT_GE(LoudnessOf(small), LoudnessOf(s) - c.keeps) << "lost on small speakers";
    }
  }
}

}  // namespace
