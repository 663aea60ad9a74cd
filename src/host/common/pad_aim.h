// Aiming with a pad's sticks: the crosshair moves by page pixels, carrying
// what is left of a pixel to the next step so that slow moves add up.
//
// The left stick past its dead zone moves at a speed that grows with the
// square of its deflection beyond the dead zone: a touch creeps at
// PadSlowest, a full push crosses the street (320 pixels) in under a second
// at PadFastest. The right stick past its dead zone moves at the slow fixed
// PadFine, in the direction it points, for one-pixel corrections.
#pragma once

namespace platform {

inline constexpr double PadDeadZone = 0.2;  // of the stick's full deflection
inline constexpr double PadSlowest = 12;    // page pixels a second
inline constexpr double PadFastest = 400;
inline constexpr double PadFine = 24;

// Stick axes from -1 to 1, y down.
struct PadSticks {
  double leftX = 0, leftY = 0, rightX = 0, rightY = 0;
};

class PadAim {
 public:
  // The whole pixels to move after `seconds` with the sticks as they are;
  // false when the sticks rest in their dead zones (the carried fraction is
  // then dropped, so a resting pad never nudges the crosshair).
  bool Step(const PadSticks& sticks, double seconds, int& dx, int& dy);

 private:
  double carryX_ = 0, carryY_ = 0;
};

// The speed, in page pixels a second, of the left stick deflected by
// `deflection` (0 to 1): 0 inside the dead zone.
double PadSpeed(double deflection);

}  // namespace platform
