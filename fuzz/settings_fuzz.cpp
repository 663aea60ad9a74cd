// The window's settings reader on arbitrary bytes. A file it takes gives
// values inside their ranges, and survives a write and a second read as the
// same settings; a file it refuses leaves the settings as they were and says
// why.
#include <string>

#include "fuzz_support.h"
#include "host/sdl/settings.h"

namespace sdl = platform::sdl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteDataFile("settings.ini", data, size);
  const std::string path = fuzz::DataDir() + "/settings.ini";
  // Unlike the defaults, so that a refusal that touched it shows.
  const sdl::WindowSettings before{true, 640, 480, false, 13, "xx"};
  sdl::WindowSettings read = before;
  std::string why;
  if (sdl::ReadSettings(path, read, why) != sdl::SettingsRead::Read) {
    fuzz::Check(read == before, "a refused file changed the settings");
    fuzz::Check(!why.empty(), "a refused file without a reason");
    return 0;
  }
  auto inside = [](int n) { return n >= sdl::SettingsMinSize && n <= sdl::SettingsMaxSize; };
  fuzz::Check((read.width == 0 && read.height == 0) || (inside(read.width) && inside(read.height)),
              "a size out of range");
  fuzz::Check(read.volume >= 0 && read.volume <= 100, "a volume out of range");
  fuzz::Check(read.language.size() <= 8 &&
                  read.language.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos,
              "a language that is no language code");

  if (!sdl::WriteSettings(path, read, why)) fuzz::Fail("cannot write the settings: " + why);
  sdl::WindowSettings again;
  fuzz::Check(sdl::ReadSettings(path, again, why) == sdl::SettingsRead::Read, "a written file is refused");
  fuzz::Check(again == read, "a written file reads back otherwise");
  return 0;
}
