// The whole PC as it is when switched on, for a host that runs the program
// more than once in one process (the headless machine, the tests): no
// recording or replay, text mode with black screen memory and colour
// registers, the mouse driver and pointer at rest (the pointer at 320, 100,
// no button held), an empty keyboard buffer and heap, no file open and no bad
// sector, the random seed 0, the clock and the poll count from the start.
// The data directory is the host's to set.
#pragma once

namespace platform {

void ResetPc();

}  // namespace platform
