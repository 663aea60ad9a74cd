/*
 * Compares the live screen with a private copy of what was last presented, and counts refreshes
 * beside it. TakeShownPicture renews the copy; RefreshBegun and WakeForRefresh share LastRefresh
 * to settle when the next presentation is due.
 */
#include "host/common/shown_picture.h"

#include <algorithm>
#include <cstring>

#include "pc/dac.h"
#include "pc/host_clock.h"
#include "pc/video.h"

namespace platform {

namespace {
constexpr int RegisterBytes = DacEntries * 3;

uint8_t ShownPage[ScreenBytes];
uint8_t ShownRegisters[RegisterBytes];
bool ShownGraphics = false;
// Starts true so that the first take hands out a picture.
bool Lost = true;
uint64_t LastRefresh = 0;

bool Graphics() { return CurrentVideoMode() == ModeGraphics; }
}  // namespace

bool ShownPictureStale() {
  if (Lost || Graphics() != ShownGraphics) return true;
  // In text mode the contents are not compared, since only black is shown.
  return Graphics() && (std::memcmp(ShownPage, ScreenMemory(), ScreenBytes) != 0 ||
                        std::memcmp(ShownRegisters, DacRegisters(), RegisterBytes) != 0);
}

void ShownPictureLost() { Lost = true; }

bool TakeShownPicture(const uint8_t*& page, const uint8_t*& registers) {
  if (!ShownPictureStale()) return false;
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

bool RefreshBegun(uint64_t now, uint64_t frequency) {
  const uint64_t refresh = RefreshesIn(now, frequency);
  // Several refreshes passed between calls count as one: going from 10 to 13 gives true once.
  if (refresh == LastRefresh) return false;
  LastRefresh = refresh;
  return true;
}

uint64_t WakeForRefresh(uint64_t until, uint64_t frequency) {
  if (!ShownPictureStale()) return until;
  return std::min(until, RefreshStart(LastRefresh + 1, frequency));
}

void RestartRefreshes() { LastRefresh = 0; }

}  // namespace platform
