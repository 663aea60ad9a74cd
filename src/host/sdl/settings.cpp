/*
 * Reads, adjusts and writes the small key = value text that carries the window's choices from one
 * run to the next. ReadSettings takes the whole file, passes it line by line to TakeLine and hands
 * over the result only when every line was good. StartSettings and SettingsToKeep are a pair
 * around a run: the first lays the command line's choice over the saved settings, the second takes
 * it out again before WriteSettings replaces the file. Nothing is shared between calls, so the
 * caller holds the settings as read until the end.
 */
#include "host/sdl/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform::sdl {

namespace {
// Far more than the file ever holds: anything longer is not ours.
constexpr long MaxFileBytes = 4096;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Digits only, so a sign or a space inside is refused. Six of them at most keep n within 999999,
// which cannot overflow: "000960" gives 960, "0000960" is refused. `value` is set only on success.
bool Number(std::string_view text, int low, int high, int& value) {
  if (text.empty() || text.size() > 6) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < low || n > high) return false;
  value = n;
  return true;
}

// One line into `into`; false with `why` when it is not a line of ours.
bool TakeLine(std::string_view line, WindowSettings& into, std::string& why) {
  line = Trim(line);
  if (line.empty() || line.front() == '#' || line.front() == ';' || line == "[window]" || line == "[sound]" ||
      line == "[controls]")
    return true;
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    why = "\"" + std::string(line.substr(0, 40)) + "\" is not key = value";
    return false;
  }
  std::string_view key = Trim(line.substr(0, eq));
  std::string_view value = Trim(line.substr(eq + 1));
  int n = 0;
  // The value's check is part of each condition, so a known key with a bad value, such as volume =
  // 101, falls through to the same error as an unknown key. A key given twice keeps its last
  // value.
  if (key == "fullscreen" && Number(value, 0, 1, n)) {
    into.fullscreen = n == 1;
  } else if (key == "width" && Number(value, SettingsMinSize, SettingsMaxSize, n)) {
    into.width = n;
  } else if (key == "height" && Number(value, SettingsMinSize, SettingsMaxSize, n)) {
    into.height = n;
  } else if (key == "language" && !value.empty() && value.size() <= 8 &&
             value.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos) {
    into.language = value;
  } else if (key == "sound" && (value == "on" || value == "off")) {
    into.sound = value == "on";
  } else if (key == "volume" && Number(value, 0, 100, n)) {
    into.volume = n;
  } else if (key == "door_key" && DoorKeyNamed(value)) {
    into.doorKey = *DoorKeyNamed(value);
  } else if (key == "door" && DoorModeNamed(value)) {
    into.door = *DoorModeNamed(value);
  } else if (key == "rumble" && (value == "on" || value == "off")) {
    into.rumble = value == "on";
  } else {
    why = "bad setting \"" + std::string(line.substr(0, 40)) + "\"";
    return false;
  }
  return true;
}
}  // namespace

SettingsRead ReadSettings(const std::string& path, WindowSettings& settings, std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    if (errno == ENOENT) return SettingsRead::Missing;
    why = std::strerror(errno);
    return SettingsRead::Damaged;
  }
  // One byte more than allowed is asked for, so a file of exactly 4096 bytes passes and a longer
  // one shows itself by filling the extra byte.
  std::string text(MaxFileBytes + 1, '\0');
  size_t got = std::fread(text.data(), 1, text.size(), f);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    why = "cannot be read";
    return SettingsRead::Damaged;
  }
  if (got > static_cast<size_t>(MaxFileBytes)) {
    why = "longer than a settings file";
    return SettingsRead::Damaged;
  }
  text.resize(got);
  if (text.find('\0') != std::string::npos) {
    why = "not text";
    return SettingsRead::Damaged;
  }
  // Lines go into a fresh set of defaults, so a bad line further down leaves the caller's settings
  // untouched.
  WindowSettings read;
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    if (!TakeLine(rest.substr(0, end), read, why)) return SettingsRead::Damaged;
    // A last line without a newline has no end to skip past, and the empty rest stops the loop.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  // A size is both numbers or none.
  if ((read.width == 0) != (read.height == 0)) {
    why = "a width without a height or the other way round";
    return SettingsRead::Damaged;
  }
  settings = read;
  return SettingsRead::Read;
}

Size StartWindowSize(int width, int height) {
  // 320 x 200 at 4:3.
  constexpr int BaseW = 320, BaseH = 240;
  // Integer division rounds down to a whole multiple, and the tighter direction decides. For 1920
  // x 1080: 1728 / 320 gives 5, 972 / 240 gives 4, so the window is 1280 x 960.
  int k = std::min(width * 9 / 10 / BaseW, height * 9 / 10 / BaseH);
  k = std::max(k, 1);
  return {BaseW * k, BaseH * k};
}

Size StartSize(const WindowSettings& settings, int desktopWidth, int desktopHeight) {
  // A remembered size too large in either direction is dropped whole, not clipped, for instance
  // after a move to a smaller screen.
  if (settings.width > 0 && settings.width <= desktopWidth && settings.height > 0 && settings.height <= desktopHeight)
    return {settings.width, settings.height};
  return StartWindowSize(desktopWidth, desktopHeight);
}

WindowSettings StartSettings(const WindowSettings& saved, std::optional<bool> chosen) {
  WindowSettings start = saved;
  if (chosen) start.fullscreen = *chosen;
  return start;
}

WindowSettings SettingsToKeep(const WindowSettings& saved, const WindowSettings& now, std::optional<bool> chosen) {
  WindowSettings keep = now;
  // These four are set by editing the file, and `now` need not carry them; taken from there, the
  // player's entries could be lost to defaults.
  keep.language = saved.language;
  keep.doorKey = saved.doorKey;
  keep.door = saved.door;
  keep.rumble = saved.rumble;
  // With fullscreen saved and a window chosen, a run that ends in a window keeps fullscreen = 1.
  if (chosen && now.fullscreen == *chosen) keep.fullscreen = saved.fullscreen;
  return keep;
}

bool WriteSettings(const std::string& path, const WindowSettings& settings, std::string& why) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  // The error code is what counts: create_directories also returns false when the folder already
  // exists.
  if (error) {
    why = folder.string() + ": " + error.message();
    return false;
  }
  // No size remembered is written as no size, which is how it reads back.
  std::string text = "[window]\nfullscreen = " + std::to_string(settings.fullscreen ? 1 : 0) + "\n";
  if (settings.width > 0 && settings.height > 0)
    text += "width = " + std::to_string(settings.width) + "\nheight = " + std::to_string(settings.height) + "\n";
  if (!settings.language.empty()) text += "language = " + settings.language + "\n";
  text += std::string("[sound]\nsound = ") + (settings.sound ? "on" : "off") +
          "\nvolume = " + std::to_string(settings.volume) + "\n";
  text += "[controls]\ndoor_key = " + std::string(DoorKeyName(settings.doorKey)) +
          "\ndoor = " + std::string(DoorModeName(settings.door)) + "\nrumble = " + (settings.rumble ? "on" : "off") + "\n";
  // The temporary file lies in the same folder because a rename replaces a file in one step only
  // within one file system. mkstemp puts the unique name in place of the X's.
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    why = temp + ": " + std::strerror(errno);
    return false;
  }
  errno = EIO;  // what a short write without an error amounts to
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
  // The cause is kept at once, since close and unlink may change errno. A failing close counts
  // too, as it can report a late write error, but does not hide an earlier cause.
  int cause = errno;
  if (close(fd) != 0 && ok) ok = false, cause = errno;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false, cause = errno;
  if (!ok) {
    unlink(temp.c_str());
    why = path + ": " + std::strerror(cause);
  }
  return ok;
}

}  // namespace platform::sdl
