#include "host/sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdio>
#include <string>

#include "host/common/cue_voices.h"
#include "host/sdl/mix.h"
#include "pc/file.h"
#include "pc/sound.h"

namespace platform::sdl {

namespace {
constexpr int Rate = 44100;
// 256 frames: a cue handed to the mixer leaves the device within 6 ms, the
// next buffer.
constexpr int BufferFrames = 256;
constexpr int Channels = 16;  // cues that may overlap: a burst of shots over an alarm
static_assert(MIX_MAX_VOLUME == 128, "ChannelVolume gives SDL_mixer's volume");
bool Opened = false;
bool On = true;
std::array<Mix_Chunk*, CueCount> Sounds{};
Limiter End;
CueVoices Voices;  // channels 0 .. OwnVoices - 1 are the own voices

// SDL_mixer's last step on every mixed buffer, on its audio thread.
void LimitMix(void*, Uint8* stream, int bytes) {
  Limit(End, reinterpret_cast<int16_t*>(stream), bytes / 4, Rate);
}
}  // namespace

void AudioOpen(bool on, int volume) {
  On = on;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudioDevice(Rate, AUDIO_S16SYS, 2, BufferFrames, nullptr, 0) != 0) {
    std::fprintf(stderr, "plantguard: no sound: %s\n", SDL_GetError());
    return;
  }
  Opened = true;
  Mix_AllocateChannels(Channels);
  Mix_ReserveChannels(OwnVoices);
  Mix_Volume(-1, ChannelVolume(volume));
  Mix_SetPostMix(LimitMix, nullptr);
  std::string missing;
  for (int c = 0; c < CueCount; ++c) {
    const std::string name(CueName(static_cast<Cue>(c)));
    Sounds[c] = Mix_LoadWAV((DataDirectory() + "/sounds/" + name + ".ogg").c_str());
    if (Sounds[c] == nullptr) missing += (missing.empty() ? "" : ", ") + name;
  }
  if (!missing.empty()) std::fprintf(stderr, "plantguard: these sounds cannot be played: %s\n", missing.c_str());
}

bool AudioToggle() {
  On = !On;
  if (!On && Opened) Mix_HaltChannel(-1);
  return On;
}

bool AudioOn() { return On; }

void AudioPlay(Cue cue, int64_t ms) {
  Mix_Chunk* sound = Sounds[static_cast<int>(cue)];
  if (!Opened || !On || sound == nullptr) return;
  const int voice = VoiceFor(Voices, cue, ms);
  // A channel given by number stops what it played and starts over; -1 is
  // the first free channel past the own voices.
  static_assert(AnyVoice == -1);
  if (voice != NoVoice) Mix_PlayChannel(voice, sound, 0);
}

}  // namespace platform::sdl
