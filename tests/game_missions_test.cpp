#include <gtest/gtest.h>

#include <string>

#include "game/missions.h"
#include "play/crowd.h"

namespace {

TEST(FindPassword, MatchesOnlyAWholePasswordInCapitals) {
  const struct {
    const char* text;
    int mission;
  } cases[] = {{"QUINTAR", 1}, {"DOLMEXA", 2}, {"FARSTEIG", 3}, {"WELKRUD", 4}, {"TIMBRAX", 5},
               {"GLOSVERN", 6}, {"", 0},      {"FARSTEI", 0},  {"QUINTARX", 0}, {"farsteig", 0},
               {"GLOSVERn", 0}, {"QUINTAS", 0}};
  for (const auto& c : cases) EXPECT_EQ(FindPassword(Password(c.text)), c.mission) << c.text;
}

TEST(MissionTable, EveryMissionHasATargetAndAtLeastTwoKinds) {
  for (int n = 1; n <= MissionCount; ++n) {
    const MissionRow& row = MissionTable[n];
    EXPECT_EQ(row.EnabledKinds[Saboteur], 1) << n;
    int kinds = 0;
    for (uint8_t k : row.EnabledKinds) {
      EXPECT_LE(k, 1);
      kinds += k;
    }
    EXPECT_GE(kinds, 2);
    EXPECT_GE(row.SlotCount, 5);
    EXPECT_LE(row.SlotCount, 15);
  }
}

// The briefing's rows, as the mission table lays them out.
struct Layout {
  int lastBody;
  const char* closing;
  const char* numbers[4];  // every number the body states
};
const Layout Layouts[MissionCount + 1] = {
    {},
    {14, "HODNf sTfSTi.", {"30", "500", "250"}},
    {12, "GOOD LUCK.", {"250"}},
    {13, "MNoGO ScASTIJA.", {"75", "50", "500", "750"}},
    {14, "BON COURAGE.", {}},
    {14, "VELA stASTIA.", {"50", "500", "2000"}},
    {8, "VIEL GLwCK.", {}},
};

TEST(Briefings, NineteenLinesLaidOutAsTheTableSays) {
  for (int n = 1; n <= MissionCount; ++n) {
    SCOPED_TRACE(n);
    const auto& lines = MissionBriefing[n];
    const Layout& layout = Layouts[n];
    EXPECT_EQ(lines[1], "MISE " + std::to_string(n));
    EXPECT_EQ(lines[2], "------");
    std::string body = " ";
    for (int i = 3; i <= layout.lastBody; ++i) {
      EXPECT_FALSE(lines[i].empty()) << "body line " << i;
      body += std::string(lines[i]) + " ";
    }
    EXPECT_TRUE(lines[layout.lastBody + 1].empty());
    EXPECT_EQ(lines[layout.lastBody + 2], layout.closing);
    for (int i = layout.lastBody + 3; i <= 18; ++i) EXPECT_TRUE(lines[i].empty()) << i;
    EXPECT_EQ(lines[19], "HESLO:" + std::string(PasswordTable[n].View()));
    for (int i = 1; i <= BriefingLineCount; ++i) {
      EXPECT_LE(lines[i].size(), 52u) << i;
      for (char c : lines[i]) {
        // Capitals, digits, punctuation, and the lower-case codes of the
        // accented capitals.
        const bool accent = std::string("acdefilnorstuvwyz").find(c) != std::string::npos;
        EXPECT_TRUE((c >= 32 && c <= 'Z') || accent) << "line " << i << ": '" << c << "'";
      }
    }
    for (const char* number : layout.numbers) {
      if (number == nullptr) continue;
      bool stated = false;
      for (size_t at = body.find(number); at != std::string::npos; at = body.find(number, at + 1))
        stated = stated || (!isdigit(body[at - 1]) && !isdigit(body[at + std::string(number).size()]));
      EXPECT_TRUE(stated) << "the body states " << number;
    }
  }
  // Mission 2's last body line holds only the body's last word.
  EXPECT_EQ(MissionBriefing[2][12].find(' '), std::string_view::npos);
}

// A body is one paragraph, its lines evenly filled: no line but the last is
// shorter than two thirds of a neighbour, so none ends as a stub.
TEST(Briefings, BodyLinesAreEvenlyFilled) {
  for (int n = 1; n <= MissionCount; ++n) {
    const auto& lines = MissionBriefing[n];
    for (int i = 3; i < Layouts[n].lastBody; ++i)
      for (int j : {i - 1, i + 1}) {
        if (j < 3) continue;
        EXPECT_GE(3 * lines[i].size(), 2 * lines[j].size())
            << "mission " << n << ": line " << i << " \"" << lines[i] << "\" beside line " << j;
      }
  }
}

}  // namespace
