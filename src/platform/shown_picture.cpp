/*
 * Keeps private copies of the screen memory and colour registers and compares them byte for byte
 * with the live ones, so a take copies and hands out a picture only after a change.
 */
#include "platform/shown_picture.h"

#include <cstring>

#include "platform/dac.h"
#include "platform/video.h"

namespace platform {

namespace {
constexpr int RegisterBytes = DacEntries * 3;

uint8_t ShownPage[ScreenBytes];
uint8_t ShownRegisters[RegisterBytes];
bool ShownGraphics = false;
// Starts true so that the first take succeeds whatever the copies hold.
bool Lost = true;

bool Graphics() { return CurrentVideoMode() == ModeGraphics; }
}  // namespace

bool ShownPictureStale() {
  if (Lost || Graphics() != ShownGraphics) return true;
  return Graphics() && (std::memcmp(ShownPage, ScreenMemory(), ScreenBytes) != 0 ||
                        std::memcmp(ShownRegisters, DacRegisters(), RegisterBytes) != 0);
}

void ShownPictureLost() { Lost = true; }

bool TakeShownPicture(const uint8_t*& page, const uint8_t*& registers) {
  if (!ShownPictureStale()) return false;
  // Cleared only after the stale check, which reads it.
  Lost = false;
  ShownGraphics = Graphics();
  page = registers = nullptr;
  if (ShownGraphics) {
    std::memcpy(ShownPage, ScreenMemory(), ScreenBytes);
    std::memcpy(ShownRegisters, DacRegisters(), RegisterBytes);
    page = ShownPage;
    registers = ShownRegisters;
  }
  return true;
}

}  // namespace platform
