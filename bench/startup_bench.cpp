// Start-up on the headless machine, in real time: from the program's start
// to the first page of the menu shown (the screen started, the seven pictures
// decoded, every sprite cut and packed, the menu's first frame drawn). The
// virtual clock skips the waits, so this is the work the machine does.
#include <benchmark/benchmark.h>

#include "game/program.h"
#include "game_data.h"
#include "host/headless/headless.h"
#include "play/screen_state.h"

namespace {

namespace hl = platform::headless;

void BM_StartUp(benchmark::State& state) {
  hl::Config config;
  config.dataDir = bench::GameDataDir();
  config.seed = 1;
  int64_t virtualNs = 0;
  for (auto _ : state) {
    hl::Reset(config);
    ResetProgramState();
    hl::OnPageShown([] {
      if (ScreenState == 0) throw hl::MachineStop{"menu shown"};
    });
    hl::Outcome out = hl::Run(RunProgram);
    if (out.exited || out.message != "menu shown") {
      state.SkipWithError(("the program did not reach the menu: " + out.message).c_str());
      break;
    }
    virtualNs = out.ns;
  }
  // What a player waits on the real machine, fades and pauses included.
  state.counters["virtual_ms"] = static_cast<double>(virtualNs) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::WithMinimum(benchmark::RegisterBenchmark("startup/to_menu", BM_StartUp))->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
