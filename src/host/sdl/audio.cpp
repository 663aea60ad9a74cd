#include "host/sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdio>
#include <string>

#include "host/sdl/gamepad.h"
#include "host/sdl/pointer.h"
#include "pc/file.h"
#include "pc/machine.h"
#include "pc/sound.h"

namespace platform::sdl {

namespace {
constexpr int Channels = 16;  // cues that may overlap: a burst of shots over an alarm
bool Opened = false;
bool On = true;
std::array<Mix_Chunk*, CueCount> Sounds{};
}  // namespace

void AudioOpen(bool on, int volume) {
  On = on;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "Plant Guard: no sound: %s\n", SDL_GetError());
    return;
  }
  Opened = true;
  Mix_AllocateChannels(Channels);
  Mix_Volume(-1, volume * MIX_MAX_VOLUME / 100);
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

// A cue with every channel busy is left out. The cues also tell the
// controls where the game is, and a hit rumbles the pad.
void MachinePlayCue(Cue cue) {
  using namespace sdl;
  PointerCue(cue);
  if (cue == Cue::HitSaboteur || cue == Cue::HitRaider || cue == Cue::HitInnocent || cue == Cue::HitStaff)
    GamepadRumble();
  Mix_Chunk* sound = Sounds[static_cast<int>(cue)];
  if (Opened && On && sound != nullptr) Mix_PlayChannel(-1, sound, 0);
}

}  // namespace platform
