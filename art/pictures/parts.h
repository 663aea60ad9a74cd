// Pieces that several pictures share, so that they match pixel for pixel.
#pragma once
#include <string>

#include "canvas.h"
#include "studio.h"

// The plant's entrance door, 45 x 49 with its top-left at (x, y): its frame
// and its two sliding leaves, shut, half open or open onto the lit hall.
// Only what lies inside the frame changes with the state; the outermost
// columns are the same dark seam in every state.
enum class DoorState { Shut, Ajar, Open };
inline constexpr int DoorWidth = 45;
inline constexpr int DoorHeight = 49;
void PaintDoor(art::Canvas& canvas, const Studio& studio, int x, int y, DoorState state);

// The instrument band along the bottom of the street and the failure
// picture: a steel panel with the quota and clock readouts and their labels.
inline constexpr int BandTop = 179;
void PaintBand(art::Canvas& canvas, const Studio& studio);

// A push button of the failure screen, unlit or lit, with its top-left at
// (x, y); both states share the bezel, the lit one glows amber inside it.
void PaintFailureButton(art::Canvas& canvas, const Studio& studio, int x, int y, int width, int height,
                        const std::string& label, bool lit);

// The plain colour of the failure picture's top band, which is also the
// background of the thirteen waving letters, so no boxes show around them.
uint8_t FailureBandColour(const Studio& studio);
