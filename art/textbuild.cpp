// pg_textbuild ART_DIR EDITIONS.cpp AROUND.cpp [WORDS.js]: writes the
// editions' texts (art/texts/*.txt) as the game's table of editions, the game
// as specified first; their words around the game as the hosts' table; and
// for the web page the same words as a script.
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "edition_source.h"

namespace {

// Escapes only quotes and backslashes, so a"b becomes "a\"b"; other bytes pass through unchanged,
// and a text must therefore hold no line break. The same form serves the C++ tables and the
// script.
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
  // These are single backslashes; Quoted doubles them when the path goes into the table.
  return path + "\\";
}

void Write(const char* path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // The flush is tested because a short text may sit in the stream's buffer, and a full disk would
  // show only once it is written out.
  if (!(file << text) || !file.flush()) throw std::runtime_error(std::string(path) + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s ART_DIR EDITIONS.cpp AROUND.cpp [WORDS.js]\n", argv[0]);
    return 2;
  }
  try {
    const std::vector<art::EditionSource> editions = art::LoadEditions(argv[1]);
    std::string out = "// Made by pg_textbuild from art/texts; edit those, not this.\n#include \"play/editions.h\"\n\n"
                      "const Edition Editions[] = {\n";
    int count = 0;
    for (const art::EditionSource& e : editions) {
      // The empty braces fill element 0 of the missions, so mission n stands at index n.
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
    Write(argv[2], out);

    std::string around = "// Made by pg_textbuild from art/texts; edit those, not this.\n#include \"host/common/around.h\"\n\n"
                         "namespace platform {\n\nconst AroundWord AroundWords[] = {\n";
    std::string script = "// Made by pg_textbuild from art/texts: the page's words in each language.\nself.PG_WORDS = {\n";
    // From here the count is of words summed over the editions: two editions of ten words give 20.
    count = 0;
    for (const art::EditionSource& e : editions) {
      script += "  " + Quoted(e.Code()) + ": {\n";
      for (const auto& [key, text] : e.Around()) {
        // The C++ table is flat, with the edition's code repeated in each row, while the script
        // nests the words under it.
        around += "    {" + Quoted(e.Code()) + ", " + Quoted(key) + ", " + Quoted(text) + "},\n";
        script += "    " + Quoted(key) + ": " + Quoted(text) + ",\n";
        ++count;
      }
      script += "  },\n";
    }
    around += "};\nconst int AroundWordCount = " + std::to_string(count) + ";\n\n}  // namespace platform\n";
    script += "};\n";
    // The editions' table is already on disk by now, so a failure here returns 1 but leaves that
    // file replaced.
    Write(argv[3], around);
    if (argc == 5) Write(argv[4], script);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pg_textbuild: %s\n", e.what());
    return 1;
  }
  return 0;
}
