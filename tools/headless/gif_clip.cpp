/*
 * Records the screen as an animated GIF, fed one sample at a time. Open has to succeed first; then
 * Start takes the first picture, Sample is called as time passes, and Finish writes what is left
 * and closes the file. Two pictures are held back, since a picture's length is known only once the
 * next one arrives, and one that proves too short is dropped. State::Write puts out the rectangle
 * that changed, so it relies on the picture and colours remembered by the previous call. The first
 * giflib error is kept in the state and reported by Finish.
 */
#include "gif_clip.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <array>
#include <cstring>
#include <vector>

#include "host/common/scanout.h"
#include "pc/dac.h"
#include "pc/video.h"

namespace runner {

namespace {
constexpr int Width = 320, Height = 200;
constexpr int PictureBytes = platform::ScreenBytes + platform::DacEntries * 3;
constexpr int64_t NsPerHundredth = 10000000;
// Browsers show a shorter delay as a tenth of a second: a picture that would
// get less gives its time to the one before, except the clip's first and last.
constexpr int MinDelay = 2;

using Picture = std::vector<uint8_t>;  // screen memory, then colour registers
using Colours = std::array<GifColorType, 256>;

Picture OnScreen() {
  Picture p(PictureBytes);
  std::memcpy(p.data(), platform::ScreenMemory(), platform::ScreenBytes);
  std::memcpy(p.data() + platform::ScreenBytes, platform::DacRegisters(), platform::DacEntries * 3);
  return p;
}

Colours ColoursOf(const Picture& p) {
  Colours c;
  const uint8_t* dac = p.data() + platform::ScreenBytes;
  for (int i = 0; i < 256; ++i)
    c[i] = {platform::EightBits(dac[3 * i]), platform::EightBits(dac[3 * i + 1]),
            platform::EightBits(dac[3 * i + 2])};
  return c;
}

bool SameColour(const GifColorType& a, const GifColorType& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}
}  // namespace

namespace {
// The output hook for giflib. UserData is the FILE handed to EGifOpen, and returning fewer bytes
// than count is how giflib learns that a write failed.
int WriteBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(count), static_cast<std::FILE*>(gif->UserData)));
}
}  // namespace

struct GifClip::State {
  std::FILE* file = nullptr;
  GifFileType* gif = nullptr;
  int scale = 2;
  bool failed = false;
  int error = 0;
  bool started = false;
  int64_t from = 0;
  int frames = 0;
  // Written so far: the last picture and its colours, and the global colours.
  Picture shown;
  Colours shownColours{};
  Colours global{};
  // The last picture kept and not yet written, with its start in hundredths,
  // and the newest picture, which may yet give way.
  Picture kept, newest;
  int64_t keptAt = 0, newestAt = 0;
  bool haveNewest = false;

  // Rounds to the nearest hundredth since the clip's start: 16 ms gives 2, 34 ms gives 3. Delays
  // are differences of such times, so the rounding errors do not add up over the clip.
  int64_t Hundredths(int64_t ns) const { return (ns - from + NsPerHundredth / 2) / NsPerHundredth; }

  // Keeps the first error, so that later ones following from it cannot hide the cause.
  void Check(int status) {
    if (status == GIF_ERROR && !failed) {
      failed = true;
      error = gif->Error;
    }
  }

  void Header(const Colours& colours) {
    global = colours;
    ColorMapObject* map = GifMakeMapObject(256, global.data());
    // The delay and loop extensions belong to GIF89a, so the version is set before the screen
    // descriptor writes the file's header.
    EGifSetGifVersion(gif, true);
    Check(EGifPutScreenDesc(gif, Width * scale, Height * scale, 8, 0, map));
    GifFreeMapObject(map);
    // Plays in a loop.
    const uint8_t loop[3] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"));
    Check(EGifPutExtensionBlock(gif, 3, loop));
    Check(EGifPutExtensionTrailer(gif));
  }

  // Writes one picture with its delay: only the rectangle whose colours
  // changed, the unchanged pixels in it clear where an index is free for that.
  void Write(const Picture& p, int64_t delay) {
    if (failed) return;
    const Colours colours = ColoursOf(p);
    int left = 0, top = 0, right = Width - 1, bottom = Height - 1;
    if (frames == 0) {
      Header(colours);
    } else {
      left = Width, top = Height, right = -1, bottom = -1;
      for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
          int i = y * Width + x;
          // Colours are compared, not entries: a fade changes pixels whose entry stays the same,
          // while an entry swapped for another of equal colour is no change.
          if (SameColour(colours[p[i]], shownColours[shown[i]])) continue;
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
      if (right < 0) left = top = right = bottom = 0;  // nothing to see changes: one pixel as it was
    }
    bool used[256] = {};
    std::vector<bool> same(static_cast<size_t>(Width) * Height, false);
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) {
        int i = y * Width + x;
        same[i] = frames > 0 && SameColour(colours[p[i]], shownColours[shown[i]]);
        if (!same[i]) used[p[i]] = true;
      }
    int clear = NO_TRANSPARENT_COLOR;
    if (frames > 0)
      for (int c = 0; c < 256 && clear == NO_TRANSPARENT_COLOR; ++c)
        if (!used[c]) clear = c;

    GraphicsControlBlock control{};
    // Leaving the picture in place is what lets the next one carry just a rectangle.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(delay);
    control.TransparentColor = clear;
    GifByteType extension[4];
    size_t length = EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));

    // A page whose colours differ from the first's (a fade) brings its own.
    bool local = frames > 0 && std::memcmp(colours.data(), global.data(), sizeof colours) != 0;
    // A picture with the same colours as the first does without a map of its own, which would cost
    // 768 bytes.
    ColorMapObject* map = local ? GifMakeMapObject(256, colours.data()) : nullptr;
    const int w = right - left + 1, h = bottom - top + 1;
    Check(EGifPutImageDesc(gif, left * scale, top * scale, w * scale, h * scale, false, map));
    if (map != nullptr) GifFreeMapObject(map);
    std::vector<GifPixelType> line(static_cast<size_t>(w) * scale);
    for (int y = top; y <= bottom && !failed; ++y) {
      for (int x = left; x <= right; ++x) {
        int i = y * Width + x;
        std::fill_n(&line[static_cast<size_t>(x - left) * scale], scale,
                    static_cast<GifPixelType>(same[i] ? clear : p[i]));
      }
      // The line is already widened, so writing it scale times makes each pixel a square block.
      for (int r = 0; r < scale; ++r) Check(EGifPutLine(gif, line.data(), static_cast<int>(line.size())));
    }
    // Replaced only now, because the comparisons above need the previous picture.
    shown = p;
    shownColours = colours;
    ++frames;
  }
};

GifClip::GifClip() : state_(std::make_unique<State>()) {}

// After Finish both pointers are null and nothing is left to do. Otherwise the GIF is closed
// before the file, since closing it still writes through WriteBytes.
GifClip::~GifClip() {
  if (state_->gif != nullptr) EGifCloseFile(state_->gif, nullptr);
  if (state_->file != nullptr) std::fclose(state_->file);
}

bool GifClip::Open(const std::string& path, int scale, std::string& error) {
  // Opened here rather than by giflib, which would make the file private.
  state_->file = std::fopen(path.c_str(), "wb");
  if (state_->file == nullptr) {
    error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  int code = 0;
  state_->gif = EGifOpen(state_->file, WriteBytes, &code);
  if (state_->gif == nullptr) {
    error = path + ": cannot be written: " + GifErrorString(code);
    return false;
  }
  state_->scale = scale;
  return true;
}

void GifClip::Start(int64_t ns) {
  State& s = *state_;
  s.started = true;
  s.from = ns;
  s.kept = OnScreen();
  s.keptAt = 0;
  s.haveNewest = false;
}

void GifClip::Sample(int64_t ns) {
  State& s = *state_;
  if (!s.started || s.failed) return;
  const Picture& last = s.haveNewest ? s.newest : s.kept;
  // An unchanged screen ends here, so the time of the picture already held simply runs on.
  if (std::memcmp(last.data(), platform::ScreenMemory(), platform::ScreenBytes) == 0 &&
      std::memcmp(last.data() + platform::ScreenBytes, platform::DacRegisters(), platform::DacEntries * 3) == 0)
    return;
  const int64_t at = s.Hundredths(ns);
  // The newest picture has lasted long enough, so the kept one is written and the newest takes its
  // place. With kept at 0 and newest at 10, a change at 11 replaces the newest and moves its start
  // to 11; a change at 15 then writes kept with a delay of 11.
  if (s.haveNewest && at - s.newestAt >= MinDelay) {
    s.Write(s.kept, s.newestAt - s.keptAt);
    std::swap(s.kept, s.newest);
    s.keptAt = s.newestAt;
  }
  s.newest = OnScreen();
  s.newestAt = at;
  s.haveNewest = true;
}

// Needs a successful Open, since it closes both handles. A clip that was never started gets no
// pictures.
bool GifClip::Finish(int64_t ns, std::string& error) {
  State& s = *state_;
  if (s.started && !s.failed) {
    const int64_t end = s.Hundredths(ns);
    if (s.haveNewest) {
      s.Write(s.kept, s.newestAt - s.keptAt);
      // The last picture is written however short its time, as no later one can take its place.
      s.Write(s.newest, end - s.newestAt);
    } else {
      s.Write(s.kept, end - s.keptAt);
    }
    s.started = false;
  }
  int code = 0;
  if (EGifCloseFile(s.gif, &code) != GIF_OK && !s.failed) {
    s.failed = true;
    s.error = code;
  }
  // Cleared so that the destructor does not close it a second time.
  s.gif = nullptr;
  // Closing flushes what is still buffered, so a full disk may show up only here.
  if (std::fclose(s.file) != 0 && !s.failed) {
    s.failed = true;
    s.error = E_GIF_ERR_WRITE_FAILED;
  }
  s.file = nullptr;
  if (s.failed) error = std::string("cannot write the clip: ") + GifErrorString(s.error);
  return !s.failed;
}

// False again once Finish has written the last picture.
bool GifClip::Started() const { return state_->started; }
int GifClip::Frames() const { return state_->frames; }

}  // namespace runner
