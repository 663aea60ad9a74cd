/*
 * Builds one JSON object by joining strings: page and time first, then the game's fields, the cues
 * if any, and the screen checksum, which closes the object.
 */
#include "trace.h"

#include <cstdio>

#include "app/state_json.h"
#include "host/common/crc32.h"
#include "host/headless/headless.h"

namespace runner {

std::string TraceLine() {
  namespace hl = platform::headless;
  const uint32_t crc = platform::ScreenCrc32();

  std::string s = "{\"page\":" + std::to_string(hl::PagesShown());
  s += ",\"ms\":" + std::to_string(hl::NowNs() / 1000000);
  s += "," + StateJsonFields({});
  // Only pages on which a cue started name any.
  if (!hl::PageCues().empty()) {
    s += ",\"cues\":[";
    for (size_t i = 0; i < hl::PageCues().size(); ++i) {
      if (i > 0) s += ",";
      s += JsonString(platform::CueName(hl::PageCues()[i]));
    }
    s += "]";
  }
  // Eight hex digits and the terminating zero; short values are padded, so 0x1A2B becomes
  // "00001a2b".
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
  s += ",\"crc\":\"" + std::string(hex) + "\"}";
  return s;
}

}  // namespace runner
