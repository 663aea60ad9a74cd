// A picture of the screen as the player sees it, for the "snap" verb.
#pragma once
#include <string>

namespace runner {

// Writes the 320x200 screen through the colour registers as a PNG file at
// path; says on stderr when it cannot (and, in a build without an image
// library, that snaps are not supported there).
void Snap(const std::string& path);

}  // namespace runner
