// pg_artbuild ART_DIR OUT_DIR: paints the seven pictures into
// OUT_DIR/images and builds the two fonts into OUT_DIR/fonts.
// pg_artbuild --icons ART_DIR OUT_DIR: paints the desktop icon at each size
// into OUT_DIR/icons/hicolor/NxN/apps/plantguard.png.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "pcx_writer.h"
#include "pixel_art.h"
#include "studio.h"

Studio Studio::Open(const std::string& dir) {
  Studio s{dir,
           art::PaletteSource::Load(dir + "/palettes/mission.pal"),
           art::PaletteSource::Load(dir + "/palettes/victory.pal"),
           art::PaletteSource::Load(dir + "/palettes/menu.pal"),
           art::FontSource::Load(dir + "/fonts/vorla.txt"),
           art::FontSource::Load(dir + "/fonts/cisla.txt"),
           art::FontSource::Load(dir + "/fonts/lettering.txt"),
           {},
           {}};
  s.missionArt = art::LoadPixelArt(dir + "/sprites/mission.txt", s.mission);
  s.missionArt.merge(art::LoadPixelArt(dir + "/sprites/people.txt", s.mission));
  s.missionArt.merge(art::LoadPixelArt(dir + "/sprites/icon.txt", s.mission));
  s.menuArt = art::LoadPixelArt(dir + "/sprites/menu.txt", s.menu);
  return s;
}

namespace {

const art::Canvas& Find(const std::map<std::string, art::Canvas>& images, const std::string& name) {
  const auto it = images.find(name);
  if (it == images.end()) throw std::runtime_error("the pixel art has no image '" + name + "'");
  return it->second;
}

void WritePicture(const std::filesystem::path& path, const art::Canvas& canvas, const art::PaletteSource& palette) {
  if (canvas.Width() != PictureWidth || canvas.Height() != PictureHeight)
    throw std::runtime_error(path.string() + ": a picture is 320 x 200");
  pcx::Write(path.string(), canvas.Width(), canvas.Height(), canvas.Pixels(), palette.Colours());
}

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

const art::Canvas& Studio::MissionArt(const std::string& name) const { return Find(missionArt, name); }
const art::Canvas& Studio::MenuArt(const std::string& name) const { return Find(menuArt, name); }

int main(int argc, char** argv) {
  const bool icons = argc == 4 && std::string(argv[1]) == "--icons";
  if (argc != 3 && !icons) {
    std::fprintf(stderr, "usage: %s [--icons] ART_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    if (icons) return BuildIcons(argv[2], argv[3]);
    const Studio studio = Studio::Open(argv[1]);
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out / "images");
    std::filesystem::create_directories(out / "fonts");
    WritePicture(out / "images/vorlane.obr", PaintStreet(studio), studio.mission);
    WritePicture(out / "images/smrt.obr", PaintFailure(studio), studio.mission);
    WritePicture(out / "images/engine.obr", PaintMissionSheet(studio), studio.mission);
    WritePicture(out / "images/brosk.obr", PaintVictory(studio), studio.victory);
    WritePicture(out / "images/vitez.obr", PaintVictorySheet(studio), studio.victory);
    WritePicture(out / "images/menu.obr", PaintMenu(studio), studio.menu);
    WritePicture(out / "images/mengine.obr", PaintMenuSheet(studio), studio.menu);
    studio.text.Write((out / "fonts/vorla.fn").string());
    studio.digits.Write((out / "fonts/cisla.fn").string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pg_artbuild: %s\n", e.what());
    return 1;
  }
  return 0;
}
