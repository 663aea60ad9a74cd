// The end of the window's mix and the cues' voices; then a whole bot game's
// cues and the journeys' alarms, time-outs and failures, each at its trace
// time, mixed as the window mixes them (SDL_mixer's own chunks and sum, at
// the loudest volume a player can set): nothing clips inside the mixer,
// where no limiter could mend it, and no sample leaves at full scale.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/common/cue_voices.h"
#include "host/sdl/mix.h"
#include "pc/sound.h"

namespace {

using platform::Cue;
using platform::sdl::Limit;
using platform::sdl::Limiter;
using platform::sdl::LimitCeiling;

constexpr int Rate = 44100;

std::vector<int16_t> Tone(int frames, int amplitude) {
  std::vector<int16_t> s(2 * static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[2 * i] = s[2 * i + 1] = static_cast<int16_t>(std::lround(amplitude * std::sin(i * 0.0627)));
  return s;
}

int PeakOf(const std::vector<int16_t>& s, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(int{s[i]}));
  return peak;
}

TEST(WindowMix, LimiterDoublesWhatFitsAndHoldsDownWhatWouldNot) {
  // Quiet: brought up by the mix's room, sample for sample.
  std::vector<int16_t> quiet = Tone(Rate / 10, 9000);
  const std::vector<int16_t> before = quiet;
  Limiter limiter;
  Limit(limiter, quiet.data(), Rate / 10, Rate);
  for (size_t i = 0; i < quiet.size(); ++i) ASSERT_EQ(quiet[i], 2 * before[i]) << "sample " << i;

  // A burst that would pass full scale twice over, then the quiet tone: held
  // under the ceiling, and back to the whole room within half a second.
  std::vector<int16_t> burst = Tone(Rate / 5, 30000);
  const std::vector<int16_t> tail = Tone(Rate, 9000);
  burst.insert(burst.end(), tail.begin(), tail.end());
  const std::vector<int16_t> raw = burst;
  std::vector<int16_t> whole = burst;
  Limiter one;
  Limit(one, whole.data(), static_cast<int>(whole.size() / 2), Rate);
  EXPECT_LE(PeakOf(whole, 0, whole.size()), LimitCeiling);
  EXPECT_GE(PeakOf(whole, 0, Rate / 5 * 2), LimitCeiling - 300) << "the burst is held at the ceiling, not below";
  const size_t late = 2 * static_cast<size_t>(Rate / 5 + Rate / 2);
  EXPECT_GE(PeakOf(whole, late, whole.size()), 2 * 9000 * 95 / 100) << "the gain came back";

  // In the mixer's 256-frame buffers it is the same: the gain carries over.
  Limiter buffered;
  for (size_t at = 0; at < burst.size(); at += 512)
    Limit(buffered, burst.data() + at, static_cast<int>(std::min<size_t>(512, burst.size() - at) / 2), Rate);
  EXPECT_EQ(burst, whole);
  EXPECT_NE(raw, whole);
}

TEST(WindowMix, ChannelVolumeLeavesTheRoom) {
  EXPECT_EQ(platform::sdl::ChannelVolume(100), MIX_MAX_VOLUME / platform::sdl::MixRoom);
  EXPECT_EQ(platform::sdl::ChannelVolume(0), 0);
  EXPECT_EQ(platform::sdl::ChannelVolume(150), platform::sdl::ChannelVolume(100));
  EXPECT_EQ(platform::sdl::ChannelVolume(70), 70 * 128 / 100 / 2);
}

TEST(CueVoices, AlarmsKeepOneVoiceAndFireworksPopOnceATurn) {
  platform::CueVoices voices;
  struct Step {
    Cue cue;
    int64_t ms;
    int voice;
  };
  const Step steps[] = {
      {Cue::Alarm, 0, platform::AlarmVoice},
      {Cue::Alarm, 300, platform::AlarmVoice},
      {Cue::AlarmOpen, 310, platform::AlarmOpenVoice},
      {Cue::Shot, 310, platform::AnyVoice},
      {Cue::Firework, 1000, platform::AnyVoice},
      {Cue::Firework, 1055, platform::NoVoice},
      {Cue::Firework, 1110, platform::NoVoice},
      {Cue::Firework, 1499, platform::NoVoice},
      {Cue::Firework, 2650, platform::AnyVoice},
      {Cue::Shot, 2650, platform::AnyVoice},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(platform::CueName(s.cue)) + " at " + std::to_string(s.ms));
    EXPECT_EQ(platform::VoiceFor(voices, s.cue, s.ms), s.voice);
  }
}

struct Timed {
  int64_t ms;
  Cue cue;
};

// The cues of a trace file, each with the time of the page it starts on.
std::vector<Timed> CuesOf(const std::string& path) {
  std::vector<Timed> cues;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t ms = line.find("\"ms\":");
    const size_t list = line.find("\"cues\":[");
    if (ms == std::string::npos || list == std::string::npos) continue;
    const int64_t at = std::atoll(line.c_str() + ms + 5);
    const std::string names = line.substr(list + 8, line.find(']', list) - list - 8);
    for (int c = 0; c < platform::CueCount; ++c) {
      const std::string quoted = "\"" + std::string(platform::CueName(static_cast<Cue>(c))) + "\"";
      for (size_t p = names.find(quoted); p != std::string::npos; p = names.find(quoted, p + 1))
        cues.push_back({at, static_cast<Cue>(c)});
    }
  }
  return cues;
}

class BusyMix : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudioDevice(Rate, AUDIO_S16SYS, 2, 256, nullptr, 0), 0) << SDL_GetError();
    for (int c = 0; c < platform::CueCount; ++c) {
      const std::string name(platform::CueName(static_cast<Cue>(c)));
      chunks_[c] = Mix_LoadWAV((std::string(PG_ASSETS_DIR) + "/sounds/" + name + ".ogg").c_str());
      ASSERT_NE(chunks_[c], nullptr) << name << ": " << SDL_GetError();
    }
  }
  void TearDown() override {
    for (Mix_Chunk* chunk : chunks_)
      if (chunk != nullptr) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  struct Result {
    double sumPeakDb = -200;  // the loudest sum of the channels, dBFS, before the limiter
    double deepestDb = 0;  // the limiter's gain at a buffer's end, at its lowest, under its full gain, dB
    int outPeak = 0;
    int fullScale = 0;  // samples out at full scale
  };

  // The cues mixed as the window mixes them: each handed to the buffer after
  // its time, on its voice (SDL_mixer's first free channel past the own
  // voices, or its own voice, started over), added into 16-bit samples by
  // SDL_MixAudioFormat at the channel volume, then limited.
  Result Mix(const std::vector<Timed>& cues, int volume) {
    constexpr int Frames = 256, Channels = 16;
    struct Playing {
      Mix_Chunk* chunk = nullptr;
      Uint32 at = 0;
    };
    std::array<Playing, Channels> channels{};
    platform::CueVoices voices;
    Limiter limiter;
    Result result;
    const int channelVolume = platform::sdl::ChannelVolume(volume);
    std::vector<int16_t> buffer(2 * Frames);
    std::vector<int32_t> sum(2 * Frames);
    size_t next = 0;
    const int64_t end = cues.empty() ? 0 : cues.back().ms + 4000;
    for (int64_t frame = 0; frame * 1000 / Rate < end; frame += Frames) {
      for (; next < cues.size() && cues[next].ms * Rate / 1000 <= frame; ++next) {
        int voice = platform::VoiceFor(voices, cues[next].cue, cues[next].ms);
        if (voice == platform::NoVoice) continue;
        if (voice == platform::AnyVoice) {
          voice = -1;
          for (int c = platform::OwnVoices; c < Channels && voice < 0; ++c)
            if (channels[c].chunk == nullptr) voice = c;
          if (voice < 0) continue;  // every channel busy: left out
        }
        channels[voice] = {chunks_[static_cast<int>(cues[next].cue)], 0};
      }
      std::fill(buffer.begin(), buffer.end(), 0);
      std::fill(sum.begin(), sum.end(), 0);
      for (Playing& p : channels) {
        if (p.chunk == nullptr) continue;
        const Uint32 bytes = std::min<Uint32>(Frames * 4, p.chunk->alen - p.at);
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(buffer.data()), p.chunk->abuf + p.at, AUDIO_S16SYS, bytes,
                           channelVolume);
        const auto* in = reinterpret_cast<const int16_t*>(p.chunk->abuf + p.at);
        for (Uint32 i = 0; i < bytes / 2; ++i) sum[i] += in[i] * channelVolume / MIX_MAX_VOLUME;
        p.at += bytes;
        if (p.at >= p.chunk->alen) p.chunk = nullptr;
      }
      for (int32_t s : sum) result.sumPeakDb = std::max(result.sumPeakDb, 20 * std::log10(std::abs(s) / 32768.0 + 1e-12));
      Limit(limiter, buffer.data(), Frames, Rate);
      result.deepestDb = std::min(result.deepestDb, 20 * std::log10(double{limiter.gain} / platform::sdl::MixRoom));
      for (int16_t s : buffer) {
        result.outPeak = std::max(result.outPeak, std::abs(int{s}));
        if (s >= 32767 || s <= -32767) ++result.fullScale;
      }
    }
    return result;
  }

  std::array<Mix_Chunk*, platform::CueCount> chunks_{};
};

TEST_F(BusyMix, NothingClipsAtTheLoudestVolume) {
  const std::string trace = testing::TempDir() + "bot.trace";
  const std::string command = std::string(PG_HEADLESS) + " --data " + PG_ASSETS_DIR + " --bot --seed 1 --trace " +
                              trace + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  struct Case {
    std::string what;
    std::vector<Timed> cues;
  };
  const Case cases[] = {
      {"a bot game", CuesOf(trace)},
      {"alarms at both doors, the clock and a time-out", CuesOf(std::string(PG_JOURNEYS_DIR) + "/cues_door_clock.trace")},
      {"alarms, hits of every kind and a failure", CuesOf(std::string(PG_JOURNEYS_DIR) + "/cues_hits.trace")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.cues.size(), 20u) << "the trace lists the cues";
    const Result r = Mix(c.cues, 100);
    std::printf("%s: %zu cues, the channels' sum peaks at %.1f dBFS, the limiter cuts %.1f dB at most, out at %.1f dBFS\n",
                c.what.c_str(), c.cues.size(), r.sumPeakDb, -r.deepestDb, 20 * std::log10(r.outPeak / 32768.0));
    EXPECT_LT(r.sumPeakDb, 0) << "the mixer clipped";
    EXPECT_EQ(r.fullScale, 0) << "samples at full scale";
    EXPECT_LE(r.outPeak, LimitCeiling);
  }
}

}  // namespace
