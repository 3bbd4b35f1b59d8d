// The effect pool: sparks, after-images, flashes, debris, popups, drifting
// background particles and the items lying in the map.
#pragma once

#include <cstdint>

enum : int {
  FX_COLUMNS = 16,
  FX_SLOTS = 2000,
  FX_FIRST_SLOT = 4,    // slots 0..3 are never handed out
  FX_LAST_SLOT = 1997,  // nor 1998 and 1999
};

// Column numbers; EffectPool[EC_X][slot] is the x of that slot.
enum : int {
  EC_KIND = 0,
  EC_X = 1,
  EC_Y = 2,
  EC_VX = 3,  // 1/256 px per frame
  EC_VY = 4,  // 1/256 px per frame; items: whole px per frame
  EC_FIXED_X = 5,
  EC_FIXED_Y = 6,
  EC_ANGLE = 7,
  EC_SPEED = 8,
  EC_LANDINGS = 8,  // items
  EC_GRAPHIC = 9,
  EC_SCALE = 10,
  EC_ORIGIN_X = 11,  // items
  EC_ROTATION = 12,
  EC_ORIGIN_Y = 12,  // items
  EC_SPIN = 13,
  EC_PARAM = 14,
  EC_AGE = 15,
};

// Effect kinds (EffectPool[EC_KIND]); 8 is not used.
enum : int {
  FX_SPARK = 1,
  FX_AFTERIMAGE = 2,
  FX_ITEM = 3,
  FX_FLASH = 4,
  FX_POPUP = 5,
  FX_DEBRIS = 6,
  FX_BOSS_TAG = 7,
  FX_DRIFT = 9,
};

enum : int {
  FX_BACK_LAYER = 0x8000,    // in EC_GRAPHIC: drawn behind the objects
  FX_SCREEN_SPACE = 0x8000,  // in EC_PARAM: the position is in screen pixels
};

extern int32_t EffectPool[FX_COLUMNS][FX_SLOTS];
extern int fxAllocCursor;

int FxAlloc();  // a free slot (nothing written into it), or -1
void FxFree(int slot);
void FxClearAll();

// One spark; its rotation is drawn from the generator only when a slot was
// free. Slot or -1.
int FxSpawnSpark(int x, int y, int angle, int speed, int graphic, int scale);
// n sparks at one point: scale, speed and angle are drawn for every spark,
// whether or not the pool has room for it.
void FxSparkBurst(int x, int y, int n, int baseSpeed, int graphic);
// A drifting background particle; 1, or 0 when the pool is full.
int FxSpawnDrift(int x, int y, int graphic, int randomise);
// The invisible marker a boss keeps in the pool; false when the pool is full.
bool FxSpawnBossTag();
