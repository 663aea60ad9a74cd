// Scheduled input for the headless runner: one event a line, "MS VERB ARGS",
// MS the virtual milliseconds since start, never decreasing; "#" starts a
// comment, blank lines are ignored.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace runner {

enum class Verb { Move, Down, Up, Click, Key, Type, Snap, Close };

struct ScriptEvent {
  int64_t ms = 0;
  Verb verb = Verb::Move;
  int x = 0, y = 0;         // move, click
  uint16_t button = 0;      // down, up: 1 left, 2 right
  std::vector<uint16_t> keys;  // key, type: scan << 8 | char
  std::string text;         // snap: the file
};

// The PC key code of a key name: a single printable character, or one of
// Enter, Escape, Backspace, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn,
// Ins, Del, F1..F11. False when the name is none of these.
bool KeyCode(const std::string& name, uint16_t& code);

// Parses a script. On the first malformed line returns false with
// "FILE:LINE: what is wrong" in error.
bool ParseScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);
bool ParseScriptText(const std::string& name, const std::string& text, std::vector<ScriptEvent>& events,
                     std::string& error);

}  // namespace runner
