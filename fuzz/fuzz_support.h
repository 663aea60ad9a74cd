// What the fuzz targets share: a scratch data directory for input files, a
// fresh headless machine per input, and a check that stops the run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "host/headless/headless.h"

namespace fuzz {

// A data directory of this process's own, removed when the process ends.
const std::string& DataDir();
// Writes bytes to DataDir()/relative (the directories are made as needed).
void WriteDataFile(const std::string& relative, const uint8_t* data, size_t size);

// A fresh headless machine on DataDir() with the game's globals at their start
// values; runs body on it and returns how it ended.
platform::headless::Outcome RunOnFreshMachine(const std::function<void()>& body);

// Reads the input front to back; bytes past its end read as 0.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  uint16_t Word() {
    const uint8_t lo = Byte();
    return static_cast<uint16_t>(lo | (Byte() << 8));
  }
};

// A broken promise of the code under test: reports it and aborts, which
// libFuzzer keeps as a crash with its input.
[[noreturn]] void Fail(const std::string& what);
inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

}  // namespace fuzz
