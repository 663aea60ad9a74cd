// pg_soak: the built-in player plays the whole game again and again in one
// process, each game on a fresh headless machine with its own seed. After
// every game it reports the heap blocks and bytes still held (the game gives
// every block back when it ends) and the process's resident memory; at every
// menu page it checks that the blocks held are those of the first menu page
// (the catalogue and the back page: every temporary sprite given back).
// Besides the player's own moves, every game pauses and resumes mission 2 and
// abandons mission 3 once (the player then retries it from the failure
// screen), so the two temporary sprites, the pause backup and the failure
// screen's capture, are made and given back in every game.
// Usage: pg_soak [--games N] [--seed FIRST]. Exit code 0 when every game
// ended normally with nothing held and the memory did not grow.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bot.h"
#include "game/failure.h"
#include "game/program.h"
#include "game_data.h"
#include "host/headless/headless.h"
#include "pc/file.h"
#include "pc/heap.h"
#include "pc/pc_keys.h"
#include "play/frame.h"
#include "play/run_mission.h"
#include "play/screen_state.h"

namespace hl = platform::headless;

namespace {

// Resident memory of this process in KiB, from /proc/self/status.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
    status.ignore(1 << 16, '\n');
  }
  return -1;
}

constexpr uint16_t KeyP = platform::KeyOfChar('p');
using platform::KeyEscape;

// Resident memory may settle during the first games (allocator pools, the
// file layer's tables); growth is measured from the end of this game on.
constexpr int SettleGames = 3;
// More than this from the settled figure to the last is growth.
constexpr long GrowthLimitKiB = 512;

}  // namespace

int main(int argc, char** argv) {
  int games = 50;
  uint32_t firstSeed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string arg = argv[i];
    if (arg == "--games")
      games = std::atoi(argv[i + 1]);
    else if (arg == "--seed")
      firstSeed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    else
      bench::Fail("usage: pg_soak [--games N] [--seed FIRST]");
  }
  if (games < 1) bench::Fail("pg_soak: --games must be at least 1");

  bool ok = true;
  long settledKiB = -1, lastKiB = -1, startKiB = ResidentKiB();
  uint32_t menuBlocks = 0, menuBytes = 0;
  bool menuSeen = false;
  uint64_t menuPages = 0, menuMismatches = 0;
  std::printf("%5s %10s %5s %9s %7s %-16s %7s %7s %8s %6s\n", "game", "seed", "exit", "virtual_s", "pages",
              "tries", "blocks", "bytes", "rss_kib", "real_s");
  for (int g = 1; g <= games; ++g) {
    hl::Config config;
    config.dataDir = bench::GameDataDir();
    config.seed = firstSeed + static_cast<uint32_t>(g - 1);
    hl::Reset(config);
    ResetProgramState();
    runner::Bot bot;
    bool paused = false, abandoned = false;
    bool backupSeen = false, captureSeen = false;  // the temporary sprites, while in use
    int16_t lastTime = 0;
    int playPages = 0;  // pages in a row on which the mission clock moved: frames of play
    hl::OnPageShown([&] {
      bot.OnPage();
      playPages = ScreenState >= 1 && ScreenState <= 6 && TimeLeft != lastTime ? playPages + 1 : 0;
      lastTime = TimeLeft;
      if (ScreenState == 2 && !paused && playPages == 50) {
        paused = true;
        hl::At(hl::NowNs() + hl::MsToNs(10), [] { hl::PressKey(KeyP); });
        hl::At(hl::NowNs() + hl::MsToNs(2000), [&backupSeen] {
          backupSeen = PauseBackup.Data != nullptr;
          hl::PressKey(KeyP);
        });
      }
      if (ScreenState == 11 && ScreenCapture.Data != nullptr) captureSeen = true;
      if (ScreenState == 3 && !abandoned && playPages == 50) {
        abandoned = true;
        hl::At(hl::NowNs() + hl::MsToNs(10), [] { hl::PressKey(KeyEscape); });
      }
      if (ScreenState != 0) return;
      ++menuPages;
      if (!menuSeen) {
        menuSeen = true;
        menuBlocks = platform::HeapBlocksHeld();
        menuBytes = platform::HeapBytesHeld();
      } else if (platform::HeapBlocksHeld() != menuBlocks || platform::HeapBytesHeld() != menuBytes) {
        ++menuMismatches;
      }
    });
    hl::OnInputWait([&] { bot.OnInputWait(); });

    const auto began = std::chrono::steady_clock::now();
    const hl::Outcome out = hl::Run(RunProgram);
    const double realS = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const uint32_t blocks = platform::HeapBlocksHeld(), bytes = platform::HeapBytesHeld();
    const int openFiles = platform::OpenFileCount();
    lastKiB = ResidentKiB();
    if (g == SettleGames) settledKiB = lastKiB;

    std::string tries;
    for (int t : bot.Tries()) tries += (tries.empty() ? "" : ",") + std::to_string(t);
    std::printf("%5d %10u %5s %9.1f %7llu %-16s %7u %7u %8ld %6.2f\n", g, *config.seed,
                out.exited ? std::to_string(out.code).c_str() : "stop", static_cast<double>(out.ns) / 1e9,
                static_cast<unsigned long long>(out.pages), tries.c_str(), blocks, bytes, lastKiB, realS);
    if (!out.exited || out.code != 0) {
      std::printf("      game %d did not end normally: %s\n", g, out.message.c_str());
      ok = false;
    }
    if (bot.Tries().size() != 6 || !backupSeen || !captureSeen) {
      std::printf("      game %d: the player did not win all six missions, or no pause or failure screen was seen\n",
                  g);
      ok = false;
    }
    if (blocks != 0 || bytes != 0 || openFiles != 0) {
      std::printf("      game %d left %u heap blocks (%u bytes) and %d files open\n", g, blocks, bytes, openFiles);
      ok = false;
    }
    std::fflush(stdout);
  }

  std::printf("\nmenu pages: %llu, heap at each: %u blocks, %u bytes; pages holding other figures: %llu\n",
              static_cast<unsigned long long>(menuPages), menuBlocks, menuBytes,
              static_cast<unsigned long long>(menuMismatches));
  if (menuMismatches != 0) ok = false;
  std::printf("resident memory: %ld KiB at start, %ld KiB after game %d, %ld KiB after game %d\n", startKiB,
              settledKiB, SettleGames, lastKiB, games);
  if (settledKiB >= 0 && lastKiB - settledKiB > GrowthLimitKiB) {
    std::printf("resident memory grew by %ld KiB\n", lastKiB - settledKiB);
    ok = false;
  }
  std::printf("%s\n", ok ? "soak: passed" : "soak: FAILED");
  return ok ? 0 : 1;
}
