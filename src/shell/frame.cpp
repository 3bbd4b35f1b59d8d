// The end of every frame: the frame-rate meter, one step of the music fades,
// the pacing wait and the present, and the parity of the 30 fps mode.
#include "shell/frame.h"

#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/save.h"
#include "shell/sound.h"

FramePacingT FramePacing;
void (*endFrameObserver)() = nullptr;

namespace {

// The meter's decimal point: a 48x16 sprite whose left cell falls between the
// second and third digit.
constexpr int kMeterPointSprite = 8;

// Milliseconds from b to a on a clock that may wrap.
uint32_t Elapsed(int32_t a, int32_t b) { return static_cast<uint32_t>(a) - static_cast<uint32_t>(b); }

}  // namespace

bool SkipDrawThisFrame() {
  return saveRecord[SLOT_FRAME_RATE] >= 1 && FramePacing.skipParity >= 1;
}

void WaitFrame(int ms) {
  if (saveRecord[SLOT_FRAME_CONTROL] == 1) {
    // Timer control spins on the clock (1 ms precision, no sleeping). An
    // elapsed time beyond the wait, as after a clock jump, counts as done.
    const uint32_t wait = static_cast<uint32_t>(ms - 1);
    while (Elapsed(KitMillis(0), FramePacing.lastFlipMs) < wait) KitSpinHint();
    KitPresent();
  } else if (SkipDrawThisFrame()) {
    KitWaitVBlank(saveRecord[SLOT_SCREEN_MODE] < 1 ? 2 : 1);
  } else {
    KitPresent();
  }
  FramePacing.lastFlipMs = KitMillis(0);
}

void FrameStatsReset() {
  const int32_t now = KitMillis(0);
  FramePacing.fpsWindowStartMs = now;
  FramePacing.lastFrameMs = now;
  FramePacing.fpsFrames = 0;
  FramePacing.fps100 = 0;
  FramePacing.totalFrames = 0;
  FramePacing.lateFrames = 0;
  FramePacing.parityCounter = 0;
  FramePacing.skipParity = 0;
}

int FpsTick() {
  FramePacing.fpsFrames += 1;
  const int32_t now = KitMillis(0);
  FramePacing.nowMs = now;
  if (FramePacing.fpsFrames > 59) {
    const uint32_t span = Elapsed(now, FramePacing.fpsWindowStartMs);
    // No time passed (a frozen clock): keep the last reading rather than
    // divide by zero.
    if (span > 0) FramePacing.fps100 = static_cast<int32_t>(6000.0 / (span / 1000.0));
    FramePacing.fpsFrames = 0;
    FramePacing.fpsWindowStartMs = now;
  }
  FramePacing.totalFrames += 1;
  const uint32_t late = saveRecord[SLOT_FRAME_RATE] > 0 ? 36 : 18;
  if (Elapsed(now, FramePacing.lastFrameMs) > late) FramePacing.lateFrames += 1;
  FramePacing.lastFrameMs = now;
  return FramePacing.fps100;
}

void EndFrame() {
  if (!SkipDrawThisFrame()) {
    SetBlend(BLEND_NONE, 255);
    KitSetTint(255, 255, 127);
    DrawNumber(560, 464, FpsTick(), 4, true);
    DrawSprite(583, 464, kMeterPointSprite);
    ResetTint();
    MusicFadeTick();
  }
  WaitFrame(FramePacing.fpsFrames % 3 == 2 ? 17 : 16);
  FramePacing.parityCounter += 1;
  FramePacing.skipParity = FramePacing.parityCounter & 1;
  if (endFrameObserver) endFrameObserver();
}
