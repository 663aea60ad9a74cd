// Where the 320x200 picture goes in the page's stage, and back: the same 4:3
// picture with black bars as the window's, measured in the screen's device
// pixels so that it stays crisp on high-DPI screens. The canvas holds the
// page at whole multiples (drawn sharp); the browser scales it smoothly to the
// picture's place, which only shrinks it a little.
#pragma once
#include "host/common/display_geometry.h"

namespace platform::web {

struct Layout {
  double pixelRatio = 1;  // device pixels per CSS pixel
  Rect picture;           // in device pixels of the stage
  Size canvas;            // the canvas's own pixels: 320 x 200 at whole multiples
};

// The layout for a stage of cssWidth x cssHeight CSS pixels on a screen of
// pixelRatio device pixels per CSS pixel (a ratio of 0 or less counts as 1).
Layout StageLayout(double cssWidth, double cssHeight, double pixelRatio);

// The picture's place in CSS pixels of the stage: left, top, width, height.
struct CssRect {
  double left = 0, top = 0, width = 0, height = 0;
};
CssRect PictureInCss(const Layout& layout);

// The page pixel under a point of the stage given in CSS pixels; a point
// outside the picture gives the nearest pixel on its edge.
Point PagePointOfCss(const Layout& layout, double x, double y);

}  // namespace platform::web
