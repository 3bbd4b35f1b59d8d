// The object table: the player and every enemy-class thing of a map (traps,
// moving blocks, turrets, enemies, bosses, bullets) in one fixed table, with
// the kind templates new objects are filled from, the spawn routines and the
// generic bullet.
#pragma once

#include <cstdint>

enum : int {
  OBJ_COLUMNS = 64,
  OBJ_SLOTS = 512,
  OBJ_FIRST_SLOT = 4,  // slots 0..3 are never handed out
  OBJ_LAST_SLOT = 509, // nor 510 and 511
};

// ObjectTable.kind values.
enum : int {
  OBJ_PLAYER = 17,
  OBJ_ENEMY = 0x2000,  // plus the object kind 1..49
};

// Column numbers. The table is stored column by column:
// ObjectTable[OC_X][slot] is the x of that slot. Where the player's slot
// gives a column another meaning, the player's name is listed beside it.
enum : int {
  OC_KIND = 0,
  OC_X = 1,
  OC_Y = 2,
  OC_VX = 3,
  OC_VY = 4,
  OC_HOME_X = 5,
  OC_FACING = 5,
  OC_HOME_Y = 6,
  OC_PREV_INPUT = 6,
  OC_LIFE = 7,
  OC_MAX_LIFE = 8,
  OC_SPRITE = 9,
  OC_LIVES = 9,
  OC_GEMS = 10,
  OC_STATE_TIMER = 11,
  OC_ANGLE = 12,
  OC_LAST_BODY_CELL = 12,
  OC_STATE = 14,
  OC_AGE = 15,
  OC_PARAM1 = 16,
  OC_WEAPON_TIMER = 16,
  OC_PARAM2 = 17,
  OC_WEAPON_X = 17,
  OC_PARAM3 = 18,
  OC_WEAPON_Y = 18,
  OC_FLAGS = 19,
  OC_WEAPON_SPEED = 19,
  OC_HIT_W = 20,
  OC_HIT_H = 21,
  OC_CHAIN_ANCHOR_X = 21,
  OC_CONTACT_DAMAGE = 22,
  OC_CHAIN_ANCHOR_Y = 22,
  OC_HP = 23,
  OC_WEAPON_OUT = 23,
  OC_DEATH_SOUND = 24,
  OC_WEAPON_RETURN_SPEED = 24,
  OC_ANCHOR_X = 25,
  OC_ANCHOR_Y = 26,
  OC_BOX_W = 27,  // fixed-point bullets: x * 256
  OC_BOX_H = 28,  // fixed-point bullets: y * 256
  OC_WORK1 = 29,  // fixed-point bullets: x speed in 1/256 px
  OC_WORK2 = 30,  // fixed-point bullets: y speed in 1/256 px
  OC_HIT_COOLDOWN = 31,
  OC_GUARD_HITS = 32,
  OC_CAMERA_X = 32,
  OC_WORK3 = 33,
  OC_CAMERA_Y = 33,
  OC_WORK4 = 34,
  OC_RESPAWN_X = 34,
  OC_WORK5 = 35,
  OC_RESPAWN_Y = 35,
  OC_WORK6 = 36,
  OC_MODE = 42,
  OC_ENTRY = 43,
  OC_MAP_INDEX = 44,
  OC_DIFFICULTY = 45,
  OC_RESULT = 46,
  OC_TIME_LEFT = 47,
  OC_START_TICK = 48,
  OC_GOAL_TICK = 49,
  OC_MISSES_TOTAL = 50,
  OC_MISSES_AREA = 51,
  OC_GEMS_AREA = 52,
  OC_DIAMONDS_AREA = 53,
  OC_HEARTS_AREA = 54,
  OC_AREA_FRAMES = 55,
};

// Behaviour flags (ObjectTable[OC_FLAGS]).
enum : int {
  OF_BOUNCE = 0x1,
  OF_DIE_ON_WALL = 0x2,
  OF_WALL_PUSH = 0x4,
  OF_NO_KNOCKBACK = 0x8,
  OF_GUARD = 0x10,
  OF_KNOCKBACK_ONLY = 0x20,
  OF_FIXED_POINT = 0x2000,
  OF_SOLID = 0x4000,
  OF_BOSS = 0x8000,
};

// Object kinds (the template row; ObjectTable.kind is OBJ_ENEMY + kind).
enum : int {
  KIND_CRUSHER = 1,
  KIND_LOBBER = 2,
  KIND_BULLET = 3,
  KIND_WALKER = 4,
  KIND_VENT = 5,
  KIND_TURRET_UP = 6,
  KIND_TURRET_RIGHT = 7,
  KIND_TURRET_DOWN = 8,
  KIND_TURRET_LEFT = 9,
  KIND_COLOSSUS_BOSS = 10,
  KIND_SHOCKWAVE = 11,
  KIND_RUMBLING_SLAB = 12,
  KIND_PATROLLER = 13,
  KIND_DROP_SPIKE = 14,
  KIND_RAM_BLOCK = 15,
  KIND_CASTER = 16,
  KIND_BOULDER = 17,
  KIND_ARM_BOSS = 18,
  KIND_SINKING_BLOCK = 19,
  KIND_FLYER_BOSS = 20,
  KIND_FLYER_SPAWNER = 21,
  KIND_FLYER = 22,
  KIND_GUARD_BOSS = 23,
  KIND_GUARD_PILLAR = 24,
  KIND_GUARD_RUNNER = 25,
  KIND_RING_WAVE = 26,
  KIND_BOUNCING_BALL = 27,
  KIND_FOUNTAIN = 28,
  KIND_CANNON_BLOCK = 29,
  KIND_SPIKED_BALL = 30,
  KIND_GATE_BLOCK = 31,
  KIND_DOOR_BOSS = 32,
  KIND_DOOR_CLONE = 33,
  KIND_GUARD_BOSS_RETURN = 34,
  KIND_GUARD_FALLEN = 35,
  KIND_GUARD_ORB = 36,
  KIND_FAST_CRUSHER = 37,
  KIND_FAST_SLAB = 38,
  KIND_ARM_BRUTE = 39,
  KIND_TURRET_UP_ARMORED = 40,
  KIND_FALLING_BLOCK = 41,
  KIND_BREAKABLE_SLAB = 42,
  KIND_WALL_CANNON = 43,
  KIND_BOBBER = 44,
  KIND_COLUMN_CASTER = 45,
  KIND_TWIN_BOSS_A = 46,
  KIND_TWIN_BOSS_B = 47,
  KIND_SPIRAL_EMITTER = 48,
  KIND_RING_BOSS = 49,
  KIND_COUNT = 50,  // rows 0..49; row 0 is no kind
};

// Columns of a KindTemplate row.
enum : int {
  KT_SPRITE = 0,
  KT_PARAM1 = 1,
  KT_PARAM2 = 2,
  KT_PARAM3 = 3,
  KT_FLAGS = 4,
  KT_HIT_W = 5,
  KT_HIT_H = 6,
  KT_CONTACT_DAMAGE = 7,
  KT_HP = 8,
  KT_DEATH_SOUND = 9,
  KT_ANCHOR_X = 10,
  KT_ANCHOR_Y = 11,
  KT_BOX_W = 12,
  KT_BOX_H = 13,
  KT_WORK1 = 14,
  KT_SERIAL = 15,  // a running row number nothing reads
  KT_COLUMNS = 16,
};

// Hit points at or above which the weapon cannot hurt (HP_IMMUNE) or does
// not reduce them (HP_UNHURT).
enum : int {
  HP_IMMUNE = 999999,
  HP_UNHURT = 100000,
};

extern int32_t ObjectTable[OBJ_COLUMNS][OBJ_SLOTS];
extern const int32_t KindTemplate[KIND_COUNT][KT_COLUMNS];

extern int playerSlot;      // -1 until the player is created
extern int objAllocCursor;  // where the next allocation scan starts

// The boss bar the HUD shows.
extern int bossPips;
extern int bossPipsMax;
extern int bossPhase;

int ObjAlloc();  // a free slot (nothing written into it), or -1
void ObjFree(int slot);
void ObjClearAll();
void ObjRemoveEnemies();
int ObjFindKind(int kindValue);  // lowest slot with that whole kind value, or -1
bool ObjNearScreen(int x, int y);
int ObjDirToPlayer(int x);  // +1 when the player is to the right, else -1

// Creates an object of kind 1..49 at (x, y) from its template; -1 when the
// kind is unknown or the table is full.
int ObjSpawn(int x, int y, int kind);
int BulletSpawn(int x, int y, int vx, int vy, int gravity, int trailGraphic, int trailScale,
                int flags);
int BulletSpawnAngled(int x, int y, int angle, int speed, int gravity, int trailGraphic,
                      int trailScale, int flags);
void EnemyBullet(int slot);

// True when the point lies strictly inside the solid box of an OF_SOLID object.
bool ObjSolidAt(int x, int y);
void BossBarReset();

// Whether the player's hurt box overlaps the square of half-size r around
// the point; false while the player is hurt or dead.
bool PlayerTouchesSquare(int x, int y, int r);
// A weapon hit on the object: sparks at the chain head, the hit sound, and
// damage unless the object's hit points are HP_UNHURT or more. Returns slot.
int EnemyTakeWeaponHit(int slot, int damage);

// Moves (*x, *y) by (dx, dy) per step for as long as the map is solid at
// (*x + offX, *y + offY). Outside the map counts as solid, so a walk that can
// only end there would never stop: the helper sees that coming, puts the
// point back where it started and returns -1. Otherwise it returns the number
// of steps taken (0 when the point was free already). On a sound map every
// walk that stops at all stops exactly where the plain loop would.
int MoveWhileSolid(int* x, int* y, int dx, int dy, int offX, int offY);
