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

// Item types (the type byte of an item cell; the row of the item table).
constexpr int ITEM_NONE = 0;
constexpr int ITEM_GEM = 1;
constexpr int ITEM_HEART = 2;
constexpr int ITEM_DIAMOND = 3;
constexpr int ITEM_CLOCK = 4;
constexpr int ITEM_GOAL = 5;
constexpr int ITEM_POISON = 6;
constexpr int ITEM_TYPES = 7;         // rows before the end row
constexpr int ITEM_RANK_BONUS = 99;   // not an item: the area result's bonus life

// Item flags.
constexpr int ITEMF_PERMANENT = 0x1;   // taking it also removes it from the map's copies
constexpr int ITEMF_NO_EXPIRE = 0x10;  // never blinks out

// Columns of an item row; the table ends with a row whose graphic is -1.
constexpr int IT_GRAPHIC = 0;
constexpr int IT_FOOT_OFFSET = 1;
constexpr int IT_SPARE = 2;
constexpr int IT_FLAGS = 3;
constexpr int IT_COLUMNS = 4;
extern const int32_t itemTable[ITEM_TYPES + 1][IT_COLUMNS];

// Popup texts by index: "LIFE UP", "LIFE EXTEND", "TIME EXTEND", "CHECK POINT", "POISON".
constexpr int POPUP_TEXTS = 5;
extern const char* const popupTexts[POPUP_TEXTS];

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
// n sparks on an ellipse.
void FxSparkRing(int x, int y, int n, int speed, int verticalSpeed, int graphic, int scale);
// A tinted copy of a sprite that drifts and fades; false when the pool is full.
bool FxSpawnAfterimage(int x, int y, int angle, int speed, int graphic);
int FxSpawnFlash(int x, int y, int graphic);  // slot or -1
// A spinning piece of rubble; 1, or 0 when the pool is full.
int FxSpawnDebris(int x, int y, int angle, int speed, int graphic, int screenSpace);
void FxDebrisRain();                  // four pieces falling from the top of the screen
void FxDebrisBurst(int x, int y, int n);  // n pieces flying out of a point
// Rising text popupTexts[textIndex]; slot or -1.
int FxSpawnPopup(int x, int y, int textIndex, int screenSpace);
// An item of type 0..6 lying (or falling) in the map; slot or -1.
int FxSpawnItem(int x, int y, int type);
void FxSetVy(int slot, int value);
// A drifting background particle; 1, or 0 when the pool is full.
int FxSpawnDrift(int x, int y, int graphic, int randomise);
// The invisible marker a boss keeps in the pool; false when the pool is full.
bool FxSpawnBossTag();

// One logic frame of every effect and item (pickups included).
void FxUpdateAll();
// Draws layer 1 (back: after the stage) or 0 (front: after the player).
void FxDrawLayer(int layer);
// Draws the icon of the item row at offset = 4 x type and returns false; for
// the end row draws nothing and returns true.
bool ItemDrawIcon(int x, int y, int offset);
void FxDrawPopupText(int x, int y, int age, const char* text);
