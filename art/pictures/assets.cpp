// The studio: the palettes, fonts and pixel art that every picture is painted
// from, read from the art folder.
#include <stdexcept>

#include "pixel_art.h"
#include "studio.h"

// Gathers the art into one Studio and answers the painters' lookups by name. The palettes are
// loaded before the pixel art, which is read against one of them. Images and words that cannot be
// supplied raise an exception naming what was asked for, so a painter needs no checks of its own.
Studio Studio::Open(const std::string& dir) {
  Studio s{dir,
           art::PaletteSource::Load(dir + "/palettes/mission.pal"),
           art::PaletteSource::Load(dir + "/palettes/victory.pal"),
           art::PaletteSource::Load(dir + "/palettes/menu.pal"),
           art::FontSource::Load(dir + "/fonts/vorla.txt"),
           art::FontSource::Load(dir + "/fonts/cisla.txt"),
           art::FontSource::Load(dir + "/fonts/lettering.txt"),
           {},
           {}};
  s.missionArt = art::LoadPixelArt(dir + "/sprites/mission.txt", s.mission);
  // merge keeps the image already held under a name, so on a duplicate the earlier file wins
  // without an error.
  s.missionArt.merge(art::LoadPixelArt(dir + "/sprites/people.txt", s.mission));
  s.missionArt.merge(art::LoadPixelArt(dir + "/sprites/icon.txt", s.mission));
  s.menuArt = art::LoadPixelArt(dir + "/sprites/menu.txt", s.menu);
  return s;
}

namespace {

// The reference points into the map, so it lasts only as long as the entry does.
const art::Canvas& Find(const std::map<std::string, art::Canvas>& images, const std::string& name) {
  const auto it = images.find(name);
  if (it == images.end()) throw std::runtime_error("the pixel art has no image '" + name + "'");
  return it->second;
}

}  // namespace

// A width equal to the room passes: with room for 300, 300 is accepted and 301 throws.
void Fit(const std::string& what, int width, int room) {
  if (width > room)
    throw std::runtime_error(what + " is " + std::to_string(width) + " pixels wide, " + std::to_string(room) +
                             " fit");
}

const art::Canvas& Studio::MissionArt(const std::string& name) const { return Find(missionArt, name); }
// The key serves only the error message here; the lookup itself is left to Word and Lines.
const art::EditionSource& Studio::Words(const std::string& key) const {
  if (words == nullptr) throw std::runtime_error("no edition's words to paint the " + key + " with");
  return *words;
}
const std::string& Studio::Word(const std::string& key) const { return Words(key).Word(key); }
const std::vector<std::string>& Studio::Lines(const std::string& key) const { return Words(key).Lines(key); }
const art::Canvas& Studio::MenuArt(const std::string& name) const { return Find(menuArt, name); }
