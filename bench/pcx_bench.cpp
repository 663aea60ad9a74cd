// Picture decoding: each of the game's built pictures decoded by LoadPicture
// (through the platform's files, from the page cache) and by SDL2_image's
// IMG_LoadPCX_RW (from the bytes in memory). Each pair is first checked to
// give the same pixels and colours. LoadPicture of a 2 x 2 picture measures
// what loading costs besides decoding (opening, reading and closing the file,
// writing the colour registers), for figures net of it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_data.h"
#include "gfx/picture.h"
#include "gfx/screen.h"
#include "pc/dac.h"

namespace {

const char* const Pictures[] = {"vorlane", "smrt", "engine", "brosk", "vitez", "menu", "mengine"};

struct Picture {
  std::string name;  // as the game opens it
  std::vector<uint8_t> bytes;
};
std::vector<Picture> Files;

SDL_Surface* SdlDecode(const Picture& p) {
  SDL_RWops* rw = SDL_RWFromConstMem(p.bytes.data(), static_cast<int>(p.bytes.size()));
  SDL_Surface* s = IMG_LoadPCX_RW(rw);
  SDL_RWclose(rw);
  return s;
}

void CheckSamePixels(const Picture& p) {
  ClearPage(0);
  LoadPicture(0, 0, p.name);
  SDL_Surface* s = SdlDecode(p);
  if (s == nullptr) bench::Fail(p.name + ": SDL_image cannot read it: " + IMG_GetError());
  if (s->format->BitsPerPixel != 8 || s->format->palette == nullptr || s->w > ScreenWidth || s->h > ScreenHeight)
    bench::Fail(p.name + ": not an 8-bit picture that fits the page");
  bool same = true;
  for (int y = 0; y < s->h; ++y)
    same = same && std::memcmp(DrawPage + y * ScreenWidth, static_cast<uint8_t*>(s->pixels) + y * s->pitch, s->w) == 0;
  const uint8_t* dac = platform::DacRegisters();
  for (int i = 0; i < 256; ++i) {
    const SDL_Color c = s->format->palette->colors[i];
    same = same && dac[3 * i] == c.r >> 2 && dac[3 * i + 1] == c.g >> 2 && dac[3 * i + 2] == c.b >> 2;
  }
  SDL_FreeSurface(s);
  if (!same) bench::Fail(p.name + ": LoadPicture and SDL_image decode different pixels or colours");
}

void Ours(benchmark::State& state, const Picture* p) {
  for (auto _ : state) {
    LoadPicture(0, 0, p->name);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p->bytes.size()));
}

void Sdl(benchmark::State& state, const Picture* p) {
  for (auto _ : state) {
    SDL_Surface* s = SdlDecode(*p);
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(p->bytes.size()));
}

// A 2 x 2 picture in a scratch directory, by its absolute path.
std::string TinyPicture() {
  std::string dir = (std::filesystem::temp_directory_path() / "pg_bench_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) bench::Fail("cannot make a scratch directory");
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 10;
  bytes[3] = 8;
  bytes[8] = bytes[10] = 1;  // xmax = ymax = 1
  bytes.insert(bytes.end(), {1, 2, 3, 4, 12});
  bytes.resize(bytes.size() + 768, 0);
  const std::string path = dir + "/tiny.obr";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

void FileCost(benchmark::State& state, const std::string* path) {
  for (auto _ : state) {
    LoadPicture(0, 0, *path);
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::StartWithAssets();
  for (const char* name : Pictures) {
    Picture p{std::string("images\\") + name + ".obr", bench::ReadGameFile(std::string("images/") + name + ".obr")};
    Files.push_back(std::move(p));
  }
  for (const Picture& p : Files) {
    CheckSamePixels(p);
    const std::string label = "pcx/" + p.name.substr(7, p.name.size() - 11);
    bench::WithMinimum(benchmark::RegisterBenchmark((label + "/ours").c_str(), Ours, &p));
    bench::WithMinimum(benchmark::RegisterBenchmark((label + "/sdl").c_str(), Sdl, &p));
  }
  const std::string tiny = TinyPicture();
  bench::WithMinimum(benchmark::RegisterBenchmark("pcx/file_cost/ours", FileCost, &tiny));
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove_all(std::filesystem::path(tiny).parent_path());
  benchmark::Shutdown();
  return 0;
}
