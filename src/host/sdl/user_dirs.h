// Where the window game writes for its player: screenshots into a folder the
// player can find, settings into the desktop's configuration folder. The
// choice only; the caller makes a folder when it first writes there.
#pragma once
#include <functional>
#include <string>

namespace platform::sdl {

// The folder for F12's pictures: "$XDG_PICTURES_DIR/Plant Guard" when that
// variable holds an absolute path, else "$HOME/Pictures/Plant Guard" when
// $HOME/Pictures is a directory, else prefPath() (SDL's preference path,
// asked only then since asking makes it). Null or empty variables count as
// unset. Empty when none of them can be had.
std::string ScreenshotFolder(const char* xdgPicturesDir, const char* home,
                             const std::function<std::string()>& prefPath);

// The settings file: "$XDG_CONFIG_HOME/plantguard/settings.ini", with
// $HOME/.config standing in for an unset XDG_CONFIG_HOME as the desktop's
// rules say, else "settings.ini" in prefPath(); empty when there is none.
std::string SettingsFile(const char* xdgConfigHome, const char* home, const std::function<std::string()>& prefPath);

}  // namespace platform::sdl
