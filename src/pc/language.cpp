/*
 * Keeps one code string; Language returns a reference that follows later changes.
 */
#include "pc/language.h"

namespace platform {

namespace {
std::string Code;
}  // namespace

void SetLanguage(std::string_view code) { Code = code; }
const std::string& Language() { return Code; }

}  // namespace platform
