/*
 * Tests a point against each shape in turn, with y growing downwards, and answers true at the
 * first that holds it.
 */
#include <cmath>

#include "canvas.h"
#include "scenery.h"

bool PlantSilhouette(double x, double y, double ground) {
  auto tower = [&](double cx, double top, double mouth, double waist, double base) {
    if (y < top || y > ground) return false;
    const double waistY = top + (ground - top) * 0.62;
    // At the waist u is 0, leaving waist as the half-width; at top or ground it is -1 or 1, giving
    // mouth or base.
    const double u = (y - waistY) / (y < waistY ? waistY - top : ground - waistY);
    const double end = y < waistY ? mouth : base;
    return std::abs(x - cx) <= std::sqrt(waist * waist + (end * end - waist * waist) * u * u);
  };
  if (tower(236, ground - 70, 17, 13, 24) || tower(292, ground - 58, 13, 10.5, 18)) return true;
  if (y > ground - 78 && std::abs(x - 40) < 3 + 2.5 * (y - ground + 78) / 78) return true;
  if (art::InEllipse(x, y, 112, ground - 26, 27, 27)) return true;
  return y > ground - 22 && x > 0 && x < 320;
}
