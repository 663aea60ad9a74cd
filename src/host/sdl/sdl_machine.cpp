#include "host/sdl/sdl_machine.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "host/common/around.h"
#include "host/common/data_search.h"
#include "host/common/realtime_machine.h"
#include "host/common/shown_picture.h"
#include "host/sdl/audio.h"
#include "host/sdl/gamepad.h"
#include "host/sdl/key_map.h"
#include "host/sdl/monitor.h"
#include "host/sdl/pointer.h"
#include "host/sdl/screenshot.h"
#include "host/sdl/settings.h"
#include "host/sdl/title_notice.h"
#include "host/sdl/typing.h"
#include "host/sdl/user_dirs.h"
#include "pc/clock.h"
#include "pc/file.h"
#include "pc/host_clock.h"
#include "pc/machine.h"
#include "pc/record.h"

namespace platform::sdl {

namespace {

constexpr char Title[] = "Plant Guard";

bool WindowOpen = false;
std::string SettingsPath;  // empty: nowhere to keep them
WindowSettings Remembered;  // as read at start, to write only a change
std::optional<bool> ChosenFullscreen;  // the command line's choice for this run
// A press of Space that held the door: the text SDL sends with it is no
// typing either.
bool DropDoorText = false;

// SDL's folder for this game's own files, made when asked for.
std::string PrefPath() {
  char* path = SDL_GetPrefPath("", "plantguard");
  std::string text = path != nullptr ? path : "";
  SDL_free(path);
  return text;
}

bool IsDoorKey(SDL_Keycode key) {
  switch (Remembered.doorKey) {
    case DoorKey::Space:
      return key == SDLK_SPACE;
    case DoorKey::Shift:
      return key == SDLK_LSHIFT || key == SDLK_RSHIFT;
    case DoorKey::Ctrl:
      return key == SDLK_LCTRL || key == SDLK_RCTRL;
    case DoorKey::Alt:
      return key == SDLK_LALT || key == SDLK_RALT;
    case DoorKey::None:
      return false;
  }
  return false;
}

void KeyPressed(const SDL_KeyboardEvent& key) {
  DropDoorText = false;
  if (IsDoorKey(key.keysym.sym) && realtime::Hands().DoorKeyDown(key.repeat != 0)) {
    DropDoorText = key.keysym.sym == SDLK_SPACE;
    return;
  }
  TypingSettle();
  switch (HotkeyOf(key.keysym.sym, key.keysym.mod)) {
    case Hotkey::Screenshot:
      if (!key.repeat) SaveScreenshot(Title, PrefPath);
      return;
    case Hotkey::ToggleFullscreen:
      if (!key.repeat) MonitorToggleFullscreen();
      return;
    case Hotkey::ToggleSound:
      if (!key.repeat) ShowTitleNotice(Title, Around(AudioToggle() ? "sound_on" : "sound_off"));
      return;
    case Hotkey::None:
      break;
  }
  TypingPress(key.keysym);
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
                      event.type == SDL_MOUSEBUTTONUP || event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
                      event.type == SDL_TEXTINPUT))
    return HandleDuringReplay(event);
  switch (event.type) {
    case SDL_QUIT:
      RecordEnd(RunEnd::Closed, 0);
      MachineExit(0, "");
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          ShownPictureLost();
          PointerPictureMoved();
          return true;
        // A key or button let go in another window never comes here.
        case SDL_WINDOWEVENT_FOCUS_LOST:
          realtime::Hands().ReleaseAll();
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
      if (event.button.button == SDL_BUTTON_LEFT)
        realtime::Hands().Shoot(SourceMouse, event.type == SDL_MOUSEBUTTONDOWN);
      if (event.button.button == SDL_BUTTON_RIGHT)
        realtime::Hands().Door(SourceMouse, event.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_KEYDOWN:
      KeyPressed(event.key);
      return true;
    case SDL_KEYUP:
      if (!IsDoorKey(event.key.keysym.sym)) return false;
      realtime::Hands().DoorKeyUp();
      return true;
    case SDL_TEXTINPUT:
      if (DropDoorText && std::string_view(event.text.text) == " ") {
        DropDoorText = false;
        return false;
      }
      DropDoorText = false;
      TypingText(event.text.text);
      return true;
    default:
      return GamepadEvent(event);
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
  WindowSettings now = MonitorSettings();
  now.sound = AudioOn();
  now.volume = Remembered.volume;
  now = SettingsToKeep(Remembered, now, ChosenFullscreen);
  std::string why;
  if (now != Remembered && !WriteSettings(SettingsPath, now, why))
    std::fprintf(stderr, "plantguard: cannot keep the window's settings: %s\n", why.c_str());
}
}  // namespace

void FindGameData(std::string_view language) {
  char* base = SDL_GetBasePath();
  std::string exeDir = base != nullptr ? base : "";
  SDL_free(base);
  DataSearch search = FindDataDirectory(std::getenv("PLANTGUARD_DATA"), exeDir, language);
  if (search.found) {
    SetDataDirectory(search.dir);
    return;
  }
  std::fprintf(stderr, "plantguard: %s\n", search.message.c_str());
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Plant Guard", search.message.c_str(), nullptr);
  std::exit(2);
}

const std::string& SavedLanguage() { return Remembered.language; }

void Open(std::optional<bool> fullscreen) {
  ChosenFullscreen = fullscreen;
  SettingsPath = SettingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), PrefPath);
  std::string why;
  if (!SettingsPath.empty() && ReadSettings(SettingsPath, Remembered, why) == SettingsRead::Damaged)
    std::fprintf(stderr, "plantguard: ignoring the settings in %s: %s\n", SettingsPath.c_str(), why.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || !MonitorOpen(Title, StartSettings(Remembered, fullscreen))) {
    std::fprintf(stderr, "plantguard: cannot open the window: %s\n", SDL_GetError());
    SDL_Quit();
    std::exit(1);
  }
  WindowOpen = true;
  AudioOpen(Remembered.sound, Remembered.volume);
  realtime::Hands().SetDoorMode(Remembered.door);
  GamepadOpen(Remembered.rumble);
  SDL_StartTextInput();
  realtime::Start(SDL_GetPerformanceFrequency(), LocalTimeOfDay());
}

}  // namespace platform::sdl

// The window's side of the real-time machine: the host's monotonic counter,
// its events and the monitor.
namespace platform::realtime {

using namespace sdl;

uint64_t HostCount() { return SDL_GetPerformanceCounter(); }

// The host pointer follows a move of the driver's first.
bool HostTakeEvents(uint64_t now) {
  bool input = false;
  SDL_PumpEvents();
  FollowWarp();
  SDL_Event event;
  while (SDL_PollEvent(&event)) input |= Handle(event);
  GamepadAim(now, Frequency());
  // SDL queues a press's text with the press itself.
  TypingSettle();
  EndTitleNotice(Title, now);
  return input;
}

bool HostSleep(uint64_t now, uint64_t until) {
  const uint64_t frequency = Frequency();
  const uint64_t ms = until > now ? ((until - now) * 1000 + frequency - 1) / frequency : 0;
  SDL_Event event;
  return SDL_WaitEventTimeout(&event, static_cast<int>(ms)) && Handle(event);
}

void HostShow(const uint8_t* page, const uint8_t* registers) { MonitorShow(page, registers); }

// The window counts no pages.
void HostPageShown() {}

}  // namespace platform::realtime

namespace platform {

using namespace sdl;

void MachineReplayEnded() {
  RunEnding end;
  const bool ended = ReplayEnding(end);
  std::fprintf(stderr, "plantguard: the replay has ended: %s\n",
               ended ? RunEndText(end).c_str() : "the recording ends before the game did");
  const std::string title =
      std::string(Title) + ": " + Around("replay_title", {ended ? RunEndWords(end) : Around("end_short")});
  SDL_SetWindowTitle(MonitorWindow(), title.c_str());
  for (;;) realtime::WaitUntil(realtime::Elapsed() + realtime::Frequency(), true);
}

uint32_t MachineRandomSeed() { return TimeOfDayTicks(); }

// The cue goes to the mixer at once, from the game's own thread. The cues
// also tell the controls where the game is, and a hit rumbles the pad.
void MachinePlayCue(Cue cue) {
  realtime::Hands().NoteCue(cue);
  if (cue == Cue::HitSaboteur || cue == Cue::HitRaider || cue == Cue::HitInnocent || cue == Cue::HitStaff)
    GamepadRumble();
  AudioPlay(cue, static_cast<int64_t>(realtime::Elapsed() * 1000 / realtime::Frequency()));
}

namespace {
int DamagedCode = 0;  // the status of a replay that could not go on

// A replay that cannot go on keeps its last page, with what is wrong in the
// title in the player's words, until the window is closed or Escape is
// pressed; the program then ends with the replay's status. The message on
// stderr comes at once, in English.
[[noreturn]] void KeepDamagedReplay(int code, const std::string& message, const ReplayFault& fault) {
  DamagedCode = code;
  std::fprintf(stderr, "plantguard: %s\n", message.c_str());
  const std::string title = std::string(Title) + ": " + Around("replay_damaged_title", {ReplayFaultWords(fault)});
  SDL_SetWindowTitle(MonitorWindow(), title.c_str());
  // Its run's end, if it was near, is not met now.
  MachineReplayEndsAt(-1);
  for (;;) realtime::WaitUntil(realtime::Elapsed() + realtime::Frequency(), true);
}
}  // namespace

void MachineExit(int code, const std::string& message) {
  ReplayFault fault;
  if (Replaying() && code != 0 && DamagedCode == 0 && ReplayFailed(fault)) KeepDamagedReplay(code, message, fault);
  if (DamagedCode != 0) code = DamagedCode;
  RecordEnd(RunEnd::Exit, code);
  RecordStop();
  if (code != 0 && !message.empty()) std::fprintf(stderr, "plantguard: %s\n", message.c_str());
  KeepSettings();
  // The display server takes the window back when the process ends. Closing
  // SDL's connections first can bring up a late error from the server about
  // the window just destroyed, which Xlib answers by exiting with code 1.
  std::exit(code);
}

}  // namespace platform
