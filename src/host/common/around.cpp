#include "host/common/around.h"

#include "pc/language.h"

namespace platform {

std::string Around(std::string_view language, std::string_view key, std::initializer_list<std::string_view> values) {
  const AroundWord* found = nullptr;
  for (int i = 0; i < AroundWordCount && found == nullptr; ++i)
    if (AroundWords[i].key == key && AroundWords[i].language == language) found = &AroundWords[i];
  for (int i = 0; i < AroundWordCount && found == nullptr; ++i)
    if (AroundWords[i].key == key && AroundWords[i].language == AroundWords[0].language) found = &AroundWords[i];
  if (found == nullptr) return std::string(key);
  std::string text;
  const std::string_view* value = values.begin();
  const std::string_view from = found->text;
  for (size_t at = 0; at < from.size();) {
    const size_t mark = from.find("{}", at);
    if (mark == std::string_view::npos || value == values.end()) {
      text += from.substr(at);
      break;
    }
    text += std::string(from.substr(at, mark - at)) + std::string(*value++);
    at = mark + 2;
  }
  return text;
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

}  // namespace platform
