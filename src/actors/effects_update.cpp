// One logic frame of the effect pool: every kind's life, and the items with
// their landing and pickup.
#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/maths.h"
#include "shell/sound.h"

namespace {

// Ages 0..15 are drawn; the update that takes an effect past 15 frees it.
constexpr int SHORT_LIFE = 15;

// The age column raised by one; returns the new age.
int Age(int slot) {
  EffectPool[EC_AGE][slot] = WrapAdd(EffectPool[EC_AGE][slot], 1);
  return EffectPool[EC_AGE][slot];
}

// One step along the fixed-point path; the whole pixels follow it.
void Move(int slot) {
  EffectPool[EC_FIXED_X][slot] = WrapAdd(EffectPool[EC_FIXED_X][slot], EffectPool[EC_VX][slot]);
  EffectPool[EC_FIXED_Y][slot] = WrapAdd(EffectPool[EC_FIXED_Y][slot], EffectPool[EC_VY][slot]);
  EffectPool[EC_X][slot] = EffectPool[EC_FIXED_X][slot] / 256;
  EffectPool[EC_Y][slot] = EffectPool[EC_FIXED_Y][slot] / 256;
}

void FxUpdateSpark(int slot) {
  const int age = Age(slot);
  if (age > SHORT_LIFE) {
    FxFree(slot);
    return;
  }
  Move(slot);
  // Runs of 8 sprites: the graphic steps at ages 2, 4, ... 14.
  if (age % 2 == 0) EffectPool[EC_GRAPHIC][slot] = WrapAdd(EffectPool[EC_GRAPHIC][slot], 1);
}

void FxUpdateAfterimage(int slot) {
  if (Age(slot) > SHORT_LIFE) {
    FxFree(slot);
    return;
  }
  Move(slot);
}

void FxUpdateFlash(int slot) {
  if (Age(slot) > SHORT_LIFE) FxFree(slot);
}

void FxUpdatePopup(int slot) {
  const int age = Age(slot);
  EffectPool[EC_Y][slot] = WrapSub(EffectPool[EC_Y][slot], 1);
  if (age > 128) FxFree(slot);
}

void FxUpdateDebris(int slot) {
  if (Age(slot) > SHORT_LIFE) {
    FxFree(slot);
    return;
  }
  Move(slot);
  EffectPool[EC_VY][slot] = WrapAdd(EffectPool[EC_VY][slot], 256);
  EffectPool[EC_ROTATION][slot] = WrapAdd(EffectPool[EC_ROTATION][slot], EffectPool[EC_SPIN][slot]);
}

void FxUpdateBossTag(int slot) {
  if (Age(slot) > 127) FxFree(slot);
}

void FxUpdateDrift(int slot) {
  Age(slot);
  const int fx = WrapAdd(EffectPool[EC_FIXED_X][slot], EffectPool[EC_VX][slot]);
  const int fy = WrapAdd(EffectPool[EC_FIXED_Y][slot], EffectPool[EC_VY][slot]);
  EffectPool[EC_FIXED_X][slot] = fx;
  EffectPool[EC_FIXED_Y][slot] = fy;
  const int px = fx / 256;
  const int py = fy / 256;
  if (!ObjNearScreen(px, py)) {
    FxFree(slot);
    return;
  }
  // It curls by a quarter of its spin and speeds up a little every frame.
  const int spin = EffectPool[EC_SPIN][slot];
  const int angle = WrapAdd(EffectPool[EC_ANGLE][slot], spin / 4);
  const int speed = WrapAdd(EffectPool[EC_SPEED][slot], 1);
  EffectPool[EC_ANGLE][slot] = angle;
  EffectPool[EC_SPEED][slot] = speed;
  EffectPool[EC_VX][slot] = AngleCos(angle, speed);
  EffectPool[EC_VY][slot] = AngleSin(angle, speed);
  EffectPool[EC_X][slot] = px;
  EffectPool[EC_Y][slot] = py;
  EffectPool[EC_ROTATION][slot] = WrapAdd(EffectPool[EC_ROTATION][slot], spin);
}

void FxUpdateItem(int slot) {
  const int type = EffectPool[EC_PARAM][slot];
  // Items are only made with a type of the table; anything else is not an
  // item that could be drawn or taken.
  if (type < 0 || type >= ITEM_TYPES) {
    FxFree(slot);
    return;
  }
  const int32_t* row = itemTable[type];
  const int foot = row[IT_FOOT_OFFSET];
  const int age = Age(slot);
  int x = EffectPool[EC_X][slot];
  int y = EffectPool[EC_Y][slot];
  int vy = EffectPool[EC_VY][slot];

  // Only an item thrown upward and not landed yet accelerates; items start
  // at 12 and fall at that speed.
  if (age % 4 == 0 && vy < 8 && EffectPool[EC_LANDINGS][slot] < 1) vy = WrapAdd(vy, 1);

  // The test comes before this frame's move: a falling item sinks into the
  // floor for one frame and is lifted out in the next.
  if (MapIsSolid(x, WrapAdd(y, foot))) {
    MoveWhileSolid(&x, &y, 0, -1, 0, foot);
    vy = 0;
    EffectPool[EC_LANDINGS][slot] = WrapAdd(EffectPool[EC_LANDINGS][slot], 1);
    if (foot > 30) {  // the goal item lands heavily
      PlayEffect(2);
      MapSetField(MF_SHAKE_FRAMES, 30);
    }
  }
  EffectPool[EC_VY][slot] = vy;

  if (type == ITEM_GOAL) {
    if (age % 30 == 0) PlayEffect(16);
    // It hovers where it appeared for its first 120 frames.
    if (age > 120) y = WrapAdd(y, vy);
    // A spark on a circle around the icon's centre, every frame.
    const int r = KitRandom(1024);
    const int sx = WrapAdd(WrapAdd(x, AngleCos(r, 32)), 32);
    const int sy = WrapAdd(WrapAdd(y, AngleSin(r, 32)), 32);
    FxSpawnSpark(sx, sy, 768, 1024, 64, 200);
  } else {
    y = WrapAdd(y, vy);
  }
  EffectPool[EC_Y][slot] = y;

  if (PlayerHurtBoxHits(x, y, WrapAdd(x, 31), WrapAdd(y, 31))) {
    if (row[IT_FLAGS] & ITEMF_PERMANENT) {
      MapRemoveItemForGood(EffectPool[EC_ORIGIN_X][slot], EffectPool[EC_ORIGIN_Y][slot]);
    }
    // Freed before the effect: the popup it raises may take this slot.
    FxFree(slot);
    PlayerApplyItem(type);
    return;
  }
  if (age > 180 && (row[IT_FLAGS] & ITEMF_NO_EXPIRE) == 0) {
    // Blinks between its icon and a faint twinkle, then goes.
    EffectPool[EC_GRAPHIC][slot] = age % 4 < 2 ? 192 : row[IT_GRAPHIC];
    if (age > 240) FxFree(slot);
  }
}

}  // namespace

void FxUpdateAll() {
  // In slot order: an effect created during the pass in a higher slot is
  // updated in the same pass.
  for (int slot = 0; slot < FX_SLOTS; ++slot) {
    switch (EffectPool[EC_KIND][slot]) {
      case FX_SPARK:
        FxUpdateSpark(slot);
        break;
      case FX_AFTERIMAGE:
        FxUpdateAfterimage(slot);
        break;
      case FX_ITEM:
        FxUpdateItem(slot);
        break;
      case FX_FLASH:
        FxUpdateFlash(slot);
        break;
      case FX_POPUP:
        FxUpdatePopup(slot);
        break;
      case FX_DEBRIS:
        FxUpdateDebris(slot);
        break;
      case FX_BOSS_TAG:
        FxUpdateBossTag(slot);
        break;
      case FX_DRIFT:
        FxUpdateDrift(slot);
        break;
      default:
        break;
    }
  }
}
