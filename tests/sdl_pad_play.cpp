// Mission 1 played with nothing but a gamepad, in the window's machine with
// the whole game: a virtual controller is steered from its own update, which
// SDL calls as the window takes its events, on the game's thread, by a player
// who reads the game's state as the runner's bot does and handles the pad as
// a hand would: the sticks bring the crosshair, A clicks and shoots, a button
// pages through the briefing, the left trigger holds the door. No mouse or
// key reaches the window. When mission 2's briefing comes, the window is
// closed, which ends the recording.
//
// Usage: sdl_pad_play RECORDING STEPS
// Writes the recording, and to STEPS one line per change of the game's state
// as the player saw it: "state time targets" (the replay's trace must show
// the same steps). Exit status 0 once mission 1 is won, 1 when the pad could
// not win it within the time it is given.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/program.h"
#include "host/sdl/sdl_machine.h"
#include "pc/language.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/record.h"
#include "play/crowd.h"
#include "play/frame.h"

namespace {

using namespace platform;

constexpr int AimY = 145;  // inside every person's hit rows
constexpr int StartX = 88, StartY = 103, RetryX = 248, RetryY = 89;
constexpr Uint32 PressMs = 120;     // a press held over two frames, and as long let go
constexpr Uint32 GiveUpMs = 300000;  // mission 1 is won or lost in under two minutes

SDL_Joystick* Pad = nullptr;
FILE* Steps = nullptr;
Uint32 StartedMs = 0;
bool Quitting = false;

bool IsTarget(PersonKind k) { return k == Saboteur || k == Raider; }
bool IsInvited(PersonKind k) { return k == Scientist || k == Technician; }
bool InDoorZone(int x) { return x >= DoorZoneLeft && x + DoorZoneWidth <= DoorZoneRight; }

// The slot a shot at column px hits: the scan runs from the highest slot down.
int SlotHitAt(int px) {
  for (int i = SlotCount; i >= 1; --i) {
    const PersonSlot& p = CrowdSlot[i];
    if (p.Active && p.X <= px && px <= p.X + p.HitWidth) return i;
  }
  return 0;
}

void Axis(SDL_GameControllerAxis axis, double value) {
  SDL_JoystickSetVirtualAxis(Pad, axis, static_cast<Sint16>(std::lround(std::clamp(value, -1.0, 1.0) * 32767)));
}

void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(Pad, button, down ? 1 : 0); }

// The sticks toward (x, y): the left one pushed by how far it is, the fine
// right one for the last few pixels; true once there.
bool Steer(int x, int y) {
  const int dx = x - MouseDriverX(), dy = y - MouseDriverY();
  const double d = std::hypot(dx, dy);
  double lx = 0, ly = 0, rx = 0, ry = 0;
  if (d > 6) {
    const double push = d > 60 ? 1.0 : 0.45 + 0.55 * d / 60;
    lx = push * dx / d;
    ly = push * dy / d;
  } else if (d > 0) {
    rx = dx == 0 ? 0 : dx > 0 ? 0.8 : -0.8;
    ry = dy == 0 ? 0 : dy > 0 ? 0.8 : -0.8;
  }
  Axis(SDL_CONTROLLER_AXIS_LEFTX, lx);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, ly);
  Axis(SDL_CONTROLLER_AXIS_RIGHTX, rx);
  Axis(SDL_CONTROLLER_AXIS_RIGHTY, ry);
  return d == 0;
}

// A button pressed and let go in turns while `want` holds, each half long
// enough for the game's frame to see it.
void Pulse(SDL_GameControllerButton button, bool want, Uint32 now) {
  static Uint32 since = 0;
  static bool down = false;
  if (!want) {
    if (down) Button(button, false);
    down = false;
    return;
  }
  if (now - since < PressMs) return;
  down = !down;
  since = now;
  Button(button, down);
}

void Play(Uint32 now) {
  // The door: open for an invited person about to reach it, unless an
  // attacker gets there too.
  bool invited = false, attacker = false;
  for (int i = 1; i <= SlotCount; ++i) {
    const PersonSlot& p = CrowdSlot[i];
    if (!p.Active) continue;
    for (int k = 1; k <= 4; ++k) {
      if (!InDoorZone(p.X + p.Velocity * k)) continue;
      invited |= IsInvited(p.Kind);
      attacker |= IsTarget(p.Kind);
    }
  }
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, invited && !attacker ? 1.0 : 0.0);

  // The attacker nearest the door, aimed a step ahead of its walk.
  int best = 0, bestDistance = 0;
  for (int i = 1; i <= SlotCount; ++i) {
    const PersonSlot& p = CrowdSlot[i];
    if (!p.Active || !IsTarget(p.Kind) || p.X < 2 || p.X + p.HitWidth > 315) continue;
    const int distance = std::abs(p.X + p.HitWidth / 2 - (DoorZoneLeft + DoorZoneRight) / 2);
    if (best == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  if (best == 0) {
    Steer((DoorZoneLeft + DoorZoneRight) / 2, AimY);
    Pulse(SDL_CONTROLLER_BUTTON_A, false, now);
    return;
  }
  const PersonSlot& p = CrowdSlot[best];
  Steer(p.X + p.HitWidth / 2 + p.Velocity, AimY);
  const int under = SlotHitAt(MouseDriverX());
  const bool onTarget = under != 0 && IsTarget(CrowdSlot[under].Kind) && std::abs(MouseDriverY() - AimY) <= 8;
  Pulse(SDL_CONTROLLER_BUTTON_A, onTarget, now);
}

void NoteStep() {
  static int state = -1, time = 0, targets = 0;
  if (ScreenState == state && TimeLeft == time && TargetsLeft == targets) return;
  state = ScreenState;
  time = TimeLeft;
  targets = TargetsLeft;
  std::fprintf(Steps, "%d %d %d\n", state, time, targets);
}

// The player's hands, each time SDL asks for the pad's state.
void Update(void*) {
  if (Quitting) return;
  const Uint32 now = SDL_GetTicks();
  NoteStep();
  if (ScreenState == 2 || now - StartedMs > GiveUpMs) {
    // Won, or given up: the window closes as a player would close it.
    Quitting = true;
    std::fprintf(stderr, "sdl_pad_play: %s after %u s (screen %d, time %d, targets %d, crosshair %d,%d)\n",
                 ScreenState == 2 ? "mission 1 won" : "mission 1 not won",
                 static_cast<unsigned>((now - StartedMs) / 1000), ScreenState, TimeLeft, TargetsLeft, MouseDriverX(),
                 MouseDriverY());
    if (ScreenState != 2) std::_Exit(1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return;
  }
  const bool playing = ScreenState == 1 && TimeLeft > 0 && TargetsLeft > 0 &&
                       [] {
                         for (int i = 1; i <= SlotCount; ++i)
                           if (CrowdSlot[i].Active) return true;
                         return false;
                       }();
  if (ScreenState == 0) {
    Pulse(SDL_CONTROLLER_BUTTON_A, Steer(StartX, StartY), now);
  } else if (ScreenState == 11) {
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    Pulse(SDL_CONTROLLER_BUTTON_A, Steer(RetryX, RetryY), now);
  } else if (playing) {
    Button(SDL_CONTROLLER_BUTTON_X, false);
    Play(now);
  } else if (ScreenState == 1) {
    // The briefing takes any button: it shows the whole text, then starts.
    Steer(MouseDriverX(), MouseDriverY());
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    Pulse(SDL_CONTROLLER_BUTTON_X, true, now);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: sdl_pad_play RECORDING STEPS\n", stderr);
    return 2;
  }
  Steps = std::fopen(argv[2], "w");
  if (Steps == nullptr) {
    std::perror(argv[2]);
    return 2;
  }
  std::setvbuf(Steps, nullptr, _IOLBF, 0);
  // A window without the focus still hears the pad, as a player would want.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  sdl::FindGameData("en");
  sdl::Open(std::nullopt);
  SetLanguage("en");

  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "sdl_pad_play";
  desc.Update = Update;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  Pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (Pad == nullptr) {
    std::fprintf(stderr, "sdl_pad_play: no virtual pad: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  if (!RecordStart(argv[1], error)) MachineExit(2, error);
  StartedMs = SDL_GetTicks();
  RunProgram();
  MachineExit(0, "");
}
