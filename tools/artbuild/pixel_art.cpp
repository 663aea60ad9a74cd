/*
 * Turns a text file of character rows into named canvases of palette entries. LoadPixelArt walks
 * the lines as a small state machine: legend lines become Ink values through ParseInk, image rows
 * are gathered, and a blank line or the end of the file turns them into a canvas. ShadedColour
 * looks along whole runs of a character, so painting waits until an image is complete.
 */
#include "pixel_art.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "text_source.h"

namespace art {

namespace {

struct Ink {
  uint8_t colour = 0;
  bool shaded = false;
  Ramp ramp;
  double brightness = 0;
};

Ink ParseInk(const std::string& spec, const PaletteSource& palette, const std::string& where) {
  std::istringstream in(spec);
  std::string name;
  in >> name;
  if (name.empty()) throw std::runtime_error(where + ": a legend entry needs a colour");
  Ink ink;
  if (name.find_first_not_of("0123456789") == std::string::npos) {
    const int index = std::stoi(name);
    if (index > 255) throw std::runtime_error(where + ": palette entries are 0..255");
    ink.colour = static_cast<uint8_t>(index);
    return ink;
  }
  const Ramp& ramp = palette(name);
  std::string next;
  in >> next;
  if (next == "~") {
    ink.shaded = true;
    ink.ramp = ramp;
    if (!(in >> ink.brightness)) throw std::runtime_error(where + ": '~' takes a brightness");
    return ink;
  }
  const int shade = next.empty() ? 0 : std::stoi(next);
  if (shade < 0 || shade >= ramp.count) throw std::runtime_error(where + ": '" + name + "' has no entry " + std::to_string(shade));
  ink.colour = ramp[shade];
  return ink;
}

// The rounded-surface light of a pixel of a shaded material: across the run
// of its character in its row, and more gently down its column.
uint8_t ShadedColour(const std::vector<std::string>& rows, int x, int y, const Ink& ink) {
  const char c = rows[y][x];
  const int width = static_cast<int>(rows[y].size()), height = static_cast<int>(rows.size());
  int x1 = x, x2 = x, y1 = y, y2 = y;
  while (x1 > 0 && rows[y][x1 - 1] == c) --x1;
  while (x2 + 1 < width && rows[y][x2 + 1] == c) ++x2;
  while (y1 > 0 && rows[y1 - 1][x] == c) --y1;
  while (y2 + 1 < height && rows[y2 + 1][x] == c) ++y2;
  // Pixel centres are mapped to -1..1 over the run: four pixels give -0.75, -0.25, 0.25 and 0.75,
  // and a run of one gives 0.
  const double nx = (x - x1 + 0.5) / (x2 - x1 + 1) * 2 - 1;
  const double ny = ((y - y1 + 0.5) / (y2 - y1 + 1) * 2 - 1) * 0.45;
  // Near the ends of long runs nx * nx + ny * ny can pass 1; the floor of 0.05 keeps the root
  // real.
  const double nz = std::sqrt(std::max(0.05, 1 - nx * nx - ny * ny));
  // A light of 0.62 gives exactly the legend's brightness. At brightness 0.8 a light of 0.82 gives
  // 0.95, which in a ramp of 16 is entry 14.
  const double t = ink.brightness + 0.75 * (Light(nx, ny, nz) - 0.62);
  return ink.ramp[static_cast<int>(std::lround(Clamp01(t) * (ink.ramp.count - 1)))];
}

}  // namespace

std::map<std::string, Canvas> LoadPixelArt(const std::string& path, const PaletteSource& palette) {
  std::map<char, Ink> legend;
  std::map<std::string, Canvas> images;
  enum class Part { None, Legend, Image } part = Part::None;
  std::string name;
  std::vector<std::string> rows;
  int imageLine = 0;

  // Does nothing outside an image, so repeated blank lines do no harm and a blank line inside a
  // legend does not end it.
  auto finish = [&]() {
    if (part != Part::Image) return;
    const std::string where = path + ":" + std::to_string(imageLine);
    if (rows.empty()) throw std::runtime_error(where + ": image '" + name + "' has no rows");
    // ShadedColour reads the rows above and below at the same x, so equal lengths must be settled
    // before painting.
    for (const std::string& row : rows)
      if (row.size() != rows[0].size()) throw std::runtime_error(where + ": rows of '" + name + "' differ in length");
    Canvas canvas(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) {
        const auto it = legend.find(rows[y][x]);
        if (it == legend.end())
          throw std::runtime_error(where + ": '" + std::string(1, rows[y][x]) + "' is not in the legend");
        const Ink& ink = it->second;
        canvas.Set(static_cast<int>(x), static_cast<int>(y),
                   ink.shaded ? ShadedColour(rows, static_cast<int>(x), static_cast<int>(y), ink) : ink.colour);
      }
    }
    if (!images.emplace(name, canvas).second) throw std::runtime_error(where + ": '" + name + "' given twice");
    rows.clear();
    part = Part::None;
  };

  ReadSourceLines(path, [&](const std::string& line, int number, const std::string& where) {
    if (line.empty()) {
      finish();
    } else if (part == Part::Image) {
      // Tested before the keywords, so a row that happens to read "legend" is still taken as
      // pixels.
      rows.push_back(line);
    } else if (line == "legend") {
      part = Part::Legend;
    } else if (line.rfind("image ", 0) == 0) {
      part = Part::Image;
      name = Trim(line.substr(6));
      imageLine = number;
    } else if (part == Part::Legend && line.size() >= 3 && Trim(line.substr(1)).rfind("=", 0) == 0) {
      // A later entry for the same character replaces the earlier one, and entries carry over to
      // the images that follow.
      legend[line[0]] = ParseInk(Trim(line.substr(1)).substr(1), palette, where);
    } else {
      throw std::runtime_error(where + ": cannot read '" + line + "'");
    }
  });
  // The last image may run to the end of the file with no blank line after it.
  finish();
  return images;
}

}  // namespace art
