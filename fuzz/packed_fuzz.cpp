// PackSprite of an arbitrary Raw sprite, then DrawPackedClipped of it at an
// arbitrary position under a ClipRect inside the page, and DrawPacked where
// the sprite lies wholly inside the page. Input: the width (1..400, two
// bytes), the height (1..220), x and y (16 bits each, low byte first), the
// four ClipRect bounds (one byte each, scaled to the page), then the pixels,
// repeated to fill the sprite (all 0 when there are none). The draws must give
// exactly the sprite's non-zero pixels inside ClipRect (inside the page for
// DrawPacked) over the page as it was. A sprite whose Raw or working block
// passes the heap's 65535-byte limit ends the program with run-time error 203.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "gfx/packed.h"
#include "gfx/screen.h"
#include "pc/heap.h"

namespace {

// The page as the draw must leave it: the sprite's non-zero pixels at
// (x, y) wherever `keep` says, the background everywhere else.
template <typename Keep>
const std::vector<uint8_t>& Expected(const std::vector<uint8_t>& background, const std::vector<uint8_t>& raw, int w,
                                     int h, int x, int y, Keep keep) {
  static std::vector<uint8_t> page;
  page = background;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const int px = x + c, py = y + r;
      const uint8_t p = raw[r * w + c];
      if (p != 0 && px >= 0 && px < ScreenWidth && py >= 0 && py < ScreenHeight && keep(px, py))
        page[py * ScreenWidth + px] = p;
    }
  return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in{data, size};
  const int w = 1 + in.Word() % 400;
  const int h = 1 + in.Byte() % 220;
  const int16_t x = static_cast<int16_t>(in.Word()), y = static_cast<int16_t>(in.Word());
  const ClipRectangle clip{static_cast<int16_t>(in.Byte() * ScreenWidth / 256),
                           static_cast<int16_t>(in.Byte() * ScreenHeight / 256),
                           static_cast<int16_t>(in.Byte() * ScreenWidth / 256),
                           static_cast<int16_t>(in.Byte() * ScreenHeight / 256)};
  std::vector<uint8_t> raw(static_cast<size_t>(w) * h, 0);
  if (in.at < size)
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = data[in.at + i % (size - in.at)];

  static const std::vector<uint8_t> background = [] {
    std::vector<uint8_t> page(PageBytes);
    for (int i = 0; i < PageBytes; ++i) page[i] = static_cast<uint8_t>(i * 13 + i / 320);
    return page;
  }();
  static std::vector<uint8_t> clipped, unclipped;
  unclipped.clear();
  Sprite sprite;
  const platform::headless::Outcome out = fuzz::RunOnFreshMachine([&] {
    InitScreen();
    UsePage(2);
    NewSprite(sprite, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    std::memcpy(sprite.Data, raw.data(), raw.size());
    PackSprite(sprite);
    std::memcpy(DrawPage, background.data(), PageBytes);
    SetClip(clip.Left, clip.Top, clip.Right, clip.Bottom);
    DrawPackedClipped(sprite, x, y);
    clipped.assign(DrawPage, DrawPage + PageBytes);
    if (x >= 0 && y >= 0 && x + w <= ScreenWidth && y + h <= ScreenHeight) {
      std::memcpy(DrawPage, background.data(), PageBytes);
      DrawPacked(sprite, x, y);
      unclipped.assign(DrawPage, DrawPage + PageBytes);
    }
    FreeSprite(sprite);
  });
  fuzz::Check(out.exited, "the machine stopped");
  const uint32_t work = 2u * h + h * ((3u * w + 1) / 2);
  if (static_cast<uint32_t>(w) * h > 65535 || work > 65535) {
    fuzz::Check(out.code == 203, "a block past the heap's limit did not end with error 203");
    return 0;
  }
  fuzz::Check(out.code == 0, "packing or drawing ended the program");
  fuzz::Check(platform::HeapBlocksHeld() == 1, "packing kept a heap block besides the back page");
  const auto inClip = [&](int px, int py) {
    return px >= clip.Left && px <= clip.Right && py >= clip.Top && py <= clip.Bottom;
  };
  fuzz::Check(clipped == Expected(background, raw, w, h, x, y, inClip),
              "DrawPackedClipped drew other pixels than the sprite's inside ClipRect");
  if (!unclipped.empty())
    fuzz::Check(unclipped == Expected(background, raw, w, h, x, y, [](int, int) { return true; }),
                "DrawPacked drew other pixels than the sprite's");
  return 0;
}
