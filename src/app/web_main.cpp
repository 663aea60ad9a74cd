// Plant Guard in a web page.
#include <emscripten.h>

#include <string>

#include "game/program.h"
#include "host/web/web_machine.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "play/crowd.h"
#include "play/frame.h"

int main() {
  std::string error;
  if (!platform::web::Open(error)) platform::MachineExit(2, error);
  RunProgram();
  platform::MachineExit(0, "");
}

// For the browser tests: the game's state as JSON, read by the page's script
// between two steps of the program (it changes nothing).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pg_test_state() {
  static std::string s;
  s = "{\"state\":" + std::to_string(ScreenState) + ",\"time\":" + std::to_string(TimeLeft) +
      ",\"targets\":" + std::to_string(TargetsLeft) + ",\"door\":" + std::to_string(DoorState) +
      ",\"mouse\":[" + std::to_string(platform::MouseDriverX()) + "," + std::to_string(platform::MouseDriverY()) +
      "," + std::to_string(platform::MouseDriverButtons()) + "],\"slots\":[";
  for (int i = 1; i <= SlotCount && i <= CrowdSlots; ++i) {
    const PersonSlot& p = CrowdSlot[i];
    if (i > 1) s += ",";
    s += "[" + std::to_string(p.Active) + "," + std::to_string(static_cast<int>(p.Kind)) + "," +
         std::to_string(p.X) + "," + std::to_string(p.Velocity) + "," + std::to_string(p.HitWidth) + "]";
  }
  s += "]}";
  return s.c_str();
}
