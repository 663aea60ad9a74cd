// Every bad data file has a defined answer. A picture file that is missing,
// empty, shorter than its header or not an 8-bit PCX is skipped: its sprites
// stay blank and the palette kept from it is whatever the colour registers
// held. One too short for its palette block ends the program at start-up with
// run-time error 100 naming it. One cut short in its image data or with absurd
// dimensions is decoded as far as it goes, cut to the page. A missing font
// file ends the program with run-time error 2 naming it, a short one with 100;
// bytes past the 12566 of a font are ignored. Each row of that table is run
// here on the whole program, up to its first menu page (or the start of play
// for the digits font).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/mission_state.h"
#include "game/program.h"
#include "gfx/packed.h"
#include "gfx/palette.h"
#include "gfx/screen.h"
#include "host/headless/headless.h"
#include "pc/heap.h"
#include "play/catalogue.h"
#include "play/screen_state.h"
#include "support/game_fixtures.h"

namespace {

namespace hl = platform::headless;

// The picture files, what is cut from each, and the palette kept from it.
struct PictureFile {
  const char* name;  // as written under the data directory
  const char* gameName;  // as the game opens it
  std::function<std::vector<const Sprite*>()> sprites;
  const Palette* kept = nullptr;
};

std::vector<const Sprite*> EngineSprites() {
  std::vector<const Sprite*> s;
  for (int k = 0; k < 6; ++k) s.push_back(&KindSprites[k]);
  s.insert(s.end(), {&DoorFrames[1], &DoorFrames[2], &PauseSign, &MenuButtonLit, &RetryButtonLit, &Crosshair});
  for (int f = 1; f <= 4; ++f) s.push_back(&BurstFrames[f]);
  for (int k = 1; k <= 13; ++k) s.push_back(&FailureLetters[k]);
  return s;
}

const std::vector<PictureFile>& Pictures() {
  static const std::vector<PictureFile> pictures = {
      {"images/vorlane.obr", "images\\vorlane.obr", [] { return std::vector<const Sprite*>{&StreetPicture}; },
       &MissionPalette},
      {"images/smrt.obr", "images\\smrt.obr", [] { return std::vector<const Sprite*>{&FailurePicture}; }},
      {"images/engine.obr", "images\\engine.obr", EngineSprites},
      {"images/brosk.obr", "images\\brosk.obr", [] { return std::vector<const Sprite*>{&VictoryPicture}; },
       &VictoryPalette},
      {"images/vitez.obr", "images\\vitez.obr", [] { return std::vector<const Sprite*>{&VictorySprite}; }},
      {"images/menu.obr", "images\\menu.obr", [] { return std::vector<const Sprite*>{&MenuPicture}; },
       &MenuPalette},
      {"images/mengine.obr", "images\\mengine.obr",
       [] { return std::vector<const Sprite*>{&CornerPicture, &MenuHighlight, &MenuCursor}; }},
  };
  return pictures;
}

std::vector<const Sprite*> AllSprites() {
  std::vector<const Sprite*> all;
  for (const PictureFile& p : Pictures())
    for (const Sprite* s : p.sprites()) all.push_back(s);
  return all;
}

// The sprite drawn at (0, 0) onto a page of colour 0: its non-zero pixels.
int InkedPixels(const Sprite& s) {
  UsePage(2);
  ClearPage(0);
  if (s.Format == RunLength)
    DrawPacked(s, 0, 0);
  else
    DrawSprite(s, 0, 0);
  return 64000 - FindColour(DrawPage, 0).Count;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// What becomes of a picture file, and what the game makes of it.
enum class Answer { Skipped, Error100, Decoded };
struct Defect {
  const char* name;
  // Turns the good file into the bad one; false: the file is removed.
  std::function<bool(std::vector<uint8_t>&)> damage;
  Answer answer;
};

const std::vector<Defect>& Defects() {
  static const std::vector<Defect> defects = {
      {"missing", [](std::vector<uint8_t>&) { return false; }, Answer::Skipped},
      {"empty", [](std::vector<uint8_t>& b) { return b.clear(), true; }, Answer::Skipped},
      {"shorter than the header", [](std::vector<uint8_t>& b) { return b.resize(100), true; }, Answer::Skipped},
      {"wrong manufacturer byte", [](std::vector<uint8_t>& b) { return b[0] = 11, true; }, Answer::Skipped},
      {"not 8 bits per pixel", [](std::vector<uint8_t>& b) { return b[3] = 4, true; }, Answer::Skipped},
      {"too short for the palette block", [](std::vector<uint8_t>& b) { return b.resize(700), true; },
       Answer::Error100},
      {"cut short in the image data", [](std::vector<uint8_t>& b) { return b.resize(b.size() / 2), true; },
       Answer::Decoded},
      {"width and height of 65001", [](std::vector<uint8_t>& b) { return Put16(b, 8, 65000), Put16(b, 10, 65000), true; },
       Answer::Decoded},
      {"twice as wide as the page", [](std::vector<uint8_t>& b) { return Put16(b, 8, 639), true; },
       Answer::Decoded},
      {"width 0", [](std::vector<uint8_t>& b) { return Put16(b, 8, 0xFFFF), true; }, Answer::Decoded},
  };
  return defects;
}

class BadInputTest : public GameTest {
 protected:
  // Runs the program up to its first menu page; the outcome says whether it
  // got there (stopped) or ended.
  hl::Outcome RunToMenu() {
    hl::OnPageShown([] {
      if (ScreenState == 0) throw hl::MachineStop{"menu"};
    });
    return Run(RunProgram);
  }
  static bool ReachedMenu(const hl::Outcome& out) { return !out.exited && out.message == "menu"; }

  // The sizes every sprite has with good data.
  std::vector<std::pair<uint16_t, uint16_t>> GoodSizes() {
    Restart();
    EXPECT_TRUE(ReachedMenu(RunToMenu()));
    std::vector<std::pair<uint16_t, uint16_t>> sizes;
    for (const Sprite* s : AllSprites()) sizes.emplace_back(s->Width, s->Height);
    return sizes;
  }
};

TEST_F(BadInputTest, EveryPictureWithEveryDefectHasItsAnswer) {
  const auto goodSizes = GoodSizes();
  const uint32_t goodBlocks = platform::HeapBlocksHeld();
  for (size_t p = 0; p < Pictures().size(); ++p) {
    const PictureFile& picture = Pictures()[p];
    for (const Defect& defect : Defects()) {
      SCOPED_TRACE(std::string(picture.name) + ", " + defect.name);
      Restart();
      std::vector<uint8_t> bytes = ReadAll(data.File(picture.name));
      if (defect.damage(bytes))
        data.Write(picture.name, bytes);
      else
        std::filesystem::remove(data.File(picture.name));
      // The registers just before this picture loads: black for the first,
      // otherwise the previous picture's colours.
      Palette before{};
      if (p > 0)
        for (int i = 0; i < 768; ++i) before.Rgb[i] = fixture::PaletteComponent(static_cast<int>(p), i);

      const hl::Outcome out = RunToMenu();
      if (defect.answer == Answer::Error100) {
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 100);
        EXPECT_NE(out.message.find(picture.gameName), std::string::npos) << out.message;
        continue;
      }
      ASSERT_TRUE(ReachedMenu(out)) << out.message;
      EXPECT_EQ(platform::HeapBlocksHeld(), goodBlocks) << "no block more or less than with good data";
      const auto all = AllSprites();
      for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(std::make_pair(all[i]->Width, all[i]->Height), goodSizes[i]) << "sprite " << i;
      if (defect.answer != Answer::Skipped) continue;
      for (const Sprite* s : picture.sprites()) EXPECT_EQ(InkedPixels(*s), 0) << "a skipped picture's sprite";
      if (picture.kept != nullptr) {
        EXPECT_EQ(0, std::memcmp(picture.kept->Rgb, before.Rgb, 768)) << "the palette kept is the registers'";
      }
      const PictureFile& other = Pictures()[(p + 1) % Pictures().size()];
      EXPECT_GT(InkedPixels(*other.sprites().front()), 0) << "the other pictures are loaded";
    }
  }
}

TEST_F(BadInputTest, APictureCutShortShowsItsRowsUpToTheCut) {
  // The street picture is one colour: each of its rows is coded in the same
  // number of bytes. Cut after 100 rows' worth, the file goes on with its
  // palette block, whose bytes (all below 192 here) then decode as the next
  // 769 pixels; the colours are read from those same bytes.
  Restart();
  const std::vector<uint8_t> good = ReadAll(data.File("images/vorlane.obr"));
  const size_t rowBytes = (good.size() - 128 - 769) / 200;
  std::vector<uint8_t> cut(good.begin(), good.begin() + 128 + 100 * rowBytes);
  cut.push_back(12);
  for (int i = 0; i < 768; ++i) cut.push_back(static_cast<uint8_t>(4 * (i % 47)));
  data.Write("images/vorlane.obr", cut);
  ASSERT_TRUE(ReachedMenu(RunToMenu()));
  UsePage(2);
  ClearPage(0);
  DrawSprite(StreetPicture, 0, 0);
  EXPECT_EQ(FindColour(DrawPage, fixture::Street, 0, 0, 319, 99).Count, 320 * 100);
  EXPECT_EQ(DrawPage[100 * 320], 12);
  EXPECT_EQ(DrawPage[100 * 320 + 1 + 46], 4 * 46);
  EXPECT_EQ(FindColour(DrawPage, 0, 0, 103, 319, 199).Count, 320 * 97) << "nothing past the data";
  for (int i = 0; i < 768; ++i) ASSERT_EQ(MissionPalette.Rgb[i], i % 47);
}

TEST_F(BadInputTest, NoImagesDirectoryLeavesEverySpriteBlankAndPalettesBlack) {
  Restart();
  std::filesystem::remove_all(data.File("images"));
  ASSERT_TRUE(ReachedMenu(RunToMenu()));
  for (const Sprite* s : AllSprites()) EXPECT_EQ(InkedPixels(*s), 0);
  for (const Palette* kept : {&MissionPalette, &VictoryPalette, &MenuPalette})
    for (int i = 0; i < 768; ++i) ASSERT_EQ(kept->Rgb[i], 0);
}

TEST_F(BadInputTest, FontFilesMissingShortOrLong) {
  struct Case {
    const char* file;        // under the data directory
    const char* gameName;    // as the game opens it
    int keep;                // bytes kept; -1: removed
    int code;                // run-time error, 0: none
    bool atMenu;             // loaded by the menu (else by the start of play)
  };
  const Case cases[] = {
      {"fonts/vorla.fn", "fonts/vorla.fn", -1, 2, true},
      {"fonts/vorla.fn", "fonts/vorla.fn", 100, 100, true},
      {"fonts/vorla.fn", "fonts/vorla.fn", 12565, 100, true},
      {"fonts/cisla.fn", "fonts\\cisla.fn", -1, 2, false},
      {"fonts/cisla.fn", "fonts\\cisla.fn", 100, 100, false},
      {"fonts/cisla.fn", "fonts\\cisla.fn", 0, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " keeping " + std::to_string(c.keep) + " bytes");
    Restart();
    if (c.keep < 0) {
      std::filesystem::remove(data.File(c.file));
    } else {
      std::vector<uint8_t> bytes = ReadAll(data.File(c.file));
      bytes.resize(static_cast<size_t>(c.keep));
      data.Write(c.file, bytes);
    }
    const hl::Outcome out = c.atMenu ? RunToMenu() : Run([] {
      InitScreen();
      LoadAssets();
      SkipBriefing = 1;
      PlayMission(1);
    });
    EXPECT_TRUE(out.exited);
    EXPECT_EQ(out.code, c.code);
    EXPECT_NE(out.message.find(c.gameName), std::string::npos) << out.message;
  }
  // Bytes past the font's 12566 are ignored.
  Restart();
  std::vector<uint8_t> longer = ReadAll(data.File("fonts/vorla.fn"));
  longer.resize(longer.size() + 500, 0xFF);
  data.Write("fonts/vorla.fn", longer);
  EXPECT_TRUE(ReachedMenu(RunToMenu()));
}

}  // namespace
