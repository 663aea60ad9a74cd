// Palettes written as ramps in a text file:
//
//   colour NAME INDEX : R G B
//   ramp NAME FIRST LAST : R G B, R G B, ...
//
// Components are six-bit (0..63). A ramp's colours run evenly through its
// points from the dark end (FIRST) to the light end (LAST); FIRST may lie
// above LAST. Every entry 0..255 must be given exactly once. '#' starts a
// comment.
#pragma once
#include <map>
#include <string>

#include "canvas.h"
#include "pcx_writer.h"

namespace art {

class PaletteSource {
 public:
  static PaletteSource Load(const std::string& path);

  const pcx::Palette6& Colours() const { return colours_; }
  // Throws std::runtime_error for a name the file does not give.
  const Ramp& operator()(const std::string& name) const;
  // Brightness 0..1 of an entry (perceived, from its components).
  double Luma(int index) const;

 private:
  pcx::Palette6 colours_{};
  std::map<std::string, Ramp> ramps_;
};

}  // namespace art
