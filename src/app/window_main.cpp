// Plant Guard in a desktop window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "game/editions.h"
#include "game/program.h"
#include "host/sdl/sdl_machine.h"
#include "pc/language.h"
#include "pc/machine.h"
#include "pc/record.h"

int main(int argc, char** argv) {
  const platform::sdl::ParsedOptions parsed = platform::sdl::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "plantguard: %s\nTry 'plantguard --help'.\n", parsed.error.c_str());
    return 2;
  }
  const platform::sdl::Options& options = parsed.options;
  if (options.help) {
    std::fputs(platform::sdl::OptionsHelp().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts(platform::sdl::VersionText().c_str());
    return 0;
  }
  if (!options.lang.empty() && FindEdition(options.lang) == nullptr) {
    std::fprintf(stderr, "plantguard: no edition in the language %s\nTry 'plantguard --help'.\n", options.lang.c_str());
    return 2;
  }
  platform::sdl::FindGameData();
  std::string error;
  if (!options.replay.empty() && !platform::ReplayStart(options.replay, error)) {
    std::fprintf(stderr, "plantguard: %s\n", error.c_str());
    return 2;
  }
  platform::sdl::Open(platform::sdl::FullscreenChoice(options));
  // A replay shows the words of its recording's language, set as it started.
  if (options.replay.empty())
    platform::SetLanguage(platform::sdl::ChooseLanguage(options, platform::sdl::SavedLanguage(),
                                                        std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                        std::getenv("LANG"),
                                                        [](std::string_view l) { return FindEdition(l) != nullptr; }));
  if (!options.record.empty() && !platform::RecordStart(options.record, error))
    platform::MachineExit(2, "plantguard: " + error);
  RunProgram();
  platform::MachineExit(0, "");
}
