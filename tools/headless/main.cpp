// plantguard-headless: runs the unchanged program on the headless machine,
// driven by a script or by the built-in player, and writes traces and snaps.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "bot.h"
#include "game/editions.h"
#include "game/program.h"
#include "gif_clip.h"
#include "host/common/data_search.h"
#include "host/headless/headless.h"
#include "pc/language.h"
#include "pc/record.h"
#include "script.h"
#include "snap.h"
#include "trace.h"

namespace hl = platform::headless;

namespace {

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
  int64_t fromMs = 0;
  std::optional<int64_t> toMs;
  int64_t scale = 2;
  bool help = false;
};

void Usage(std::ostream& out) {
  out << "usage: plantguard-headless [--data DIR] [--lang cs|en] [--seed N] [--script FILE | --bot | --replay FILE]\n"
         "                          [--record FILE] [--trace FILE] [--snap MS:FILE]... [--until MS]\n"
         "                          [--gif OUT.gif [--from MS] [--to MS] [--scale N]]\n";
}

void Help() {
  Usage(std::cout);
  std::cout << "\nRuns the game on a machine of its own whose clock is virtual, driven by a script, the\n"
               "built-in player or a recording. Times (MS) are virtual milliseconds since the start.\n\n"
               "  --data DIR       where images/ and fonts/ are (default: looked for as the game does)\n"
               "  --lang cs|en     the edition's language (default: Czech; a replay takes its recording's)\n"
               "  --seed N         the random seed (default: the fixed start time of day)\n"
               "  --script FILE    scheduled input, one \"MS VERB ARGS\" a line\n"
               "  --bot            the built-in player plays the whole game\n"
               "  --replay FILE    plays a recording made with --record again\n"
               "  --record FILE    records the run's input and seed\n"
               "  --trace FILE     one JSON line of the game's state for each page shown\n"
               "  --snap MS:FILE   a PNG of the screen at MS (any number of them)\n"
               "  --until MS       stops at MS (default 600000 with a script, no limit otherwise)\n"
               "  --gif OUT.gif    the screen as an animated GIF from --from MS (default 0) to --to MS\n"
               "                   (default: the end), --scale N times its size (1 to 8, default 2)\n"
               "  --help           shows this text\n\n"
               "The last line printed says how the run ended: \"exit CODE at MS ms, N pages\", with the\n"
               "game's exit code as the status, or \"stopped at MS ms, N pages\" with status 124.\n";
}

bool ParseNumber(const char* text, int64_t& value) {
  try {
    size_t used = 0;
    value = std::stoll(text, &used);
    return used == std::string(text).size() && value >= 0;
  } catch (...) {
    return false;
  }
}

bool ParseOptions(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    int64_t n = 0;
    if (arg == "--help") {
      opt.help = true;
    } else if (arg == "--bot") {
      opt.bot = true;
    } else if (arg == "--data" && (v = value())) {
      opt.dataDir = v;
    } else if (arg == "--script" && (v = value())) {
      opt.script = v;
    } else if (arg == "--trace" && (v = value())) {
      opt.trace = v;
    } else if (arg == "--lang" && (v = value()) && FindEdition(v) != nullptr) {
      opt.lang = v;
    } else if (arg == "--seed" && (v = value()) && ParseNumber(v, n) && n <= 0xFFFFFFFF) {
      opt.seed = static_cast<uint32_t>(n);
    } else if (arg == "--until" && (v = value()) && ParseNumber(v, n)) {
      opt.untilMs = n;
    } else if (arg == "--record" && (v = value())) {
      opt.record = v;
    } else if (arg == "--gif" && (v = value())) {
      opt.gif = v;
    } else if (arg == "--from" && (v = value()) && ParseNumber(v, n)) {
      opt.fromMs = n;
    } else if (arg == "--to" && (v = value()) && ParseNumber(v, n)) {
      opt.toMs = n;
    } else if (arg == "--scale" && (v = value()) && ParseNumber(v, n) && n >= 1 && n <= 8) {
      opt.scale = n;
    } else if (arg == "--replay" && (v = value())) {
      opt.replay = v;
    } else if (arg == "--snap" && (v = value()) && std::strchr(v, ':') != nullptr &&
               ParseNumber(std::string(v, std::strchr(v, ':')).c_str(), n) && std::strchr(v, ':')[1] != '\0') {
      opt.snaps.emplace_back(n, std::strchr(v, ':') + 1);
    } else {
      std::cerr << "plantguard-headless: bad option " << arg << "\n";
      return false;
    }
  }
  if (opt.help) return true;
  if (opt.bot + !opt.script.empty() + !opt.replay.empty() > 1) {
    std::cerr << "plantguard-headless: --bot, --script and --replay exclude each other\n";
    return false;
  }
  if (opt.toMs && *opt.toMs <= opt.fromMs) {
    std::cerr << "plantguard-headless: --to must come after --from\n";
    return false;
  }
  if (!opt.replay.empty() && (opt.seed || !opt.record.empty() || !opt.lang.empty())) {
    std::cerr << "plantguard-headless: a replay takes its seed and language from the recording and records nothing\n";
    return false;
  }
  return true;
}

void Schedule(const std::vector<runner::ScriptEvent>& events) {
  for (const runner::ScriptEvent& ev : events) {
    int64_t at = hl::MsToNs(ev.ms);
    switch (ev.verb) {
      case runner::Verb::Move:
        hl::At(at, [x = ev.x, y = ev.y] { hl::MoveMouse(x, y); });
        break;
      case runner::Verb::Down:
        hl::At(at, [b = ev.button] { hl::SetButtons(hl::Buttons() | b); });
        break;
      case runner::Verb::Up:
        hl::At(at, [b = ev.button] { hl::SetButtons(hl::Buttons() & ~b); });
        break;
      case runner::Verb::Click:
        hl::At(at, [x = ev.x, y = ev.y] {
          hl::MoveMouse(x, y);
          hl::SetButtons(hl::Buttons() | 1);
        });
        hl::At(at + hl::MsToNs(100), [] { hl::SetButtons(hl::Buttons() & ~1); });
        break;
      case runner::Verb::Key:
      case runner::Verb::Type:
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

int main(int argc, char** argv) {
  Options opt;
  if (!ParseOptions(argc, argv, opt)) {
    Usage(std::cerr);
    return 2;
  }
  if (opt.help) {
    Help();
    return 0;
  }
  std::vector<runner::ScriptEvent> events;
  if (!opt.script.empty()) {
    std::string error;
    if (!runner::ParseScript(opt.script, events, error)) {
      std::cerr << "plantguard-headless: " << error << "\n";
      return 2;
    }
  }
  std::ofstream trace;
  if (!opt.trace.empty()) {
    trace.open(opt.trace, std::ios::binary | std::ios::trunc);
    if (!trace) {
      std::cerr << "plantguard-headless: cannot write " << opt.trace << "\n";
      return 2;
    }
  }

  hl::Config config;
  config.dataDir = opt.dataDir;
  if (config.dataDir.empty()) {
    platform::DataSearch search =
        platform::FindDataDirectory(std::getenv("PLANTGUARD_DATA"), platform::ExecutableDirectory());
    if (!search.found) {
      std::cerr << search.message << "\n";
      return 2;
    }
    config.dataDir = search.dir;
  }
  config.seed = opt.seed;
  int64_t untilMs = opt.untilMs.value_or(opt.bot || !opt.replay.empty() ? -1 : 600000);
  config.untilNs = untilMs < 0 ? -1 : hl::MsToNs(untilMs);
  hl::Reset(config);
  ResetProgramState();
  platform::SetLanguage(opt.lang);
  std::string error;
  if ((!opt.replay.empty() && !platform::ReplayStart(opt.replay, error)) ||
      (!opt.record.empty() && !platform::RecordStart(opt.record, error))) {
    std::cerr << "plantguard-headless: " << error << "\n";
    return 2;
  }
  Schedule(events);
  for (const auto& [ms, path] : opt.snaps) hl::Watch(hl::MsToNs(ms), [path = path] { runner::Snap(path); });
  runner::GifClip clip;
  if (!opt.gif.empty()) {
    if (!clip.Open(opt.gif, static_cast<int>(opt.scale), error)) {
      std::cerr << "plantguard-headless: " << error << "\n";
      return 2;
    }
    // The clip starts and ends as snaps at those times would see the screen.
    hl::Watch(hl::MsToNs(opt.fromMs), [&] { clip.Start(hl::NowNs()); });
    if (opt.toMs) hl::Watch(hl::MsToNs(*opt.toMs), [&] { clip.Finish(hl::NowNs(), error); });
    hl::OnTimePassing([&] { clip.Sample(hl::NowNs()); });
  }

  runner::Bot bot;
  hl::OnPageShown([&] {
    if (trace.is_open()) trace << runner::TraceLine() << '\n';
    if (opt.bot) bot.OnPage();
  });
  if (opt.bot) hl::OnInputWait([&] { bot.OnInputWait(); });

  hl::Outcome out = hl::Run(RunProgram);
  platform::RecordStop();
  trace.close();
  if (!opt.gif.empty()) {
    if (clip.Started()) clip.Finish(out.ns, error);
    if (clip.Frames() == 0) error = "the run ended before the clip's start";
    if (!error.empty()) {
      std::cerr << "plantguard-headless: " << opt.gif << ": " << error << "\n";
      return 2;
    }
  }
  if (opt.bot) std::cerr << bot.Summary() << "\n";
  int64_t ms = out.ns / 1000000;
  if (out.exited) {
    if (!out.message.empty()) std::cerr << out.message << "\n";
    std::cout << "exit " << out.code << " at " << ms << " ms, " << out.pages << " pages\n";
    return out.code;
  }
  std::cout << "stopped at " << ms << " ms, " << out.pages << " pages\n";
  return 124;
}
