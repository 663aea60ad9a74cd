#include "host/sdl/pointer.h"

#include <SDL.h>

#include <vector>

#include "host/common/display_geometry.h"
#include "host/sdl/monitor.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/record.h"

namespace platform::sdl {

namespace {
bool HavePointer = false;  // a host pointer position has been seen
int PointerX = 0, PointerY = 0;  // in window coordinates
bool CursorHidden = false;
Controls Hands;
uint16_t Queued = 0;  // the buttons as last queued for the driver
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

void QueueButtons() {
  const uint16_t buttons = Hands.Buttons();
  if (buttons == Queued) return;
  Queued = buttons;
  ButtonChanges.push_back(buttons);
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
  if (button == SDL_BUTTON_LEFT) Hands.Shoot(SourceMouse, down);
  if (button == SDL_BUTTON_RIGHT) Hands.Door(SourceMouse, down);
  QueueButtons();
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

void PointerControls(DoorMode mode) { Hands.SetDoorMode(mode); }

void PointerCue(Cue cue) {
  Hands.NoteCue(cue);
  QueueButtons();
}

bool PointerDoorKey(bool down, bool repeat) {
  bool door = true;
  if (down)
    door = Hands.DoorKeyDown(repeat);
  else
    Hands.DoorKeyUp();
  QueueButtons();
  return door;
}

void PointerPadButtons(uint16_t held) {
  Hands.PadButtons(held);
  for (uint16_t key : Hands.KeysTyped()) KeyBufferPush(key);
  QueueButtons();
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

void PointerLetGo() {
  Hands.ReleaseAll();
  QueueButtons();
}

}  // namespace platform::sdl
