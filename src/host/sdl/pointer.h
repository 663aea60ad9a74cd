// The host's pointer over the window as the PC's mouse: the driver follows it
// over the picture (display_geometry.h), the host's cursor hidden there since
// the game draws its own, and a move of the driver's moves the host pointer.
// Its buttons, the door key and the pads come together here as the driver's
// two buttons (host/common/controls.h).
#pragma once
#include <cstdint>

#include "host/common/controls.h"
#include "pc/sound.h"

namespace platform::sdl {

// The host pointer is at (x, y) in window coordinates (those of mouse events).
void PointerAt(int x, int y);
// The picture moved in the window: the driver follows the pointer's place on it.
void PointerPictureMoved();
// A host button went down or up; the driver gets the change at GiveButtons.
void PointerButton(uint8_t button, bool down);
// The driver gets the button changes, in order, as the program is given back
// its machine: a press counts from then, not from before the window's own
// work (a picture saved, a scan to the screen) that kept the program waiting.
void GiveButtons();
// Function 4 of the driver moves the host pointer too; motion that the host
// reported before the move is out of date and dropped. Not in a replay, which
// leaves the player's pointer where it is.
void FollowWarp();

// The controls' settings, and the cues that tell them where the game is.
void PointerControls(DoorMode mode);
void PointerCue(Cue cue);
// The door key went down (true when it holds the door and must not be
// typed) or up.
bool PointerDoorKey(bool down, bool repeat);
// A pad's buttons now (PadButton bits); the keys they type go to the BIOS.
void PointerPadButtons(uint16_t held);
// A pad moved the crosshair by whole page pixels: from where the driver
// reports it, through the driver as a mouse would, the host pointer with it.
void PointerPadMove(int dx, int dy);
// The window lost the keyboard: what it held is let go.
void PointerLetGo();

}  // namespace platform::sdl
