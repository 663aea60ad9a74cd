// A whole mission frame on the headless machine: UpdateFrame with 15 people,
// a hit burst, five pop-ups and the crosshair, shown with ShowPage; and the
// part of it that is the two full-page copies (the street picture drawn onto
// the back page, and ShowPage's copy to the screen).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "game/mission_state.h"
#include "game_data.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "input/mouse.h"
#include "play/catalogue.h"
#include "play/crowd.h"
#include "play/frame.h"
#include "play/popups.h"

namespace {

namespace hl = platform::headless;

// The moving state of one frame, put back before each frame so that every
// frame draws the same scene.
struct Scene {
  std::array<PersonSlot, CrowdSlots + 1> crowd;
  std::array<PopupSlot, PopupSlots + 1> popups;
};
Scene Start;

void Setup() {
  bench::StartWithAssets();
  hl::Outcome out = hl::Run([] {
    UseDigitsFont();
    ResetMission();
    SetClip(2, 2, 315, 198);
    MouseRangeX(2, 315);
    MouseRangeY(2, 198);
    hl::MoveMouse(200, 100);
    SlotCount = CrowdSlots;
    TimeLeft = 4000;
    TargetsLeft = 75;
    // People all along the street, none of them reaching the door zone.
    const int16_t xs[CrowdSlots] = {-20, 5, 25, 45, 65, 85, 105, 160, 180, 200, 220, 240, 260, 280, 300};
    for (int i = 1; i <= CrowdSlots; ++i) {
      PersonSlot& p = CrowdSlot[i];
      const auto kind = static_cast<PersonKind>(i % KindCount);
      p = PersonSlot{1, kind, xs[i - 1], static_cast<int16_t>(i % 2 ? 2 : -2),
                     static_cast<uint8_t>(KindSprites[kind].Width - 1), KindSprites[kind]};
    }
    const int16_t values[PopupSlots] = {0, -250, 50, -500, -750};
    for (int i = 0; i < PopupSlots; ++i) StartPopup(static_cast<int16_t>(20 + 60 * i), values[i]);
  });
  if (!out.exited || out.code != 0) bench::Fail("setting up the mission failed: " + out.message);
  for (int i = 0; i <= CrowdSlots; ++i) Start.crowd[i] = CrowdSlot[i];
  for (int i = 0; i <= PopupSlots; ++i) Start.popups[i] = ScorePopup[i];
}

void Restore(int burstFrame) {
  for (int i = 0; i <= CrowdSlots; ++i) CrowdSlot[i] = Start.crowd[i];
  for (int i = 0; i <= PopupSlots; ++i) ScorePopup[i] = Start.popups[i];
  BurstFrame = static_cast<uint8_t>(burstFrame);
  BurstX = 150;
  BurstY = 140;
  TimeLeft = 4000;
}

// Runs the timing loop on the machine, which turns a stop into an error.
void OnMachine(benchmark::State& state, void (*body)(benchmark::State&)) {
  hl::Outcome out = hl::Run([&] { body(state); });
  if (!out.exited || out.code != 0) state.SkipWithError(("the machine stopped: " + out.message).c_str());
}

void BM_Frame(benchmark::State& state) {
  OnMachine(state, [](benchmark::State& st) {
    int f = 0;
    for (auto _ : st) {
      Restore(f + 1);
      f = (f + 1) % 4;
      UpdateFrame();
    }
  });
}

void BM_PageCopies(benchmark::State& state) {
  OnMachine(state, [](benchmark::State& st) {
    for (auto _ : st) {
      UsePage(2);
      DrawSprite(StreetPicture, 0, 0);
      ShowPage();
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Setup();
  bench::WithMinimum(benchmark::RegisterBenchmark("frame/update", BM_Frame));
  bench::WithMinimum(benchmark::RegisterBenchmark("frame/page_copies", BM_PageCopies));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
