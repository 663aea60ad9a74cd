// The window game's command line: every option of the table is taken, and
// what is not an option is refused with its name.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

using namespace platform::sdl;

namespace {

// Takes args by value, so adding the program's name leaves the caller's table unchanged. An empty
// list becomes a count of 1, as when the game is started without options.
ParsedOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "plantguard");
  return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(SdlOptions, CommandLines) {
  // The members with defaults let a row stop after the last value it cares about; the rest then
  // expect an option that was not given.
  struct Case {
    std::vector<const char*> args;
    bool help, version;
    std::string error;
    std::string record = "", replay = "";
    // Three outcomes: true for --fullscreen, false for --window, and no value when neither is
    // given.
    std::optional<bool> fullscreen = std::nullopt;  // FullscreenChoice
    std::string lang = "";
  };
  // Among the edge cases: repeating an option is accepted, while the opposite pair is refused. A
  // word after --record or --replay is its file even if it begins with a dash, but an empty one
  // counts as missing. A stray argument is an error even after --help.
  const Case cases[] = {
      {{}, false, false, ""},  // no arguments: the game starts as always
      {{"--help"}, true, false, ""},
      {{"--version"}, false, true, ""},
      {{"--version", "--help", "--version"}, true, true, ""},
      {{"--fullscreen"}, false, false, "", "", "", true},
      {{"--window"}, false, false, "", "", "", false},
      {{"--window", "--replay", "g.pgr", "--window"}, false, false, "", "", "g.pgr", false},
      {{"--fullscreen", "--window"}, false, false, "--fullscreen and --window cannot go together: choose one"},
      {{"--full"}, false, false, "unknown option --full"},
      {{"-h"}, false, false, "unknown option -h"},
      {{"--help", "save.txt"}, false, false, "unexpected argument save.txt: the game takes options only"},
      {{"--help="}, false, false, "unknown option --help="},
      {{"--record", "game.pgr"}, false, false, "", "game.pgr"},
      {{"--replay", "-odd name"}, false, false, "", "", "-odd name"},
      {{"--record"}, false, false, "--record needs FILE after it"},
      {{"--replay", ""}, false, false, "--replay needs FILE after it"},
      {{"--record", "a.pgr", "--replay", "b.pgr"}, false, false, "--record and --replay cannot go together: record a game, or replay one"},
      {{"--lang", "en", "--window"}, false, false, "", "", "", false, "en"},
      {{"--lang"}, false, false, "--lang needs LANG after it"},
      {{"--lang", "en", "--replay", "g.pgr"}, false, false, "--lang and --replay cannot go together: a replay shows the language it was recorded in"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    ParsedOptions parsed = Parse(c.args);
    EXPECT_EQ(parsed.error, c.error);
    // After an error the parsed options are not looked at, so the table promises nothing about
    // them.
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.options.help, c.help);
    EXPECT_EQ(parsed.options.version, c.version);
    EXPECT_EQ(parsed.options.record, c.record);
    EXPECT_EQ(parsed.options.replay, c.replay);
    EXPECT_EQ(FullscreenChoice(parsed.options), c.fullscreen);
    EXPECT_EQ(parsed.options.lang, c.lang);
  }
}

// --lang, else the settings, else the system's locale; English for a
// language the game has no edition in.
TEST(SdlOptions, TheLanguageOfARun) {
  // For the three locale variables a null pointer means unset. The option and the setting use an
  // empty string for not given.
  struct Case {
    const char* what;
    const char* option;
    const char* setting;
    const char *lcAll, *lcMessages, *lang;
    const char* chosen;
  };
  // The rows about precedence give the losing sources the other language, so a wrong order changes
  // the result. With LC_ALL empty, LC_MESSAGES en_US and LANG cs_CZ, the answer is en: the empty
  // value is passed over and LC_MESSAGES comes before LANG. A setting of xx is passed over in the
  // same way, and cs_CZ decides.
  const Case cases[] = {
      {"a Czech system", "", "", nullptr, nullptr, "cs_CZ.UTF-8", "cs"},
      {"an English one", "", "", nullptr, nullptr, "en_US.UTF-8", "en"},
      {"the C locale", "", "", nullptr, nullptr, "C", "en"},
      {"no locale at all", "", "", nullptr, nullptr, nullptr, "en"},
      {"a language with no edition", "", "", nullptr, nullptr, "de_DE.UTF-8", "en"},
      {"bare and with a modifier", "", "", nullptr, "cs@latin", "en_GB", "cs"},
      {"LC_ALL first", "", "", "cs_CZ", "en_US", "en_US", "cs"},
      {"an empty LC_ALL is unset", "", "", "", "en_US", "cs_CZ", "en"},
      {"LC_MESSAGES before LANG", "", "", nullptr, "en_US", "cs_CZ", "en"},
      {"the settings before the system", "", "cs", nullptr, nullptr, "en_US.UTF-8", "cs"},
      {"a setting with no edition", "", "xx", nullptr, nullptr, "cs_CZ", "cs"},
      {"--lang before all", "en", "cs", "cs_CZ", nullptr, nullptr, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options options;
    options.lang = c.option;
    // The last argument tells which languages have an edition, so the test does not depend on the
    // game's own table.
    EXPECT_EQ(ChooseLanguage(options, c.setting, c.lcAll, c.lcMessages, c.lang,
                             [](std::string_view l) { return l == "cs" || l == "en"; }),
              c.chosen);
  }
}

TEST(SdlOptions, HelpListsEveryOptionAndVersionIsTheProjects) {
  const std::string help = OptionsHelp();
  EXPECT_EQ(help.rfind("usage: plantguard", 0), 0u) << help;
  // These options take no value. The line break and indent before the name and the space after it
  // make it match a whole entry in the list, and parsing the same name then shows that help and
  // parser agree.
  for (const char* name : {"--help", "--version", "--fullscreen", "--window"}) {
    EXPECT_NE(help.find(std::string("\n  ") + name + " "), std::string::npos) << name << " missing from:\n" << help;
    EXPECT_EQ(Parse({name}).error, "") << name << " is listed but not taken";
  }
  EXPECT_NE(help.find("\n  --lang LANG "), std::string::npos) << help;
  // These two need a file name. Parsing only stores it, so x.pgr does not have to exist.
  for (const char* name : {"--record", "--replay"}) {
    EXPECT_NE(help.find(std::string("\n  ") + name + " FILE "), std::string::npos) << name << " missing from:\n" << help;
    EXPECT_EQ(Parse({name, "x.pgr"}).error, "") << name << " is listed but not taken";
  }
  EXPECT_NE(help.find("PLANTGUARD_DATA"), std::string::npos);
  // The exact text is expected: the name, one space and the build's version, with no line end.
  EXPECT_EQ(VersionText(), std::string("plantguard ") + PG_VERSION);
}

}  // namespace
