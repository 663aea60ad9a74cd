/*
 * Builds the list of candidate directories, returns the first that holds the marker file, and
 * otherwise writes a message listing each directory tried. File system errors are taken through
 * error_code and count as not found, so a directory that cannot be read does not end the search.
 */
#include "host/common/data_search.h"

#include <filesystem>
#include <system_error>

#include "host/common/around.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
bool HoldsMarker(const std::string& dir) {
  std::error_code error;
  return fs::is_regular_file(fs::path(dir) / DataMarker, error);
}

// Works on the text alone, so the path need not exist; the size test below keeps "/" from becoming
// empty.
std::string Tidy(const fs::path& path) {
  std::string text = path.lexically_normal().string();
  // "/usr/games/" and "/usr/games" name one directory; keep the short form.
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}
}  // namespace

std::vector<std::string> DataCandidates(const char* fromEnvironment, const std::string& executableDir) {
  std::vector<std::string> dirs;
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') dirs.push_back(Tidy(fromEnvironment));
  if (!executableDir.empty()) {
    dirs.push_back(Tidy(executableDir));
    dirs.push_back(Tidy(fs::path(executableDir) / "../share/games/plantguard"));
  }
  return dirs;
}

DataSearch FindDataDirectory(const char* fromEnvironment, const std::string& executableDir,
                             std::string_view language) {
  DataSearch search;
  const std::vector<std::string> dirs = DataCandidates(fromEnvironment, executableDir);
  for (const std::string& dir : dirs) {
    if (HoldsMarker(dir)) {
      search.found = true;
      search.dir = dir;
      return search;
    }
  }
  bool fromVariable = fromEnvironment != nullptr && *fromEnvironment != '\0';
  std::string& m = search.message;
  m = Around(language, "data_missing", {DataMarker}) + "\n";
  // DataCandidates puts the environment's directory first when it is set, so row 0 is the one to
  // label as coming from the variable.
  for (size_t i = 0; i < dirs.size(); ++i)
    m += "  " + dirs[i] + (fromVariable && i == 0 ? "  " + Around(language, "data_variable") : "") + "\n";
  if (!fromVariable) m += "  " + Around(language, "data_unset") + "\n";
  if (executableDir.empty()) m += "  " + Around(language, "data_unknown") + "\n";
  m += Around(language, "data_todo");
  return search;
}

std::string ExecutableDirectory() {
  std::error_code error;
  // Reading the link gives the executable's real path, so a start through a symlink still yields
  // the directory of the program itself.
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

}  // namespace platform
