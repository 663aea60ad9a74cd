// The editions: the texts the game writes, and where the pictures that carry
// words are, in each language. The table is made at build time from
// art/texts (pg_textbuild); the first edition is the game as specified.
#pragma once
#include <string>
#include <string_view>

#include "play/missions.h"

struct Edition {
  std::string_view Code;      // the language: "cs", "en"
  std::string_view Pictures;  // the folder of the pictures with words: "images\\", "images\\en\\"
  std::string_view Prompt;    // the password box's prompt
  // Each mission's 19 briefing lines (1..19), in the text font's codes: the
  // lower-case letters stand for the accented capitals.
  std::string_view Briefing[MissionCount + 1][BriefingLineCount + 1];
};

extern const Edition Editions[];
extern const int EditionCount;

// The edition of code, or null.
const Edition* FindEdition(std::string_view code);
// The edition of the language chosen at start, the first for any other.
const Edition& ChosenEdition();
// A picture of the chosen edition that carries words: "images\\en\\menu.obr".
std::string EditionPicture(std::string_view file);
