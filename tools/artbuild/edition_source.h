// An edition's words, as text: the language's code, where its pictures go,
// the words painted into them and the texts the game writes. One file a
// language in art/texts/:
//
//   ; a comment
//   code en                  the language, as --lang and ?lang= name it
//   pictures images/en       the folder of its pictures that carry words
//   start START              a word or line: the key, then the text; "quotes"
//   failure "YOU FAILED!  "  keep blanks at the ends
//   card THANKS!             a key given again adds a line (the credits card)
//   briefing 1               then the mission's 19 briefing lines, as they are,
//   WAVE 1                   a blank line for an empty one
//   around.door Door         a word around the game: the page's, the window's
//
// Texts are in the text font's codes: capitals, digits and punctuation, and
// lower-case letters for the accented capitals (a is A acute, f is E caron).
// The words around the game are in UTF-8, "{}" where a value goes.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace art {

class EditionSource {
 public:
  static constexpr int Missions = 6;
  static constexpr int BriefingLines = 19;
  static constexpr std::string_view AroundPrefix = "around.";

  // Throws std::runtime_error on a fault, naming the file and line.
  static EditionSource Load(const std::string& path);

  const std::string& Code() const { return code_; }
  const std::string& Pictures() const { return pictures_; }
  // The one text of key; throws when the file gives none, or several.
  const std::string& Word(const std::string& key) const;
  // Every text of key in order; throws when the file gives none.
  const std::vector<std::string>& Lines(const std::string& key) const;
  // The words around the game, by their keys without "around.".
  std::map<std::string, std::string> Around() const;
  // Lines 1..19 of mission n's briefing (index 0 unused).
  const std::array<std::string, BriefingLines + 1>& Briefing(int n) const { return briefings_[n]; }

 private:
  std::string path_, code_, pictures_;
  std::map<std::string, std::vector<std::string>> words_;
  std::array<std::array<std::string, BriefingLines + 1>, Missions + 1> briefings_{};
};

// The editions in art_dir/texts, the one whose pictures are the folder
// "images" (the game as specified) first; throws unless there is exactly one.
std::vector<EditionSource> LoadEditions(const std::string& artDir);

}  // namespace art
