/*
 * Builds PCX pictures and font files as byte vectors, writes them under a temporary directory, and
 * starts and ends the headless screen for tests that draw. A picture is put together front to back
 * in one vector: header, coded rows, palette block. MakePcx, GlyphFromRows, WriteFile and TempDir
 * stop the process through Fail instead of returning an error. The screen fixtures share the
 * drawing globals, which are cleared before InitScreen sets them and again before the heap is
 * given back.
 */
#include "support/fixtures.h"

#include <stdlib.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "gfx/screen.h"
#include "input/keyboard.h"
#include "pc/file.h"
#include "pc/heap.h"

namespace {

// Low byte first, the order PCX uses: 320 (0x0140) is stored as 0x40, 0x01. The vector must
// already reach at + 1, since nothing here grows it.
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t value) {
  v[at] = static_cast<uint8_t>(value & 0xFF);
  v[at + 1] = static_cast<uint8_t>(value >> 8);
}

std::string Slashes(std::string_view path) {
  std::string s(path);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "test support: %s\n", what.c_str());
  std::abort();
}

}  // namespace

std::vector<uint8_t> PcxHeader(uint16_t xmin, uint16_t ymin, uint16_t xmax, uint16_t ymax,
                               uint8_t manufacturer, uint8_t bitsPerPixel) {
  std::vector<uint8_t> h(128, 0);
  h[0] = manufacturer;
  h[1] = 5;  // version 3.0 with a 256-colour palette
  h[2] = 1;  // run-length encoding
  h[3] = bitsPerPixel;
  Put16(h, 4, xmin);
  Put16(h, 6, ymin);
  Put16(h, 8, xmax);
  Put16(h, 10, ymax);
  Put16(h, 12, 320);  // horizontal resolution
  Put16(h, 14, 200);  // vertical resolution
  h[65] = 1;          // planes
  // Columns 0 to 319 give 320. The sum is cut to 16 bits, so an xmax below xmin wraps (5 and 3
  // give 65535) and a malformed header can still be built.
  Put16(h, 66, static_cast<uint16_t>(xmax - xmin + 1));  // bytes per line
  Put16(h, 68, 1);    // palette info: colour
  return h;
}

void AppendPcxRow(std::vector<uint8_t>& file, const uint8_t* row, int width) {
  int i = 0;
  while (i < width) {
    uint8_t b = row[i];
    int run = 1;
    while (i + run < width && run < 63 && row[i + run] == b) ++run;
    // A count byte is 192 + run, so 63 is the longest run a byte can hold. A lone value of 192 or
    // more would read as a count and is stored as a run of one: 200 becomes 193, 200, while five
    // 7s become 197, 7.
    if (run == 1 && b < 192) {
      file.push_back(b);
    } else {
      file.push_back(static_cast<uint8_t>(192 + run));
      file.push_back(b);
    }
    i += run;
  }
}

void AppendPcxPalette(std::vector<uint8_t>& file, const uint8_t* palette768_or_null, bool withMarker) {
  // The byte is written even without the marker, so the block keeps its length and its distance
  // from the end of the file.
  file.push_back(withMarker ? 12 : 0);
  for (int i = 0; i < 768; ++i) file.push_back(palette768_or_null ? palette768_or_null[i] : 0);
}

std::vector<uint8_t> MakePcx(int width, int height, const std::vector<uint8_t>& pixels,
                             const uint8_t* palette768_or_null, bool withMarker) {
  // The signs are tested first, so a negative size never reaches the casts to size_t. The rows
  // below are read straight from pixels, which must therefore hold them all.
  if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    Fail("MakePcx: pixels must hold width * height bytes");
  std::vector<uint8_t> file =
      PcxHeader(0, 0, static_cast<uint16_t>(width - 1), static_cast<uint16_t>(height - 1));
  for (int y = 0; y < height; ++y) AppendPcxRow(file, pixels.data() + static_cast<size_t>(y) * width, width);
  AppendPcxPalette(file, palette768_or_null, withMarker);
  return file;
}

std::vector<uint8_t> MakeFontBytes(const std::function<void(int code, Glyph& glyph)>& fill) {
  std::vector<uint8_t> bytes(FontFileBytes, 0);
  for (int code = 1; code <= FontGlyphs; ++code) {
    Glyph g;
    std::memset(&g, 0, sizeof g);
    fill(code, g);
    // Codes start at 1, so the glyph for a code lies at index code - 1.
    std::memcpy(bytes.data() + sizeof(Glyph) * (code - 1), &g, sizeof g);
  }
  return bytes;
}

std::vector<uint8_t> MakeFontBytes(int width, int height, uint8_t ink) {
  return MakeFontBytes([&](int, Glyph& g) {
    g.Width = static_cast<uint8_t>(width);
    g.Height = static_cast<uint8_t>(height);
    for (int r = 0; r < height && r < 10; ++r)
      for (int k = 0; k < width && k < 10; ++k) g.Pixels[10 * r + k] = ink;
  });
}

// Shorter rows stay blank on the right because the glyph starts zeroed. The rows "#." and "###"
// give width 3, height 2 and ink at Pixels 0, 10, 11 and 12.
Glyph GlyphFromRows(std::initializer_list<std::string_view> rows) {
  Glyph g;
  std::memset(&g, 0, sizeof g);
  if (rows.size() > 10) Fail("GlyphFromRows: more than 10 rows");
  int r = 0;
  size_t width = 0;
  for (std::string_view row : rows) {
    if (row.size() > 10) Fail("GlyphFromRows: a row longer than 10");
    width = std::max(width, row.size());
    for (size_t k = 0; k < row.size(); ++k)
      g.Pixels[10 * r + k] = (row[k] == '.' || row[k] == ' ') ? 0 : 1;
    ++r;
  }
  g.Width = static_cast<uint8_t>(width);
  g.Height = static_cast<uint8_t>(rows.size());
  return g;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path p(Slashes(path));
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  if (ec) Fail("cannot create the directories of " + p.string() + ": " + ec.message());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so an error that appears only then is still caught by the test
  // below.
  out.close();
  if (!out) Fail("cannot write " + p.string());
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pg-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs a writable copy ending in a null.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) Fail("mkdtemp failed for " + pattern);
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports a failed removal instead of throwing out of the destructor; the
  // result is ignored.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(std::string_view relative) const { return path_ + "/" + Slashes(relative); }

void TempDir::Write(std::string_view relative, const std::vector<uint8_t>& bytes) const {
  WriteFile(File(relative), bytes);
}

void ForgetGraphicsState() {
  DrawPage = nullptr;
  BackPageInUse = 0;
  ClipRect = ClipRectangle{0, 0, 0, 0};
}

void ScreenTest::SetUp() {
  HeadlessTest::SetUp();
  ForgetGraphicsState();
  ForgetHeldKey();
  InitScreen();
}

void ScreenTest::TearDown() {
  ForgetGraphicsState();
  platform::HeapReset();
}

// ScreenTest::SetUp is not called, because it would reset the machine without the data directory.
// Its other steps are repeated here after the Reset.
void FileScreenTest::SetUp() {
  platform::headless::Config config;
  config.dataDir = dir.Path();
  platform::headless::Reset(config);
  ForgetGraphicsState();
  ForgetHeldKey();
  InitScreen();
  UsePage(2);
  ClearPage(0);
}

void FileScreenTest::TearDown() {
  // This expectation is not fatal, so the base TearDown still runs when a file was left open.
  EXPECT_EQ(platform::OpenFileCount(), 0) << "what is opened is closed";
  ScreenTest::TearDown();
}
