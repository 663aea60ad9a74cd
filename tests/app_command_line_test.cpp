// Both programs' command lines as a player types them: each wrong one gets
// one message on stderr, led by the program's name, that names the value and
// says what to do, and its exit status; --help has the same shape in both.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace {

struct Ran {
  // Stays -1 unless the shell exits normally, a value no real exit status can have.
  int status = -1;
  std::string out, err;
};

// Makes word a single shell word. Inside single quotes only the quote itself is special, so each
// one closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A file that cannot be opened reads as an empty string, with no error.
std::string Slurp(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs program with args in a shell whose environment `env` starts ("LANG=C
// PLANTGUARD_DATA=..."); no display, so the window never opens.
Ran RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& env,
        const TempDir& dir) {
  // LC_ALL and LC_MESSAGES are removed because they would override the LANG a test sets. The env
  // text goes in unquoted, so the shell splits it into words; it may begin with further -u
  // options, as long as they come before the first assignment.
  std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES " + env + " " + Quoted(program);
  for (const std::string& a : args) line += " " + Quoted(a);
  // Both streams land in fixed files in dir, which the next run overwrites, so they are read back
  // before returning. Input from /dev/null ends at once, so a program that reads it cannot hang
  // the test.
  line += " >" + Quoted(dir.File("out")) + " 2>" + Quoted(dir.File("err")) + " </dev/null";
  Ran ran;
  const int raw = std::system(line.c_str());
  // std::system returns a wait status, not the exit code itself, so the code has to be taken out
  // with the macros.
  ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  ran.out = Slurp(dir.File("out"));
  ran.err = Slurp(dir.File("err"));
  return ran;
}

// The build supplies these paths as macros. The strings live at namespace scope, so the references
// that the cases keep to them stay valid.
const std::string Window = PG_PLANTGUARD, Runner = PG_HEADLESS;
const std::string Data = std::string("PLANTGUARD_DATA=") + PG_ASSETS_DIR;

TEST(CommandLine, EachWrongOneSaysWhatIsWrongAndWhatToDo) {
  // The hint that ends most of the messages. Those about a file that cannot be read go without it,
  // and so does the window's answer to an unknown language, while the runner's has it.
  const std::string tryWindow = "\nTry 'plantguard --help'.\n", tryRunner = "\nTry 'plantguard-headless --help'.\n";
  const struct Case {
    const std::string& program;
    std::vector<std::string> args;
    std::string err;
    int status;
  } cases[] = {
      {Window, {"--full"}, "plantguard: unknown option --full" + tryWindow, 2},
      {Window, {"game.pgr"}, "plantguard: unexpected argument game.pgr: the game takes options only" + tryWindow, 2},
      {Window, {"--record"}, "plantguard: --record needs FILE after it" + tryWindow, 2},
      {Window,
       {"--fullscreen", "--window"},
       "plantguard: --fullscreen and --window cannot go together: choose one" + tryWindow,
       2},
      {Window,
       {"--record", "a.pgr", "--replay", "b.pgr"},
       "plantguard: --record and --replay cannot go together: record a game, or replay one" + tryWindow,
       2},
      {Window,
       {"--lang", "en", "--replay", "b.pgr"},
       "plantguard: --lang and --replay cannot go together: a replay shows the language it was recorded in" +
           tryWindow,
       2},
      {Window,
       {"--lang", "de"},
       "plantguard: --lang de: the game has no words in that language; choose cs (Česky) or en (English)\n",
       2},
      {Window, {"--replay", "/nowhere/b.pgr"}, "plantguard: /nowhere/b.pgr: cannot be read\n", 2},
      {Runner, {"--bogus"}, "plantguard-headless: unknown option --bogus" + tryRunner, 2},
      {Runner, {"seven"}, "plantguard-headless: unexpected argument seven: the runner takes options only" + tryRunner,
       2},
      {Runner, {"--script"}, "plantguard-headless: --script needs a value after it" + tryRunner, 2},
      {Runner,
       {"--gif", "c.gif", "--scale", "9"},
       "plantguard-headless: --scale 9: the scale is a whole number from 1 to 8" + tryRunner,
       2},
      {Runner,
       {"--lang", "de"},
       "plantguard-headless: --lang de: the game has no words in that language; choose cs or en" + tryRunner,
       2},
      {Runner,
       {"--seed", "-1"},
       "plantguard-headless: --seed -1: the seed is a whole number from 0 to 4294967295" + tryRunner,
       2},
      {Runner,
       {"--until", "soon"},
       "plantguard-headless: --until soon: give a time in whole milliseconds, 0 or more" + tryRunner,
       2},
      {Runner,
       {"--snap", "play.png"},
       "plantguard-headless: --snap play.png: give MS:FILE, a time in milliseconds and a file, as in 5000:play.png" +
           tryRunner,
       2},
      {Runner,
       {"--bot", "--replay", "b.pgr"},
       "plantguard-headless: --bot, --script and --replay cannot go together: choose one" + tryRunner,
       2},
      {Runner,
       {"--replay", "b.pgr", "--lang", "en"},
       "plantguard-headless: --replay cannot go with --seed, --record or --lang: a replay takes its seed and "
       "language from the recording, and records nothing" +
           tryRunner,
       2},
      {Runner,
       {"--gif", "c.gif", "--from", "500", "--to", "100"},
       "plantguard-headless: --to 100 is not after --from 500: the clip ends after it starts" + tryRunner,
       2},
      {Runner,
       {"--bot", "--from", "500"},
       "plantguard-headless: --from, --to and --scale shape a clip: give --gif FILE too" + tryRunner,
       2},
      {Runner, {"--script", "/nowhere/s.script"}, "plantguard-headless: /nowhere/s.script: cannot be read\n", 2},
      {Runner, {"--replay", "/nowhere/b.pgr"}, "plantguard-headless: /nowhere/b.pgr: cannot be read\n", 2},
  };
  // One folder serves every case, since each run replaces the output of the one before.
  TempDir dir;
  for (const Case& c : cases) {
    // Rebuilds the command line as typed, so that a failure shows which case it belongs to.
    std::string line = c.program == Window ? "plantguard" : "plantguard-headless";
    for (const std::string& a : c.args) line += " " + a;
    SCOPED_TRACE(line);
    // The system language is Czech here while the expected messages are in English: errors in the
    // command line do not follow the locale.
    const Ran ran = RunProgram(c.program, c.args, "LANG=cs_CZ.UTF-8 " + Data, dir);
    // Compares the whole text, so a second message or a missing line end fails too.
    EXPECT_EQ(ran.err, c.err);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.out, "") << "a wrong command line prints nothing on stdout";
  }
}

// The same shape of help: the usage line, the options with their values and
// defaults, one line for each exit status.
TEST(CommandLine, BothHelpsHaveTheSameShape) {
  TempDir dir;
  // The list holds copies of the two paths, so the program is told apart by its text and not by
  // its address.
  for (const std::string& program : {Window, Runner}) {
    const std::string name = program == Window ? "plantguard" : "plantguard-headless";
    SCOPED_TRACE(name);
    const Ran ran = RunProgram(program, {"--help"}, "LANG=C " + Data, dir);
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.err, "");
    // With a start position of 0, rfind can match only at the very beginning, so this asks whether
    // the help starts with the usage line.
    EXPECT_EQ(ran.out.rfind("usage: " + name + " [OPTION]...\n", 0), 0u) << ran.out;
    // The leading line breaks tie each part to the start of a line. Only its presence is checked,
    // not the order of the parts.
    for (const char* part : {"\nOptions:\n  --", "\n  --help ", "\n  --lang LANG ", "(default: ", "\nExit status:\n  ",
                             "\n  2 "})
      EXPECT_NE(ran.out.find(part), std::string::npos) << "no \"" << part << "\" in:\n" << ran.out;
  }
}

// With its data nowhere, the window's message (on stderr, and in a box when
// there is a display) speaks the player's language.
TEST(CommandLine, TheMissingDataIsToldInThePlayersLanguage) {
  TempDir dir;
  // The program is copied to a folder of its own, so that no data lies beside it.
  const std::string lost = dir.File("lost/plantguard");
  std::filesystem::create_directories(dir.File("lost"));
  std::filesystem::copy_file(Window, lost);
  // Only the first line of the message is given; the list of places searched that follows it is
  // not compared.
  const struct {
    const char* env;
    const char* first;
  } cases[] = {
      {"LANG=cs_CZ.UTF-8", "plantguard: Plant Guard nenašel své obrázky a písma (fonts/vorla.fn). Hledal v:\n"},
      {"LANG=en_GB.UTF-8", "plantguard: Plant Guard cannot find its pictures and fonts (fonts/vorla.fn). It looked in:\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env);
    // Here env starts with an option: PLANTGUARD_DATA is removed in case the tests' own
    // environment sets it, since it would tell the program where the data is.
    const Ran ran = RunProgram(lost, {}, std::string("-u PLANTGUARD_DATA ") + c.env, dir);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err.rfind(c.first, 0), 0u) << ran.err;
  }
}

}  // namespace
