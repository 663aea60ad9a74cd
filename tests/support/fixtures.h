// Builders for test data (PCX pictures, font files), files on disk and a
// temporary directory; and a fixture for tests that draw. Tests point the
// platform at a TempDir with platform::headless::Reset({.dataDir = dir.Path()})
// or platform::SetDataDirectory(dir.Path()).
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/font.h"
#include "support/headless_fixture.h"

// ---- PCX pictures ----

// A valid 8-bit, one-plane PCX: the 128-byte header (manufacturer 10, version
// 5, encoding 1, 8 bits, xmin = ymin = 0, xmax = width - 1, ymax = height - 1,
// one plane, bytes per line = width), the rows run-length coded with no run
// crossing a row end (runs of 1..63; a single byte below 192 is stored as
// itself), then the palette block: the marker 12 (0 when withMarker is false)
// and 768 bytes. palette768 holds 8-bit components (the loader divides them by
// 4 when the marker is there); null gives all zeros. pixels is row-major,
// width * height bytes.
std::vector<uint8_t> MakePcx(int width, int height, const std::vector<uint8_t>& pixels,
                             const uint8_t* palette768_or_null, bool withMarker = true);

// The pieces, for hand-made (and malformed) files.
// A 128-byte header with the given bytes 0 and 3 and the four size fields.
std::vector<uint8_t> PcxHeader(uint16_t xmin, uint16_t ymin, uint16_t xmax, uint16_t ymax,
                               uint8_t manufacturer = 10, uint8_t bitsPerPixel = 8);
// Appends one row, run-length coded as MakePcx does.
void AppendPcxRow(std::vector<uint8_t>& file, const uint8_t* row, int width);
// Appends the 769-byte palette block (marker 12 or 0, then 768 bytes; zeros
// for null).
void AppendPcxPalette(std::vector<uint8_t>& file, const uint8_t* palette768_or_null,
                      bool withMarker = true);

// ---- font files ----

// A 12566-byte font file. Every glyph (codes 1..122) is width x height,
// fully inked with ink (width and height are stored as given, even outside
// 1..10; only the pixels inside the 10 x 10 cell are set).
std::vector<uint8_t> MakeFontBytes(int width, int height, uint8_t ink = 1);
// A 12566-byte font file whose glyph for each code 1..122 is built by fill
// from an all-zero glyph.
std::vector<uint8_t> MakeFontBytes(const std::function<void(int code, Glyph& glyph)>& fill);
// A glyph from rows of text: '.' or ' ' is no ink, any other character ink.
// Width = the longest row, height = the number of rows (each at most 10).
Glyph GlyphFromRows(std::initializer_list<std::string_view> rows);

// ---- files ----

// Writes bytes to path (a host path; "\" is taken as "/"), creating the
// parent directories. Aborts the test binary with a message on failure.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// A fresh, unique temporary directory, removed with its content when the
// object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Path() + "/" + relative ("\" taken as "/").
  std::string File(std::string_view relative) const;
  // WriteFile(File(relative), bytes).
  void Write(std::string_view relative, const std::vector<uint8_t>& bytes) const;

 private:
  std::string path_;
};

// ---- drawing ----

// Forgets the graphics subsystem's state (DrawPage null, BackPageInUse 0,
// ClipRect zero): a headless Reset gives every heap block back, including a
// back page that DrawPage may still point to.
void ForgetGraphicsState();

// A fresh headless machine with the screen started: the graphics state and a
// held-back key code forgotten, then InitScreen (drawing to the screen memory,
// ClipRect the whole screen, StartPalette read).
// At the end it forgets the graphics state and gives every heap block back,
// so that blocks a test still holds do not show as leaks under LeakSanitizer.
class ScreenTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// ScreenTest on a machine whose data directory is a fresh temporary one,
// drawing to a cleared back page: an exact 64000-byte heap block, so ASan sees
// any write past it. Every file a test opens must be closed by the end.
class FileScreenTest : public ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  TempDir dir;
};
