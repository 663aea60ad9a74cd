#include "trace.h"

#include <array>
#include <cstdio>

#include "game/program.h"
#include "host/headless/headless.h"
#include "pc/dac.h"
#include "pc/mouse.h"
#include "pc/video.h"
#include "play/crowd.h"
#include "play/frame.h"
#include "play/popups.h"

namespace runner {

namespace {

// CRC-32 as zip and PNG use it (reflected, polynomial EDB88320h), so a trace's
// checksum can be checked with any common tool.
constexpr std::array<uint32_t, 256> CrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count) {
  crc = ~crc;
  for (size_t i = 0; i < count; ++i) crc = CrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string TraceLine() {
  namespace hl = platform::headless;
  uint32_t crc = Crc32(0, platform::ScreenMemory(), platform::ScreenBytes);
  crc = Crc32(crc, platform::DacRegisters(), platform::DacEntries * 3);

  std::string s = "{\"page\":" + std::to_string(hl::PagesShown());
  s += ",\"ms\":" + std::to_string(hl::NowNs() / 1000000);
  s += ",\"state\":" + std::to_string(ScreenState);
  s += ",\"skip\":" + std::to_string(SkipBriefing);
  s += ",\"time\":" + std::to_string(TimeLeft);
  s += ",\"targets\":" + std::to_string(TargetsLeft);
  s += ",\"door\":" + std::to_string(DoorState);
  s += ",\"burst\":" + std::to_string(BurstFrame);
  const platform::MouseRegisters mouse = platform::MouseLastStatus();
  s += ",\"mouse\":[" + std::to_string(static_cast<int16_t>(mouse.cx)) + "," +
       std::to_string(static_cast<int16_t>(mouse.dx)) + "," + std::to_string(mouse.bx) + "]";
  s += ",\"slots\":[";
  for (int i = 1; i <= SlotCount && i <= CrowdSlots; ++i) {
    const PersonSlot& p = CrowdSlot[i];
    if (i > 1) s += ",";
    s += "[" + std::to_string(p.Active) + "," + std::to_string(static_cast<int>(p.Kind)) + "," +
         std::to_string(p.X) + "," + std::to_string(p.Velocity) + "]";
  }
  s += "],\"popups\":[";
  for (int i = 1; i <= PopupSlots; ++i) {
    const PopupSlot& p = ScorePopup[i];
    if (i > 1) s += ",";
    s += "[" + std::to_string(p.Active) + "," + std::to_string(p.X) + "," + std::to_string(p.Y) + "," +
         JsonString(p.Text.View()) + "]";
  }
  s += "]";
  // Only pages on which a cue started name any.
  if (!hl::PageCues().empty()) {
    s += ",\"cues\":[";
    for (size_t i = 0; i < hl::PageCues().size(); ++i) {
      if (i > 0) s += ",";
      s += JsonString(platform::CueName(hl::PageCues()[i]));
    }
    s += "]";
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
  s += ",\"crc\":\"" + std::string(hex) + "\"}";
  return s;
}

}  // namespace runner
