// LoadPicture on arbitrary file bytes, at (0, 0) as the game loads its
// pictures and at the position that the header's xmin and ymin fields give
// (the loader itself takes only the size from them). Every file has a defined
// outcome: a file shorter than the header, or with a wrong manufacturer byte
// or pixel depth, is skipped (nothing drawn, the colour registers untouched);
// a picture file too short for its 769-byte palette block ends the program
// with run-time error 100; anything else gives exactly the page and colour
// registers of a plain pixel-by-pixel decoder. In every case the file is
// closed again.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "gfx/picture.h"
#include "gfx/screen.h"
#include "pc/dac.h"
#include "pc/file.h"
#include "pc/heap.h"

namespace {

uint16_t Word(const uint8_t* data, int at) { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); }

// The page a valid picture file must give on a page of colour 0: the bytes
// after the header decoded one by one (a byte of 192 or more is a run of its
// low six bits' count of the next byte, a count of 0 no run at all), each
// pixel in turn at (x + column, row) if that lies on the page, rows of
// `width` pixels from y on, until the last row that can reach the page.
std::vector<uint8_t> Reference(const uint8_t* data, size_t size, int16_t x, int16_t y) {
  std::vector<uint8_t> page(PageBytes, 0);
  const int width = static_cast<uint16_t>(Word(data, 8) - Word(data, 4) + 1);
  const int height = static_cast<uint16_t>(Word(data, 10) - Word(data, 6) + 1);
  const int last = std::min(y + (width == 0 ? 0 : height), int{ScreenHeight});
  int row = y, column = 0, count = 0;
  auto put = [&](uint8_t b) {
    const int px = x + column;
    if (px >= 0 && px < ScreenWidth && row >= 0) page[row * ScreenWidth + px] = b;
    if (++column == width) {
      column = 0;
      ++row;
    }
  };
  for (size_t i = 128; i < size && row < last; ++i) {
    if (count > 0) {
      for (; count > 0 && row < last; --count) put(data[i]);
    } else if (data[i] >= 192) {
      count = data[i] - 192;
    } else {
      put(data[i]);
    }
  }
  return page;
}

void LoadAt(const uint8_t* data, size_t size, int16_t x, int16_t y) {
  const bool picture = size >= 128 && data[0] == 10 && data[3] == 8;
  std::vector<uint8_t> registers;
  const platform::headless::Outcome out = fuzz::RunOnFreshMachine([&] {
    InitScreen();
    UsePage(2);
    ClearPage(0);
    registers.assign(platform::DacRegisters(), platform::DacRegisters() + 768);
    LoadPicture(x, y, "images\\fuzz.obr");
  });
  fuzz::Check(out.exited, "the machine stopped the load");
  fuzz::Check(platform::OpenFileCount() == 0, "the picture file was left open");
  fuzz::Check(platform::HeapBlocksHeld() == 1, "the load kept a heap block");
  if (picture && size < 769) {
    fuzz::Check(out.code == 100, "a file too short for its palette block did not end with error 100");
    return;
  }
  fuzz::Check(out.code == 0, "the load ended the program");
  const uint8_t* dac = platform::DacRegisters();
  if (!picture) {
    static const std::vector<uint8_t> zeros(ScreenWidth);
    fuzz::Check(std::memcmp(dac, registers.data(), 768) == 0, "a skipped file changed the colour registers");
    for (int py = 0; py < ScreenHeight; ++py)
      fuzz::Check(std::memcmp(DrawPage + py * ScreenWidth, zeros.data(), ScreenWidth) == 0, "a skipped file drew");
    return;
  }
  fuzz::Check(std::memcmp(DrawPage, Reference(data, size, x, y).data(), PageBytes) == 0,
              "the page differs from the plain decoder's");
  const bool marked = data[size - 769] == 12;
  for (int i = 0; i < 768; ++i) {
    const uint8_t stored = data[size - 768 + i];
    fuzz::Check(dac[i] == (marked ? stored >> 2 : stored & 63), "a colour register differs from the palette block");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteDataFile("images/fuzz.obr", data, size);
  LoadAt(data, size, 0, 0);
  if (size >= 8) LoadAt(data, size, static_cast<int16_t>(Word(data, 4)), static_cast<int16_t>(Word(data, 6)));
  return 0;
}
