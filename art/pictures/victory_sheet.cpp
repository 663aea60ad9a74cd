// The victory sheet: the edition's word (VÍTĚZSTVÍ) in gold display letters
// with their accents, 273 x 53, on colour 0 so the fireworks show around them.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
  constexpr int Spacing = 3, AccentGap = 5;

  // In the text font's codes a lower-case letter is its capital with an
  // accent: acute over A E I O U Y, caron over C D N R S T Z, and f is E caron.
  std::string letters;
  std::vector<const art::Mask*> accents;
  for (char ch : s.Word("victory")) {
    const bool small = ch >= 'a' && ch <= 'z';
    letters += !small ? ch : ch == 'f' ? 'E' : static_cast<char>(ch - 'a' + 'A');
    if (!small) accents.push_back(nullptr);
    else if (std::string_view("aeiouy").find(ch) != std::string_view::npos) accents.push_back(&acute);
    else if (std::string_view("cdfnrstz").find(ch) != std::string_view::npos) accents.push_back(&caron);
    else throw std::runtime_error(std::string("the victory word: no accent for ") + ch);
  }
  const int letterTop = std::max(acute.Height(), caron.Height()) + AccentGap;
  const art::Mask plain = art::TextMask(s.lettering, letters, letterShape, Spacing);
  art::Mask word(plain.Width(), letterTop + plain.Height());
  word.Add(plain, 0, letterTop);
  int x = 0, accented = 0;
  for (size_t i = 0; i < letters.size(); ++i) {
    const int w = art::GlyphMask(s.lettering.Glyph(static_cast<uint8_t>(letters[i])), letterShape).Width();
    if (const art::Mask* accent = accents[i]; accent != nullptr) {
      word.Add(*accent, x + (w - accent->Width() + 1) / 2, letterTop - AccentGap - accent->Height());
      ++accented;
    }
    x += w + Spacing;
  }
  Fit("the victory word", word.Width(), cut.Width() - 6);
  // A word without accents sits lower, in the middle of the accents' row and the letters'.
  const int y = accented > 0 ? cut.y1 + 1 : cut.y1 + 1 - letterTop / 2;
  const art::LetterPaint paint{p("gold"), 1.05, 0.3, 2, 0.3, p("night")[0], p("brown")[2], 2, 2};
  art::PaintLetters(c, word, cut.x1 + (cut.Width() - 2 - word.Width()) / 2, y, paint);
  return c;
}
