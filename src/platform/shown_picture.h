// What a display shows of the PC's screen: a copy of the screen memory and
// the colour registers as last presented, so that a machine with a real
// display presents again only when the picture changed, as a monitor shows
// what the VGA scans out. Called by the window and web machines, never by
// game code.
#pragma once
#include <cstdint>

namespace platform {

// True when the video mode, the screen memory or the colour registers differ
// from the picture last taken, or the display lost its picture.
bool ShownPictureStale();
// The display lost its picture (exposed, resized, the video mode changed):
// the next take hands it out again.
void ShownPictureLost();
// When the picture is stale, takes it as now shown and returns true with page
// and registers pointing at the copies (both null in text mode, which shows
// black); false, leaving them alone, when nothing changed.
bool TakeShownPicture(const uint8_t*& page, const uint8_t*& registers);

}  // namespace platform
