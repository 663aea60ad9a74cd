// Where the game cuts its sprites out of the pictures (corners included),
// for painting the sheets and for previewing them as the game shows them.
#pragma once
#include <array>

namespace art {

// Fixes the rectangles and screen positions that painting and previewing share, as constants with
// no state. Both corners belong to a cut, so each size adds 1: x from 0 to 36 is 37 pixels wide.
// Cuts say where pixels lie on a picture; the X and Y constants further down say where they land
// on the screen.
struct Cut {
  int x1, y1, x2, y2;
  bool packed;  // drawn with colour 0 transparent

  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};

// engine.obr, the mission sheet.
inline constexpr std::array<Cut, 6> KindCuts = {{{0, 0, 36, 44, true},
                                                 {36, 0, 71, 44, true},
                                                 {72, 0, 110, 44, true},
                                                 {110, 0, 147, 44, true},
                                                 {148, 0, 184, 44, true},
                                                 {185, 0, 222, 44, true}}};
// Both cuts hold column 44, so what is painted there shows on the right edge of one and the left
// edge of the other.
inline constexpr std::array<Cut, 2> DoorCuts = {{{0, 45, 44, 93, false}, {44, 45, 87, 93, false}}};
inline constexpr Cut PauseCut = {88, 45, 220, 82, true};
// Column 180 is also in the last burst cut, which overlaps this button and the retry button there.
inline constexpr Cut MenuButtonCut = {92, 94, 180, 106, false};
inline constexpr Cut RetryButtonCut = {92, 107, 180, 123, false};
inline constexpr std::array<Cut, 4> BurstCuts = {
    {{0, 94, 9, 103, true}, {10, 94, 29, 113, true}, {30, 94, 59, 123, true}, {180, 85, 219, 124, true}}};
inline constexpr Cut CrosshairCut = {60, 94, 91, 124, true};
inline constexpr std::array<int, 14> LetterCutX = {0, 19, 36, 54, 74, 91, 109, 118, 133, 148, 166, 175, 192, 199};
inline constexpr int LetterTop = 125;
inline constexpr int LetterBottom = 163;
// k runs from 0 to 12, as k + 1 must stay within the 14 edges. Taking off 2 leaves one column out
// between letters: k = 0 covers x 0 to 17 and skips 18.
inline Cut LetterCut(int k) { return {LetterCutX[k], LetterTop, LetterCutX[k + 1] - 2, LetterBottom, false}; }

// vitez.obr and mengine.obr.
inline constexpr Cut VictoryCut = {0, 0, 272, 52, true};
inline constexpr Cut CornerCut = {0, 0, 267, 126, false};
inline constexpr Cut HighlightCut = {0, 128, 79, 177, true};
inline constexpr Cut CursorCut = {80, 128, 91, 144, true};

// Where the game draws them.
inline constexpr int StreetY = 123;
inline constexpr int DoorX = 135, DoorY = 121;
inline constexpr int PauseX = 94, PauseY = 75;
inline constexpr int MenuButtonX = 24, MenuButtonY = 82;
inline constexpr int RetryButtonX = 204, RetryButtonY = 82;
inline constexpr int QuotaX = 125, QuotaY = 182;
inline constexpr int ClockX = 265, ClockY = 182;
inline constexpr int CornerX = 29, CornerY = 53;
inline constexpr std::array<std::array<int, 2>, 3> HighlightAt = {{{48, 80}, {111, 128}, {181, 81}}};

}  // namespace art
