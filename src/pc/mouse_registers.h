// The registers of a call to the mouse driver (software interrupt 33h): the
// function number goes in AX, the arguments in CX and DX, and the answers
// come back in them and BX. Shared by the driver and the recorder, which
// keeps the answers of function 3.
#pragma once
#include <cstdint>

namespace platform {

struct MouseRegisters {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
};

}  // namespace platform
