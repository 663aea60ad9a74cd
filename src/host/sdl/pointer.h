// The host's pointer over the window as the PC's mouse: the driver follows it
// over the picture (display_geometry.h), the host's cursor hidden there since
// the game draws its own, and a move of the driver's moves the host pointer.
// Its buttons go to the real-time machine's Hands (realtime_machine.h), which
// hands them to the driver.
#pragma once

namespace platform::sdl {

// The host pointer is at (x, y) in window coordinates (those of mouse events).
void PointerAt(int x, int y);
// The picture moved in the window: the driver follows the pointer's place on it.
void PointerPictureMoved();
// Function 4 of the driver moves the host pointer too; motion that the host
// reported before the move is out of date and dropped. Not in a replay, which
// leaves the player's pointer where it is.
void FollowWarp();

// A pad moved the crosshair by whole page pixels: from where the driver
// reports it, through the driver as a mouse would, the host pointer with it.
void PointerPadMove(int dx, int dy);

}  // namespace platform::sdl
