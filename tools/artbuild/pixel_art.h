// Small images drawn as text, one character per pixel:
//
//   ; a comment
//   legend
//   . = 0            palette entry 0 (transparent in packed sprites)
//   # = outline      a single colour, or the dark end of a ramp
//   o = skin 9       entry 9 of the ramp "skin", counted from its dark end
//   W = 255          a palette entry by number
//   c = coat ~ 0.8   a shaded material: ramp "coat" around brightness 0.8,
//                    lit from the upper left as a rounded surface across
//                    each run of the same character
//
//   image NAME
//   ..##..
//   .#oo#.
//
// An image's rows run to the next blank line and must be equally long.
#pragma once
#include <map>
#include <string>

#include "canvas.h"
#include "palette_source.h"

namespace art {

// Every image of the file by name; throws std::runtime_error on a fault,
// naming the file and line.
std::map<std::string, Canvas> LoadPixelArt(const std::string& path, const PaletteSource& palette);

}  // namespace art
