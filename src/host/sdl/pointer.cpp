#include "host/sdl/pointer.h"

#include <SDL.h>

#include "host/common/display_geometry.h"
#include "host/sdl/monitor.h"
#include "pc/mouse.h"
#include "pc/record.h"

namespace platform::sdl {

namespace {
bool HavePointer = false;  // a host pointer position has been seen
int PointerX = 0, PointerY = 0;  // in window coordinates
bool CursorHidden = false;

void PointerMoved() {
  Rect picture = MonitorPictureInWindow();
  Point page = PagePoint(picture, PointerX, PointerY);
  MouseHostMotion(page.x, page.y);
  bool over = PointerX >= picture.x && PointerX < picture.x + picture.w && PointerY >= picture.y &&
              PointerY < picture.y + picture.h;
  if (over != CursorHidden) {
    SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
    CursorHidden = over;
  }
}

}  // namespace

void PointerAt(int x, int y) {
  HavePointer = true;
  PointerX = x;
  PointerY = y;
  PointerMoved();
}

void PointerPictureMoved() {
  if (HavePointer) PointerMoved();
}

void FollowWarp() {
  int x = 0, y = 0;
  if (!MouseTakeWarp(x, y) || Replaying()) return;
  SDL_FlushEvent(SDL_MOUSEMOTION);
  Point to = AreaPoint(MonitorPictureInWindow(), x, y);
  SDL_WarpMouseInWindow(MonitorWindow(), to.x, to.y);
}

// The pointer goes where the driver would report the move, so that a pad
// pushing against the edge of the range does not wander off beyond it.
void PointerPadMove(int dx, int dy) {
  const Rect picture = MonitorPictureInWindow();
  const Point to = AreaPoint(picture, MouseDriverX() + dx, MouseDriverY() + dy);
  SDL_FlushEvent(SDL_MOUSEMOTION);
  PointerAt(to.x, to.y);
  SDL_WarpMouseInWindow(MonitorWindow(), to.x, to.y);
}

}  // namespace platform::sdl
