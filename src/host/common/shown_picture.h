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

// The display's refreshes, on the machine's counter of `frequency` counts a
// second from its start: a stale picture is shown when a refresh begins.
// True when a refresh has begun since the last call.
bool RefreshBegun(uint64_t now, uint64_t frequency);
// The count a machine waiting until `until` wakes at instead, so that a
// stale picture is shown at the next refresh.
uint64_t WakeForRefresh(uint64_t until, uint64_t frequency);
// The machine's counter starts again from 0.
void RestartRefreshes();

}  // namespace platform
