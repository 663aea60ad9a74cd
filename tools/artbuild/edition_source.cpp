/*
 * Reads edition text files into objects and checks that they fit together as a set. Load hands
 * each line to a handler with two modes: a key line fills the code, the pictures folder or the
 * word table, and a briefing key makes the lines after it go in untouched. Faults within one file
 * throw there, while LoadEditions compares the finished editions. Repeated words pass loading and
 * are refused only when Word or Around needs a single text.
 */
#include "edition_source.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "text_source.h"

namespace art {

EditionSource EditionSource::Load(const std::string& path) {
  EditionSource e;
  e.path_ = path;
  int mission = 0, line = 0;  // the briefing being read, and its next line
  ReadSourceLines(path, [&](const std::string& text, int, const std::string& where) {
    if (line > 0) {
      e.briefings_[mission][line] = text;
      line = line == BriefingLines ? 0 : line + 1;
      return;
    }
    if (text.empty()) return;
    const size_t space = text.find(' ');
    const std::string key = text.substr(0, space);
    std::string value = space == std::string::npos ? "" : Trim(text.substr(space + 1));
    // Runs after Trim, so blanks inside the quotes survive. The size test keeps a lone quote mark
    // from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // The words around the game are the host's to show, in UTF-8; the rest
    // is drawn by the game through its text font.
    if (!key.starts_with(AroundPrefix))
      for (char c : value)
        if (c < 32 || c > 122) throw std::runtime_error(where + ": a character the text font has no glyph for");
    if (key == "code") {
      e.code_ = value;
    } else if (key == "pictures") {
      e.pictures_ = value;
    } else if (key == "briefing") {
      // Only one character can pass: "3" gives 3, while "12" gives 0 and is refused below.
      mission = value.size() == 1 ? value[0] - '0' : 0;
      if (mission < 1 || mission > Missions) throw std::runtime_error(where + ": briefing 1 to 6");
      // The last line doubles as the mark of a mission already read; the closing check requires it
      // to hold text.
      if (!e.briefings_[mission][BriefingLines].empty()) throw std::runtime_error(where + ": a second briefing " + value);
      line = 1;
    } else {
      e.words_[key].push_back(value);
    }
  });
  if (line > 0) throw std::runtime_error(path + ": briefing " + std::to_string(mission) + " has fewer than 19 lines");
  if (e.code_.empty() || e.pictures_.empty()) throw std::runtime_error(path + ": needs its code and pictures");
  for (int n = 1; n <= Missions; ++n)
    if (e.briefings_[n][BriefingLines].empty())
      throw std::runtime_error(path + ": briefing " + std::to_string(n) + " is missing or ends in an empty line");
  return e;
}

// Goes through Word, so a key given twice throws here. The prefix is cut off: around.door comes
// back as door.
std::map<std::string, std::string> EditionSource::Around() const {
  std::map<std::string, std::string> around;
  for (const auto& [key, lines] : words_)
    if (key.starts_with(AroundPrefix)) around[key.substr(AroundPrefix.size())] = Word(key);
  return around;
}

const std::vector<std::string>& EditionSource::Lines(const std::string& key) const {
  const auto it = words_.find(key);
  if (it == words_.end()) throw std::runtime_error(path_ + ": no " + key);
  return it->second;
}

// An entry is created together with its first text, so a size other than 1 means a repeat.
const std::string& EditionSource::Word(const std::string& key) const {
  const std::vector<std::string>& lines = Lines(key);
  if (lines.size() != 1) throw std::runtime_error(path_ + ": " + key + " is given more than once");
  return lines.front();
}

std::vector<EditionSource> LoadEditions(const std::string& artDir) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(artDir + "/texts"))
    if (entry.path().extension() == ".txt") paths.push_back(entry.path().string());
  // Directory order is unspecified; sorting makes the order of editions repeatable.
  std::sort(paths.begin(), paths.end());
  std::vector<EditionSource> editions;
  for (const std::string& path : paths) editions.push_back(EditionSource::Load(path));
  // Keeps the others in path order behind the images edition. The distance to first counts such
  // editions, so an empty folder gives 0 and throws.
  const auto first = std::stable_partition(editions.begin(), editions.end(),
                                           [](const EditionSource& e) { return e.Pictures() == "images"; });
  if (first - editions.begin() != 1)
    throw std::runtime_error(artDir + "/texts: exactly one edition has its pictures in images");
  for (size_t i = 0; i < editions.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (editions[i].Code() == editions[j].Code() || editions[i].Pictures() == editions[j].Pictures())
        throw std::runtime_error(artDir + "/texts: two editions share a code or a pictures folder");
  // Every edition says every word around the game that the first one says.
  for (const EditionSource& e : editions)
    for (const EditionSource& other : editions)
      for (const auto& [key, text] : other.Around())
        if (!e.Around().contains(key))
          throw std::runtime_error(artDir + "/texts/" + e.Code() + ".txt: no around." + key + " (" + other.Code() +
                                   " has it)");
  return editions;
}

}  // namespace art
