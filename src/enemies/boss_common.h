// What the boss routines have in common: the bounded lift out of the floor,
// the shock wave pair, the heavy landing of the arm bosses and twins, their
// sweep of aimed bullets, the row of falling bullets, and a hurting point.
// Each is written once here; the order of its calls (and so of its random
// draws) is behaviour.
#pragma once

// Lifts a body out of the floor: while MapIsSolid(x, *y + foot), *y -= 1.
// False when the point was free already. A column solid up to the map's
// edge could never free it: then *y stays where it was (and the answer is
// still true, the caller goes on as after a lift).
bool BossLiftOutOfFloor(int x, int* y, int foot);

// One shock wave at (x, y) on the floor, running toward dir (-1 left, +1
// right), with the beam flash above it. The slot, or -1 when the table is
// full (then nothing is written).
int ShockwaveSpawn(int x, int y, int dir);

// The heavy landing of the arm boss, arm brute and twins (body probe 84 px
// below the centre). On a floor: lift, 30 frames of shake, sound 2, the
// landing voice the first time (near the screen), debris rain, sparks and
// debris at the feet, *vy = 0, and true: the caller moves on to its next
// state with t = 0 (vx is kept). In the air: gravity (vy += 1) on its tick
// while the point below the probe is free, and false.
bool BossHeavyLanding(int slot, int x, int* y, int* vy, bool gravityTick);

// One of the sweeps of aimed bullets: every `every`-th frame while t < 280 a
// bullet at 12 px per frame whose angle swings as 192 x sin(t x pi x k / 512)
// around `base` (turned the other way when `sign` is -1), from the gun at
// (x + gunDx, y - 24); the drawing's jitter every frame. When t > 360 the
// sweep is over: the arm columns are reset and the result is true (the
// caller sets t = 0 and its next state).
struct SweepShape {
  int k;      // speed of the swing
  int every;  // a bullet every n-th frame
  int gunDx;  // gun point beside the centre
  int base;   // the angle the swing is about
  int sign;   // +1: base + S, -1: base - S
};
bool BossSweep(int slot, int x, int y, int t, const SweepShape& shape);

// Three bullets dropped straight down at 16 px per frame from 32 px left of
// x to 32 px right, 80 px below y; one shot sound.
void BossBulletRow(int x, int y);

// When the player's hurt box overlaps the square of half-size r around the
// point: she turns to face it (the knock-back sends her away) and takes the
// damage. True when it hit.
bool BossHurtPlayerAt(int x, int y, int r, int damage);
