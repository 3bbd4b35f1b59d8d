// The effect pool: slots, the item table, and the spawners of sparks, spark
// rings, after-images, popups, items, drifting particles and boss tags.
#include "actors/effects.h"

#include <cstring>

#include "actors/slots.h"
#include "actors/wrap32.h"
#include "platform/kit.h"
#include "shell/maths.h"

// graphic, foot offset (from the item's y to the point tested for the
// floor), spare, flags; the end row has graphic -1.
const int32_t itemTable[ITEM_TYPES + 1][IT_COLUMNS] = {
    {41, 30, 0, 0},                // ITEM_NONE
    {39, 30, 0, 0},                // ITEM_GEM
    {40, 30, 0, 0},                // ITEM_HEART
    {42, 30, 0, ITEMF_PERMANENT},  // ITEM_DIAMOND
    {43, 30, 0, 0},                // ITEM_CLOCK
    {44, 62, 0, ITEMF_NO_EXPIRE},  // ITEM_GOAL (a 64x64 icon)
    {46, 30, 0, 0},                // ITEM_POISON
    {-1, 0, 0, 0},
};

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

void FxSparkRing(int x, int y, int n, int speed, int verticalSpeed, int graphic, int scale) {
  for (int i = 0; i < n; ++i) {
    const int angle = static_cast<int>(static_cast<int64_t>(i) * 1024 / n);
    const int slot = FxSpawnSpark(x, y, angle, speed, graphic, scale);
    // The ring is an ellipse: its own speed sets the height.
    if (slot >= 0) EffectPool[EC_VY][slot] = AngleSin(angle, verticalSpeed);
  }
}

bool FxSpawnAfterimage(int x, int y, int angle, int speed, int graphic) {
  const int slot = FxAlloc();
  if (slot < 0) return false;
  EffectPool[EC_KIND][slot] = FX_AFTERIMAGE;
  EffectPool[EC_X][slot] = x;
  EffectPool[EC_Y][slot] = y;
  EffectPool[EC_VX][slot] = AngleCos(angle, speed);
  EffectPool[EC_VY][slot] = AngleSin(angle, speed);
  EffectPool[EC_FIXED_X][slot] = WrapMul(x, 256);
  EffectPool[EC_FIXED_Y][slot] = WrapMul(y, 256);
  EffectPool[EC_ANGLE][slot] = angle;
  EffectPool[EC_SPEED][slot] = speed;
  EffectPool[EC_GRAPHIC][slot] = graphic;
  return true;
}

int FxSpawnPopup(int x, int y, int textIndex, int screenSpace) {
  const int slot = FxAlloc();
  if (slot < 0) return -1;
  EffectPool[EC_KIND][slot] = FX_POPUP;
  EffectPool[EC_X][slot] = x;
  EffectPool[EC_Y][slot] = y;
  EffectPool[EC_PARAM][slot] = textIndex | (screenSpace ? FX_SCREEN_SPACE : 0);
  return slot;
}

int FxSpawnItem(int x, int y, int type) {
  // A damaged map's type byte, dropped by the chain, never reads past the
  // item table.
  if (type < 0 || type >= ITEM_TYPES) return -1;
  const int slot = FxAlloc();
  if (slot < 0) return -1;
  EffectPool[EC_KIND][slot] = FX_ITEM;
  EffectPool[EC_X][slot] = x;
  EffectPool[EC_Y][slot] = y;
  EffectPool[EC_VY][slot] = 12;
  EffectPool[EC_PARAM][slot] = type;
  EffectPool[EC_GRAPHIC][slot] = itemTable[type][IT_GRAPHIC];
  EffectPool[EC_ORIGIN_X][slot] = x;
  EffectPool[EC_ORIGIN_Y][slot] = y;
  return slot;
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
