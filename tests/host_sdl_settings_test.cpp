// Where the window game writes for its player, and the settings file it
// keeps: missing, damaged, written and read back, written whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "host/sdl/settings.h"
#include "host/sdl/user_dirs.h"
#include "support/fixtures.h"

using namespace platform::sdl;
using platform::DoorKey;
using platform::DoorMode;
using platform::Size;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(SdlUserDirs, ScreenshotFolderInOrder) {
  TempDir withPictures, without;
  fs::create_directory(withPictures.File("Pictures"));
  int prefAsked = 0;
  // The fallback is handed over as a function, so its calls can be counted. Its result is used as
  // it is, with no Plant Guard folder added below.
  auto pref = [&] {
    ++prefAsked;
    return std::string("/pref/plantguard/");
  };
  struct Case {
    const char* what;
    const char* xdg;
    std::string home;
    std::string folder;
    bool asksPref;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR first", "/media/shots", withPictures.Path(), "/media/shots/Plant Guard", false},
      {"then ~/Pictures", nullptr, withPictures.Path(), withPictures.File("Pictures/Plant Guard"), false},
      {"an empty variable is unset", "", withPictures.Path(), withPictures.File("Pictures/Plant Guard"), false},
      {"a relative variable is ignored", "shots", withPictures.Path(), withPictures.File("Pictures/Plant Guard"),
       false},
      {"no ~/Pictures: SDL's folder", nullptr, without.Path(), "/pref/plantguard/", true},
      {"no HOME: SDL's folder", nullptr, "", "/pref/plantguard/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter is shared by the cases; without the reset the last one would see 2.
    prefAsked = 0;
    EXPECT_EQ(ScreenshotFolder(c.xdg, c.home.empty() ? nullptr : c.home.c_str(), pref), c.folder);
    EXPECT_EQ(prefAsked, c.asksPref ? 1 : 0) << "SDL's folder is made when asked for: only when it is used";
  }
  // This has to follow the loop, where the case without ~/Pictures needs this home empty. That the
  // name exists is not enough: it must be a folder.
  WriteText(without.File("Pictures"), "not a folder");
  EXPECT_EQ(ScreenshotFolder(nullptr, without.Path().c_str(), pref), "/pref/plantguard/") << "~/Pictures is a file";
}

TEST(SdlUserDirs, SettingsFileInOrder) {
  auto pref = [] { return std::string("/pref/plantguard/"); };
  // The first two bases get plantguard/settings.ini below them, but SDL's folder already ends in
  // plantguard/, so just the file name is added. When that folder is empty too the result is
  // empty, not a bare settings.ini, which would land in the current folder.
  EXPECT_EQ(SettingsFile("/cfg", "/home/a", pref), "/cfg/plantguard/settings.ini");
  EXPECT_EQ(SettingsFile(nullptr, "/home/a", pref), "/home/a/.config/plantguard/settings.ini");
  EXPECT_EQ(SettingsFile("", "/home/a", pref), "/home/a/.config/plantguard/settings.ini");
  EXPECT_EQ(SettingsFile(nullptr, nullptr, pref), "/pref/plantguard/settings.ini");
  EXPECT_EQ(SettingsFile(nullptr, nullptr, [] { return std::string(); }), "") << "nowhere to keep them";
}

TEST(SdlSettings, MissingFileKeepsTheDefaults) {
  TempDir dir;
  WindowSettings s;
  std::string why;
  EXPECT_EQ(ReadSettings(dir.File("plantguard/settings.ini"), s, why), SettingsRead::Missing);
  EXPECT_EQ(s, WindowSettings{});
  EXPECT_EQ(why, "");
}

TEST(SdlSettings, WrittenAndReadBack) {
  TempDir dir;
  const std::string path = dir.File("config/plantguard/settings.ini");  // the folders are made
  std::string why;
  // The three go to one path in turn, so the second and third replace a file that is there. The
  // last holds the limits: width 320 and height 16384 are accepted, where 319 and 16385 are
  // refused below, and volume 0 must come back as 0, not as the default 70.
  for (WindowSettings written :
       {WindowSettings{false, 0, 0, true, 70, "en"}, WindowSettings{true, 1280, 960, true, 100},
        WindowSettings{false, 320, 16384, false, 0, "", DoorKey::Ctrl, DoorMode::Toggle, false}}) {
    ASSERT_TRUE(WriteSettings(path, written, why)) << why;
    WindowSettings read;
    EXPECT_EQ(ReadSettings(path, read, why), SettingsRead::Read) << why << "\n" << ReadText(path);
    EXPECT_EQ(read, written);
  }
  // The file now holds the last of the three. Its language is empty, so the line is left out: a
  // language line with no value would be read as Damaged.
  EXPECT_EQ(ReadText(path), "[window]\nfullscreen = 0\nwidth = 320\nheight = 16384\n[sound]\nsound = off\nvolume = 0\n"
                            "[controls]\ndoor_key = ctrl\ndoor = toggle\nrumble = off\n");
  // Written through a temporary file beside it: none is left over.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) entries += entry.exists();
  EXPECT_EQ(entries, 1);
}

TEST(SdlSettings, EditedByHandIsRead) {
  TempDir dir;
  WriteText(dir.File("settings.ini"), "# mine\r\n[window]\r\n  width=800\r\n\r\nheight =  600\n; fullscreen = 1\n");
  WindowSettings s;
  std::string why;
  EXPECT_EQ(ReadSettings(dir.File("settings.ini"), s, why), SettingsRead::Read) << why;
  EXPECT_EQ(s, (WindowSettings{false, 800, 600})) << "sound on at the moderate volume when the file says nothing";
  WriteText(dir.File("settings.ini"), "[sound]\nvolume=35\nsound = off\n");
  EXPECT_EQ(ReadSettings(dir.File("settings.ini"), s, why), SettingsRead::Read) << why;
  // s still held 800 x 600 from the first read, and the new file names no size, so 0, 0 shows that
  // a good read starts again from the defaults instead of laying the file over s.
  EXPECT_EQ(s, (WindowSettings{false, 0, 0, false, 35}));
}

// A language the player wrote in is read, written back with the window's
// settings and kept whatever the window does; none is written when none was read.
TEST(SdlSettings, TheLanguageIsKeptAsThePlayerWroteIt) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  WriteText(path, "[window]\nlanguage = en\n");
  WindowSettings saved;
  std::string why;
  ASSERT_EQ(ReadSettings(path, saved, why), SettingsRead::Read) << why;
  EXPECT_EQ(saved.language, "en");
  // Size and fullscreen come from the window's state, the language from what was read. The
  // window's own settings have no language, so taking them whole would drop the player's line.
  const WindowSettings kept = SettingsToKeep(saved, WindowSettings{true, 800, 600}, std::nullopt);
  EXPECT_EQ(kept, (WindowSettings{.fullscreen = true, .width = 800, .height = 600, .language = "en"}));
  ASSERT_TRUE(WriteSettings(path, kept, why)) << why;
  EXPECT_EQ(ReadText(path),
            "[window]\nfullscreen = 1\nwidth = 800\nheight = 600\nlanguage = en\n[sound]\nsound = on\nvolume = 70\n"
            "[controls]\ndoor_key = space\ndoor = hold\nrumble = on\n");
  for (const char* bad : {"language = EN\n", "language = \n", "language = english-uk\n"}) {
    WriteText(path, bad);
    EXPECT_EQ(ReadSettings(path, saved, why), SettingsRead::Damaged) << bad;
  }
}

// The controls are the player's to write: each word is read, and they are
// kept whatever the window does, as written.
TEST(SdlSettings, TheControlsAreReadAndKept) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  // A control left out takes its default: space, hold and rumble on. An empty file is a good one
  // with all defaults, neither Missing nor Damaged.
  const struct {
    const char* text;
    DoorKey key;
    DoorMode door;
    bool rumble;
  } cases[] = {
      {"", DoorKey::Space, DoorMode::Hold, true},
      {"[controls]\ndoor_key = none\n", DoorKey::None, DoorMode::Hold, true},
      {"[controls]\ndoor_key = shift\ndoor = toggle\n", DoorKey::Shift, DoorMode::Toggle, true},
      {"[controls]\ndoor_key=alt\nrumble = off\n", DoorKey::Alt, DoorMode::Hold, false},
      {"[controls]\ndoor_key = ctrl\ndoor = hold\nrumble = on\n", DoorKey::Ctrl, DoorMode::Hold, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteText(path, c.text);
    WindowSettings saved;
    std::string why;
    ASSERT_EQ(ReadSettings(path, saved, why), SettingsRead::Read) << why;
    EXPECT_EQ(saved.doorKey, c.key);
    EXPECT_EQ(saved.door, c.door);
    EXPECT_EQ(saved.rumble, c.rumble);
    const WindowSettings kept = SettingsToKeep(saved, WindowSettings{true, 800, 600}, std::nullopt);
    EXPECT_EQ(kept.doorKey, c.key) << "the window never changes the controls";
    EXPECT_EQ(kept.door, c.door);
    EXPECT_EQ(kept.rumble, c.rumble);
  }
  // The whole value must be one of the words, in lower case. rumble takes on and off, not the 1
  // and 0 that fullscreen takes.
  for (const char* bad : {"door_key = space bar\n", "door_key = Space\n", "door = hold down\n", "rumble = 1\n"}) {
    WriteText(path, bad);
    WindowSettings s;
    std::string why;
    EXPECT_EQ(ReadSettings(path, s, why), SettingsRead::Damaged) << bad;
  }
}

TEST(SdlSettings, DamagedFileIgnored) {
  struct Case {
    const char* what;
    std::string text;
    const char* why;  // part of the reason given
  };
  // A size that breaks a limit comes with a good partner, 319 with 240 and 16385 with 640, so the
  // reason is sure. Keys need no section above them: a lone width gets as far as its missing
  // height. The huge number has 20 digits, past 64 bits, and must be refused, not wrapped. The
  // binary text needs its length, 14, or it would end at the zero byte, and the 5000 # would pass
  // as a comment if length were not checked.
  const Case cases[] = {
      {"not key = value", "[window]\nfullscreen\n", "is not key = value"},
      {"unknown key", "loudness = 3\n", "bad setting"},
      {"sound neither on nor off", "sound = 1\n", "bad setting"},
      {"volume over 100", "volume = 101\n", "bad setting"},
      {"fullscreen not 0 or 1", "fullscreen = yes\n", "bad setting"},
      {"width too small", "width = 319\nheight = 240\n", "bad setting"},
      {"height too large", "width = 640\nheight = 16385\n", "bad setting"},
      {"a negative number", "width = -640\nheight = 480\n", "bad setting"},
      {"a huge number", "width = 99999999999999999999\nheight = 480\n", "bad setting"},
      {"a width alone", "width = 640\n", "a width without a height"},
      {"binary", std::string("width = 640\0\1\2", 14), "not text"},
      {"far too long", std::string(5000, '#'), "longer than a settings file"},
      {"another section", "[audio]\n", "is not key = value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteText(dir.File("settings.ini"), c.text);
    // Set away from the defaults, so that both a half-applied file and a reset to the defaults
    // would show.
    WindowSettings s{true, 1000, 750};
    std::string why;
    EXPECT_EQ(ReadSettings(dir.File("settings.ini"), s, why), SettingsRead::Damaged);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(s, (WindowSettings{true, 1000, 750})) << "a damaged file changes nothing";
  }
  TempDir dir;
  fs::create_directory(dir.File("settings.ini"));
  WindowSettings s;
  std::string why;
  EXPECT_EQ(ReadSettings(dir.File("settings.ini"), s, why), SettingsRead::Damaged) << "a folder in its place";
}

TEST(SdlSettings, FailedWriteLeavesTheOldFile) {
  TempDir dir;
  std::string why;
  // The folder cannot be made: a file stands where it should be.
  WriteText(dir.File("blocked"), "x");
  EXPECT_FALSE(WriteSettings(dir.File("blocked/settings.ini"), WindowSettings{true, 640, 480}, why));
  EXPECT_NE(why, "");
  // The file cannot be replaced: a folder stands in its place. Nothing else is left behind.
  fs::create_directories(dir.File("cfg/settings.ini/keep"));
  EXPECT_FALSE(WriteSettings(dir.File("cfg/settings.ini"), WindowSettings{true, 640, 480}, why));
  // keep makes the folder non-empty, so a plain remove could not clear it out of the way; what was
  // there must outlast the failed write.
  EXPECT_TRUE(fs::is_directory(dir.File("cfg/settings.ini/keep")));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.File("cfg"))) ++entries;
  EXPECT_EQ(entries, 1) << "the temporary file is removed";
}

TEST(SdlSettings, StartSizeRememberedWhenItFits) {
  // 800 x 600 is 2.5 times 320 x 240: a remembered size is used as it is, not rounded to the whole
  // steps a fresh window gets.
  EXPECT_EQ(StartSize({false, 800, 600}, 1280, 1024).w, 800);
  EXPECT_EQ(StartSize({false, 800, 600}, 1280, 1024).h, 600);
  const Size fresh = StartWindowSize(1280, 1024);
  // Three ways to lose the saved size: none saved (0 x 0), wider than the desktop (1600 over 1280)
  // and higher (1200 over 1024). One side too large is enough, and both then come from
  // StartWindowSize, here 960 x 720.
  for (WindowSettings s : {WindowSettings{}, WindowSettings{false, 1600, 600}, WindowSettings{true, 800, 1200}}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    EXPECT_EQ(StartSize(s, 1280, 1024).w, fresh.w);
    EXPECT_EQ(StartSize(s, 1280, 1024).h, fresh.h);
  }
}

// --fullscreen and --window choose for one run: the window starts so, and
// unless the player switches away from the choice, the saved setting stays.
TEST(SdlSettings, TheCommandLinesChoiceHoldsForOneRun) {
  struct Case {
    const char* name;
    WindowSettings saved;
    // No value means neither option was given, true --fullscreen and false --window. false is a
    // choice too, so it must not be taken for no choice.
    std::optional<bool> chosen;
    bool startsFullscreen;
    WindowSettings now, kept;
  };
  // The size kept is the window's last one throughout; the choice bears on fullscreen alone. If
  // the window ends as chosen, the saved value stays: --window over a saved fullscreen ends at
  // false, equal to the choice, so true is kept. If it ends otherwise, the player switched and the
  // new state is kept.
  const Case cases[] = {
      {"no choice: as saved, the end kept", {true, 800, 600}, std::nullopt, true, {false, 900, 700}, {false, 900, 700}},
      {"--fullscreen over a window", {false, 800, 600}, true, true, {true, 800, 600}, {false, 800, 600}},
      {"--window over fullscreen, resized", {true, 800, 600}, false, false, {false, 1024, 768}, {true, 1024, 768}},
      {"--fullscreen, then Alt+Enter", {false, 800, 600}, true, true, {false, 640, 480}, {false, 640, 480}},
      {"--window, then Alt+Enter", {false, 800, 600}, false, false, {true, 800, 600}, {true, 800, 600}},
      {"--fullscreen as saved", {true, 800, 600}, true, true, {true, 800, 600}, {true, 800, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowSettings start = StartSettings(c.saved, c.chosen);
    EXPECT_EQ(start.fullscreen, c.startsFullscreen);
    EXPECT_EQ(start.width, c.saved.width) << "the saved size is the window's size";
    EXPECT_EQ(start.height, c.saved.height);
    EXPECT_EQ(SettingsToKeep(c.saved, c.now, c.chosen), c.kept);
  }
}

TEST(SdlStartWindowSize, LargestMultipleThatLeavesRoomOnTheDesktop) {
  struct Case {
    int w, h, ww, wh;
  };
  // Whole multiples of 320 x 240: 1280 x 1024 gets 3 times, since 4 times would be 1280 x 960 and
  // fill the width. Height needs room as well: 3 times on 1024 x 740 would leave 20 lines, so 2 is
  // taken. A desktop smaller than one multiple still gets 320 x 240.
  const Case cases[] = {
      {1280, 1024, 960, 720}, {1920, 1040, 960, 720}, {2560, 1400, 1600, 1200},
      {800, 600, 640, 480},   {1024, 740, 640, 480},  {300, 200, 320, 240},
  };
  for (const Case& c : cases) {
    Size s = StartWindowSize(c.w, c.h);
    EXPECT_EQ(s.w, c.ww) << c.w << "x" << c.h;
    EXPECT_EQ(s.h, c.wh) << c.w << "x" << c.h;
  }
}

}  // namespace
