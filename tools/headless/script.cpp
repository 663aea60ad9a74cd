/*
 * Turns the text of a script into a list of timed events, and names of keys into PC key codes.
 * ParseScript reads the whole file and passes it to ParseScriptText, which takes it line by line,
 * checks the time, verb and arguments, and appends one event for each valid line. The first fault
 * ends the parse, and events from the lines before it stay in the caller's list, so the list is of
 * use only when the result is true.
 */
#include "script.h"

#include <fstream>
#include <map>
#include <sstream>

#include "pc/pc_keys.h"

namespace runner {

namespace {

// Accepts an optional minus and 1 to 13 digits; the length limit keeps std::stoll within int64_t,
// so it cannot throw. A plus sign, a lone "-" or any other character is refused, and value is then
// left untouched.
bool ParseInt(const std::string& word, int64_t& value) {
  if (word.empty()) return false;
  size_t i = word[0] == '-' ? 1 : 0;
  if (i == word.size()) return false;
  for (size_t k = i; k < word.size(); ++k)
    if (word[k] < '0' || word[k] > '9' || k - i > 12) return false;
  value = std::stoll(word);
  return true;
}

// What remains of the line after the verb, without the one space before it.
std::string RestOfLine(const std::string& line, const std::string& verb) {
  // The first match is the verb itself, because the time before it has already been checked to
  // hold no letters. The line must contain the verb. Just one separator is dropped, so two spaces
  // after "type" type one space.
  size_t pos = line.find(verb);
  pos += verb.size();
  if (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  return line.substr(pos);
}

}  // namespace

bool KeyCode(const std::string& name, uint16_t& code) {
  using namespace platform;
  // Names match by exact case. F11 is listed here because the numbered form below stops at F10.
  static const std::map<std::string, uint16_t> Named = {
      {"Enter", KeyEnter}, {"Escape", KeyEscape}, {"Backspace", KeyBackspace}, {"Tab", KeyTab},
      {"Up", KeyUp},       {"Down", KeyDown},     {"Left", KeyLeft},           {"Right", KeyRight},
      {"Home", KeyHome},   {"End", KeyEnd},       {"PgUp", KeyPgUp},           {"PgDn", KeyPgDn},
      {"Ins", KeyIns},     {"Del", KeyDel},       {"F11", KeyF11}};
  if (auto it = Named.find(name); it != Named.end()) {
    code = it->second;
    return true;
  }
  // Two or three characters, so a lone "F" falls through to the letter. "F10" gives 10; "F12"
  // fails the range and, being longer than one character, ends as unknown.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int64_t n = 0;
    if (ParseInt(name.substr(1), n) && n >= 1 && n <= 10) {
      code = platform::KeyF(static_cast<int>(n));
      return true;
    }
  }
  // The code is the character alone, with a zero high byte. Space (32) passes, which "type" relies
  // on.
  if (name.size() == 1 && name[0] >= 32 && name[0] < 127) {
    code = static_cast<uint8_t>(name[0]);
    return true;
  }
  return false;
}

bool ParseScriptText(const std::string& name, const std::string& text, std::vector<ScriptEvent>& events,
                     std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  int64_t lastMs = 0;
  // Returns false so that a caller can report and leave in one statement; lineNo is captured by
  // reference and names the line being read.
  auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // Drops the carriage return of a CRLF line end, which "type" would otherwise take as an
    // unprintable character.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = raw;
    std::istringstream words(line);
    std::string msWord, verb;
    if (!(words >> msWord) || msWord[0] == '#') continue;
    ScriptEvent ev;
    if (!ParseInt(msWord, ev.ms) || ev.ms < 0) return fail("'" + msWord + "' is not a time in milliseconds");
    // Equal times are allowed, so several events can share a moment.
    if (ev.ms < lastMs) return fail("time " + msWord + " is before the line above");
    lastMs = ev.ms;
    if (!(words >> verb)) return fail("a verb is missing after the time");
    // A comment may follow the arguments, except in type, which takes the whole rest.
    auto args = [&](int count, std::vector<std::string>& out) {
      // Collects words up to one that starts with "#", then compares the count, so surplus words
      // fail as well as missing ones.
      std::string w;
      while (words >> w && w[0] != '#') out.push_back(w);
      return static_cast<int>(out.size()) == count;
    };
    std::vector<std::string> a;
    if (verb == "move" || verb == "click") {
      int64_t x = 0, y = 0;
      // The count is tested first, which makes a[0] and a[1] exist for the tests after it.
      // Coordinates are held to the signed 16-bit range.
      if (!args(2, a) || !ParseInt(a[0], x) || !ParseInt(a[1], y) || x < -32768 || x > 32767 || y < -32768 ||
          y > 32767)
        return fail(verb + " takes two whole numbers X Y");
      ev.verb = verb == "move" ? Verb::Move : Verb::Click;
      ev.x = static_cast<int>(x);
      ev.y = static_cast<int>(y);
    } else if (verb == "down" || verb == "up") {
      if (!args(1, a) || (a[0] != "left" && a[0] != "right")) return fail(verb + " takes left or right");
      ev.verb = verb == "down" ? Verb::Down : Verb::Up;
      ev.button = a[0] == "left" ? 1 : 2;
    } else if (verb == "key") {
      uint16_t code = 0;
      if (!args(1, a) || !KeyCode(a[0], code)) return fail("key takes one character or a key name such as Enter");
      ev.verb = Verb::Key;
      ev.keys.push_back(code);
    } else if (verb == "type") {
      // Taken from the line and not from the word stream, which would lose repeated spaces.
      std::string text = RestOfLine(line, verb);
      if (text.empty()) return fail("type takes the text to type");
      for (char c : text) {
        uint16_t code = 0;
        if (!KeyCode(std::string(1, c), code)) return fail("type takes printable characters only");
        ev.keys.push_back(code);
      }
      ev.verb = Verb::Type;
    } else if (verb == "snap") {
      if (!args(1, a)) return fail("snap takes one file name");
      ev.verb = Verb::Snap;
      ev.text = a[0];
    } else if (verb == "close") {
      if (!args(0, a)) return fail("close takes no arguments");
      ev.verb = Verb::Close;
    } else {
      return fail("unknown verb '" + verb + "'");
    }
    // Reached only when the whole line is valid, so no half-filled event enters the list.
    events.push_back(std::move(ev));
  }
  return true;
}

bool ParseScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  // An empty file leaves the text empty, which parses as a script without events and succeeds.
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScriptText(path, text.str(), events, error);
}

}  // namespace runner
