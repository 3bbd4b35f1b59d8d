#include "shell/maths.h"

#include <cmath>

#include "platform/kit.h"

const int32_t GemThresholdTable[10] = {0, 0, 0, 50, 200, 500, 1000, 2000, 5000, 99999999};

int RandSpread(int n) {
  // 2n and the subtraction wrap like the 32-bit arithmetic they stand for.
  const int r = KitRandom(static_cast<int>(2u * static_cast<uint32_t>(n)));
  return static_cast<int>(static_cast<uint32_t>(r) - static_cast<uint32_t>(n));
}

int RandSign() { return KitRandom(1) == 1 ? 1 : -1; }

int DistSq(int x1, int y1, int x2, int y2) {
  // 32-bit arithmetic that wraps instead of overflowing.
  const uint32_t dx = static_cast<uint32_t>(x1) - static_cast<uint32_t>(x2);
  const uint32_t dy = static_cast<uint32_t>(y1) - static_cast<uint32_t>(y2);
  return static_cast<int>(dx * dx + dy * dy);
}

int AngleTo(int x1, int y1, int x2, int y2) {
  const double dx = static_cast<double>(x2) - static_cast<double>(x1);
  const double dy = static_cast<double>(y2) - static_cast<double>(y1);
  // The angle is kept in single precision before it is scaled: with pi also
  // in single precision, the four axis directions come out as exact steps
  // (straight down is 256, not 255.99999).
  const float a = static_cast<float>(std::atan2(dy, dx));
  const int v = static_cast<int>(static_cast<double>(a) * 512.0 / PI_F);
  return (v + 1024) % 1024;
}

int PingPongFrame(int t, int ticksPerFrame) {
  if (ticksPerFrame == 0) return 0;
  int f = (t / ticksPerFrame) % 4;
  if (f > 2) f = 1;
  return f;
}

int UnlockTier(int gems) {
  int i = 0;
  while (i < 9 && gems >= GemThresholdTable[i]) ++i;
  return i;
}

int AngleCos(int angle, int speed) {
  return static_cast<int>(std::cos(static_cast<double>(angle) * PI_F / 512.0) * speed);
}

int AngleSin(int angle, int speed) {
  return static_cast<int>(std::sin(static_cast<double>(angle) * PI_F / 512.0) * speed);
}

int StepTowardZero(int v) {
  if (v > 0) return v - 1;
  if (v < 0) return v + 1;
  return 0;
}
