/*
 * Reads a text palette into 256 six-bit colours and a table of named ramps. Load treats a single
 * colour as a ramp of one, spreads each ramp's points over its entries and marks the entries it
 * fills, so that overlaps and gaps both throw. Lookups by name and by brightness then read the
 * finished tables.
 */
#include "palette_source.h"

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace art {

namespace {

using Rgb = std::array<double, 3>;

std::vector<Rgb> ParsePoints(const std::string& text, const std::string& where) {
  std::vector<Rgb> points;
  std::stringstream all(text);
  std::string one;
  while (std::getline(all, one, ',')) {
    std::istringstream in(one);
    Rgb c;
    if (!(in >> c[0] >> c[1] >> c[2])) throw std::runtime_error(where + ": a colour needs R G B");
    for (double v : c)
      if (v < 0 || v > 63) throw std::runtime_error(where + ": components lie in 0..63");
    points.push_back(c);
  }
  if (points.empty()) throw std::runtime_error(where + ": no colours");
  return points;
}

}  // namespace

PaletteSource PaletteSource::Load(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  PaletteSource out;
  std::array<bool, 256> given{};
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string where = path + ":" + std::to_string(number);
    line = line.substr(0, line.find('#'));
    const size_t colon = line.find(':');
    std::istringstream head(line.substr(0, colon));
    std::string kind, name;
    // Comes before the colon test, so blank lines and lines with only a comment are skipped
    // instead of reported.
    if (!(head >> kind)) continue;
    if (colon == std::string::npos) throw std::runtime_error(where + ": missing ':'");
    int first = 0, last = 0;
    if (kind == "colour") {
      head >> name >> first;
      last = first;
    } else if (kind == "ramp") {
      head >> name >> first >> last;
    } else {
      throw std::runtime_error(where + ": unknown line '" + kind + "'");
    }
    // head has failed if the name or an index is missing or an index isn't a number.
    if (!head || first < 0 || first > 255 || last < 0 || last > 255)
      throw std::runtime_error(where + ": bad name or index");
    if (out.ramps_.count(name)) throw std::runtime_error(where + ": '" + name + "' given twice");
    const std::vector<Rgb> points = ParsePoints(line.substr(colon + 1), where);
    // A ramp from 20 to 17 gets step -1 and count 4, filling 20, 19, 18 and 17.
    const int step = last >= first ? 1 : -1;
    const int count = std::abs(last - first) + 1;
    for (int i = 0; i < count; ++i) {
      const int index = first + step * i;
      if (given[index]) throw std::runtime_error(where + ": entry " + std::to_string(index) + " given twice");
      given[index] = true;
      // Position among the points: 5 entries over 3 points give 0, 0.5, 1, 1.5 and 2. A single
      // entry takes 0, as count - 1 would divide by zero.
      const double at = count == 1 ? 0 : static_cast<double>(i) * (points.size() - 1) / (count - 1);
      // a is the point at or below the position and b the next one; on the last point both are the
      // same, which keeps b in range.
      const size_t a = std::min(static_cast<size_t>(at), points.size() - 1);
      const size_t b = std::min(a + 1, points.size() - 1);
      for (int k = 0; k < 3; ++k) {
        const double v = points[a][k] + (points[b][k] - points[a][k]) * (at - a);
        out.colours_[3 * index + k] = static_cast<uint8_t>(std::lround(v));
      }
    }
    out.ramps_[name] = Ramp{first, count, step};
  }
  // Together with the test for repeats, this ensures that each entry is given exactly once.
  for (int i = 0; i < 256; ++i)
    if (!given[i]) throw std::runtime_error(path + ": entry " + std::to_string(i) + " is not given");
  return out;
}

// Returns a reference into the table, so it must not outlive this object.
const Ramp& PaletteSource::operator()(const std::string& name) const {
  const auto it = ramps_.find(name);
  if (it == ramps_.end()) throw std::runtime_error("no colour or ramp named '" + name + "'");
  return it->second;
}

// The weights add up to 1 and 63 is the highest component, so white gives 1. index isn't checked
// and must lie in 0..255.
double PaletteSource::Luma(int index) const {
  return (0.299 * colours_[3 * index] + 0.587 * colours_[3 * index + 1] + 0.114 * colours_[3 * index + 2]) / 63.0;
}

}  // namespace art
