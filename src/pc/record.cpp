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

// Shared by both directions.
uint32_t Seed = 0;
uint32_t StartTicks = 0;
uint32_t LastClock = 0;
int64_t LastMouseX = 0, LastMouseY = 0;
int64_t LastWakeNs = 0;

// ---- writing ----
std::FILE* Out = nullptr;
std::string OutName;
std::vector<uint8_t> Buffer;
Answer Run;
uint64_t RunCount = 0;
int64_t LastFlushNs = 0;

void EmitRun() {
  if (RunCount == 0) return;
  RecordEntry entry{Run.kind, RunCount};
  switch (Run.kind) {
    case Kind::Clock:
    case Kind::Key:
    case Kind::Wake:
      entry.a = static_cast<uint64_t>(Run.a);
      break;
    case Kind::Mouse:
      // Bits 0 and 1 are the only buttons of the driver.
      entry.a = ZigZag(Run.a - LastMouseX) << 2 | static_cast<uint64_t>(Run.c & 3);
      entry.b = ZigZag(Run.b - LastMouseY);
      LastMouseX = Run.a;
      LastMouseY = Run.b;
      break;
    case Kind::NoKey:
    case Kind::KeyWaiting:
    case Kind::End:
      break;
  }
  PutRecordEntry(Buffer, entry);
  RunCount = 0;
}

void Flush() {
  EmitRun();
  if (!Buffer.empty() && std::fwrite(Buffer.data(), 1, Buffer.size(), Out) != Buffer.size()) {
    std::fprintf(stderr, "%s: cannot write %s: the recording stops here\n", ProgramName().c_str(), OutName.c_str());
    std::fclose(Out);
    Out = nullptr;
  } else {
    std::fflush(Out);
  }
  Buffer.clear();
  LastFlushNs = MachineNs();
}

// How the run ended, its exit code and the machine's time now.
void PutEndMark(std::vector<uint8_t>& out, RunEnd how, int code) {
  PutRecordEntry(out, {Kind::End, 1, static_cast<uint8_t>(how), static_cast<uint8_t>(code),
                       static_cast<uint64_t>(MachineNs())});
}

void Put(const Answer& answer) {
  if (RunCount > 0 && RunCount < MaxRecordRepeat && Run == answer) {
    ++RunCount;
  } else {
    EmitRun();
    Run = answer;
    RunCount = 1;
  }
  if (MachineNs() - LastFlushNs >= NsPerSecond) Flush();
}

// ---- reading ----
bool In = false;
std::string InName;
std::vector<uint8_t> Data;
uint8_t Format = RecordFormatVersion;
size_t Pos = 0;
size_t EntryAt = 0;  // offset of the entry being handed out
Answer Current;
uint64_t CurrentLeft = 0;
bool HaveEnding = false;  // the recording closes with an end mark
RunEnding Ending;
size_t EndAt = 0;  // the end mark's offset

bool Failed = false;
ReplayFault Fault;

[[noreturn]] void Damaged(size_t at, const RecordFault& what) {
  Failed = true;
  Fault = {InName, at, what};
  MachineExit(2, ReplayFaultText(Fault));
}

void Decode() {
  EntryAt = Pos;
  if (Pos >= Data.size()) MachineReplayEnded();
  RecordEntry entry;
  RecordFault what;
  if (!TakeRecordEntry(Data, Pos, Format, entry, what)) Damaged(EntryAt, what);
  Current = Answer{entry.kind};
  switch (entry.kind) {
    case Kind::Clock:
    case Kind::Key:
    case Kind::Wake:
      Current.a = static_cast<int64_t>(entry.a);
      break;
    case Kind::Mouse:
      Current.a = LastMouseX + UnZigZag(entry.a >> 2);
      Current.b = LastMouseY + UnZigZag(entry.b);
      Current.c = static_cast<int64_t>(entry.a & 3);
      if (Current.a < INT16_MIN || Current.a > INT16_MAX || Current.b < INT16_MIN || Current.b > INT16_MAX)
        Damaged(EntryAt, {"mouse_range"});
      LastMouseX = Current.a;
      LastMouseY = Current.b;
      break;
    case Kind::NoKey:
    case Kind::KeyWaiting:
      break;
    case Kind::End:
      if (Pos != Data.size()) Damaged(Pos, {"bytes_after"});
      break;
  }
  CurrentLeft = entry.count;
}

const Answer& Peek() {
  if (CurrentLeft == 0) Decode();
  return Current;
}

Answer Next(Kind want) {
  const Answer answer = Peek();
  if (answer.kind == Kind::End) {
    // The run ended while the program waited for this answer.
    MachineWaitUntil(Ending.ns);
    MachineReplayEnded();
  }
  if (!SameQuestion(answer.kind, want))
    Damaged(EntryAt, {"wrong_answer", {RecordKindKey(want), RecordKindKey(answer.kind)}});
  --CurrentLeft;
  return answer;
}

// Whether the entries from Pos on close with a sound end mark, and if so
// which and where. Damage on the way is left for the replay to meet where it
// lies.
bool FindEnding(RunEnding& ending, size_t& at) {
  const size_t start = Pos;
  RecordEntry entry;
  RecordFault what;
  bool found = false;
  while (Pos < Data.size()) {
    at = Pos;
    if (!TakeRecordEntry(Data, Pos, Format, entry, what)) break;
    if (entry.kind != Kind::End) continue;
    found = Pos == Data.size();
    ending = {static_cast<RunEnd>(entry.a), static_cast<int>(entry.b), static_cast<int64_t>(entry.c)};
    break;
  }
  Pos = start;
  return found;
}

// Once the last answer has been given, the replay ends at the moment the run
// did, whatever the program does until then. Not before: answers may be
// given at that very moment.
void AfterAnswer() {
  if (HaveEnding && CurrentLeft == 0 && Pos == EndAt) MachineReplayEndsAt(Ending.ns);
}

}  // namespace

bool RecordStart(const std::string& path, std::string& error) {
  RecordStop();
  Out = std::fopen(path.c_str(), "wb");
  if (Out == nullptr) {
    error = path + ": cannot be created: " + std::strerror(errno);
    return false;
  }
  // Whole entries reach the file in one write each flush.
  std::setvbuf(Out, nullptr, _IONBF, 0);
  OutName = path;
  Seed = MachineRandomSeed();
  StartTicks = LastClock = MachineTicks();
  LastMouseX = LastMouseY = LastWakeNs = 0;
  Buffer.clear();
  // The language follows the game's version after a space; readers that know
  // no languages skip it with the version.
  std::string version = PG_VERSION;
  if (!Language().empty()) version += " " + Language();
  PutRecordHeader(Buffer, {RecordFormatVersion, version, Seed, StartTicks});
  RunCount = 0;
  Flush();
  return Out != nullptr;
}

bool ReplayStart(const std::string& path, std::string& error) {
  Failed = false;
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
  Failed = false;
  auto fail = [&](size_t at, const RecordFault& what) {
    Failed = true;
    Fault = {name, at, what};
    error = ReplayFaultText(Fault);
    Data.clear();
    return false;
  };
  Data = std::move(bytes);
  RecordHeader header;
  size_t at = 0;
  RecordFault what;
  if (!TakeRecordHeader(Data, Pos, header, at, what)) return fail(at, what);
  // A recording without a language is of the game as specified.
  const size_t space = header.version.find(' ');
  SetLanguage(space == std::string::npos ? std::string() : header.version.substr(space + 1));
  Seed = header.seed;
  StartTicks = LastClock = header.startTicks;
  LastMouseX = LastMouseY = LastWakeNs = 0;
  InName = name;
  Format = header.format;
  CurrentLeft = 0;
  EntryAt = Pos;
  In = true;
  HaveEnding = FindEnding(Ending, EndAt);
  AfterAnswer();
  return true;
}

void RecordStop() {
  if (Out != nullptr) {
    Flush();
    if (Out != nullptr) std::fclose(Out);
    Out = nullptr;
  }
  Buffer.clear();
  RunCount = 0;
  In = false;
  Data.clear();
  CurrentLeft = 0;
  HaveEnding = false;
}

void RecordEnd(RunEnd how, int code) {
  if (!Recording()) return;
  EmitRun();
  PutEndMark(Buffer, how, code);
  RecordStop();
}

bool RecordSoFar(std::vector<uint8_t>& bytes, std::string& error) {
  if (!Recording()) {
    error = "nothing is being recorded";
    return false;
  }
  Flush();
  std::ifstream file(OutName, std::ios::binary);
  if (Out == nullptr || !file) {
    error = OutName + ": cannot be read back";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  PutEndMark(bytes, RunEnd::CutOff, 0);
  return true;
}

bool ReplayEnding(RunEnding& ending) {
  if (HaveEnding) ending = Ending;
  return HaveEnding;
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
  if (Failed) fault = Fault;
  return Failed;
}

std::string ReplayFaultText(const ReplayFault& fault) {
  return fault.name + ": byte " + std::to_string(fault.at) + ": " + RecordFaultText(fault.what);
}

bool Recording() { return Out != nullptr; }
bool Replaying() { return In; }
uint32_t RecordedSeed() { return Seed; }

uint32_t RecordClock(uint32_t ticks) {
  if (Recording()) {
    Put({Kind::Clock, static_cast<int64_t>(ticks - LastClock)});
    LastClock = ticks;
  }
  return ticks;
}

uint32_t ReplayClock() {
  const Answer answer = Next(Kind::Clock);
  uint64_t ticks = uint64_t{LastClock} + static_cast<uint64_t>(answer.a);
  if (ticks > UINT32_MAX) Damaged(EntryAt, {"clock_past"});
  LastClock = static_cast<uint32_t>(ticks);
  // Tick k of the run begins at the same moment on every machine.
  MachineWaitUntil(static_cast<int64_t>(TickStart(LastClock - StartTicks, NsPerSecond)));
  AfterAnswer();
  return LastClock;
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
    if (static_cast<uint64_t>(LastWakeNs) + static_cast<uint64_t>(answer.a) > MaxWakeNs)
      Damaged(EntryAt, {"wait_past"});
    LastWakeNs += answer.a;
    MachineWaitUntil(LastWakeNs);
    AfterAnswer();
    return;
  }
  MachineIdle(reason);
  if (Recording()) {
    int64_t now = MachineNs();
    Put({Kind::Wake, now - LastWakeNs});
    LastWakeNs = now;
  }
}

void ReplayDamaged(const RecordFault& what) { Damaged(EntryAt, what); }

}  // namespace platform
