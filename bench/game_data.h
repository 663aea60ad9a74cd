// The game's built pictures and fonts, found beside the running program (the
// top of the build tree, where the art tool writes images/ and fonts/), and a
// headless machine started on them.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The directory that holds images/ and fonts/; ends the program with a
// message when the art has not been built.
const std::string& GameDataDir();
// The bytes of a file under GameDataDir() ("\" taken as "/").
std::vector<uint8_t> ReadGameFile(std::string_view relative);

// A fresh headless machine on the game data, the game's globals at their
// start values, the screen started and the catalogue loaded; drawing goes to
// the back page. Ends the program with a message if the game stops it.
void StartWithAssets();

// Adds the fastest repetition to the figures reported: on a busy machine it
// is the one least disturbed by other work.
benchmark::internal::Benchmark* WithMinimum(benchmark::internal::Benchmark* b);

// Ends the program with a message on stderr (exit code 1).
[[noreturn]] void Fail(const std::string& what);

}  // namespace bench
