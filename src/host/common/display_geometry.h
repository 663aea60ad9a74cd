// Where the 320x200 picture goes in a host's window or canvas, and back: the
// page shown at 4:3 as on a PC monitor (each pixel 1.2 times as tall as wide),
// as large as fits, centred with black bars.
#pragma once
#include "pc/video.h"

namespace platform {

inline constexpr int PageWidth = ScreenWidth;
inline constexpr int PageHeight = ScreenHeight;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
struct Point {
  int x = 0, y = 0;
};
struct Size {
  int w = 0, h = 0;
};

// The largest 4:3 rectangle, rounded to whole pixels, centred in an area of
// width x height; empty when the area is.
Rect PictureRect(int width, int height);

// The whole multiples of the page size that the sharp pre-scale draws at for a
// picture of width x height: the smallest that reach the picture's size in
// each direction (at least 1). The smooth final scale then only shrinks, for
// a picture at least the page's size to no less than half, so each page pixel
// keeps a solid middle and only its edges are blended: no blur, and no row or
// column comes out thicker than its neighbours by more than that blend.
Size PreScale(int width, int height);

// The page pixel under point (x, y) of the area that holds `picture`; a point
// outside the picture gives the nearest pixel on its edge, except that the
// picture's last column and row, and beyond, give 320 and 200: the menu's
// mouse range reaches one past the page, and the points before the last share
// out the page's pixels. An empty picture gives 0, 0.
Point PagePoint(const Rect& picture, int x, int y);
// The point of the area at the middle of page pixel (x, y), x and y first
// kept inside 0..320 x 0..200 (320 and 200: the picture's last column and
// row); PagePoint of the result is that position whenever the picture has
// more points than the page has pixels.
Point AreaPoint(const Rect& picture, int x, int y);

}  // namespace platform
