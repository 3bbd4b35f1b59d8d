// The moves several bosses share. Each keeps the order of its spawner calls:
// sparks and debris draw from the generator, and replays depend on it.
#include "enemies/boss_common.h"

#include <cmath>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/maths.h"
#include "shell/sound.h"

namespace {

constexpr int SE_THUD = 2;
constexpr int SE_SHOT = 10;
constexpr int VOICE_LANDING = 11;
constexpr int SPR_SHOCK_BEAM = 1029;

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

}  // namespace

bool BossLiftOutOfFloor(int x, int* y, int foot) {
  if (!MapIsSolid(x, WrapAdd(*y, foot))) return false;
  int px = x;
  MoveWhileSolid(&px, y, 0, -1, 0, foot);
  return true;
}

int ShockwaveSpawn(int x, int y, int dir) {
  const int s = ObjSpawn(x, y, KIND_SHOCKWAVE);
  if (s >= 0) {
    Col(OC_PARAM1, s) = dir;
    Col(OC_PARAM2, s) = SPR_SHOCK_BEAM;
  }
  return s;
}

bool BossHeavyLanding(int slot, int x, int* y, int* vy, bool gravityTick) {
  if (!BossLiftOutOfFloor(x, y, 84)) {
    if (gravityTick && !MapIsSolid(x, WrapAdd(*y, 85))) *vy = WrapAdd(*vy, 1);
    return false;
  }
  MapSetField(MF_SHAKE_FRAMES, 30);
  PlayEffect(SE_THUD);
  // Its cry is heard at the first landing only (param3 counts it).
  if (Col(OC_PARAM3, slot) < 1) {
    if (ObjNearScreen(x, *y)) PlayVoice(VOICE_LANDING);
    Col(OC_PARAM3, slot) = WrapAdd(Col(OC_PARAM3, slot), 1);
  }
  FxDebrisRain();
  FxSparkBurst(x, WrapAdd(*y, 96), 16, 640, 64);
  FxDebrisBurst(x, WrapAdd(*y, 96), 16);
  *vy = 0;
  return true;
}

bool BossSweep(int slot, int x, int y, int t, const SweepShape& shape) {
  if (t < 280 && shape.every > 0 && t % shape.every == 0) {
    // Left to right in double, as the swing is written: t x pi x k / 512.
    const double swing = static_cast<double>(t) * PI_F * shape.k / 512.0;
    const int s = static_cast<int>(192.0 * std::sin(swing));
    const int a = shape.base + shape.sign * s;
    const int vx = AngleCos(a, 12);
    const int vy = AngleSin(a, 12);
    BulletSpawn(WrapAdd(x, shape.gunDx), WrapSub(y, 24), vx, vy, 1, 72, 160, OF_DIE_ON_WALL);
    PlayEffect(SE_SHOT);
  }
  Col(OC_BOX_W, slot) = KitRandom(2);
  if (t <= 360) return false;
  // Over: the arm is back on the body and ready to be thrown upward.
  Col(OC_BOX_W, slot) = 0;
  Col(OC_PARAM2, slot) = WrapAdd(x, 13);
  Col(OC_PARAM3, slot) = WrapSub(y, 131);
  Col(OC_BOX_H, slot) = -4;
  return true;
}

void BossBulletRow(int x, int y) {
  for (int i = 0; i < 3; ++i) {
    BulletSpawn(WrapAdd(WrapSub(x, 32), 32 * i), WrapAdd(y, 80), 0, 16, 0, 64, 200, OF_DIE_ON_WALL);
  }
  PlayEffect(SE_SHOT);
}

bool BossHurtPlayerAt(int x, int y, int r, int damage) {
  if (!PlayerHurtBoxHits(WrapSub(x, r), WrapSub(y, r), WrapAdd(x, r), WrapAdd(y, r))) return false;
  if (playerSlot >= 0 && playerSlot < OBJ_SLOTS) ObjectTable[OC_FACING][playerSlot] = -ObjDirToPlayer(x);
  PlayerDamage(damage);
  return true;
}
