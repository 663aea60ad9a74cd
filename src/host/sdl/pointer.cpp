#include "host/sdl/pointer.h"

#include <SDL.h>

#include <vector>

#include "host/common/display_geometry.h"
#include "host/sdl/monitor.h"
#include "pc/mouse.h"
#include "pc/record.h"

namespace platform::sdl {

namespace {
bool HavePointer = false;  // a host pointer position has been seen
int PointerX = 0, PointerY = 0;  // in window coordinates
bool CursorHidden = false;
uint16_t Buttons = 0;
std::vector<uint16_t> ButtonChanges;  // taken from the host, not yet given to the driver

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

void PointerButton(uint8_t button, bool down) {
  uint16_t bit = button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 2 : 0;
  Buttons = down ? Buttons | bit : Buttons & ~bit;
  ButtonChanges.push_back(Buttons);
}

void GiveButtons() {
  for (uint16_t buttons : ButtonChanges) MouseHostButtons(buttons);
  ButtonChanges.clear();
}

void FollowWarp() {
  int x = 0, y = 0;
  if (!MouseTakeWarp(x, y) || Replaying()) return;
  SDL_FlushEvent(SDL_MOUSEMOTION);
  Point to = AreaPoint(MonitorPictureInWindow(), x, y);
  SDL_WarpMouseInWindow(MonitorWindow(), to.x, to.y);
}

}  // namespace platform::sdl
