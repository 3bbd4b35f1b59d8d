// The effect pool: slots and the spawners of sparks, drifting particles and
// boss tags.
#include "actors/effects.h"

#include <cstring>

#include "actors/wrap32.h"
#include "platform/kit.h"
#include "shell/maths.h"

int32_t EffectPool[FX_COLUMNS][FX_SLOTS];
int fxAllocCursor = FX_FIRST_SLOT;

int FxAlloc() {
  int start = fxAllocCursor;
  if (start < FX_FIRST_SLOT || start > FX_LAST_SLOT) start = FX_FIRST_SLOT;
  int slot = start;
  do {
    if (EffectPool[EC_KIND][slot] == 0) {
      fxAllocCursor = slot;
      return slot;
    }
    slot = slot >= FX_LAST_SLOT ? FX_FIRST_SLOT : slot + 1;
  } while (slot != start);
  fxAllocCursor = start;
  return -1;
}

void FxFree(int slot) {
  if (slot < 0 || slot >= FX_SLOTS) return;
  for (int c = 0; c < FX_COLUMNS; ++c) EffectPool[c][slot] = 0;
}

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
