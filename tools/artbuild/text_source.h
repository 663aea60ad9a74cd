// What the readers of the art's text sources share.
#pragma once
#include <fstream>
#include <stdexcept>
#include <string>

namespace art {

// The text without its leading and trailing blanks (spaces, tabs, carriage returns).
inline std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Reads a text source line by line: calls each(line, number, where) with the
// line trimmed, its number from 1 and "path:number" for messages. Lines that
// begin with ';' are comments and left out; blank lines are passed on.
template <typename Each>
void ReadSourceLines(const std::string& path, Each each) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::string raw;
  for (int number = 1; std::getline(file, raw); ++number) {
    const std::string line = Trim(raw);
    if (!line.empty() && line[0] == ';') continue;
    each(line, number, path + ":" + std::to_string(number));
  }
}

}  // namespace art
