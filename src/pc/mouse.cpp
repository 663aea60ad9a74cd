#include "pc/mouse.h"

#include <algorithm>

#include "pc/machine.h"
#include "pc/poll.h"
#include "pc/record.h"

namespace platform {

namespace {
constexpr int ButtonCount = 2;

struct Driver {
  int hostX = 320, hostY = 100;  // where the host pointer is, in page pixels
  uint16_t buttons = 0;
  // A press not yet reported, with the tick it was made in, and reported
  // presses held down until the tick of their first report has passed: a
  // click between two frames is seen by every read of the next frame.
  uint16_t unseen = 0;
  uint32_t pressTick[ButtonCount] = {};
  uint16_t latched = 0;
  uint32_t latchTick[ButtonCount] = {};
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  int visibility = -1;
  bool warped = false;
};
Driver State;

int ReportX() { return std::clamp(State.hostX, State.minX, State.maxX); }
int ReportY() { return std::clamp(State.hostY, State.minY, State.maxY); }

uint16_t ReportButtons() {
  if ((State.unseen | State.latched) != 0) {
    uint32_t now = MachineTicksQuietly();
    for (int b = 0; b < ButtonCount; ++b) {
      uint16_t bit = static_cast<uint16_t>(1 << b);
      if ((State.latched & bit) != 0 && State.latchTick[b] != now) State.latched &= ~bit;
      // Frames read the mouse every tick: a press older than that was made
      // while the program was not looking, and is no click for it now unless
      // the button is still held.
      const bool fresh = static_cast<int32_t>(now - State.pressTick[b]) <= 1;
      if ((State.unseen & bit) != 0 && (fresh || (State.buttons & bit) != 0)) {
        State.latched |= bit;
        State.latchTick[b] = now;
      }
    }
    State.unseen = 0;
  }
  return State.buttons | State.latched;
}

void SetRange(int& lo, int& hi, int& pos, uint16_t a, uint16_t b) {
  int first = static_cast<int16_t>(a), second = static_cast<int16_t>(b);
  lo = std::min(first, second);
  hi = std::max(first, second);
  pos = std::clamp(pos, lo, hi);
}

MouseRegisters Reported;  // the last status given

// A driver just started, its pointer at x, y. The buttons are physical: held
// ones stay held.
void Fresh(int x, int y) {
  const uint16_t buttons = State.buttons;
  State = Driver{};
  State.buttons = buttons;
  State.hostX = x;
  State.hostY = y;
  Reported = {3, State.buttons, static_cast<uint16_t>(ReportX()), static_cast<uint16_t>(ReportY())};
}

// A replay answers the status from the recording, which must be one this
// driver could give now.
void ReplayStatus(MouseRegisters& regs) {
  ReplayMouseStatus(regs);
  int x = static_cast<int16_t>(regs.cx), y = static_cast<int16_t>(regs.dx);
  if (x < State.minX || x > State.maxX || y < State.minY || y > State.maxY || regs.bx > 3)
    ReplayDamaged({"mouse_status"});
}
}  // namespace

void MouseInterrupt(MouseRegisters& regs) {
  const uint16_t function = regs.ax;
  if (function == 3 && Replaying()) {
    NotePoll();
    ReplayStatus(regs);
    Reported = regs;
    return;
  }
  switch (function) {
    case 0:
      // The driver's pointer starts centred, and the host's follows it there.
      Fresh(320, 100);
      State.warped = true;
      regs.ax = 0xFFFF;
      regs.bx = 2;
      break;
    case 1:
      if (State.visibility < 0) ++State.visibility;
      break;
    case 2:
      --State.visibility;
      break;
    case 3:
      NotePoll();
      regs.bx = ReportButtons();
      regs.cx = static_cast<uint16_t>(ReportX());
      regs.dx = static_cast<uint16_t>(ReportY());
      break;
    case 4:
      State.hostX = std::clamp(static_cast<int>(static_cast<int16_t>(regs.cx)), State.minX, State.maxX);
      State.hostY = std::clamp(static_cast<int>(static_cast<int16_t>(regs.dx)), State.minY, State.maxY);
      State.warped = true;
      break;
    case 7:
      SetRange(State.minX, State.maxX, State.hostX, regs.cx, regs.dx);
      break;
    case 8:
      SetRange(State.minY, State.maxY, State.hostY, regs.cx, regs.dx);
      break;
    default:
      break;
  }
  if (function == 3) {
    RecordMouseStatus(regs);
    Reported = regs;
  }
}

void MouseHostMotion(int x, int y) {
  State.hostX = x;
  State.hostY = y;
}
void MouseHostButtons(uint16_t buttons) {
  const uint16_t pressed = buttons & ~State.buttons & ((1 << ButtonCount) - 1);
  const uint32_t now = pressed != 0 ? MachineTicksQuietly() : 0;
  for (int b = 0; b < ButtonCount; ++b)
    if ((pressed & (1 << b)) != 0) State.pressTick[b] = now;
  State.unseen |= pressed;
  State.buttons = buttons;
}
int MouseDriverX() { return ReportX(); }
int MouseDriverY() { return ReportY(); }
uint16_t MouseDriverButtons() { return State.buttons; }
int MouseVisibility() { return State.visibility; }

MouseRegisters MouseLastStatus() { return Reported; }

bool MouseTakeWarp(int& x, int& y) {
  if (!State.warped) return false;
  State.warped = false;
  x = State.hostX;
  y = State.hostY;
  return true;
}

void MouseDriverReset() { Fresh(State.hostX, State.hostY); }

}  // namespace platform
