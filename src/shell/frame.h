// Frame pacing and the end of every frame.
#pragma once

#include <cstdint>

struct FramePacingT {
  int32_t lastFlipMs;
  int32_t fpsWindowStartMs;
  int32_t nowMs;
  int32_t fpsFrames;
  int32_t fps100;
  int32_t totalFrames;
  int32_t lateFrames;
  int32_t lastFrameMs;
  int32_t parityCounter;
  int32_t skipParity;
};
extern FramePacingT FramePacing;

bool SkipDrawThisFrame();
void WaitFrame(int ms);
void FrameStatsReset();
int FpsTick();
void EndFrame();

// Called at the end of every EndFrame: how the headless runner and the tests
// count the frames of nested screens. Null in the game.
extern void (*endFrameObserver)();
