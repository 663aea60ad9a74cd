#include "host/common/display_geometry.h"

#include <algorithm>

namespace platform {

namespace {
// The picture's shape: 320 x 200 pixels filling a 4:3 screen.
constexpr int AspectW = 4;
constexpr int AspectH = 3;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }
}  // namespace

Rect PictureRect(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  Rect r;
  if (width * AspectH >= height * AspectW) {
    r.h = height;
    r.w = std::min(width, (2 * height * AspectW + AspectH) / (2 * AspectH));
  } else {
    r.w = width;
    r.h = std::min(height, (2 * width * AspectH + AspectW) / (2 * AspectW));
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

Size PreScale(int width, int height) {
  return {std::max(1, CeilDiv(width, PageWidth)), std::max(1, CeilDiv(height, PageHeight))};
}

Point PagePoint(const Rect& picture, int x, int y) {
  if (picture.w <= 0 || picture.h <= 0) return {};
  // The driver's menu range reaches one past the page: the last point is
  // that position, and the points before it share out the page's pixels.
  auto cell = [](int offset, int length, int pixels) {
    if (offset < 0) return 0;
    if (offset >= length - 1) return pixels;
    return static_cast<int>(static_cast<long long>(offset) * pixels / (length - 1));
  };
  return {cell(x - picture.x, picture.w, PageWidth), cell(y - picture.y, picture.h, PageHeight)};
}

Point AreaPoint(const Rect& picture, int x, int y) {
  // The points of the area that PagePoint maps to pixel p run from
  // ceil(p * shared / pixels) up to, not including, the same for p + 1, where
  // shared is all points but the last.
  auto centre = [](int pixel, int pixels, int start, int length) {
    if (pixel >= pixels) return start + length - 1;
    pixel = std::max(pixel, 0);
    const long long shared = length - 1;
    long long first = (pixel * shared + pixels - 1) / pixels;
    long long end = ((pixel + 1) * shared + pixels - 1) / pixels;
    return start + static_cast<int>(first + std::max(0LL, end - first - 1) / 2);
  };
  return {centre(x, PageWidth, picture.x, picture.w), centre(y, PageHeight, picture.y, picture.h)};
}

}  // namespace platform
