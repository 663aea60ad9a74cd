/*
 * Fills the global sprites by loading one picture sheet at a time into the back page and capturing
 * rectangles from it. Each sheet replaces the one before, so its sprites and palette must be taken
 * before the next load. ShutDown frees what LoadAssets cut and returns drawing to the screen,
 * while ResetCatalogue only overwrites the globals.
 */
#include "play/catalogue.h"

#include <string_view>

#include "gfx/packed.h"
#include "gfx/palette.h"
#include "gfx/picture.h"
#include "gfx/screen.h"
#include "play/editions.h"

Sprite StreetPicture;
Sprite FailurePicture;
Sprite KindSprites[6];
Sprite DoorFrames[3];
Sprite PauseSign;
Sprite MenuButtonLit;
Sprite RetryButtonLit;
Sprite BurstFrames[5];
Sprite Crosshair;
Sprite FailureLetters[14];
Sprite VictoryPicture;
Sprite VictorySprite;
Sprite MenuPicture;
Sprite CornerPicture;
Sprite MenuHighlight;
Sprite MenuCursor;

const uint8_t LetterCutX[15] = {0, 0, 19, 36, 54, 74, 91, 109, 118, 133, 148, 166, 175, 192, 199};

namespace {

// Parts of a rectangle outside the picture stay colour 0.
void LoadSheet(std::string_view name) {
  // Without this clear, a picture that fails to open would leave the previous sheet's pixels to be
  // cut as its sprites.
  ClearPage(0);
  LoadPicture(0, 0, name);
}

// Captures first, then packs the same sprite in place. Both corners are inclusive, so 0 to 9 is 10
// columns.
void CutPacked(Sprite& sprite, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  CaptureSprite(sprite, x1, y1, x2, y2);
  PackSprite(sprite);
}

}  // namespace

void LoadAssets() {
  // Blanks the visible screen, then moves drawing to the back page, where the sheets below are
  // loaded and cut.
  UsePage(DrawToScreen);
  ClearPage(0);
  UsePage(DrawToBackPage);
  BlackPalette();

  LoadSheet(EditionPicture("vorlane.obr"));
  ReadPalette(MissionPalette);
  CaptureSprite(StreetPicture, 0, 0, 319, 199);

  LoadSheet(EditionPicture("smrt.obr"));
  CaptureSprite(FailurePicture, 0, 0, 319, 199);

  LoadSheet(EditionPicture("engine.obr"));
  CutPacked(KindSprites[0], 0, 0, 36, 44);
  CutPacked(KindSprites[1], 36, 0, 71, 44);
  CutPacked(KindSprites[2], 72, 0, 110, 44);
  CutPacked(KindSprites[3], 110, 0, 147, 44);
  CutPacked(KindSprites[4], 148, 0, 184, 44);
  CutPacked(KindSprites[5], 185, 0, 222, 44);
  CaptureSprite(DoorFrames[1], 0, 45, 44, 93);
  CaptureSprite(DoorFrames[2], 44, 45, 87, 93);
  CutPacked(PauseSign, 88, 45, 220, 82);
  CaptureSprite(MenuButtonLit, 92, 94, 180, 106);
  CaptureSprite(RetryButtonLit, 92, 107, 180, 123);
  CutPacked(BurstFrames[1], 0, 94, 9, 103);
  CutPacked(BurstFrames[2], 10, 94, 29, 113);
  CutPacked(BurstFrames[3], 30, 94, 59, 123);
  CutPacked(BurstFrames[4], 180, 85, 219, 124);
  CutPacked(Crosshair, 60, 94, 91, 124);
  // The right edge lies two columns before the next letter's left: letter 1 spans 0 to 17, and
  // letter 13 spans 192 to 197 by way of entry 14.
  for (int k = 1; k <= 13; ++k)
    CaptureSprite(FailureLetters[k], LetterCutX[k], 125, static_cast<int16_t>(LetterCutX[k + 1] - 2), 163);

  LoadSheet("images\\brosk.obr");
  CaptureSprite(VictoryPicture, 0, 0, 319, 199);
  ReadPalette(VictoryPalette);

  LoadSheet(EditionPicture("vitez.obr"));
  CutPacked(VictorySprite, 0, 0, 272, 52);

  LoadSheet(EditionPicture("menu.obr"));
  CaptureSprite(MenuPicture, 0, 0, 319, 199);
  ReadPalette(MenuPalette);

  LoadSheet(EditionPicture("mengine.obr"));
  CaptureSprite(CornerPicture, 0, 0, 267, 126);
  CutPacked(MenuHighlight, 0, 128, 79, 177);
  CutPacked(MenuCursor, 80, 128, 91, 144);
}

void ShutDown() {
  FreeSprite(StreetPicture);
  FreeSprite(FailurePicture);
  for (Sprite& sprite : KindSprites) FreeSprite(sprite);
  // Slot 0 of the doors, bursts and letters is never cut, so freeing starts at 1.
  FreeSprite(DoorFrames[1]);
  FreeSprite(DoorFrames[2]);
  FreeSprite(PauseSign);
  FreeSprite(MenuButtonLit);
  FreeSprite(RetryButtonLit);
  for (int f = 1; f <= 4; ++f) FreeSprite(BurstFrames[f]);
  FreeSprite(Crosshair);
  for (int k = 1; k <= 13; ++k) FreeSprite(FailureLetters[k]);
  FreeSprite(VictoryPicture);
  FreeSprite(VictorySprite);
  FreeSprite(MenuPicture);
  FreeSprite(CornerPicture);
  FreeSprite(MenuHighlight);
  FreeSprite(MenuCursor);
  // LoadAssets leaves drawing on the back page, and without this switch the clear could miss the
  // visible screen.
  UsePage(DrawToScreen);
  ClearPage(0);
  CloseScreen();
}

void ResetCatalogue() {
  for (Sprite* sprite : {&StreetPicture, &FailurePicture, &PauseSign, &MenuButtonLit, &RetryButtonLit, &Crosshair,
                         &VictoryPicture, &VictorySprite, &MenuPicture, &CornerPicture, &MenuHighlight, &MenuCursor})
    *sprite = Sprite{};
  for (Sprite& sprite : KindSprites) sprite = Sprite{};
  for (Sprite& sprite : DoorFrames) sprite = Sprite{};
  for (Sprite& sprite : BurstFrames) sprite = Sprite{};
  for (Sprite& sprite : FailureLetters) sprite = Sprite{};
}
