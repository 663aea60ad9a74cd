#include "host/sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdio>
#include <string>

#include "host/sdl/mix.h"
#include "pc/file.h"
#include "pc/machine.h"
#include "pc/sound.h"

namespace platform::sdl {

namespace {
constexpr int Rate = 44100;
// 256 frames: a cue handed to the mixer leaves the device within 6 ms, the
// next buffer.
constexpr int BufferFrames = 256;
constexpr int Channels = 16;  // cues that may overlap: a burst of shots over an alarm
// Each alarm has a channel of its own: a second alarm restarts the first
// rather than stacking on it.
constexpr int AlarmChannel = 0, AlarmOpenChannel = 1, ReservedChannels = 2;
static_assert(MIX_MAX_VOLUME == 128, "ChannelVolume gives SDL_mixer's volume");
bool Opened = false;
bool On = true;
std::array<Mix_Chunk*, CueCount> Sounds{};
Limiter End;

// SDL_mixer's last step on every mixed buffer, on its audio thread.
void LimitMix(void*, Uint8* stream, int bytes) {
  Limit(End, reinterpret_cast<int16_t*>(stream), bytes / 4, Rate);
}
}  // namespace

void AudioOpen(bool on, int volume) {
  On = on;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudioDevice(Rate, AUDIO_S16SYS, 2, BufferFrames, nullptr, 0) != 0) {
    std::fprintf(stderr, "Plant Guard: no sound: %s\n", SDL_GetError());
    return;
  }
  Opened = true;
  Mix_AllocateChannels(Channels);
  Mix_ReserveChannels(ReservedChannels);
  Mix_Volume(-1, ChannelVolume(volume));
  Mix_SetPostMix(LimitMix, nullptr);
  std::string missing;
  for (int c = 0; c < CueCount; ++c) {
    const std::string name(CueName(static_cast<Cue>(c)));
    Sounds[c] = Mix_LoadWAV((DataDirectory() + "/sounds/" + name + ".ogg").c_str());
    if (Sounds[c] == nullptr) missing += (missing.empty() ? "" : ", ") + name;
  }
  if (!missing.empty()) std::fprintf(stderr, "Plant Guard: these sounds cannot be played: %s\n", missing.c_str());
}

bool AudioToggle() {
  On = !On;
  if (!On && Opened) Mix_HaltChannel(-1);
  return On;
}

bool AudioOn() { return On; }

}  // namespace platform::sdl

namespace platform {

// The cue goes to the mixer at once, from the game's own thread: the mixer
// takes it into its next buffer. A cue with every channel busy is left out.
void MachinePlayCue(Cue cue) {
  using namespace sdl;
  Mix_Chunk* sound = Sounds[static_cast<int>(cue)];
  if (!Opened || !On || sound == nullptr) return;
  const int channel = cue == Cue::Alarm ? AlarmChannel : cue == Cue::AlarmOpen ? AlarmOpenChannel : -1;
  Mix_PlayChannel(channel, sound, 0);
}

}  // namespace platform
