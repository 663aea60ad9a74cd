// Plant Guard in a desktop window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "game/program.h"
#include "host/common/around.h"
#include "host/sdl/sdl_machine.h"
#include "pc/language.h"
#include "pc/machine.h"
#include "pc/process.h"
#include "pc/record.h"
#include "play/editions.h"

namespace {

// The editions the game has, for a message: "cs (Česky) or en (English)".
std::string Languages() {
  std::string list;
  for (int i = 0; i < EditionCount; ++i) {
    const std::string code(Editions[i].Code);
    list += (i == 0 ? "" : i + 1 == EditionCount ? " or " : ", ") + code + " (" +
            platform::Around(code, "language") + ")";
  }
  return list;
}

bool HasEdition(std::string_view language) { return FindEdition(language) != nullptr; }

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramName("plantguard");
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
    std::fprintf(stderr, "plantguard: --lang %s: the game has no words in that language; choose %s\n",
                 options.lang.c_str(), Languages().c_str());
    return 2;
  }
  // Before the settings are read, the message that the data is missing
  // speaks the language the command line or the system asks for.
  platform::sdl::FindGameData(platform::sdl::ChooseLanguage(options, "", std::getenv("LC_ALL"),
                                                            std::getenv("LC_MESSAGES"), std::getenv("LANG"), HasEdition));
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
                                                        std::getenv("LANG"), HasEdition));
  if (!options.record.empty() && !platform::RecordStart(options.record, error))
    platform::MachineExit(2, error);
  RunProgram();
  platform::MachineExit(0, "");
}
