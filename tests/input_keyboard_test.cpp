// Keys, flushing and the waits on keys and buttons.
#include <gtest/gtest.h>

#include "host/headless/headless.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "pc/keyboard.h"
#include "pc/pc_keys.h"
#include "support/headless_fixture.h"

namespace {

namespace hl = platform::headless;

// Drives the keyboard calls with scripted key presses and button changes, on a headless clock that
// moves on only while the program waits. Keys go into the BIOS buffer, and TakeKey draws them out
// one byte at a time. A key without a character takes two calls, and its second byte is held
// outside the buffer in between. That held byte is shared state, so set-up clears it along with
// the mouse.
class KeyboardTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ForgetHeldKey();
    MouseReset();
  }
};

constexpr uint16_t KeyA = platform::KeyOfChar('a');
using platform::KeyEnter;
using platform::KeyEscape;
using platform::KeyUp;  // no character code
constexpr uint16_t KeyF1 = platform::KeyF(1);

TEST_F(KeyboardTest, PlainKeys) {
  EXPECT_FALSE(KeyWaiting());
  hl::PressKey(KeyA);
  hl::PressKey(KeyEnter);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(TakeKey(), 'a');
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(TakeKey(), 13);
  EXPECT_FALSE(KeyWaiting());
}

// Up is 0x4800: its low byte 0 comes first, then the high byte 0x48, and only then the Escape
// typed after it.
TEST_F(KeyboardTest, ExtendedKeyGivesZeroThenItsScanCode) {
  hl::PressKey(KeyUp);
  hl::PressKey(KeyEscape);
  EXPECT_EQ(TakeKey(), 0);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(platform::KeyBufferCount(), 1) << "the scan code is held back, not left in the buffer";
  EXPECT_EQ(TakeKey(), 0x48);
  EXPECT_EQ(TakeKey(), 27);
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyboardTest, HeldBackCodeIsWaitingEvenWithAnEmptyBuffer) {
  hl::PressKey(KeyF1);
  EXPECT_EQ(TakeKey(), 0);
  EXPECT_EQ(platform::KeyBufferCount(), 0);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(TakeKey(), 0x3B);
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyboardTest, FlushDiscardsTypedKeysButKeepsTheHeldBackCode) {
  hl::PressKey(KeyA);
  hl::PressKey(KeyA);
  FlushKeyboard();
  EXPECT_FALSE(KeyWaiting());
  hl::PressKey(KeyUp);
  hl::PressKey(KeyA);
  EXPECT_EQ(TakeKey(), 0);
  // The A still in the buffer goes, but the second half of Up must stay, or a caller that has
  // already read the 0 would take the next key for a scan code.
  FlushKeyboard();
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(TakeKey(), 0x48);
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyboardTest, KeyIfPressed) {
  EXPECT_EQ(KeyIfPressed(), 0);
  EXPECT_EQ(hl::NowNs(), 0) << "it does not wait";
  hl::PressKey(KeyA);
  hl::PressKey(KeyF1);
  hl::PressKey(KeyEscape);
  EXPECT_EQ(KeyIfPressed(), 'a');
  EXPECT_EQ(KeyIfPressed(), 0);  // extended key: 0 first
  EXPECT_EQ(KeyIfPressed(), 0x3B);
  EXPECT_EQ(KeyIfPressed(), 27);
  EXPECT_EQ(KeyIfPressed(), 0);
}

TEST_F(KeyboardTest, TakeKeyWaitsForAKey) {
  // The key is scheduled before the blocking call, since nothing else could end the wait. The
  // clock then stands exactly at the press.
  hl::At(hl::MsToNs(500), [] { hl::PressKey(KeyEscape); });
  EXPECT_EQ(TakeKey(), 27);
  EXPECT_EQ(hl::NowNs(), hl::MsToNs(500));
}

TEST_F(KeyboardTest, TakeKeyWithNothingComingStopsTheMachine) {
  // With no key and no event scheduled the wait can never end, so Run comes back without the
  // program having exited.
  auto out = hl::Run([] { TakeKey(); });
  EXPECT_FALSE(out.exited);
}

TEST_F(KeyboardTest, WaitButtonsUp) {
  WaitButtonsUp();  // returns at once
  EXPECT_EQ(hl::NowNs(), 0);
  hl::SetButtons(1);
  // The release has to be scheduled first, because WaitButtonsUp does not return while a button is
  // down.
  hl::At(hl::MsToNs(300), [] { hl::SetButtons(0); });
  WaitButtonsUp();
  EXPECT_EQ(hl::NowNs(), hl::MsToNs(300));
  EXPECT_EQ(MouseButtons(), 0);
}

TEST_F(KeyboardTest, WaitKeyOrClickReturnsOnAButton) {
  hl::At(hl::MsToNs(200), [] { hl::SetButtons(2); });
  WaitKeyOrClick();
  EXPECT_EQ(hl::NowNs(), hl::MsToNs(200));
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeyboardTest, WaitKeyOrClickLeavesTheKeyWaiting) {
  hl::At(hl::MsToNs(250), [] { hl::PressKey(KeyA); });
  WaitKeyOrClick();
  EXPECT_EQ(hl::NowNs(), hl::MsToNs(250));
  // The wait only looks at the key; the caller still has to take it.
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(TakeKey(), 'a');
}

TEST_F(KeyboardTest, WaitKeyOrClickReturnsAtOnceOnAHeldBackCode) {
  hl::PressKey(KeyUp);
  EXPECT_EQ(TakeKey(), 0);
  // The buffer is empty here, so the held-back 0x48 alone ends the wait, and no time passes.
  WaitKeyOrClick();
  EXPECT_EQ(hl::NowNs(), 0);
  EXPECT_EQ(TakeKey(), 0x48);
}

}  // namespace
