// Frame pacing: what each frame presents or waits for, the 16/16/17 ms timer
// steps, the meter's measurement and the 30 fps parity.
#include "shell/frame.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/kit.h"
#include "shell/save.h"
#include "support/headless_fixture.h"

namespace {

class FramePacingTest : public HeadlessTest {
 protected:
  void Configure(int frameRate, int frameControl, int screenMode) {
    std::memset(saveRecord, 0, sizeof saveRecord);
    saveRecord[SLOT_FRAME_RATE] = frameRate;
    saveRecord[SLOT_FRAME_CONTROL] = frameControl;
    saveRecord[SLOT_SCREEN_MODE] = screenMode;
    InitKit();
    FramePacing = FramePacingT{};
    FrameStatsReset();
  }
};

TEST_F(FramePacingTest, WhatEachFrameEndPresentsOrWaitsFor) {
  struct Case {
    const char* name;
    int frameRate, frameControl, screenMode;
    int presents, vblankWaits;  // after 10 frame ends
  };
  const Case cases[] = {
      {"60fps vsync window", 0, 0, 1, 10, 0},
      {"60fps vsync full screen", 0, 0, 0, 10, 0},
      {"30fps vsync window: skipped frames wait one blank", 1, 0, 1, 5, 5},
      {"30fps vsync full screen: skipped frames wait two blanks", 1, 0, 0, 5, 10},
      {"30fps timer: every frame presents", 1, 1, 1, 10, 0},
      {"60fps timer", 0, 1, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Configure(c.frameRate, c.frameControl, c.screenMode);
    for (int i = 0; i < 10; ++i) {
      // A map starts on a drawn frame, then the parity alternates.
      EXPECT_EQ(SkipDrawThisFrame(), c.frameRate == 1 && i % 2 == 1) << "frame " << i;
      EndFrame();
    }
    EXPECT_EQ(host->presents(), c.presents);
    EXPECT_EQ(host->vblankWaits(), c.vblankWaits);
    EXPECT_EQ(FramePacing.parityCounter, 10);
    // The meter counts drawn frames only.
    EXPECT_EQ(FramePacing.totalFrames, c.frameRate == 1 ? 5 : 10);
  }
}

TEST_F(FramePacingTest, TimerControlTakesTheSeventeenMillisecondStepOnEveryThirdDrawnFrame) {
  Configure(0, 1, 1);
  // Each spin of the busy wait moves the virtual clock 1 ms; a frame that
  // starts right after a present spins ms - 1 times.
  FramePacing.lastFlipMs = KitMillis(0);
  for (int frame = 0; frame < 62; ++frame) {
    const int spinsBefore = host->spinHints();
    EndFrame();
    const int spins = host->spinHints() - spinsBefore;
    // FpsTick ran before the wait, so fpsFrames is this frame's count.
    const int counted = frame + 1 < 60 ? frame + 1 : frame + 1 - 60;
    EXPECT_EQ(spins, counted % 3 == 2 ? 16 : 15) << "frame " << frame;
  }
}

TEST_F(FramePacingTest, TimerControlPacesSixtyFramesPerSecondOnTheClock) {
  Configure(0, 1, 1);
  const int start = KitMillis(0);
  for (int i = 0; i < 120; ++i) EndFrame();
  const uint32_t elapsed = static_cast<uint32_t>(KitMillis(0)) - static_cast<uint32_t>(start);
  EXPECT_GE(elapsed, 1990u);
  EXPECT_LE(elapsed, 2010u);
  EXPECT_GE(FramePacing.fps100, 5980);
  EXPECT_LE(FramePacing.fps100, 6020);
  EXPECT_EQ(FramePacing.lateFrames, 0);
}

TEST_F(FramePacingTest, MeterReadsZeroAfterAResetAndMeasuresAFullWindow) {
  Configure(0, 0, 1);
  for (int i = 0; i < 59; ++i) {
    EndFrame();
    EXPECT_EQ(FramePacing.fps100, 0);
  }
  EndFrame();
  // The first window starts at the reset, between two blanks, so it reads a
  // little high; the second is a whole second of blanks.
  EXPECT_GT(FramePacing.fps100, 5980);
  EXPECT_EQ(FramePacing.fpsFrames, 0);
  for (int i = 0; i < 60; ++i) EndFrame();
  EXPECT_GE(FramePacing.fps100, 5980);
  EXPECT_LE(FramePacing.fps100, 6020);
}

TEST_F(FramePacingTest, FpsTickKeepsTheOldValueWhenNoTimePassedAndCountsLateFrames) {
  Configure(0, 0, 1);
  FramePacing.fps100 = 4321;
  FramePacing.fpsFrames = 59;
  FramePacing.fpsWindowStartMs = KitMillis(0);
  EXPECT_EQ(FpsTick(), 4321);  // no division by a zero span
  EXPECT_EQ(FramePacing.fpsFrames, 0);

  FramePacing.lastFrameMs = KitMillis(0);
  host->sleepMicros(18'000);
  FpsTick();
  EXPECT_EQ(FramePacing.lateFrames, 0);  // 18 ms is on time
  host->sleepMicros(19'000);
  FpsTick();
  EXPECT_EQ(FramePacing.lateFrames, 1);
  saveRecord[SLOT_FRAME_RATE] = 1;  // 30 fps: up to 36 ms is on time
  host->sleepMicros(36'000);
  FpsTick();
  EXPECT_EQ(FramePacing.lateFrames, 1);
}

TEST_F(FramePacingTest, TimerWaitEndsWhenTheClockJumpedPastIt) {
  Configure(0, 1, 1);
  // A last flip "in the future" (a clock that jumped back) must not spin for
  // ever: the unsigned difference is huge, which counts as done.
  FramePacing.lastFlipMs = KitMillis(0) + 1000;
  const int spinsBefore = host->spinHints();
  WaitFrame(16);
  EXPECT_EQ(host->spinHints(), spinsBefore);
  EXPECT_EQ(host->presents(), 1);
}

}  // namespace
