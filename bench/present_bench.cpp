// Presenting a page: the 8-bit page through the 256 colour registers to the
// window's 32-bit ARGB8888 texture format, as the SDL machine does it each
// refresh (RegistersToArgb, then ScanPage), against SDL_BlitSurface from an
// 8-bit surface with a palette to a 32-bit surface, and both against a plain
// copy of the 256000 bytes that come out. The two are first checked to give
// the same pixels.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game_data.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "host/common/scanout.h"
#include "pc/dac.h"
#include "play/catalogue.h"

namespace {

constexpr int OutBytes = ScreenWidth * ScreenHeight * 4;

std::vector<uint8_t> Page;
std::vector<uint8_t> Registers;
SDL_Surface* Indexed = nullptr;  // the page, with the registers as its palette
SDL_Surface* Target = nullptr;   // ARGB8888
std::vector<uint32_t> Ours;      // ScanPage's output
std::vector<uint32_t> Source;    // for the plain copy

void Setup() {
  bench::StartWithAssets();
  DrawSprite(StreetPicture, 0, 0);
  Page.assign(DrawPage, DrawPage + PageBytes);
  SetPalette(MissionPalette);
  Registers.assign(platform::DacRegisters(), platform::DacRegisters() + 768);

  Indexed = SDL_CreateRGBSurfaceWithFormatFrom(Page.data(), ScreenWidth, ScreenHeight, 8, ScreenWidth,
                                               SDL_PIXELFORMAT_INDEX8);
  Target = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (Indexed == nullptr || Target == nullptr) bench::Fail(SDL_GetError());
  SDL_Color colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = SDL_Color{platform::EightBits(Registers[3 * i]), platform::EightBits(Registers[3 * i + 1]),
                           platform::EightBits(Registers[3 * i + 2]), 255};
  SDL_SetPaletteColors(Indexed->format->palette, colours, 0, 256);
  Ours.resize(ScreenWidth * ScreenHeight);
  Source.resize(ScreenWidth * ScreenHeight);

  uint32_t argb[256];
  platform::RegistersToArgb(Registers.data(), argb);
  platform::ScanPage(Page.data(), argb, Ours.data(), ScreenWidth);
  if (SDL_BlitSurface(Indexed, nullptr, Target, nullptr) != 0) bench::Fail(SDL_GetError());
  for (int y = 0; y < ScreenHeight; ++y)
    if (std::memcmp(Ours.data() + y * ScreenWidth, static_cast<uint8_t*>(Target->pixels) + y * Target->pitch,
                    ScreenWidth * 4) != 0)
      bench::Fail("present: ScanPage and SDL_BlitSurface give different pixels");
}

void BM_Ours(benchmark::State& state) {
  for (auto _ : state) {
    uint32_t argb[256];
    platform::RegistersToArgb(Registers.data(), argb);
    platform::ScanPage(Page.data(), argb, Ours.data(), ScreenWidth);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * OutBytes);
}

void BM_Sdl(benchmark::State& state) {
  for (auto _ : state) {
    SDL_BlitSurface(Indexed, nullptr, Target, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * OutBytes);
}

void BM_Memcpy(benchmark::State& state) {
  for (auto _ : state) {
    std::memcpy(Ours.data(), Source.data(), OutBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * OutBytes);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Setup();
  bench::WithMinimum(benchmark::RegisterBenchmark("present/ours", BM_Ours));
  bench::WithMinimum(benchmark::RegisterBenchmark("present/sdl", BM_Sdl));
  bench::WithMinimum(benchmark::RegisterBenchmark("present/memcpy", BM_Memcpy));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
