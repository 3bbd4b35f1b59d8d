// Small helpers over the shared random generator, and integer and angle helpers.
#pragma once

#include <cstdint>

// pi as the single-precision value, widened: every angle conversion uses it.
constexpr double PI_F = static_cast<double>(3.1415927f);

extern const int32_t GemThresholdTable[10];

int RandSpread(int n);  // -n..n, one draw
int RandSign();         // +1 or -1, one draw
int DistSq(int x1, int y1, int x2, int y2);
int AngleTo(int x1, int y1, int x2, int y2);  // 0..1023
int PingPongFrame(int t, int ticksPerFrame);  // 0, 1, 2, 1, ...
int UnlockTier(int gems);                     // 0..9
// A speed one step nearer to 0 (+1 when negative, -1 when positive): the
// friction and braking of the player and the enemies.
int StepTowardZero(int v);

// Truncating conversions of an angle in 1024 steps (times a speed) to a
// velocity component, the way every effect and bullet derives it.
int AngleCos(int angle, int speed);
int AngleSin(int angle, int speed);
