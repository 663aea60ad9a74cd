#include "host/sdl/typing.h"

#include <cstdint>
#include <vector>

#include "host/sdl/key_map.h"
#include "pc/keyboard.h"

namespace platform::sdl {

namespace {
// The last key press while the text it may type can still follow it.
KeyPress Pending;
bool PressOpen = false;
}  // namespace

void TypingSettle() {
  if (PressOpen && Pending.byText) KeyBufferPush(Pending.code);
  PressOpen = false;
}

void TypingPress(const SDL_Keysym& key) {
  TypingSettle();
  Pending = PressCode(key.scancode, key.sym, key.mod);
  // A modifier alone types nothing, so no text is its.
  PressOpen = Pending.coded;
  if (Pending.coded && !Pending.byText) KeyBufferPush(Pending.code);
}

void TypingText(const char* text) {
  std::vector<uint16_t> codes = TextCodes(text);
  if (PressOpen && !Pending.byText) codes.clear();
  if (PressOpen && Pending.byText && codes.empty()) return;  // its own code stands
  if (PressOpen && Pending.byText)
    for (uint16_t& code : codes)
      if (code == 0) code = Pending.code;
  PressOpen = false;
  for (uint16_t code : codes) KeyBufferPush(code);
}

}  // namespace platform::sdl
