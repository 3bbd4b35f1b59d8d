// The object table: the player and every enemy-class thing of a map (traps,
// moving blocks, turrets, enemies, bosses, bullets) in one fixed table, with
// the kind templates new objects are filled from, the spawn routines and the
// generic bullet.
#pragma once

#include <cstdint>

constexpr int OBJ_COLUMNS = 64;
constexpr int OBJ_SLOTS = 512;
constexpr int OBJ_FIRST_SLOT = 4;  // slots 0..3 are never handed out
constexpr int OBJ_LAST_SLOT = 509; // nor 510 and 511

// ObjectTable.kind values.
constexpr int OBJ_PLAYER = 17;
constexpr int OBJ_ENEMY = 0x2000;  // plus the object kind 1..49

// Column numbers. The table is stored column by column:
// ObjectTable[OC_X][slot] is the x of that slot. Where the player's slot
// gives a column another meaning, the player's name is listed beside it.
constexpr int OC_KIND = 0;
constexpr int OC_X = 1;
constexpr int OC_Y = 2;
constexpr int OC_VX = 3;
constexpr int OC_VY = 4;
constexpr int OC_HOME_X = 5;
constexpr int OC_FACING = 5;
constexpr int OC_HOME_Y = 6;
constexpr int OC_PREV_INPUT = 6;
constexpr int OC_LIFE = 7;
constexpr int OC_MAX_LIFE = 8;
constexpr int OC_SPRITE = 9;
constexpr int OC_LIVES = 9;
constexpr int OC_GEMS = 10;
constexpr int OC_STATE_TIMER = 11;
constexpr int OC_ANGLE = 12;
constexpr int OC_LAST_BODY_CELL = 12;
constexpr int OC_STATE = 14;
constexpr int OC_AGE = 15;
constexpr int OC_PARAM1 = 16;
constexpr int OC_WEAPON_TIMER = 16;
constexpr int OC_PARAM2 = 17;
constexpr int OC_WEAPON_X = 17;
constexpr int OC_PARAM3 = 18;
constexpr int OC_WEAPON_Y = 18;
constexpr int OC_FLAGS = 19;
constexpr int OC_WEAPON_SPEED = 19;
constexpr int OC_HIT_W = 20;
constexpr int OC_HIT_H = 21;
constexpr int OC_CHAIN_ANCHOR_X = 21;
constexpr int OC_CONTACT_DAMAGE = 22;
constexpr int OC_CHAIN_ANCHOR_Y = 22;
constexpr int OC_HP = 23;
constexpr int OC_WEAPON_OUT = 23;
constexpr int OC_DEATH_SOUND = 24;
constexpr int OC_WEAPON_RETURN_SPEED = 24;
constexpr int OC_ANCHOR_X = 25;
constexpr int OC_ANCHOR_Y = 26;
constexpr int OC_BOX_W = 27;  // fixed-point bullets: x * 256
constexpr int OC_BOX_H = 28;  // fixed-point bullets: y * 256
constexpr int OC_WORK1 = 29;  // fixed-point bullets: x speed in 1/256 px
constexpr int OC_WORK2 = 30;  // fixed-point bullets: y speed in 1/256 px
constexpr int OC_HIT_COOLDOWN = 31;
constexpr int OC_GUARD_HITS = 32;
constexpr int OC_CAMERA_X = 32;
constexpr int OC_WORK3 = 33;
constexpr int OC_CAMERA_Y = 33;
constexpr int OC_WORK4 = 34;
constexpr int OC_RESPAWN_X = 34;
constexpr int OC_WORK5 = 35;
constexpr int OC_RESPAWN_Y = 35;
constexpr int OC_WORK6 = 36;
constexpr int OC_MODE = 42;
constexpr int OC_ENTRY = 43;
constexpr int OC_MAP_INDEX = 44;
constexpr int OC_DIFFICULTY = 45;
constexpr int OC_RESULT = 46;
constexpr int OC_TIME_LEFT = 47;
constexpr int OC_START_TICK = 48;
constexpr int OC_GOAL_TICK = 49;
constexpr int OC_MISSES_TOTAL = 50;
constexpr int OC_MISSES_AREA = 51;
constexpr int OC_GEMS_AREA = 52;
constexpr int OC_DIAMONDS_AREA = 53;
constexpr int OC_HEARTS_AREA = 54;
constexpr int OC_AREA_FRAMES = 55;

// Behaviour flags (ObjectTable[OC_FLAGS]).
constexpr int OF_BOUNCE = 0x1;
constexpr int OF_DIE_ON_WALL = 0x2;
constexpr int OF_WALL_PUSH = 0x4;
constexpr int OF_NO_KNOCKBACK = 0x8;
constexpr int OF_GUARD = 0x10;
constexpr int OF_KNOCKBACK_ONLY = 0x20;
constexpr int OF_FIXED_POINT = 0x2000;
constexpr int OF_SOLID = 0x4000;
constexpr int OF_BOSS = 0x8000;

// Object kinds (the template row; ObjectTable.kind is OBJ_ENEMY + kind).
constexpr int KIND_CRUSHER = 1;
constexpr int KIND_LOBBER = 2;
constexpr int KIND_BULLET = 3;
constexpr int KIND_WALKER = 4;
constexpr int KIND_VENT = 5;
constexpr int KIND_TURRET_UP = 6;
constexpr int KIND_TURRET_RIGHT = 7;
constexpr int KIND_TURRET_DOWN = 8;
constexpr int KIND_TURRET_LEFT = 9;
constexpr int KIND_COLOSSUS_BOSS = 10;
constexpr int KIND_SHOCKWAVE = 11;
constexpr int KIND_RUMBLING_SLAB = 12;
constexpr int KIND_PATROLLER = 13;
constexpr int KIND_DROP_SPIKE = 14;
constexpr int KIND_RAM_BLOCK = 15;
constexpr int KIND_CASTER = 16;
constexpr int KIND_BOULDER = 17;
constexpr int KIND_ARM_BOSS = 18;
constexpr int KIND_SINKING_BLOCK = 19;
constexpr int KIND_FLYER_BOSS = 20;
constexpr int KIND_FLYER_SPAWNER = 21;
constexpr int KIND_FLYER = 22;
constexpr int KIND_GUARD_BOSS = 23;
constexpr int KIND_GUARD_PILLAR = 24;
constexpr int KIND_GUARD_RUNNER = 25;
constexpr int KIND_RING_WAVE = 26;
constexpr int KIND_BOUNCING_BALL = 27;
constexpr int KIND_FOUNTAIN = 28;
constexpr int KIND_CANNON_BLOCK = 29;
constexpr int KIND_SPIKED_BALL = 30;
constexpr int KIND_GATE_BLOCK = 31;
constexpr int KIND_DOOR_BOSS = 32;
constexpr int KIND_DOOR_CLONE = 33;
constexpr int KIND_GUARD_BOSS_RETURN = 34;
constexpr int KIND_GUARD_FALLEN = 35;
constexpr int KIND_GUARD_ORB = 36;
constexpr int KIND_FAST_CRUSHER = 37;
constexpr int KIND_FAST_SLAB = 38;
constexpr int KIND_ARM_BRUTE = 39;
constexpr int KIND_TURRET_UP_ARMORED = 40;
constexpr int KIND_FALLING_BLOCK = 41;
constexpr int KIND_BREAKABLE_SLAB = 42;
constexpr int KIND_WALL_CANNON = 43;
constexpr int KIND_BOBBER = 44;
constexpr int KIND_COLUMN_CASTER = 45;
constexpr int KIND_TWIN_BOSS_A = 46;
constexpr int KIND_TWIN_BOSS_B = 47;
constexpr int KIND_SPIRAL_EMITTER = 48;
constexpr int KIND_RING_BOSS = 49;
constexpr int KIND_COUNT = 50;  // rows 0..49; row 0 is no kind

// Columns of a KindTemplate row.
constexpr int KT_SPRITE = 0;
constexpr int KT_PARAM1 = 1;
constexpr int KT_PARAM2 = 2;
constexpr int KT_PARAM3 = 3;
constexpr int KT_FLAGS = 4;
constexpr int KT_HIT_W = 5;
constexpr int KT_HIT_H = 6;
constexpr int KT_CONTACT_DAMAGE = 7;
constexpr int KT_HP = 8;
constexpr int KT_DEATH_SOUND = 9;
constexpr int KT_ANCHOR_X = 10;
constexpr int KT_ANCHOR_Y = 11;
constexpr int KT_BOX_W = 12;
constexpr int KT_BOX_H = 13;
constexpr int KT_WORK1 = 14;
constexpr int KT_SERIAL = 15;  // a running row number nothing reads
constexpr int KT_COLUMNS = 16;

// Hit points at or above which the weapon cannot hurt (HP_IMMUNE) or does
// not reduce them (HP_UNHURT).
constexpr int HP_IMMUNE = 999999;
constexpr int HP_UNHURT = 100000;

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
// The least y' >= y at which ObjSolidAt(x, y') holds, or INT64_MAX.
int64_t ObjSolidAtOrBelow(int x, int y);
void BossBarReset();

// Whether the player's hurt box overlaps the square of half-size r around
// the point; false while the player is hurt or dead.
bool PlayerTouchesSquare(int x, int y, int r);
// A weapon hit on the object: sparks at the chain head, the hit sound, and
// damage unless the object's hit points are HP_UNHURT or more. Returns slot.
int EnemyTakeWeaponHit(int slot, int damage);

// What the bounded walk below tests at its probe points.
constexpr int MOVE_WHILE_SOLID = 0x1;         // MapIsSolid (walls, outside, solid objects)
constexpr int MOVE_WHILE_WALL_OR_FAKE = 0x2;  // the cell has CELL_WALL or CELL_FAKE
constexpr int MOVE_WHILE_EITHER = MOVE_WHILE_SOLID | MOVE_WHILE_WALL_OR_FAKE;

// Moves (*x, *y) by (dx, dy) per step for as long as the test holds at the
// probe point (*x + offX, *y + offY). Outside the map counts as solid (and as
// a wall cell), so a walk that can only end there would never stop: the
// helper sees that coming, puts the point back where it started and returns
// -1. Otherwise it returns the number of steps taken (0 when the point was
// free already). On a sound map every walk that stops at all stops exactly
// where the plain loop would.
int MoveWhileSolid(int* x, int* y, int dx, int dy, int offX, int offY, int test = MOVE_WHILE_SOLID);
// The same with two probe points: the walk goes on while either of them
// holds, and stops where both are free.
int MoveWhileSolid(int* x, int* y, int dx, int dy, int offX, int offY, int offX2, int offY2,
                   int test = MOVE_WHILE_SOLID);
