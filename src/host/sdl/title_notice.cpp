/*
 * Puts a passing notice in the window's title and takes it away again. ShowTitleNotice sets the
 * count at which it lapses, a newer notice replacing both; EndTitleNotice has to be called
 * regularly, as nothing else restores the title.
 */
#include "host/sdl/title_notice.h"

#include <SDL.h>

#include <algorithm>

#include "host/common/realtime_machine.h"
#include "host/sdl/monitor.h"

namespace platform::sdl {

namespace {
constexpr uint64_t NoticeSeconds = 3;
uint64_t NoticeUntil = 0;  // count at which the title loses its notice; 0: none shown
}  // namespace

void ShowTitleNotice(const char* title, const std::string& notice) {
  const std::string text = std::string(title) + ": " + notice;
  SDL_SetWindowTitle(MonitorWindow(), text.c_str());
  // At least 1, since 0 means no notice.
  NoticeUntil = std::max<uint64_t>(1, realtime::Elapsed() + NoticeSeconds * realtime::Frequency());
}

void EndTitleNotice(const char* title, uint64_t now) {
  if (NoticeUntil == 0 || now < NoticeUntil) return;
  NoticeUntil = 0;
  SDL_SetWindowTitle(MonitorWindow(), title);
}

}  // namespace platform::sdl
