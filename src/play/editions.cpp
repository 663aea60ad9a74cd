/*
 * ChosenEdition falls back on row 0 when the language has no row, so the table must hold at least
 * one edition.
 */
#include "play/editions.h"

#include "pc/language.h"

const Edition* FindEdition(std::string_view code) {
  for (int i = 0; i < EditionCount; ++i)
    if (Editions[i].Code == code) return &Editions[i];
  return nullptr;
}

const Edition& ChosenEdition() {
  const Edition* chosen = FindEdition(platform::Language());
  return chosen != nullptr ? *chosen : Editions[0];
}

std::string EditionPicture(std::string_view file) {
  return std::string(ChosenEdition().Pictures) + std::string(file);
}
