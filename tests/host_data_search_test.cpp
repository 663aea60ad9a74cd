// Finding the game's files: the order of the places, the first that holds the
// text font winning, and what the player is told when none does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/common/data_search.h"
#include "support/fixtures.h"

using platform::DataCandidates;
using platform::FindDataDirectory;

namespace {

TEST(DataSearch, PlacesInOrderTidied) {
  // The installed folder is derived from the program's folder: its last component is dropped and
  // share/games/plantguard is added, so /usr/games gives /usr/share/games/plantguard.
  EXPECT_EQ(DataCandidates("/opt/pg", "/usr/games"),
            (std::vector<std::string>{"/opt/pg", "/usr/games", "/usr/share/games/plantguard"}));
  // SDL gives the program's folder with a slash at the end.
  EXPECT_EQ(DataCandidates(nullptr, "/home/a/pg/bin/"),
            (std::vector<std::string>{"/home/a/pg/bin", "/home/a/pg/share/games/plantguard"}));
  // An empty value counts the same as null, so the list starts with the program's folder and has
  // no blank entry.
  EXPECT_EQ(DataCandidates("", "/usr/games"), (std::vector<std::string>{"/usr/games", "/usr/share/games/plantguard"}))
      << "an empty PLANTGUARD_DATA is no place";
  // Without a program folder there is nothing to derive the share folder from, so both places drop
  // out together. The variable's closing slash is trimmed too.
  EXPECT_EQ(DataCandidates("/opt/pg/", ""), (std::vector<std::string>{"/opt/pg"}))
      << "an unknown program folder leaves only the variable";
}

TEST(DataSearch, FirstPlaceHoldingTheFontWins) {
  struct Case {
    const char* what;
    // Which of the three folders get the font file; the picture is written to all of them in every
    // row.
    bool custom, games, share;
    const char* winner;  // "custom", "games", "share"
  };
  const Case cases[] = {
      {"all three: the variable first", true, true, true, "custom"},
      {"the build tree before an install beside it", false, true, true, "games"},
      {"a variable naming a folder without the font is passed over", false, true, false, "games"},
      {"only the installed data", false, false, true, "share"},
      {"the variable alone", true, false, false, "custom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each row, so a font written for an earlier row cannot win a later one.
    TempDir fresh;
    // The share path must be exactly what the search derives from games, since only custom and
    // games are passed to it.
    const std::string custom = fresh.File("custom"), games = fresh.File("games"),
                      share = fresh.File("share/games/plantguard");
    // Pictures alone do not make a data folder.
    for (const std::string& dir : {custom, games, share}) WriteFile(dir + "/images/menu.obr", {1});
    if (c.custom) WriteFile(custom + "/fonts/vorla.fn", {1});
    if (c.games) WriteFile(games + "/fonts/vorla.fn", {1});
    if (c.share) WriteFile(share + "/fonts/vorla.fn", {1});
    // The variable is set in every row, so the rows with custom false also show a set variable
    // being passed over.
    platform::DataSearch found = FindDataDirectory(custom.c_str(), games);
    ASSERT_TRUE(found.found);
    const std::string winner = c.winner;
    const std::string expected = winner == "custom" ? custom : winner == "games" ? games : share;
    EXPECT_EQ(found.dir, expected);
    EXPECT_EQ(found.message, "");
  }
}

// A tree as installed: <root>/games/plantguard, <root>/share/games/plantguard,
// and a folder for PLANTGUARD_DATA; each of the three may hold the font.
class DataSearchTree : public testing::Test {
 protected:
  std::string Games() const { return root.File("games"); }
  std::string Share() const { return root.File("share/games/plantguard"); }
  std::string Custom() const { return root.File("custom"); }
  void Holds(const std::string& dir) const { WriteFile(dir + "/fonts/vorla.fn", {1}); }
  // Gives a folder a picture but no font, so it exists and still does not qualify.
  void Touch(const std::string& dir) const { WriteFile(dir + "/images/menu.obr", {1}); }

  // A new fixture object is built for each test, so no test sees another's files.
  TempDir root;
};

// Custom is never created while the other two exist without a font; the message lists all three
// alike, in search order.
TEST_F(DataSearchTree, NothingFoundNamesEveryPlaceAndTheVariable) {
  Touch(Games());
  Touch(Share());
  platform::DataSearch withVariable = FindDataDirectory(Custom().c_str(), Games());
  EXPECT_FALSE(withVariable.found);
  EXPECT_EQ(withVariable.message,
            "Plant Guard cannot find its pictures and fonts (fonts/vorla.fn). It looked in:\n"
            "  " + Custom() + "  (PLANTGUARD_DATA)\n"
            "  " + Games() + "\n"
            "  " + Share() + "\n"
            "Set PLANTGUARD_DATA to the folder that holds images/ and fonts/.");

  // With a null variable its path leaves the top of the list, and a note that it is not set
  // follows the last place instead.
  platform::DataSearch without = FindDataDirectory(nullptr, Games());
  EXPECT_FALSE(without.found);
  EXPECT_EQ(without.message,
            "Plant Guard cannot find its pictures and fonts (fonts/vorla.fn). It looked in:\n"
            "  " + Games() + "\n"
            "  " + Share() + "\n"
            "  (PLANTGUARD_DATA is not set)\n"
            "Set PLANTGUARD_DATA to the folder that holds images/ and fonts/.");
}

TEST_F(DataSearchTree, FontAsAFolderDoesNotCount) {
  // Writing x beneath it turns vorla.fn into a directory. A search that only asked whether the
  // path exists would stop at games and never reach share.
  WriteFile(Games() + "/fonts/vorla.fn/x", {1});
  Holds(Share());
  EXPECT_EQ(FindDataDirectory(nullptr, Games()).dir, Share());
}

TEST(DataSearch, ExecutableDirectoryHoldsThisTest) {
  const std::string dir = platform::ExecutableDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  // Opening the test's own binary proves the folder is the right one, so this name must match the
  // built executable's.
  std::FILE* self = std::fopen((dir + "/host_data_search_test").c_str(), "rb");
  EXPECT_NE(self, nullptr) << dir << " is not the folder of this test";
  if (self != nullptr) std::fclose(self);
}

}  // namespace
