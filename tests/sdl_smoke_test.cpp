// The real game in a real window, run under Xvfb with no window manager (see
// tests/CMakeLists.txt), started as a player would: from an empty folder, with
// a fresh home and no PLANTGUARD_DATA, so it must find its files by itself.
// F12 saves its first screen, the menu, into ~/Pictures/Plant Guard, and it
// must be what our own loader makes of the pictures; a zero-length click on
// START brings mission 1's briefing; Alt+Enter, which no window manager
// carries out, leaves the whole picture in the window; closing the window
// ends the game with exit code 0 and leaves the window's settings behind,
// which --fullscreen and --window override for one run only. A
// short game played with xdotool while recording replays, headless and in the
// window, to the very pictures the window showed.
// PLANTGUARD names the binary, GAME_DIR the folder with the images/ and
// fonts/ it should find (the build tree, or an unpacked package's), HEADLESS
// the headless runner.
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

#include "game/program.h"
#include "gfx/picture.h"
#include "gfx/screen.h"
#include "platform/dac.h"
#include "platform/display_geometry.h"
#include "platform/headless/headless.h"
#include "platform/scanout.h"
#include "platform/video.h"

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A page pixel inside the START button.
constexpr int StartX = 88, StartY = 103;

const char* const Assets[] = {"images/vorlane.obr", "images/smrt.obr",  "images/engine.obr", "images/brosk.obr",
                              "images/vitez.obr",   "images/menu.obr",  "images/mengine.obr", "fonts/vorla.fn",
                              "fonts/cisla.fn"};

// A page as the window shows it through the colour registers.
std::vector<uint32_t> Scanned(const uint8_t* page) {
  uint32_t argb[256];
  platform::RegistersToArgb(platform::DacRegisters(), argb);
  std::vector<uint32_t> screen(64000);
  platform::ScanPage(page, argb, screen.data(), 320);
  return screen;
}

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
  return Scanned(page.data());
}

// Mission 1's briefing once all its lines are in, as the game on the headless
// machine shows it after a zero-length click on START.
std::vector<uint32_t> ExpectedBriefing(const std::string& gameDir) {
  platform::headless::Config config;
  config.dataDir = gameDir;
  config.untilNs = platform::headless::MsToNs(60000);
  platform::headless::Reset(config);
  ResetProgramState();
  platform::headless::At(platform::headless::MsToNs(1000), [] {
    platform::headless::MoveMouse(StartX, StartY);
    platform::headless::SetButtons(1);
    platform::headless::SetButtons(0);
  });
  // The briefing waits for a key or a click, which never comes.
  platform::headless::Outcome out = platform::headless::Run([] { RunProgram(); });
  EXPECT_FALSE(out.exited) << out.message;
  EXPECT_EQ(ScreenState, 1);
  return Scanned(platform::ScreenMemory());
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
  const platform::Rect whole{0, 0, shot.width, shot.height};
  int count = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      platform::Point at = platform::AreaPoint(whole, x, y);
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

// What the window shows now, read from the X server.
bool GrabWindow(unsigned long window, Shot& shot) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XWindowAttributes attributes{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, window, &attributes))
    image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image != nullptr) {
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        shot.pixels[static_cast<size_t>(y) * shot.width + x] = static_cast<uint32_t>(XGetPixel(image, x, y));
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return image != nullptr;
}

// The picture's place in a shot of the whole window: 4:3, centred.
Shot PictureOf(const Shot& window) {
  platform::Rect at = platform::PictureRect(window.width, window.height);
  Shot picture;
  picture.width = at.w;
  picture.height = at.h;
  for (int y = 0; y < at.h; ++y)
    for (int x = 0; x < at.w; ++x)
      picture.pixels.push_back(window.pixels[static_cast<size_t>(at.y + y) * window.width + at.x + x]);
  return picture;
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
  void SetUp() override {
    game_ = getenv("PLANTGUARD");
    const char* gameDir = getenv("GAME_DIR");
    ASSERT_TRUE(game_ != nullptr && gameDir != nullptr) << "PLANTGUARD and GAME_DIR must be set";
    gameDir_ = gameDir;
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
    for (const char* asset : Assets)
      if (!fs::exists(fs::path(gameDir_) / asset)) GTEST_SKIP() << "the art is not built yet: no " << asset;
    menu_ = ExpectedMenu(gameDir_);
  }

  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Starts the game (game_ unless another is named) with args in an empty
  // working folder with a fresh home, which has a Pictures folder, the same
  // for every start in a test; stderr goes to a file. With a display it finds
  // the game's window.
  void Start(const std::vector<std::string>& args = {}, const std::string& other = "", bool withDisplay = true) {
    const std::string game = other.empty() ? game_ : other;
    if (dir_.empty()) {
      char pattern[] = "/tmp/plantguard-smoke-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      dir_ = pattern;
      fs::create_directories(Home() / "Pictures");
      fs::create_directories(Work());
    }
    std::vector<char*> argv{const_cast<char*>(game.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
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
      if (chdir(Work().c_str()) == 0) execv(game.c_str(), argv.data());
      _exit(127);
    }
    if (!withDisplay) return;
    FindWindow();
    ASSERT_NE(window_, 0u) << "no window titled \"Plant Guard\"";
  }

  // The game's window, waited for. SDL may put the first window it opens
  // away for another as its renderer starts (a slow start, under ASan, shows
  // it): Window() looks again when the one found is gone.
  void FindWindow() {
    std::string found = Shell("timeout 30 xdotool search --sync --name '^Plant Guard$' 2>/dev/null");
    window_ = std::strtoul(found.c_str(), nullptr, 10);
  }
  unsigned long Window() {
    if (window_ != 0 && Shell("xdotool getwindowname " + std::to_string(window_) + " 2>/dev/null").empty())
      FindWindow();
    return window_;
  }

  void Keys(const std::string& keys) { Shell("xdotool windowfocus " + std::to_string(Window()) + " key " + keys); }

  // F12, and the picture it saved.
  void TakeShot(Shot& shot) {
    char name[32];
    std::snprintf(name, sizeof name, "plantguard-%04d.png", ++shots_);
    fs::path file = Home() / "Pictures" / "Plant Guard" / name;
    Keys("F12");
    for (int i = 0; i < 100 && !LoadShot(file, shot); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(fs::exists(file)) << "F12 saved no " << file.filename();
  }

  // Takes shots until one shows `expected`, for up to 30 s; the last shot.
  Shot ShotShowing(const std::vector<uint32_t>& expected, const char* what) {
    Shot shot;
    int mismatches = -1, tries = 0;
    std::string first;
    for (auto end = std::chrono::steady_clock::now() + 30s; mismatches != 0 && std::chrono::steady_clock::now() < end;) {
      ++tries;
      TakeShot(shot);
      if (HasFatalFailure()) return shot;
      mismatches = Mismatches(shot, expected, first);
      if (mismatches != 0) std::this_thread::sleep_for(300ms);
    }
    EXPECT_EQ(mismatches, 0) << what << ", after " << tries << " shots; the first mismatch of the last: " << first;
    return shot;
  }

  // Asks the window to close and waits for the game's exit status.
  int Close() {
    CloseWindow(Window());
    return WaitExit(10s);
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

  const char* game_ = nullptr;
  std::string gameDir_;
  std::vector<uint32_t> menu_;
  pid_t child_ = 0;
  fs::path dir_;
  unsigned long window_ = 0;
  int shots_ = 0;
};

TEST_F(SdlSmoke, FirstScreenSavedWithF12AndTheWindowCloses) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const Shot shot = ShotShowing(menu_, "the menu");
  // The picture as shown: 4:3, at its size in the window (960 x 720 on this desktop).
  EXPECT_EQ(shot.width, 960);
  EXPECT_EQ(shot.height, 720);
  // F12 says so, in the title for a few seconds.
  char title[64];
  std::snprintf(title, sizeof title, "Plant Guard: saved plantguard-%04d.png\n", shots_);
  EXPECT_EQ(Shell("xdotool getwindowname " + std::to_string(Window())), title);
  EXPECT_TRUE(fs::is_empty(Work())) << "nothing is written where the game was started";

  EXPECT_EQ(Close(), 0) << Stderr();
  std::ifstream settings(Home() / ".config/plantguard/settings.ini");
  std::stringstream kept;
  kept << settings.rdbuf();
  EXPECT_EQ(kept.str(), "[window]\nfullscreen = 0\nwidth = 960\nheight = 720\n");
}

// Without its files the game says where it looked and ends with exit code 2
// before it opens a window (no display here, so no message box either).
TEST_F(SdlSmoke, WithoutItsFilesSaysWhereItLooked) {
  char pattern[] = "/tmp/plantguard-lost-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path lost = pattern;
  fs::copy_file(game_, lost / "plantguard");
  Start({}, (lost / "plantguard").string(), false);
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

TEST_F(SdlSmoke, AZeroLengthClickOnStartBringsMissionOne) {
  const std::vector<uint32_t> briefing = ExpectedBriefing(gameDir_);
  ASSERT_NO_FATAL_FAILURE(Start());
  ShotShowing(menu_, "the menu");
  platform::Point start = platform::AreaPoint({0, 0, 960, 720}, StartX, StartY);
  // xdotool sends the press and the release together.
  Shell("xdotool mousemove --window " + std::to_string(Window()) + " " + std::to_string(start.x) + " " +
        std::to_string(start.y) + " click 1");
  ShotShowing(briefing, "mission 1's briefing");
  EXPECT_EQ(Close(), 0);
}

// --fullscreen and --window choose for one run, over the saved setting. A
// run started with --fullscreen that Alt+Enter turns into a window keeps that
// window, the player's own choice (had the option been ignored, Alt+Enter
// would have gone fullscreen); --window over a saved fullscreen leaves the
// saved setting as it was.
TEST_F(SdlSmoke, FullscreenAndWindowChooseForOneRun) {
  auto kept = [&] {
    std::ifstream in(Home() / ".config/plantguard/settings.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  ASSERT_NO_FATAL_FAILURE(Start({"--fullscreen"}));
  ShotShowing(menu_, "the menu");
  Keys("alt+Return");
  Shot shot;
  TakeShot(shot);  // F12 comes after Alt+Enter: once it has saved, the switch is done
  EXPECT_EQ(Close(), 0) << Stderr();
  EXPECT_NE(kept().find("fullscreen = 0\n"), std::string::npos) << kept();

  std::ofstream(Home() / ".config/plantguard/settings.ini") << "[window]\nfullscreen = 1\nwidth = 960\nheight = 720\n";
  ASSERT_NO_FATAL_FAILURE(Start({"--window"}));
  ShotShowing(menu_, "the menu");
  EXPECT_EQ(Close(), 0) << Stderr();
  EXPECT_EQ(kept(), "[window]\nfullscreen = 1\nwidth = 960\nheight = 720\n");
}

TEST_F(SdlSmoke, AltEnterWithNoWindowManagerKeepsTheWholePicture) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ShotShowing(menu_, "the menu");
  for (int toggle = 1; toggle <= 2; ++toggle) {
    SCOPED_TRACE(toggle);
    Keys("alt+Return");
    std::this_thread::sleep_for(500ms);
    Shot saved, window;
    TakeShot(saved);
    ASSERT_TRUE(GrabWindow(Window(), window));
    EXPECT_EQ(window.width, 960) << "no window manager: the window stays as it was";
    EXPECT_EQ(window.height, 720);
    std::string first;
    EXPECT_EQ(saved.width, window.width) << "the picture drawn for the window's real size";
    EXPECT_EQ(saved.height, window.height);
    EXPECT_EQ(Mismatches(saved, menu_, first), 0) << first;
    EXPECT_EQ(Mismatches(PictureOf(window), menu_, first), 0) << "in the window: " << first;
  }
  EXPECT_EQ(Close(), 0);
}

// The page as a shot shows it: the colour at the middle of each page pixel.
std::vector<uint32_t> PageOfShot(const Shot& shot) {
  const platform::Rect whole{0, 0, shot.width, shot.height};
  std::vector<uint32_t> page(64000);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      platform::Point at = platform::AreaPoint(whole, x, y);
      page[y * 320 + x] = shot.pixels[static_cast<size_t>(at.y) * shot.width + at.x] | 0xFF000000u;
    }
  return page;
}

class SdlRecord : public SdlSmoke {
 protected:
  // Presses the left button over page pixel x, y for a moment, as a hand does.
  void Click(int x, int y) {
    platform::Point at = platform::AreaPoint(picture_, x, y);
    Shell("xdotool mousemove --window " + std::to_string(Window()) + " " + std::to_string(at.x) + " " +
          std::to_string(at.y) + " mousedown 1 sleep 0.2 mouseup 1");
  }
  // Where the picture lies in the window just found.
  void FindPicture() {
    std::string geometry = Shell("xdotool getwindowgeometry --shell " + std::to_string(Window()));
    int w = std::atoi(geometry.substr(geometry.find("WIDTH=") + 6).c_str());
    int h = std::atoi(geometry.substr(geometry.find("HEIGHT=") + 7).c_str());
    picture_ = platform::PictureRect(w, h);
  }

  // F12's picture, as a page.
  std::vector<uint32_t> Screenshot() {
    Shot shot;
    TakeShot(shot);
    return shot.width > 0 ? PageOfShot(shot) : std::vector<uint32_t>{};
  }

  platform::Rect picture_{};
};

TEST_F(SdlRecord, AGameRecordedInTheWindowReplaysToTheSamePictures) {
  const char* headless = getenv("HEADLESS");
  ASSERT_NE(headless, nullptr) << "HEADLESS must be set";

  // START, cut the briefing, start play, three shots, Escape, retry, F12.
  ASSERT_NO_FATAL_FAILURE(Start({"--record", "game.pgr"}));
  FindPicture();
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
  Keys("Escape");
  std::this_thread::sleep_for(4000ms);
  Click(248, 89);
  std::this_thread::sleep_for(2500ms);
  const std::vector<uint32_t> played = Screenshot();
  std::this_thread::sleep_for(500ms);
  CloseWindow(Window());
  ASSERT_EQ(WaitExit(10s), 0);

  // The replay on the virtual clock, snapped every 10 ms over its last seconds.
  const std::string rec = (Work() / "game.pgr").string();
  const std::string data = " --data " + gameDir_;
  std::string out = Shell(std::string(headless) + " --replay " + rec + data);
  ASSERT_EQ(out.rfind("exit 0 at ", 0), 0u) << "the replay ends where the window was closed: " << out;
  const int end = std::atoi(out.c_str() + 10);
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
  ASSERT_NO_FATAL_FAILURE(Start({"--replay", "game.pgr"}));
  FindPicture();
  std::this_thread::sleep_for(std::chrono::milliseconds(end - 3000));
  const std::vector<uint32_t> replayed = Screenshot();
  EXPECT_GE(findMatch(replayed), 0) << "the window's replay shows a picture the replay never made";
  Keys("Escape");
  EXPECT_EQ(WaitExit(10s), 0);
}

}  // namespace
