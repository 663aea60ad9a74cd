// Recording and replay: a replay gives the program the answers it had, at the
// same machine times; equal answers pack; a damaged recording ends with the
// file, the byte and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/random.h"
#include "platform/record.h"
#include "support/headless_fixture.h"

namespace hl = platform::headless;
using namespace platform;

namespace {

MouseRegisters Status() {
  MouseRegisters r;
  r.ax = 3;
  MouseInterrupt(r);
  return r;
}

// Every kind of read, with waits on the clock, on a button and on a key; each
// answer is logged with the machine time at which the program got it.
void Reads(std::vector<std::string>& log) {
  auto note = [&](const std::string& what) { log.push_back(what + " at " + std::to_string(hl::NowNs())); };
  Randomize();
  note("seed " + std::to_string(RandSeed()));
  for (int i = 0; i < 4; ++i) note("hundredths " + std::to_string(TimeHundredths()));
  MouseRegisters r;
  do r = Status();
  while (r.bx == 0);
  note("mouse " + std::to_string(r.cx) + "," + std::to_string(r.dx) + "," + std::to_string(r.bx));
  note(std::string("key waiting ") + (BiosKeyAvailable() ? "yes" : "no"));
  note("key " + std::to_string(BiosReadKey()));
  note("hundredths " + std::to_string(TimeHundredths()));
}

void ScheduleInput() {
  hl::At(hl::MsToNs(130), [] { hl::MoveMouse(30, 40); });
  hl::At(hl::MsToNs(301), [] { hl::SetButtons(1); });
  hl::At(hl::MsToNs(777), [] { hl::PressKey(0x1E61); });
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordTest : public HeadlessTest {
 protected:
  void TearDown() override {
    RecordStop();
    std::filesystem::remove(path_);
  }

  // Records the program's run from a fresh machine; the file's bytes.
  std::vector<uint8_t> RecordRun(const std::function<void()>& program) {
    hl::Config config;
    config.seed = 4242;
    hl::Reset(config);
    std::string error;
    EXPECT_TRUE(RecordStart(path_.string(), error)) << error;
    ScheduleInput();
    hl::Run(program);
    RecordStop();
    return ReadFile(path_);
  }

  const std::filesystem::path path_ =
      std::filesystem::temp_directory_path() / ("pg_record_test_" + std::to_string(getpid()) + ".pgr");
};

TEST_F(RecordTest, ReplayGivesTheSameAnswersAtTheSameTimes) {
  std::vector<std::string> recorded, replayed;
  std::vector<uint8_t> bytes = RecordRun([&] { Reads(recorded); });
  ASSERT_EQ(recorded.size(), 9u);

  // A fresh machine with another seed and no input at all.
  hl::Reset();
  std::string error;
  ASSERT_TRUE(ReplayStartBytes("rec", bytes, error)) << error;
  hl::Outcome out = hl::Run([&] { Reads(replayed); });
  EXPECT_TRUE(out.exited) << out.message;
  EXPECT_EQ(replayed, recorded);
}

TEST_F(RecordTest, ARecordingThatEndsFirstStopsTheRun) {
  std::vector<std::string> log;
  std::vector<uint8_t> bytes = RecordRun([&] { Reads(log); });
  hl::Reset();
  std::string error;
  ASSERT_TRUE(ReplayStartBytes("rec", bytes, error)) << error;
  hl::Outcome out = hl::Run([&] {
    Reads(log);
    TimeHundredths();
  });
  EXPECT_FALSE(out.exited) << "the machine stops the run, as when a script runs out";
  EXPECT_EQ(out.message, "the recording ended");
}

TEST_F(RecordTest, EqualAnswersInARowAreOneEntry) {
  // Clock reads with other activity between them see the same tick again.
  auto sameTick = [](int reads) {
    return [reads] {
      for (int i = 0; i < reads; ++i) {
        TimeHundredths();
        NoteActivity();
      }
    };
  };
  size_t few = RecordRun(sameTick(40)).size();
  size_t many = RecordRun(sameTick(100000)).size();
  EXPECT_LE(many, few + 3) << "100000 reads of one tick take a count, not an entry each";
  // A wait on the clock reads one tick more each time: one entry too (within
  // the second between two flushes, which cut a run).
  size_t shortWait = RecordRun([] { for (int i = 0; i < 3; ++i) TimeHundredths(); }).size();
  size_t longWait = RecordRun([] { for (int i = 0; i < 18; ++i) TimeHundredths(); }).size();
  EXPECT_EQ(longWait, shortWait);
}

// Header: magic, format 1, version "t", seed 7, start ticks 1000.
std::vector<uint8_t> Header() {
  return {'P', 'G', 'R', 'E', 'C', '\r', '\n', 0x1A, 1, 1, 't', 7, 0, 0, 0, 0xE8, 0x03, 0, 0};
}
constexpr size_t H = 19;

// Clock one tick on, mouse at 10,5 with no button, no key waiting, key 'a'.
std::vector<uint8_t> Body() { return {0x01, 0x01, 0x02, 80, 10, 0x03, 0x05, 0x61}; }

void FourReads() {
  TimeHundredths();
  Status();
  BiosKeyAvailable();
  BiosReadKey();
}

TEST_F(RecordTest, DamagedRecordingsNameTheFileTheByteAndTheFault) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;  // the one message; empty for a recording that plays
  };
  auto with = [](std::vector<uint8_t> body) {
    std::vector<uint8_t> all = Header();
    all.insert(all.end(), body.begin(), body.end());
    return all;
  };
  auto changed = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> all = with(Body());
    all[at] = value;
    return all;
  };
  auto cut = [&](size_t size) {
    std::vector<uint8_t> all = with(Body());
    all.resize(size);
    return all;
  };
  const Case cases[] = {
      {"sound", with(Body()), ""},
      {"empty file", {}, "rec: byte 0: not a Plant Guard recording"},
      {"wrong magic", changed(1, 'X'), "rec: byte 0: not a Plant Guard recording"},
      {"newer format", changed(8, 2), "rec: byte 8: made by a newer Plant Guard (format 2; this one reads up to 1)"},
      {"format 0", changed(8, 0), "rec: byte 8: format version 0 is not a recording format"},
      {"header cut in the seed", cut(13), "rec: byte 10: the header is cut short"},
      {"version text too long", changed(9, 200), "rec: byte 9: the game's version is garbled"},
      {"entry cut short", cut(H + 7), "rec: byte 25: an entry cut short or garbled"},
      {"mouse entry cut short", cut(H + 4), "rec: byte 21: an entry cut short or garbled"},
      {"unknown kind", changed(H + 5, 0x07), "rec: byte 24: an entry of unknown kind 7"},
      {"kind 0", changed(H, 0x00), "rec: byte 19: an entry of unknown kind 0"},
      {"an answer the program did not ask for", changed(H, 0x03),
       "rec: byte 19: the program asks for a clock read here, but the recording holds a look at the keyboard"},
      {"a key where the keyboard is looked at", with({0x01, 0x01, 0x02, 80, 10, 0x05, 0x61}),
       "rec: byte 24: the program asks for a look at the keyboard here, but the recording holds a key taken"},
      {"count never finished", with({0xF9}), "rec: byte 19: an entry cut short or garbled"},
      {"number without end", with({0x01, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
       "rec: byte 19: an entry cut short or garbled"},
      {"clock past the largest tick", with({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
       "rec: byte 19: a clock past the largest tick count"},
      {"key code wider than 16 bits", with({0x01, 0x01, 0x02, 80, 10, 0x03, 0x05, 0x80, 0x80, 0x04}),
       "rec: byte 25: an entry cut short or garbled"},
      {"pointer left of the range", with({0x01, 0x01, 0x02, 9 << 2, 10, 0x03, 0x05, 0x61}),
       "rec: byte 21: a mouse status the driver cannot give"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hl::Reset();
    std::string error;
    bool started = ReplayStartBytes("rec", c.bytes, error);
    if (!started) {
      EXPECT_EQ(error, c.error) << "the header is refused before the program runs";
      continue;
    }
    hl::Outcome out = hl::Run(FourReads);
    EXPECT_TRUE(out.exited);
    if (*c.error == '\0') {
      EXPECT_EQ(out.code, 0) << out.message;
    } else {
      EXPECT_EQ(out.code, 2) << "a damaged recording ends the program with status 2";
      EXPECT_EQ(out.message, c.error);
    }
  }
}

}  // namespace
