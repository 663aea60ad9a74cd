// plantguard-headless: runs the unchanged program on the headless machine,
// driven by a script or by the built-in player, and writes traces and snaps.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "bot.h"
#include "game/program.h"
#include "gif_clip.h"
#include "host/common/data_search.h"
#include "host/headless/headless.h"
#include "pc/language.h"
#include "pc/process.h"
#include "pc/record.h"
#include "play/editions.h"
#include "script.h"
#include "snap.h"
#include "trace.h"

namespace hl = platform::headless;

namespace {

// An optional field tells "not given" apart from a given 0, so ParseOptions can refuse --from 0
// without --gif, and main fills the gaps with value_or. For the strings, empty means not given,
// which works because ParseOptions refuses an empty value.
struct Options {
  std::string dataDir;
  std::string lang;  // empty: the game as specified, in Czech
  std::optional<uint32_t> seed;
  std::string script;
  std::string trace;
  bool bot = false;
  std::optional<int64_t> untilMs;
  std::string record;
  std::string replay;
  std::vector<std::pair<int64_t, std::string>> snaps;
  std::string gif;
  std::optional<int64_t> fromMs;
  std::optional<int64_t> toMs;
  std::optional<int64_t> scale;  // 2 when not given
  bool help = false;
};

constexpr const char* Name = "plantguard-headless";

void Help() {
  std::cout << "usage: plantguard-headless [OPTION]...\n"
               "Runs the game on a machine of its own whose clock is virtual, driven by a script, the\n"
               "built-in player or a recording. Times (MS) are virtual milliseconds since the start.\n\n"
               "Options:\n"
               "  --script FILE    scheduled input, one \"MS VERB ARGS\" a line\n"
               "  --bot            the built-in player plays the whole game\n"
               "  --replay FILE    plays a recording made with --record again, in its language and seed\n"
               "  --data DIR       where images/ and fonts/ are (default: looked for as the game does)\n"
               "  --lang LANG      the words' language: cs (Czech) or en (English) (default: cs)\n"
               "  --seed N         the random seed, 0 to 4294967295 (default: the fixed start time of day)\n"
               "  --record FILE    records the run's input and seed\n"
               "  --trace FILE     one JSON line of the game's state for each page shown\n"
               "  --snap MS:FILE   a PNG of the screen at MS (any number of them)\n"
               "  --until MS       stops at MS (default: 600000 with a script, no limit otherwise)\n"
               "  --gif FILE       the screen as an animated GIF from --from MS (default 0) to --to MS\n"
               "                   (default: the end), --scale N times its size (1 to 8, default 2)\n"
               "  --help           shows this help and ends\n"
               "\n--script, --bot and --replay go one at a time; with none, the game waits for input.\n\n"
               "Exit status:\n"
               "  N    the game's exit code (0 when it ended from its menu); the last line printed is\n"
               "       \"exit N at MS ms, P pages\"\n"
               "  2    a wrong option; a script, trace, clip or recording that cannot be read or written;\n"
               "       the pictures and fonts not found\n"
               "  124  the run stopped (at --until, or where the game waits for input that never comes);\n"
               "       the last line printed is \"stopped at MS ms, P pages\"\n";
}

// A whole number from low to high, else empty.
std::optional<int64_t> Number(const std::string& text, int64_t low, int64_t high) {
  // std::stoll throws when there are no digits or the number does not fit, and the catch turns
  // both into "no number". It also skips leading spaces, takes a sign and stops at the first stray
  // character, so the test below demands a digit at the front and every character used: " 5", "+5"
  // and "5x" all fail.
  try {
    size_t used = 0;
    const int64_t value = std::stoll(text, &used);
    if (used == text.size() && value >= low && value <= high && !text.empty() && isdigit(text[0]))
      return value;
  } catch (...) {
  }
  return std::nullopt;
}

// The editions the game has, for a message: "cs (Czech) or en (English)".
std::string Languages() {
  std::string list;
  for (int i = 0; i < EditionCount; ++i) {
    // Nothing goes before the first code, " or " before the last and ", " before those between, so
    // codes a, b and c would read "a, b or c".
    const std::string code(Editions[i].Code);
    list += (i == 0 ? "" : i + 1 == EditionCount ? " or " : ", ") + code;
  }
  return list;
}

// Reads the options; on a fault, the message that says what is wrong and
// what to do.
std::string ParseOptions(int argc, char** argv, Options& opt) {
  // That is 9223372036854; one more would overflow int64_t once multiplied into nanoseconds.
  constexpr int64_t Longest = INT64_MAX / 1000000;  // milliseconds the virtual clock can count
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Names the options that take a value. The list must agree with the branches below: a name
    // added only here would reach the last else, be read as a time and land in toMs.
    const auto takes = [](const std::string& a) {
      for (const char* o : {"--data", "--script", "--trace", "--lang", "--seed", "--until", "--record", "--gif",
                            "--from", "--to", "--scale", "--replay", "--snap"})
        if (a == o) return true;
      return false;
    };
    if (arg == "--help") {
      opt.help = true;
      continue;
    }
    if (arg == "--bot") {
      opt.bot = true;
      continue;
    }
    // Tested before the missing value, so a misspelt option at the end of the line is reported as
    // unknown and not as lacking a value.
    if (!takes(arg))
      return arg.starts_with("-") ? "unknown option " + arg
                                  : "unexpected argument " + arg + ": the runner takes options only";
    if (i + 1 >= argc || argv[i + 1][0] == '\0') return arg + " needs a value after it";
    // Moves i onto the value, so the loop's own step goes on to the next option. A repeated option
    // replaces its earlier value, except --snap, which adds to a list.
    const std::string v = argv[++i];
    const std::string said = arg + " " + v + ": ";
    std::optional<int64_t> n;
    if (arg == "--data") {
      opt.dataDir = v;
    } else if (arg == "--script") {
      opt.script = v;
    } else if (arg == "--trace") {
      opt.trace = v;
    } else if (arg == "--record") {
      opt.record = v;
    } else if (arg == "--replay") {
      opt.replay = v;
    } else if (arg == "--gif") {
      opt.gif = v;
    } else if (arg == "--lang") {
      if (FindEdition(v) == nullptr) return said + "the game has no words in that language; choose " + Languages();
      opt.lang = v;
    } else if (arg == "--seed") {
      // The assignment sits inside the test: n is empty when Number refuses the text, and the
      // upper limit makes the cast to uint32_t exact.
      if (!(n = Number(v, 0, 0xFFFFFFFF))) return said + "the seed is a whole number from 0 to 4294967295";
      opt.seed = static_cast<uint32_t>(*n);
    } else if (arg == "--scale") {
      if (!(n = Number(v, 1, 8))) return said + "the scale is a whole number from 1 to 8";
      opt.scale = *n;
    } else if (arg == "--snap") {
      // The first colon divides the value, so the file name may hold more of them: "5000:a:b.png"
      // gives 5000 and "a:b.png". An empty time is refused by Number, an empty file name by the
      // size test.
      const size_t colon = v.find(':');
      if (colon == std::string::npos || colon + 1 == v.size() || !(n = Number(v.substr(0, colon), 0, Longest)))
        return said + "give MS:FILE, a time in milliseconds and a file, as in 5000:play.png";
      opt.snaps.emplace_back(*n, v.substr(colon + 1));
    } else {
      // Only --until, --from and --to are left here, and the conditional below yields the field
      // itself, to be assigned.
      if (!(n = Number(v, 0, Longest))) return said + "give a time in whole milliseconds, 0 or more";
      (arg == "--until" ? opt.untilMs : arg == "--from" ? opt.fromMs : opt.toMs) = *n;
    }
  }
  // Help wins over the checks on combinations below, so "--bot --script x --help" shows the help.
  // A fault in a single option before or after --help has already returned its message.
  if (opt.help) return "";
  // Each term counts as 0 or 1, so the sum is the number of drivers asked for.
  if (opt.bot + !opt.script.empty() + !opt.replay.empty() > 1)
    return "--bot, --script and --replay cannot go together: choose one";
  // A missing --from counts as 0, so "--to 0" alone is refused too; the clip needs a length above
  // zero.
  if (opt.toMs && *opt.toMs <= opt.fromMs.value_or(0))
    return "--to " + std::to_string(*opt.toMs) + " is not after --from " + std::to_string(opt.fromMs.value_or(0)) +
           ": the clip ends after it starts";
  if (!opt.replay.empty() && (opt.seed || !opt.record.empty() || !opt.lang.empty()))
    return "--replay cannot go with --seed, --record or --lang: a replay takes its seed and language from the "
           "recording, and records nothing";
  if (opt.gif.empty() && (opt.fromMs || opt.toMs || opt.scale))
    return "--from, --to and --scale shape a clip: give --gif FILE too";
  return "";
}

// Turns each script event into callbacks at its virtual time, to run later inside hl::Run. The
// lambdas copy what they need from the event, so they do not depend on the vector. Input goes
// through hl::At, pictures through hl::Watch.
void Schedule(const std::vector<runner::ScriptEvent>& events) {
  for (const runner::ScriptEvent& ev : events) {
    int64_t at = hl::MsToNs(ev.ms);
    switch (ev.verb) {
      case runner::Verb::Move:
        hl::At(at, [x = ev.x, y = ev.y] { hl::MoveMouse(x, y); });
        break;
      case runner::Verb::Down:
        // The mask is read when the callback runs, not when it is scheduled, so buttons combine:
        // left (1) and then right (2) gives 3, and releasing left leaves 2.
        hl::At(at, [b = ev.button] { hl::SetButtons(hl::Buttons() | b); });
        break;
      case runner::Verb::Up:
        hl::At(at, [b = ev.button] { hl::SetButtons(hl::Buttons() & ~b); });
        break;
      case runner::Verb::Click:
        // The pointer moves before the button goes down, so the press falls on the new place. The
        // release is a callback of its own 100 ms later: a click at 2000 lets go at 2100, and an
        // event at 2050 finds the button still held.
        hl::At(at, [x = ev.x, y = ev.y] {
          hl::MoveMouse(x, y);
          hl::SetButtons(hl::Buttons() | 1);
        });
        hl::At(at + hl::MsToNs(100), [] { hl::SetButtons(hl::Buttons() & ~1); });
        break;
      case runner::Verb::Key:
      case runner::Verb::Type:
        // Keys go 10 ms apart: typing "abc" at 1000 presses at 1000, 1010 and 1020. A single key
        // has only the first step. An event on the next script line can fall between them if its
        // time is that close.
        for (size_t i = 0; i < ev.keys.size(); ++i)
          hl::At(at + hl::MsToNs(10 * static_cast<int64_t>(i)), [k = ev.keys[i]] { hl::PressKey(k); });
        break;
      case runner::Verb::Snap:
        hl::Watch(at, [path = ev.text] { runner::Snap(path); });
        break;
      case runner::Verb::Close:
        hl::At(at, [] { hl::Close(); });
        break;
    }
  }
}

}  // namespace

// Checks the options and script, readies the machine, hangs the callbacks on it, runs the game and
// turns the outcome into the exit status. Callbacks are set after hl::Reset and before hl::Run,
// and they hold references to locals of this function, which therefore have to live until the run
// is over.
int main(int argc, char** argv) {
  platform::SetProgramName(Name);
  Options opt;
  if (const std::string error = ParseOptions(argc, argv, opt); !error.empty()) {
    std::cerr << Name << ": " << error << "\nTry 'plantguard-headless --help'.\n";
    return 2;
  }
  if (opt.help) {
    Help();
    return 0;
  }
  // Parsed before the trace is opened, so a malformed script does not cost the user an existing
  // trace file.
  std::vector<runner::ScriptEvent> events;
  if (!opt.script.empty()) {
    std::string error;
    if (!runner::ParseScript(opt.script, events, error)) {
      std::cerr << Name << ": " << error << "\n";
      return 2;
    }
  }
  std::ofstream trace;
  if (!opt.trace.empty()) {
    // Opening empties the file at once, and a path that cannot be written ends the program before
    // the game runs, not after. Binary mode keeps each line end a single '\n' on every platform.
    trace.open(opt.trace, std::ios::binary | std::ios::trunc);
    if (!trace) {
      std::cerr << "plantguard-headless: cannot write " << opt.trace << "\n";
      return 2;
    }
  }

  hl::Config config;
  config.dataDir = opt.dataDir;
  // The search runs only without --data; a directory given there goes to the machine as it stands.
  if (config.dataDir.empty()) {
    platform::DataSearch search =
        platform::FindDataDirectory(std::getenv("PLANTGUARD_DATA"), platform::ExecutableDirectory());
    if (!search.found) {
      std::cerr << Name << ": " << search.message << "\n";
      return 2;
    }
    config.dataDir = search.dir;
  }
  config.seed = opt.seed;
  // -1 stands for no limit. --until wins over the defaults; without it the bot and a replay run
  // unlimited, while a script or no driver at all stops at 600000 ms.
  int64_t untilMs = opt.untilMs.value_or(opt.bot || !opt.replay.empty() ? -1 : 600000);
  config.untilNs = untilMs < 0 ? -1 : hl::MsToNs(untilMs);
  hl::Reset(config);
  ResetProgramState();
  platform::SetLanguage(opt.lang);
  // Also written by the --to callback during the run and read again after it, so it has to stay in
  // this scope.
  std::string error;
  // At most one of the two starts, since ParseOptions refuses --replay together with --record.
  if ((!opt.replay.empty() && !platform::ReplayStart(opt.replay, error)) ||
      (!opt.record.empty() && !platform::RecordStart(opt.record, error))) {
    std::cerr << Name << ": " << error << "\n";
    return 2;
  }
  Schedule(events);
  for (const auto& [ms, path] : opt.snaps) hl::Watch(hl::MsToNs(ms), [path = path] { runner::Snap(path); });
  // Declared outside the branch because the callbacks set there refer to it while the game runs.
  runner::GifClip clip;
  if (!opt.gif.empty()) {
    if (!clip.Open(opt.gif, static_cast<int>(opt.scale.value_or(2)), error)) {
      std::cerr << Name << ": " << error << "\n";
      return 2;
    }
    // The clip starts and ends as snaps at those times would see the screen.
    hl::Watch(hl::MsToNs(opt.fromMs.value_or(0)), [&] { clip.Start(hl::NowNs()); });
    if (opt.toMs) hl::Watch(hl::MsToNs(*opt.toMs), [&] { clip.Finish(hl::NowNs(), error); });
    hl::OnTimePassing([&] { clip.Sample(hl::NowNs()); });
  }

  runner::Bot bot;
  // The trace line is written before the bot acts, so it shows the page as the bot found it.
  hl::OnPageShown([&] {
    if (trace.is_open()) trace << runner::TraceLine() << '\n';
    if (opt.bot) bot.OnPage();
  });
  if (opt.bot) hl::OnInputWait([&] { bot.OnInputWait(); });

  hl::Outcome out = hl::Run(RunProgram);
  platform::RecordStop();
  trace.close();
  // The clip is closed at the end of the run if it had started. No frames means the run never
  // reached its start, as with --from 9000 in a run that ends at 5000 ms, and that message
  // replaces any earlier one. A clip error returns 2 in place of the game's own code and leaves
  // out the closing "exit" or "stopped" line.
  if (!opt.gif.empty()) {
    if (clip.Started()) clip.Finish(out.ns, error);
    if (clip.Frames() == 0) error = "the run ended before the clip's start";
    if (!error.empty()) {
      std::cerr << Name << ": " << opt.gif << ": " << error << "\n";
      return 2;
    }
  }
  // The summary and the game's message go to stderr, which leaves the result as the last line on
  // stdout.
  if (opt.bot) std::cerr << bot.Summary() << "\n";
  // Whole milliseconds, rounded down: 1999999 ns prints as 1.
  int64_t ms = out.ns / 1000000;
  if (out.exited) {
    if (!out.message.empty()) std::cerr << Name << ": " << out.message << "\n";
    std::cout << "exit " << out.code << " at " << ms << " ms, " << out.pages << " pages\n";
    return out.code;
  }
  std::cout << "stopped at " << ms << " ms, " << out.pages << " pages\n";
  return 124;
}
