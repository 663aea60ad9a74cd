/*
 * Finds the built art beside the running executable, reads files from it and starts a headless
 * machine on it. The reader and the machine take their root from one cached lookup. A missing
 * picture, an unreadable file or a stopped machine ends the process through Fail, so callers get
 * no error result to check.
 */
#include "game_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/program.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "play/catalogue.h"

namespace bench {

void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

const std::string& GameDataDir() {
  static const std::string dir = [] {
    // Going by the executable's own path makes the result independent of the working directory.
    std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
    if (!std::filesystem::exists(here / "images" / "engine.obr"))
      Fail("no images/engine.obr beside " + here.string() + ": build the pg_assets target first");
    return here.string();
  }();
  return dir;
}

std::vector<uint8_t> ReadGameFile(std::string_view relative) {
  std::string path = GameDataDir() + "/" + std::string(relative);
  for (char& c : path)
    if (c == '\\') c = '/';
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

benchmark::internal::Benchmark* WithMinimum(benchmark::internal::Benchmark* b) {
  return b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void StartWithAssets() {
  platform::headless::Config config;
  config.dataDir = GameDataDir();
  platform::headless::Reset(config);
  ResetProgramState();
  // Loading runs inside the machine, so a stop comes back as an outcome to test.
  platform::headless::Outcome out = platform::headless::Run([] {
    InitScreen();
    LoadAssets();
  });
  if (!out.exited || out.code != 0) Fail("loading the assets failed: " + out.message);
}

}  // namespace bench
