// The catalogue: every sprite the game draws, cut once at start-up from seven
// picture files, and the three screen palettes saved from them.
#pragma once
#include <cstdint>

#include "gfx/sprite.h"

extern Sprite StreetPicture;       // the plant with its closed door, and the street
extern Sprite FailurePicture;
extern Sprite KindSprites[6];      // one per PersonKind
extern Sprite DoorFrames[3];       // 1 half open, 2 open
extern Sprite PauseSign;
extern Sprite MenuButtonLit;       // the failure screen's buttons, lit
extern Sprite RetryButtonLit;
extern Sprite BurstFrames[5];      // 1..4, 10 x 10 up to 40 x 40
extern Sprite Crosshair;
extern Sprite FailureLetters[14];  // 1..13
extern Sprite VictoryPicture;
extern Sprite VictorySprite;
extern Sprite MenuPicture;
extern Sprite CornerPicture;
extern Sprite MenuHighlight;
extern Sprite MenuCursor;

// Left column of each failure letter on the sheet (1..13); entry 14 is only
// the right bound of letter 13.
extern const uint8_t LetterCutX[15];

// Loads the pictures one after another into the back page and cuts the
// sprites; drawing goes to the back page afterwards. A picture that cannot be
// opened leaves its sprites blank.
void LoadAssets();
// Frees every sprite of the catalogue, blanks the screen and returns to text mode.
void ShutDown();

// Every sprite of the catalogue blank, as at program start; the blocks are
// the machine's to give back.
void ResetCatalogue();
