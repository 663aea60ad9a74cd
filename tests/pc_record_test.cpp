// Recording and replay: a replay gives the program the answers it had, at the
// same machine times, and ends where its run ended; equal answers pack; a
// damaged recording ends with the file, the byte and what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/common/around.h"
#include "host/headless/headless.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/language.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/poll.h"
#include "pc/process.h"
#include "pc/random.h"
#include "pc/record.h"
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
  std::vector<uint8_t> RecordRun(const std::function<void()>& program, hl::Config config = {},
                                 hl::Outcome* outcome = nullptr) {
    config.seed = 4242;
    hl::Reset(config);
    std::string error;
    EXPECT_TRUE(RecordStart(path_.string(), error)) << error;
    ScheduleInput();
    hl::Outcome out = hl::Run(program);
    if (outcome != nullptr) *outcome = out;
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

// The language follows the game's version in the header, and a replay takes
// it from there; a recording without one (as every older one) replays the
// game as specified, whatever language was set before.
TEST_F(RecordTest, ARecordingKeepsItsLanguage) {
  for (const char* language : {"en", ""}) {
    SCOPED_TRACE(language);
    std::vector<std::string> log;
    SetLanguage(language);
    const std::vector<uint8_t> bytes = RecordRun([&] { Reads(log); });
    ASSERT_GT(bytes.size(), 10u);
    const std::string version(bytes.begin() + 10, bytes.begin() + 10 + bytes[9]);
    EXPECT_EQ(version.find(' ') == std::string::npos, *language == 0) << version;
    SetLanguage("cs");
    hl::Reset();
    std::string error;
    ASSERT_TRUE(ReplayStartBytes("rec", bytes, error)) << error;
    EXPECT_EQ(Language(), language);
  }
  SetLanguage("");
}

TEST_F(RecordTest, AProgramAskingPastItsRunsEndEndsAsTheRunDid) {
  std::vector<std::string> log;
  hl::Outcome recorded;
  std::vector<uint8_t> bytes = RecordRun([&] { Reads(log); }, {}, &recorded);
  hl::Reset();
  std::string error;
  ASSERT_TRUE(ReplayStartBytes("rec", bytes, error)) << error;
  hl::Outcome out = hl::Run([&] {
    Reads(log);
    TimeHundredths();
  });
  EXPECT_TRUE(out.exited);
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.ns, recorded.ns) << "the replay waits for the moment the run ended";
  EXPECT_EQ(out.message, "the recorded run ended here: the player quit from the menu");
}

TEST_F(RecordTest, ARecordingWithoutAnEndMarkStopsTheRunAtItsLastAnswer) {
  // A crash: the file is left as last flushed, with no end mark.
  std::vector<std::string> log;
  std::vector<uint8_t> bytes = RecordRun([&] {
    Reads(log);
    RecordStop();
  });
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

// A crash: the recorder is never stopped, so the file holds what its last
// flush wrote. Its bytes taken mid-run replay every answer up to that flush
// (one at least each second of the machine's time) and end as a recording
// that ran out, never as a damaged one.
TEST_F(RecordTest, ARecordingCutByACrashKeepsWhatWasPlayed) {
  constexpr int64_t CrashMs = 3500;
  struct Answer {
    std::string what;
    int64_t ns;
    bool operator==(const Answer&) const = default;
  };
  // Six seconds of clock reads and mouse statuses, one of each a refresh, the
  // pointer moving all along.
  auto program = [](std::vector<Answer>& log) {
    return [&log] {
      for (int x = 0; x < 300; ++x) hl::At(hl::MsToNs(20 * x + 5), [x] { hl::MoveMouse(x, 100 + x % 50); });
      while (hl::NowNs() < hl::MsToNs(6000)) {
        log.push_back({"hundredths " + std::to_string(TimeHundredths()), hl::NowNs()});
        MouseRegisters r = Status();
        log.push_back({"mouse " + std::to_string(r.cx) + "," + std::to_string(r.dx), hl::NowNs()});
        MachineWaitRefresh();
      }
    };
  };
  std::vector<Answer> played, replayed;
  std::vector<uint8_t> cut;
  hl::Reset();
  std::string error;
  ASSERT_TRUE(RecordStart(path_.string(), error)) << error;
  hl::At(hl::MsToNs(CrashMs), [&] { cut = ReadFile(path_); });
  hl::Run(program(played));
  ASSERT_FALSE(cut.empty()) << "the header is written at the start";

  hl::Reset();
  ASSERT_TRUE(ReplayStartBytes("crashed", cut, error)) << error;
  hl::Outcome out = hl::Run(program(replayed));
  EXPECT_FALSE(out.exited) << "ended as " << out.code << ": " << out.message;
  EXPECT_EQ(out.message, "the recording ended");
  ASSERT_LE(replayed.size(), played.size());
  EXPECT_TRUE(std::equal(replayed.begin(), replayed.end(), played.begin())) << "the replay gives what was played";
  const auto kept = std::count_if(played.begin(), played.end(),
                                  [](const Answer& a) { return a.ns < hl::MsToNs(CrashMs - 1000); });
  EXPECT_GE(replayed.size(), static_cast<size_t>(kept)) << "the answers of the last second before the crash at most are lost";
}

// A save in the middle of a game, while the program polls the mouse (one run
// of equal answers, cut by the save): it replays to its moment as a run cut
// off there, and the recording goes on whole.
TEST_F(RecordTest, ARecordingSavedSoFarReplaysToItsMomentAsARunCutOff) {
  std::vector<uint8_t> soFar;
  std::string error;
  std::vector<std::string> recorded;
  std::vector<uint8_t> whole = RecordRun([&] {
    hl::At(hl::MsToNs(200), [&] { EXPECT_TRUE(RecordSoFar(soFar, error)) << error; });
    Reads(recorded);
  });
  ASSERT_FALSE(soFar.empty());
  EXPECT_FALSE(RecordSoFar(soFar, error)) << "nothing is recorded once the run has ended";

  struct Case {
    const char* name;
    const std::vector<uint8_t>& bytes;
    size_t answers;  // of the recorded run's log
    bool exited;
    int64_t ns;
    const char* message;
  };
  const Case cases[] = {
      {"saved at 200 ms", soFar, 5, false, hl::MsToNs(200), "the recorded run was cut off here"},
      {"the whole recording", whole, recorded.size(), true, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hl::Reset();
    ASSERT_TRUE(ReplayStartBytes("rec", c.bytes, error)) << error;
    std::vector<std::string> replayed;
    hl::Outcome out = hl::Run([&] { Reads(replayed); });
    EXPECT_EQ(replayed, std::vector<std::string>(recorded.begin(), recorded.begin() + c.answers));
    EXPECT_EQ(out.exited, c.exited);
    EXPECT_EQ(out.message, c.message);
    if (c.ns >= 0) {
      EXPECT_EQ(out.ns, c.ns) << "the replay stops at the moment of the save";
    }
  }
}

// Reads a little, then shows pages without asking the machine anything, as
// the failure screen shakes in, then reads again and ends.
void ReadsThenAnimation() {
  TimeHundredths();
  Status();
  for (int page = 0; page < 200; ++page) MachineWaitRefresh();
  TimeHundredths();
  Halt(3);
}

TEST_F(RecordTest, AReplayEndsAtTheMomentAndOnThePageItsRunEnded) {
  struct Case {
    const char* name;
    std::function<void()> end;  // scheduled at 500 ms, in the animation
    int64_t untilMs;
    const char* message;  // the replay's
  };
  const Case cases[] = {
      {"the window closed", [] { hl::Close(); }, -1, "the recorded run ended here: the player closed the window"},
      {"cut off by the machine's time limit", nullptr, 500, "the recorded run was cut off here"},
      {"the program's own exit", nullptr, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hl::Config config;
    config.untilNs = c.untilMs < 0 ? -1 : hl::MsToNs(c.untilMs);
    hl::Outcome recorded;
    std::vector<uint8_t> bytes = RecordRun(
        [&] {
          if (c.end) hl::At(hl::MsToNs(500), c.end);
          ReadsThenAnimation();
        },
        config, &recorded);
    hl::Reset();
    std::string error;
    ASSERT_TRUE(ReplayStartBytes("rec", bytes, error)) << error;
    hl::Outcome replayed = hl::Run(ReadsThenAnimation);
    EXPECT_EQ(replayed.exited, recorded.exited);
    EXPECT_EQ(replayed.code, recorded.code);
    EXPECT_EQ(replayed.ns, recorded.ns) << "the same moment";
    EXPECT_EQ(replayed.pages, recorded.pages) << "the same last page";
    if (*c.message != '\0') {
      EXPECT_EQ(replayed.message, c.message);
    }
  }
}

TEST_F(RecordTest, EqualAnswersInARowAreOneEntry) {
  // The answers' bytes alone: the end mark's time grows with the run.
  auto answerBytes = [&](const std::function<void()>& program) {
    return RecordRun([&] {
             program();
             RecordStop();
           })
        .size();
  };
  // Clock reads with other activity between them see the same tick again.
  auto sameTick = [](int reads) {
    return [reads] {
      for (int i = 0; i < reads; ++i) {
        TimeHundredths();
        NoteActivity();
      }
    };
  };
  size_t few = answerBytes(sameTick(40));
  size_t many = answerBytes(sameTick(4000));
  EXPECT_LE(many, few + 1) << "4000 reads of one tick take a count, not an entry each";
  // A row longer than a reader takes is cut into entries of the longest.
  auto counts = [](const std::vector<uint8_t>& bytes) {
    size_t pos = 0, at = 0;
    RecordHeader header;
    RecordFault what;
    std::vector<uint64_t> list;
    EXPECT_TRUE(TakeRecordHeader(bytes, pos, header, at, what)) << RecordFaultText(what);
    RecordEntry entry;
    while (pos < bytes.size() && TakeRecordEntry(bytes, pos, header.format, entry, what)) list.push_back(entry.count);
    EXPECT_EQ(pos, bytes.size()) << RecordFaultText(what);
    return list;
  };
  std::vector<uint64_t> rows(24, MaxRecordRepeat);
  rows.push_back(100000 - 24 * MaxRecordRepeat);
  EXPECT_EQ(counts(RecordRun([&] {
              sameTick(100000)();
              RecordStop();
            })),
            rows);
  // A wait on the clock reads one tick more each time: one entry too (within
  // the second between two flushes, which cut a run).
  size_t shortWait = answerBytes([] { for (int i = 0; i < 3; ++i) TimeHundredths(); });
  size_t longWait = answerBytes([] { for (int i = 0; i < 18; ++i) TimeHundredths(); });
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

// The message is English on stderr; the host tells the player the same in
// their own words.
TEST_F(RecordTest, DamagedRecordingsNameTheFileTheByteAndTheFault) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;  // the one message; empty for a recording that plays
    const char* czech;  // the message in the Czech edition's words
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
  // Format 2: a clock read, the run's end, then more.
  auto ended = [&](std::vector<uint8_t> more) {
    std::vector<uint8_t> all = with({0x01, 0x01, 0x07, 2, 0, 0});
    all[8] = 2;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const Case cases[] = {
      {"sound", with(Body()), "", ""},
      {"empty file", {}, "rec: byte 0: not a Plant Guard recording", "rec: bajt 0: není to záznam hry Plant Guard"},
      {"wrong magic", changed(1, 'X'), "rec: byte 0: not a Plant Guard recording",
       "rec: bajt 0: není to záznam hry Plant Guard"},
      {"newer format", changed(8, 3), "rec: byte 8: made by a newer Plant Guard (format 3; this one reads up to 2)",
       "rec: bajt 8: záznam je z novější verze hry Plant Guard (formát 3; tato verze čte nejvýše formát 2)"},
      {"format 0", changed(8, 0), "rec: byte 8: format version 0 is not a recording format",
       "rec: bajt 8: verze formátu 0 není formát záznamu"},
      {"header cut in the seed", cut(13), "rec: byte 10: the header is cut short", "rec: bajt 10: hlavička je useknutá"},
      {"version text too long", changed(9, 200), "rec: byte 9: the game's version is garbled",
       "rec: bajt 9: verze hry je poškozená"},
      {"entry cut short", cut(H + 7), "rec: byte 25: an entry cut short or garbled",
       "rec: bajt 25: položka je useknutá nebo poškozená"},
      {"mouse entry cut short", cut(H + 4), "rec: byte 21: an entry cut short or garbled",
       "rec: bajt 21: položka je useknutá nebo poškozená"},
      {"an end mark in format 1: unknown kind", changed(H + 5, 0x07), "rec: byte 24: an entry of unknown kind 7",
       "rec: bajt 24: položka neznámého druhu 7"},
      {"kind 0", changed(H, 0x00), "rec: byte 19: an entry of unknown kind 0", "rec: bajt 19: položka neznámého druhu 0"},
      {"an answer the program did not ask for", changed(H, 0x03),
       "rec: byte 19: the program asks for a clock read here, but the recording holds a look at the keyboard",
       "rec: bajt 19: program tu očekává čtení hodin, ale záznam obsahuje dotaz na klávesnici"},
      {"a key where the keyboard is looked at", with({0x01, 0x01, 0x02, 80, 10, 0x05, 0x61}),
       "rec: byte 24: the program asks for a look at the keyboard here, but the recording holds a key taken",
       "rec: bajt 24: program tu očekává dotaz na klávesnici, ale záznam obsahuje přečtení klávesy"},
      {"a wait for input where the mouse is asked", with({0x01, 0x01, 0x06, 0x01}),
       "rec: byte 21: the program asks for a mouse status here, but the recording holds a wait for input",
       "rec: bajt 21: program tu očekává stav myši, ale záznam obsahuje čekání na vstup"},
      {"count never finished", with({0xF9}), "rec: byte 19: an entry cut short or garbled",
       "rec: bajt 19: položka je useknutá nebo poškozená"},
      {"number without end", with({0x01, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
       "rec: byte 19: an entry cut short or garbled", "rec: bajt 19: položka je useknutá nebo poškozená"},
      {"clock past the largest tick", with({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
       "rec: byte 19: a clock past the largest tick count", "rec: bajt 19: hodiny ukazují víc než nejvyšší možný počet tiků"},
      {"key code wider than 16 bits", with({0x01, 0x01, 0x02, 80, 10, 0x03, 0x05, 0x80, 0x80, 0x04}),
       "rec: byte 25: an entry cut short or garbled", "rec: bajt 25: položka je useknutá nebo poškozená"},
      {"pointer left of the range", with({0x01, 0x01, 0x02, 9 << 2, 10, 0x03, 0x05, 0x61}),
       "rec: byte 21: a mouse status the driver cannot give", "rec: bajt 21: stav myši, který ovladač nemůže hlásit"},
      {"pointer past what CX holds", with({0x01, 0x01, 0x02, 0x80, 0xC4, 0x13, 0x00, 0x03, 0x05, 0x61}),
       "rec: byte 21: a mouse position out of range", "rec: bajt 21: poloha myši mimo rozsah"},
      {"waits for input past any run", with({0x01, 0x01, 0x02, 80, 10, 0x03, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0x3F, 0x06, 0x02, 0x05, 0x61}),
       "rec: byte 35: a wait for input past any run's length",
       "rec: bajt 35: čekání na vstup delší, než může trvat jakákoli hra"},
      // A wait for a key: waits for input before it, each 1 ns, as many as an entry can hold.
      {"the longest row a run can give", with({0x01, 0x01, 0x02, 80, 10, 0x03, 0xFE, 0xE0, 0x1F, 0x01, 0x05, 0x61}), "",
       ""},
      {"one answer more than a run can give", with({0x01, 0x01, 0x02, 80, 10, 0x03, 0xFE, 0xE1, 0x1F, 0x01, 0x05, 0x61}),
       "rec: byte 25: one answer 4097 times in a row, more than a run can give (at most 4096)",
       "rec: bajt 25: jedna odpověď 4097krát za sebou, víc, než může hra dát (nejvýše 4096)"},
      {"2^32 + 31 waits of no time", with({0x01, 0x01, 0x02, 80, 10, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x05, 0x61}),
       "rec: byte 25: one answer 4294967327 times in a row, more than a run can give (at most 4096)",
       "rec: bajt 25: jedna odpověď 4294967327krát za sebou, víc, než může hra dát (nejvýše 4096)"},
      {"bytes after the end mark", ended({0x01, 0x01}), "rec: byte 25: bytes after the end of the run",
       "rec: bajt 25: bajty za koncem hry"},
  };
  // The fault as the host reads it, in both editions' words.
  auto saysInWords = [](const Case& c) {
    ReplayFault fault;
    ASSERT_TRUE(ReplayFailed(fault)) << "the recorder keeps the fault for the host";
    EXPECT_EQ(ReplayFaultText(fault), c.error);
    SetLanguage("en");
    EXPECT_EQ(ReplayFaultWords(fault), c.error) << "the English edition says what stderr says";
    SetLanguage("cs");
    EXPECT_EQ(ReplayFaultWords(fault), c.czech);
    SetLanguage("");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hl::Reset();
    std::string error;
    bool started = ReplayStartBytes("rec", c.bytes, error);
    if (!started) {
      EXPECT_EQ(error, c.error) << "the header is refused before the program runs";
      saysInWords(c);
      continue;
    }
    hl::Outcome out = hl::Run(FourReads);
    EXPECT_TRUE(out.exited);
    if (*c.error == '\0') {
      EXPECT_EQ(out.code, 0) << out.message;
      ReplayFault fault;
      EXPECT_FALSE(ReplayFailed(fault)) << ReplayFaultText(fault);
    } else {
      EXPECT_EQ(out.code, 2) << "a damaged recording ends the program with status 2";
      EXPECT_EQ(out.message, c.error);
      saysInWords(c);
    }
  }
}

TEST_F(RecordTest, EndMarksOfFormatTwo) {
  struct Case {
    const char* name;
    std::vector<uint8_t> end;  // after Body()
    const char* message;      // when the program asks a fifth answer
  };
  // Closed (2), code 0, at 1 s.
  const std::vector<uint8_t> closed = {0x07, 2, 0, 0x80, 0x94, 0xEB, 0xDC, 0x03};
  auto then = [&](std::vector<uint8_t> more) {
    std::vector<uint8_t> all = closed;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const Case cases[] = {
      {"the window closed at 1 s", closed, "the recorded run ended here: the player closed the window"},
      {"the program's exit with code 7", {0x07, 1, 7, 0}, "the recorded run ended here: the game stopped with run-time error 7"},
      {"cut off", {0x07, 3, 0, 0}, "the recorded run was cut off here"},
      {"no end mark: a crash", {}, "the recording ended"},
      {"an end of no known kind", {0x07, 0, 0, 0}, "rec: byte 27: an entry cut short or garbled"},
      {"an end of a kind too large", {0x07, 4, 0, 0}, "rec: byte 27: an entry cut short or garbled"},
      {"an end mark with a count", {0x0F, 2, 0, 0}, "rec: byte 27: an entry cut short or garbled"},
      {"an end mark cut short", {0x07, 2, 0}, "rec: byte 27: an entry cut short or garbled"},
      {"bytes after the end mark", then({0x01, 0x01}), "rec: byte 35: bytes after the end of the run"},
      {"a second end mark", then(closed), "rec: byte 35: bytes after the end of the run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = Header();
    bytes[8] = 2;
    std::vector<uint8_t> body = Body();
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.insert(bytes.end(), c.end.begin(), c.end.end());
    hl::Reset();
    std::string error;
    ASSERT_TRUE(ReplayStartBytes("rec", bytes, error)) << error;
    hl::Outcome out = hl::Run([] {
      FourReads();
      TimeHundredths();
    });
    EXPECT_EQ(out.message, c.message);
    if (c.end == closed) {
      EXPECT_EQ(out.ns, 1000000000) << "the replay waits for the moment the run ended";
    }
  }
}

}  // namespace
