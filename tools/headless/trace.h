// One line of the state trace: the game's state as the page just shown shows it.
#pragma once
#include <string>

namespace runner {

// A JSON object with the page number, the virtual time, the screen state, the
// mission's counters, the mouse status the program last read, the crowd
// slots in use, the five pop-ups, the sound cues started since the page
// before (only when there were any) and the CRC-32 of the screen memory followed
// by the colour registers.
std::string TraceLine();

}  // namespace runner
