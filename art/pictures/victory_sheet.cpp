// The victory sheet: VÍTĚZSTVÍ in gold display letters with their accents,
// 273 x 53, on colour 0 so the fireworks show around them.
#include <algorithm>
#include <string_view>

#include "catalogue.h"
#include "lettering.h"
#include "studio.h"

using art::Canvas;

Canvas PaintVictorySheet(const Studio& s) {
  const auto& p = s.victory;
  Canvas c(PictureWidth, PictureHeight);
  const art::Cut& cut = art::VictoryCut;
  const art::LetterShape letterShape{5.2, 4.75, 5, 5, 0};
  // The accents get a finer pen than the letters: a caron is a thin V, its
  // arms apart for most of its height, and an acute one slanted stroke.
  const art::Mask acute = art::GlyphMask(s.lettering.Glyph('\''), {2.2, 2.4, 2.5, 2.5, 0});
  const art::Mask caron = art::GlyphMask(s.lettering.Glyph('^'), {2.8, 3.0, 2.5, 2.5, 0});
  constexpr std::string_view Letters = "VITEZSTVI", Accents = " ' ^    '";
  constexpr int Spacing = 3, AccentGap = 5;

  const int letterTop = std::max(acute.Height(), caron.Height()) + AccentGap;
  const art::Mask letters = art::TextMask(s.lettering, Letters, letterShape, Spacing);
  art::Mask word(letters.Width(), letterTop + letters.Height());
  word.Add(letters, 0, letterTop);
  int x = 0;
  for (size_t i = 0; i < Letters.size(); ++i) {
    const int w = art::GlyphMask(s.lettering.Glyph(static_cast<uint8_t>(Letters[i])), letterShape).Width();
    const art::Mask* accent = Accents[i] == '^' ? &caron : Accents[i] == '\'' ? &acute : nullptr;
    if (accent != nullptr)
      word.Add(*accent, x + (w - accent->Width() + 1) / 2, letterTop - AccentGap - accent->Height());
    x += w + Spacing;
  }
  const art::LetterPaint paint{p("gold"), 1.05, 0.3, 2, 0.3, p("night")[0], p("brown")[2], 2, 2};
  art::PaintLetters(c, word, cut.x1 + (cut.Width() - 2 - word.Width()) / 2, cut.y1 + 1, paint);
  return c;
}
