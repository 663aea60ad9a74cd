// The headless runner's script language.
#include <gtest/gtest.h>

#include "script.h"

namespace {

using runner::ParseScriptText;
using runner::ScriptEvent;
using runner::Verb;

// The script is parsed from one string in a single call. Its comment line, blank line and trailing
// comment yield no events, so the eleven timed lines land at indexes 0 to 10.
TEST(RunnerScript, ParsesEveryVerb) {
  std::vector<ScriptEvent> ev;
  std::string error;
  ASSERT_TRUE(ParseScriptText("s", R"(# a comment line

0 move 100 50
10 down left   # trailing comment
20 up right
30 click 80 100
40 key Enter
41 key p
42 key F10
43 key F11
50 type heslo Ab
60 snap out.png
70 close
)",
                              ev, error))
      << error;
  // Stops the test on a wrong count, because the checks below index up to ev[10].
  ASSERT_EQ(ev.size(), 11u);
  EXPECT_EQ(ev[0].verb, Verb::Move);
  EXPECT_EQ(ev[0].x, 100);
  EXPECT_EQ(ev[0].y, 50);
  EXPECT_EQ(ev[1].verb, Verb::Down);
  // Buttons are numbered 1 for left and 2 for right.
  EXPECT_EQ(ev[1].button, 1);
  EXPECT_EQ(ev[2].button, 2);
  EXPECT_EQ(ev[3].verb, Verb::Click);
  // A named key carries its scan code in the high byte, and F10 and F11 have a zero character
  // byte. A single character, as in the next check, is stored bare, with no scan code.
  EXPECT_EQ(ev[4].keys, std::vector<uint16_t>{0x1C0D});
  EXPECT_EQ(ev[5].keys, std::vector<uint16_t>{'p'});
  EXPECT_EQ(ev[6].keys, std::vector<uint16_t>{0x4400});
  EXPECT_EQ(ev[7].keys, std::vector<uint16_t>{0x8500});
  EXPECT_EQ(ev[8].verb, Verb::Type);
  // The text keeps its inner space and its capitals, one code per character.
  EXPECT_EQ(ev[8].keys, (std::vector<uint16_t>{'h', 'e', 's', 'l', 'o', ' ', 'A', 'b'}));
  EXPECT_EQ(ev[9].text, "out.png");
  EXPECT_EQ(ev[10].verb, Verb::Close);
  EXPECT_EQ(ev[10].ms, 70);
}

TEST(RunnerScript, MalformedLinesNameFileLineAndFault) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"0 move 1\n", "s:1: move takes two whole numbers X Y"},
      {"0 move 1 2\nx click 1 2\n", "s:2: 'x' is not a time in milliseconds"},
      {"50 key Enter\n40 key Enter\n", "s:2: time 40 is before the line above"},
      {"0 jump\n", "s:1: unknown verb 'jump'"},
      {"0 down middle\n", "s:1: down takes left or right"},
      {"0 key Return\n", "s:1: key takes one character or a key name such as Enter"},
      {"0 key F12\n", "s:1: key takes one character or a key name such as Enter"},
      {"0 type\n", "s:1: type takes the text to type"},
      {"0 close now\n", "s:1: close takes no arguments"},
      {"\n\n0\n", "s:3: a verb is missing after the time"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptEvent> ev;
    std::string error;
    EXPECT_FALSE(ParseScriptText("s", c.text, ev, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
