#include "host/web/web_replays.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/web/page_calls.h"
#include "pc/record.h"

namespace platform::web {

namespace {
// page::ReplayWanted's answers other than a size.
constexpr int NoReplay = -1, ReplayRefused = -2;
constexpr int ReplayNameBytes = 1024;
// The game played in the page is recorded here, in the page's memory.
constexpr const char* RecordingPath = "/plantguard.pgr";
}  // namespace

bool TakeReplay(std::string& error) {
  const int wanted = page::ReplayWanted();
  if (wanted == NoReplay) return true;
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max(wanted, 0)));
  char name[ReplayNameBytes];
  page::ReplayTake(name, ReplayNameBytes, bytes.data());
  if (wanted != ReplayRefused) return ReplayStartBytes(name, std::move(bytes), error);
  error = name;
  return false;
}

void RecordGame() {
  if (Replaying()) return;
  std::string why;
  if (RecordStart(RecordingPath, why)) page::RecordingStarted();
  else std::fprintf(stderr, "plantguard: no replay of this game can be saved: %s\n", why.c_str());
}

void OfferFinishedRecording() {
  std::ifstream file(RecordingPath, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!bytes.empty()) page::Recording(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace platform::web

// The page's Save replay in the middle of a game: the recording so far, as a
// run cut off now, handed to the page; the recording goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void pg_save_replay() {
  std::vector<uint8_t> bytes;
  std::string error;
  if (platform::RecordSoFar(bytes, error)) platform::web::page::Recording(bytes.data(), static_cast<int>(bytes.size()));
  else std::fprintf(stderr, "plantguard: no replay to save: %s\n", error.c_str());
}
