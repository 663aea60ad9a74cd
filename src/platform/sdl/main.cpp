// Plant Guard in a desktop window.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/program.h"
#include "platform/machine.h"
#include "platform/record.h"
#include "platform/sdl/sdl_machine.h"

namespace {

struct Option {
  const char* name;
  const char* help;
  // Empty means the option was not given, which is why Parse refuses an empty file name.
  std::string value;
};

Option Options[] = {
    {"--record", "FILE  write the game played to FILE", {}},
    {"--replay", "FILE  show the game recorded in FILE (Escape ends it)", {}},
};
// Bound by position, so these must follow the order of Options.
Option& Record = Options[0];
Option& Replay = Options[1];

void Usage() {
  std::fprintf(stderr, "usage: plantguard [OPTION FILE]\n");
  for (const Option& option : Options) std::fprintf(stderr, "  %s %s\n", option.name, option.help);
}

bool Parse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    Option* found = nullptr;
    for (Option& option : Options)
      if (std::strcmp(argv[i], option.name) == 0) found = &option;
    if (found == nullptr || i + 1 >= argc || argv[i + 1][0] == '\0') {
      std::fprintf(stderr, "plantguard: bad option %s\n", argv[i]);
      return false;
    }
    // Steps over the file name as well; when an option is repeated, the last file wins.
    found->value = argv[++i];
  }
  if (!Record.value.empty() && !Replay.value.empty()) {
    std::fprintf(stderr, "plantguard: --record and --replay exclude each other\n");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!Parse(argc, argv)) {
    Usage();
    return 2;
  }
  std::string error;
  // Started before the window opens, so a recording that cannot be replayed ends the program with
  // a message on stderr and no window.
  if (!Replay.value.empty() && !platform::ReplayStart(Replay.value, error)) {
    std::fprintf(stderr, "plantguard: %s\n", error.c_str());
    return 2;
  }
  platform::sdl::Open();
  // The window is open by now, so a failure leaves through MachineExit, which prints the message
  // and keeps the window's settings.
  if (!Record.value.empty() && !platform::RecordStart(Record.value, error))
    platform::MachineExit(2, "plantguard: " + error);
  RunProgram();
  // Ends the process itself, after closing the recording with exit code 0.
  platform::MachineExit(0, "");
}
