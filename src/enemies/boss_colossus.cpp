// The colossus: a giant walking machine that jumps in, then waits, streams
// bullets from its cannon mouth and walks left in three rounds, and sends a
// shock wave each way along the floor at every landing. Its two limbs have
// positions of their own (top-left of their pictures, map pixels: the left
// in boxW/boxH, the right in work1/work2) that step after the body while it
// walks.
//
// And the shock wave it (and the guard boss) sends: a point on the floor that
// speeds up along it, follows it down any drop and ends at a wall.
#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "enemies/boss_common.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "shell/maths.h"
#include "shell/sound.h"

namespace {

constexpr int SE_THUD = 2;
constexpr int SE_JUMP = 3;
constexpr int SE_WAVE = 4;
constexpr int SE_SHOT = 10;
constexpr int SE_STEP = 12;
constexpr int SE_WALK = 13;
constexpr int SE_WAIT = 14;

constexpr int ST_START = 0;
constexpr int ST_AIR = 10;

// The limbs' rest places beside the centre, and how far they may trail.
constexpr int LEFT_REST = -128;
constexpr int RIGHT_REST = 32;
constexpr int LIMB_RISE = 16;  // rest height above the centre
constexpr int FEET = 158;      // the body's lowest free pixel below the centre

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

int Difficulty() { return PlayerGet(OC_DIFFICULTY); }

// One pixel toward a target.
int StepToward(int v, int target) {
  if (v < target) return v + 1;
  if (v > target) return v - 1;
  return v;
}

// One pixel toward a range when outside it.
int StepIntoRange(int v, int lo, int hi) {
  if (v < lo) return v + 1;
  if (v > hi) return v - 1;
  return v;
}

struct Limbs {
  int lx, ly, rx, ry;
};

Limbs LoadLimbs(int slot) {
  return {Col(OC_BOX_W, slot), Col(OC_BOX_H, slot), Col(OC_WORK1, slot), Col(OC_WORK2, slot)};
}

void StoreLimbs(int slot, const Limbs& l) {
  Col(OC_BOX_W, slot) = l.lx;
  Col(OC_BOX_H, slot) = l.ly;
  Col(OC_WORK1, slot) = l.rx;
  Col(OC_WORK2, slot) = l.ry;
}

// The limbs follow the body: while walking they step in turn by the boss's
// age (the stepping one lifts 2 px a frame and swings toward its rest place,
// the other settles toward the ground line m); otherwise both return to
// their rest places and height.
void LimbStep(Limbs* l, int next, int age, int x, int m) {
  const int leftRest = WrapAdd(x, LEFT_REST);
  const int rightRest = WrapAdd(x, RIGHT_REST);
  if (next == 3 || next == 6 || next == 9) {
    const bool leftSteps = age % 32 < 16;
    int* sx = leftSteps ? &l->lx : &l->rx;
    int* sy = leftSteps ? &l->ly : &l->ry;
    int* oy = leftSteps ? &l->ry : &l->ly;
    const int rest = leftSteps ? leftRest : rightRest;
    for (int i = 0; i < 8; ++i) *sx = StepToward(*sx, rest);
    *sy = WrapSub(*sy, 2);
    for (int i = 0; i < 4; ++i) {
      if (*oy < m) *oy += 1;
    }
    if (age % 16 == 0) {
      PlayEffect(SE_STEP);
      MapSetField(MF_SHAKE_FRAMES, 3);
    }
    return;
  }
  for (int i = 0; i < 8; ++i) {
    l->lx = StepToward(l->lx, leftRest);
    l->rx = StepToward(l->rx, rightRest);
  }
  for (int i = 0; i < 4; ++i) {
    l->ly = StepToward(l->ly, m);
    l->ry = StepToward(l->ry, m);
  }
}

// A limb never trails more than 64 px from its rest place: 8 px a frame.
void LimbClamp(Limbs* l, int x) {
  for (int i = 0; i < 8; ++i) {
    l->lx = StepIntoRange(l->lx, WrapSub(x, 192), WrapSub(x, 64));
    l->rx = StepIntoRange(l->rx, WrapSub(x, 32), WrapAdd(x, 96));
  }
}

// The stream from the cannon mouth, 160 px left of the centre and by px
// below the centre's height: leftward at t/4 px a frame (KNIGHTMARE's
// walking shots at t/3), lobbed up at 3.
void StreamBullet(int x, int by, int vx, int graphic, int flags) {
  BulletSpawn(WrapSub(x, 160), by, vx, -3, 1, graphic, 320, flags);
  PlayEffect(SE_SHOT);
}

// The landing: lifted onto the floor, the limbs set down, rubble, a shock
// wave each way and the shake; with the player on its right it takes off
// again at once. Returns the next state; t is reset here for that take-off.
int Landing(int x, int* y, int* vx, int* vy, int* t, Limbs* l) {
  BossLiftOutOfFloor(x, y, FEET);
  l->ly = WrapSub(*y, LIMB_RISE);
  l->ry = WrapSub(*y, LIMB_RISE);
  *vy = 0;
  PlayEffect(SE_THUD);
  for (int i = 0; i < 8; ++i) FxDebrisRain();
  int next = 1;
  const int floorY = WrapAdd(*y, FEET);
  ShockwaveSpawn(x, floorY, -1);
  ShockwaveSpawn(x, floorY, 1);
  MapSetField(MF_SHAKE_FRAMES, 30);
  PlayEffect(SE_SHOT);
  if (ObjDirToPlayer(x) > 0) {
    *vx = 4;
    *vy = -8;
    next = ST_AIR;
    *t = 0;
  }
  return next;
}

// One frame of a walk (states 3, 6, 9): it speeds up leftward to 4 px a
// frame for 15 x state frames, and jumps at the end, at a wall ahead or
// when the player has got past it.
int WalkStep(int state, int t, int x, int y, int* vx, int* vy) {
  int next = state;
  if (t > 15 * state) next = state + 1;
  if (t % 4 == 0 && *vx > -4) *vx -= 1;
  if (MapIsSolid(WrapSub(x, 128), y) || ObjDirToPlayer(x) > 0) next = ST_AIR;
  if (Difficulty() == DIFF_KNIGHTMARE && t % 4 == 0) {
    StreamBullet(x, WrapAdd(y, t / 2), -(t / 3), 80, OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY);
  }
  if (next == ST_AIR) {
    PlayEffect(SE_JUMP);
    // Toward the player when she is on its right or near; a long leap left
    // when she is far to the left.
    *vx = WrapSub(x, PlayerGet(OC_X)) > 320 ? -5 : 4;
    *vy = -8;
  }
  if (t % 16 == 3) PlayEffect(SE_WALK);
  return next;
}

}  // namespace

void BossColossus(int slot) {
  const int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int vx = Col(OC_VX, slot);
  int vy = Col(OC_VY, slot);
  const int state = Col(OC_STATE, slot);
  const int age = Col(OC_AGE, slot);
  int t = WrapAdd(Col(OC_PARAM1, slot), 1);
  Col(OC_PARAM1, slot) = t;
  Limbs limbs = LoadLimbs(slot);
  int next = state;

  switch (state) {
    case ST_START:
      PlayEffect(SE_JUMP);
      limbs = {WrapAdd(x, LEFT_REST), WrapSub(y, LIMB_RISE), WrapAdd(x, RIGHT_REST), WrapSub(y, LIMB_RISE)};
      vx = -5;
      vy = -8;
      next = ST_AIR;
      break;
    case 1:
    case 4:
    case 7:  // wait: it brakes, growls, and then streams
      if (t < 8) vx = StepTowardZero(vx);
      if (t == 30) PlayEffect(SE_WAIT);
      if (t > 60) next = state + 1;
      break;
    case 2:
    case 5:
    case 8: {  // stream: ten bullets, at t = 4, 8, ..., 40
      if (t % 4 == 0) {
        const bool knightmare = Difficulty() == DIFF_KNIGHTMARE;
        StreamBullet(x, WrapAdd(y, t / 2), -(t / 4), knightmare ? 80 : 64,
                     knightmare ? OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY : OF_DIE_ON_WALL);
      }
      if (t >= 40) next = state + 1;
      break;
    }
    case 3:
    case 6:
    case 9:
      next = WalkStep(state, t, x, y, &vx, &vy);
      break;
    case ST_AIR:
      if (t % 4 == 0) vy = WrapAdd(vy, 1);
      if (MapIsSolid(x, WrapAdd(y, FEET))) next = Landing(x, &y, &vx, &vy, &t, &limbs);
      break;
    default:
      break;  // states above 10 do nothing
  }
  if (next != state) t = 0;

  LimbStep(&limbs, next, age, x, WrapSub(y, LIMB_RISE));
  LimbClamp(&limbs, x);
  // A hit slows it down: a step toward 0 every 4th frame of the cool-down.
  if (age % 4 == 0 && Col(OC_HIT_COOLDOWN, slot) > 0) vx = StepTowardZero(vx);

  int nx = WrapAdd(x, vx);
  y = WrapAdd(y, vy);
  // Out of any wall at its front-right (128 px right of the centre).
  MoveWhileSolid(&nx, &y, -1, 0, 128, 0);

  Col(OC_X, slot) = nx;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
  Col(OC_STATE, slot) = next;
  Col(OC_PARAM1, slot) = t;
  StoreLimbs(slot, limbs);
}

void BossShockwave(int slot) {
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int vx = Col(OC_VX, slot);
  const int age = Col(OC_AGE, slot);

  if (age == 0) PlayEffect(SE_WAVE);
  if (age % 4 == 0) vx = WrapAdd(vx, Col(OC_PARAM1, slot));
  x = WrapAdd(x, vx);
  if (MapIsSolid(WrapAdd(x, vx), y)) {
    ObjFree(slot);
    return;
  }
  // It follows the floor down any drop in one frame; a drop that would
  // take it away from the screen ends it. The screen test bounds the walk.
  while (!MapIsSolid(x, WrapAdd(y, 1))) {
    y = WrapAdd(y, 1);
    if (!ObjNearScreen(x, y)) {
      ObjFree(slot);
      return;
    }
  }
  FxDebrisBurst(x, y, 4);
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  // The beam flashes above it, on the back and front layers in turn.
  const int beam = Col(OC_PARAM2, slot);
  FxSpawnFlash(x, WrapSub(y, 128), age % 2 == 0 ? beam | FX_BACK_LAYER : beam);
}
