#include "pc/record.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "pc/host_clock.h"
#include "pc/language.h"

#ifndef PG_VERSION
#define PG_VERSION "0"
#endif

namespace platform {

namespace {

constexpr uint8_t Magic[8] = {'P', 'G', 'R', 'E', 'C', '\r', '\n', 0x1A};
constexpr int64_t NsPerSecond = 1000000000;
constexpr size_t MaxVersionText = 64;
constexpr size_t MaxRecordingBytes = size_t{1} << 30;
// Far beyond any run (about 146 years): keeps the sums of steps inside int64.
constexpr uint64_t MaxWakeNs = uint64_t{1} << 62;

enum class Kind : uint8_t { Clock = 1, Mouse = 2, NoKey = 3, KeyWaiting = 4, Key = 5, Wake = 6, End = 7 };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Clock:
      return "a clock read";
    case Kind::Mouse:
      return "a mouse status";
    case Kind::NoKey:
    case Kind::KeyWaiting:
      return "a look at the keyboard";
    case Kind::Key:
      return "a key taken";
    case Kind::Wake:
      return "a wait for input";
    case Kind::End:
      return "the end of the run";
  }
  return "?";
}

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

uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

void PutNumber(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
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
  uint64_t extra = RunCount - 1;
  uint8_t kind = static_cast<uint8_t>(Run.kind);
  if (extra < 31) {
    Buffer.push_back(static_cast<uint8_t>(extra << 3 | kind));
  } else {
    Buffer.push_back(static_cast<uint8_t>(31 << 3 | kind));
    PutNumber(Buffer, extra - 31);
  }
  switch (Run.kind) {
    case Kind::Clock:
    case Kind::Key:
    case Kind::Wake:
      PutNumber(Buffer, static_cast<uint64_t>(Run.a));
      break;
    case Kind::Mouse:
      // Bits 0 and 1 are the only buttons of the driver.
      PutNumber(Buffer, ZigZag(Run.a - LastMouseX) << 2 | static_cast<uint64_t>(Run.c & 3));
      PutNumber(Buffer, ZigZag(Run.b - LastMouseY));
      LastMouseX = Run.a;
      LastMouseY = Run.b;
      break;
    case Kind::NoKey:
    case Kind::KeyWaiting:
    case Kind::End:
      break;
  }
  RunCount = 0;
}

void Flush() {
  EmitRun();
  if (!Buffer.empty() && std::fwrite(Buffer.data(), 1, Buffer.size(), Out) != Buffer.size()) {
    std::fprintf(stderr, "Plant Guard: cannot write %s: the recording stops here\n", OutName.c_str());
    std::fclose(Out);
    Out = nullptr;
  } else {
    std::fflush(Out);
  }
  Buffer.clear();
  LastFlushNs = MachineNs();
}

// Kind 7, how the run ended, its exit code and the machine's time now.
void PutEndMark(std::vector<uint8_t>& out, RunEnd how, int code) {
  out.push_back(static_cast<uint8_t>(Kind::End));
  PutNumber(out, static_cast<uint8_t>(how));
  PutNumber(out, static_cast<uint8_t>(code));
  PutNumber(out, static_cast<uint64_t>(MachineNs()));
}

void Put(const Answer& answer) {
  if (RunCount > 0 && Run == answer) {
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

// Reads one LEB128 number of at most `bits` bits; false when cut short or too large.
bool TakeNumber(uint64_t& v, int bits) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (Pos >= Data.size()) return false;
    uint8_t byte = Data[Pos++];
    uint64_t part = byte & 0x7F;
    if (shift > 0 && (part >> (64 - shift)) != 0) return false;
    v |= part << shift;
    if (!(byte & 0x80)) return bits >= 64 || (v >> bits) == 0;
  }
  return false;
}

[[noreturn]] void Damaged(size_t at, const std::string& what) {
  MachineExit(2, InName + ": byte " + std::to_string(at) + ": " + what);
}

// One entry as stored: its kind, count and numbers.
struct Entry {
  Kind kind = Kind::Clock;
  uint64_t count = 0;
  uint64_t a = 0, b = 0, c = 0;
};

// Takes the entry at Pos (there is one); false with what is wrong when it is
// of a kind this format lacks, or cut short or garbled.
bool TakeEntry(Entry& entry, std::string& what) {
  uint8_t tag = Data[Pos++];
  uint8_t kind = tag & 7;
  const Kind last = Format >= 2 ? Kind::End : Kind::Wake;
  if (kind < static_cast<uint8_t>(Kind::Clock) || kind > static_cast<uint8_t>(last)) {
    what = "an entry of unknown kind " + std::to_string(kind);
    return false;
  }
  entry = Entry{static_cast<Kind>(kind), (tag >> 3) + 1u};
  what = "an entry cut short or garbled";
  uint64_t more = 0;
  if (entry.count == 32 && !TakeNumber(more, 32)) return false;
  entry.count += more;
  switch (entry.kind) {
    case Kind::Clock:
      return TakeNumber(entry.a, 32);
    case Kind::Key:
      return TakeNumber(entry.a, 16);
    case Kind::Wake:
      return TakeNumber(entry.a, 62);
    case Kind::Mouse:
      return TakeNumber(entry.a, 20) && TakeNumber(entry.b, 18);
    case Kind::NoKey:
    case Kind::KeyWaiting:
      return true;
    case Kind::End:
      // How (1..3), the exit code, the time in ns.
      return entry.count == 1 && TakeNumber(entry.a, 2) && entry.a >= 1 && TakeNumber(entry.b, 8) &&
             TakeNumber(entry.c, 62);
  }
  return false;
}

void Decode() {
  EntryAt = Pos;
  if (Pos >= Data.size()) MachineReplayEnded();
  Entry entry;
  std::string what;
  if (!TakeEntry(entry, what)) Damaged(EntryAt, what);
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
        Damaged(EntryAt, "a mouse position out of range");
      LastMouseX = Current.a;
      LastMouseY = Current.b;
      break;
    case Kind::NoKey:
    case Kind::KeyWaiting:
      break;
    case Kind::End:
      if (Pos != Data.size()) Damaged(Pos, "bytes after the end of the run");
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
    Damaged(EntryAt, std::string("the program asks for ") + KindName(want) + " here, but the recording holds " +
                         KindName(answer.kind));
  --CurrentLeft;
  return answer;
}

// Whether the entries from Pos on close with a sound end mark, and if so
// which and where. Damage on the way is left for the replay to meet where it
// lies.
bool FindEnding(RunEnding& ending, size_t& at) {
  const size_t start = Pos;
  Entry entry;
  std::string what;
  bool found = false;
  while (Pos < Data.size()) {
    at = Pos;
    if (!TakeEntry(entry, what)) break;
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

uint32_t TakeLe32() {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Data[Pos++]) << (8 * i);
  return v;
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
  Buffer.assign(std::begin(Magic), std::end(Magic));
  Buffer.push_back(RecordFormatVersion);
  // The language follows the version after a space; readers of format 2 that
  // know no languages skip it with the version.
  std::string version = PG_VERSION;
  if (!Language().empty()) version += " " + Language();
  Buffer.push_back(static_cast<uint8_t>(version.size()));
  Buffer.insert(Buffer.end(), version.begin(), version.end());
  PutLe32(Buffer, Seed);
  PutLe32(Buffer, StartTicks);
  RunCount = 0;
  Flush();
  return Out != nullptr;
}

bool ReplayStart(const std::string& path, std::string& error) {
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
  auto fail = [&](size_t at, const std::string& what) {
    error = name + ": byte " + std::to_string(at) + ": " + what;
    Data.clear();
    return false;
  };
  Data = std::move(bytes);
  Pos = 0;
  if (Data.size() < sizeof Magic || std::memcmp(Data.data(), Magic, sizeof Magic) != 0)
    return fail(0, "not a Plant Guard recording");
  Pos = sizeof Magic;
  if (Pos >= Data.size()) return fail(Pos, "the header is cut short");
  uint8_t format = Data[Pos];
  if (format == 0) return fail(Pos, "format version 0 is not a recording format");
  if (format > RecordFormatVersion)
    return fail(Pos, "made by a newer Plant Guard (format " + std::to_string(format) + "; this one reads up to " +
                         std::to_string(RecordFormatVersion) + ")");
  ++Pos;
  if (Pos >= Data.size()) return fail(Pos, "the header is cut short");
  size_t versionLength = Data[Pos++];
  if (versionLength > MaxVersionText) return fail(Pos - 1, "the game's version is garbled");
  if (Data.size() - Pos < versionLength + 8) return fail(Pos, "the header is cut short");
  // A recording without a language is of the game as specified.
  const std::string version(Data.begin() + static_cast<std::ptrdiff_t>(Pos),
                            Data.begin() + static_cast<std::ptrdiff_t>(Pos + versionLength));
  const size_t space = version.find(' ');
  SetLanguage(space == std::string::npos ? std::string() : version.substr(space + 1));
  Pos += versionLength;
  Seed = TakeLe32();
  StartTicks = LastClock = TakeLe32();
  LastMouseX = LastMouseY = LastWakeNs = 0;
  InName = name;
  Format = format;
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
      return "the program ended with exit code " + std::to_string(ending.code);
    case RunEnd::Closed:
      return "the window was closed";
    case RunEnd::CutOff:
      return "the run was cut off";
  }
  return "?";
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
  if (ticks > UINT32_MAX) Damaged(EntryAt, "a clock past the largest tick count");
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
      Damaged(EntryAt, "a wait for input past any run's length");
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

void ReplayDamaged(const std::string& what) { Damaged(EntryAt, what); }

}  // namespace platform
