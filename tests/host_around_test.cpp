// The words around the game: every edition has them all, each language its
// own, and a replay's end is told in the player's words.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/common/around.h"
#include "pc/language.h"
#include "pc/record.h"
#include "play/editions.h"

namespace {

using platform::Around;

TEST(Around, EveryEditionSaysEveryWordInItsOwnLanguage) {
  std::set<std::string> languages, keys;
  for (int i = 0; i < platform::AroundWordCount; ++i) {
    languages.insert(std::string(platform::AroundWords[i].language));
    keys.insert(std::string(platform::AroundWords[i].key));
  }
  EXPECT_EQ(static_cast<int>(languages.size()), EditionCount);
  for (int e = 0; e < EditionCount; ++e) EXPECT_TRUE(languages.contains(std::string(Editions[e].Code)));
  for (const char* key : {"loading", "sound_on", "replay_ended", "end_quit", "data_missing"})
    EXPECT_TRUE(keys.contains(key)) << key;
  // A word that reads alike in two languages is a word left untranslated,
  // but for names and the variable's.
  for (const std::string& key : keys) {
    if (key == "data_variable") continue;
    std::set<std::string> texts;
    for (int e = 0; e < EditionCount; ++e) texts.insert(Around(Editions[e].Code, key));
    EXPECT_EQ(static_cast<int>(texts.size()), EditionCount) << key;
  }
}

TEST(Around, FillsItsValuesAndFallsBackToTheFirstEdition) {
  const struct {
    const char* language;
    const char* key;
    std::initializer_list<std::string_view> values;
    const char* text;
  } cases[] = {
      {"en", "replay_ended", {"you pressed Escape"}, "The replay has ended: you pressed Escape"},
      {"cs", "replay_unread", {"a.pgr", "HTTP 404"}, "a.pgr: nelze přečíst (HTTP 404)"},
      {"en", "replay_unread", {"a.pgr"}, "a.pgr: cannot be read ({})"},  // a value short: the mark stays
      {"en", "sound_on", {"extra"}, "Sound on"},
      {"", "sound_on", {}, "Zvuk zapnut"},  // the game as specified
      {"xx", "sound_off", {}, "Zvuk vypnut"},
      {"en", "no_such_word", {}, "no_such_word"},
  };
  for (const auto& c : cases) EXPECT_EQ(Around(c.language, c.key, c.values), c.text) << c.language << " " << c.key;
}

// The window's stderr and the runner say in English what the player reads in
// the English edition; a Czech player reads it in Czech.
TEST(Around, AReplaysEndInThePlayersWords) {
  using platform::RunEnd;
  const struct {
    platform::RunEnding end;
    const char* czech;
  } cases[] = {
      {{RunEnd::Exit, 0, 0}, "hráč odešel z menu"},
      {{RunEnd::Exit, 2, 0}, "hra skončila běhovou chybou 2"},
      {{RunEnd::Closed, 0, 0}, "hráč zavřel okno"},
      {{RunEnd::CutOff, 0, 0}, "záznam byl uložen uprostřed hry"},
  };
  for (const auto& c : cases) {
    platform::SetLanguage("en");
    EXPECT_EQ(platform::RunEndWords(c.end), platform::RunEndText(c.end));
    platform::SetLanguage("cs");
    EXPECT_EQ(platform::RunEndWords(c.end), c.czech);
  }
  EXPECT_EQ(platform::RunEndText({RunEnd::Exit, 0, 0}), "the player quit from the menu") << "never an exit code";
  platform::SetLanguage("");
}

// A damaged recording names kinds of answer ("the program asks for a clock
// read here"): each has its words, the English ones as on stderr (the Czech
// ones the test above finds translated).
TEST(Around, EveryKindOfAnswerHasItsWords) {
  using platform::RecordKind;
  for (RecordKind kind : {RecordKind::Clock, RecordKind::Mouse, RecordKind::NoKey, RecordKind::KeyWaiting,
                          RecordKind::Key, RecordKind::Wake, RecordKind::End}) {
    EXPECT_EQ(Around("en", platform::RecordKindKey(kind)), platform::RecordKindName(kind));
  }
}

}  // namespace
