/*
 * Looks words up in the AroundWords table and puts values into their {} marks. Fill does the work
 * for both forms of Around; RunEndWords picks a key by the kind of ending, and ReplayFaultWords
 * nests one filled text inside another.
 */
#include "host/common/around.h"

#include <vector>

#include "pc/language.h"

namespace platform {

namespace {

std::string Fill(std::string_view language, std::string_view key, const std::string_view* value,
                 const std::string_view* end) {
  const AroundWord* found = nullptr;
  for (int i = 0; i < AroundWordCount && found == nullptr; ++i)
    if (AroundWords[i].key == key && AroundWords[i].language == language) found = &AroundWords[i];
  // The second pass takes the language of row 0 as the fallback, so the order of the table's rows
  // decides which edition that is.
  for (int i = 0; i < AroundWordCount && found == nullptr; ++i)
    if (AroundWords[i].key == key && AroundWords[i].language == AroundWords[0].language) found = &AroundWords[i];
  if (found == nullptr) return std::string(key);
  std::string text;
  const std::string_view from = found->text;
  for (size_t at = 0; at < from.size();) {
    const size_t mark = from.find("{}", at);
    // With no values left the rest goes in as it stands, later {} marks included; values beyond
    // the last mark are dropped.
    if (mark == std::string_view::npos || value == end) {
      text += from.substr(at);
      break;
    }
    text += std::string(from.substr(at, mark - at)) + std::string(*value++);
    at = mark + 2;
  }
  return text;
}

}  // namespace

std::string Around(std::string_view language, std::string_view key, std::initializer_list<std::string_view> values) {
  return Fill(language, key, values.begin(), values.end());
}

std::string Around(std::string_view key, std::initializer_list<std::string_view> values) {
  return Around(Language(), key, values);
}

std::string RunEndWords(const RunEnding& ending) {
  switch (ending.how) {
    case RunEnd::Exit:
      return ending.code == 0 ? Around("end_quit") : Around("end_error", {std::to_string(ending.code)});
    case RunEnd::Closed:
      return Around("end_closed");
    case RunEnd::CutOff:
      return Around("end_cut");
  }
  return Around("end_short");
}

std::string ReplayFaultWords(const ReplayFault& fault) {
  std::vector<std::string> said;
  for (const std::string& value : fault.what.values) said.push_back(value.starts_with("kind_") ? Around(value) : value);
  // The views point into said, so they are made only once it has stopped growing: a push_back that
  // reallocates could leave earlier views dangling.
  const std::vector<std::string_view> values(said.begin(), said.end());
  const std::string key = "fault_" + fault.what.key;
  return Around("replay_damaged", {fault.name, std::to_string(fault.at),
                                   Fill(Language(), key, values.data(), values.data() + values.size())});
}

}  // namespace platform
