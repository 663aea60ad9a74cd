// Plant Guard in a web page.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "app/state_json.h"
#include "game/program.h"
#include "host/common/crc32.h"
#include "host/web/web_machine.h"
#include "pc/language.h"
#include "pc/machine.h"
#include "play/editions.h"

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
// between two steps of the program (it changes nothing), with the mouse as
// the driver holds it and each slot's hit width. One of the exports the page
// calls (host/web/page_calls.h, page/bridge.js).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pg_test_state() {
  static std::string s;
  s = "{" + StateJsonFields({.liveMouse = true, .hitWidths = true}) + "}";
  return s.c_str();
}

// For the browser tests: the checksum of the page shown, as the runner's
// trace has it. Another of the exports the page calls.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t pg_test_page_crc() { return platform::ScreenCrc32(); }
