// Plant Guard in a desktop window.
#include <cstdio>

#include "game/program.h"
#include "platform/machine.h"
#include "platform/sdl/options.h"
#include "platform/sdl/sdl_machine.h"

int main(int argc, char** argv) {
  const platform::sdl::ParsedOptions parsed = platform::sdl::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "plantguard: %s\nTry 'plantguard --help'.\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(platform::sdl::OptionsHelp().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::puts(platform::sdl::VersionText().c_str());
    return 0;
  }
  platform::sdl::FindGameData();
  platform::sdl::Open();
  RunProgram();
  platform::MachineExit(0, "");
}
