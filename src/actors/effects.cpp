// The effect pool: slots and the spawners of sparks, drifting particles and
// boss tags.
#include "actors/effects.h"

#include <cstring>

#include "actors/slots.h"
#include "actors/wrap32.h"
#include "platform/kit.h"
#include "shell/maths.h"

int32_t EffectPool[FX_COLUMNS][FX_SLOTS];
int fxAllocCursor = FX_FIRST_SLOT;

int FxAlloc() { return SlotAlloc(EffectPool[EC_KIND], FX_FIRST_SLOT, FX_LAST_SLOT, &fxAllocCursor); }

void FxFree(int slot) { SlotFree(&EffectPool[0][0], FX_COLUMNS, FX_SLOTS, slot); }

void FxClearAll() {
  std::memset(EffectPool, 0, sizeof EffectPool);
  fxAllocCursor = FX_FIRST_SLOT;
}

int FxSpawnSpark(int x, int y, int angle, int speed, int graphic, int scale) {
  const int slot = FxAlloc();
  if (slot < 0) return -1;
  EffectPool[EC_KIND][slot] = FX_SPARK;
  EffectPool[EC_X][slot] = x;
  EffectPool[EC_Y][slot] = y;
  EffectPool[EC_VX][slot] = AngleCos(angle, speed);
  EffectPool[EC_VY][slot] = AngleSin(angle, speed);
  EffectPool[EC_FIXED_X][slot] = WrapMul(x, 256);
  EffectPool[EC_FIXED_Y][slot] = WrapMul(y, 256);
  EffectPool[EC_ANGLE][slot] = angle;
  EffectPool[EC_SPEED][slot] = speed;
  EffectPool[EC_GRAPHIC][slot] = graphic;
  EffectPool[EC_SCALE][slot] = scale;
  EffectPool[EC_ROTATION][slot] = KitRandom(1024);
  return slot;
}

void FxSparkBurst(int x, int y, int n, int baseSpeed, int graphic) {
  for (int i = 0; i < n; ++i) {
    const int scale = 160 + KitRandom(160);
    const int speed = WrapAdd(baseSpeed, KitRandom(baseSpeed));
    const int angle = KitRandom(1024);
    FxSpawnSpark(x, y, angle, speed, graphic, scale);
  }
}

int FxSpawnDrift(int x, int y, int graphic, int randomise) {
  // The direction is drawn before the slot is looked for, so a full pool
  // still takes its number from the generator.
  int angle = KitRandom(1024);
  const int slot = FxAlloc();
  if (slot < 0) return 0;
  if (!randomise) angle = 256;
  const int vx = AngleCos(angle, 64);
  const int vy = AngleSin(angle, 64);
  EffectPool[EC_KIND][slot] = FX_DRIFT;
  EffectPool[EC_X][slot] = x;
  EffectPool[EC_Y][slot] = y;
  EffectPool[EC_VX][slot] = vx;
  EffectPool[EC_VY][slot] = vy;
  // The particle starts 32 frames of motion ahead of the point.
  EffectPool[EC_FIXED_X][slot] = WrapAdd(WrapMul(x, 256), vx * 32);
  EffectPool[EC_FIXED_Y][slot] = WrapAdd(WrapMul(y, 256), vy * 32);
  EffectPool[EC_ANGLE][slot] = angle;
  EffectPool[EC_SPEED][slot] = 64;
  EffectPool[EC_GRAPHIC][slot] = graphic;
  EffectPool[EC_SCALE][slot] = 50 + KitRandom(50);
  EffectPool[EC_ROTATION][slot] = KitRandom(1024);
  if (randomise) EffectPool[EC_SPIN][slot] = KitRandom(16) - 8;
  return 1;
}

bool FxSpawnBossTag() {
  const int slot = FxAlloc();
  if (slot < 0) return false;
  EffectPool[EC_KIND][slot] = FX_BOSS_TAG;
  return true;
}
