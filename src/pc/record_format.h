// The recording file's bytes, apart from the session that writes and reads
// them (record.h).
//
// A header (magic "PGREC\r\n\x1a", format version, the game's version as a
// length byte and text, followed in that text by a space and the language of
// the words when one was chosen ("1.0.0 en"), the seed and the tick count at
// the start as little-endian 32-bit numbers), then entries. An entry is a tag byte (kind
// in the low 3 bits, count - 1 in the high 5, 31 meaning a count of 32 + a
// number that follows) and its numbers as LEB128; equal answers in a row are
// one entry. What the numbers of each kind mean is the session's: the format
// only knows how many each kind has and how wide they may be.
// Format 2 adds kind 7, the end mark: count 1, then how the run ended
// (RunEnd), its exit code and the machine's time of the end in ns.
//
// An entry repeats its answer at most MaxRecordRepeat times, in every format,
// so that a replay's work is bounded by its file's size: such an entry takes
// 3 bytes or more, so no byte gives more than 1366 answers. A real run never
// gets one answer that often in a row: after 200 looks at the mouse or the
// keyboard the machine idles (a wait for input, another kind); the longest
// clock wait is under a second (a dozen one-tick steps); a third read of one
// tick with nothing between idles until the next; keys taken in a row are
// at most what the buffer holds; and waits for input end at the next tick or
// input, at times in ns that hardly ever make equal steps. The writer starts
// a new entry at the bound.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr uint8_t RecordFormatVersion = 2;
inline constexpr uint64_t MaxRecordRepeat = 4096;

enum class RecordKind : uint8_t { Clock = 1, Mouse = 2, NoKey = 3, KeyWaiting = 4, Key = 5, Wake = 6, End = 7 };
// "a clock read", for messages.
const char* RecordKindName(RecordKind kind);
// The key of its words around the game, for a host: "kind_clock".
const char* RecordKindKey(RecordKind kind);

// What is wrong with a recording, apart from the words that say it, so that
// a host can say it in the player's language: key names it ("unknown_kind"),
// and its words are the edition's around.fault_KEY (host/common/around.h);
// values fill them in order: numbers in decimal, and kinds of answer as the
// keys of their own words ("kind_clock"). RecordFaultText says it in
// English, as the messages on stderr do. An empty key: nothing is wrong.
struct RecordFault {
  std::string key;
  std::vector<std::string> values = {};
};
// "an entry of unknown kind 0".
std::string RecordFaultText(const RecordFault& fault);

// How a run ended: the program's own exit, the window closed, or the machine
// cutting it off (a time limit, input that will never come).
enum class RunEnd : uint8_t { Exit = 1, Closed = 2, CutOff = 3 };

struct RecordHeader {
  uint8_t format = RecordFormatVersion;
  std::string version;
  uint32_t seed = 0;
  uint32_t startTicks = 0;
};

// One entry as stored: its kind, count and numbers. Clock, Key, Wake: a;
// Mouse: a and b; End: a = how, b = exit code, c = ns.
struct RecordEntry {
  RecordKind kind = RecordKind::Clock;
  uint64_t count = 1;
  uint64_t a = 0, b = 0, c = 0;
};

void PutRecordHeader(std::vector<uint8_t>& out, const RecordHeader& header);
// Reads the header at the start of bytes and sets pos past it; false with
// the offset of the fault and what is wrong.
bool TakeRecordHeader(const std::vector<uint8_t>& bytes, size_t& pos, RecordHeader& header, size_t& at,
                      RecordFault& what);

void PutRecordEntry(std::vector<uint8_t>& out, const RecordEntry& entry);
// Takes the entry at pos (there is one) in a file of the given format; false
// with what is wrong when it is of a kind the format lacks, repeats its
// answer more than MaxRecordRepeat times, or is cut short or garbled.
bool TakeRecordEntry(const std::vector<uint8_t>& bytes, size_t& pos, uint8_t format, RecordEntry& entry,
                     RecordFault& what);

// Signed steps as LEB128 numbers: 0, -1, 1, -2, ... as 0, 1, 2, 3, ...
uint64_t ZigZag(int64_t v);
int64_t UnZigZag(uint64_t v);

}  // namespace platform
