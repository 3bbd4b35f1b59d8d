// The effect pool: sparks, after-images, flashes, debris, popups, drifting
// background particles and the items lying in the map.
#pragma once

#include <cstdint>

constexpr int FX_COLUMNS = 16;
constexpr int FX_SLOTS = 2000;
constexpr int FX_FIRST_SLOT = 4;    // slots 0..3 are never handed out
constexpr int FX_LAST_SLOT = 1997;  // nor 1998 and 1999

// Column numbers; EffectPool[EC_X][slot] is the x of that slot.
constexpr int EC_KIND = 0;
constexpr int EC_X = 1;
constexpr int EC_Y = 2;
constexpr int EC_VX = 3;  // 1/256 px per frame
constexpr int EC_VY = 4;  // 1/256 px per frame; items: whole px per frame
constexpr int EC_FIXED_X = 5;
constexpr int EC_FIXED_Y = 6;
constexpr int EC_ANGLE = 7;
constexpr int EC_SPEED = 8;
constexpr int EC_LANDINGS = 8;  // items
constexpr int EC_GRAPHIC = 9;
constexpr int EC_SCALE = 10;
constexpr int EC_ORIGIN_X = 11;  // items
constexpr int EC_ROTATION = 12;
constexpr int EC_ORIGIN_Y = 12;  // items
constexpr int EC_SPIN = 13;
constexpr int EC_PARAM = 14;
constexpr int EC_AGE = 15;

// Effect kinds (EffectPool[EC_KIND]); 8 is not used.
constexpr int FX_SPARK = 1;
constexpr int FX_AFTERIMAGE = 2;
constexpr int FX_ITEM = 3;
constexpr int FX_FLASH = 4;
constexpr int FX_POPUP = 5;
constexpr int FX_DEBRIS = 6;
constexpr int FX_BOSS_TAG = 7;
constexpr int FX_DRIFT = 9;

constexpr int FX_BACK_LAYER = 0x8000;    // in EC_GRAPHIC: drawn behind the objects
constexpr int FX_SCREEN_SPACE = 0x8000;  // in EC_PARAM: the position is in screen pixels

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
