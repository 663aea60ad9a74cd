#include "host/web/web_machine.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "host/common/around.h"
#include "host/common/controls.h"
#include "host/common/cue_voices.h"
#include "host/common/pad_aim.h"
#include "host/common/realtime_machine.h"
#include "host/common/scanout.h"
#include "host/common/shown_picture.h"
#include "host/web/key_map.h"
#include "host/web/layout.h"
#include "host/web/web_clock.h"
#include "host/web/web_replays.h"
#include "pc/clock.h"
#include "pc/dac.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/record.h"
#include "pc/sound.h"
#include "pc/video.h"

// The page's side of the machine; PG is defined by page.js.
EM_JS(double, pg_now_ms, (), { return performance.now(); });
EM_JS(double, pg_local_seconds, (), {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
EM_JS(int, pg_seed_param, (uint32_t* seed), {
  const s = new URLSearchParams(location.search).get('seed');
  if (s === null || !/^[0-9]+$/.test(s)) return 0;
  HEAPU32[seed >> 2] = Number(s) >>> 0;
  return 1;
});
EM_JS(void, pg_stage_size, (double* out), {
  const s = PG.stageSize();
  HEAPF64[(out >> 3)] = s.width;
  HEAPF64[(out >> 3) + 1] = s.height;
  HEAPF64[(out >> 3) + 2] = s.ratio;
});
EM_JS(int, pg_next_event, (double* values, char* code, char* key, int textBytes), {
  const e = PG.queue.shift();
  if (!e) return 0;
  HEAPF64[(values >> 3)] = e.a || 0;
  HEAPF64[(values >> 3) + 1] = e.b || 0;
  HEAPF64[(values >> 3) + 2] = e.c || 0;
  HEAPF64[(values >> 3) + 3] = e.d || 0;
  HEAPF64[(values >> 3) + 4] = e.e || 0;
  stringToUTF8(e.code || "", code, textBytes);
  stringToUTF8(e.key || "", key, textBytes);
  return e.type;
});
EM_JS(void, pg_place_canvas, (double left, double top, double width, double height, int w, int h),
      { PG.placeCanvas(left, top, width, height, w, h); });
EM_JS(void, pg_draw, (const uint8_t* rgba), { PG.draw(rgba ? HEAPU8.subarray(rgba, rgba + 256000) : null); });
EM_JS(void, pg_show_memory, (const uint8_t* screen, const uint8_t* registers),
      { PG.showMemory(screen, registers, (at, count) => HEAPU8.slice(at, at + count)); });
EM_JS(void, pg_page_shown, (), { PG.pageShown(); });
EM_ASYNC_JS(void, pg_wait, (uint32_t ms), { await PG.wait(ms); });
EM_JS(void, pg_end, (int code, const char* message), { PG.end(code, UTF8ToString(message)); });
EM_JS(void, pg_replay_over, (const char* how), { PG.replayOver(UTF8ToString(how)); });
EM_JS(void, pg_language_wishes, (char* out, int bytes), { stringToUTF8(PG.languageWishes(), out, bytes); });
EM_JS(void, pg_language_shown, (const char* language, const char* languages),
      { PG.languageShown(UTF8ToString(language), UTF8ToString(languages)); });
EM_JS(void, pg_load_sounds, (const char* names), { PG.loadSounds(UTF8ToString(names).split(' ')); });
EM_JS(void, pg_play_cue, (const char* name, int length, int voice), { PG.playCue(UTF8ToString(name, length), voice); });
EM_JS(void, pg_rumble, (), { PG.rumble(); });
EM_JS(void, pg_in_play, (int now), { PG.inPlay(now !== 0); });

namespace platform::web {

namespace {
constexpr int TextBytes = 32;

// Event kinds in the page's queue.
enum EventKind {
  PointerMove = 1,
  ButtonState = 2,  // the left button's holders, the mouse's right button, the page's door
  KeyPress = 3,
  StageResized = 4,
  DoorKeyDown = 5,  // a key press as KeyPress, and whether it repeats
  DoorModeChosen = 6,  // 1: toggle
  DoorKeyUp = 7,
  PadChanged = 8,  // the pad in use: its buttons (PadButton bits) and its sticks
};

bool HaveSeed = false;
uint32_t Seed = 0;

uint32_t Pixels[ScreenBytes];  // RGBA bytes, as the canvas takes them

Layout View;
bool HavePointer = false;
double PointerX = 0, PointerY = 0;  // CSS pixels of the stage

PadSticks Sticks;
PadAim Aim;
uint64_t LastAim = 0;

void PointerMoved() {
  Point page = PagePointOfCss(View, PointerX, PointerY);
  MouseHostMotion(page.x, page.y);
}

void TypeKey(const char* code, const char* key, const double* values) {
  if (uint16_t c = PressCode(code, key, values[2] != 0, values[0] != 0, values[1] != 0)) KeyBufferPush(c);
}

// The sticks move the crosshair from where the driver reports it, as a mouse
// moved by as much would.
void AimPad(uint64_t now) {
  const double seconds = static_cast<double>(now - LastAim) / CountsPerSecond;
  LastAim = now;
  int dx = 0, dy = 0;
  if (Replaying() || !Aim.Step(Sticks, seconds, dx, dy) || (dx == 0 && dy == 0)) return;
  MouseHostMotion(MouseDriverX() + dx, MouseDriverY() + dy);
}

void LayOut() {
  double size[3];
  pg_stage_size(size);
  View = StageLayout(size[0], size[1], size[2]);
  CssRect css = PictureInCss(View);
  pg_place_canvas(css.left, css.top, css.width, css.height, View.canvas.w, View.canvas.h);
  // A canvas given a new size has lost its picture.
  ShownPictureLost();
  if (HavePointer) PointerMoved();
}

// The last page stays on the canvas under the page's note of how the replay
// ended.
[[noreturn]] void ReplayOver(const std::string& how) {
  realtime::Refresh();
  pg_replay_over(how.c_str());
  emscripten_force_exit(0);
}

// Takes the page's queued events; true when there was input the game can see.
// During a replay the game's input comes from the recording: of the player's
// keys only Escape counts, which ends the replay.
bool TakeEvents() {
  bool input = false;
  double values[5];
  char code[TextBytes], key[TextBytes];
  while (int kind = pg_next_event(values, code, key, TextBytes)) {
    switch (kind) {
      case PointerMove:
        if (Replaying()) break;
        HavePointer = true;
        PointerX = values[0];
        PointerY = values[1];
        PointerMoved();
        input = true;
        break;
      case ButtonState:
        if (Replaying()) break;
        realtime::Hands().Shoot(SourceMouse, values[0] != 0);
        realtime::Hands().Door(SourceMouse, values[1] != 0);
        realtime::Hands().Door(SourceTouch, values[2] != 0);
        input = true;
        break;
      case KeyPress:
        if (Replaying()) {
          if (std::string_view(code) == "Escape") ReplayOver(Around("end_escape"));
          break;
        }
        TypeKey(code, key, values);
        input = true;
        break;
      case DoorKeyDown:
        if (Replaying()) break;
        if (!realtime::Hands().DoorKeyDown(values[3] != 0)) TypeKey(code, key, values);
        input = true;
        break;
      case DoorKeyUp:
        realtime::Hands().DoorKeyUp();
        input = true;
        break;
      case DoorModeChosen:
        realtime::Hands().SetDoorMode(values[0] != 0 ? DoorMode::Toggle : DoorMode::Hold);
        break;
      case PadChanged:
        if (Replaying()) break;
        Sticks = {values[1], values[2], values[3], values[4]};
        realtime::Hands().PadButtons(static_cast<uint16_t>(values[0]));
        input = true;
        break;
      case StageResized:
        LayOut();
        input = true;
        break;
      default:
        break;
    }
  }
  return input;
}
}  // namespace

bool Open(std::string& error) {
  // The recording to show is in hand before the clocks start: a replay's
  // time begins with the program.
  const bool refused = !TakeReplay(error);
  HaveSeed = pg_seed_param(&Seed) != 0;
  pg_show_memory(ScreenMemory(), DacRegisters());
  std::string sounds;
  for (int c = 0; c < CueCount; ++c) sounds += (c > 0 ? " " : "") + std::string(CueName(static_cast<Cue>(c)));
  pg_load_sounds(sounds.c_str());
  realtime::Start(CountsPerSecond, TicksOfDayAt(pg_local_seconds()));
  LayOut();
  if (refused) return false;
  RecordGame();
  return true;
}

std::string LanguageWishes() {
  char wishes[1024];
  pg_language_wishes(wishes, sizeof wishes);
  return wishes;
}

void LanguageShown(const std::string& language, const std::string& languages) {
  pg_language_shown(language.c_str(), languages.c_str());
}

}  // namespace platform::web

// The page's side of the real-time machine: performance.now() in whole
// microseconds, the page's queue of events, the canvas.
namespace platform::realtime {

using namespace web;

uint64_t HostCount() { return CountOfMs(pg_now_ms()); }

bool HostTakeEvents(uint64_t now) {
  const bool input = TakeEvents();
  AimPad(now);
  return input;
}

// The browser has the thread until then, or until the page's next event.
bool HostSleep(uint64_t now, uint64_t until) {
  pg_wait(MsUntil(now, until));
  return false;
}

void HostShow(const uint8_t* page, const uint8_t* registers) {
  if (page == nullptr) {
    pg_draw(nullptr);
    return;
  }
  uint32_t rgba[256];
  RegistersToRgba(registers, rgba);
  ScanPage(page, rgba, Pixels, PageWidth);
  pg_draw(reinterpret_cast<const uint8_t*>(Pixels));
}

// For the page's count of pages, which the browser tests wait on.
void HostPageShown() { pg_page_shown(); }

}  // namespace platform::realtime

namespace platform {

using namespace web;

void MachineReplayEnded() {
  RunEnding end;
  ReplayOver(ReplayEnding(end) ? RunEndWords(end) : Around("end_short"));
}

// A seed in the page's address (?seed=N) makes a run repeatable, for tests.
uint32_t MachineRandomSeed() { return HaveSeed ? Seed : TimeOfDayTicks(); }

// The page plays the cue through Web Audio (page.js) at once, in this turn
// of the page's script, on the voice given here. The cues also tell the
// controls where the game is (and the page, for its pause and give-up
// buttons), and a hit rumbles the pad.
void MachinePlayCue(Cue cue) {
  realtime::Hands().NoteCue(cue);
  static bool shownInPlay = false;
  if (realtime::Hands().InPlay() != shownInPlay) {
    shownInPlay = realtime::Hands().InPlay();
    pg_in_play(shownInPlay);
  }
  if (cue == Cue::HitSaboteur || cue == Cue::HitRaider || cue == Cue::HitInnocent || cue == Cue::HitStaff) pg_rumble();
  static CueVoices voices;
  const int voice = VoiceFor(voices, cue, static_cast<int64_t>(realtime::Elapsed() * 1000 / realtime::Frequency()));
  if (voice == NoVoice) return;
  const std::string_view name = CueName(cue);
  pg_play_cue(name.data(), static_cast<int>(name.size()), voice);
}

void MachineExit(int code, const std::string& message) {
  if (Replaying() && code == 0) ReplayOver(RunEndWords({RunEnd::Exit, code}));
  // The last page stays on the canvas under the page's closing note.
  realtime::Refresh();
  if (Recording()) {
    RecordEnd(RunEnd::Exit, code);
    OfferFinishedRecording();
  }
  // A recording refused or damaged is told in the player's words.
  ReplayFault fault;
  pg_end(code, (code != 0 && ReplayFailed(fault) ? ReplayFaultWords(fault) : message).c_str());
  emscripten_force_exit(code);
}

}  // namespace platform
