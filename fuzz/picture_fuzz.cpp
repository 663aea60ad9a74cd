// LoadPicture on arbitrary file bytes, at (0, 0) as the game loads its
// pictures and at the position that the header's xmin and ymin fields give
// (the loader itself takes only the size from them). Every file has a defined
// outcome: a file shorter than the header, or with a wrong manufacturer byte
// or pixel depth, is skipped (nothing drawn, the colour registers untouched);
// a picture file too short for its 769-byte palette block ends the program
// with run-time error 100; anything else is decoded, writing only inside the
// picture's rectangle. In every case the file is closed again.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "gfx/picture.h"
#include "gfx/screen.h"
#include "platform/dac.h"
#include "platform/file.h"
#include "platform/heap.h"

namespace {

uint16_t Word(const uint8_t* data, int at) { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); }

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
  static const std::vector<uint8_t> zeros(ScreenWidth);
  if (!picture) {
    fuzz::Check(std::memcmp(dac, registers.data(), 768) == 0, "a skipped file changed the colour registers");
    for (int py = 0; py < ScreenHeight; ++py)
      fuzz::Check(std::memcmp(DrawPage + py * ScreenWidth, zeros.data(), ScreenWidth) == 0, "a skipped file drew");
    return;
  }
  // Only the picture's rectangle (width and height in 16 bits, as the header
  // gives them) may have changed from colour 0.
  const int width = static_cast<uint16_t>(Word(data, 8) - Word(data, 4) + 1);
  const int height = static_cast<uint16_t>(Word(data, 10) - Word(data, 6) + 1);
  const int left = std::clamp(int{x}, 0, ScreenWidth), right = std::clamp(x + width, 0, ScreenWidth);
  for (int py = 0; py < ScreenHeight; ++py) {
    const uint8_t* row = DrawPage + py * ScreenWidth;
    if (py < y || py >= y + height || left >= right) {
      fuzz::Check(std::memcmp(row, zeros.data(), ScreenWidth) == 0, "a pixel outside the picture's rows");
      continue;
    }
    fuzz::Check(std::memcmp(row, zeros.data(), left) == 0 &&
                    std::memcmp(row + right, zeros.data(), ScreenWidth - right) == 0,
                "a pixel outside the picture's columns");
  }
  for (int i = 0; i < 768; ++i) fuzz::Check(dac[i] < 64, "a colour register above 63");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteDataFile("images/fuzz.obr", data, size);
  LoadAt(data, size, 0, 0);
  if (size >= 8) LoadAt(data, size, static_cast<int16_t>(Word(data, 4)), static_cast<int16_t>(Word(data, 6)));
  return 0;
}
