// What the readers of the art's text sources share.
#pragma once
#include <string>

namespace art {

// The text without its leading and trailing blanks (spaces, tabs, carriage returns).
inline std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace art
