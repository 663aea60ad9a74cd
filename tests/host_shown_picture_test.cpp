// A display presents a page only when the picture changed: every change that
// shows (the mode, a pixel, a colour register, a lost picture) is seen, and
// a take hands out what is then shown.
#include <gtest/gtest.h>

#include <cstring>

#include "host/common/shown_picture.h"
#include "pc/dac.h"
#include "pc/host_clock.h"
#include "pc/video.h"
#include "support/headless_fixture.h"

using namespace platform;

namespace {

// Checks when a shown picture counts as changed, what a take hands out, and how refreshes on a
// host counter are counted. The fixture enters graphics mode and takes the picture that the mode
// switch left pending, so a test starts with nothing new to show. Stale state and refresh state
// outlive single calls, so the order of calls within a test matters.
class ShownPicture : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetVideoMode(ModeGraphics);
    const uint8_t *page = nullptr, *registers = nullptr;
    TakeShownPicture(page, registers);
  }
  bool Take() {
    const uint8_t *page = nullptr, *registers = nullptr;
    return TakeShownPicture(page, registers);
  }
};

TEST_F(ShownPicture, EveryVisibleChangeMakesItStaleUntilTaken) {
  struct Case {
    const char* what;
    void (*change)();
  };
  // The mode comes last: the cases before it change a graphics picture, and text mode has none to
  // hand out.
  const Case cases[] = {
      {"a pixel", [] { ScreenMemory()[31999] ^= 1; }},
      {"a colour register", [] {
         DacSetWriteIndex(200);
         // Register 200 starts at byte 200 * 3 = 600. Flipping the lowest bit makes the written
         // value differ from the old one, whatever that was.
         DacWriteData(static_cast<uint8_t>(DacRegisters()[600] ^ 1));
       }},
      {"the display lost its picture", [] { ShownPictureLost(); }},
      {"the mode", [] { SetVideoMode(ModeText); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ShownPictureStale()) << "nothing changed yet";
    EXPECT_FALSE(Take()) << "an unchanged picture is not handed out again";
    c.change();
    EXPECT_TRUE(ShownPictureStale());
    EXPECT_TRUE(Take());
    EXPECT_FALSE(ShownPictureStale()) << "the take is what is shown now";
  }
}

TEST_F(ShownPicture, TheTakeIsACopyOfTheScreenAndTextModeShowsNothing) {
  ScreenMemory()[123] = 45;
  const uint8_t *page = nullptr, *registers = nullptr;
  ASSERT_TRUE(TakeShownPicture(page, registers));
  ASSERT_NE(page, nullptr);
  ASSERT_NE(registers, nullptr);
  EXPECT_NE(page, ScreenMemory()) << "a copy, which the program cannot change under the display";
  EXPECT_EQ(std::memcmp(page, ScreenMemory(), ScreenBytes), 0);
  EXPECT_EQ(std::memcmp(registers, DacRegisters(), DacEntries * 3), 0);

  SetVideoMode(ModeText);
  // True means that something changed, not that there is a picture: the pointers come back null.
  ASSERT_TRUE(TakeShownPicture(page, registers));
  EXPECT_EQ(page, nullptr);
  EXPECT_EQ(registers, nullptr);
}

}  // namespace

TEST_F(ShownPicture, EachRefreshIsSeenOnceAndAStalePictureWakesTheWaitForTheNext) {
  constexpr uint64_t F = 1000000;
  const uint64_t r1 = RefreshStart(1, F), r2 = RefreshStart(2, F), r5 = RefreshStart(5, F);
  RestartRefreshes();
  EXPECT_FALSE(RefreshBegun(r1 - 1, F));
  EXPECT_TRUE(RefreshBegun(r1, F));
  EXPECT_FALSE(RefreshBegun(r1, F));
  EXPECT_FALSE(RefreshBegun(r2 - 1, F));
  EXPECT_TRUE(RefreshBegun(r5 + 3, F)) << "refreshes missed while busy count once";
  EXPECT_FALSE(RefreshBegun(r5 + 4, F));

  const uint64_t later = RefreshStart(9, F);
  EXPECT_EQ(WakeForRefresh(later, F), later) << "nothing new to show";
  ScreenMemory()[0] ^= 1;
  // Refresh 5 was the last one seen, so a changed picture shortens the wait from refresh 9 to
  // refresh 6.
  EXPECT_EQ(WakeForRefresh(later, F), RefreshStart(6, F));
  // This wait ends before refresh 6 begins, so the stale picture does not lengthen it.
  EXPECT_EQ(WakeForRefresh(r5 + 10, F), r5 + 10);

  RestartRefreshes();
  // Without the restart r1 would lie before the last refresh seen and would not count.
  EXPECT_TRUE(RefreshBegun(r1, F));
}
