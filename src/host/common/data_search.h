// Finding the game's own files (images/ and fonts/) wherever the program was
// started from: in the build tree, in an installed game, in a relocated one.
// Called once by a machine before the program runs; the game itself only ever
// sees the data directory that file.h resolves its relative names in.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The file that marks a data directory: without it the game cannot draw its
// first screen.
inline constexpr const char* DataMarker = "fonts/vorla.fn";

// The directories searched, in order: the one named by PLANTGUARD_DATA
// (`fromEnvironment`, skipped when null or empty), the executable's own
// directory `executableDir` (the build tree), and ../share/games/plantguard
// beside it (an installed game, however relocated). Paths are tidied
// ("/usr/games/../share" becomes "/usr/share"), not resolved.
std::vector<std::string> DataCandidates(const char* fromEnvironment, const std::string& executableDir);

struct DataSearch {
  bool found = false;
  std::string dir;      // the first candidate holding DataMarker, when found
  std::string message;  // when not found: what was tried, for stderr and a message box
};

// Looks through DataCandidates in order; the first that holds DataMarker wins.
// The message is in `language` (around.h).
DataSearch FindDataDirectory(const char* fromEnvironment, const std::string& executableDir,
                             std::string_view language = "en");

// The running program's directory, from /proc/self/exe; empty when the host
// does not say. A machine with a better source (SDL_GetBasePath) uses that.
std::string ExecutableDirectory();

}  // namespace platform
