// The kit core over the headless host: window life, pump, clock and waits.
#include <gtest/gtest.h>

#include "platform/kit.h"
#include "platform/winapi.h"
#include "support/headless_fixture.h"

namespace {

using KitCore = HeadlessTest;

// KitPresent snaps the host clock to a sixtieth-of-a-second boundary. The check recomputes the
// boundary index k as floor(t*60/1'000'000) and requires t to be that boundary's microsecond count
// rounded up. For example, k = 1 gives (1'000'000 + 59) / 60 = 16667.
TEST_F(KitCore, PresentAndVBlankAdvanceTheClockToTheNextSixtiethOfASecond) {
  InitKit();
  for (int i = 0; i < 5; ++i) {
    KitPresent();
    const uint64_t t = host->nowMicros();
    // Exactly on a boundary: the boundary's micro count rounded up.
    const uint64_t k = t * 60 / 1'000'000;
    // Worked: for t = 33334, k = 2 and (2'000'000 + 59) / 60 = 33334, so t passes; a t of 33340
    // would give k = 2 and fail.
    EXPECT_EQ((k * 1'000'000 + 59) / 60, t);
  }
  const uint64_t before = host->nowMicros();
  KitWaitVBlank(2);
  // Two sixtieths are 33'333 microseconds, so the window allows just a little slack above two
  // whole frames.
  EXPECT_GE(host->nowMicros() - before, 33'000u);
  EXPECT_LE(host->nowMicros() - before, 33'400u);
  // The five presents come from the loop alone: KitWaitVBlank(2) adds no present and counts as two
  // vblank waits, not one.
  EXPECT_EQ(host->presents(), 5);
  EXPECT_EQ(host->vblankWaits(), 2);
}

TEST_F(KitCore, ClockIsNeverZeroOrNegativeAndTicksInMilliseconds) {
  EXPECT_GT(KitMillis(0), 0);
  InitKit();
  const int a = KitMillis(0);
  host->sleepMicros(25'000);
  // Casting both reads to unsigned keeps the difference right even if the millisecond count wraps
  // between them; the headless sleep advances the clock by exactly 25 ms.
  EXPECT_EQ(static_cast<uint32_t>(KitMillis(0)) - static_cast<uint32_t>(a), 25u);
  EXPECT_GT(KitMillis(0), 0);
}

TEST_F(KitCore, AClosedWindowIsStickyAndEndsEveryWait) {
  InitKit();
  EXPECT_EQ(KitProcessMessages(), 0);
  host->requestClose();
  EXPECT_EQ(KitProcessMessages(), -1);
  EXPECT_EQ(KitProcessMessages(), -1);  // and on every later call

  const uint64_t t0 = host->nowMicros();
  // After a close, neither wait spends its length: 10 s of waiting would push the clock far past
  // 20 ms, and no vblank wait reaches the host.
  KitWaitMillis(10'000);  // returns at once
  KitWaitVBlank(2);
  EXPECT_LT(host->nowMicros() - t0, 20'000u);
  EXPECT_EQ(host->vblankWaits(), 0);
  EXPECT_EQ(KitProcessMessages(), -1);
}

TEST_F(KitCore, WaitMillisWaitsAndNoticesACloseInTheMiddle) {
  InitKit();
  const int a = KitMillis(0);
  KitWaitMillis(160);
  const uint32_t waited = static_cast<uint32_t>(KitMillis(0)) - static_cast<uint32_t>(a);
  // The wait may overshoot by at most 2 ms, and with no close it leaves the next pump returning 0.
  EXPECT_GE(waited, 160u);
  EXPECT_LE(waited, 162u);
  EXPECT_EQ(KitProcessMessages(), 0);
}

TEST_F(KitCore, AnInactiveWindowPausesInsideTheMessagePump) {
  InitKit();
  // The next five host pumps report an inactive window; KitProcessMessages keeps pumping inside
  // one call until focus returns, which is six pumps in all.
  host->loseFocusForPumps(5);
  const int pumpsBefore = host->pumps();
  const uint64_t t0 = host->nowMicros();
  EXPECT_EQ(KitProcessMessages(), 0);
  EXPECT_EQ(host->pumps() - pumpsBefore, 6);  // five inactive, then active again
  // The paused pumps let time pass: at least 50 ms over the five inactive ones.
  EXPECT_GE(host->nowMicros() - t0, 50'000u);
  // Closing while paused ends the pause with -1.
  host->loseFocusForPumps(1000);
  host->requestClose();
  EXPECT_EQ(KitProcessMessages(), -1);
}

TEST_F(KitCore, FullScreenFailureIsRetriedInAWindowAndAFailedInitUndoesItself) {
  KitSetScreenMode(640, 480, 16, -1);
  ChangeWindowMode(0);
  // Only the first open fails, which is the full-screen one; KitInit retries windowed and keeps
  // the requested 16 bits.
  host->failVideoOpens(1);
  ASSERT_EQ(KitInit(), 0);
  EXPECT_TRUE(host->videoOpen());
  EXPECT_TRUE(host->videoSettings().windowed);
  EXPECT_EQ(host->videoSettings().colourBits, 16);
  EXPECT_EQ(KitMainWindow(), 1);
  KitEnd();
  EXPECT_FALSE(host->videoOpen());

  // With two failures the windowed retry fails as well, and KitInit leaves neither an open video
  // nor a main window behind.
  host->failVideoOpens(2);
  EXPECT_EQ(KitInit(), -1);
  EXPECT_FALSE(host->videoOpen());
  EXPECT_EQ(KitMainWindow(), 0);
}

TEST_F(KitCore, SettingsRecordedBeforeInitReachTheWindow) {
  KitSetScreenMode(640, 480, 24, -1);  // no such mode: falls back to 16 bits
  ChangeWindowMode(1);
  KitSetWindowTitle("Velmora");
  ASSERT_EQ(KitInit(), 0);
  EXPECT_EQ(host->videoSettings().colourBits, 16);
  EXPECT_EQ(host->videoSettings().title, "Velmora");
  EXPECT_TRUE(host->videoSettings().vsync);  // turned on whatever was asked
}

TEST_F(KitCore, InputIsTheSnapshotOfTheLastPump) {
  InitKit();
  kit::InputState s;
  s.keyboard = 0x10;
  s.pads[0] = 0x04;
  s.pads[1] = 0x20;
  s.mouseX = 12;
  s.mouseY = 34;
  s.mouseButtons = 3;
  host->setInput(s);
  EXPECT_EQ(KitReadInput(KIT_INPUT_KEYBOARD_PAD1), 0);  // nothing pumped yet
  KitProcessMessages();
  // Keyboard and pad 1 are read together as one value: 0x10 | 0x04 = 0x14.
  EXPECT_EQ(KitReadInput(KIT_INPUT_KEYBOARD_PAD1), 0x14);
  EXPECT_EQ(KitReadInput(KIT_INPUT_PAD2), 0x20);
  EXPECT_EQ(KitReadInput(KIT_INPUT_PAD3), 0);
  // A reading number the kit does not know gives 0.
  EXPECT_EQ(KitReadInput(7), 0);
  int x = 0, y = 0;
  // Either pointer may be null; only the other one is written.
  KitMousePosition(&x, nullptr);
  KitMousePosition(nullptr, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  EXPECT_EQ(KitMouseButtons(), 3);
}

TEST_F(KitCore, MessageBoxesAndTheRestartGoThroughTheHost) {
  host->queueAnswer(kit::MessageAnswer::Yes);
  EXPECT_EQ(MessageBoxA(0, "q", "c", MB_YESNOCANCEL), IDYES);
  EXPECT_EQ(MessageBoxA(0, "q", "c", MB_YESNOCANCEL), IDNO);  // default answer
  EXPECT_EQ(MessageBoxA(0, "e", "c", MB_OK), IDOK);
  ASSERT_EQ(host->boxes().size(), 3u);
  // InitKit was not called here, so the first box is recorded with no parent window.
  EXPECT_FALSE(host->boxes()[0].hadWindow);

  EXPECT_EQ(WinExec("/bin/sh -c true", SW_SHOWNORMAL), 0);  // only the game itself
  EXPECT_FALSE(host->relaunchRequested());
  // A positive result above 31 is what WinExec callers take as success; only this command sets the
  // relaunch request.
  EXPECT_GT(WinExec("tolbrisk.exe", SW_SHOWNORMAL), 31);
  EXPECT_TRUE(host->relaunchRequested());
}

}  // namespace
