#include "trace.h"

#include <zlib.h>

#include <cstdio>

#include "game/program.h"
#include "platform/dac.h"
#include "platform/headless/headless.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "play/crowd.h"
#include "play/frame.h"
#include "play/popups.h"

namespace runner {

namespace {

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
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, platform::ScreenMemory(), platform::ScreenBytes);
  crc = crc32(crc, platform::DacRegisters(), platform::DacEntries * 3);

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
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
  s += "],\"crc\":\"" + std::string(hex) + "\"}";
  return s;
}

}  // namespace runner
