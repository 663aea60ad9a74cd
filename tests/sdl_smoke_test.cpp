// The real game in a real window, run under Xvfb (see tests/CMakeLists.txt):
// F12 saves its first screen, the menu, which must be what our own loader
// makes of the built pictures; closing the window ends it with exit code 0.
// A short game played with xdotool while recording replays, headless and in
// the window, to the very pictures the window showed.
// PLANTGUARD names the binary, HEADLESS the headless runner, GAME_DIR the
// folder with images/ and fonts/.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

  // Starts the game with args in a folder of its own (the same for every
  // start in a test) that shares the built pictures and fonts.
  void Start(const std::string& game, const std::string& gameDir, const std::vector<std::string>& args = {}) {
    if (dir_.empty()) {
      char pattern[] = "/tmp/plantguard-smoke-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      dir_ = pattern;
      fs::create_directory_symlink(fs::path(gameDir) / "images", dir_ / "images");
      fs::create_directory_symlink(fs::path(gameDir) / "fonts", dir_ / "fonts");
    }
    std::vector<char*> argv{const_cast<char*>(game.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      // What the desktop libraries keep until exit is theirs, not the game's.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      if (chdir(dir_.c_str()) == 0) execv(game.c_str(), argv.data());
      _exit(127);
    }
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
  Start(game, gameDir);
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
    fs::path file = dir_ / name;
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

  CloseWindow(window);
  EXPECT_EQ(WaitExit(10s), 0);
}

// The page as a shot shows it: the colour at the middle of each page pixel.
std::vector<uint32_t> PageOfShot(const Shot& shot) {
  const platform::sdl::Rect whole{0, 0, shot.width, shot.height};
  std::vector<uint32_t> page(64000);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      platform::sdl::Point at = platform::sdl::AreaPoint(whole, x, y);
      page[y * 320 + x] = shot.pixels[static_cast<size_t>(at.y) * shot.width + at.x] | 0xFF000000u;
    }
  return page;
}

class SdlRecord : public SdlSmoke {
 protected:
  // Presses the left button over page pixel x, y for a moment, as a hand does.
  void Click(int x, int y) {
    platform::sdl::Point at = platform::sdl::AreaPoint(picture_, x, y);
    Shell("xdotool mousemove --window " + std::to_string(window_) + " " + std::to_string(at.x) + " " +
          std::to_string(at.y) + " mousedown 1 sleep 0.2 mouseup 1");
  }
  void Key(const std::string& key) { Shell("xdotool windowfocus " + std::to_string(window_) + " key " + key); }

  bool FindWindow() {
    window_ = std::strtoul(Shell("timeout 30 xdotool search --sync --name '^Plant Guard$' 2>/dev/null").c_str(),
                           nullptr, 10);
    std::string geometry = Shell("xdotool getwindowgeometry --shell " + std::to_string(window_));
    int w = std::atoi(geometry.substr(geometry.find("WIDTH=") + 6).c_str());
    int h = std::atoi(geometry.substr(geometry.find("HEIGHT=") + 7).c_str());
    picture_ = platform::sdl::PictureRect(w, h);
    return window_ != 0;
  }

  // F12's picture number n, as a page.
  std::vector<uint32_t> Screenshot(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "plantguard-%04d.png", n);
    Key("F12");
    Shot shot;
    for (int i = 0; i < 100 && !LoadShot(dir_ / name, shot); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_GT(shot.width, 0) << "F12 saved no " << name;
    return shot.width > 0 ? PageOfShot(shot) : std::vector<uint32_t>{};
  }

  unsigned long window_ = 0;
  platform::sdl::Rect picture_{};
};

TEST_F(SdlRecord, AGameRecordedInTheWindowReplaysToTheSamePictures) {
  const char* game = getenv("PLANTGUARD");
  const char* headless = getenv("HEADLESS");
  const char* gameDir = getenv("GAME_DIR");
  ASSERT_TRUE(game != nullptr && headless != nullptr && gameDir != nullptr)
      << "PLANTGUARD, HEADLESS and GAME_DIR must be set";
  for (const char* asset : Assets)
    if (!fs::exists(fs::path(gameDir) / asset)) GTEST_SKIP() << "the art is not built yet: no " << asset;

  // START, cut the briefing, start play, three shots, Escape, retry, F12.
  Start(game, gameDir, {"--record", "game.pgr"});
  ASSERT_TRUE(FindWindow()) << "no window titled \"Plant Guard\"";
  std::this_thread::sleep_for(2500ms);
  Click(88, 103);
  std::this_thread::sleep_for(1500ms);
  Click(160, 100);
  std::this_thread::sleep_for(600ms);
  Click(160, 100);
  std::this_thread::sleep_for(2000ms);
  for (auto [x, y] : {std::pair{100, 140}, {200, 145}, {250, 150}}) {
    Click(x, y);
    std::this_thread::sleep_for(400ms);
  }
  Key("Escape");
  std::this_thread::sleep_for(4000ms);
  Click(248, 89);
  std::this_thread::sleep_for(2500ms);
  const std::vector<uint32_t> played = Screenshot(1);
  std::this_thread::sleep_for(500ms);
  CloseWindow(window_);
  ASSERT_EQ(WaitExit(10s), 0);

  // The replay on the virtual clock, snapped every 10 ms over its last seconds.
  const std::string rec = (dir_ / "game.pgr").string();
  const std::string data = std::string(" --data ") + gameDir;
  std::string out = Shell(std::string(headless) + " --replay " + rec + data);
  ASSERT_EQ(out.rfind("stopped at ", 0), 0u) << out;
  const int end = std::atoi(out.c_str() + 11);
  const int first = std::max(0, end - 8000);
  std::string snaps;
  for (int ms = first; ms <= end; ms += 10)
    snaps += " --snap " + std::to_string(ms) + ":" + (dir_ / ("snap" + std::to_string(ms) + ".png")).string();
  Shell(std::string(headless) + " --replay " + rec + data + snaps);
  auto snap = [&](int ms) {
    Shot shot;
    EXPECT_TRUE(LoadShot(dir_ / ("snap" + std::to_string(ms) + ".png"), shot)) << "no snap at " << ms;
    return shot.pixels;
  };
  auto findMatch = [&](const std::vector<uint32_t>& page) {
    for (int ms = first; ms <= end; ms += 10)
      if (snap(ms) == page) return ms;
    return -1;
  };

  int at = findMatch(played);
  ASSERT_GE(at, 0) << "no page of the replay is the window's picture";
  // The street moves from page to page, so equal pictures are equal pages.
  EXPECT_NE(snap(std::max(first, at - 200)), played);
  EXPECT_NE(snap(std::min(end, at + 200)), played);

  // The same recording in the window, at its own speed: the picture three
  // seconds before its end is one of the replay's; Escape ends it.
  Start(game, gameDir, {"--replay", "game.pgr"});
  ASSERT_TRUE(FindWindow());
  std::this_thread::sleep_for(std::chrono::milliseconds(end - 3000));
  const std::vector<uint32_t> replayed = Screenshot(2);
  EXPECT_GE(findMatch(replayed), 0) << "the window's replay shows a picture the replay never made";
  Key("Escape");
  EXPECT_EQ(WaitExit(10s), 0);
}

}  // namespace
