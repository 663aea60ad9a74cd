// LoadFont on arbitrary file bytes, then DrawText of arbitrary text with
// arbitrary pen, colour and clipping flag under a ClipRect inside the page.
// Input: a text length n, n text bytes, then x and y (16 bits each, low byte
// first), the colour, the clipping flag, the four ClipRect bounds (one byte
// each, scaled to the page), and the rest is the font file. A font file
// shorter than 12566 bytes ends the program with run-time error 100 naming
// the file; with clipping on, text changes only pixels inside ClipRect; with
// a flag other than 0 or 1 it changes nothing.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "pc/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in{data, size};
  std::string text(in.Byte(), '\0');
  for (char& c : text) c = static_cast<char>(in.Byte());
  const int16_t x = static_cast<int16_t>(in.Word()), y = static_cast<int16_t>(in.Word());
  const uint8_t colour = in.Byte(), clipped = in.Byte();
  const int16_t left = static_cast<int16_t>(in.Byte() * ScreenWidth / 256);
  const int16_t top = static_cast<int16_t>(in.Byte() * ScreenHeight / 256);
  const int16_t right = static_cast<int16_t>(in.Byte() * ScreenWidth / 256);
  const int16_t bottom = static_cast<int16_t>(in.Byte() * ScreenHeight / 256);
  const size_t fontBytes = size - in.at;
  fuzz::WriteDataFile("fonts/fuzz.fn", data + in.at, fontBytes);

  static const std::vector<uint8_t> before = [] {
    std::vector<uint8_t> page(PageBytes);
    for (int i = 0; i < PageBytes; ++i) page[i] = static_cast<uint8_t>(i * 7 + i / 320);
    return page;
  }();
  const platform::headless::Outcome out = fuzz::RunOnFreshMachine([&] {
    InitScreen();
    UsePage(2);
    std::memcpy(DrawPage, before.data(), PageBytes);
    SetClip(left, top, right, bottom);
    LoadFont("fonts\\fuzz.fn");
    DrawText(x, y, colour, text, clipped);
  });
  fuzz::Check(out.exited, "the machine stopped");
  fuzz::Check(platform::OpenFileCount() == 0, "the font file was left open");
  if (fontBytes < FontFileBytes) {
    fuzz::Check(out.code == 100, "a short font file did not end with error 100");
    fuzz::Check(out.message.find("fonts\\fuzz.fn") != std::string::npos, "the error does not name the font file");
    return 0;
  }
  fuzz::Check(out.code == 0, "loading a whole font file or drawing text ended the program");
  // A glyph covers at most rows y + 1 .. y + 10: the other rows stay as they were.
  for (int py = 0; py < ScreenHeight; ++py) {
    const int at = py * ScreenWidth;
    if (py > y && py <= y + 10) {
      for (int px = 0; px < ScreenWidth; ++px) {
        if (DrawPage[at + px] == before[at + px]) continue;
        fuzz::Check(clipped == 0 || clipped == 1, "text drawn with a clipping flag other than 0 or 1");
        fuzz::Check(DrawPage[at + px] == colour, "text drew a colour other than its own");
        if (clipped == 1)
          fuzz::Check(px >= left && px <= right && py >= top && py <= bottom, "clipped text drew outside ClipRect");
      }
      continue;
    }
    fuzz::Check(std::memcmp(DrawPage + at, before.data() + at, ScreenWidth) == 0, "text drew outside its rows");
  }
  return 0;
}
