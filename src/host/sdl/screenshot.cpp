#include "host/sdl/screenshot.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/common/around.h"
#include "host/common/shown_picture.h"
#include "host/sdl/monitor.h"
#include "host/sdl/title_notice.h"
#include "host/sdl/user_dirs.h"

namespace platform::sdl {

namespace {

// The first free name of the form plantguard-0001.png in folder; empty when
// all 9999 are taken.
std::filesystem::path FreePictureName(const std::filesystem::path& folder) {
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "plantguard-%04d.png", n);
    const std::filesystem::path file = folder / name;
    // Any entry of that name, a broken link included, is taken.
    std::error_code error;
    if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found) return file;
  }
  return {};
}
}  // namespace

void SaveScreenshot(const char* title, const std::function<std::string()>& prefPath) {
  const std::filesystem::path folder =
      ScreenshotFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"), prefPath);
  std::error_code error;
  if (folder.empty() || (!std::filesystem::create_directories(folder, error) && error)) {
    std::fprintf(stderr, "plantguard: cannot save the picture: no folder for it: %s\n",
                 folder.empty() ? SDL_GetError() : (folder.string() + ": " + error.message()).c_str());
    return;
  }
  const std::filesystem::path file = FreePictureName(folder);
  if (file.empty()) {
    std::fprintf(stderr, "plantguard: cannot save the picture: no free file name in %s\n", folder.c_str());
    return;
  }
  bool saved = MonitorSavePicture(file.c_str());
  // Drawing the picture for the file may have disturbed the window's.
  ShownPictureLost();
  if (!saved) {
    std::fprintf(stderr, "plantguard: cannot save %s: %s\n", file.c_str(), SDL_GetError());
    return;
  }
  const std::filesystem::path full = std::filesystem::absolute(file, error);
  std::fprintf(stderr, "plantguard: saved %s\n", (error ? file : full).c_str());
  ShowTitleNotice(title, Around("saved", {file.filename().string()}));
}

}  // namespace platform::sdl
