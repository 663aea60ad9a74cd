// The machine as the game sees it: colour registers, mouse driver, keyboard
// buffer, clock, random generator, heap, files, and the headless machine's
// virtual time.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "pc/clock.h"
#include "pc/dac.h"
#include "pc/file.h"
#include "pc/heap.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/process.h"
#include "pc/random.h"
#include "pc/video.h"
#include "support/headless_fixture.h"

namespace hl = platform::headless;
using namespace platform;

namespace {

// Drives the emulated PC from both sides: the tests act as the player through host calls such as
// MouseHostMotion and SetButtons, then read what a program would see through the driver, BIOS and
// clock calls. Mouse driver calls go through one helper that loads the registers and returns them
// as the driver left them. Code that may wait or end the program runs inside hl::Run, which
// reports the exit, code, message and virtual time. The machine's state outlives a Run, so input
// is scheduled beforehand and hl::Reset is called where a test needs another configuration.
MouseRegisters Call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  MouseRegisters r;
  r.ax = ax;
  r.cx = cx;
  r.dx = dx;
  MouseInterrupt(r);
  return r;
}

class PcTest : public HeadlessTest {};

// Each entry takes three writes, so the nine values fill entry 254 with 1 to 3, entry 255 with 4
// to 6 and entry 0 with 7 to 9.
TEST_F(PcTest, DacDataPortAutoIncrementsAndWrapsToNextEntry) {
  DacSetWriteIndex(254);
  for (uint8_t v : {1, 2, 3, 4, 5, 6, 7, 8, 9}) DacWriteData(v);  // 254, 255, then wraps to 0
  const uint8_t* regs = DacRegisters();
  EXPECT_EQ(regs[254 * 3 + 0], 1);
  EXPECT_EQ(regs[255 * 3 + 2], 6);
  EXPECT_EQ(regs[0], 7);
  EXPECT_EQ(regs[2], 9);

  DacSetReadIndex(255);
  EXPECT_EQ(DacReadData(), 4);
  EXPECT_EQ(DacReadData(), 5);
  EXPECT_EQ(DacReadData(), 6);
  EXPECT_EQ(DacReadData(), 7);  // red of entry 0
}

// The value is masked, not clamped: 64 & 63 is 0, where a clamp would give 63.
TEST_F(PcTest, DacKeepsSixBitsOfAWrittenValue) {
  DacSetWriteIndex(10);
  DacWriteData(64);
  DacWriteData(255);
  DacWriteData(63);
  DacSetReadIndex(10);
  EXPECT_EQ(DacReadData(), 0);
  EXPECT_EQ(DacReadData(), 63);
  EXPECT_EQ(DacReadData(), 63);
}

TEST_F(PcTest, GraphicsModeClearsScreenAndLoadsDefaultColours) {
  // A nonzero pixel set beforehand makes the clearing visible.
  ScreenMemory()[123] = 7;
  SetVideoMode(ModeGraphics);
  EXPECT_EQ(ScreenMemory()[123], 0);
  EXPECT_EQ(CurrentVideoMode(), ModeGraphics);
  const uint8_t* regs = DacRegisters();
  EXPECT_EQ(regs[15 * 3], 63);  // bright white among the text colours
  for (int i = 0; i < 768; ++i) EXPECT_LE(regs[i], 63);
}

TEST_F(PcTest, MouseReportsInsideRangesWithBothBoundsIncluded) {
  // Function 0 resets the driver and answers 0xFFFF when it is present. Functions 7 and 8 set the
  // horizontal and vertical range from CX and DX, and function 3 reads position and buttons.
  EXPECT_EQ(Call(0).ax, 0xFFFF);
  Call(7, 2, 315);
  Call(8, 2, 198);
  struct Case {
    int hostX, hostY, x, y;
  } cases[] = {{-50, -50, 2, 2}, {2, 2, 2, 2}, {315, 198, 315, 198}, {400, 300, 315, 198}, {100, 50, 100, 50}};
  for (const Case& c : cases) {
    MouseHostMotion(c.hostX, c.hostY);
    MouseRegisters r = Call(3);
    EXPECT_EQ(r.cx, c.x) << c.hostX;
    EXPECT_EQ(r.dx, c.y) << c.hostY;
  }
  Call(7, 320, 0);  // given the wrong way round
  // 320 lies above the former limit of 315, so reading it back shows that the new range took hold
  // despite the order of its bounds.
  MouseHostMotion(320, 0);
  EXPECT_EQ(Call(3).cx, 320);
}

TEST_F(PcTest, MouseMoveIsKeptInsideRangesAndAsksTheHostToFollow) {
  Call(0);
  Call(7, 2, 315);
  Call(8, 2, 198);
  // Function 4 moves the pointer; 1000 is cut to the range's 315, and the host is asked to go to
  // that cut position.
  Call(4, 1000, 100);
  MouseRegisters r = Call(3);
  EXPECT_EQ(r.cx, 315);
  EXPECT_EQ(r.dx, 100);
  int x = 0, y = 0;
  EXPECT_TRUE(MouseTakeWarp(x, y));
  EXPECT_EQ(x, 315);
  // Taking the request clears it, so the host moves its pointer once per request.
  EXPECT_FALSE(MouseTakeWarp(x, y));
}

TEST_F(PcTest, MouseResetCentresThePointerAndAsksTheHostToFollow) {
  // Narrow ranges come first, so that 320,100 lies outside them and can be reached only if the
  // reset restores the ranges too.
  Call(7, 2, 100);
  Call(8, 2, 50);
  MouseHostMotion(10, 20);
  Call(0);
  MouseRegisters r = Call(3);
  EXPECT_EQ(r.cx, 320) << "the middle of the reset range 0..639";
  EXPECT_EQ(r.dx, 100) << "the middle of the reset range 0..199";
  int x = 0, y = 0;
  ASSERT_TRUE(MouseTakeWarp(x, y)) << "the host pointer is moved to the driver's";
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 100);
  MouseHostMotion(700, 300);
  EXPECT_EQ(Call(3).cx, 639) << "the ranges are the reset ones again";
}

TEST_F(PcTest, MouseVisibilityCountAndButtons) {
  Call(0);
  EXPECT_EQ(MouseVisibility(), -1);
  // The count goes from -1 to -2 and back to -1. The two further shows would make 1, but it stops
  // at 0.
  Call(2);
  Call(1);
  EXPECT_EQ(MouseVisibility(), -1);  // a balanced hide and show leaves it hidden
  Call(1);
  Call(1);
  EXPECT_EQ(MouseVisibility(), 0);  // never above shown
  hl::SetButtons(3);
  EXPECT_EQ(Call(3).bx, 3);
}

// Waits for the timer's next tick, as a frame's wait does.
void NextTick() {
  // The clock is virtual: the repeated TimeHundredths calls are what move it on, so the loop would
  // not end on looks at the tick alone.
  const uint32_t tick = TimeOfDayTicks();
  while (TimeOfDayTicks() == tick) TimeHundredths();
}

// A press that was let go before a read is still reported if it is fresh, and then stays down for
// the rest of the tick of that first report. In "1 0 | ?1 ?1 | ?0" the tap is one tick old when
// read, so it counts; in "1 0 | | ?0" it is two ticks old and is dropped.
TEST_F(PcTest, APressReadsDownUntilTheTickOfItsFirstReportHasPassed) {
  struct Case {
    const char* name;
    // A number: the host's buttons change to it; ?n: a status read must give
    // buttons n; |: the next tick (a frame's wait).
    const char* steps;
  };
  const Case cases[] = {
      {"a tap between frames is seen by both reads of the next frame", "?0 ?0 | 1 0 ?1 ?1 | ?0 ?0"},
      {"the same for the right button", "?0 | 2 0 ?2 ?2 | ?0 ?0"},
      {"let go between the door read and the shot read", "1 ?1 0 ?1 | ?0"},
      {"a tap read in the next tick is held from its first report", "1 0 | ?1 ?1 | ?0"},
      {"a hold ends at its release once its tick has passed", "1 ?1 | ?1 | 0 ?0 ?0"},
      {"two taps between frames read as one press", "1 0 1 0 ?1 ?1 | ?0"},
      {"a tap of one button while the other is held", "2 ?2 | 3 2 ?3 ?3 | ?2 0 ?0"},
      {"a tap of each button", "1 0 2 0 ?3 | ?0"},
      {"a tap two ticks before the next read is never reported", "?0 | 1 0 | | ?0 ?0 | ?0"},
      {"a tap during a pause, many ticks without a read, is never reported", "?0 | 1 0 | | | | | | ?0 | ?0"},
      {"a right tap during a pause is never reported", "?0 | 2 0 | | | ?0"},
      {"a tap of each button while no frame reads", "1 0 | 2 0 | | ?0"},
      {"of two taps only the fresh one counts", "1 0 | | | 2 0 ?2 | ?0"},
      {"a press held through a pause reads down for its tick", "1 | | | ?1 0 ?1 | ?0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Call(0);
    hl::SetButtons(0);
    // Lets the tick pass, so that no press reported in the previous case is still held in this
    // one.
    NextTick();
    // Steps are split at blanks, so each needs a space around it. The bars count too in the step
    // number of a failure.
    std::istringstream steps(c.steps);
    std::string step;
    for (int n = 1; steps >> step; ++n) {
      if (step == "|") {
        NextTick();
      } else if (step[0] == '?') {
        EXPECT_EQ(Call(3).bx, std::stoi(step.substr(1))) << "step " << n;
      } else {
        hl::SetButtons(static_cast<uint16_t>(std::stoi(step)));
        // After "1 0" this gives 0 while function 3 may still report 1.
        EXPECT_EQ(MouseDriverButtons(), std::stoi(step)) << "the host's buttons themselves are not latched";
      }
    }
  }
}

TEST_F(PcTest, KeyBufferHoldsFifteenKeysAndDropsTheRest) {
  // The pushes for i = 0 to 14 succeed; the sixteenth returns false and leaves the stored keys as
  // they were.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(KeyBufferPush(static_cast<uint16_t>(0x1E00 | ('a' + i))), i < 15);
  EXPECT_EQ(KeyBufferCount(), 15);
  EXPECT_EQ(BiosReadKey() & 0xFF, 'a');
  EXPECT_TRUE(KeyBufferPush(0x4800));  // room again after a take
  BiosFlushKeys();
  EXPECT_FALSE(BiosKeyAvailable());
}

TEST_F(PcTest, HundredthsAdvanceInStepsOfFiveOrSixInABusyWait) {
  std::set<int> steps;
  int last = TimeHundredths();
  EXPECT_EQ(TimeHundredths(), last) << "a second look sees the same tick: it may end a wait of nothing";
  int64_t before = hl::NowNs();
  for (int i = 0; i < 200; ++i) {
    int now = TimeHundredths();
    // Adding 100 before the remainder handles the field's wrap: from 98 to 4 is (4 - 98 + 100) %
    // 100 = 6.
    steps.insert((now - last + 100) % 100);
    last = now;
  }
  EXPECT_EQ(steps, (std::set<int>{5, 6}));
  // Each read moved the virtual clock by one tick of 65536 / 1193182 s.
  EXPECT_NEAR(static_cast<double>(hl::NowNs() - before) / 200, 54925401.2, 1.0);
}

// A tick is about 5.4925 hundredths and the fraction is cut, not rounded: 18 ticks make 98.87,
// which gives 98.
TEST_F(PcTest, HundredthsFieldFollowsTheTimeOfDay) {
  EXPECT_EQ(HundredthsOfTicks(0), 0);
  EXPECT_EQ(HundredthsOfTicks(1), 5);
  EXPECT_EQ(HundredthsOfTicks(2), 10);
  EXPECT_EQ(HundredthsOfTicks(18), 98);
  EXPECT_EQ(HundredthsOfTicks(19), 4);  // 1.04 s: the field passed 99
}

TEST_F(PcTest, RandomIsTheClassicGenerator) {
  SetRandSeed(1);
  // seed 1 -> 134775814; 134775814 * 100 >> 32 = 3
  EXPECT_EQ(Random(100), 3);
  EXPECT_EQ(RandSeed(), 134775814u);
  SetRandSeed(0xFFFFFFFF);
  // The seed's step wraps at 32 bits before the product is widened to 64; widening earlier, or not
  // at all, would change the high half that becomes the result.
  EXPECT_EQ(Random(65535), 65535u * static_cast<uint64_t>(0xFFFFFFFFu * 134775813u + 1u) >> 32);
  for (int i = 0; i < 1000; ++i) EXPECT_LT(Random(3), 3);
  EXPECT_EQ(Random(0), 0);
}

TEST_F(PcTest, RandomizeTakesTheMachineSeed) {
  hl::Config seeded;
  seeded.seed = 1234;
  hl::Reset(seeded);
  Randomize();
  EXPECT_EQ(RandSeed(), 1234u);
  hl::Config late;
  // With no seed configured, the clock's tick count serves as the seed.
  late.startTicks = 5000;
  hl::Reset(late);
  Randomize();
  EXPECT_EQ(RandSeed(), 5000u);
}

TEST_F(PcTest, HeapErrorsEndTheProgramWithTheirCodes) {
  SetHeapLimit(100000);
  // A heap error ends the program, so the call runs inside hl::Run, which turns that end into an
  // outcome. The block stays held after the run.
  auto get = [](uint32_t size) { return hl::Run([size] { HeapGet(size); }); };
  EXPECT_EQ(get(64000).code, 0);
  EXPECT_EQ(HeapBlocksHeld(), 1u);
  // Only 36000 of the 100000 bytes are left after the first block.
  hl::Outcome over = get(64000);
  EXPECT_TRUE(over.exited);
  EXPECT_EQ(over.code, 203);
  EXPECT_EQ(over.message, "Runtime error 203: heap overflow");

  int local = 0;
  EXPECT_EQ(hl::Run([&] { HeapFree(&local, 4); }).code, 204);
  EXPECT_EQ(hl::Run([] { HeapFree(nullptr, 0); }).code, 0);
  void* block = HeapGet(10);
  // The refused call leaves the block held, so the free with the right size still works.
  EXPECT_EQ(hl::Run([&] { HeapFree(block, 11); }).code, 204);  // wrong size
  HeapFree(block, 10);
  EXPECT_EQ(HeapBlocksHeld(), 1u);
  hl::Reset();
  EXPECT_EQ(HeapBlocksHeld(), 0u);
}

TEST_F(PcTest, FilesOpenWithEitherSeparator) {
  auto dir = std::filesystem::temp_directory_path() / ("pg_pc_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "images");
  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // FileOpen looks.
  std::ofstream(dir / "images" / "a.obr", std::ios::binary) << "hello";
  hl::Config files;
  files.dataDir = dir.string();
  hl::Reset(files);
  for (const char* name : {"images\\a.obr", "images/a.obr"}) {
    FileHandle f = FileOpen(name);
    ASSERT_NE(f, NoFile) << name;
    EXPECT_EQ(FileSize(f), 5);
    char buf[8] = {};
    // From offset 3 of "hello" two bytes remain. Asking for 8 succeeds with a count of 2, and the
    // zeroed buffer ends the string.
    EXPECT_TRUE(FileSeek(f, 3));
    uint32_t got = 0;
    EXPECT_TRUE(FileRead(f, buf, 8, got));
    EXPECT_EQ(got, 2u);
    EXPECT_STREQ(buf, "lo");
    EXPECT_TRUE(FileRead(f, buf, 8, got)) << "the end of the file is no error";
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(FileClose(f));
  }
  EXPECT_EQ(FileOpen("images\\missing.obr"), NoFile);
  EXPECT_EQ(FileOpen("nodir\\a.obr"), NoFile);
  EXPECT_EQ(FileOpen("images"), NoFile) << "a directory is no file";
  // Neither the closed files nor the three failed opens leave a handle behind.
  EXPECT_EQ(OpenFileCount(), 0);
  EXPECT_FALSE(FileClose(42));
  // Starting from 7 shows that a failed read sets the count to 0 itself.
  uint32_t got = 7;
  EXPECT_FALSE(FileRead(42, nullptr, 1, got)) << "no read through a handle that is not open";
  EXPECT_EQ(got, 0u);

  // A bad sector at byte 3: reads before it deliver, a read that reaches it
  // fails, unlike the end of the file.
  FileBadSector("images/a.obr", 3);
  FileHandle f = FileOpen("images\\a.obr");
  ASSERT_NE(f, NoFile);
  char buf[8] = {};
  EXPECT_TRUE(FileRead(f, buf, 3, got));
  EXPECT_EQ(got, 3u);
  EXPECT_FALSE(FileRead(f, buf, 1, got));
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(FileClose(f));
  FileBadSector("", 0);
  f = FileOpen("images\\a.obr");
  EXPECT_TRUE(FileRead(f, buf, 8, got)) << "the disk mended";
  EXPECT_EQ(got, 5u);
  EXPECT_TRUE(FileClose(f));
  std::filesystem::remove_all(dir);
}

TEST_F(PcTest, ScheduledInputArrivesWhileTheProgramWaits) {
  hl::At(hl::MsToNs(500), [] { hl::PressKey(0x1C0D); });
  hl::At(hl::MsToNs(500), [] { hl::PressKey(0x0231); });  // same time: in the order given
  hl::Outcome out = hl::Run([] {
    EXPECT_EQ(BiosReadKey(), 0x1C0D);
    EXPECT_EQ(BiosReadKey(), 0x0231);
    EXPECT_EQ(hl::NowNs(), hl::MsToNs(500));
    BiosReadKey();  // nothing more will come
  });
  // The machine stopped the run because no event was left that could bring a key; exited is true
  // only when the program ends itself.
  EXPECT_FALSE(out.exited);
  EXPECT_EQ(out.message, "waiting for a key");
}

TEST_F(PcTest, TheClockKeepsCountingAfterHoursOfVirtualTime) {
  hl::At(hl::MsToNs(3 * 3600 * 1000), [] { hl::PressKey(0x1C0D); });
  hl::Outcome out = hl::Run([] {
    BiosReadKey();
    // 10800 s at 1193182 / 65536 ticks a second: 196630 ticks and a part.
    EXPECT_EQ(TimeOfDayTicks(), 786520u + 196630u);
    uint32_t before = TimeOfDayTicks();
    TimeHundredths();
    TimeHundredths();
    EXPECT_EQ(TimeOfDayTicks(), before) << "a second look may end a wait of nothing";
    TimeHundredths();  // a busy wait: the next tick
    EXPECT_EQ(TimeOfDayTicks(), before + 1);
  });
  EXPECT_TRUE(out.exited) << out.message;
}

TEST_F(PcTest, PollingTheMouseInALoopWaitsForTheNextEvent) {
  hl::At(hl::MsToNs(2000), [] { hl::SetButtons(1); });
  hl::Outcome out = hl::Run([] {
    // Virtual time must jump to the scheduled press, or this empty loop would never end.
    while (Call(3).bx == 0) {
    }
    Halt(0);
  });
  EXPECT_TRUE(out.exited);
  EXPECT_EQ(out.ns, hl::MsToNs(2000));
}

TEST_F(PcTest, PagesAreShownAtTheDisplayRefresh) {
  std::vector<int64_t> times;
  hl::OnPageShown([&] { times.push_back(hl::NowNs()); });
  hl::Run([] {
    for (int i = 0; i < 71; ++i) WaitRefresh();
  });
  ASSERT_EQ(times.size(), 71u);
  EXPECT_EQ(hl::PagesShown(), 71u);
  EXPECT_EQ(times[0], 0);
  // The first page is shown at 0, so the 71st comes 70 intervals later. Adding up a rounded
  // 14285714 ns would give only 999999980.
  EXPECT_EQ(times[70], 1000000000);  // 70 refreshes a second
}

TEST_F(PcTest, TimeLimitStopsTheRun) {
  hl::Config limited;
  limited.untilNs = hl::MsToNs(1000);
  hl::Reset(limited);
  hl::Outcome out = hl::Run([] {
    for (;;) TimeHundredths();
  });
  EXPECT_FALSE(out.exited);
  EXPECT_EQ(out.message, "time limit");
  // The last clock read may step past the limit by up to one tick, rounded up here to 54925402 ns.
  EXPECT_LE(out.ns, hl::MsToNs(1000) + 54925402);
}

TEST_F(PcTest, RunErrorCarriesItsCause) {
  hl::Outcome out = hl::Run([] { RunError(2, "file not found: fonts\\vorla.fn"); });
  EXPECT_EQ(out.code, 2);
  EXPECT_EQ(out.message, "Runtime error 2: file not found: fonts\\vorla.fn");
}

}  // namespace
