/*
 * Carries calls from the web machine to the page's script and brings the answers back. Each C++
 * function wraps one pg_ function, whose JavaScript body runs in the page. Pointers arrive there
 * as byte addresses in the program's memory, read or filled through the HEAP views, and text
 * crosses as UTF-8. Wait and ReplayWanted suspend the program until the page's promise settles, so
 * the page's script runs meanwhile; the others are plain synchronous calls.
 */
#include "host/web/page_calls.h"

#include <emscripten.h>

#include <type_traits>

// The JavaScript of each call, one a line where it fits; PG is set up by
// page/page.js before the program starts (page/bridge.js lists its names).
EM_JS(double, pg_now_ms, (), { return performance.now(); });
EM_JS(double, pg_local_seconds, (), {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
// Only plain digits count: an empty or signed value returns 0 and leaves seed untouched. The shift
// by 2 turns a byte address into an index of 32-bit words, and >>> 0 wraps large numbers, so
// 4294967297 gives 1.
EM_JS(int, pg_seed_param, (uint32_t* seed), {
  const s = new URLSearchParams(location.search).get('seed');
  if (s === null || !/^[0-9]+$/.test(s)) return 0;
  HEAPU32[seed >> 2] = Number(s) >>> 0;
  return 1;
});
EM_JS(void, pg_stage_size, (double* out), {
  const s = PG.stageSize();
  HEAPF64.set([s.width, s.height, s.ratio], out >> 3);
});
// Writes the event's fields in the order of PG.eventFields, a missing one as 0. Slots past this
// kind's fields keep what an earlier event left, so read only the union member that belongs to the
// returned kind. With an empty queue nothing is written.
EM_JS(int, pg_next_event, (double* fields, char* code, char* key, int textBytes), {
  const e = PG.queue.shift();
  if (!e) return 0;
  const names = PG.eventFields[e.type] || [];
  for (let i = 0; i < names.length; ++i) HEAPF64[(fields >> 3) + i] = e[names[i]] || 0;
  stringToUTF8(e.code || "", code, textBytes);
  stringToUTF8(e.key || "", key, textBytes);
  return e.type;
});
EM_JS(void, pg_place_canvas, (double left, double top, double width, double height, int w, int h),
      { PG.placeCanvas(left, top, width, height, w, h); });
EM_JS(void, pg_draw, (const uint8_t* rgba), { PG.draw(HEAPU8, rgba); });
// The page gets a reader function that looks HEAPU8 up at each read, so it still works after
// memory growth has replaced the view.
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
// The length is passed because a string_view need not end in a zero byte.
EM_JS(void, pg_play_cue, (const char* name, int length, int voice), { PG.playCue(UTF8ToString(name, length), voice); });
EM_JS(void, pg_rumble, (), { PG.rumble(); });
EM_JS(void, pg_in_play, (int now), { PG.inPlay(now !== 0); });
EM_ASYNC_JS(int, pg_replay_wanted, (), { return await PG.replayWanted(); });
// Call after ReplayWanted, with room in bytes for the size it gave; the copy here does not check
// it.
EM_JS(void, pg_replay_take, (char* name, int nameBytes, uint8_t* bytes), {
  const r = PG.replayTaken();
  stringToUTF8(r.name, name, nameBytes);
  if (r.bytes) HEAPU8.set(r.bytes, bytes);
});
EM_JS(void, pg_recording_started, (), { PG.recordingStarted(); });
// The slice is a copy, so the caller may free its buffer once this returns.
EM_JS(void, pg_recording, (const uint8_t* bytes, int size), { PG.recording(HEAPU8.slice(bytes, bytes + size)); });

namespace platform::web::page {

// The largest member is PadFields: the buttons and four stick values.
static_assert(std::is_standard_layout_v<EventFields> && sizeof(EventFields) == 5 * sizeof(double),
              "pg_next_event writes an event's fields as up to five doubles");

double NowMs() { return pg_now_ms(); }
double LocalSeconds() { return pg_local_seconds(); }
bool SeedParam(uint32_t& seed) { return pg_seed_param(&seed) != 0; }

StageSize Stage() {
  double size[3];
  pg_stage_size(size);
  return {size[0], size[1], size[2]};
}

bool NextEvent(Event& event) {
  event.kind = pg_next_event(reinterpret_cast<double*>(&event.fields), event.code, event.key, EventTextBytes);
  return event.kind != 0;
}

void PlaceCanvas(double left, double top, double width, double height, int w, int h) {
  pg_place_canvas(left, top, width, height, w, h);
}
void Draw(const uint8_t* rgba) { pg_draw(rgba); }
void ShowMemory(const uint8_t* screen, const uint8_t* registers) { pg_show_memory(screen, registers); }
void PageShown() { pg_page_shown(); }
void Wait(uint32_t ms) { pg_wait(ms); }
void End(int code, const std::string& message) { pg_end(code, message.c_str()); }
void ReplayOver(const std::string& how) { pg_replay_over(how.c_str()); }

std::string LanguageWishes() {
  // Room for 1023 bytes and the closing zero; a longer list is cut.
  char wishes[1024];
  pg_language_wishes(wishes, sizeof wishes);
  return wishes;
}

void LanguageShown(const std::string& language, const std::string& languages) {
  pg_language_shown(language.c_str(), languages.c_str());
}
void LoadSounds(const std::string& names) { pg_load_sounds(names.c_str()); }
void PlayCue(std::string_view name, int voice) { pg_play_cue(name.data(), static_cast<int>(name.size()), voice); }
void Rumble() { pg_rumble(); }
void InPlay(bool now) { pg_in_play(now); }
int ReplayWanted() { return pg_replay_wanted(); }
void ReplayTake(char* name, int nameBytes, uint8_t* bytes) { pg_replay_take(name, nameBytes, bytes); }
void RecordingStarted() { pg_recording_started(); }
void Recording(const uint8_t* bytes, int size) { pg_recording(bytes, size); }

}  // namespace platform::web::page
