// plantguard-headless --gif on a replayed bot game, decoded again with giflib:
// one frame per picture shown in the stretch (fades included), delays that
// keep time to the hundredth, and first and last frames equal to snaps taken
// at the stretch's two ends.
#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Frame {
  std::vector<uint32_t> rgb;  // 0xRRGGBB, the whole screen as composed so far
  int delay = 0;              // hundredths
};

// Composes every frame onto the screen as a viewer does: each image drawn over
// the last, its clear pixels leaving what was there.
std::vector<Frame> Decode(const fs::path& file, int& width, int& height) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  std::vector<Frame> frames;
  if (gif == nullptr) return frames;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  width = gif->SWidth;
  height = gif->SHeight;
  std::vector<uint32_t> screen(static_cast<size_t>(width) * height, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        int c = image.RasterBits[y * d.Width + x];
        if (c == control.TransparentColor) continue;
        const GifColorType& colour = map->Colors[c];
        screen[static_cast<size_t>(d.Top + y) * width + d.Left + x] =
            static_cast<uint32_t>(colour.Red << 16 | colour.Green << 8 | colour.Blue);
      }
    frames.push_back({screen, control.DelayTime});
  }
  DGifCloseFile(gif, &error);
  return frames;
}

// A snap, scaled up by `scale` as the clip is.
std::vector<uint32_t> Snap(const fs::path& file, int scale) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  EXPECT_NE(loaded, nullptr) << file;
  std::vector<uint32_t> out;
  if (loaded == nullptr) return out;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  out.resize(static_cast<size_t>(rgb->w) * scale * rgb->h * scale);
  for (int y = 0; y < rgb->h * scale; ++y)
    for (int x = 0; x < rgb->w * scale; ++x) {
      const uint8_t* p = static_cast<uint8_t*>(rgb->pixels) + (y / scale) * rgb->pitch + (x / scale) * 3;
      out[static_cast<size_t>(y) * rgb->w * scale + x] = static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    }
  SDL_FreeSurface(rgb);
  return out;
}

// Times (ms) and CRCs of the pages in a trace.
struct Page {
  int64_t ms;
  std::string crc;
};
std::vector<Page> Pages(const fs::path& trace) {
  std::vector<Page> pages;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    size_t ms = line.find("\"ms\":") + 5, crc = line.find("\"crc\":\"") + 7;
    pages.push_back({std::stoll(line.substr(ms)), line.substr(crc, 8)});
  }
  return pages;
}

class GifClipTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pg_gif_test_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Run(const std::string& args) {
    std::string command = std::string(PG_HEADLESS) + " --data " + PG_ASSETS_DIR + " " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

TEST_F(GifClipTest, FramesDelaysAndEndsOfAStretch) {
  const fs::path rec = dir_ / "game.pgr";
  ASSERT_EQ(Run("--bot --seed 1 --until 16000 --record " + rec.string()), 124);

  struct Case {
    const char* name;
    int64_t from, to;
    int scale;
    bool fade;  // the colour registers change between pages
  } cases[] = {
      {"play, scale 2", 10000, 13000, 2, false},
      {"play, scale 3", 12345, 13456, 3, false},
      {"the fade into mission 1", 7400, 8700, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path gif = dir_ / "clip.gif", first = dir_ / "first.png", last = dir_ / "last.png",
                   trace = dir_ / "trace";
    const std::string from = std::to_string(c.from), to = std::to_string(c.to);
    ASSERT_EQ(Run("--replay " + rec.string() + " --trace " + trace.string() + " --gif " + gif.string() + " --from " +
                  from + " --to " + to + " --scale " + std::to_string(c.scale) + " --snap " + from + ":" +
                  first.string() + " --snap " + to + ":" + last.string()),
              124);
    int width = 0, height = 0;
    std::vector<Frame> frames = Decode(gif, width, height);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(width, 320 * c.scale);
    EXPECT_EQ(height, 200 * c.scale);
    EXPECT_TRUE(frames.front().rgb == Snap(first, c.scale)) << "the first frame is the screen at --from";
    EXPECT_TRUE(frames.back().rgb == Snap(last, c.scale)) << "the last frame is the screen at --to";

    // Each page shown inside the stretch with a new picture is a frame.
    std::vector<int64_t> starts;
    std::string crc;
    for (const Page& page : Pages(trace)) {
      if (page.ms >= c.from && page.ms < c.to && page.crc != crc) starts.push_back(page.ms);
      crc = page.crc;
    }
    if (c.fade) {
      EXPECT_GT(frames.size(), starts.size() + 10) << "the steps of the fade are frames of their own";
      continue;
    }
    ASSERT_EQ(frames.size(), starts.size() + 1);
    // The delays so far stay within a hundredth of the time so far.
    int64_t sum = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      sum += frames[i].delay;
      int64_t end = i + 1 < frames.size() ? starts[i] : c.to;
      EXPECT_LE(std::llabs(sum * 10 - (end - c.from)), 10) << "frame " << i;
    }
    EXPECT_EQ(sum * 10, ((c.to - c.from) + 5) / 10 * 10);
  }
}

// Snaps and a clip only look: a bot's game with them is page for page the
// game without them, and the snaps show it.
TEST_F(GifClipTest, SnapsAndAClipLeaveABotsGameAsItIs) {
  const fs::path plain = dir_ / "plain", watched = dir_ / "watched", gif = dir_ / "clip.gif",
                 snap = dir_ / "snap.png";
  ASSERT_EQ(Run("--bot --seed 3 --until 16000 --trace " + plain.string()), 124);
  ASSERT_EQ(Run("--bot --seed 3 --until 16000 --trace " + watched.string() + " --snap 15000:" + snap.string() +
                " --gif " + gif.string() + " --from 12000 --to 14000"),
            124);
  const std::vector<Page> a = Pages(plain), b = Pages(watched);
  ASSERT_GT(a.size(), 300u) << "the bot plays on through its briefings";
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].ms, b[i].ms) << "page " << i;
    ASSERT_EQ(a[i].crc, b[i].crc) << "page " << i;
  }
  int width = 0, height = 0;
  EXPECT_GT(Decode(gif, width, height).size(), 10u) << "the clip holds the play, not one still page";
  const std::vector<uint32_t> street = Snap(snap, 1);
  EXPECT_GT(std::set<uint32_t>(street.begin(), street.end()).size(), 16u) << "the snap shows the street";
}

}  // namespace
