// The recording reader on arbitrary bytes, then a round trip. First the input
// is replayed to a program that reads the clock, the mouse and the keyboard
// as the game does (waiting on a held right button and on taken keys): the
// run must end by the program's end, by the recording running out, at the
// recorded run's end as its end mark says, or by one message "input: byte N:
// ..." with N inside the input and exit code 2. Then the input drives a
// recorded run as scheduled input (4 bytes an event: delay in ms, what, x,
// y), and the replay of that recording must give the program every answer it
// had, at the same machine times, and end as the run did, at the same moment.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/random.h"
#include "pc/record.h"

namespace hl = platform::headless;

namespace {

void Program(std::vector<int64_t>& log) {
  auto note = [&](int64_t value) {
    log.push_back(value);
    log.push_back(hl::NowNs());
  };
  platform::Randomize();
  note(platform::RandSeed());
  for (int frame = 0; frame < 100; ++frame) {
    // Two reads in a row: the second waits for the next tick.
    note(platform::TimeHundredths());
    note(platform::TimeHundredths());
    platform::MouseRegisters r;
    r.ax = 3;
    platform::MouseInterrupt(r);
    note(r.cx << 16 | r.dx << 2 | r.bx);
    while (r.bx == 2) {
      r.ax = 3;
      platform::MouseInterrupt(r);
    }
    if (platform::BiosKeyAvailable()) note(platform::BiosReadKey());
    if (r.bx == 3) note(platform::BiosReadKey());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<int64_t> log;
  std::string error;
  hl::Outcome out = fuzz::RunOnFreshMachine([&] {
    if (!platform::ReplayStartBytes("input", std::vector<uint8_t>(data, data + size), error)) return;
    Program(log);
  });
  const bool endMark = out.message.rfind("the recorded run ended here: ", 0) == 0;
  if (!error.empty()) {
    fuzz::Check(error.rfind("input: byte ", 0) == 0, "a refused header without the file and byte");
  } else if (endMark || out.message == "the recorded run was cut off here") {
    fuzz::Check(out.exited == endMark, "an end mark's run ended otherwise than it says");
  } else if (out.exited && out.code == 2) {
    size_t at = std::stoul(out.message.substr(std::string("input: byte ").size()));
    fuzz::Check(out.message.rfind("input: byte ", 0) == 0 && at < size, "a damaged entry named outside the input");
  } else {
    fuzz::Check((out.exited && out.code == 0) || out.message == "the recording ended", "a replay ended otherwise");
  }

  const std::string path = fuzz::DataDir() + "/run.pgr";
  std::vector<int64_t> recorded, replayed;
  fuzz::Input in{data, size};
  out = fuzz::RunOnFreshMachine([&] {
    if (!platform::RecordStart(path, error)) fuzz::Fail("cannot record: " + error);
    int64_t at = 0;
    while (in.at < in.size) {
      at += hl::MsToNs(in.Byte());
      uint8_t what = in.Byte(), x = in.Byte(), y = in.Byte();
      hl::At(at, [=] {
        if (what < 128) hl::MoveMouse(x + what, y);
        else if (what < 192) hl::SetButtons(what & 3);
        else hl::PressKey(static_cast<uint16_t>(x << 8 | y));
      });
    }
    Program(recorded);
  });
  platform::RecordStop();
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  hl::Outcome again = fuzz::RunOnFreshMachine([&] {
    if (!platform::ReplayStartBytes("run.pgr", bytes, error)) fuzz::Fail("own recording refused: " + error);
    Program(replayed);
  });
  fuzz::Check(again.exited == out.exited && again.code == out.code, "the replay ended otherwise than the run");
  fuzz::Check(again.ns == out.ns, "the replay ended at another moment than the run");
  fuzz::Check(replayed == recorded, "the replay gave other answers or times than the run had");
  return 0;
}
