#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "play/crowd.h"
#include "play/editions.h"
#include "play/missions.h"

namespace {

TEST(FindPassword, MatchesOnlyAWholePasswordInCapitals) {
  const struct {
    const char* text;
    int mission;
  } cases[] = {{"QUINTAR", 1}, {"DOLMEXA", 2}, {"FARSTEIG", 3}, {"WELKRUD", 4},  {"TIMBRAX", 5},  {"GLOSVERN", 6},
               {"", 0},        {"FARSTEI", 0}, {"QUINTARX", 0}, {"farsteig", 0}, {"GLOSVERn", 0}, {"QUINTAS", 0}};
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

// The briefing's rows, as the mission table lays them out, alike in every
// edition.
struct Layout {
  int lastBody;
  const char* numbers[4];  // every number the body states
};
const Layout Layouts[MissionCount + 1] = {
    {},       {14, {"30", "500", "250"}},  {12, {"250"}}, {13, {"75", "50", "500", "750"}},
    {14, {}}, {14, {"50", "500", "2000"}}, {8, {}},
};

// How each edition words what the tests read in its briefings: the heading,
// the password line's lead, the quota ("CELKEM n", n in all), the time at the
// start (n JEDNOTKAMI cASU, with n units of time), the kinds by name, the
// word of shooting and each mission's closing wish of luck (each in another
// language, the first in the edition's own).
struct Wording {
  const char* code;
  const char* heading;
  const char* passwordLead;
  const char* quotaBefore;
  const char* timeBefore;        // the words before the number, or
  const char* timeAfter;         // the words after it
  const char* kinds[KindCount];  // by PersonKind
  const char* shooting;
  const char* closings[MissionCount + 1];
  const char* accented;  // the lower-case codes of the accented capitals it writes
};
const Wording Wordings[] = {
    {"cs",
     "MISE ",
     "HESLO:",
     "CELKEM ",
     "",
     " JEDNOTKAMI cASU",
     {"DfT", "SABOTeR", "zENY", "VfDC", "TECHNIK", "uTOcNi"},
     "ZASTrELEN",
     {"", "HODNf sTfSTi.", "GOOD LUCK.", "MNoGO ScASTIJA.", "BON COURAGE.", "VELA stASTIA.", "VIEL GLwCK."},
     "acdefilnorstuvwyz"},
    {"en",
     "WAVE ",
     "CODE: ",
     "TOTAL OF ",
     "WITH ONLY ",
     "",
     {"CHILD", "SABOTEUR", "WOM", "SCIENTIST", "TECHNICIAN", "RAIDER"},
     "SHOOT",
     {"", "BEST OF LUCK.", "BOA SORTE.", "IN BOCCA AL LUPO", "BONNE CHANCE.", "BUENA SUERTE.", "VIEL GLwCK."},
     "w"},
};

const Edition& EditionOf(const Wording& w) {
  const Edition* e = FindEdition(w.code);
  EXPECT_NE(e, nullptr) << w.code;
  return e != nullptr ? *e : Editions[0];
}

TEST(Editions, EveryEditionIsWordedAndTheFirstIsTheGameAsSpecified) {
  ASSERT_EQ(EditionCount, static_cast<int>(std::size(Wordings)));
  EXPECT_EQ(Editions[0].Code, "cs");
  EXPECT_EQ(Editions[0].Pictures, "images\\");
  EXPECT_EQ(Editions[0].Prompt, "HESLO:");
  for (const Wording& w : Wordings) EXPECT_EQ(EditionOf(w).Code, w.code);
  EXPECT_EQ(FindEdition("xx"), nullptr);
}

TEST(Briefings, NineteenLinesLaidOutAsTheTableSays) {
  for (const Wording& w : Wordings)
    for (int n = 1; n <= MissionCount; ++n) {
      SCOPED_TRACE(std::string(w.code) + " mission " + std::to_string(n));
      const auto& lines = EditionOf(w).Briefing[n];
      const Layout& layout = Layouts[n];
      EXPECT_EQ(lines[1], w.heading + std::to_string(n));
      EXPECT_EQ(lines[2], "------");
      std::string body = " ";
      for (int i = 3; i <= layout.lastBody; ++i) {
        EXPECT_FALSE(lines[i].empty()) << "body line " << i;
        body += std::string(lines[i]) + " ";
      }
      EXPECT_TRUE(lines[layout.lastBody + 1].empty());
      EXPECT_EQ(lines[layout.lastBody + 2], w.closings[n]);
      for (int i = layout.lastBody + 3; i <= 18; ++i) EXPECT_TRUE(lines[i].empty()) << i;
      // Passwords are the same in every edition.
      EXPECT_EQ(lines[19], w.passwordLead + std::string(PasswordTable[n].View()));
      for (int i = 1; i <= BriefingLineCount; ++i) {
        EXPECT_LE(lines[i].size(), 52u) << i;
        for (char c : lines[i]) {
          // Capitals, digits, punctuation, and the lower-case codes of the
          // accented capitals (none in English).
          const bool accent = std::string(w.accented).find(c) != std::string::npos;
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
      // Mission 2's last body line holds only the body's last word.
      if (n == 2) {
        EXPECT_EQ(lines[12].find(' '), std::string_view::npos);
      }
    }
}

// A line of n characters slides in with ceil((160 + 3n) / 10) steps: each
// line of every edition takes as many as the game's own, so every edition
// shows its briefings for as many pages.
TEST(Briefings, EveryEditionsLinesSlideInWithTheSameSteps) {
  auto steps = [](size_t n) { return n == 0 ? 0 : static_cast<int>((160 + 3 * n + 9) / 10); };
  for (int e = 1; e < EditionCount; ++e)
    for (int n = 1; n <= MissionCount; ++n)
      for (int i = 1; i <= BriefingLineCount; ++i) {
        const std::string_view own = Editions[0].Briefing[n][i], other = Editions[e].Briefing[n][i];
        EXPECT_EQ(steps(other.size()), steps(own.size()))
            << Editions[e].Code << " mission " << n << " line " << i << " \"" << other << "\" beside \"" << own << "\"";
      }
}

// The body of mission n's briefing as one line.
std::string Body(const Edition& e, int n) {
  std::string body = " ";
  for (int i = 3; i <= Layouts[n].lastBody; ++i) body += std::string(e.Briefing[n][i]) + " ";
  return body;
}

// The number that follows `before` in text, or the one that `after` follows;
// -1 when text has no such number.
int NumberAfter(const std::string& text, const std::string& before) {
  size_t at = text.find(before);
  return at == std::string::npos || !isdigit(text[at + before.size()]) ? -1 : std::atoi(&text[at + before.size()]);
}
int NumberBefore(const std::string& text, const std::string& after) {
  size_t at = text.find(after);
  if (at == std::string::npos) return -1;
  size_t from = at;
  while (from > 0 && isdigit(text[from - 1])) --from;
  return from == at ? -1 : std::atoi(&text[from]);
}

// What a briefing tells the player of its mission's row, in every edition:
// the quota where it says so, the time at the start, and every kind it names
// walks. Mission 3 says its time is very short (the least of all), mission 5
// that a large crowd gathered (the most people), mission 4 that nobody but
// children, saboteurs and raiders is about.
TEST(MissionTable, EachRowIsWhatItsBriefingStates) {
  const struct {
    bool quota, time;  // stated by the briefing
    bool onlyNamedWalk;
  } told[MissionCount + 1] = {{},
                              {true, false, false},
                              {false, false, false},
                              {true, false, false},
                              {false, false, true},
                              {true, true, false},
                              {false, false, false}};
  for (const Wording& w : Wordings)
    for (int n = 1; n <= MissionCount; ++n) {
      SCOPED_TRACE(std::string(w.code) + " mission " + std::to_string(n));
      const MissionRow& row = MissionTable[n];
      const std::string body = Body(EditionOf(w), n);
      const int quota = NumberAfter(body, w.quotaBefore);
      const int time = *w.timeBefore != 0 ? NumberAfter(body, w.timeBefore) : NumberBefore(body, w.timeAfter);
      EXPECT_EQ(quota >= 0, told[n].quota) << body;
      EXPECT_EQ(time >= 0, told[n].time) << body;
      if (quota >= 0) {
        EXPECT_EQ(row.TargetsLeft, quota) << "the quota";
      }
      if (time >= 0) {
        EXPECT_EQ(row.TimeLeft, time) << "the time at the start";
      }
      for (int kind = 0; kind < KindCount; ++kind) {
        const bool named = body.find(w.kinds[kind]) != std::string::npos;
        if (named || told[n].onlyNamedWalk) {
          EXPECT_EQ(row.EnabledKinds[kind], named ? 1 : 0) << "kind " << kind << " (" << w.kinds[kind] << ")";
        }
      }
      if (n != 3) {
        EXPECT_LT(MissionTable[3].TimeLeft, row.TimeLeft) << "mission 3's very short time";
      }
      if (n != 5) {
        EXPECT_GT(MissionTable[5].SlotCount, row.SlotCount) << "mission 5's large crowd";
      }
    }
}

// The time each briefing says a person costs or earns, and whom it is for.
// play_frame_test holds the game to the same amounts.
struct Rule {
  int amount;
  bool shot;  // for shooting one, else for reaching the door
  std::vector<PersonKind> whom;
};
const std::vector<Rule> Rules[MissionCount + 1] = {
    {},
    {{500, false, {Saboteur}}, {250, true, {Child}}},
    {{250, true, {Woman}}},
    {{50, false, {Scientist}}, {500, true, {Scientist}}, {750, false, {Saboteur}}},
    {},
    {{50, false, {Scientist, Technician}}, {500, true, {Scientist, Technician}}},
    {},
};

// The body's sentences, each with a space at both ends.
std::vector<std::string> Sentences(const std::string& body) {
  std::vector<std::string> sentences;
  for (size_t at = 0; at < body.size();) {
    size_t end = body.find(". ", at);
    end = end == std::string::npos ? body.size() : end + 1;
    sentences.push_back(" " + body.substr(at, end - at) + " ");
    at = end;
  }
  return sentences;
}

// The numbers standing alone in text, with where each starts.
std::vector<std::pair<size_t, int>> Numbers(const std::string& text) {
  std::vector<std::pair<size_t, int>> numbers;
  for (size_t at = 0; at < text.size(); ++at)
    if (isdigit(text[at]) && (at == 0 || !isalnum(text[at - 1]))) {
      numbers.emplace_back(at, std::atoi(&text[at]));
      while (at + 1 < text.size() && isdigit(text[at + 1])) ++at;
    }
  return numbers;
}

// Every amount a briefing states is said of the person it is for: in its
// sentence the last kind named before it is that person, and a cost of
// shooting follows the word of shooting. Every number it states is a rule's,
// the quota or the time at the start. So "a bonus of 50. Shooting one costs
// 500" after a saboteur was named, or "lose 500 for a shot", fails.
TEST(Briefings, StateEachAmountOfTimeBesideWhomItIsFor) {
  for (const Wording& w : Wordings)
    for (int n = 1; n <= MissionCount; ++n) {
      SCOPED_TRACE(std::string(w.code) + " mission " + std::to_string(n));
      const std::string body = Body(EditionOf(w), n);
      for (const Rule& rule : Rules[n]) {
        bool stated = false;
        for (const std::string& sentence : Sentences(body))
          for (const auto& [at, number] : Numbers(sentence)) {
            if (number != rule.amount) continue;
            size_t lastKindAt = 0;
            int lastKind = -1;
            for (int kind = 0; kind < KindCount; ++kind)
              for (size_t k = sentence.find(w.kinds[kind]); k != std::string::npos && k < at;
                   k = sentence.find(w.kinds[kind], k + 1))
                if (k >= lastKindAt) {
                  lastKindAt = k;
                  lastKind = kind;
                }
            const size_t shootingAt = sentence.find(w.shooting);
            const bool forWhom = std::find(rule.whom.begin(), rule.whom.end(), lastKind) != rule.whom.end();
            const bool shotFirst = shootingAt != std::string::npos && shootingAt < at;
            stated = stated || (forWhom && (!rule.shot || shotFirst));
          }
        EXPECT_TRUE(stated) << rule.amount << (rule.shot ? " for shooting " : " at the door for ")
                            << w.kinds[rule.whom.front()] << ", in:" << body;
      }
      const MissionRow& row = MissionTable[n];
      for (const auto& [at, number] : Numbers(body)) {
        bool known = number == row.TargetsLeft || number == row.TimeLeft;
        for (const Rule& rule : Rules[n]) known = known || number == rule.amount;
        EXPECT_TRUE(known) << number << " is no rule's amount, nor the quota or time of " << n;
      }
    }
}

// A body is one paragraph, its lines evenly filled: no line but the last is
// shorter than two thirds of a neighbour, so none ends as a stub.
TEST(Briefings, BodyLinesAreEvenlyFilled) {
  for (int e = 0; e < EditionCount; ++e)
    for (int n = 1; n <= MissionCount; ++n) {
      const auto& lines = Editions[e].Briefing[n];
      for (int i = 3; i < Layouts[n].lastBody; ++i)
        for (int j : {i - 1, i + 1}) {
          if (j < 3) continue;
          EXPECT_GE(3 * lines[i].size(), 2 * lines[j].size())
              << Editions[e].Code << " mission " << n << ": line " << i << " \"" << lines[i] << "\" beside line " << j;
        }
    }
}

}  // namespace
