/*
 * The fields are appended one by one to a string, straight from the globals of the screen, crowd
 * and pop-up code. Text goes through JsonString, while numbers are written as they are. Both
 * arrays start at slot 1, as the game counts them.
 */
#include "app/state_json.h"

#include <cstdio>

#include "pc/mouse.h"
#include "play/crowd.h"
#include "play/frame.h"
#include "play/popups.h"
#include "play/screen_state.h"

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

std::string StateJsonFields(const StateJsonOptions& options) {
  std::string s = "\"state\":" + std::to_string(ScreenState);
  s += ",\"skip\":" + std::to_string(SkipBriefing);
  s += ",\"time\":" + std::to_string(TimeLeft);
  s += ",\"targets\":" + std::to_string(TargetsLeft);
  s += ",\"door\":" + std::to_string(DoorState);
  s += ",\"burst\":" + std::to_string(BurstFrame);
  if (options.liveMouse) {
    s += ",\"mouse\":[" + std::to_string(platform::MouseDriverX()) + "," + std::to_string(platform::MouseDriverY()) +
         "," + std::to_string(platform::MouseDriverButtons()) + "]";
  } else {
    const platform::MouseRegisters mouse = platform::MouseLastStatus();
    // The position is read as signed 16-bit, so 0xFFFF is written as -1.
    s += ",\"mouse\":[" + std::to_string(static_cast<int16_t>(mouse.cx)) + "," +
         std::to_string(static_cast<int16_t>(mouse.dx)) + "," + std::to_string(mouse.bx) + "]";
  }
  s += ",\"slots\":[";
  // SlotCount is the mission's number of slots; the second bound stops the index at CrowdSlots
  // whatever that number is.
  for (int i = 1; i <= SlotCount && i <= CrowdSlots; ++i) {
    const PersonSlot& p = CrowdSlot[i];
    if (i > 1) s += ",";
    s += "[" + std::to_string(p.Active) + "," + std::to_string(static_cast<int>(p.Kind)) + "," +
         std::to_string(p.X) + "," + std::to_string(p.Velocity);
    if (options.hitWidths) s += "," + std::to_string(p.HitWidth);
    s += "]";
  }
  s += "],\"popups\":[";
  for (int i = 1; i <= PopupSlots; ++i) {
    const PopupSlot& p = ScorePopup[i];
    if (i > 1) s += ",";
    s += "[" + std::to_string(p.Active) + "," + std::to_string(p.X) + "," + std::to_string(p.Y) + "," +
         JsonString(p.Text.View()) + "]";
  }
  return s + "]";
}
