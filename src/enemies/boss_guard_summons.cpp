// What the guard boss brings into its fights: the pillars that rise out of
// the floor, the runners that cross the arena, the orb whose destruction is
// the only way to hurt it at the end, and the fallen guard that ends the
// area in slow motion.
#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "enemies/boss_guard.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/maths.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace {

constexpr int SE_THUD = 2;
constexpr int SE_HOP = 3;
constexpr int SE_RISE = 4;
constexpr int SE_TOP = 12;

constexpr int PILLAR_TOP = 500;
constexpr int PILLAR_BOTTOM = 736;
constexpr int FALLEN_FLOOR = 280;
constexpr int FALLEN_RESULT_AGE = 128;

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

// A burst of four sparks somewhere in the 96-px square around the point; the
// y offset is drawn before the x offset.
void SparksAround(int x, int y, int baseSpeed, int graphic) {
  const int ry = KitRandom(96);
  const int rx = KitRandom(96);
  FxSparkBurst(WrapAdd(x, rx - 48), WrapAdd(y, ry - 48), 4, baseSpeed, graphic);
}

}  // namespace

void BossGuardPillar(int slot) {
  int y = Col(OC_Y, slot);
  int vy = Col(OC_VY, slot);
  if (Col(OC_AGE, slot) == 0) PlayEffect(SE_RISE);
  y = WrapAdd(y, vy);
  if (y < PILLAR_TOP) {
    // The top of the rise: it sinks back from here.
    y = PILLAR_TOP;
    vy = 8;
    PlayEffect(SE_TOP);
    MapSetField(MF_SHAKE_FRAMES, 4);
  }
  if (y > PILLAR_BOTTOM) {
    ObjFree(slot);
    return;
  }
  Col(OC_Y, slot) = y;
  Col(OC_VY, slot) = vy;
  Col(OC_SPRITE, slot) = Col(OC_PARAM1, slot) < 0 ? SPR_GUARD_PILLAR | SPR_MIRROR : SPR_GUARD_PILLAR;
}

void BossGuardRunner(int slot) {
  const int vx = Col(OC_VX, slot);
  const int vy = Col(OC_VY, slot);
  const int x = WrapAdd(Col(OC_X, slot), vx);
  const int y = WrapAdd(Col(OC_Y, slot), vy);
  if (ObjNearScreen(x, y)) {
    MapSetField(MF_SHAKE_FRAMES, 4);
    Col(OC_PARAM2, slot) = WrapAdd(Col(OC_PARAM2, slot), 1);
  } else if (Col(OC_PARAM2, slot) > 15) {
    // It has crossed the screen and left it.
    ObjFree(slot);
    return;
  }
  const int frame = SPR_GUARD_RUNNER + PingPongFrame(Col(OC_AGE, slot), 6);
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_SPRITE, slot) = vx > 0 ? frame | SPR_MIRROR : frame;
}

void BossGuardOrb(int slot) {
  const int age = Col(OC_AGE, slot);
  int vx = Col(OC_VX, slot);
  int vy = Col(OC_VY, slot);
  const int x = WrapAdd(Col(OC_X, slot), vx);
  const int y = WrapAdd(Col(OC_Y, slot), vy);
  vx = StepTowardZero(vx);  // a knock-back drifts out
  if (age == 64) PlayEffect(SE_HOP);
  // It drifts down, stops at age 96 and rises ever faster.
  if (age > 95 && age % 4 == 0 && vy > -12) vy -= 1;
  const int k = PlayerGet(OC_DIFFICULTY) == DIFF_KNIGHTMARE ? 7 : 4;
  if (Col(OC_HIT_COOLDOWN, slot) == 0 && age % 4 == 0) {
    // Two streams from straight up, sweeping apart like a two-armed spiral.
    const int turn = WrapMul(k, age);
    BulletSpawnAngled(x, y, WrapAdd(768, turn), 768, 0, 64, 200, OF_DIE_ON_WALL);
    BulletSpawnAngled(x, y, WrapSub(768, turn), 768, 0, 64, 200, OF_DIE_ON_WALL);
  }
  if (y < -64) {
    // Gone over the top of the map: the boss is not hurt by that.
    ObjFree(slot);
    return;
  }
  FxSparkBurst(x, y, 8, 480, 80 | FX_BACK_LAYER);
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
}

void BossGuardFallen(int slot) {
  const int age = Col(OC_AGE, slot);
  int vx = Col(OC_VX, slot);
  int vy = Col(OC_VY, slot);
  const int x = WrapAdd(Col(OC_X, slot), vx);
  int y = WrapAdd(Col(OC_Y, slot), vy);
  if (age % 8 == 0) {
    vy = WrapAdd(vy, 1);
    SparksAround(x, y, 800, 64);
    SparksAround(x, y, 720, 72);
  }
  if (y > FALLEN_FLOOR) {
    // It bounces on a fixed height without losing speed.
    y = FALLEN_FLOOR;
    vy = WrapSub(0, vy);
    PlayEffect(SE_THUD);
  }
  if (age == FALLEN_RESULT_AGE) {
    const bool timeAttack = (PlayerGet(OC_MODE) & MODE_TIME_ATTACK) != 0;
    PlayerSetResult(timeAttack ? RESULT_CLEARED : RESULT_EVENT | EVENT_AREA_COMPLETED);
    MusicPlay(-1);
    // The area's clear time.
    if (playerSlot >= 0 && playerSlot < OBJ_SLOTS) ObjectTable[OC_GOAL_TICK][playerSlot] = KitMillis(0);
  }
  Col(OC_ANGLE, slot) = WrapAdd(Col(OC_ANGLE, slot), 3);
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
  // Every frame of the fallen guard lasts a little longer: the end of the
  // fight plays in slow motion.
  KitWaitMillis(FALLEN_STALL_MS);
}
