// Transparent sprites: the game's people and crosshair, 17 at a time on a
// 320 x 200 page, drawn by DrawPackedClipped and by SDL2's run-length
// colour-key blit, at positions inside, cut by and outside the mission's
// ClipRect. Each pair is first checked to give the same pixels.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "game_data.h"
#include "gfx/packed.h"
#include "gfx/screen.h"
#include "play/catalogue.h"

namespace {

constexpr ClipRectangle MissionClip{2, 2, 315, 198};
constexpr int Draws = 17;

struct Placed {
  const Sprite* sprite;
  SDL_Surface* surface;
  int x, y;
};

// The sprites of one frame: 16 people (the six kinds in turn) and the crosshair.
struct Subject {
  const Sprite* sprite;
  SDL_Surface* surface;
};
std::array<Subject, Draws> Subjects;

SDL_Palette* SharedPalette = nullptr;
SDL_Surface* SdlPage = nullptr;  // 8 bits, the shared palette
std::vector<uint8_t> Background;

// The Raw pixels of a packed sprite: drawn onto colour 0, so transparent
// pixels stay 0, the colour key.
SDL_Surface* SurfaceOf(const Sprite& sprite) {
  ClearPage(0);
  SetClip(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  DrawPackedClipped(sprite, 0, 0);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sprite.Width, sprite.Height, 8, SDL_PIXELFORMAT_INDEX8);
  if (s == nullptr) bench::Fail(SDL_GetError());
  // SDL may pad a row, making pitch larger than the width, so rows are copied one at a time.
  for (int r = 0; r < sprite.Height; ++r)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + r * s->pitch, DrawPage + r * ScreenWidth, sprite.Width);
  // Sprite surfaces and SdlPage share one palette, so the blit carries colour indices over
  // unchanged and the pages can be compared byte for byte.
  SDL_SetSurfacePalette(s, SharedPalette);
  SDL_SetColorKey(s, SDL_TRUE, 0);
  SDL_SetSurfaceRLE(s, 1);
  return s;
}

// The order matters: the palette must exist before SurfaceOf attaches it, and the street is drawn
// after the last SurfaceOf call, which would otherwise wipe it.
void Setup() {
  bench::StartWithAssets();
  SharedPalette = SDL_AllocPalette(256);
  std::vector<SDL_Color> colours(256);
  for (int i = 0; i < 256; ++i) colours[i] = SDL_Color{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 255};
  SDL_SetPaletteColors(SharedPalette, colours.data(), 0, 256);
  for (int i = 0; i < Draws; ++i) {
    // Indices 0 to 15 cycle through the kinds, so kinds 0 to 3 appear three times and 4 and 5
    // twice; index 16 is the crosshair.
    const Sprite& sprite = i == Draws - 1 ? Crosshair : KindSprites[i % 6];
    Subjects[i] = {&sprite, SurfaceOf(sprite)};
  }
  // A busy background: the street.
  DrawSprite(StreetPicture, 0, 0);
  Background.assign(DrawPage, DrawPage + PageBytes);
  SdlPage = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 8, SDL_PIXELFORMAT_INDEX8);
  // The checks copy and compare the page as one block of PageBytes, which needs rows without
  // padding.
  if (SdlPage == nullptr || SdlPage->pitch != ScreenWidth) bench::Fail("no 320 x 200 8-bit surface");
  SDL_SetSurfacePalette(SdlPage, SharedPalette);
  // MissionClip's bounds are inclusive while SDL takes sizes, hence the + 1: 315 - 2 + 1 = 314
  // columns and 198 - 2 + 1 = 197 rows.
  SDL_Rect clip{MissionClip.Left, MissionClip.Top, MissionClip.Right - MissionClip.Left + 1,
                MissionClip.Bottom - MissionClip.Top + 1};
  SDL_SetClipRect(SdlPage, &clip);
  // The run-length encoding is made at the first blit: do it before timing.
  for (const Subject& s : Subjects) {
    SDL_Rect at{0, 0, 0, 0};
    SDL_BlitSurface(s.surface, nullptr, SdlPage, &at);
    if (!(s.surface->flags & SDL_RLEACCEL)) bench::Fail("SDL did not encode a sprite");
  }
}

// Where the 17 sprites go in each case; w, h are the sprite's size.
using Placement = std::array<SDL_Point, Draws>;
struct Case {
  const char* name;
  SDL_Point (*at)(int i, int w, int h);
};
const ClipRectangle& C = MissionClip;
// The edge cases centre a sprite on the clip's border, so about half is cut. With h = 45, "top"
// gives y = 2 - 22 = -20: rows -20 to 1 are cut and 2 to 24 remain.
const Case Cases[] = {
    {"inside", [](int i, int, int h) { return SDL_Point{4 + 16 * i, h == 45 ? 123 : 100}; }},
    {"top", [](int i, int, int h) { return SDL_Point{4 + 16 * i, C.Top - h / 2}; }},
    {"bottom", [](int i, int, int h) { return SDL_Point{4 + 16 * i, C.Bottom - h / 2}; }},
    {"left", [](int i, int w, int) { return SDL_Point{C.Left - w / 2, 4 + 9 * i}; }},
    {"right", [](int i, int w, int) { return SDL_Point{C.Right - w / 2, 4 + 9 * i}; }},
    {"corners",
     [](int i, int w, int h) {
       // Bit 0 of i picks the side and bit 1 the top or bottom: 0 is top left, 1 top right, 2
       // bottom left, 3 bottom right, then again.
       return SDL_Point{(i % 2 ? C.Right : C.Left) - w / 2, (i / 2 % 2 ? C.Bottom : C.Top) - h / 2};
     }},
    {"outside",
     [](int i, int w, int h) {
       // The sprites take turns beyond the four borders, moving further out as i grows. For i = 0
       // the last column is 2 - 1 = 1, just left of the clip; for i = 1 the first is 315 + 1 + 1 =
       // 317.
       switch (i % 4) {
         case 0: return SDL_Point{C.Left - w - i, 60 + i};
         case 1: return SDL_Point{C.Right + 1 + i, 60 + i};
         case 2: return SDL_Point{10 * i, C.Top - h - i};
         default: return SDL_Point{10 * i, C.Bottom + 1 + i};
       }
     }},
};

Placement Place(const Case& c) {
  Placement p;
  for (int i = 0; i < Draws; ++i) p[i] = c.at(i, Subjects[i].sprite->Width, Subjects[i].sprite->Height);
  return p;
}

// Clips to whatever SetClip last set, so callers set it first; DrawSdl relies on the rectangle
// Setup stored in SdlPage.
void DrawOurs(const Placement& p) {
  for (int i = 0; i < Draws; ++i)
    DrawPackedClipped(*Subjects[i].sprite, static_cast<int16_t>(p[i].x), static_cast<int16_t>(p[i].y));
}

void DrawSdl(const Placement& p) {
  for (int i = 0; i < Draws; ++i) {
    // SDL writes the clipped rectangle back into its destination argument, so each blit gets a
    // fresh copy and the placement stays intact.
    SDL_Rect at{p[i].x, p[i].y, 0, 0};
    SDL_BlitSurface(Subjects[i].surface, nullptr, SdlPage, &at);
  }
}

void CheckSamePixels(const Case& c) {
  const Placement p = Place(c);
  SetClip(C.Left, C.Top, C.Right, C.Bottom);
  std::memcpy(DrawPage, Background.data(), PageBytes);
  DrawOurs(p);
  std::memcpy(SdlPage->pixels, Background.data(), PageBytes);
  DrawSdl(p);
  if (std::memcmp(DrawPage, SdlPage->pixels, PageBytes) != 0)
    bench::Fail(std::string("sprites, ") + c.name + ": DrawPackedClipped and SDL draw different pixels");
  // Two untouched pages would also compare equal, so a visible case must have changed the
  // background too.
  if (std::string(c.name) != "outside" && std::memcmp(DrawPage, Background.data(), PageBytes) == 0)
    bench::Fail(std::string("sprites, ") + c.name + ": nothing was drawn");
}

void Ours(benchmark::State& state, const Case* c) {
  const Placement p = Place(*c);
  SetClip(C.Left, C.Top, C.Right, C.Bottom);
  std::memcpy(DrawPage, Background.data(), PageBytes);
  // Positions and background are prepared outside the loop, so only drawing is timed.
  // ClobberMemory keeps the compiler from dropping the page writes as unused.
  for (auto _ : state) {
    DrawOurs(p);
    benchmark::ClobberMemory();
  }
}

void Sdl(benchmark::State& state, const Case* c) {
  const Placement p = Place(*c);
  std::memcpy(SdlPage->pixels, Background.data(), PageBytes);
  for (auto _ : state) {
    DrawSdl(p);
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Setup();
  // The benchmarks run after this loop ends; the pointer &c stays valid because it refers to an
  // element of the static Cases array.
  for (const Case& c : Cases) {
    CheckSamePixels(c);
    bench::WithMinimum(benchmark::RegisterBenchmark((std::string("sprites/") + c.name + "/ours").c_str(), Ours, &c));
    bench::WithMinimum(benchmark::RegisterBenchmark((std::string("sprites/") + c.name + "/sdl").c_str(), Sdl, &c));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
