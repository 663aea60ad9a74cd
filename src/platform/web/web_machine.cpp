#include "platform/web/web_machine.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/dac.h"
#include "platform/host_clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/record.h"
#include "platform/shown_picture.h"
#include "platform/scanout.h"
#include "platform/video.h"
#include "platform/web/key_map.h"
#include "platform/web/layout.h"
#include "platform/web/web_clock.h"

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
// Replays: the recording the page was given to show, if any (its size, or
// NoReplay, or ReplayRefused with the reason for its name); the recording of
// the game played, handed over for the page's Save replay; a replay's end.
EM_ASYNC_JS(int, pg_replay_wanted, (), { return await PG.replayWanted(); });
EM_JS(void, pg_replay_take, (char* name, int nameBytes, uint8_t* bytes), {
  const r = PG.replayTaken();
  stringToUTF8(r.name, name, nameBytes);
  if (r.bytes) HEAPU8.set(r.bytes, bytes);
});
EM_JS(void, pg_recording_started, (), { PG.recordingStarted(); });
EM_JS(void, pg_recording, (const uint8_t* bytes, int size), { PG.recording(HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, pg_replay_over, (const char* how), { PG.replayOver(UTF8ToString(how)); });

namespace platform::web {

namespace {
constexpr uint64_t Frequency = CountsPerSecond;
constexpr int TextBytes = 32;

// Event kinds in the page's queue.
enum EventKind { PointerMove = 1, ButtonState = 2, KeyPress = 3, StageResized = 4 };
// pg_replay_wanted's answers other than a size.
constexpr int NoReplay = -1, ReplayRefused = -2;
constexpr int ReplayNameBytes = 1024;
// The game played in the page is recorded here, in the page's memory.
constexpr const char* RecordingPath = "/plantguard.pgr";

uint64_t StartCount = 0;
uint32_t StartTicks = 0;  // the time of day at start
bool HaveSeed = false;
uint32_t Seed = 0;

int64_t ReplayEndNs = -1;  // when the replayed run ended; -1: unknown

uint32_t Pixels[ScreenBytes];  // RGBA bytes, as the canvas takes them

Layout View;
bool HavePointer = false;
double PointerX = 0, PointerY = 0;  // CSS pixels of the stage

uint64_t Elapsed() {
  uint64_t now = CountOfMs(pg_now_ms());
  return now > StartCount ? now - StartCount : 0;
}

// The time of day in ticks at a count of the machine's clock.
uint32_t TicksAt(uint64_t count) { return StartTicks + static_cast<uint32_t>(TicksIn(count, Frequency)); }

// One scan of the screen memory through the colour registers into the canvas.
void Refresh() {
  const uint8_t *page = nullptr, *registers = nullptr;
  if (!TakeShownPicture(page, registers)) return;
  if (page == nullptr) {
    pg_draw(nullptr);
    return;
  }
  // The canvas wants red, green, blue, alpha in memory order: on this
  // little-endian machine, the word 0xAABBGGRR.
  uint32_t rgba[256];
  RegistersToRgba(registers, rgba);
  ScanPage(page, rgba, Pixels, PageWidth);
  pg_draw(reinterpret_cast<const uint8_t*>(Pixels));
}

void PointerMoved() {
  Point page = PagePointOfCss(View, PointerX, PointerY);
  MouseHostMotion(page.x, page.y);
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
  Refresh();
  pg_replay_over(how.c_str());
  emscripten_force_exit(0);
}

// Hands the page the recording of the finished run, for its Save replay.
void OfferFinishedRecording() {
  std::ifstream file(RecordingPath, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!bytes.empty()) pg_recording(bytes.data(), static_cast<int>(bytes.size()));
}

// Takes the page's queued events; true when there was input the game can see.
// During a replay the game's input comes from the recording: of the player's
// keys only Escape counts, which ends the replay.
bool TakeEvents() {
  bool input = false;
  double values[3];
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
        MouseHostButtons(static_cast<uint16_t>(values[0]));
        input = true;
        break;
      case KeyPress:
        if (Replaying()) {
          if (std::string_view(code) == "Escape") ReplayOver("Escape was pressed");
          break;
        }
        if (uint16_t c = PressCode(code, key, values[2] != 0, values[0] != 0, values[1] != 0)) KeyBufferPush(c);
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

// Every entry into the machine: the page's events are taken, and the canvas
// shows the screen once if a refresh has begun since its last scan. True
// when input arrived.
bool Service(uint64_t now) {
  bool input = TakeEvents();
  if (RefreshBegun(now, Frequency)) Refresh();
  return input;
}

// Gives the browser the thread until count `until`, or until input arrives
// when untilInput, waking for the refreshes that have something new to show
// and for the page's events.
void WaitUntil(uint64_t until, bool untilInput) {
  bool input = false;
  for (;;) {
    uint64_t now = Elapsed();
    input |= Service(now);
    if (ReplayEndNs >= 0 && CountsToNs(now, Frequency) >= ReplayEndNs) MachineReplayEnded();
    if (now >= until || (untilInput && input)) return;
    const uint64_t wake = WakeForRefresh(until, Frequency);
    pg_wait(std::min<uint32_t>(MsUntil(now, wake), 1000));
  }
}
}  // namespace

bool Open(std::string& error) {
  // The recording to show is in hand before the clocks start: a replay's
  // time begins with the program.
  const int wanted = pg_replay_wanted();
  bool refused = false;
  if (wanted != NoReplay) {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(wanted, 0)));
    char name[ReplayNameBytes];
    pg_replay_take(name, ReplayNameBytes, bytes.data());
    refused = wanted == ReplayRefused;
    if (refused) error = name;
    else refused = !ReplayStartBytes(name, std::move(bytes), error);
  }
  HaveSeed = pg_seed_param(&Seed) != 0;
  pg_show_memory(ScreenMemory(), DacRegisters());
  StartTicks = TicksOfDayAt(pg_local_seconds());
  StartCount = CountOfMs(pg_now_ms());
  RestartRefreshes();
  LayOut();
  if (refused) return false;
  if (!Replaying()) {
    std::string why;
    if (RecordStart(RecordingPath, why)) pg_recording_started();
    else std::fprintf(stderr, "Plant Guard: no replay of this game can be saved: %s\n", why.c_str());
  }
  return true;
}

}  // namespace platform::web

namespace platform {

using namespace web;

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

void MachineWaitRefresh() {
  pg_page_shown();
  WaitUntil(RefreshStart(RefreshesIn(Elapsed(), Frequency) + 1, Frequency), false);
}

int64_t MachineNs() { return CountsToNs(Elapsed(), Frequency); }

void MachineWaitUntil(int64_t ns) { WaitUntil(NsToCounts(ns, Frequency), false); }

void MachineReplayEnded() {
  RunEnding end;
  ReplayOver(ReplayEnding(end) ? RunEndText(end) : "the recording ends before the run did");
}

void MachineReplayEndsAt(int64_t ns) { ReplayEndNs = ns; }

void MachineVideoModeChanged(uint8_t) { ShownPictureLost(); }

// A seed in the page's address (?seed=N) makes a run repeatable, for tests.
uint32_t MachineRandomSeed() { return HaveSeed ? Seed : TimeOfDayTicks(); }

void MachineExit(int code, const std::string& message) {
  if (Replaying() && code == 0) ReplayOver(RunEndText({RunEnd::Exit, code}));
  // The last page stays on the canvas under the page's closing note.
  Refresh();
  if (Recording()) {
    RecordEnd(RunEnd::Exit, code);
    OfferFinishedRecording();
  }
  pg_end(code, message.c_str());
  emscripten_force_exit(code);
}

}  // namespace platform

// The page's Save replay in the middle of a game: the recording so far, as a
// run cut off now, handed to the page; the recording goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void pg_save_replay() {
  std::vector<uint8_t> bytes;
  std::string error;
  if (platform::RecordSoFar(bytes, error)) pg_recording(bytes.data(), static_cast<int>(bytes.size()));
  else std::fprintf(stderr, "Plant Guard: no replay to save: %s\n", error.c_str());
}
