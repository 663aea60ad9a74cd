// NumberText: numbers as the game draws them.
#include <gtest/gtest.h>

#include <string>

#include "input/number_text.h"

namespace {

// Compares NumberText with known texts and with the standard library over the whole 16-bit range.
std::string Text(int16_t n) { return std::string(NumberText(n).View()); }

TEST(NumberText, Examples) {
  EXPECT_EQ(Text(-32768), "-32768");
  EXPECT_EQ(Text(-1), "-1");
  EXPECT_EQ(Text(0), "0");
  EXPECT_EQ(Text(32767), "32767");
  EXPECT_EQ(Text(2000), "2000");
  EXPECT_EQ(Text(-250), "-250");
  EXPECT_EQ(Text(7), "7");
  EXPECT_EQ(Text(10), "10");
  EXPECT_EQ(Text(-10), "-10");
}

TEST(NumberText, EveryValueMatchesPrintf) {
  // The counter is an int because an int16_t could never exceed 32767, and the loop would not end.
  for (int n = -32768; n <= 32767; ++n) {
    String255 t = NumberText(static_cast<int16_t>(n));
    ASSERT_EQ(std::string(t.View()), std::to_string(n));
    // The stored length must match too: 6 for -32768.
    ASSERT_EQ(t.Length, std::to_string(n).size());
  }
}

}  // namespace
