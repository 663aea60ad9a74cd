/*
 * Draws the sprites that start-up cuts from the picture sheets and measures the result pixel by
 * pixel. The table built by Catalogue holds the expected format, size and colour of each sprite,
 * Drawn puts one on a cleared page, and FindColour reports the box and pixel count of a colour
 * there. Each test must call StartScreenAndAssets before it looks at a sprite, because that call
 * fills the global sprite records the table points to. The other tests cover shared sheet columns,
 * transparency, saved palettes, absent picture files and the release of memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/packed.h"
#include "gfx/palette.h"
#include "gfx/picture.h"
#include "gfx/screen.h"
#include "gfx/sprite.h"
#include "pc/dac.h"
#include "pc/heap.h"
#include "pc/video.h"
#include "play/catalogue.h"
#include "support/game_fixtures.h"

namespace {

struct Entry {
  const char* name;
  Sprite* sprite;
  int width, height;
  SpriteFormat format;
  uint8_t colour;  // of the sprite's first column, in its top row
};

// The entries point to the global sprite records rather than copying them, so the table can be
// built again after ShutDown to look at the emptied records. Crosshair and VictorySprite need the
// leading :: because the fixture namespace has colours of the same names.
std::vector<Entry> Catalogue() {
  using namespace fixture;
  std::vector<Entry> e = {
      {"StreetPicture", &StreetPicture, 320, 200, Raw, Street},
      {"FailurePicture", &FailurePicture, 320, 200, Raw, Failure},
      {"KindSprites[0]", &KindSprites[0], 37, 45, RunLength, Kind0},
      {"KindSprites[1]", &KindSprites[1], 36, 45, RunLength, Kind0 + 1},
      {"KindSprites[2]", &KindSprites[2], 39, 45, RunLength, Kind0 + 2},
      {"KindSprites[3]", &KindSprites[3], 38, 45, RunLength, Kind0 + 3},
      {"KindSprites[4]", &KindSprites[4], 37, 45, RunLength, Kind0 + 4},
      {"KindSprites[5]", &KindSprites[5], 38, 45, RunLength, Kind0 + 5},
      {"DoorFrames[1]", &DoorFrames[1], 45, 49, Raw, Door1},
      {"DoorFrames[2]", &DoorFrames[2], 44, 49, Raw, Door2},
      {"PauseSign", &PauseSign, 133, 38, RunLength, Pause},
      {"MenuButtonLit", &MenuButtonLit, 89, 13, Raw, MenuLit},
      {"RetryButtonLit", &RetryButtonLit, 89, 17, Raw, RetryLit},
      {"BurstFrames[1]", &BurstFrames[1], 10, 10, RunLength, Burst0 + 1},
      {"BurstFrames[2]", &BurstFrames[2], 20, 20, RunLength, Burst0 + 2},
      {"BurstFrames[3]", &BurstFrames[3], 30, 30, RunLength, Burst0 + 3},
      {"BurstFrames[4]", &BurstFrames[4], 40, 40, RunLength, Burst0 + 4},
      {"Crosshair", &::Crosshair, 32, 31, RunLength, fixture::Crosshair},
      {"VictoryPicture", &VictoryPicture, 320, 200, Raw, Victory},
      {"VictorySprite", &::VictorySprite, 273, 53, RunLength, fixture::VictorySprite},
      {"MenuPicture", &MenuPicture, 320, 200, Raw, Menu},
      {"CornerPicture", &CornerPicture, 268, 127, Raw, Corner},
      {"MenuHighlight", &MenuHighlight, 80, 50, RunLength, Highlight},
      {"MenuCursor", &MenuCursor, 12, 17, RunLength, Cursor},
  };
  // Letters are numbered from 1, so widths[0] is a filler that is never read. The loop adds 13
  // entries to the 24 above, which gives the 37 that the tests count on.
  const int widths[14] = {0, 18, 16, 17, 19, 16, 17, 8, 14, 14, 17, 8, 16, 6};
  for (int k = 1; k <= 13; ++k)
    e.push_back({"FailureLetters", &FailureLetters[k], widths[k], 39, Raw, static_cast<uint8_t>(Letter0 + k)});
  return e;
}

// The sprite drawn at (0, 0) on a page of colour 1 (transparent pixels stay 1).
std::vector<uint8_t> Drawn(const Sprite& s) {
  // Page 2 is wiped on each call, so whatever a test had there is lost. The result is a copy,
  // which lets a test keep one drawing while it makes the next.
  UsePage(2);
  ClearPage(1);
  if (s.Format == RunLength)
    DrawPacked(s, 0, 0);
  else
    DrawSprite(s, 0, 0);
  return std::vector<uint8_t>(DrawPage, DrawPage + PageBytes);
}

class CatalogueTest : public GameTest {};

TEST_F(CatalogueTest, EverySpriteIsCutFromItsRectangle) {
  StartScreenAndAssets();
  const std::vector<Entry> entries = Catalogue();
  // A sprite added to the table changes this count, and with it the number of heap blocks expected
  // in the shutdown test.
  ASSERT_EQ(entries.size(), 37u);
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    ASSERT_EQ(e.sprite->Format, e.format);
    ASSERT_EQ(e.sprite->Width, e.width);
    ASSERT_EQ(e.sprite->Height, e.height);
    const std::vector<uint8_t> page = Drawn(*e.sprite);
    EXPECT_EQ(page[0], e.colour);
    // Its own colour fills the sprite but for columns it shares with a
    // neighbour on the sheet (and the crosshair's transparent centre).
    const Box own = FindColour(page, e.colour);
    // The right edge may fall one column short. KindSprites[0] is 37 wide, but its column 36 has
    // the neighbour's colour, so its own colour ends at 35, which is 37 - 2.
    EXPECT_EQ(own.Left, 0);
    EXPECT_EQ(own.Top, 0);
    EXPECT_EQ(own.Bottom, e.height - 1);
    EXPECT_GE(own.Right, e.width - 2);
    // Transparent: the crosshair's centre, the inside of the highlight's frame.
    const int inside = fixture::HighlightBorder * 2;
    // Pixels expected to keep the page's colour 1. The frame's border is taken off both sides, so
    // the highlight's hole is 80 - inside by 50 - inside.
    const int transparent = e.sprite == &::Crosshair       ? 1
                            : e.sprite == &MenuHighlight ? (e.width - inside) * (e.height - inside)
                                                         : 0;
    EXPECT_GE(own.Count, (e.width - 1) * e.height - transparent);
    // An exact count: one transparent pixel too many or too few inside the sprite's rectangle
    // fails.
    EXPECT_EQ(FindColour(page, 1, 0, 0, e.width - 1, e.height - 1).Count, transparent);
  }
}

TEST_F(CatalogueTest, NeighbouringPeopleShareAColumnOfTheSheet) {
  StartScreenAndAssets();
  // Indexes below 320 are the top row, so 36 is the last column of the 37-wide sprite, the same
  // sheet column that KindSprites[1] starts with.
  EXPECT_EQ(Drawn(KindSprites[0])[36], fixture::Kind0 + 1) << "column 36 belongs to kinds 0 and 1";
  EXPECT_EQ(Drawn(KindSprites[1])[0], fixture::Kind0 + 1);
  EXPECT_EQ(Drawn(KindSprites[2])[38], fixture::Kind0 + 3) << "column 110 belongs to kinds 2 and 3";
  EXPECT_EQ(Drawn(KindSprites[3])[0], fixture::Kind0 + 3);
}

TEST_F(CatalogueTest, ColourZeroIsTransparentInPackedSpritesOnly) {
  StartScreenAndAssets();
  const std::vector<uint8_t> packed = Drawn(Crosshair);
  EXPECT_EQ(packed[fixture::CrosshairHoleY * 320 + fixture::CrosshairHoleX], 1);
  // The same sheet pixel cut raw is drawn as colour 0.
  UsePage(2);
  ClearPage(0);
  LoadPicture(0, 0, "images\\engine.obr");
  Sprite raw;
  // Both corners are inclusive: 91 - 60 + 1 = 32 columns and 124 - 94 + 1 = 31 rows, the size of
  // the packed crosshair. The capture has to come before Drawn, which clears page 2.
  CaptureSprite(raw, 60, 94, 91, 124);
  const std::vector<uint8_t> opaque = Drawn(raw);
  EXPECT_EQ(opaque[fixture::CrosshairHoleY * 320 + fixture::CrosshairHoleX], 0);
  // This sprite is the test's own, so the test has to free it.
  FreeSprite(raw);
}

TEST_F(CatalogueTest, ThePalettesOfTheStreetVictoryAndMenuPicturesAreKept) {
  StartScreenAndAssets();
  // Three components for each of 256 colours. The first argument of PaletteComponent picks the
  // picture whose colours are expected.
  for (int i = 0; i < 768; ++i) {
    ASSERT_EQ(MissionPalette.Rgb[i], fixture::PaletteComponent(1, i)) << i;
    ASSERT_EQ(VictoryPalette.Rgb[i], fixture::PaletteComponent(4, i)) << i;
    ASSERT_EQ(MenuPalette.Rgb[i], fixture::PaletteComponent(6, i)) << i;
    ASSERT_EQ(platform::DacRegisters()[i], fixture::PaletteComponent(7, i)) << "the last picture's colours";
  }
  EXPECT_EQ(BackPageInUse, 1) << "drawing goes to the back page";
  EXPECT_EQ(FindColour(platform::ScreenMemory(), 0).Count, 64000) << "the screen stays colour 0";
}

TEST_F(CatalogueTest, AMissingPictureLeavesItsSpritesBlank) {
  Restart({"images/smrt.obr", "images/vorlane.obr"});
  StartScreenAndAssets();
  EXPECT_EQ(FailurePicture.Width, 320);
  // Drawn fills the page with 1 first, so 64000 pixels of colour 0 show that a full 320 by 200
  // sprite was drawn, and not that drawing was skipped.
  EXPECT_EQ(FindColour(Drawn(FailurePicture), 0).Count, 64000);
  EXPECT_EQ(FindColour(Drawn(StreetPicture), 0).Count, 64000);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(MissionPalette.Rgb[i], 0) << "saved after the black palette";
  EXPECT_EQ(Drawn(KindSprites[1])[0], fixture::Kind0 + 1) << "the other pictures are loaded";
  EXPECT_EQ(VictoryPalette.Rgb[5], fixture::PaletteComponent(4, 5));
}

TEST_F(CatalogueTest, ShutDownFreesEverySpriteAndLeavesGraphics) {
  StartScreenAndAssets();
  ASSERT_EQ(platform::HeapBlocksHeld(), 38u) << "37 sprites and the back page";
  ShutDown();
  EXPECT_EQ(platform::HeapBlocksHeld(), 0u);
  // Only the pixel data is gone; the records themselves are globals and can still be read.
  for (const Entry& e : Catalogue()) EXPECT_EQ(e.sprite->Data, nullptr) << e.name;
  EXPECT_EQ(platform::CurrentVideoMode(), platform::ModeText);
  EXPECT_EQ(BackPageInUse, 0);
  EXPECT_EQ(FindColour(platform::ScreenMemory(), 0).Count, 64000);
}

}  // namespace
