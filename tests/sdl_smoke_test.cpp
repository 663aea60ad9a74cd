// The real game in a real window, run under Xvfb with no window manager (see
// tests/CMakeLists.txt), started as a player would: from an empty folder, with
// a fresh home and no PLANTGUARD_DATA, so it must find its files by itself.
// F12 saves its first screen, the menu, into ~/Pictures/Plant Guard, and it
// must be what our own loader makes of the pictures; a zero-length click on
// START brings mission 1's briefing; Alt+Enter, which no window manager
// carries out, leaves the whole picture in the window; closing the window
// ends the game with exit code 0 and leaves the window's settings behind,
// read at the next start and written only when they change, which
// --fullscreen and --window override for one run only. The system's language
// (LANG) chooses the menu's words. A short game played
// with xdotool while recording replays, headless and in the window, to the
// very pictures the window showed. Sound goes to SDL's dummy driver, or to
// its disk driver's file where a case listens: silence while the menu waits,
// sound after START and after a shot; F9 mutes and the settings keep it.
// Every wait is on what the window shows (F12's pictures), its title or the
// game's exit, with a generous limit; the pictures expected come from the
// game itself on the headless machine.
// PLANTGUARD names the binary, GAME_DIR the folder with the images/ and
// fonts/ it should find (the build tree, or an unpacked package's), HEADLESS
// the headless runner. Without the art in GAME_DIR every case fails.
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
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/program.h"
#include "gfx/picture.h"
#include "gfx/screen.h"
#include "host/common/display_geometry.h"
#include "host/common/scanout.h"
#include "host/headless/headless.h"
#include "pc/dac.h"
#include "pc/record.h"
#include "pc/video.h"
#include "play/screen_state.h"

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Page pixels inside the START button, in the street's sky and on the retry
// button of the failure screen.
constexpr int StartX = 88, StartY = 103;
constexpr int SkyX = 160, SkyY = 100;
constexpr int RetryX = 248, RetryY = 89;
// The failure screen's menu button and the menu's password button.
constexpr int MenuX = 60, MenuY = 89;
constexpr int PasswordX = 221, PasswordY = 105;
// Play shows the same rows above the street at every frame: the crowd, the
// pop-ups and the crosshair (away from the top) stay below them.
constexpr int PlayStillRows = 68;
// The failure screen shows the same rows between its waving letters and its
// counters; the crosshair on the retry button lights it.
constexpr int FailureStillTop = 70, FailureStillBottom = 180;

// Every file the game loads.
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
// where start-up puts the mouse; the pictures of the edition in `pictures`.
std::vector<uint32_t> ExpectedMenu(const std::string& gameDir, const std::string& pictures = "images\\") {
  platform::headless::Config config;
  config.dataDir = gameDir;
  platform::headless::Reset(config);
  InitScreen();
  UsePage(2);
  LoadPicture(0, 0, pictures + "mengine.obr");
  std::vector<uint8_t> sheet(DrawPage, DrawPage + 64000);
  LoadPicture(0, 0, pictures + "menu.obr");
  std::vector<uint8_t> page(DrawPage, DrawPage + 64000);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 12; ++x)
      if (uint8_t c = sheet[(128 + y) * 320 + 80 + x]) page[(50 + y) * 320 + 100 + x] = c;
  return Scanned(page.data());
}

// A click that lasts no time, at page pixel x, y on the headless machine.
void TapAt(int x, int y) {
  platform::headless::MoveMouse(x, y);
  platform::headless::SetButtons(1);
  platform::headless::SetButtons(0);
}

// The screen after the game on the headless machine has run until `ms` with
// the input `schedule` sets up, in state `state`.
std::vector<uint32_t> ExpectedAt(const std::string& gameDir, const std::function<void()>& schedule, int ms,
                                 int state) {
  platform::headless::Config config;
  config.dataDir = gameDir;
  config.untilNs = platform::headless::MsToNs(ms);
  platform::headless::Reset(config);
  ResetProgramState();
  schedule();
  platform::headless::Outcome out = platform::headless::Run([] { RunProgram(); });
  EXPECT_FALSE(out.exited) << out.message;
  EXPECT_EQ(ScreenState, state);
  return Scanned(platform::ScreenMemory());
}

// Mission 1's briefing once all its lines are in, after a zero-length click
// on START; it waits for a key or a click, which never comes.
std::vector<uint32_t> ExpectedBriefing(const std::string& gameDir) {
  return ExpectedAt(gameDir, [] { platform::headless::At(platform::headless::MsToNs(1000), [] { TapAt(StartX, StartY); }); },
                    60000, 1);
}

// Mission 1 in play, the pointer in the sky; then, with `escape`, the failure
// screen waiting with the pointer on its retry button. The briefing's slide
// has long ended when the click comes that starts play.
void SchedulePlay(bool escape) {
  namespace hl = platform::headless;
  hl::At(hl::MsToNs(1000), [] { TapAt(StartX, StartY); });
  hl::At(hl::MsToNs(30000), [] { TapAt(SkyX, SkyY); });
  if (escape) {
    hl::At(hl::MsToNs(35000), [] {
      hl::PressKey(0x011B);
      hl::MoveMouse(RetryX, RetryY);
    });
  }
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

// Page pixels of rows top..bottom whose colour differs at the middle of their
// place in the shot.
int Mismatches(const Shot& shot, const std::vector<uint32_t>& expected, std::string& first, int top = 0,
               int bottom = 199) {
  const platform::Rect whole{0, 0, shot.width, shot.height};
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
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
      ASSERT_TRUE(fs::exists(fs::path(gameDir_) / asset)) << "GAME_DIR " << gameDir_ << " has no " << asset;
    menu_ = ExpectedMenu(gameDir_);
  }

  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The folders of every start in a test: made once.
  void MakeFolders() {
    if (!dir_.empty()) return;
    char pattern[] = "/tmp/plantguard-smoke-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(Home() / "Pictures");
    fs::create_directories(Work());
  }

  // Starts the game (game_ unless another is named) with args in an empty
  // working folder with a fresh home, which has a Pictures folder, the same
  // for every start in a test; stderr goes to a file. With a display it finds
  // the game's window and where the picture lies in it.
  void Start(const std::vector<std::string>& args = {}, const std::string& other = "", bool withDisplay = true) {
    const std::string game = other.empty() ? game_ : other;
    ASSERT_NO_FATAL_FAILURE(MakeFolders());
    std::vector<char*> argv{const_cast<char*>(game.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    window_ = 0;
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      // What the desktop libraries keep until exit is theirs, not the game's.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      setenv("HOME", Home().c_str(), 1);
      for (const char* name :
           {"PLANTGUARD_DATA", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "LC_ALL", "LC_MESSAGES"})
        unsetenv(name);
      setenv("LANG", lang_.c_str(), 1);
      if (!withDisplay) unsetenv("DISPLAY");
      setenv("SDL_AUDIODRIVER", audioDriver_.c_str(), 1);
      setenv("SDL_DISKAUDIOFILE", Audio().c_str(), 1);
      if (!freopen((dir_ / "stderr").c_str(), "w", stderr)) _exit(126);
      if (chdir(Work().c_str()) == 0) execv(game.c_str(), argv.data());
      _exit(127);
    }
    if (!withDisplay) return;
    FindWindow();
    ASSERT_NE(window_, 0u) << "no window titled \"Plant Guard\"";
    Size(windowWidth_, windowHeight_);
    picture_ = platform::PictureRect(windowWidth_, windowHeight_);
  }

  // The game's window, waited for: the newest one shown. SDL may put the
  // first window it opens away for another as its renderer starts (a slow
  // start, under ASan, shows it): Window() and Title() look again when the
  // one found is gone.
  // xdotool ends on an X error when a window goes away while it looks at it
  // (SDL putting its first window away): it looks again until one is found.
  void FindWindow() {
    window_ = 0;
    for (auto end = std::chrono::steady_clock::now() + 30s; window_ == 0 && std::chrono::steady_clock::now() < end;) {
      std::string found =
          Shell("timeout 30 xdotool search --sync --onlyvisible --name '^Plant Guard' 2>/dev/null | tail -n 1");
      window_ = std::strtoul(found.c_str(), nullptr, 10);
    }
  }
  std::string TitleOf(unsigned long window) {
    return Shell("xdotool getwindowname " + std::to_string(window) + " 2>/dev/null");
  }
  unsigned long Window() {
    if (window_ != 0 && TitleOf(window_).empty()) FindWindow();
    return window_;
  }
  std::string Title() {
    std::string title = TitleOf(window_);
    if (title.empty() && window_ != 0) {
      FindWindow();
      title = TitleOf(window_);
    }
    return title;
  }
  // The window's size as the X server has it.
  void Size(int& width, int& height) {
    std::string geometry = Shell("xdotool getwindowgeometry --shell " + std::to_string(Window()));
    width = std::atoi(geometry.substr(geometry.find("WIDTH=") + 6).c_str());
    height = std::atoi(geometry.substr(geometry.find("HEIGHT=") + 7).c_str());
  }

  void Keys(const std::string& keys) { Shell("xdotool windowfocus " + std::to_string(Window()) + " key " + keys); }
  // Any xdotool commands, sent to the game's window with the focus on it.
  void Send(const std::string& commands) {
    Shell("xdotool windowfocus " + std::to_string(Window()) + " " + commands);
  }

  // The xdotool command that points at page pixel x, y.
  std::string At(int x, int y) {
    platform::Point at = platform::AreaPoint(picture_, x, y);
    return "xdotool mousemove --window " + std::to_string(Window()) + " " + std::to_string(at.x) + " " +
           std::to_string(at.y);
  }
  void Point(int x, int y) { Shell(At(x, y)); }
  // Presses the left button over page pixel x, y for a moment, as a hand does.
  void Click(int x, int y) { Shell(At(x, y) + " mousedown 1 sleep 0.2 mouseup 1"); }

  // F12, and the picture it saved once the title names it, as it does for a
  // few seconds. A key sent to a window that SDL was putting away is lost:
  // F12 goes again to the window that took its place.
  void TakeShot(Shot& shot) {
    const std::string saved = Saved();
    unsigned long sentTo = Window();
    Keys("F12");
    std::string title;
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
      title = Title();
      if (title.rfind(saved, 0) == 0 && title != lastSaved_) break;
      if (window_ != sentTo) {
        sentTo = window_;
        Keys("F12");
      }
      std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(title.rfind(saved, 0) == 0 && title != lastSaved_) << "F12 saved nothing new; the title: " << title;
    lastSaved_ = title;
    const std::string name = title.substr(saved.size(), title.size() - saved.size() - 1);
    ASSERT_TRUE(LoadShot(Home() / "Pictures" / "Plant Guard" / name, shot)) << name;
  }

  // Takes shots until one shows `expected` in rows top..bottom, for up to
  // 60 s; the last shot.
  Shot ShotShowing(const std::vector<uint32_t>& expected, const char* what, int top = 0, int bottom = 199) {
    Shot shot;
    int mismatches = -1, tries = 0;
    std::string first;
    for (auto end = std::chrono::steady_clock::now() + 60s; mismatches != 0 && std::chrono::steady_clock::now() < end;) {
      ++tries;
      TakeShot(shot);
      if (HasFatalFailure()) return shot;
      mismatches = Mismatches(shot, expected, first, top, bottom);
      if (mismatches != 0) std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(mismatches, 0) << what << ", after " << tries << " shots; the first mismatch of the last: " << first;
    return shot;
  }

  // START, Space through mission 1's briefing and a click into play, each
  // step once the window shows what comes before it.
  void MenuToPlay(const std::vector<uint32_t>& briefing, const std::vector<uint32_t>& play) {
    ShotShowing(menu_, "the menu");
    Click(StartX, StartY);
    ShotShowing(briefing, "the briefing's first line", 0, 20);
    Keys("space");
    ShotShowing(briefing, "mission 1's briefing");
    Click(SkyX, SkyY);
    ShotShowing(play, "mission 1 in play", 0, PlayStillRows);
  }

  // Asks the window to close and waits for the game's exit status.
  int Close() {
    CloseWindow(Window());
    return WaitExit(30s);
  }

  fs::path Home() const { return dir_ / "home"; }
  fs::path Work() const { return dir_ / "work"; }
  fs::path SettingsFile() const { return Home() / ".config/plantguard/settings.ini"; }
  // What the disk driver plays into: 16-bit stereo at 44100 Hz.
  fs::path Audio() const { return dir_ / "audio.raw"; }
  static constexpr size_t AudioBytesPerSecond = 44100 * 2 * 2;
  size_t AudioSize() const {
    std::error_code error;
    const auto size = fs::file_size(Audio(), error);
    return error ? 0 : static_cast<size_t>(size);
  }
  // Waits until the game has played `seconds` of audio after byte `from`, for
  // up to 60 s; whether any of it is sound (not all zeros), and the offset
  // of the first sound, or of the end when all was silent.
  bool SoundAfter(size_t from, double seconds, size_t& at) {
    const size_t until = from + static_cast<size_t>(seconds * AudioBytesPerSecond) / 4 * 4;
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
      std::ifstream in(Audio(), std::ios::binary);
      in.seekg(static_cast<std::streamoff>(from));
      std::string bytes(until - from, '\0');
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      const size_t got = static_cast<size_t>(in.gcount());
      const size_t first = bytes.find_first_not_of('\0');
      if (first != std::string::npos && first < got) {
        at = from + first;
        return true;
      }
      if (got == bytes.size()) {
        at = until;
        return false;
      }
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the game played no more than " << AudioSize() << " bytes of audio";
    at = AudioSize();
    return false;
  }
  // The loudest sample in the `seconds` the game plays after byte `from`,
  // waited for up to 60 s.
  int PeakAfter(size_t from, double seconds) {
    const size_t until = from + static_cast<size_t>(seconds * AudioBytesPerSecond) / 4 * 4;
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
      if (AudioSize() >= until) break;
      std::this_thread::sleep_for(50ms);
    }
    std::ifstream in(Audio(), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<int16_t> samples((until - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    int peak = 0;
    for (int16_t v : samples) peak = std::max(peak, std::abs(int{v}));
    return peak;
  }
  // Waits until the game has played `seconds` of silence after byte `from`,
  // for up to 60 s; the offset where that silence ends.
  size_t SilenceAfter(size_t from, double seconds) {
    const size_t run = static_cast<size_t>(seconds * AudioBytesPerSecond) / 4 * 4;
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
      std::ifstream in(Audio(), std::ios::binary);
      in.seekg(static_cast<std::streamoff>(from));
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      size_t quiet = 0;
      for (size_t i = 0; i < bytes.size(); ++i) {
        quiet = bytes[i] == 0 ? quiet + 1 : 0;
        if (quiet >= run) return from + i + 1;
      }
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "no " << seconds << " s of silence after byte " << from;
    return AudioSize();
  }
  // The title, waited for until it starts with `wanted`, for up to 20 s.
  std::string TitleStarting(const std::string& wanted) {
    std::string title;
    for (auto end = std::chrono::steady_clock::now() + 20s;
         title.rfind(wanted, 0) != 0 && std::chrono::steady_clock::now() < end;) {
      std::this_thread::sleep_for(20ms);
      title = Title();
    }
    return title;
  }
  static std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Stderr() const { return Text(dir_ / "stderr"); }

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
  int windowWidth_ = 0, windowHeight_ = 0;
  platform::Rect picture_{};
  std::string lastSaved_;  // the title of the last shot
  std::string audioDriver_ = "dummy";
  // The title's notice of a screenshot, in the player's words.
  std::string Saved() const { return lang_.starts_with("cs") ? "Plant Guard: uloženo " : "Plant Guard: saved "; }
  std::string lang_ = "cs_CZ.UTF-8";  // the system's language for the game: the Czech pictures expected
};

TEST_F(SdlSmoke, FirstScreenSavedWithF12AndTheWindowCloses) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const Shot shot = ShotShowing(menu_, "the menu");
  // The picture as shown: 4:3, at its size in the window (960 x 720 on this desktop).
  EXPECT_EQ(shot.width, 960);
  EXPECT_EQ(shot.height, 720);
  // F12 says so, in the title; the pictures are numbered from 1.
  const auto saved = std::distance(fs::directory_iterator(Home() / "Pictures" / "Plant Guard"), {});
  char title[64];
  std::snprintf(title, sizeof title, "%splantguard-%04d.png\n", Saved().c_str(), static_cast<int>(saved));
  EXPECT_EQ(lastSaved_, title);
  EXPECT_TRUE(fs::is_empty(Work())) << "nothing is written where the game was started";

  EXPECT_EQ(Close(), 0) << Stderr();
  EXPECT_EQ(Text(SettingsFile()),
            "[window]\nfullscreen = 0\nwidth = 960\nheight = 720\n[sound]\nsound = on\nvolume = 70\n"
            "[controls]\ndoor_key = space\ndoor = hold\nrumble = on\n");
}

// A player whose system speaks English meets the English menu, and one whose
// system speaks Czech the Czech one.
TEST_F(SdlSmoke, TheSystemsLanguageChoosesTheMenusWords) {
  const struct {
    const char* lang;
    const char* pictures;
  } cases[] = {{"en_US.UTF-8", "images\\en\\"}, {"cs_CZ.UTF-8", "images\\"}};
  const std::vector<uint32_t> czech = ExpectedMenu(gameDir_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    lang_ = c.lang;
    const std::vector<uint32_t> menu = ExpectedMenu(gameDir_, c.pictures);
    ASSERT_NO_FATAL_FAILURE(Start());
    ShotShowing(menu, "the menu");
    EXPECT_EQ(Close(), 0) << Stderr();
    EXPECT_EQ(menu == czech, c.pictures == std::string("images\\")) << "the editions' menus differ";
  }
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
  // In the system's language, Czech here.
  EXPECT_NE(said.find("plantguard: Plant Guard nenašel své obrázky a písma"), std::string::npos) << said;
  EXPECT_NE(said.find("  " + lost.string() + "\n"), std::string::npos) << said;
  EXPECT_NE(said.find("  " + (lost.parent_path() / "share/games/plantguard").string() + "\n"), std::string::npos)
      << said;
  EXPECT_NE(said.find("(PLANTGUARD_DATA není nastavena)"), std::string::npos) << said;
}

// xdotool sends the press and the release together. Once the briefing's
// first line is in place a key cuts the slide: the whole text stands.
TEST_F(SdlSmoke, AZeroLengthClickOnStartBringsMissionOne) {
  const std::vector<uint32_t> briefing = ExpectedBriefing(gameDir_);
  ASSERT_NO_FATAL_FAILURE(Start());
  ShotShowing(menu_, "the menu");
  Shell(At(StartX, StartY) + " click 1");
  ShotShowing(briefing, "the briefing's first line", 0, 20);
  Keys("space");
  ShotShowing(briefing, "mission 1's briefing");
  EXPECT_EQ(Close(), 0);
}

// --fullscreen and --window choose for one run, over the saved setting. A
// run started with --fullscreen that Alt+Enter turns into a window keeps that
// window, the player's own choice (had the option been ignored, Alt+Enter
// would have gone fullscreen). The settings are read at the start and written
// only when they change: a file in the player's own layout that asks for
// fullscreen at 640 x 480 gives a 640 x 480 window under --window, and stays
// as it was, byte for byte.
TEST_F(SdlSmoke, FullscreenAndWindowChooseForOneRun) {
  ASSERT_NO_FATAL_FAILURE(Start({"--fullscreen"}));
  ShotShowing(menu_, "the menu");
  Keys("alt+Return");
  Shot shot;
  TakeShot(shot);  // F12 comes after Alt+Enter: once it has saved, the switch is done
  EXPECT_EQ(Close(), 0) << Stderr();
  EXPECT_NE(Text(SettingsFile()).find("fullscreen = 0\n"), std::string::npos) << Text(SettingsFile());

  const std::string mine = "# mine\n[window]\nheight = 480\nwidth = 640\nfullscreen = 1\n";
  std::ofstream(SettingsFile()) << mine;
  ASSERT_NO_FATAL_FAILURE(Start({"--window"}));
  EXPECT_EQ(windowWidth_, 640);
  EXPECT_EQ(windowHeight_, 480);
  TakeShot(shot);  // the picture drawn for that window (at 2 x 2.4 no pixel is sure of its colour)
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
  EXPECT_EQ(Close(), 0) << Stderr();
  EXPECT_EQ(Text(SettingsFile()), mine);
}

// Alt+Enter, from a window and then from fullscreen: with no window manager
// the window stays as it was, and the picture is drawn for its real size.
// Only the settings kept at the end show that the game took the switch.
TEST_F(SdlSmoke, AltEnterWithNoWindowManagerKeepsTheWholePicture) {
  for (bool fullscreen : {true, false}) {
    SCOPED_TRACE(fullscreen ? "to fullscreen" : "back to a window");
    ASSERT_NO_FATAL_FAILURE(Start());  // the second time fullscreen, as the first run kept
    ShotShowing(menu_, "the menu");
    int width = 0, height = 0;
    Size(width, height);
    Keys("alt+Return");
    Shot saved, window;
    TakeShot(saved);  // F12 comes after Alt+Enter: once it has saved, the switch is done
    ASSERT_TRUE(GrabWindow(Window(), window));
    EXPECT_EQ(window.width, width) << "no window manager: the window stays as it was";
    EXPECT_EQ(window.height, height);
    const platform::Rect picture = platform::PictureRect(window.width, window.height);
    std::string first;
    EXPECT_EQ(saved.width, picture.w) << "the picture drawn for the window's real size";
    EXPECT_EQ(saved.height, picture.h);
    EXPECT_EQ(Mismatches(saved, menu_, first), 0) << first;
    EXPECT_EQ(Mismatches(PictureOf(window), menu_, first), 0) << "in the window: " << first;
    EXPECT_EQ(Close(), 0) << Stderr();
    EXPECT_TRUE(Text(SettingsFile()).find(fullscreen ? "fullscreen = 1\n" : "fullscreen = 0\n") != std::string::npos)
        << "the game did not take the switch; it kept:\n" << Text(SettingsFile());
  }
}

// The game's replay on the headless machine: how it ended, the picture it
// ended on, and when it showed `wanted` (first and last, in ns; -1 if never).
struct HeadlessReplay {
  platform::headless::Outcome out;
  std::vector<uint32_t> last;
  int64_t firstSeen = -1, lastSeen = -1;
};

HeadlessReplay ReplayOnHeadless(const fs::path& recording, const std::string& gameDir,
                                const std::vector<uint32_t>& wanted) {
  namespace hl = platform::headless;
  hl::Config config;
  config.dataDir = gameDir;
  hl::Reset(config);
  ResetProgramState();
  std::string error;
  HeadlessReplay replay;
  if (!platform::ReplayStart(recording.string(), error)) {
    ADD_FAILURE() << error;
    return replay;
  }
  // What the screen shows stays on it until the clock moves on: each change
  // of the screen memory or the registers is a picture the window could show.
  std::string shown;
  bool showsWanted = false;
  hl::OnTimePassing([&] {
    std::string now(reinterpret_cast<const char*>(platform::ScreenMemory()), platform::ScreenBytes);
    now.append(reinterpret_cast<const char*>(platform::DacRegisters()), platform::DacEntries * 3);
    if (now != shown) {
      shown = std::move(now);
      showsWanted = Scanned(platform::ScreenMemory()) == wanted;
    }
    if (showsWanted) {
      if (replay.firstSeen < 0) replay.firstSeen = hl::NowNs();
      replay.lastSeen = hl::NowNs();
    }
  });
  replay.out = hl::Run([] { RunProgram(); });
  replay.last = Scanned(platform::ScreenMemory());
  return replay;
}

// START, a key cuts the briefing, a click starts play, three shots, Escape,
// the retry button, F12 in play: each step once the window shows the
// picture it waits for.
TEST_F(SdlSmoke, AGameRecordedInTheWindowReplaysToTheSamePictures) {
  const char* headless = getenv("HEADLESS");
  ASSERT_NE(headless, nullptr) << "HEADLESS must be set";
  const std::vector<uint32_t> briefing = ExpectedBriefing(gameDir_);
  const std::vector<uint32_t> play = ExpectedAt(gameDir_, [] { SchedulePlay(false); }, 34000, 1);
  const std::vector<uint32_t> failure = ExpectedAt(gameDir_, [] { SchedulePlay(true); }, 45000, 11);

  ASSERT_NO_FATAL_FAILURE(Start({"--record", "game.pgr"}));
  MenuToPlay(briefing, play);
  for (auto [x, y] : {std::pair{100, 140}, {200, 145}, {250, 150}}) Click(x, y);
  Keys("Escape");
  Point(RetryX, RetryY);
  ShotShowing(failure, "the failure screen", FailureStillTop, FailureStillBottom);
  Click(RetryX, RetryY);
  ShotShowing(play, "mission 1 in play again", 0, PlayStillRows);
  Shot shot;
  TakeShot(shot);
  const std::vector<uint32_t> played = PageOfShot(shot);
  ASSERT_EQ(Close(), 0) << Stderr();

  // The runner's replay on the virtual clock ends where the window was closed.
  const fs::path rec = Work() / "game.pgr";
  std::string out = Shell(std::string(headless) + " --replay " + rec.string() + " --data " + gameDir_);
  ASSERT_EQ(out.rfind("exit 0 at ", 0), 0u) << "the replay ends where the window was closed: " << out;
  const int64_t endMs = std::atoll(out.c_str() + 10);

  // So does the game's on the headless machine, and F12's picture is one it
  // showed. The street moves from page to page, so equal pictures are one
  // moment.
  const HeadlessReplay replay = ReplayOnHeadless(rec, gameDir_, played);
  EXPECT_TRUE(replay.out.exited) << replay.out.message;
  EXPECT_EQ(replay.out.ns / 1000000, endMs);
  ASSERT_GE(replay.firstSeen, 0) << "no picture of the replay is the window's";
  EXPECT_LT(replay.lastSeen - replay.firstSeen, platform::headless::MsToNs(200))
      << "the window's picture stood from " << replay.firstSeen / 1000000 << " to " << replay.lastSeen / 1000000
      << " ms";

  // The same recording in the window, at its own speed: it ends on the
  // picture the run ended on, says so in the title, and Escape ends it.
  ASSERT_NO_FATAL_FAILURE(Start({"--replay", "game.pgr"}));
  std::string title;
  for (auto end = std::chrono::steady_clock::now() + 120s;
       title.rfind("Plant Guard: záznam skončil", 0) != 0 && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(100ms);
    title = Title();
  }
  EXPECT_EQ(title, "Plant Guard: záznam skončil (hráč zavřel okno)\n") << "how it ended, in the player's words";
  TakeShot(shot);
  EXPECT_TRUE(PageOfShot(shot) == replay.last) << "the window's replay ends on another picture";
  Keys("Escape");
  EXPECT_EQ(WaitExit(30s), 0);

  // The recording garbled at its first entry: the window stays, saying what
  // is wrong in its title in the player's words; stderr says it in English
  // at once; Escape then ends the replay with the damage's status.
  std::ifstream recorded(rec, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(recorded), std::istreambuf_iterator<char>()};
  const size_t first = 10 + static_cast<uint8_t>(bytes[9]) + 8;
  bytes[first] = 0;
  std::ofstream(Work() / "garbled.pgr", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_NO_FATAL_FAILURE(Start({"--replay", "garbled.pgr"}));
  const std::string at = std::to_string(first);
  EXPECT_EQ(TitleStarting("Plant Guard: záznam nelze"),
            "Plant Guard: záznam nelze přehrát dál (garbled.pgr: bajt " + at + ": položka neznámého druhu 0)\n");
  EXPECT_EQ(Stderr(), "plantguard: garbled.pgr: byte " + at + ": an entry of unknown kind 0\n");
  Keys("Escape");
  EXPECT_EQ(WaitExit(30s), 2);
}

// The runner's trace of a recording replayed: one JSON line a page.
std::vector<std::string> TraceOf(const fs::path& recording, const std::string& gameDir, const fs::path& trace) {
  const char* headless = getenv("HEADLESS");
  if (headless == nullptr) {
    ADD_FAILURE() << "HEADLESS must be set";
    return {};
  }
  Shell(std::string(headless) + " --replay " + recording.string() + " --data " + gameDir + " --trace " +
        trace.string());
  std::ifstream in(trace);
  std::vector<std::string> pages;
  for (std::string line; std::getline(in, line);) pages.push_back(line);
  return pages;
}

// A number in a page's line: "door":2 gives 2 for "\"door\":"; the
// buttons of "mouse":[x,y,b] for "mouse".
int Field(const std::string& page, const std::string& name) {
  if (name == "mouse") {
    const size_t at = page.find("\"mouse\":[");
    const size_t last = page.find(']', at);
    return std::atoi(page.c_str() + page.rfind(',', last) + 1);
  }
  const size_t at = page.find("\"" + name + "\":");
  return at == std::string::npos ? -1 : std::atoi(page.c_str() + at + name.size() + 3);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The door key, Space: in the briefing it is a key that cuts the slide; in
// play, held while a click lands, it holds the right button as a hand on the
// mouse would, and the door opens; in the password box it is typed, and a
// password with a space in it still starts its mission. The recording
// replays in the runner to the page the window showed in play.
TEST_F(SdlSmoke, TheDoorKeyHoldsTheDoorInPlayAndIsAKeyElsewhere) {
  const std::vector<uint32_t> briefing = ExpectedBriefing(gameDir_);
  const std::vector<uint32_t> play = ExpectedAt(gameDir_, [] { SchedulePlay(false); }, 34000, 1);
  const std::vector<uint32_t> failure = ExpectedAt(gameDir_, [] { SchedulePlay(true); }, 45000, 11);
  namespace hl = platform::headless;
  const std::vector<uint32_t> mission3 = ExpectedAt(
      gameDir_,
      [] {
        hl::At(hl::MsToNs(500), [] { TapAt(PasswordX, PasswordY); });
        hl::At(hl::MsToNs(1000), [] {
          for (char c : std::string("farsteig")) hl::PressKey(static_cast<uint16_t>(c));
          hl::PressKey(0x1C0D);
        });
      },
      60000, 3);

  ASSERT_NO_FATAL_FAILURE(Start({"--record", "game.pgr"}));
  MenuToPlay(briefing, play);
  Send(At(SkyX, 150).substr(8) + " keydown space mousedown 1 sleep 0.2 mouseup 1 sleep 0.2 keyup space");
  Shot inPlay;
  TakeShot(inPlay);
  Keys("Escape");
  Point(RetryX, RetryY);
  ShotShowing(failure, "the failure screen", FailureStillTop, FailureStillBottom);
  Click(MenuX, MenuY);
  Point(100, 50);
  ShotShowing(menu_, "the menu again");
  Click(PasswordX, PasswordY);
  Send("type --delay 50 'far steig'");
  Keys("Return");
  ShotShowing(mission3, "mission 3's briefing");
  ASSERT_EQ(Close(), 0) << Stderr();

  const std::vector<std::string> pages = TraceOf(Work() / "game.pgr", gameDir_, dir_ / "trace.jsonl");
  ASSERT_FALSE(pages.empty());
  int doorWithShot = 0, opened = 0;
  size_t keys = 0;
  for (const std::string& page : pages) {
    doorWithShot += Field(page, "state") == 1 && Field(page, "mouse") == 3;
    opened += Field(page, "state") == 1 && Field(page, "door") > 0;
    if (Field(page, "state") == 0) keys += Count(page, "\"key\"");
  }
  EXPECT_GT(doorWithShot, 0) << "no page of play read both buttons down";
  EXPECT_GT(opened, 0) << "the door never opened";
  EXPECT_EQ(keys, 10u) << "eight letters, the space and Enter each typed in the password box";
  EXPECT_EQ(Field(pages.back(), "state"), 3) << pages.back();
  const HeadlessReplay replay = ReplayOnHeadless(Work() / "game.pgr", gameDir_, PageOfShot(inPlay));
  EXPECT_GE(replay.firstSeen, 0) << "the runner never showed the window's page of play";
}

// The door set to toggle: a tap of the door key (down and up at once) opens
// it, and a click long after still lands with the door open; the next tap
// shuts it, and a click then lands with the door shut.
TEST_F(SdlSmoke, AToggledDoorStaysOpenUntilTheNextPress) {
  const std::vector<uint32_t> briefing = ExpectedBriefing(gameDir_);
  const std::vector<uint32_t> play = ExpectedAt(gameDir_, [] { SchedulePlay(false); }, 34000, 1);
  ASSERT_NO_FATAL_FAILURE(MakeFolders());
  fs::create_directories(SettingsFile().parent_path());
  std::ofstream(SettingsFile()) << "[controls]\ndoor = toggle\n";
  ASSERT_NO_FATAL_FAILURE(Start({"--record", "game.pgr"}));
  MenuToPlay(briefing, play);
  Keys("space");
  Shot shot;
  TakeShot(shot);  // the game goes on a while between the tap and the click
  Click(SkyX, 150);
  Keys("space");
  TakeShot(shot);
  Click(SkyX + 40, 150);
  TakeShot(shot);
  ASSERT_EQ(Close(), 0) << Stderr();
  EXPECT_EQ(Text(SettingsFile()).find("door = toggle\n") == std::string::npos, false) << "the setting is kept";

  const std::vector<std::string> pages = TraceOf(Work() / "game.pgr", gameDir_, dir_ / "trace.jsonl");
  // The buttons of each click, as the pages read them, in order: the door
  // held by the toggle under the first, shut under the second.
  std::vector<int> clicks;
  int last = 0, open = 0;
  for (const std::string& page : pages) {
    if (Field(page, "state") != 1) continue;
    const int buttons = Field(page, "mouse");
    if ((buttons & 1) != 0 && (last & 1) == 0) clicks.push_back(buttons);
    open += Field(page, "door") == 2;
    last = buttons;
  }
  // The click that started play reads 1 in the briefing's state too.
  ASSERT_GE(clicks.size(), 2u);
  EXPECT_EQ(clicks[clicks.size() - 2], 3) << "the first click after the tap: the door still open";
  EXPECT_EQ(clicks.back(), 1) << "the click after the second tap: the door shut";
  EXPECT_GT(open, 0);
}

// Sound. With no audio device the game plays, silent, and says so in one
// line; F9 still mutes, says so in the title, and the settings keep it. On
// SDL's disk driver, once unmuted, the menu is silent while it waits
// untouched; a click on START sounds, and so does a shot in play (a miss in
// the sky), once mission 1's opening call has died away.
TEST_F(SdlSmoke, SilentMenuThenStartAndAShotSound) {
  audioDriver_ = "no-such-driver";
  ASSERT_NO_FATAL_FAILURE(Start());
  ShotShowing(menu_, "the menu");
  Keys("F9");
  EXPECT_EQ(TitleStarting("Plant Guard: Zvuk vypnut"), "Plant Guard: Zvuk vypnut\n");
  EXPECT_EQ(TitleStarting("Plant Guard\n"), "Plant Guard\n") << "the notice goes after three seconds";
  ASSERT_EQ(Close(), 0) << Stderr();
  const std::string said = Stderr();
  const size_t line = said.find("plantguard: no sound: ");
  EXPECT_NE(line, std::string::npos) << said;
  EXPECT_EQ(said.find("sound", line + 20), std::string::npos) << "one line on sound: " << said;
  EXPECT_NE(Text(SettingsFile()).find("sound = off\n"), std::string::npos) << Text(SettingsFile());

  audioDriver_ = "disk";
  ASSERT_NO_FATAL_FAILURE(Start());
  ShotShowing(menu_, "the menu");
  Keys("F9");
  EXPECT_EQ(TitleStarting("Plant Guard: Zvuk zapnut"), "Plant Guard: Zvuk zapnut\n");
  size_t at = 0;
  EXPECT_FALSE(SoundAfter(0, 1.0, at)) << "a sound at byte " << at << " while the menu waits";
  size_t from = AudioSize();
  Click(StartX, StartY);
  EXPECT_TRUE(SoundAfter(from, 2.0, at)) << "START pressed in silence";
  const std::vector<uint32_t> briefing = ExpectedBriefing(gameDir_);
  ShotShowing(briefing, "the briefing's first line", 0, 20);
  Keys("space");
  ShotShowing(briefing, "mission 1's briefing");
  Click(SkyX, SkyY);
  // The opening call sounds, then dies away.
  EXPECT_TRUE(SoundAfter(AudioSize(), 3.0, at)) << "mission 1 started in silence";
  SilenceAfter(at, 0.25);
  // The call may die away before the street has faded in, and a click
  // before play is no shot: click again until one sounds.
  bool shot = false;
  for (int i = 0; i < 10 && !shot; ++i) {
    from = AudioSize();
    Click(SkyX, 150);
    shot = SoundAfter(from, 1.0, at);
  }
  EXPECT_TRUE(shot) << "a shot in silence";
  EXPECT_EQ(Close(), 0) << Stderr();
  EXPECT_NE(Text(SettingsFile()).find("sound = on\n"), std::string::npos) << Text(SettingsFile());
}

// The volume in the settings reaches the mix: START's sound at volume 100
// peaks well above the same sound at 20.
TEST_F(SdlSmoke, TheVolumeSettingReachesTheMix) {
  audioDriver_ = "disk";
  ASSERT_NO_FATAL_FAILURE(MakeFolders());
  int peaks[2] = {};
  const int volumes[2] = {100, 20};
  for (int i = 0; i < 2; ++i) {
    fs::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile()) << "[sound]\nsound = on\nvolume = " << volumes[i] << "\n";
    ASSERT_NO_FATAL_FAILURE(Start());
    ShotShowing(menu_, "the menu");
    size_t at = 0;
    const size_t from = AudioSize();
    Click(StartX, StartY);
    ASSERT_TRUE(SoundAfter(from, 2.0, at)) << "START pressed in silence at volume " << volumes[i];
    peaks[i] = PeakAfter(at, 0.3);
    ASSERT_EQ(Close(), 0) << Stderr();
  }
  EXPECT_GT(peaks[1], 0);
  EXPECT_GT(peaks[0], 3 * peaks[1]) << "START peaks at " << peaks[0] << " at volume 100 and at " << peaks[1]
                                    << " at volume 20";
}

}  // namespace
