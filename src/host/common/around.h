// The words around the game, in the player's language: what a host shows
// beside the game's own pictures and texts (the window's title notices, how a
// replay ended, the message when the data is missing, the page's buttons and
// notes). They are each edition's `around.` words in art/texts, made into
// this table at build time; the page reads the same words from words.js.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "pc/record.h"

namespace platform {

struct AroundWord {
  std::string_view language;  // an edition's code: "cs", "en"
  std::string_view key;       // "sound_on"
  std::string_view text;      // UTF-8, "{}" where a value goes
};
extern const AroundWord AroundWords[];
extern const int AroundWordCount;

// The text of key in language, each "{}" in it replaced by the next of
// values. A language with no words (the empty one, the game as specified)
// takes the first edition's; a key no edition has comes back as itself.
std::string Around(std::string_view language, std::string_view key,
                   std::initializer_list<std::string_view> values = {});
// As above, in the language the program chose (pc/language.h).
std::string Around(std::string_view key, std::initializer_list<std::string_view> values = {});

// How a replayed run ended, in the player's words: "the player quit from the menu".
std::string RunEndWords(const RunEnding& ending);

// What refused a recording or ended its replay as damaged (pc/record.h's
// ReplayFault), in the player's words: around.replay_damaged filled with the
// recording's name, the byte and around.fault_KEY, which is filled with the
// fault's values, each kind of answer in its own words (around.kind_clock).
// In English it is the message on stderr.
std::string ReplayFaultWords(const ReplayFault& fault);

}  // namespace platform
