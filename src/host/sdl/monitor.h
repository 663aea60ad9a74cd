// The monitor: a resizable window that shows the 320x200 picture at 4:3,
// sharp (a whole-number pre-scale with nearest filtering, then a smooth final
// scale to the window), with black bars around it.
#pragma once
#include <cstdint>

#include "host/common/display_geometry.h"
#include "host/sdl/settings.h"

struct SDL_Window;

namespace platform::sdl {

// Opens the window, titled `title`, as `remembered` says (fullscreen, its
// size when that fits the desktop) or else at a comfortable size for the
// desktop, showing black. Needs SDL's video started; false (SDL_GetError()
// tells why) when no window or renderer can be had.
bool MonitorOpen(const char* title, const WindowSettings& remembered);
SDL_Window* MonitorWindow();

// Shows a 320x200 page through the 256 colour registers (768 bytes, six bits
// each); a null page shows black. Reads both only during the call.
void MonitorShow(const uint8_t* page, const uint8_t* registers);

// Where the picture lies in window coordinates (those of mouse events). The
// picture is drawn for the window's real size, which the display server tells
// in its own events as SDL takes them (on X).
Rect MonitorPictureInWindow();

// Between a window and desktop fullscreen.
void MonitorToggleFullscreen();
// Whether the window is fullscreen now, and its size as a window (the size
// it had before it went fullscreen).
WindowSettings MonitorSettings();

// Writes the picture as last shown, at its size in the window and without the
// bars, to a PNG file at path; false (SDL_GetError() tells why) when it
// cannot.
bool MonitorSavePicture(const char* path);

}  // namespace platform::sdl
