/*
 * Holds the one frame buffer and the current mode; callers draw through the pointer from
 * ScreenMemory, while mode switches and refresh waits go on to the machine.
 */
#include "pc/video.h"

#include <cstring>

#include "pc/dac.h"
#include "pc/machine.h"
#include "pc/poll.h"

namespace platform {

namespace {
uint8_t Screen[ScreenBytes];
uint8_t Mode = ModeText;
}  // namespace

void SetVideoMode(uint8_t mode) {
  Mode = mode;
  // Other modes leave the picture's bytes as they were.
  if (mode == ModeGraphics) {
    std::memset(Screen, 0, sizeof Screen);
    DacLoadDefaults();
  }
  MachineVideoModeChanged(mode);
}

uint8_t CurrentVideoMode() { return Mode; }

uint8_t* ScreenMemory() { return Screen; }

void WaitRefresh() {
  ResetPollCount();
  NoteActivity();
  MachineWaitRefresh();
}

}  // namespace platform
