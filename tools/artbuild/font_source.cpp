/*
 * Turns a font drawn as text into a table of 122 glyphs, which can be written as bytes or used to
 * draw and measure text. Load gathers rows under the current code until a blank line or the end of
 * the file, then checks and stores them. Gaps are filled afterwards, first from capitals, then
 * from the default, so a loaded font has a glyph for each code.
 */
#include "font_source.h"

#include <fstream>
#include <stdexcept>

#include "text_source.h"

namespace art {

namespace {

// The same digit can mean two codes: "code 7" is 7, but "glyph 7" is the character's own code, 55.
// A space has to be given as code 32, since the caller trims the text after "glyph".
int CodeOf(const std::string& spec, bool byNumber, const std::string& where) {
  int code = -1;
  if (byNumber) {
    // std::stoi alone would accept a sign, or stop quietly at the x in 12x.
    if (spec.empty() || spec.find_first_not_of("0123456789") != std::string::npos)
      throw std::runtime_error(where + ": 'code' takes a number");
    code = std::stoi(spec);
  } else if (spec.size() == 1) {
    code = static_cast<unsigned char>(spec[0]);
  } else {
    throw std::runtime_error(where + ": 'glyph' takes one character");
  }
  if (code < 1 || code > FontSource::Glyphs) throw std::runtime_error(where + ": codes are 1..122");
  return code;
}

}  // namespace

FontSource FontSource::Load(const std::string& path) {
  FontSource font;
  int fallback = 0;
  bool lowerAsCapitals = false;
  int code = 0;
  int glyphLine = 0;
  std::vector<std::string> rows;

  auto finish = [&]() {
    // Code 0 means no glyph is open, so extra blank lines do nothing.
    if (code == 0) return;
    const std::string where = path + ":" + std::to_string(glyphLine);
    if (rows.empty() || rows.size() > 10) throw std::runtime_error(where + ": a glyph has 1..10 rows");
    FontGlyph g;
    g.width = static_cast<int>(rows[0].size());
    g.height = static_cast<int>(rows.size());
    if (g.width < 1 || g.width > 10) throw std::runtime_error(where + ": a glyph is 1..10 wide");
    for (int r = 0; r < g.height; ++r) {
      if (static_cast<int>(rows[r].size()) != g.width) throw std::runtime_error(where + ": rows differ in length");
      for (int k = 0; k < g.width; ++k) {
        const char c = rows[r][k];
        if (c != '#' && c != '.') throw std::runtime_error(where + ": glyph rows hold only '#' and '.'");
        // Rows stay 10 apart whatever the width: row 2, column 3 is at 23.
        g.ink[10 * r + k] = c == '#' ? 1 : 0;
      }
    }
    if (font.given_[code - 1]) throw std::runtime_error(where + ": code " + std::to_string(code) + " given twice");
    font.glyphs_[code - 1] = g;
    font.given_[code - 1] = true;
    rows.clear();
    code = 0;
  };

  ReadSourceLines(path, [&](const std::string& line, int number, const std::string& where) {
    if (line.empty()) {
      finish();
    } else if (code != 0) {
      // While a glyph is open, even a "glyph" or "code" line is taken as a row and then fails the
      // row checks, so a blank line must part two glyphs.
      rows.push_back(line);
    } else if (line.rfind("glyph ", 0) == 0 || line.rfind("code ", 0) == 0) {
      const bool byNumber = line[0] == 'c';
      code = CodeOf(Trim(line.substr(byNumber ? 5 : 6)), byNumber, where);
      glyphLine = number;
    } else if (line.rfind("default ", 0) == 0) {
      fallback = CodeOf(Trim(line.substr(8)), true, where);
    } else if (line == "lowercase capitals") {
      lowerAsCapitals = true;
    } else {
      throw std::runtime_error(where + ": cannot read '" + line + "'");
    }
  });
  // Stores a last glyph that has no blank line after it.
  finish();

  for (int c = 'a'; c <= 'z' && lowerAsCapitals; ++c)
    if (!font.given_[c - 1] && font.given_[c - 'a' + 'A' - 1]) font.glyphs_[c - 1] = font.glyphs_[c - 'a' + 'A' - 1];
  // Copied capitals leave given_ false, so the default must be a glyph drawn in the file.
  if (fallback != 0 && !font.given_[fallback - 1])
    throw std::runtime_error(path + ": the default glyph is not given");
  // A stored glyph is at least 1 wide, so width 0 marks a gap.
  for (int c = 1; c <= Glyphs; ++c)
    if (font.glyphs_[c - 1].width == 0) {
      if (fallback == 0) throw std::runtime_error(path + ": code " + std::to_string(c) + " has no glyph");
      font.glyphs_[c - 1] = font.glyphs_[fallback - 1];
    }
  return font;
}

const FontGlyph& FontSource::Glyph(uint8_t code) const {
  if (code < 1 || code > Glyphs) throw std::out_of_range("font: codes are 1..122");
  return glyphs_[code - 1];
}

// Byte 102 of each record stays 0. Code 65 starts at 103 * 64 = 6592.
std::vector<uint8_t> FontSource::FileBytes() const {
  std::vector<uint8_t> bytes(static_cast<size_t>(Glyphs) * GlyphBytes, 0);
  for (int c = 1; c <= Glyphs; ++c) {
    uint8_t* g = bytes.data() + static_cast<size_t>(c - 1) * GlyphBytes;
    g[0] = static_cast<uint8_t>(glyphs_[c - 1].width);
    g[1] = static_cast<uint8_t>(glyphs_[c - 1].height);
    for (int i = 0; i < 100; ++i) g[2 + i] = glyphs_[c - 1].ink[i];
  }
  return bytes;
}

void FontSource::Write(const std::string& path) const {
  const std::vector<uint8_t> bytes = FileBytes();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also sees a failed last write.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

// Sets ink pixels only and leaves the background. A glyph 4 wide at x = 10 covers columns 11 to
// 14, and the next one starts at 16.
void FontSource::Draw(Canvas& canvas, int x, int y, uint8_t colour, std::string_view text) const {
  int pen = x;
  for (char ch : text) {
    const FontGlyph& g = Glyph(static_cast<uint8_t>(ch));
    for (int r = 0; r < g.height; ++r)
      for (int k = 0; k < g.width; ++k)
        if (g.Ink(k, r)) canvas.Set(pen + 1 + k, y + 1 + r, colour);
    pen += g.width + 1;
  }
}

// Uses the same advance as Draw, so it includes the blank column before each glyph. Empty text
// gives 0.
int FontSource::TextWidth(std::string_view text) const {
  int width = 0;
  for (char ch : text) width += Glyph(static_cast<uint8_t>(ch)).width + 1;
  return width;
}

}  // namespace art
