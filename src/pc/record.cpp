#include "pc/record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "pc/host_clock.h"
#include "pc/language.h"
#include "pc/process.h"

#ifndef PG_VERSION
#error "PG_VERSION comes from the project's version in CMake"
#endif

namespace platform {

namespace {

constexpr int64_t NsPerSecond = 1000000000;
constexpr size_t MaxRecordingBytes = size_t{1} << 30;
// Far beyond any run (about 146 years): keeps the sums of steps inside int64.
constexpr uint64_t MaxWakeNs = uint64_t{1} << 62;

using Kind = RecordKind;

// One answer. Clock: a = step in ticks; Mouse: a = x, b = y (both as the
// signed 16-bit CX, DX), c = buttons; Key: a = key; Wake: a = step in ns.
struct Answer {
  Kind kind = Kind::Clock;
  int64_t a = 0, b = 0, c = 0;
  bool operator==(const Answer&) const = default;
};

// The answers of one kind must also match in kind for key looks (NoKey and
// KeyWaiting are one question).
bool SameQuestion(Kind a, Kind b) {
  auto key = [](Kind k) { return k == Kind::NoKey || k == Kind::KeyWaiting; };
  return a == b || (key(a) && key(b));
}

// What both directions keep: the run's seed and first tick, and the last
// values that the next entries are told against.
struct Course {
  uint32_t seed = 0;
  uint32_t startTicks = 0;
  uint32_t lastClock = 0;
  int64_t lastMouseX = 0, lastMouseY = 0;
  int64_t lastWakeNs = 0;
} Run;

// ---- writing ----
// The file being written, and the entries not yet in it: the last answer
// repeated runCount times is one entry once a different answer comes.
struct Writer {
  std::FILE* out = nullptr;
  std::string name;
  std::vector<uint8_t> buffer;
  Answer run;
  uint64_t runCount = 0;
  int64_t lastFlushNs = 0;
} W;

void EmitRun() {
  if (W.runCount == 0) return;
  RecordEntry entry{W.run.kind, W.runCount};
  switch (W.run.kind) {
    case Kind::Clock:
    case Kind::Key:
    case Kind::Wake:
      entry.a = static_cast<uint64_t>(W.run.a);
      break;
    case Kind::Mouse:
      // Bits 0 and 1 are the only buttons of the driver.
      entry.a = ZigZag(W.run.a - Run.lastMouseX) << 2 | static_cast<uint64_t>(W.run.c & 3);
      entry.b = ZigZag(W.run.b - Run.lastMouseY);
      Run.lastMouseX = W.run.a;
      Run.lastMouseY = W.run.b;
      break;
    case Kind::NoKey:
    case Kind::KeyWaiting:
    case Kind::End:
      break;
  }
  PutRecordEntry(W.buffer, entry);
  W.runCount = 0;
}

void Flush() {
  EmitRun();
  if (!W.buffer.empty() && std::fwrite(W.buffer.data(), 1, W.buffer.size(), W.out) != W.buffer.size()) {
    std::fprintf(stderr, "%s: cannot write %s: the recording stops here\n", ProgramName().c_str(), W.name.c_str());
    std::fclose(W.out);
    W.out = nullptr;
  } else {
    std::fflush(W.out);
  }
  W.buffer.clear();
  W.lastFlushNs = MachineNs();
}

// How the run ended, its exit code and the machine's time now.
void PutEndMark(std::vector<uint8_t>& out, RunEnd how, int code) {
  PutRecordEntry(out, {Kind::End, 1, static_cast<uint8_t>(how), static_cast<uint8_t>(code),
                       static_cast<uint64_t>(MachineNs())});
}

void Put(const Answer& answer) {
  if (W.runCount > 0 && W.runCount < MaxRecordRepeat && W.run == answer) {
    ++W.runCount;
  } else {
    EmitRun();
    W.run = answer;
    W.runCount = 1;
  }
  if (MachineNs() - W.lastFlushNs >= NsPerSecond) Flush();
}

// ---- reading ----
// The recording being replayed, and where in it; the fault that ended the
// last replay stays for ReplayFailed after it has stopped.
struct Reader {
  bool on = false;
  std::string name;
  std::vector<uint8_t> data;
  uint8_t format = RecordFormatVersion;
  size_t pos = 0;
  size_t entryAt = 0;  // offset of the entry being handed out
  Answer current;
  uint64_t currentLeft = 0;
  bool haveEnding = false;  // the recording closes with an end mark
  RunEnding ending;
  size_t endAt = 0;  // the end mark's offset
  bool failed = false;
  ReplayFault fault;
} R;

[[noreturn]] void Damaged(size_t at, const RecordFault& what) {
  R.failed = true;
  R.fault = {R.name, at, what};
  MachineExit(2, ReplayFaultText(R.fault));
}

void Decode() {
  R.entryAt = R.pos;
  if (R.pos >= R.data.size()) MachineReplayEnded();
  RecordEntry entry;
  RecordFault what;
  if (!TakeRecordEntry(R.data, R.pos, R.format, entry, what)) Damaged(R.entryAt, what);
  R.current = Answer{entry.kind};
  switch (entry.kind) {
    case Kind::Clock:
    case Kind::Key:
    case Kind::Wake:
      R.current.a = static_cast<int64_t>(entry.a);
      break;
    case Kind::Mouse:
      R.current.a = Run.lastMouseX + UnZigZag(entry.a >> 2);
      R.current.b = Run.lastMouseY + UnZigZag(entry.b);
      R.current.c = static_cast<int64_t>(entry.a & 3);
      if (R.current.a < INT16_MIN || R.current.a > INT16_MAX || R.current.b < INT16_MIN || R.current.b > INT16_MAX)
        Damaged(R.entryAt, {"mouse_range"});
      Run.lastMouseX = R.current.a;
      Run.lastMouseY = R.current.b;
      break;
    case Kind::NoKey:
    case Kind::KeyWaiting:
      break;
    case Kind::End:
      if (R.pos != R.data.size()) Damaged(R.pos, {"bytes_after"});
      break;
  }
  R.currentLeft = entry.count;
}

const Answer& Peek() {
  if (R.currentLeft == 0) Decode();
  return R.current;
}

Answer Next(Kind want) {
  const Answer answer = Peek();
  if (answer.kind == Kind::End) {
    // The run ended while the program waited for this answer.
    MachineWaitUntil(R.ending.ns);
    MachineReplayEnded();
  }
  if (!SameQuestion(answer.kind, want))
    Damaged(R.entryAt, {"wrong_answer", {RecordKindKey(want), RecordKindKey(answer.kind)}});
  --R.currentLeft;
  return answer;
}

// Whether the entries from Pos on close with a sound end mark, and if so
// which and where. Damage on the way is left for the replay to meet where it
// lies.
bool FindEnding(RunEnding& ending, size_t& at) {
  const size_t start = R.pos;
  RecordEntry entry;
  RecordFault what;
  bool found = false;
  while (R.pos < R.data.size()) {
    at = R.pos;
    if (!TakeRecordEntry(R.data, R.pos, R.format, entry, what)) break;
    if (entry.kind != Kind::End) continue;
    found = R.pos == R.data.size();
    ending = {static_cast<RunEnd>(entry.a), static_cast<int>(entry.b), static_cast<int64_t>(entry.c)};
    break;
  }
  R.pos = start;
  return found;
}

// Once the last answer has been given, the replay ends at the moment the run
// did, whatever the program does until then. Not before: answers may be
// given at that very moment.
void AfterAnswer() {
  if (R.haveEnding && R.currentLeft == 0 && R.pos == R.endAt) MachineReplayEndsAt(R.ending.ns);
}

}  // namespace

bool RecordStart(const std::string& path, std::string& error) {
  RecordStop();
  W.out = std::fopen(path.c_str(), "wb");
  if (W.out == nullptr) {
    error = path + ": cannot be created: " + std::strerror(errno);
    return false;
  }
  // Whole entries reach the file in one write each flush.
  std::setvbuf(W.out, nullptr, _IONBF, 0);
  W.name = path;
  Run.seed = MachineRandomSeed();
  Run.startTicks = Run.lastClock = MachineTicks();
  Run.lastMouseX = Run.lastMouseY = Run.lastWakeNs = 0;
  W.buffer.clear();
  // The language follows the game's version after a space; readers that know
  // no languages skip it with the version.
  std::string version = PG_VERSION;
  if (!Language().empty()) version += " " + Language();
  PutRecordHeader(W.buffer, {RecordFormatVersion, version, Run.seed, Run.startTicks});
  W.runCount = 0;
  Flush();
  return W.out != nullptr;
}

bool ReplayStart(const std::string& path, std::string& error) {
  R.failed = false;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  // Hours of play take a few megabytes: anything far larger is not a recording.
  std::vector<uint8_t> bytes;
  char chunk[65536];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    if (bytes.size() > MaxRecordingBytes) {
      error = path + ": too large to be a recording";
      return false;
    }
  }
  return ReplayStartBytes(path, std::move(bytes), error);
}

bool ReplayStartBytes(const std::string& name, std::vector<uint8_t> bytes, std::string& error) {
  RecordStop();
  R.failed = false;
  auto fail = [&](size_t at, const RecordFault& what) {
    R.failed = true;
    R.fault = {name, at, what};
    error = ReplayFaultText(R.fault);
    R.data.clear();
    return false;
  };
  R.data = std::move(bytes);
  RecordHeader header;
  size_t at = 0;
  RecordFault what;
  if (!TakeRecordHeader(R.data, R.pos, header, at, what)) return fail(at, what);
  // A recording without a language is of the game as specified.
  const size_t space = header.version.find(' ');
  SetLanguage(space == std::string::npos ? std::string() : header.version.substr(space + 1));
  Run.seed = header.seed;
  Run.startTicks = Run.lastClock = header.startTicks;
  Run.lastMouseX = Run.lastMouseY = Run.lastWakeNs = 0;
  R.name = name;
  R.format = header.format;
  R.currentLeft = 0;
  R.entryAt = R.pos;
  R.on = true;
  R.haveEnding = FindEnding(R.ending, R.endAt);
  AfterAnswer();
  return true;
}

void RecordStop() {
  if (W.out != nullptr) {
    Flush();
    if (W.out != nullptr) std::fclose(W.out);
    W.out = nullptr;
  }
  W.buffer.clear();
  W.runCount = 0;
  R.on = false;
  R.data.clear();
  R.currentLeft = 0;
  R.haveEnding = false;
}

void RecordEnd(RunEnd how, int code) {
  if (!Recording()) return;
  EmitRun();
  PutEndMark(W.buffer, how, code);
  RecordStop();
}

bool RecordSoFar(std::vector<uint8_t>& bytes, std::string& error) {
  if (!Recording()) {
    error = "nothing is being recorded";
    return false;
  }
  Flush();
  std::ifstream file(W.name, std::ios::binary);
  if (W.out == nullptr || !file) {
    error = W.name + ": cannot be read back";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  PutEndMark(bytes, RunEnd::CutOff, 0);
  return true;
}

bool ReplayEnding(RunEnding& ending) {
  if (R.haveEnding) ending = R.ending;
  return R.haveEnding;
}

std::string RunEndText(const RunEnding& ending) {
  switch (ending.how) {
    case RunEnd::Exit:
      return ending.code == 0 ? "the player quit from the menu"
                              : "the game stopped with run-time error " + std::to_string(ending.code);
    case RunEnd::Closed:
      return "the player closed the window";
    case RunEnd::CutOff:
      return "the recording was saved in the middle of the game";
  }
  return "?";
}

bool ReplayFailed(ReplayFault& fault) {
  if (R.failed) fault = R.fault;
  return R.failed;
}

std::string ReplayFaultText(const ReplayFault& fault) {
  return fault.name + ": byte " + std::to_string(fault.at) + ": " + RecordFaultText(fault.what);
}

bool Recording() { return W.out != nullptr; }
bool Replaying() { return R.on; }
uint32_t RecordedSeed() { return Run.seed; }

uint32_t RecordClock(uint32_t ticks) {
  if (Recording()) {
    Put({Kind::Clock, static_cast<int64_t>(ticks - Run.lastClock)});
    Run.lastClock = ticks;
  }
  return ticks;
}

uint32_t ReplayClock() {
  const Answer answer = Next(Kind::Clock);
  uint64_t ticks = uint64_t{Run.lastClock} + static_cast<uint64_t>(answer.a);
  if (ticks > UINT32_MAX) Damaged(R.entryAt, {"clock_past"});
  Run.lastClock = static_cast<uint32_t>(ticks);
  // Tick k of the run begins at the same moment on every machine.
  MachineWaitUntil(static_cast<int64_t>(TickStart(Run.lastClock - Run.startTicks, NsPerSecond)));
  AfterAnswer();
  return Run.lastClock;
}

void RecordMouseStatus(const MouseRegisters& regs) {
  if (Recording()) Put({Kind::Mouse, static_cast<int16_t>(regs.cx), static_cast<int16_t>(regs.dx), regs.bx});
}

void ReplayMouseStatus(MouseRegisters& regs) {
  const Answer answer = Next(Kind::Mouse);
  regs.cx = static_cast<uint16_t>(answer.a);
  regs.dx = static_cast<uint16_t>(answer.b);
  regs.bx = static_cast<uint16_t>(answer.c);
  AfterAnswer();
}

bool RecordKeyAvailable(bool available) {
  if (Recording()) Put({available ? Kind::KeyWaiting : Kind::NoKey});
  return available;
}

bool ReplayKeyAvailable() {
  const bool waiting = Next(Kind::NoKey).kind == Kind::KeyWaiting;
  AfterAnswer();
  return waiting;
}

uint16_t RecordKey(uint16_t key) {
  if (Recording()) Put({Kind::Key, key});
  return key;
}

uint16_t ReplayKey() {
  while (Peek().kind == Kind::Wake) IdleForInput(IdleReason::Key);
  const uint16_t key = static_cast<uint16_t>(Next(Kind::Key).a);
  AfterAnswer();
  return key;
}

void IdleForInput(IdleReason reason) {
  if (Replaying()) {
    const Answer answer = Next(Kind::Wake);
    if (static_cast<uint64_t>(Run.lastWakeNs) + static_cast<uint64_t>(answer.a) > MaxWakeNs)
      Damaged(R.entryAt, {"wait_past"});
    Run.lastWakeNs += answer.a;
    MachineWaitUntil(Run.lastWakeNs);
    AfterAnswer();
    return;
  }
  MachineIdle(reason);
  if (Recording()) {
    int64_t now = MachineNs();
    Put({Kind::Wake, now - Run.lastWakeNs});
    Run.lastWakeNs = now;
  }
}

void ReplayDamaged(const RecordFault& what) { Damaged(R.entryAt, what); }

}  // namespace platform
