// The victory sheet: VÍTĚZSTVÍ in gold display letters with their accents,
// 273 x 53, on colour 0 so the fireworks show around them.
#include "catalogue.h"
#include "lettering.h"
#include "studio.h"

using art::Canvas;

Canvas PaintVictorySheet(const Studio& s) {
  const auto& p = s.victory;
  Canvas c(PictureWidth, PictureHeight);
  const art::Cut& cut = art::VictoryCut;
  // Accents take the glyphs' top rows, so all ten rows are kept.
  const art::LetterShape shape{5.2, 4.75, 5, 5, 0};
  const art::Mask word = art::TextMask(s.lettering, "ViTfZSTVi", shape, 3);
  const art::LetterPaint paint{p("gold"), 1.05, 0.3, 2, 0.3, p("night")[0], p("brown")[2], 2, 2};
  art::PaintLetters(c, word, cut.x1 + (cut.Width() - 2 - word.Width()) / 2, cut.y1 + 1, paint);
  return c;
}
