// The window game's command line. One table of options, so that adding one
// is adding a row: its name, the name of its argument (none for a switch),
// one line of help, and what it sets.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform::sdl {

struct Options {
  bool help = false;
  bool version = false;
  bool fullscreen = false;  // start fullscreen this time, whatever the saved setting says
  bool window = false;      // start in a window this time
  std::string record;  // a file to write the game played to; empty: none
  std::string replay;  // a recording to show instead of playing; empty: none
  std::string lang;    // the words' language this time ("cs", "en"); empty: not chosen
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was good
};

// Reads argv[1..argc-1]. A switch given twice is the same as once; an
// unknown option, a missing or empty argument or a stray word is an error
// naming it; so are --record and --replay together, --fullscreen and
// --window together, and --lang with --replay (a replay shows its
// recording's language), each saying why. Whether the game has LANG is the
// caller's to ask.
ParsedOptions ParseOptions(int argc, const char* const* argv);

// Whether this run starts fullscreen as the command line chose; none: as the
// saved setting says.
std::optional<bool> FullscreenChoice(const Options& options);

// The language of this run: --lang, else the settings' language= when the
// game has an edition in it (`has`), else the system's, from the first of
// LC_ALL, LC_MESSAGES and LANG that is set: its language ("cs" of
// "cs_CZ.UTF-8") when the game has it, English for any other (the C locale
// included).
std::string ChooseLanguage(const Options& options, const std::string& setting, const char* lcAll,
                           const char* lcMessages, const char* lang, bool (*has)(std::string_view language));

// The usage line, one line per option with its default, and one per exit
// status, for --help.
std::string OptionsHelp();

// "plantguard VERSION", the version being the project's one number.
std::string VersionText();

}  // namespace platform::sdl
