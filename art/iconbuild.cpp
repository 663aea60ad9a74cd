// pg_iconbuild ART_DIR OUT_DIR: paints the desktop icon at each size into
// OUT_DIR/icons/hicolor/NxN/apps/plantguard.png.
// pg_iconbuild --web ART_DIR SITE_DIR: paints the web page's icons into
// SITE_DIR/icons: icon-192.png, icon-512.png and the maskable maskable-512.png.
// The PNG files are written here, so that the WebAssembly build, which has
// no image library, paints the same icons under Node.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <zlib.h>
#endif

#include "studio.h"

namespace {

#ifdef __EMSCRIPTEN__
// Node's zlib, kept in the module until TakeDeflated copies it out.
EM_JS(int, DeflateInNode, (const uint8_t* data, int size), {
  Module.pgDeflated = require('zlib').deflateSync(HEAPU8.subarray(data, data + size), {level : 9});
  return Module.pgDeflated.length;
});
EM_JS(void, TakeDeflated, (uint8_t* out), {
  HEAPU8.set(Module.pgDeflated, out);
  Module.pgDeflated = null;
});

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out(DeflateInNode(data.data(), static_cast<int>(data.size())));
  TakeDeflated(out.data());
  return out;
}
#else
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  uLongf size = compressBound(data.size());
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, data.data(), data.size(), 9) != Z_OK) throw std::runtime_error("zlib failed");
  out.resize(size);
  return out;
}
#endif

// zlib's CRC-32 of a PNG chunk (Node's zlib under Node).
#ifdef __EMSCRIPTEN__
EM_JS(uint32_t, Crc32, (const uint8_t* bytes, size_t count), {
  return require('zlib').crc32(HEAPU8.subarray(bytes, bytes + count)) >>> 0;
});
#else
uint32_t Crc32(const uint8_t* bytes, size_t count) {
  return static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(count)));
}
#endif

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, Crc32(&out[start], out.size() - start));
}

// An indexed canvas as an 8-bit RGBA PNG, colour 0 clear.
void WriteIcon(const std::filesystem::path& path, const art::Canvas& canvas, const art::PaletteSource& palette) {
  std::vector<uint8_t> rows;
  rows.reserve(static_cast<size_t>(canvas.Height()) * (1 + canvas.Width() * 4));
  for (int y = 0; y < canvas.Height(); ++y) {
    rows.push_back(0);  // no filter
    for (int x = 0; x < canvas.Width(); ++x) {
      const uint8_t i = canvas.Get(x, y);
      const uint8_t* rgb = &palette.Colours()[i * 3];
      for (int k = 0; k < 3; ++k) rows.push_back(static_cast<uint8_t>(rgb[k] * 255 / 63));
      rows.push_back(i == 0 ? 0 : 255);
    }
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(canvas.Width()));
  PutBig32(header, static_cast<uint32_t>(canvas.Height()));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, not interlaced
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", Deflate(rows));
  PutChunk(png, "IEND", {});

  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!file.flush()) throw std::runtime_error(path.string() + ": cannot write");
}

// The sizes the desktop looks for in the hicolor theme.
constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

void BuildDesktopIcons(const Studio& studio, const std::filesystem::path& outDir) {
  for (int size : IconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    WriteIcon(outDir / "icons/hicolor" / folder / "apps/plantguard.png", PaintIcon(studio, size), studio.mission);
  }
}

// The sizes a browser asks of an installable page.
void BuildWebIcons(const Studio& studio, const std::filesystem::path& siteDir) {
  for (int size : {192, 512})
    WriteIcon(siteDir / "icons" / ("icon-" + std::to_string(size) + ".png"), PaintIcon(studio, size), studio.mission);
  WriteIcon(siteDir / "icons/maskable-512.png", PaintMaskableIcon(studio, 512), studio.mission);
}

}  // namespace

int main(int argc, char** argv) {
  const bool web = argc == 4 && std::strcmp(argv[1], "--web") == 0;
  if (argc != 3 && !web) {
    std::fprintf(stderr, "usage: %s [--web] ART_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    const Studio studio = Studio::Open(argv[web ? 2 : 1]);
    if (web) BuildWebIcons(studio, argv[3]);
    else BuildDesktopIcons(studio, argv[2]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pg_iconbuild: %s\n", e.what());
    return 1;
  }
}
