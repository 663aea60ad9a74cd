/*
 * Each argument is looked up in one table, and the row it finds stores the result through its own
 * function. The option lines of the help text are laid out from the same rows, so an option that
 * parses also shows up there. Nothing here prints or ends the program: a wrong command line comes
 * back as text in the error field. The screen mode and the language are settled afterwards from
 * the finished Options, with the environment's values passed in by the caller.
 */
#include "app/options.h"

#include <algorithm>
#include <string_view>

#ifndef PG_VERSION
#error "PG_VERSION comes from the project's version in CMake"
#endif

namespace platform::sdl {

namespace {
struct OptionRow {
  std::string_view name;
  std::string_view argument;  // empty: a switch that takes none
  std::string_view help;
  // A plain function pointer, which a lambda without captures converts to, so the table can be
  // constexpr. A switch's row is handed an empty string and ignores it.
  void (*set)(Options& options, const std::string& argument);
};

constexpr OptionRow Table[] = {
    {"--help", "", "shows this help and ends", [](Options& o, const std::string&) { o.help = true; }},
    {"--version", "", "shows the version and ends", [](Options& o, const std::string&) { o.version = true; }},
    {"--fullscreen", "", "starts fullscreen this time (default: as the window was left)",
     [](Options& o, const std::string&) { o.fullscreen = true; }},
    {"--window", "", "starts in a window this time, at the size it was left",
     [](Options& o, const std::string&) { o.window = true; }},
    {"--record", "FILE", "plays, and writes the game played to FILE",
     [](Options& o, const std::string& file) { o.record = file; }},
    {"--replay", "FILE", "shows the game recorded in FILE, in its language (Escape ends it)",
     [](Options& o, const std::string& file) { o.replay = file; }},
    {"--lang", "LANG", "the words' language this time: cs (Czech) or en (English) (default: the\n"
                       "settings' language, else the system's: cs for a Czech one, en for any other)",
     [](Options& o, const std::string& lang) { o.lang = lang; }},
};
}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const OptionRow* row = nullptr;
    // The whole argument must match, so "--lang=cs" finds no row and is reported as an unknown
    // option.
    for (const OptionRow& r : Table)
      if (r.name == arg) row = &r;
    if (row == nullptr) {
      parsed.error = arg.starts_with("-") ? "unknown option " + std::string(arg)
                                          : "unexpected argument " + std::string(arg) + ": the game takes options only";
      return parsed;
    }
    std::string value;
    if (!row->argument.empty()) {
      // The count is tested first, because argv[argc] is no string to look into. Whatever word
      // follows is taken as the value, even one that begins with a dash: "--record --help" records
      // to a file named "--help".
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        parsed.error = std::string(arg) + " needs " + std::string(row->argument) + " after it";
        return parsed;
      }
      // Stepping i here keeps the loop from reading the value as an option of its own.
      value = argv[++i];
    }
    row->set(parsed.options, value);
  }
  // The pairs are checked after the loop, so the order on the command line does not matter. A
  // later check overwrites an earlier message: --record, --replay and --lang together report the
  // --lang conflict.
  if (!parsed.options.record.empty() && !parsed.options.replay.empty())
    parsed.error = "--record and --replay cannot go together: record a game, or replay one";
  if (parsed.options.fullscreen && parsed.options.window)
    parsed.error = "--fullscreen and --window cannot go together: choose one";
  if (!parsed.options.lang.empty() && !parsed.options.replay.empty())
    parsed.error = "--lang and --replay cannot go together: a replay shows the language it was recorded in";
  return parsed;
}

std::optional<bool> FullscreenChoice(const Options& options) {
  if (options.fullscreen) return true;
  if (options.window) return false;
  return std::nullopt;
}

std::string ChooseLanguage(const Options& options, const std::string& setting, const char* lcAll,
                           const char* lcMessages, const char* lang, bool (*has)(std::string_view language)) {
  // Returned without asking `has`; window_main.cpp refuses a --lang without an edition before it
  // calls this.
  if (!options.lang.empty()) return options.lang;
  if (has(setting)) return setting;
  std::string locale;
  // A variable set to nothing counts as unset. The first one with text decides alone: LC_ALL=de_DE
  // beside LANG=cs_CZ gives "de", and English if the game has no German.
  for (const char* variable : {lcAll, lcMessages, lang})
    if (variable != nullptr && *variable != '\0') {
      locale = variable;
      break;
    }
  // Without a separator the search gives npos and substr keeps the whole text, so "cs" stays "cs"
  // and "C.UTF-8" becomes "C".
  const std::string language = locale.substr(0, locale.find_first_of("_.@"));
  return has(language) ? language : "en";
}

std::string OptionsHelp() {
  std::string text = "usage: plantguard [OPTION]...\nPlant Guard: guard the power plant, shoot the saboteurs.\n\nOptions:\n";
  // The widest left column, an option and its argument with one space between: "--record FILE"
  // makes it 8 + 1 + 4 = 13.
  size_t width = 0;
  for (const OptionRow& r : Table)
    width = std::max(width, r.name.size() + (r.argument.empty() ? 0 : 1 + r.argument.size()));
  // Two leading spaces and the gap of two bring continued help lines under the first one, at
  // column 17 for a width of 13.
  const std::string indent(width + 4, ' ');
  for (const OptionRow& r : Table) {
    std::string left = std::string(r.name) + (r.argument.empty() ? "" : " " + std::string(r.argument));
    std::string help(r.help);
    for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
      help.insert(at + 1, indent);
    // The subtraction is unsigned and cannot wrap, since width is the maximum of these same
    // lengths.
    text += "  " + left + std::string(width - left.size() + 2, ' ') + help + "\n";
  }
  text +=
      "\nExit status:\n"
      "  0    the game ended from its menu, or its window was closed\n"
      "  1    no window could be opened\n"
      "  2    a wrong option; the pictures and fonts not found; a font file missing; a damaged recording\n"
      "  100  a picture or font file could not be read\n"
      "\nThe pictures and fonts are looked for in $PLANTGUARD_DATA, then beside the program, then in\n"
      "../share/games/plantguard beside it. See plantguard(6) for the keys and the files the game writes.\n";
  return text;
}

std::string VersionText() { return std::string("plantguard ") + PG_VERSION; }

}  // namespace platform::sdl
