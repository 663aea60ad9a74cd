// Gamepads in the window, through SDL's game controller API and the mapping
// database SDL ships: pads come and go while the game runs, and of several
// the last one used is the one that counts. Its buttons reach the driver
// through the real-time machine's Hands, as host/common/controls.h says, and
// its sticks move the pointer (pointer.h) as pad_aim.h says.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// Starts SDL's game controllers; rumble on a hit when `rumble`. Without them
// the window plays on with mouse and keys.
void GamepadOpen(bool rumble);
// Takes a pad's event (a pad added or removed, a button, an axis); true when
// it is input the game can see.
bool GamepadEvent(const SDL_Event& event);
// Moves the crosshair by the sticks of the pad in use for the time since the
// last call (`now` in counts of `frequency` a second).
void GamepadAim(uint64_t now, uint64_t frequency);
// A short rumble of the pad in use, where it has one.
void GamepadRumble();

}  // namespace platform::sdl
