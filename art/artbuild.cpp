// pg_artbuild ART_DIR OUT_DIR: paints the seven pictures into
// OUT_DIR/images and builds the two fonts into OUT_DIR/fonts. The six
// pictures that carry words are painted again for every other edition
// (art/texts), into its own folder (OUT_DIR/images/en).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "pcx_writer.h"
#include "studio.h"

namespace {

// Loads the art once, then paints and writes everything in a single pass through main. For each
// edition, the studio is pointed at that edition's words before its six pictures are painted; the
// wordless picture and the fonts follow the loop. WritePicture stores a canvas with the palette
// passed beside it, which must be the one its colour numbers were picked from. An exception ends
// the run with exit code 1, leaving files already written in place.
void WritePicture(const std::filesystem::path& path, const art::Canvas& canvas, const art::PaletteSource& palette) {
  if (canvas.Width() != PictureWidth || canvas.Height() != PictureHeight)
    throw std::runtime_error(path.string() + ": a picture is 320 x 200");
  pcx::Write(path.string(), canvas.Width(), canvas.Height(), canvas.Pixels(), palette.Colours());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ART_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    Studio studio = Studio::Open(argv[1]);
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out / "fonts");
    for (const art::EditionSource& edition : art::LoadEditions(argv[1])) {
      studio.words = &edition;
      const std::filesystem::path dir = out / edition.Pictures();
      std::filesystem::create_directories(dir);
      WritePicture(dir / "vorlane.obr", PaintStreet(studio), studio.mission);
      WritePicture(dir / "smrt.obr", PaintFailure(studio), studio.mission);
      WritePicture(dir / "engine.obr", PaintMissionSheet(studio), studio.mission);
      WritePicture(dir / "vitez.obr", PaintVictorySheet(studio), studio.victory);
      WritePicture(dir / "menu.obr", PaintMenu(studio), studio.menu);
      WritePicture(dir / "mengine.obr", PaintMenuSheet(studio), studio.menu);
    }
    // The edition belongs to the loop, so the pointer is dropped with it; a painter that asks for
    // words after this throws.
    studio.words = nullptr;
    // The images folder exists by now only because the loop made the editions' folders.
    WritePicture(out / "images/brosk.obr", PaintVictory(studio), studio.victory);
    studio.text.Write((out / "fonts/vorla.fn").string());
    studio.digits.Write((out / "fonts/cisla.fn").string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pg_artbuild: %s\n", e.what());
    return 1;
  }
  return 0;
}
