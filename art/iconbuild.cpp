// pg_iconbuild ART_DIR OUT_DIR: paints the desktop icon at each size into
// OUT_DIR/icons/hicolor/NxN/apps/plantguard.png.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "studio.h"

namespace {

// An indexed canvas as an RGBA PNG, colour 0 clear.
void WriteIcon(const std::filesystem::path& path, const art::Canvas& canvas, const art::PaletteSource& palette) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, canvas.Width(), canvas.Height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) throw std::runtime_error(SDL_GetError());
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      const uint8_t i = canvas.Get(x, y);
      const uint8_t* rgb = &palette.Colours()[i * 3];
      uint8_t* out = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
      for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(rgb[k] * 255 / 63);
      out[3] = i == 0 ? 0 : 255;
    }
  std::filesystem::create_directories(path.parent_path());
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!saved) throw std::runtime_error(path.string() + ": " + SDL_GetError());
}

// The sizes the desktop looks for in the hicolor theme.
constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

int BuildIcons(const char* artDir, const char* outDir) {
  const Studio studio = Studio::Open(artDir);
  for (int size : IconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    WriteIcon(std::filesystem::path(outDir) / "icons/hicolor" / folder / "apps/plantguard.png", PaintIcon(studio, size),
              studio.mission);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ART_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    return BuildIcons(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pg_iconbuild: %s\n", e.what());
    return 1;
  }
}
