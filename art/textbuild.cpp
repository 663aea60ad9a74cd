// pg_textbuild ART_DIR OUT.cpp: writes the editions' texts (art/texts/*.txt)
// as the game's table of editions, the game as specified first.
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "edition_source.h"

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// "images/en" as the game names a folder of pictures: "images\\en\\".
std::string Folder(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path + "\\";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ART_DIR OUT.cpp\n", argv[0]);
    return 2;
  }
  try {
    std::string out = "// Made by pg_textbuild from art/texts; edit those, not this.\n#include \"game/editions.h\"\n\n"
                      "const Edition Editions[] = {\n";
    int count = 0;
    for (const art::EditionSource& e : art::LoadEditions(argv[1])) {
      out += "    {" + Quoted(e.Code()) + ",\n     " + Quoted(Folder(e.Pictures())) + ",\n     " +
             Quoted(e.Word("prompt")) + ",\n     {{},\n";
      for (int n = 1; n <= art::EditionSource::Missions; ++n) {
        out += "      {\"\"";
        for (int line = 1; line <= art::EditionSource::BriefingLines; ++line)
          out += ",\n       " + Quoted(e.Briefing(n)[line]);
        out += "},\n";
      }
      out += "     }},\n";
      ++count;
    }
    out += "};\nconst int EditionCount = " + std::to_string(count) + ";\n";
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    if (!(file << out) || !file.flush()) throw std::runtime_error(std::string(argv[2]) + ": cannot write");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pg_textbuild: %s\n", e.what());
    return 1;
  }
  return 0;
}
