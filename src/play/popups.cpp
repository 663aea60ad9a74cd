/*
 * StartPopup fills a slot and DrawPopups alone ages it, once per call: drawn at 120, 118, ... 72,
 * it is freed on reaching 70, after 25 draws.
 */
#include "play/popups.h"

#include <string>

#include "gfx/font.h"
#include "input/number_text.h"

PopupSlot ScorePopup[PopupSlots + 1];

void StartPopup(int16_t x, int16_t value) {
  int slot = 1;
  while (slot <= PopupSlots && ScorePopup[slot].Active != 0) ++slot;
  if (slot > PopupSlots) return;
  PopupSlot& popup = ScorePopup[slot];
  popup.X = x;
  popup.Y = PopupStartY;
  popup.Active = 1;
  // The sign and space leave three of the text's five characters for digits, as in "- 750".
  std::string text = value > 0 ? "+ " : "- ";
  const int magnitude = value < 0 ? -int{value} : int{value};
  text += NumberText(static_cast<int16_t>(magnitude)).View();
  popup.Text.Assign(text);
  if (value == 0) popup.Text.Assign("SUPER");
}

void DrawPopups() {
  for (int slot = 1; slot <= PopupSlots; ++slot) {
    PopupSlot& popup = ScorePopup[slot];
    if (popup.Active == 0) continue;
    DrawText(popup.X, popup.Y, PopupColour, popup.Text, Clipped);
    popup.Y = static_cast<int16_t>(popup.Y - 2);
    if (popup.Y <= PopupEndY) popup.Active = 0;
  }
}

void ResetPopups() {
  for (PopupSlot& popup : ScorePopup) popup = PopupSlot{};
}
