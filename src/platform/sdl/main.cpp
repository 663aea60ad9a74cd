// Plant Guard in a desktop window.
#include "game/program.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_machine.h"

int main() {
  platform::sdl::Open();
  RunProgram();
  platform::MachineExit(0, "");
}
