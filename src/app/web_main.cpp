// Plant Guard in a web page.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "game/editions.h"
#include "game/program.h"
#include "host/web/web_machine.h"
#include "pc/language.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "play/crowd.h"
#include "play/frame.h"

namespace {

// The first of the page's wishes ("en-US", "cs") whose language the game has
// an edition in, English for none.
std::string PageLanguage() {
  const std::string wishes = platform::web::LanguageWishes();
  for (size_t at = 0; at <= wishes.size();) {
    const size_t end = std::min(wishes.find(',', at), wishes.size());
    std::string language = wishes.substr(at, std::min(wishes.find('-', at), end) - at);
    for (char& c : language) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (FindEdition(language) != nullptr) return language;
    at = end + 1;
  }
  return "en";
}

}  // namespace

int main() {
  // Before the page opens: a replay given to it shows its recording's language.
  platform::SetLanguage(PageLanguage());
  std::string error;
  const bool opened = platform::web::Open(error);
  std::string languages;
  for (int i = 0; i < EditionCount; ++i) languages += std::string(i > 0 ? "," : "") + std::string(Editions[i].Code);
  platform::web::LanguageShown(std::string(ChosenEdition().Code), languages);
  if (!opened) platform::MachineExit(2, error);
  RunProgram();
  platform::MachineExit(0, "");
}

// For the browser tests: the game's state as JSON, read by the page's script
// between two steps of the program (it changes nothing). One of the two
// exports the page calls (host/web/page_calls.h, page/bridge.js).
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
