// pg_artview BUILD_DIR OUT_DIR: shows the built pictures the way the game
// will: every picture on its own, and the screens composed from the sheets,
// fonts and palettes at the brightness the game shows them, as PNG files
// twice the size, for looking at the art before the game runs.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue.h"

namespace {

// Pixels are palette entries, row by row; entry i has its red, green and blue from byte 3 * i.
// Keeping the two apart lets one picture's pixels be shown in another's palette.
struct Picture {
  std::vector<uint8_t> pixels;  // 320 x 200
  std::array<uint8_t, 768> palette{};  // six-bit, as the colour registers get it
};

// Takes only 8-bit pictures of the full screen size, since the bytes are used directly as palette
// entries and the drawing code indexes with a fixed width of 320.
Picture Load(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (s == nullptr) throw std::runtime_error(path + ": " + IMG_GetError());
  if (s->format->BitsPerPixel != 8 || s->w != 320 || s->h != 200)
    throw std::runtime_error(path + ": not a 320 x 200 8-bit picture");
  Picture p;
  p.pixels.resize(320 * 200);
  // Surface rows may be padded, so the source steps by pitch while the copy is packed at 320.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) p.pixels[y * 320 + x] = static_cast<uint8_t*>(s->pixels)[y * s->pitch + x];
  for (int i = 0; i < 256; ++i) {
    const SDL_Color c = s->format->palette->colors[i];
    // Eight bits drop to six: 255 becomes 63, which SaveCrop widens back to 255.
    p.palette[3 * i] = c.r >> 2;
    p.palette[3 * i + 1] = c.g >> 2;
    p.palette[3 * i + 2] = c.b >> 2;
  }
  SDL_FreeSurface(s);
  return p;
}

// The 12566 bytes are 122 glyphs of 103 bytes, for character codes 1 to 122. A glyph starts with
// its width and height; its rows follow at 10 bytes each, a nonzero byte being a set pixel.
struct Font {
  std::vector<uint8_t> bytes;
};

Font LoadFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Font f{std::vector<uint8_t>(12566)};
  if (!in.read(reinterpret_cast<char*>(f.bytes.data()), 12566)) throw std::runtime_error(path + ": short font");
  return f;
}

// A page of 320 x 200 palette entries that starts as a background's pixels. Later drawing covers
// earlier drawing, and colours come in only when the page is saved.
class Screen {
 public:
  explicit Screen(const Picture& background) : page_(background.pixels) {}
  // Puts the cut's upper left corner at (x, y). In a packed cut entry 0 is see-through; in others
  // it is drawn. Put clips the target but not the source, so the cut must lie within the sheet.
  void Sprite(const Picture& sheet, const art::Cut& cut, int x, int y) {
    for (int j = 0; j < cut.Height(); ++j)
      for (int i = 0; i < cut.Width(); ++i) {
        const uint8_t c = sheet.pixels[(cut.y1 + j) * 320 + cut.x1 + i];
        if (c != 0 || !cut.packed) Put(x + i, y + j, c);
      }
  }
  // The characters must be codes 1 to 122. A glyph is drawn one pixel right of and below the pen,
  // which then moves on by the glyph's width plus one.
  void Text(const Font& font, int x, int y, uint8_t colour, const std::string& text) {
    int pen = x;
    for (unsigned char ch : text) {
      const uint8_t* g = font.bytes.data() + 103 * (ch - 1);
      for (int r = 0; r < g[1]; ++r)
        for (int k = 0; k < g[0]; ++k)
          if (g[2 + 10 * r + k]) Put(pen + 1 + k, y + 1 + r, colour);
      pen += g[0] + 1;
    }
  }
  void Box(int x1, int y1, int x2, int y2, uint8_t c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Put(x, y, c);
  }
  // Drops pixels that fall off the page, so callers may place things partly outside it.
  void Put(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < 320 && y < 200) page_[y * 320 + x] = c;
  }
  // Saves at level / 63 of the palette, as FadePalette shows it, twice the size.
  void Save(const std::string& path, const std::array<uint8_t, 768>& palette, int level) const {
    SaveCrop(path, palette, level, 0, 0, 319, 199, 2);
  }
  // Saves the rectangle (x1, y1)-(x2, y2) at scale times the size.
  void SaveCrop(const std::string& path, const std::array<uint8_t, 768>& palette, int level, int x1, int y1, int x2,
                int y2, int scale) const {
    // Both corners belong to the rectangle: (0, 0)-(222, 44) at scale 4 makes 892 x 180. The
    // rectangle has to lie within the page.
    const int w = (x2 - x1 + 1) * scale, h = (y2 - y1 + 1) * scale;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t c = page_[(y1 + y / scale) * 320 + x1 + x / scale];
        uint8_t* p = static_cast<uint8_t*>(out->pixels) + y * out->pitch + 3 * x;
        for (int k = 0; k < 3; ++k) {
          // The level scales the six-bit value before it is widened: 63 at level 60 gives 60,
          // saved as 240 | 3 = 243.
          const int six = level * palette[3 * c + k] / 63;
          p[k] = static_cast<uint8_t>((six << 2) | (six >> 4));
        }
      }
    if (IMG_SavePNG(out, path.c_str()) != 0) throw std::runtime_error(path + ": " + IMG_GetError());
    SDL_FreeSurface(out);
  }

 private:
  std::vector<uint8_t> page_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s BUILD_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    const std::string build = argv[1], out = argv[2];
    std::filesystem::create_directories(out);
    auto pic = [&](const char* name) { return Load(build + "/images/" + name + ".obr"); };
    // All inputs are loaded before the first picture is saved, so one that cannot be read stops
    // the run before any PNG is written.
    const Picture street = pic("vorlane"), failure = pic("smrt"), sheet = pic("engine"), victory = pic("brosk"),
                  victorySheet = pic("vitez"), menu = pic("menu"), menuSheet = pic("mengine");
    const Font text = LoadFont(build + "/fonts/vorla.fn"), digits = LoadFont(build + "/fonts/cisla.fn");
    const auto& mission = street.palette;

    for (auto [name, p] : {std::pair{"vorlane", &street}, {"smrt", &failure}, {"engine", &sheet},
                           {"brosk", &victory}, {"vitez", &victorySheet}, {"menu", &menu}, {"mengine", &menuSheet}})
      Screen(*p).Save(out + "/" + name + ".png", p->palette, 63);
    // The sheet's pixels are only entries, so it is saved again in the street's palette, the one
    // the mission screens below use for its sprites.
    Screen(sheet).Save(out + "/engine_mission.png", mission, 63);
    Screen(sheet).SaveCrop(out + "/zoom_people.png", mission, 63, 0, 0, 222, 44, 4);
    Screen(sheet).SaveCrop(out + "/zoom_letters.png", mission, 63, 0, 125, 199, 163, 4);
    Screen(sheet).SaveCrop(out + "/zoom_sheet_middle.png", mission, 63, 0, 45, 220, 124, 3);
    Screen(menuSheet).Save(out + "/mengine_menu.png", menu.palette, 63);
    Screen(victorySheet).Save(out + "/vitez_victory.png", victory.palette, 63);

    {
      Screen s(street);
      s.Sprite(sheet, art::DoorCuts[1], art::DoorX, art::DoorY);
      const int xs[6] = {8, 52, 96, 200, 238, 276};
      // The shift by two changes who stands where: kind 0 goes to 96, kind 4 to 8 and kind 5 to
      // 52.
      for (int k = 0; k < 6; ++k) s.Sprite(sheet, art::KindCuts[k], xs[(k + 2) % 6], art::StreetY);
      // Sprite takes a corner, so the point (120, 140) is moved back by 15 both ways.
      s.Sprite(sheet, art::BurstCuts[2], 120 - 15, 140 - 15);
      s.Text(digits, 52, 104, 44, "SUPER");
      s.Text(digits, 238, 90, 44, "- 250");
      s.Text(digits, 150, 76, 44, "+ 50");
      s.Text(digits, art::QuotaX, art::QuotaY, 93, "30");
      s.Text(digits, art::ClockX, art::ClockY, 93, "1987");
      s.Sprite(sheet, art::CrosshairCut, 250 - 15, 140 - 15);
      s.Save(out + "/screen_play.png", mission, 60);
    }
    {
      Screen s(street);
      s.Sprite(sheet, art::DoorCuts[0], art::DoorX, art::DoorY);
      s.Sprite(sheet, art::KindCuts[1], 137, art::StreetY);
      s.Sprite(sheet, art::KindCuts[4], 60, art::StreetY);
      s.Sprite(sheet, art::BurstCuts[3], 220 - 20, 150 - 20);
      s.Text(digits, art::QuotaX, art::QuotaY, 93, "75");
      s.Text(digits, art::ClockX, art::ClockY, 93, "-750");
      s.Sprite(sheet, art::PauseCut, art::PauseX, art::PauseY);
      s.Save(out + "/screen_pause.png", mission, 60);
    }
    {
      Screen s(failure);
      const int letterY[13] = {20, 22, 24, 26, 28, 28, 28, 28, 26, 24, 22, 20, 20};
      for (int k = 0; k < 13; ++k) s.Sprite(sheet, art::LetterCut(k), 60 + art::LetterCutX[k], letterY[k]);
      s.Sprite(sheet, art::MenuButtonCut, art::MenuButtonX, art::MenuButtonY);
      s.Text(digits, art::QuotaX, art::QuotaY, 93, "12");
      s.Text(digits, art::ClockX, art::ClockY, 93, "-3");
      s.Sprite(sheet, art::CrosshairCut, 60 - 15, 90 - 15);
      // Saved in the street's palette, not in the failure picture's own.
      s.Save(out + "/screen_failure.png", mission, 60);
      Screen r(failure);
      // The heights repeat 20, 24, 28 along the letters.
      for (int k = 0; k < 13; ++k) r.Sprite(sheet, art::LetterCut(k), 90 + art::LetterCutX[k], 20 + (k % 3) * 4);
      r.Sprite(sheet, art::RetryButtonCut, art::RetryButtonX, art::RetryButtonY);
      r.Save(out + "/screen_failure_retry.png", mission, 60);
    }
    {
      Picture black;
      black.pixels.assign(320 * 200, 0);
      Screen s(black);
      const char* lines[19] = {"MISE 1", "------", "NOVA VLNA PROTESTq PROTI ELEKTRARNf SE ZVEDLA.",
                               "VAsIM UKOLEM JE UKLIDNIT SITUACI: ZNEsKODNIT", "30 SABOTEUDq, KTEDi CHTfJi ELEKTRARNU VYHODIT.",
                               "SABOTER U DVEdi VAM VEZME 500 JEDNOTEK CASU.", "ZASTDELENi DiTfTE STOJi 250 JEDNOTEK.",
                               "", "", "", "", "", "", "", "", "HODNf sTfSTi.", "", "", "HESLO:QUINTAR"};
      // Lines sit 10 pixels apart, from 10 to 190; an empty one draws nothing but keeps its place.
      for (int n = 1; n <= 19; ++n) {
        const std::string line = lines[n - 1];
        // Centring counts 6 pixels a character, which is exact for glyphs 5 wide: "MISE 1" starts
        // at (320 - 36) / 2 = 142.
        s.Text(text, (320 - 6 * static_cast<int>(line.size())) / 2, 10 * n, 225, line);
      }
      s.Save(out + "/screen_briefing.png", mission, 63);
    }
    {
      Screen s(menu);
      s.Sprite(menuSheet, art::HighlightCut, art::HighlightAt[0][0], art::HighlightAt[0][1]);
      s.Sprite(menuSheet, art::CursorCut, 90, 104);
      s.Save(out + "/screen_menu.png", menu.palette, 63);
      Screen k(menu);
      k.Sprite(menuSheet, art::HighlightCut, art::HighlightAt[1][0], art::HighlightAt[1][1]);
      k.Sprite(menuSheet, art::CursorCut, 150, 152);
      k.Save(out + "/screen_menu_exit.png", menu.palette, 63);
      Screen p(menu);
      // Five overlapping boxes blank a patch that narrows above and below. They come first so that
      // the highlight and the text lie on top.
      p.Box(186, 94, 257, 117, 0);
      p.Box(191, 87, 250, 94, 0);
      p.Box(199, 85, 243, 87, 0);
      p.Box(192, 116, 255, 122, 0);
      p.Box(201, 121, 247, 126, 0);
      p.Sprite(menuSheet, art::HighlightCut, art::HighlightAt[2][0], art::HighlightAt[2][1]);
      p.Text(text, 204, 90, 255, "HESLO:");
      p.Text(text, 197, 103, 255, "GLOSVERN");
      p.Save(out + "/screen_menu_password.png", menu.palette, 63);
      Screen c(menu);
      c.Sprite(menuSheet, art::CornerCut, art::CornerX, art::CornerY);
      // Close to the lower right corner: whatever passes column 319 or row 199 is cut off.
      c.Sprite(menuSheet, art::CursorCut, 300, 195);
      c.Save(out + "/screen_menu_corner.png", menu.palette, 63);
    }
    {
      Screen s(victory);
      // Nothing is erased between the copies, so what a later one leaves uncovered stays visible.
      s.Sprite(victorySheet, art::VictoryCut, 5, 5);
      s.Sprite(victorySheet, art::VictoryCut, 7, 7);
      s.Sprite(victorySheet, art::VictoryCut, 9, 9);
      s.Save(out + "/screen_victory.png", victory.palette, 60);
      Screen t(victory);
      t.Sprite(victorySheet, art::VictoryCut, 41, 40);
      t.Sprite(victorySheet, art::VictoryCut, 15, 90);
      // Starting at -3 loses the cut's first three columns.
      t.Sprite(victorySheet, art::VictoryCut, -3, 140);
      t.Save(out + "/screen_victory_later.png", victory.palette, 60);
    }
  } catch (const std::exception& e) {
    // A failure ends with 1, wrong usage with 2; PNG files saved before the failure stay.
    std::fprintf(stderr, "pg_artview: %s\n", e.what());
    return 1;
  }
  return 0;
}
