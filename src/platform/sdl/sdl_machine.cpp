#include "platform/sdl/sdl_machine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/data_search.h"
#include "platform/display_geometry.h"
#include "platform/file.h"
#include "platform/host_clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/record.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/monitor.h"
#include "platform/sdl/settings.h"
#include "platform/shown_picture.h"
#include "platform/sdl/user_dirs.h"

namespace platform::sdl {

namespace {

uint64_t Frequency = 1;  // host counts per second
uint64_t StartCount = 0;
uint32_t StartTicks = 0;  // the time of day at start

bool HavePointer = false;  // a host pointer position has been seen
int PointerX = 0, PointerY = 0;  // in window coordinates
bool CursorHidden = false;
uint16_t Buttons = 0;
std::vector<uint16_t> ButtonChanges;  // taken from the host, not yet given to the driver

bool WindowOpen = false;
int64_t ReplayEndNs = -1;  // when the replayed run ended; -1: unknown
bool ReplayOver = false;
std::string SettingsPath;  // empty: nowhere to keep them
WindowSettings Remembered;  // as read at start, to write only a change
std::optional<bool> ChosenFullscreen;  // the command line's choice for this run

uint64_t Elapsed() { return SDL_GetPerformanceCounter() - StartCount; }

// The time of day in ticks at a count of the host counter.
uint32_t TicksAt(uint64_t count) { return StartTicks + static_cast<uint32_t>(TicksIn(count, Frequency)); }

// One scan of the screen memory through the colour registers.
void Refresh() {
  const uint8_t *page = nullptr, *registers = nullptr;
  if (TakeShownPicture(page, registers)) MonitorShow(page, registers);
}

// The driver follows the host pointer over the picture; the host's cursor is
// hidden there, since the game draws its own.
void PointerMoved() {
  Rect picture = MonitorPictureInWindow();
  Point page = PagePoint(picture, PointerX, PointerY);
  MouseHostMotion(page.x, page.y);
  bool over = PointerX >= picture.x && PointerX < picture.x + picture.w && PointerY >= picture.y &&
              PointerY < picture.y + picture.h;
  if (over != CursorHidden) {
    SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
    CursorHidden = over;
  }
}

void PointerAt(int x, int y) {
  HavePointer = true;
  PointerX = x;
  PointerY = y;
  PointerMoved();
}

void SetButton(uint8_t button, bool down) {
  uint16_t bit = button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 2 : 0;
  Buttons = down ? Buttons | bit : Buttons & ~bit;
  ButtonChanges.push_back(Buttons);
}

// The driver gets the button changes, in order, as the program is given back
// its machine: a press counts from then, not from before the window's own work
// (a picture saved, a scan to the screen) that kept the program waiting.
void GiveButtons() {
  for (uint16_t buttons : ButtonChanges) MouseHostButtons(buttons);
  ButtonChanges.clear();
}

// Function 4 of the driver moves the host pointer too. Motion that the host
// reported before the move is out of date: dropped.
void FollowWarp() {
  int x = 0, y = 0;
  // A replay leaves the player's pointer where it is.
  if (!MouseTakeWarp(x, y) || Replaying()) return;
  SDL_FlushEvent(SDL_MOUSEMOTION);
  Point to = AreaPoint(MonitorPictureInWindow(), x, y);
  SDL_WarpMouseInWindow(MonitorWindow(), to.x, to.y);
}

// SDL's folder for this game's own files, made when asked for.
std::string PrefPath() {
  char* path = SDL_GetPrefPath("", "plantguard");
  std::string text = path != nullptr ? path : "";
  SDL_free(path);
  return text;
}

constexpr char Title[] = "Plant Guard";
constexpr uint64_t NoticeSeconds = 3;
uint64_t NoticeUntil = 0;  // host count at which the title loses its notice; 0: none shown

// The first free name of the form plantguard-0001.png in folder; empty when
// all 9999 are taken.
std::filesystem::path FreePictureName(const std::filesystem::path& folder) {
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "plantguard-%04d.png", n);
    const std::filesystem::path file = folder / name;
    // Any entry of that name, a broken link included, is taken.
    std::error_code error;
    if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found) return file;
  }
  return {};
}

// The player sees that F12 worked: in the title for a few seconds, and the
// whole path on stderr.
void SavePicture() {
  const std::filesystem::path folder =
      ScreenshotFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"), PrefPath);
  std::error_code error;
  if (folder.empty() || (!std::filesystem::create_directories(folder, error) && error)) {
    std::fprintf(stderr, "Plant Guard: cannot save the picture: no folder for it: %s\n",
                 folder.empty() ? SDL_GetError() : (folder.string() + ": " + error.message()).c_str());
    return;
  }
  const std::filesystem::path file = FreePictureName(folder);
  if (file.empty()) {
    std::fprintf(stderr, "Plant Guard: cannot save the picture: no free file name in %s\n", folder.c_str());
    return;
  }
  bool saved = MonitorSavePicture(file.c_str());
  // Drawing the picture for the file may have disturbed the window's.
  ShownPictureLost();
  if (!saved) {
    std::fprintf(stderr, "Plant Guard: cannot save %s: %s\n", file.c_str(), SDL_GetError());
    return;
  }
  const std::filesystem::path full = std::filesystem::absolute(file, error);
  std::fprintf(stderr, "Plant Guard: saved %s\n", (error ? file : full).c_str());
  std::string title = std::string(Title) + ": saved " + file.filename().string();
  SDL_SetWindowTitle(MonitorWindow(), title.c_str());
  NoticeUntil = std::max<uint64_t>(1, Elapsed() + NoticeSeconds * Frequency);
}

void EndNotice(uint64_t now) {
  if (NoticeUntil == 0 || now < NoticeUntil) return;
  NoticeUntil = 0;
  SDL_SetWindowTitle(MonitorWindow(), Title);
}

// The last key press while the text it may type can still follow it.
KeyPress Pending;
bool PressOpen = false;

// The press's own code stands when no text came for it.
void SettlePress() {
  if (PressOpen && Pending.byText) KeyBufferPush(Pending.code);
  PressOpen = false;
}

void KeyPressed(const SDL_KeyboardEvent& key) {
  SettlePress();
  switch (HotkeyOf(key.keysym.sym, key.keysym.mod)) {
    case Hotkey::Screenshot:
      if (!key.repeat) SavePicture();
      return;
    case Hotkey::ToggleFullscreen:
      if (!key.repeat) MonitorToggleFullscreen();
      return;
    case Hotkey::None:
      break;
  }
  Pending = PressCode(key.keysym.scancode, key.keysym.sym, key.keysym.mod);
  // A modifier alone types nothing, so no text is its.
  PressOpen = Pending.coded;
  if (Pending.coded && !Pending.byText) KeyBufferPush(Pending.code);
}

// Text typed by the open press replaces its code, but for the characters the
// PC cannot type; text after a press with Ctrl or Alt belongs to that press
// and is dropped. Text with no press (a key SDL does not know) stands alone.
void TextTyped(const char* text) {
  std::vector<uint16_t> codes = TextCodes(text);
  if (PressOpen && !Pending.byText) codes.clear();
  if (PressOpen && Pending.byText && codes.empty()) return;  // its own code stands
  if (PressOpen && Pending.byText)
    for (uint16_t& code : codes)
      if (code == 0) code = Pending.code;
  PressOpen = false;
  for (uint16_t code : codes) KeyBufferPush(code);
}

// During a replay the game's input comes from the recording: of the player's
// keys only Escape counts, which ends the replay; the window's own keys work.
bool HandleDuringReplay(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN) return false;
  if (event.key.keysym.sym == SDLK_ESCAPE) MachineExit(0, "");
  if (HotkeyOf(event.key.keysym.sym, event.key.keysym.mod) != Hotkey::None) KeyPressed(event.key);
  return false;
}

// Takes one host event; true when it is input that the game can see.
bool Handle(const SDL_Event& event) {
  if (Replaying() && (event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
                      event.type == SDL_MOUSEBUTTONUP || event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT))
    return HandleDuringReplay(event);
  switch (event.type) {
    case SDL_QUIT:
      RecordEnd(RunEnd::Closed, 0);
      MachineExit(0, "");
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          MonitorResized();
          ShownPictureLost();
          if (HavePointer) PointerMoved();
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          ShownPictureLost();
          return false;
        default:
          return false;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      ShownPictureLost();
      return false;
    case SDL_MOUSEMOTION:
      PointerAt(event.motion.x, event.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      PointerAt(event.button.x, event.button.y);
      SetButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_KEYDOWN:
      KeyPressed(event.key);
      return true;
    case SDL_TEXTINPUT:
      TextTyped(event.text.text);
      return true;
    default:
      return false;
  }
}

// Every entry into the machine: the host pointer follows a move of the
// driver's, the host's events are taken, and the monitor scans the screen once
// if a refresh has begun since its last scan. True when input arrived.
bool Service(uint64_t now) {
  bool input = false;
  SDL_PumpEvents();
  FollowWarp();
  SDL_Event event;
  while (SDL_PollEvent(&event)) input |= Handle(event);
  // SDL queues a press's text with the press itself.
  SettlePress();
  EndNotice(now);
  if (RefreshBegun(now, Frequency)) Refresh();
  GiveButtons();
  return input;
}

// Sleeps until host count `until`, or until input arrives when untilInput,
// waking for the refreshes that have something new to show and for events.
void WaitUntil(uint64_t until, bool untilInput) {
  bool input = false;
  for (;;) {
    uint64_t now = Elapsed();
    input |= Service(now);
    if (!ReplayOver && ReplayEndNs >= 0 && CountsToNs(now, Frequency) >= ReplayEndNs) MachineReplayEnded();
    if (now >= until || (untilInput && input)) return;
    const uint64_t wake = WakeForRefresh(until, Frequency);
    uint64_t ms = ((wake - now) * 1000 + Frequency - 1) / Frequency;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint64_t>(ms, 1000)))) input |= Handle(event);
  }
}

uint32_t LocalTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  uint32_t seconds = static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  return TicksOfDay(seconds, static_cast<uint32_t>(now.tv_nsec));
}

void KeepSettings() {
  if (!WindowOpen || SettingsPath.empty()) return;
  WindowSettings now = SettingsToKeep(Remembered, MonitorSettings(), ChosenFullscreen);
  std::string why;
  if (now != Remembered && !WriteSettings(SettingsPath, now, why))
    std::fprintf(stderr, "Plant Guard: cannot keep the window's settings: %s\n", why.c_str());
}
}  // namespace

void FindGameData() {
  char* base = SDL_GetBasePath();
  std::string exeDir = base != nullptr ? base : "";
  SDL_free(base);
  DataSearch search = FindDataDirectory(std::getenv("PLANTGUARD_DATA"), exeDir);
  if (search.found) {
    SetDataDirectory(search.dir);
    return;
  }
  std::fprintf(stderr, "%s\n", search.message.c_str());
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Plant Guard", search.message.c_str(), nullptr);
  std::exit(2);
}

void Open(std::optional<bool> fullscreen) {
  ChosenFullscreen = fullscreen;
  SettingsPath = SettingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), PrefPath);
  std::string why;
  if (!SettingsPath.empty() && ReadSettings(SettingsPath, Remembered, why) == SettingsRead::Damaged)
    std::fprintf(stderr, "Plant Guard: ignoring the settings in %s: %s\n", SettingsPath.c_str(), why.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || !MonitorOpen(Title, StartSettings(Remembered, fullscreen))) {
    std::fprintf(stderr, "Plant Guard: cannot open the window: %s\n", SDL_GetError());
    SDL_Quit();
    std::exit(1);
  }
  WindowOpen = true;
  SDL_StartTextInput();
  Frequency = SDL_GetPerformanceFrequency();
  StartTicks = LocalTimeOfDay();
  StartCount = SDL_GetPerformanceCounter();
  RestartRefreshes();
}

}  // namespace platform::sdl

namespace platform {

using namespace sdl;

uint32_t MachineTicks() {
  uint64_t now = Elapsed();
  Service(now);
  return TicksAt(now);
}

uint32_t MachineTicksQuietly() { return TicksAt(Elapsed()); }

void MachineIdle(IdleReason reason) {
  uint64_t nextTick = TickStart(TicksIn(Elapsed(), Frequency) + 1, Frequency);
  WaitUntil(nextTick, reason != IdleReason::Clock);
}

void MachineWaitRefresh() { WaitUntil(RefreshStart(RefreshesIn(Elapsed(), Frequency) + 1, Frequency), false); }

int64_t MachineNs() { return CountsToNs(Elapsed(), Frequency); }

void MachineWaitUntil(int64_t ns) { WaitUntil(NsToCounts(ns, Frequency), false); }

void MachineReplayEnded() {
  ReplayOver = true;
  RunEnding end;
  const std::string how = ReplayEnding(end) ? RunEndText(end) : "the recording ends before the run did";
  std::fprintf(stderr, "Plant Guard: the replay has ended: %s\n", how.c_str());
  const std::string title = std::string(Title) + ": replay ended (" + how + ")";
  SDL_SetWindowTitle(MonitorWindow(), title.c_str());
  for (;;) WaitUntil(Elapsed() + Frequency, true);
}

void MachineReplayEndsAt(int64_t ns) { ReplayEndNs = ns; }

void MachineVideoModeChanged(uint8_t) { ShownPictureLost(); }

uint32_t MachineRandomSeed() { return TimeOfDayTicks(); }

void MachineExit(int code, const std::string& message) {
  RecordEnd(RunEnd::Exit, code);
  RecordStop();
  if (code != 0 && !message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  KeepSettings();
  // The display server takes the window back when the process ends. Closing
  // SDL's connections first can bring up a late error from the server about
  // the window just destroyed, which Xlib answers by exiting with code 1.
  std::exit(code);
}

}  // namespace platform
