#include "host/common/pad_aim.h"

#include <algorithm>
#include <cmath>

namespace platform {

double PadSpeed(double deflection) {
  if (deflection <= PadDeadZone) return 0;
  const double past = std::min(1.0, (deflection - PadDeadZone) / (1 - PadDeadZone));
  return PadSlowest + (PadFastest - PadSlowest) * past * past;
}

bool PadAim::Step(const PadSticks& sticks, double seconds, int& dx, int& dy) {
  dx = dy = 0;
  double vx = 0, vy = 0;
  const double left = std::hypot(sticks.leftX, sticks.leftY);
  if (left > PadDeadZone) {
    const double speed = PadSpeed(left);
    vx += sticks.leftX / left * speed;
    vy += sticks.leftY / left * speed;
  }
  const double right = std::hypot(sticks.rightX, sticks.rightY);
  if (right > PadDeadZone) {
    vx += sticks.rightX / right * PadFine;
    vy += sticks.rightY / right * PadFine;
  }
  if (vx == 0 && vy == 0) {
    carryX_ = carryY_ = 0;
    return false;
  }
  // After a stall (a slow page, a window dragged) a step goes no further
  // than a tenth of a second would take it.
  seconds = std::clamp(seconds, 0.0, 0.1);
  carryX_ += vx * seconds;
  carryY_ += vy * seconds;
  dx = static_cast<int>(std::trunc(carryX_));
  dy = static_cast<int>(std::trunc(carryY_));
  carryX_ -= dx;
  carryY_ -= dy;
  return true;
}

}  // namespace platform
