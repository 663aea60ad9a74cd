// Everything the pictures are painted from: the three palettes, the two
// fonts, the display letters' skeletons and the pixel art, read from the art
// folder, and the words of the edition being painted; and the pictures
// themselves, each painted by its own file.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "canvas.h"
#include "edition_source.h"
#include "font_source.h"
#include "palette_source.h"

struct Studio {
  std::string dir;
  art::PaletteSource mission, victory, menu;
  art::FontSource text, digits;
  art::FontSource lettering;  // skeletons of the display letters, not a game font
  std::map<std::string, art::Canvas> missionArt;  // painted in the mission palette
  std::map<std::string, art::Canvas> menuArt;     // in the menu palette
  const art::EditionSource* words = nullptr;       // the edition being painted

  static Studio Open(const std::string& dir);
  // A pixel-art image by name; throws when the art files lack it.
  const art::Canvas& MissionArt(const std::string& name) const;
  const art::Canvas& MenuArt(const std::string& name) const;
  // The edition's words (art/texts); throws when no edition is set or it lacks the key.
  const std::string& Word(const std::string& key) const;
  const std::vector<std::string>& Lines(const std::string& key) const;

 private:
  const art::EditionSource& Words(const std::string& key) const;
};

// An edition's word that is wider than its room (a button, a label, a sign)
// stops the build, naming it.
void Fit(const std::string& what, int width, int room);

inline constexpr int PictureWidth = 320;
inline constexpr int PictureHeight = 200;

art::Canvas PaintStreet(const Studio& studio);          // images/vorlane.obr
art::Canvas PaintFailure(const Studio& studio);         // images/smrt.obr
art::Canvas PaintMissionSheet(const Studio& studio);    // images/engine.obr
art::Canvas PaintVictory(const Studio& studio);         // images/brosk.obr
art::Canvas PaintVictorySheet(const Studio& studio);    // images/vitez.obr
art::Canvas PaintMenu(const Studio& studio);            // images/menu.obr
art::Canvas PaintMenuSheet(const Studio& studio);       // images/mengine.obr
// The desktop icon, size x size, in the mission palette; colour 0 is clear.
art::Canvas PaintIcon(const Studio& studio, int size);
// The web page's maskable icon: the same picture over the whole square, with
// nothing clear.
art::Canvas PaintMaskableIcon(const Studio& studio, int size);
