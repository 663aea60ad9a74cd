// F12 in the window: the picture as shown saved as a PNG file of its own,
// plantguard-0001.png and on, in the player's pictures folder (user_dirs.h).
// The player sees that it worked in the window's title for a few seconds
// (title_notice.h), and the whole path on stderr.
#pragma once
#include <functional>
#include <string>

namespace platform::sdl {

// Saves the picture and puts the notice in the title, `title` being the
// window's own; says on stderr why when it cannot. prefPath gives SDL's
// folder for the game's own files, asked only when no pictures folder will do.
void SaveScreenshot(const char* title, const std::function<std::string()>& prefPath);

}  // namespace platform::sdl
