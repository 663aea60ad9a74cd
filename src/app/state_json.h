// The game's state as JSON fields, for the runner's trace and the page's test
// hook alike: the screen state and the briefing skip, the mission's
// counters, the mouse, the crowd slots in use and the five pop-ups. It reads
// the game's globals and changes nothing.
#pragma once
#include <string>
#include <string_view>

struct StateJsonOptions {
  // The mouse as the driver holds it now, rather than the status the program
  // last read (which stands still while the program reads no mouse).
  bool liveMouse = false;
  // Each slot's hit width after its position and velocity.
  bool hitWidths = false;
};

// "state":...,"popups":[...]: the fields, without braces, for a caller to
// put among its own.
std::string StateJsonFields(const StateJsonOptions& options);

// text as a JSON string: quotes and backslashes escaped, other bytes outside
// printable ASCII as \u00XX.
std::string JsonString(std::string_view text);
