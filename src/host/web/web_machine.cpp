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
#include "host/web/page_calls.h"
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

namespace platform::web {

namespace {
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

void TypeKey(const page::Event& e) {
  const page::KeyFields& k = e.fields.key;
  if (uint16_t c = PressCode(e.code, e.key, k.shift != 0, k.ctrl != 0, k.alt != 0)) KeyBufferPush(c);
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
  const page::StageSize stage = page::Stage();
  View = StageLayout(stage.width, stage.height, stage.ratio);
  CssRect css = PictureInCss(View);
  page::PlaceCanvas(css.left, css.top, css.width, css.height, View.canvas.w, View.canvas.h);
  // A canvas given a new size has lost its picture.
  ShownPictureLost();
  if (HavePointer) PointerMoved();
}

// The last page stays on the canvas under the page's note of how the replay
// ended.
[[noreturn]] void ReplayOver(const std::string& how) {
  realtime::Refresh();
  page::ReplayOver(how);
  emscripten_force_exit(0);
}

// Takes the page's queued events; true when there was input the game can see.
// During a replay the game's input comes from the recording: of the player's
// keys only Escape counts, which ends the replay.
bool TakeEvents() {
  bool input = false;
  page::Event e;
  while (page::NextEvent(e)) {
    switch (e.kind) {
      case page::PointerMove:
        if (Replaying()) break;
        HavePointer = true;
        PointerX = e.fields.pointer.x;
        PointerY = e.fields.pointer.y;
        PointerMoved();
        input = true;
        break;
      case page::ButtonState:
        if (Replaying()) break;
        realtime::Hands().Shoot(SourceMouse, e.fields.buttons.shoot != 0);
        realtime::Hands().Door(SourceMouse, e.fields.buttons.mouseDoor != 0);
        realtime::Hands().Door(SourceTouch, e.fields.buttons.pageDoor != 0);
        input = true;
        break;
      case page::KeyPress:
        if (Replaying()) {
          if (std::string_view(e.code) == "Escape") ReplayOver(Around("end_escape"));
          break;
        }
        TypeKey(e);
        input = true;
        break;
      case page::DoorKeyDown:
        if (Replaying()) break;
        if (!realtime::Hands().DoorKeyDown(e.fields.key.repeat != 0)) TypeKey(e);
        input = true;
        break;
      case page::DoorKeyUp:
        realtime::Hands().DoorKeyUp();
        input = true;
        break;
      case page::DoorModeChosen:
        realtime::Hands().SetDoorMode(e.fields.doorMode.toggle != 0 ? DoorMode::Toggle : DoorMode::Hold);
        break;
      case page::PadChanged: {
        if (Replaying()) break;
        const page::PadFields& pad = e.fields.pad;
        Sticks = {pad.leftX, pad.leftY, pad.rightX, pad.rightY};
        realtime::Hands().PadButtons(static_cast<uint16_t>(pad.buttons));
        input = true;
        break;
      }
      case page::StageResized:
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
  HaveSeed = page::SeedParam(Seed);
  page::ShowMemory(ScreenMemory(), DacRegisters());
  std::string sounds;
  for (int c = 0; c < CueCount; ++c) sounds += (c > 0 ? " " : "") + std::string(CueName(static_cast<Cue>(c)));
  page::LoadSounds(sounds);
  realtime::Start(CountsPerSecond, TicksOfDayAt(page::LocalSeconds()));
  LayOut();
  if (refused) return false;
  RecordGame();
  return true;
}

std::string LanguageWishes() { return page::LanguageWishes(); }

void LanguageShown(const std::string& language, const std::string& languages) {
  page::LanguageShown(language, languages);
}

}  // namespace platform::web

// The page's side of the real-time machine: performance.now() in whole
// microseconds, the page's queue of events, the canvas.
namespace platform::realtime {

using namespace web;

uint64_t HostCount() { return CountOfMs(page::NowMs()); }

bool HostTakeEvents(uint64_t now) {
  const bool input = TakeEvents();
  AimPad(now);
  return input;
}

// The browser has the thread until then, or until the page's next event.
bool HostSleep(uint64_t now, uint64_t until) {
  page::Wait(MsUntil(now, until));
  return false;
}

void HostShow(const uint8_t* page, const uint8_t* registers) {
  if (page == nullptr) {
    page::Draw(nullptr);
    return;
  }
  uint32_t rgba[256];
  RegistersToRgba(registers, rgba);
  ScanPage(page, rgba, Pixels, PageWidth);
  page::Draw(reinterpret_cast<const uint8_t*>(Pixels));
}

// For the page's count of pages, which the browser tests wait on.
void HostPageShown() { page::PageShown(); }

}  // namespace platform::realtime

namespace platform {

using namespace web;

void MachineReplayEnded() {
  RunEnding end;
  ReplayOver(ReplayEnding(end) ? RunEndWords(end) : Around("end_short"));
}

// A seed in the page's address (?seed=N) makes a run repeatable, for tests.
uint32_t MachineRandomSeed() { return HaveSeed ? Seed : TimeOfDayTicks(); }

// The page plays the cue through Web Audio (page/sound.js) at once, in this turn
// of the page's script, on the voice given here. The cues also tell the
// controls where the game is (and the page, for its pause and give-up
// buttons), and a hit rumbles the pad.
void MachinePlayCue(Cue cue) {
  realtime::Hands().NoteCue(cue);
  static bool shownInPlay = false;
  if (realtime::Hands().InPlay() != shownInPlay) {
    shownInPlay = realtime::Hands().InPlay();
    page::InPlay(shownInPlay);
  }
  if (cue == Cue::HitSaboteur || cue == Cue::HitRaider || cue == Cue::HitInnocent || cue == Cue::HitStaff) page::Rumble();
  static CueVoices voices;
  const int voice = VoiceFor(voices, cue, static_cast<int64_t>(realtime::Elapsed() * 1000 / realtime::Frequency()));
  if (voice == NoVoice) return;
  const std::string_view name = CueName(cue);
  page::PlayCue(name, voice);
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
  page::End(code, code != 0 && ReplayFailed(fault) ? ReplayFaultWords(fault) : message);
  emscripten_force_exit(code);
}

}  // namespace platform
