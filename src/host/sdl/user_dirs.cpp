/*
 * Chooses where screenshots and settings go, from environment values that the caller passes in.
 * Each function tries the desktop's own variable, then the home folder, and calls prefPath only
 * when neither serves.
 */
#include "host/sdl/user_dirs.h"

#include <filesystem>
#include <system_error>

namespace platform::sdl {

namespace fs = std::filesystem;

namespace {
// The desktop's rules take only absolute paths from these variables.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string Join(const std::string& dir, const char* name) { return (fs::path(dir) / name).string(); }
}  // namespace

std::string ScreenshotFolder(const char* xdgPicturesDir, const char* home,
                             const std::function<std::string()>& prefPath) {
  if (Absolute(xdgPicturesDir)) return Join(xdgPicturesDir, "Plant Guard");
  if (Absolute(home)) {
    std::error_code error;
    std::string pictures = Join(home, "Pictures");
    // Pictures is used only if it exists; the error code keeps a failed look from throwing and
    // counts as no folder.
    if (fs::is_directory(pictures, error)) return Join(pictures, "Plant Guard");
  }
  return prefPath();
}

std::string SettingsFile(const char* xdgConfigHome, const char* home, const std::function<std::string()>& prefPath) {
  if (Absolute(xdgConfigHome)) return Join(Join(xdgConfigHome, "plantguard"), "settings.ini");
  if (Absolute(home)) return Join(Join(Join(home, ".config"), "plantguard"), "settings.ini");
  std::string pref = prefPath();
  // Empty stays empty: joined, it would become a settings.ini relative to the current directory.
  return pref.empty() ? std::string() : Join(pref, "settings.ini");
}

}  // namespace platform::sdl
