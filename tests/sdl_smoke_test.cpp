// The real game in a real window, run under Xvfb (see tests/CMakeLists.txt),
// started as a player would: from a folder of its own choosing, with a fresh
// home and no PLANTGUARD_DATA, so it must find its files by itself. F12 saves
// its first screen, the menu, into ~/Pictures/Plant Guard, and it must be
// what our own loader makes of the pictures; closing the window ends it with
// exit code 0 and leaves the window's settings behind.
// PLANTGUARD names the binary, GAME_DIR the folder with the images/ and
// fonts/ it should find (the build tree, or an unpacked package's).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gfx/picture.h"
#include "gfx/screen.h"
#include "platform/dac.h"
#include "platform/headless/headless.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/scanout.h"

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const Assets[] = {"images/vorlane.obr", "images/smrt.obr",  "images/engine.obr", "images/brosk.obr",
                              "images/vitez.obr",   "images/menu.obr",  "images/mengine.obr", "fonts/vorla.fn",
                              "fonts/cisla.fn"};

// The menu as it first shows: the menu picture in its own colours with the
// menu pointer (mengine.obr at 80,128, 12 x 17, colour 0 clear) at 100,50,
// where start-up puts the mouse.
std::vector<uint32_t> ExpectedMenu(const std::string& gameDir) {
  platform::headless::Config config;
  config.dataDir = gameDir;
  platform::headless::Reset(config);
  InitScreen();
  UsePage(2);
  LoadPicture(0, 0, "images\\mengine.obr");
  std::vector<uint8_t> sheet(DrawPage, DrawPage + 64000);
  LoadPicture(0, 0, "images\\menu.obr");
  std::vector<uint8_t> page(DrawPage, DrawPage + 64000);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 12; ++x)
      if (uint8_t c = sheet[(128 + y) * 320 + 80 + x]) page[(50 + y) * 320 + 100 + x] = c;
  uint32_t argb[256];
  platform::sdl::RegistersToArgb(platform::DacRegisters(), argb);
  std::vector<uint32_t> screen(64000);
  platform::sdl::ScanPage(page.data(), argb, screen.data(), 320);
  return screen;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // ARGB
};

bool LoadShot(const fs::path& file, Shot& shot) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) return false;
  shot.width = argb->w;
  shot.height = argb->h;
  shot.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&shot.pixels[static_cast<size_t>(y) * argb->w], static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                argb->w * 4u);
  SDL_FreeSurface(argb);
  return true;
}

// Page pixels whose colour differs at the middle of their place in the shot.
int Mismatches(const Shot& shot, const std::vector<uint32_t>& expected, std::string& first) {
  const platform::sdl::Rect whole{0, 0, shot.width, shot.height};
  int count = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      platform::sdl::Point at = platform::sdl::AreaPoint(whole, x, y);
      uint32_t got = shot.pixels[static_cast<size_t>(at.y) * shot.width + at.x] | 0xFF000000u;
      if (got == expected[y * 320 + x]) continue;
      if (count++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "page %d,%d: %08X, expected %08X", x, y, got, expected[y * 320 + x]);
        first = text;
      }
    }
  }
  return count;
}

// Asks the window to close, as a window manager does when the player clicks
// its close button.
void CloseWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
}

class SdlSmoke : public testing::Test {
 protected:
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Starts the game in an empty working folder with a fresh home, which has
  // a Pictures folder; stderr goes to a file. Without a display when
  // withDisplay is false.
  void Start(const std::string& game, bool withDisplay = true) {
    char pattern[] = "/tmp/plantguard-smoke-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(Home() / "Pictures");
    fs::create_directories(Work());
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      // What the desktop libraries keep until exit is theirs, not the game's.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      setenv("HOME", Home().c_str(), 1);
      for (const char* name : {"PLANTGUARD_DATA", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        unsetenv(name);
      if (!withDisplay) unsetenv("DISPLAY");
      if (!freopen((dir_ / "stderr").c_str(), "w", stderr)) _exit(126);
      if (chdir(Work().c_str()) == 0) execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  fs::path Home() const { return dir_ / "home"; }
  fs::path Work() const { return dir_ / "work"; }
  std::string Stderr() const {
    std::ifstream in(dir_ / "stderr");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Waits up to `limit` for the game to end; its exit status, or -1.
  int WaitExit(std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  pid_t child_ = 0;
  fs::path dir_;
};

TEST_F(SdlSmoke, FirstScreenSavedWithF12AndTheWindowCloses) {
  const char* game = getenv("PLANTGUARD");
  const char* gameDir = getenv("GAME_DIR");
  ASSERT_TRUE(game != nullptr && gameDir != nullptr) << "PLANTGUARD and GAME_DIR must be set";
  ASSERT_NE(getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
  for (const char* asset : Assets)
    if (!fs::exists(fs::path(gameDir) / asset)) GTEST_SKIP() << "the art is not built yet: no " << asset;

  const std::vector<uint32_t> expected = ExpectedMenu(gameDir);
  Start(game);
  std::string found = Shell("timeout 30 xdotool search --sync --name '^Plant Guard$' 2>/dev/null");
  unsigned long window = std::strtoul(found.c_str(), nullptr, 10);
  ASSERT_NE(window, 0u) << "no window titled \"Plant Guard\"";

  // Start-up takes a moment: shots are taken until one shows the menu.
  Shot shot;
  int mismatches = -1, shots = 0;
  std::string first;
  for (auto end = std::chrono::steady_clock::now() + 30s; mismatches != 0 && std::chrono::steady_clock::now() < end;) {
    ++shots;
    char name[32];
    std::snprintf(name, sizeof name, "plantguard-%04d.png", shots);
    fs::path file = Home() / "Pictures" / "Plant Guard" / name;
    Shell("xdotool windowfocus " + std::to_string(window) + " key F12");
    for (int i = 0; i < 100 && !LoadShot(file, shot); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(fs::exists(file)) << "F12 saved no " << file.filename();
    mismatches = Mismatches(shot, expected, first);
    if (mismatches != 0) std::this_thread::sleep_for(300ms);
  }
  EXPECT_EQ(mismatches, 0) << "after " << shots << " shots; the first of them: " << first;
  // The picture as shown: 4:3, at its size in the window (960 x 720 on this desktop).
  EXPECT_EQ(shot.width, 960);
  EXPECT_EQ(shot.height, 720);

  EXPECT_TRUE(fs::is_empty(Work())) << "nothing is written where the game was started";

  CloseWindow(window);
  EXPECT_EQ(WaitExit(10s), 0) << Stderr();
  std::ifstream settings(Home() / ".config/plantguard/settings.ini");
  std::stringstream kept;
  kept << settings.rdbuf();
  EXPECT_EQ(kept.str(), "[window]\nfullscreen = 0\nwidth = 960\nheight = 720\n");
}

// Without its files the game says where it looked and ends with exit code 2
// before it opens a window (no display here, so no message box either).
TEST_F(SdlSmoke, WithoutItsFilesSaysWhereItLooked) {
  const char* game = getenv("PLANTGUARD");
  ASSERT_NE(game, nullptr) << "PLANTGUARD must be set";
  char pattern[] = "/tmp/plantguard-lost-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path lost = pattern;
  fs::copy_file(game, lost / "plantguard");
  Start((lost / "plantguard").string(), false);
  int status = WaitExit(20s);
  std::string said = Stderr();
  fs::remove_all(lost);
  EXPECT_EQ(status, 2);
  EXPECT_NE(said.find("cannot find its pictures and fonts"), std::string::npos) << said;
  EXPECT_NE(said.find("  " + lost.string() + "\n"), std::string::npos) << said;
  EXPECT_NE(said.find("  " + (lost.parent_path() / "share/games/plantguard").string() + "\n"), std::string::npos)
      << said;
  EXPECT_NE(said.find("PLANTGUARD_DATA is not set"), std::string::npos) << said;
}

}  // namespace
