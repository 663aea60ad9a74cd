// The display adapter as the game sees it: a mode switch and the screen memory.
#pragma once
#include <cstdint>

namespace platform {

inline constexpr uint8_t ModeGraphics = 0x13;  // 320x200, 256 colours, one byte per pixel
inline constexpr uint8_t ModeText = 0x03;      // 80x25 colour text
// The graphics mode's screen: every size of it in the program comes from here.
inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;
inline constexpr uint32_t ScreenBytes = ScreenWidth * ScreenHeight;

// Switches the display mode. Entering the graphics mode clears the screen
// memory to colour 0 and loads the mode's default colours into the colour
// registers, as the VGA BIOS does.
void SetVideoMode(uint8_t mode);
uint8_t CurrentVideoMode();

// The 64000-byte frame buffer: row y starts at byte 320 * y. It lives for the
// whole run; what it holds is what the player sees at the next refresh.
uint8_t* ScreenMemory();

// Called after a whole page has been copied to the screen memory. Waits for
// the display's next refresh (70 per second), so loops that show pages as fast
// as they can are paced by the monitor as on the real machine.
void WaitRefresh();

}  // namespace platform
