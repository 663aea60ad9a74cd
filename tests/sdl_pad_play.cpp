// Mission 1 played in the window's machine, with the whole game, by hands
// that have no right button: a gamepad alone, or a trackpad (the pointer and
// its one button) with the door key. A player who reads the game's state as
// the runner's bot does acts from the virtual pad's update, which SDL calls
// as the window takes its events, on the game's thread: the pad's sticks and
// buttons, or the pointer's moves, its button and Space as the window's own
// events. The player clicks START, pages through the briefing, shoots
// saboteurs and holds the door for the invited; each hit must rumble the pad.
// When mission 2's briefing comes, the window is closed, which ends the
// recording.
//
// Usage: sdl_pad_play pad|trackpad RECORDING STEPS
// Writes the recording, and to STEPS one line per change of the game's state
// as the player saw it: "state time targets" (the replay's trace must show
// the same steps). Exit status 0 once mission 1 is won (with the pad
// rumbled), 1 when it was not.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "crowd_sight.h"
#include "game/program.h"
#include "host/common/display_geometry.h"
#include "host/sdl/monitor.h"
#include "host/sdl/sdl_machine.h"
#include "pc/language.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/record.h"
#include "play/crowd.h"
#include "play/frame.h"
#include "play/screen_state.h"

namespace {

using namespace platform;
using namespace runner;
using sdl::MonitorPictureInWindow;
using sdl::MonitorWindow;

constexpr int AimY = 145;  // inside every person's hit rows
constexpr int StartX = 88, StartY = 103, RetryX = 248, RetryY = 89;
constexpr Uint32 PressMs = 120;     // a press held over two frames, and as long let go
constexpr Uint32 GiveUpMs = 300000;  // mission 1 is won or lost in under two minutes

SDL_Joystick* Pad = nullptr;
bool Trackpad = false;
FILE* Steps = nullptr;
Uint32 StartedMs = 0;
bool Quitting = false;
int Rumbles = 0;  // the pad's rumbles, one a hit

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

// The pointer moved over the picture to page point (x, y), as the window's
// own event.
void PointerTo(double x, double y) {
  const Point at = AreaPoint(MonitorPictureInWindow(), static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = SDL_GetWindowID(MonitorWindow());
  event.motion.x = at.x;
  event.motion.y = at.y;
  SDL_PushEvent(&event);
}

// The trackpad's finger toward (x, y), at most 30 pixels a stroke and a
// stroke every 50 ms, as a quick hand; true once there.
bool Glide(int x, int y, Uint32 now) {
  static Uint32 last = 0;
  const int dx = x - MouseDriverX(), dy = y - MouseDriverY();
  const double d = std::hypot(dx, dy);
  if (d == 0) return true;
  if (now - last < 50) return false;
  last = now;
  const double k = d > 30 ? 30 / d : 1;
  PointerTo(MouseDriverX() + dx * k, MouseDriverY() + dy * k);
  return false;
}

void Click(bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = SDL_GetWindowID(MonitorWindow());
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  const Point at = AreaPoint(MonitorPictureInWindow(), MouseDriverX(), MouseDriverY());
  event.button.x = at.x;
  event.button.y = at.y;
  SDL_PushEvent(&event);
}

void Space(bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = SDL_GetWindowID(MonitorWindow());
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = SDL_SCANCODE_SPACE;
  event.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&event);
}

// The crosshair toward (x, y) by the hands in use; true once there.
bool Aim(int x, int y, Uint32 now) { return Trackpad ? Glide(x, y, now) : Steer(x, y); }

// What shoots and clicks (A, or the pointer's button) pressed and let go in
// turns while `want` holds, each half long enough for the game's frame to see
// it; let go when not.
void Fire(bool want, Uint32 now) {
  static Uint32 since = 0;
  static bool down = false;
  const bool was = down;
  if (!want)
    down = false;
  else if (now - since >= PressMs)
    down = !down;
  if (down == was) return;
  since = now;
  if (Trackpad)
    Click(down);
  else
    Button(SDL_CONTROLLER_BUTTON_A, down);
}

// The door held by the left trigger, or by the door key.
void HoldDoor(bool hold) {
  static bool held = false;
  if (hold == held) return;
  held = hold;
  if (Trackpad)
    Space(hold);
  else
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, hold ? 1.0 : 0.0);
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
  HoldDoor(invited && !attacker);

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
    Aim((DoorZoneLeft + DoorZoneRight) / 2, AimY, now);
    Fire(false, now);
    return;
  }
  // On an attacker the hand stays still and shoots; a shot never goes where
  // the crosshair is only headed.
  const int under = SlotHitAt(MouseDriverX());
  const bool onTarget = under != 0 && IsTarget(CrowdSlot[under].Kind) && std::abs(MouseDriverY() - AimY) <= 8;
  const PersonSlot& p = CrowdSlot[best];
  if (onTarget)
    Aim(MouseDriverX(), MouseDriverY(), now);
  else
    Aim(p.X + p.HitWidth / 2 + p.Velocity, AimY, now);
  Fire(onTarget, now);
}

void NoteStep() {
  static int state = -1, time = 0, targets = 0;
  if (ScreenState == state && TimeLeft == time && TargetsLeft == targets) return;
  state = ScreenState;
  time = TimeLeft;
  targets = TargetsLeft;
  std::fprintf(Steps, "%d %d %d\n", state, time, targets);
}

int Rumble(void*, Uint16, Uint16) {
  ++Rumbles;
  return 0;
}

// The player's hands, each time SDL asks for the pad's state.
void Update(void*) {
  if (Quitting) return;
  const Uint32 now = SDL_GetTicks();
  NoteStep();
  if (ScreenState == 2 || now - StartedMs > GiveUpMs) {
    // Won, or given up: the window closes as a player would close it.
    Quitting = true;
    std::fprintf(stderr, "sdl_pad_play: %s with the %s after %u s (screen %d, time %d, targets %d, crosshair %d,%d)\n",
                 ScreenState == 2 ? "mission 1 won" : "mission 1 not won", Trackpad ? "trackpad" : "pad",
                 static_cast<unsigned>((now - StartedMs) / 1000), ScreenState, TimeLeft, TargetsLeft, MouseDriverX(),
                 MouseDriverY());
    if (!Trackpad) std::fprintf(stderr, "sdl_pad_play: the pad rumbled %d times\n", Rumbles);
    // Every hit rumbles the pad in use.
    if (ScreenState != 2 || (!Trackpad && Rumbles == 0)) std::_Exit(1);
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
    Fire(Aim(StartX, StartY, now), now);
  } else if (ScreenState == 11) {
    HoldDoor(false);
    Fire(Aim(RetryX, RetryY, now), now);
  } else if (playing) {
    Play(now);
  } else if (ScreenState == 1) {
    // The briefing takes a click or a key: it shows the whole text, then starts.
    if (!Trackpad) Steer(MouseDriverX(), MouseDriverY());
    HoldDoor(false);
    Fire(true, now);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::string(argv[1]) != "pad" && std::string(argv[1]) != "trackpad")) {
    std::fputs("usage: sdl_pad_play pad|trackpad RECORDING STEPS\n", stderr);
    return 2;
  }
  Trackpad = std::string(argv[1]) == "trackpad";
  Steps = std::fopen(argv[3], "w");
  if (Steps == nullptr) {
    std::perror(argv[3]);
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
  desc.Rumble = Rumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  Pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (Pad == nullptr) {
    std::fprintf(stderr, "sdl_pad_play: no virtual pad: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  if (!RecordStart(argv[2], error)) MachineExit(2, error);
  StartedMs = SDL_GetTicks();
  RunProgram();
  MachineExit(0, "");
}
