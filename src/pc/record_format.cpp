/*
 * Turns recordings into bytes and back, and their faults into English. Each Put function has a
 * Take counterpart that must read the same fields in the same order. Reading moves pos through the
 * caller's bytes; bad input returns false with a fault, a key and its values, which
 * RecordFaultText puts into words. Numbers are packed seven bits to a byte, so small values stay
 * short.
 */
#include "pc/record_format.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace platform {

namespace {

constexpr uint8_t Magic[8] = {'P', 'G', 'R', 'E', 'C', '\r', '\n', 0x1A};
// In bytes; TakeRecordHeader refuses a longer version text, so a writer must stay within it.
constexpr size_t MaxVersionText = 64;

// Lowest seven bits first, the top bit set on all but the last byte: 300 becomes AC 02 in hex.
// Zero still takes one byte.
void PutNumber(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

// Reads one LEB128 number of at most `bits` bits; false when cut short or too large.
bool TakeNumber(const std::vector<uint8_t>& bytes, size_t& pos, uint64_t& v, int bits) {
  v = 0;
  // Ten groups at most, at shifts 0 to 63, so an endless chain of continuation bytes is refused.
  for (int shift = 0; shift < 64; shift += 7) {
    if (pos >= bytes.size()) return false;
    uint8_t byte = bytes[pos++];
    uint64_t part = byte & 0x7F;
    // Refuses bits that would be shifted out at the top. The first group is exempt, as a shift by
    // 64 is undefined.
    if (shift > 0 && (part >> (64 - shift)) != 0) return false;
    v |= part << shift;
    if (!(byte & 0x80)) return bits >= 64 || (v >> bits) == 0;
  }
  return false;
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Checks no length: the caller makes sure that four bytes are left.
uint32_t TakeLe32(const std::vector<uint8_t>& bytes, size_t& pos) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[pos++]) << (8 * i);
  return v;
}

// RecordFaultText looks through these to turn a kind's key into its name; a kind left out would
// show as its bare key.
constexpr RecordKind Kinds[] = {RecordKind::Clock, RecordKind::Mouse, RecordKind::NoKey, RecordKind::KeyWaiting,
                                RecordKind::Key,   RecordKind::Wake,  RecordKind::End};

// Every fault a recording can have, in English: the header's, an entry's,
// and the answers that the session (record.cpp) or the mouse driver
// (mouse.cpp) finds wrong. The editions' around.fault_KEY words say the same.
struct FaultText {
  std::string_view key, text;
};
// Each {} takes the next of the fault's values, so a text's marks must match in number and order
// what its Fault call passes.
constexpr FaultText FaultTexts[] = {
    {"not_recording", "not a Plant Guard recording"},
    {"header_short", "the header is cut short"},
    {"format_zero", "format version 0 is not a recording format"},
    {"format_newer", "made by a newer Plant Guard (format {}; this one reads up to {})"},
    {"version_garbled", "the game's version is garbled"},
    {"unknown_kind", "an entry of unknown kind {}"},
    {"entry_garbled", "an entry cut short or garbled"},
    {"too_many", "one answer {} times in a row, more than a run can give (at most {})"},
    {"wrong_answer", "the program asks for {} here, but the recording holds {}"},
    {"bytes_after", "bytes after the end of the run"},
    {"clock_past", "a clock past the largest tick count"},
    {"wait_past", "a wait for input past any run's length"},
    {"mouse_range", "a mouse position out of range"},
    {"mouse_status", "a mouse status the driver cannot give"},
};

RecordFault Fault(std::string key, std::vector<std::string> values = {}) { return {std::move(key), std::move(values)}; }

}  // namespace

namespace {
// Each kind's key among the words around the game, and its English name.
struct KindWords {
  const char* key;
  const char* name;
};
// NoKey and KeyWaiting share their words because they are two answers to one question.
KindWords WordsOf(RecordKind kind) {
  switch (kind) {
    case RecordKind::Clock:
      return {"kind_clock", "a clock read"};
    case RecordKind::Mouse:
      return {"kind_mouse", "a mouse status"};
    case RecordKind::NoKey:
    case RecordKind::KeyWaiting:
      return {"kind_keyboard", "a look at the keyboard"};
    case RecordKind::Key:
      return {"kind_key", "a key taken"};
    case RecordKind::Wake:
      return {"kind_wait", "a wait for input"};
    case RecordKind::End:
      return {"kind_end", "the end of the run"};
  }
  return {"?", "?"};
}
}  // namespace

const char* RecordKindName(RecordKind kind) { return WordsOf(kind).name; }

const char* RecordKindKey(RecordKind kind) { return WordsOf(kind).key; }

// Fills the marks from left to right: wrong_answer with kind_clock and kind_mouse gives "the
// program asks for a clock read here, but the recording holds a mouse status".
std::string RecordFaultText(const RecordFault& fault) {
  // A key that the table lacks is shown itself.
  std::string_view from = fault.key;
  for (const FaultText& f : FaultTexts)
    if (f.key == fault.key) from = f.text;
  std::string text;
  auto value = fault.values.begin();
  for (size_t at = 0; at < from.size();) {
    const size_t mark = from.find("{}", at);
    // With the values used up, the rest is copied as it stands, marks included.
    if (mark == std::string_view::npos || value == fault.values.end()) {
      text += from.substr(at);
      break;
    }
    std::string said = *value++;
    for (RecordKind kind : Kinds)
      if (said == RecordKindKey(kind)) said = RecordKindName(kind);
    text += std::string(from.substr(at, mark - at)) + said;
    at = mark + 2;
  }
  return text;
}

// Moves the sign to bit 0, so that small steps either way stay short: 0, -1, 1, -2 become 0, 1, 2,
// 3.
uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

void PutRecordHeader(std::vector<uint8_t>& out, const RecordHeader& header) {
  out.insert(out.end(), std::begin(Magic), std::end(Magic));
  out.push_back(header.format);
  out.push_back(static_cast<uint8_t>(header.version.size()));
  out.insert(out.end(), header.version.begin(), header.version.end());
  PutLe32(out, header.seed);
  PutLe32(out, header.startTicks);
}

bool TakeRecordHeader(const std::vector<uint8_t>& bytes, size_t& pos, RecordHeader& header, size_t& at,
                      RecordFault& what) {
  // Notes the offending byte's offset for the message, apart from pos.
  auto fail = [&](size_t where, RecordFault why) {
    at = where;
    what = std::move(why);
    return false;
  };
  pos = 0;
  if (bytes.size() < sizeof Magic || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
    return fail(0, Fault("not_recording"));
  pos = sizeof Magic;
  if (pos >= bytes.size()) return fail(pos, Fault("header_short"));
  header.format = bytes[pos];
  if (header.format == 0) return fail(pos, Fault("format_zero"));
  // Older formats pass; TakeRecordEntry is told the format and applies its rules.
  if (header.format > RecordFormatVersion)
    return fail(pos, Fault("format_newer", {std::to_string(header.format), std::to_string(RecordFormatVersion)}));
  ++pos;
  if (pos >= bytes.size()) return fail(pos, Fault("header_short"));
  const size_t versionLength = bytes[pos++];
  // pos is already past the length byte, hence the step back to report it.
  if (versionLength > MaxVersionText) return fail(pos - 1, Fault("version_garbled"));
  // The 8 bytes are the seed and the first tick; this check covers the unchecked TakeLe32 calls
  // below.
  if (bytes.size() - pos < versionLength + 8) return fail(pos, Fault("header_short"));
  header.version.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                        bytes.begin() + static_cast<std::ptrdiff_t>(pos + versionLength));
  pos += versionLength;
  header.seed = TakeLe32(bytes, pos);
  header.startTicks = TakeLe32(bytes, pos);
  return true;
}

void PutRecordEntry(std::vector<uint8_t>& out, const RecordEntry& entry) {
  // The count must be at least 1, since 0 would wrap around.
  const uint64_t extra = entry.count - 1;
  const uint8_t kind = static_cast<uint8_t>(entry.kind);
  // The tag's upper five bits hold the repeats beyond the first; 31 there says that a number
  // follows. A count of 100 has 99 extra: 31 in the tag, then 68.
  if (extra < 31) {
    out.push_back(static_cast<uint8_t>(extra << 3 | kind));
  } else {
    out.push_back(static_cast<uint8_t>(31 << 3 | kind));
    PutNumber(out, extra - 31);
  }
  switch (entry.kind) {
    case RecordKind::Clock:
    case RecordKind::Key:
    case RecordKind::Wake:
      PutNumber(out, entry.a);
      break;
    case RecordKind::Mouse:
      PutNumber(out, entry.a);
      PutNumber(out, entry.b);
      break;
    case RecordKind::End:
      PutNumber(out, entry.a);
      PutNumber(out, entry.b);
      PutNumber(out, entry.c);
      break;
    case RecordKind::NoKey:
    case RecordKind::KeyWaiting:
      break;
  }
}

bool TakeRecordEntry(const std::vector<uint8_t>& bytes, size_t& pos, uint8_t format, RecordEntry& entry,
                     RecordFault& what) {
  // Read without a length check, so pos must lie inside bytes.
  const uint8_t tag = bytes[pos++];
  const uint8_t kind = tag & 7;
  // The end mark exists only from format 2 on.
  const RecordKind last = format >= 2 ? RecordKind::End : RecordKind::Wake;
  if (kind < static_cast<uint8_t>(RecordKind::Clock) || kind > static_cast<uint8_t>(last)) {
    what = Fault("unknown_kind", {std::to_string(kind)});
    return false;
  }
  entry = RecordEntry{static_cast<RecordKind>(kind), (tag >> 3) + 1u};
  // Set in advance for the plain false returns below. It stays set on success too, so only the
  // return value tells whether the entry is good.
  what = Fault("entry_garbled");
  uint64_t more = 0;
  // A count of 32 here means that the tag held 31. The 32-bit limit keeps the sum below from
  // overflowing.
  if (entry.count == 32 && !TakeNumber(bytes, pos, more, 32)) return false;
  entry.count += more;
  if (entry.count > MaxRecordRepeat) {
    what = Fault("too_many", {std::to_string(entry.count), std::to_string(MaxRecordRepeat)});
    return false;
  }
  switch (entry.kind) {
    case RecordKind::Clock:
      return TakeNumber(bytes, pos, entry.a, 32);
    case RecordKind::Key:
      return TakeNumber(bytes, pos, entry.a, 16);
    case RecordKind::Wake:
      return TakeNumber(bytes, pos, entry.a, 62);
    // Two signed 16-bit positions differ by at most 65535, which ZigZag makes at most 131070, or
    // 17 bits; the buttons make 19 for x. Both fit the limits.
    case RecordKind::Mouse:
      // Bits 0 and 1 of a are the buttons, the rest x's step; b is y's step.
      return TakeNumber(bytes, pos, entry.a, 20) && TakeNumber(bytes, pos, entry.b, 18);
    case RecordKind::NoKey:
    case RecordKind::KeyWaiting:
      return true;
    // An end mark cannot repeat, and 0 is no way to end; either is reported as entry_garbled.
    case RecordKind::End:
      // How (1..3), the exit code, the time in ns.
      return entry.count == 1 && TakeNumber(bytes, pos, entry.a, 2) && entry.a >= 1 &&
             TakeNumber(bytes, pos, entry.b, 8) && TakeNumber(bytes, pos, entry.c, 62);
  }
  return false;
}

}  // namespace platform
