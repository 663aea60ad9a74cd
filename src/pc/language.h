// The language of the words the player sees, beside the PC: chosen once by
// the program before the game starts (or by a replayed recording), read by
// the game only to choose its texts and pictures, never to decide anything.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Sets the language by its code ("cs", "en"); empty for the game as specified.
void SetLanguage(std::string_view code);
// The code set last; empty until one is set.
const std::string& Language();

}  // namespace platform
