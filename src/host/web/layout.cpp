/*
 * Fits the picture into the stage in whole device pixels; the other two functions convert through
 * the ratio stored in the Layout, so they need the one StageLayout returned.
 */
#include "host/web/layout.h"

#include <algorithm>
#include <cmath>

namespace platform::web {

namespace {
int DevicePixels(double css, double ratio) { return static_cast<int>(std::lround(std::max(0.0, css) * ratio)); }
}  // namespace

Layout StageLayout(double cssWidth, double cssHeight, double pixelRatio) {
  Layout l;
  // PictureInCss divides by this, so it must be above zero; NaN becomes 1 too.
  l.pixelRatio = pixelRatio > 0 ? pixelRatio : 1;
  l.picture = PictureRect(DevicePixels(cssWidth, l.pixelRatio), DevicePixels(cssHeight, l.pixelRatio));
  Size k = PreScale(l.picture.w, l.picture.h);
  l.canvas = {PageWidth * k.w, PageHeight * k.h};
  return l;
}

CssRect PictureInCss(const Layout& layout) {
  const double r = layout.pixelRatio;
  return {layout.picture.x / r, layout.picture.y / r, layout.picture.w / r, layout.picture.h / r};
}

Point PagePointOfCss(const Layout& layout, double x, double y) {
  // Floor, so that points left of or above the picture stay outside it.
  auto device = [&](double css) { return static_cast<int>(std::floor(css * layout.pixelRatio)); };
  // At ratio 2, x = -0.25 gives -0.5, floored to -1; a plain cast would give 0.
  return PagePoint(layout.picture, device(x), device(y));
}

}  // namespace platform::web
