/*
 * Puts the devices' shared state back through their own functions, so that the next run in this
 * process inherits nothing from the last; a running recording is closed first.
 */
#include "pc/power.h"

#include <algorithm>

#include "pc/clock.h"
#include "pc/dac.h"
#include "pc/file.h"
#include "pc/heap.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/poll.h"
#include "pc/random.h"
#include "pc/record.h"
#include "pc/video.h"

namespace platform {

void ResetPc() {
  RecordStop();
  SetVideoMode(ModeText);
  std::fill_n(ScreenMemory(), ScreenBytes, 0);
  DacSetWriteIndex(0);
  for (int i = 0; i < DacEntries * 3; ++i) DacWriteData(0);
  MouseHostMotion(320, 100);
  MouseHostButtons(0);
  MouseDriverReset();
  KeyBufferReset();
  HeapReset();
  // Tries handles from 0 up, stopping once none is open.
  for (FileHandle f = 0; OpenFileCount() > 0 && f < 4096; ++f) FileClose(f);
  FileBadSector("", 0);
  SetRandSeed(0);
  ClockReset();
  ResetPollCount();
}

}  // namespace platform
