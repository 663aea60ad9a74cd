/*
 * Turns SDL's controller events into the button mask the real-time machine's Hands hold, and the
 * sticks into pointer moves. GamepadEvent keeps the open pads by instance id, and the button or
 * axis events it accepts choose the pad in use, which GamepadAim and GamepadRumble then look up.
 * Buttons are driven by events, while sticks are sampled on each GamepadAim call, so a stick held
 * still keeps aiming. GamepadOpen has to succeed first, or events are ignored and no pad is ever
 * found.
 */
#include "host/sdl/gamepad.h"

#include <cstdio>
#include <map>

#include "host/common/controls.h"
#include "host/common/pad_aim.h"
#include "host/common/realtime_machine.h"
#include "host/sdl/pointer.h"
#include "pc/record.h"

namespace platform::sdl {

namespace {
bool Started = false;
bool Rumble = true;
std::map<SDL_JoystickID, SDL_GameController*> Pads;
SDL_JoystickID InUse = -1;  // the pad last used; -1 for none
PadAim Aim;
uint64_t LastAim = 0;
bool Aimed = false;  // LastAim holds a time

constexpr Sint16 TriggerPressed = 16384;  // half way

uint16_t PadBit(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadA;
    case SDL_CONTROLLER_BUTTON_B:
      return PadB;
    case SDL_CONTROLLER_BUTTON_X:
      return PadX;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadY;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadBack;
    case SDL_CONTROLLER_BUTTON_START:
      return PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadRightShoulder;
    default:
      return PadOther;
  }
}

// The buttons the pad holds now, the triggers among them.
uint16_t Held(SDL_GameController* pad) {
  uint16_t held = 0;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b))) held |= PadBit(b);
  if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= TriggerPressed) held |= PadLeftTrigger;
  if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= TriggerPressed) held |= PadRightTrigger;
  return held;
}

// Scales an axis to about -1..1: 32767 gives 1, and the lowest value, -32768, falls a hair below
// -1.
double Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  return SDL_GameControllerGetAxis(pad, axis) / 32767.0;
}

// The pad that sent an event becomes the one in use; what the one before
// held is let go.
void Used(SDL_JoystickID id) {
  // Clearing Aimed makes the new pad's first aiming step last 0 seconds, so it does not inherit
  // time counted for the pad before.
  if (id == InUse || Pads.count(id) == 0) return;
  InUse = id;
  Aimed = false;
  realtime::Hands().PadButtons(0);
}
}  // namespace

void GamepadOpen(bool rumble) {
  Rumble = rumble;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "Plant Guard: no gamepads: %s\n", SDL_GetError());
    return;
  }
  // Pads present at the start come as added events too.
  Started = true;
}

bool GamepadEvent(const SDL_Event& event) {
  if (!Started) return false;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        // An added event carries a device index, but the later events carry the instance id, so
        // the map is keyed by the id read from the opened pad.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (Pads.count(id) != 0)
          SDL_GameControllerClose(pad);  // already open: SDL counts the opens
        else
          Pads[id] = pad;
      }
      return false;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto found = Pads.find(event.cdevice.which); found != Pads.end()) {
        SDL_GameControllerClose(found->second);
        Pads.erase(found);
        if (InUse == event.cdevice.which) {
          InUse = -1;
          // No release events can be counted on from a pad that is gone, so its buttons are let go
          // here.
          if (!Replaying()) realtime::Hands().PadButtons(0);
          return true;
        }
      }
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: {
      if (Replaying()) return false;
      const SDL_JoystickID id = event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which;
      auto found = Pads.find(id);
      if (found == Pads.end()) return false;
      // A stick at rest in its dead zone, or a trigger barely touched, does
      // not take the pad in use from another.
      if (event.type == SDL_CONTROLLERAXISMOTION && id != InUse) {
        // Widened to int before negating, since -32768 has no positive counterpart in 16 bits.
        const int value = event.caxis.value < 0 ? -event.caxis.value : event.caxis.value;
        if (value < PadDeadZone * 32767) return false;
      }
      Used(id);
      // The whole mask is read afresh, so buttons sharing PadOther stay held until the last of
      // them is released.
      realtime::Hands().PadButtons(Held(found->second));
      return true;
    }
    default:
      return false;
  }
}

void GamepadAim(uint64_t now, uint64_t frequency) {
  auto found = Pads.find(InUse);
  if (found == Pads.end() || Replaying()) return;
  SDL_GameController* pad = found->second;
  const PadSticks sticks{Axis(pad, SDL_CONTROLLER_AXIS_LEFTX), Axis(pad, SDL_CONTROLLER_AXIS_LEFTY),
                         Axis(pad, SDL_CONTROLLER_AXIS_RIGHTX), Axis(pad, SDL_CONTROLLER_AXIS_RIGHTY)};
  // With a frequency of 1000, a difference of 16 counts is 0.016 seconds.
  const double seconds = Aimed ? static_cast<double>(now - LastAim) / static_cast<double>(frequency) : 0;
  LastAim = now;
  Aimed = true;
  int dx = 0, dy = 0;
  // A step of no whole movement is skipped, as PointerPadMove would still flush mouse motion and
  // warp the pointer.
  if (Aim.Step(sticks, seconds, dx, dy) && (dx != 0 || dy != 0)) PointerPadMove(dx, dy);
}

void GamepadRumble() {
  auto found = Pads.find(InUse);
  // Low and high motor strengths out of 0xFFFF, for 120 milliseconds.
  if (Rumble && found != Pads.end()) SDL_GameControllerRumble(found->second, 0x5000, 0xC000, 120);
}

}  // namespace platform::sdl
