/*
 * Gives every fuzz input a clean start: the scratch directory is made on first use and kept for
 * later inputs, while the machine and the game's globals are reset before each run, so nothing
 * there carries over.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/program.h"

namespace fuzz {

namespace {
std::string MakeDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pg_fuzz_XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch directory");
  // Static, so the captureless exit handler can reach it; being built before atexit is called, it
  // is still alive when the handler runs.
  static std::string made = pattern;
  std::atexit([] { std::filesystem::remove_all(made); });
  return pattern;
}
}  // namespace

const std::string& DataDir() {
  static const std::string dir = MakeDataDir();
  return dir;
}

void WriteDataFile(const std::string& relative, const uint8_t* data, size_t size) {
  const std::filesystem::path path = std::filesystem::path(DataDir()) / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) Fail("cannot write " + path.string());
}

platform::headless::Outcome RunOnFreshMachine(const std::function<void()>& body) {
  platform::headless::Config config;
  config.dataDir = DataDir();
  platform::headless::Reset(config);
  ResetProgramState();
  return platform::headless::Run(body);
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
