// Presenting a page: the 8-bit page through the 256 colour registers to
// 32-bit ARGB8888 pixels (RegistersToArgb, then ScanPage), against
// SDL_BlitSurface from an 8-bit surface with a palette to a 32-bit surface,
// and both against a plain copy of the 256000 bytes that come out. The two
// are first checked to give the same pixels.
// Then each copy on the window's road to the screen, for a 960 x 720 picture
// (the page pre-scaled 3 x 4, then scaled smoothly): the scan straight into
// the pre-scaled texture as the window does it (road/scan_prescaled), SDL's
// nearest stretch of a 320 x 200 texture that it replaced
// (road/sdl_nearest_prescale), SDL's smooth scale to the window in the
// window's format (road/sdl_linear_to_window) and in another format
// (road/sdl_linear_other_format: through a cleared temporary surface and a
// conversion, as SDL's software renderer does it).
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
constexpr int Kx = 3, Ky = 4, WindowW = 960, WindowH = 720;
SDL_Surface* Small = nullptr;    // 320 x 200 ARGB8888: the texture the window had
SDL_Surface* Prescaled = nullptr;  // 960 x 800 RGB888: the window's texture now
SDL_Surface* PrescaledArgb = nullptr;  // the same in ARGB8888
SDL_Surface* Window = nullptr;   // 960 x 720 RGB888, as the window under X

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

  Small = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  Prescaled = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth * Kx, ScreenHeight * Ky, 32, SDL_PIXELFORMAT_RGB888);
  PrescaledArgb = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth * Kx, ScreenHeight * Ky, 32, SDL_PIXELFORMAT_ARGB8888);
  Window = SDL_CreateRGBSurfaceWithFormat(0, WindowW, WindowH, 32, SDL_PIXELFORMAT_RGB888);
  if (Small == nullptr || Prescaled == nullptr || PrescaledArgb == nullptr || Window == nullptr)
    bench::Fail(SDL_GetError());
  SDL_BlitSurface(Indexed, nullptr, Small, nullptr);
  platform::ScanPageScaled(Page.data(), argb, static_cast<uint32_t*>(PrescaledArgb->pixels), PrescaledArgb->pitch / 4,
                           Kx, Ky);
  // SDL's stretch and the scan give the same pre-scaled page.
  SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth * Kx, ScreenHeight * Ky, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
  if (stretched == nullptr || SDL_SoftStretch(Small, nullptr, stretched, nullptr) != 0) bench::Fail(SDL_GetError());
  if (std::memcmp(stretched->pixels, PrescaledArgb->pixels, static_cast<size_t>(stretched->pitch) * stretched->h) != 0)
    bench::Fail("present: ScanPageScaled and SDL_SoftStretch give different pixels");
  SDL_FreeSurface(stretched);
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

void BM_ScanPrescaled(benchmark::State& state) {
  for (auto _ : state) {
    uint32_t argb[256];
    platform::RegistersToArgb(Registers.data(), argb);
    platform::ScanPageScaled(Page.data(), argb, static_cast<uint32_t*>(Prescaled->pixels), Prescaled->pitch / 4, Kx,
                             Ky);
    benchmark::ClobberMemory();
  }
}

void BM_SdlNearestPrescale(benchmark::State& state) {
  for (auto _ : state) {
    SDL_SoftStretch(Small, nullptr, PrescaledArgb, nullptr);
    benchmark::ClobberMemory();
  }
}

void BM_SdlLinearToWindow(benchmark::State& state) {
  for (auto _ : state) {
    SDL_SoftStretchLinear(Prescaled, nullptr, Window, nullptr);
    benchmark::ClobberMemory();
  }
}

void BM_SdlLinearOtherFormat(benchmark::State& state) {
  for (auto _ : state) {
    SDL_Surface* temporary = SDL_CreateRGBSurfaceWithFormat(0, WindowW, WindowH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SoftStretchLinear(PrescaledArgb, nullptr, temporary, nullptr);
    SDL_BlitSurface(temporary, nullptr, Window, nullptr);
    SDL_FreeSurface(temporary);
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Setup();
  bench::WithMinimum(benchmark::RegisterBenchmark("present/ours", BM_Ours));
  bench::WithMinimum(benchmark::RegisterBenchmark("present/sdl", BM_Sdl));
  bench::WithMinimum(benchmark::RegisterBenchmark("present/memcpy", BM_Memcpy));
  bench::WithMinimum(benchmark::RegisterBenchmark("present/road/scan_prescaled", BM_ScanPrescaled));
  bench::WithMinimum(benchmark::RegisterBenchmark("present/road/sdl_nearest_prescale", BM_SdlNearestPrescale));
  bench::WithMinimum(benchmark::RegisterBenchmark("present/road/sdl_linear_to_window", BM_SdlLinearToWindow));
  bench::WithMinimum(benchmark::RegisterBenchmark("present/road/sdl_linear_other_format", BM_SdlLinearOtherFormat));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
