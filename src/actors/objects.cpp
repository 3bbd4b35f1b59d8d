// The object table: slots, kind templates, spawning, the shared queries and
// the generic bullet.
#include "actors/objects.h"

#include <climits>
#include <cstring>

#include "actors/effects.h"
#include "actors/slots.h"
#include "actors/wrap32.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/maths.h"
#include "shell/sprites.h"

// Stored column by column: the inner index is the slot, so ObjectTable[c] is one column of all 512
// slots, and a slot's fields lie OBJ_SLOTS apart in memory.
int32_t ObjectTable[OBJ_COLUMNS][OBJ_SLOTS];
int playerSlot = -1;
// ObjClearAll puts this back to OBJ_FIRST_SLOT, so allocation after a clear starts its scan from
// the lowest handed-out slot.
int objAllocCursor = OBJ_FIRST_SLOT;
// ObjSpawn sets bossPipsMax and bossPips to a boss kind's template hp divided by 8; every
// boss-flagged row in KindTemplate has 160 hp, so a fresh boss bar holds 20 pips.
int bossPips;
int bossPipsMax;
int bossPhase;

namespace {

// Short aliases keep the KindTemplate rows on one line each; MIR is a sprite bit, ORed into the
// sprite column rather than the flags column.
constexpr int DIE = OF_DIE_ON_WALL;
constexpr int BNC = OF_BOUNCE;
constexpr int PUSH = OF_WALL_PUSH;
constexpr int NOKB = OF_NO_KNOCKBACK;
constexpr int GRD = OF_GUARD;
constexpr int KBO = OF_KNOCKBACK_ONLY;
constexpr int SOL = OF_SOLID;
constexpr int BOSS = OF_BOSS;
constexpr int MIR = SPR_MIRROR;

}  // namespace

// sprite, param1, param2, param3, flags, hitW, hitH, contact damage, hp,
// death sound, anchorX, anchorY, boxW, boxH, work1, serial.
const int32_t KindTemplate[KIND_COUNT][KT_COLUMNS] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {768, 1, 0, 0, 0, 48, 48, 1, 999999, 2, 32, 32, 0, 0, 0, 2},
    {769, 0, 0, 0, 0, 48, 48, 4, 8, 2, 32, 32, 0, 0, 0, 3},
    {0, 0, 0, 0, DIE | BNC, 24, 24, 2, 1, 0, 0, 0, 0, 0, 0, 4},
    {782, 8, 0, 0, PUSH, 40, 80, 4, 20, 2, 32, 48, 0, 0, 0, 5},
    {786, 0, 0, 0, SOL, 40, 40, 4, 12, 2, 32, 31, 0, 0, 0, 6},
    {789, 0, 0, 0, SOL, 40, 40, 16, 8, 2, 32, 32, 64, 64, 0, 7},
    {789, 256, 0, 0, SOL, 40, 40, 20, 8, 2, 32, 32, 64, 64, 0, 8},
    {789, 512, 0, 0, SOL, 40, 40, 20, 8, 2, 32, 32, 64, 64, 0, 9},
    {789, 768, 0, 0, SOL, 40, 40, 20, 8, 2, 32, 32, 64, 64, 0, 10},
    {1024, 0, 0, 0, BOSS | PUSH, 224, 224, 5, 160, 2, 128, 176, 0, 0, 0, 11},
    {0, 0, 0, 0, 0, 24, 24, 2, 1, 0, 0, 0, 0, 0, 0, 12},
    {792, 1, 0, 0, SOL, 112, 48, 1, 999999, 2, 32, 32, 128, 48, 0, 13},
    {793, 2, 0, 0, SOL | PUSH, 40, 40, 4, 16, 2, 32, 31, 0, 0, 0, 14},
    {1541, 2, 0, 0, 0, 40, 40, 20, 999999, 2, 32, 32, 0, 0, 0, 15},
    {792, -1, 0, 0, SOL | NOKB, 112, 48, 1, 999999, 2, 32, 32, 128, 48, 0, 16},
    {795, -1, 0, 0, NOKB | PUSH, 40, 40, 4, 15, 2, 32, 31, 0, 0, 0, 17},
    {796, 0, 0, 0, NOKB, 192, 192, 0, 999999, 2, 112, 96, 0, 0, 0, 18},
    {1032, 0, 0, 0, BOSS | NOKB | PUSH, 128, 96, 10, 160, 2, 64, 64, 0, 0, 0, 19},
    {1579, 0, 0, 0, SOL, 0, 0, 10, 999999, 2, 32, 32, 64, 128, 0, 20},
    {1033, 0, 0, 0, BOSS | PUSH, 64, 64, 6, 160, 2, 40, 40, 0, 0, 0, 21},
    {0, 0, 0, 0, 0, 0, 0, 0, 999999, 2, 0, 0, 0, 0, 0, 22},
    {769, 0, 0, 0, 0, 48, 56, 4, 1, 2, 32, 32, 0, 0, 0, 23},
    {1037, 0, 0, 0, BOSS | GRD | PUSH, 0, 112, 2, 160, 2, 32, 56, 64, 80, 0, 24},
    {1068, 0, 0, 0, NOKB, 80, 440, 2, 999999, 2, 40, 254, 0, 0, 0, 25},
    {1070, 0, 0, 0, 0, 16, 56, 2, 8, 2, 32, 30, 0, 0, 0, 26},
    {0, 0, 0, 0, 0, 0, 0, 2, 999999, 2, 0, 0, 0, 0, 0, 27},
    {1063, 0, 0, 0, PUSH, 16, 16, 2, 32, 2, 0, 0, 0, 0, 0, 28},
    {1056, 0, 0, 0, NOKB, 30, 16, 2, 8, 19, 16, 14, 0, 0, 0, 29},
    {1055, 0, 0, 0, SOL | NOKB, 120, 192, 2, 16, 2, 64, 96, 80, 176, 0, 30},
    {1054, 0, 0, 0, PUSH, 120, 120, 3, 40, 2, 40, 40, 0, 0, 0, 31},
    {1579, 0, 0, 0, SOL, 0, 0, 2, 999999, 2, 32, 32, 64, 64, 0, 32},
    {1075, -1, 64, 0, BOSS | PUSH, 48, 72, 3, 160, 2, 24, 39, 0, 0, 240, 33},
    {1075, -1, 64, 0, PUSH, 48, 72, 2, 1, 19, 24, 39, 0, 0, 240, 34},
    {1037, 0, 5, 0, BOSS | KBO | GRD | PUSH, 64, 112, 2, 160, 2, 32, 56, 64, 112, 0, 35},
    {1053, 0, 0, 0, 0, 0, 0, 0, 160, 2, 0, 0, 0, 0, 0, 36},
    {44, 0, 0, 0, KBO, 80, 80, 2, 12, 15, 0, 0, 0, 0, 0, 37},
    {768, 7, 0, 0, 0, 48, 48, 1, 999999, 2, 32, 32, 0, 0, 0, 38},
    {792, 5, 0, 0, SOL, 112, 48, 1, 999999, 2, 32, 32, 128, 48, 0, 39},
    {1032, 0, 0, 0, NOKB | PUSH, 128, 96, 20, 160, 2, 64, 64, 0, 0, 0, 40},
    {789, 0, 0, 0, SOL, 40, 40, 16, 99999, 2, 32, 32, 64, 64, 0, 41},
    {1579, 0, 0, 0, SOL, 0, 0, 1, 999999, 2, 32, 32, 64, 64, 0, 42},
    {792, 5, 0, 0, SOL, 112, 48, 1, 12, 2, 32, 32, 128, 48, 0, 43},
    {1055 | MIR, 0, 0, 0, NOKB, 120, 192, 2, 56, 2, 64, 96, 0, 0, 0, 44},
    {1084, 0, 1, 0, NOKB | PUSH, 64, 128, 4, 16, 19, 32, 64, 0, 0, 0, 45},
    {1085, 0, 1, 0, NOKB, 160, 176, 4, 64, 2, 64, 88, 0, 0, 0, 46},
    {1032, 0, 0, 0, BOSS | NOKB | PUSH, 128, 96, 20, 160, 2, 64, 64, 0, 0, 0, 47},
    {1032 | MIR, 0, 0, 0, NOKB | PUSH, 128, 96, 20, 64, 2, 64, 64, 0, 0, 0, 48},
    {1796, 3, 2, 0, NOKB, 0, 0, 16, 999999, 2, 0, 0, 0, 0, 0, 49},
    {1086, 0, 0, 0, BOSS | NOKB, 64, 112, 4, 160, 2, 32, 80, 0, 0, 0, 50},
};

// SlotAlloc gets the kind column as the occupancy record, the handed-out range
// OBJ_FIRST_SLOT..OBJ_LAST_SLOT and the cursor's address.
int ObjAlloc() { return SlotAlloc(ObjectTable[OC_KIND], OBJ_FIRST_SLOT, OBJ_LAST_SLOT, &objAllocCursor); }

// SlotFree gets the whole table as one flat array with its column and slot counts, so it can reach
// every column of the slot at a stride of OBJ_SLOTS.
void ObjFree(int slot) { SlotFree(&ObjectTable[0][0], OBJ_COLUMNS, OBJ_SLOTS, slot); }

// Zeroes every slot, the player's included; playerSlot itself is left as it is.
void ObjClearAll() {
  std::memset(ObjectTable, 0, sizeof ObjectTable);
  objAllocCursor = OBJ_FIRST_SLOT;
}

// Only kind values carrying the OBJ_ENEMY bit are freed; OBJ_PLAYER (17) lacks that bit, so the
// player's slot survives. The scan covers all 512 slots, not just the handed-out range.
void ObjRemoveEnemies() {
  for (int slot = 0; slot < OBJ_SLOTS; ++slot) {
    if (ObjectTable[OC_KIND][slot] & OBJ_ENEMY) ObjFree(slot);
  }
}

// Compares the whole value, so callers pass OBJ_ENEMY + kind for an enemy; passing 0 finds the
// lowest empty slot, which may be one of slots 0..3.
int ObjFindKind(int kindValue) {
  for (int slot = 0; slot < OBJ_SLOTS; ++slot) {
    if (ObjectTable[OC_KIND][slot] == kindValue) return slot;
  }
  return -1;
}

// The window runs from 127 px left to 767 px right of the camera and from 31 px above to 511 px
// below it. Example: camera x 1000, object x 900 gives dx -100, inside. The 64-bit subtraction
// cannot overflow.
bool ObjNearScreen(int x, int y) {
  const int64_t dx = static_cast<int64_t>(x) - MapGetField(MF_CAMERA_X);
  const int64_t dy = static_cast<int64_t>(y) - MapGetField(MF_CAMERA_Y);
  return dx > -128 && dx < 768 && dy > -32 && dy < 512;
}

// Equal x counts as "left" and returns -1, as does having no player.
int ObjDirToPlayer(int x) {
  if (playerSlot < 0 || playerSlot >= OBJ_SLOTS) return -1;
  return ObjectTable[OC_X][playerSlot] > x ? 1 : -1;
}

int ObjSpawn(int x, int y, int kind) {
  // Only a damaged map names another kind (its type byte is signed).
  if (kind < 1 || kind >= KIND_COUNT) return -1;
  // The kind is checked before allocating, so a rejected kind uses no slot.
  const int slot = ObjAlloc();
  if (slot < 0) return -1;
  const int32_t* row = KindTemplate[kind];
  // Example: a bullet (kind 3) gets the kind value 0x2003. Columns the template does not cover
  // (speed, age, state) are not written here.
  ObjectTable[OC_KIND][slot] = OBJ_ENEMY + kind;
  ObjectTable[OC_X][slot] = x;
  ObjectTable[OC_Y][slot] = y;
  ObjectTable[OC_HOME_X][slot] = x;
  ObjectTable[OC_HOME_Y][slot] = y;
  ObjectTable[OC_SPRITE][slot] = row[KT_SPRITE];
  // Template columns 1..14 land in param1 .. work1, in order.
  for (int c = KT_PARAM1; c <= KT_WORK1; ++c) ObjectTable[OC_PARAM1 + c - KT_PARAM1][slot] = row[c];
  // The flags column has just been copied from the template, so the test on row[KT_FLAGS] matches
  // the slot. Spawning a second boss refills the bar to its own maximum.
  if (row[KT_FLAGS] & OF_BOSS) {
    bossPipsMax = row[KT_HP] / 8;
    bossPips = bossPipsMax;
    FxSpawnBossTag();
  }
  return slot;
}

int BulletSpawn(int x, int y, int vx, int vy, int gravity, int trailGraphic, int trailScale,
                int flags) {
  // The template's params and flags are then overwritten, so a bullet's behaviour flags are only
  // what the caller passes, not the template's DIE | BNC.
  const int slot = ObjSpawn(x, y, KIND_BULLET);
  if (slot < 0) return -1;
  ObjectTable[OC_VX][slot] = vx;
  ObjectTable[OC_VY][slot] = vy;
  // EnemyBullet adds this to vy every fourth frame of age, and only on the integer path.
  ObjectTable[OC_PARAM1][slot] = gravity;
  ObjectTable[OC_PARAM2][slot] = trailGraphic;
  ObjectTable[OC_PARAM3][slot] = trailScale;
  ObjectTable[OC_FLAGS][slot] = flags;
  return slot;
}

int BulletSpawnAngled(int x, int y, int angle, int speed, int gravity, int trailGraphic,
                      int trailScale, int flags) {
  const int slot = ObjSpawn(x, y, KIND_BULLET);
  if (slot < 0) return -1;
  ObjectTable[OC_PARAM1][slot] = gravity;
  ObjectTable[OC_PARAM2][slot] = trailGraphic;
  ObjectTable[OC_PARAM3][slot] = trailScale;
  // OF_FIXED_POINT is forced on, so EnemyBullet takes the 1/256-px path and never applies the
  // gravity stored in param1.
  ObjectTable[OC_FLAGS][slot] = flags | OF_FIXED_POINT;
  ObjectTable[OC_BOX_W][slot] = WrapMul(x, 256);
  ObjectTable[OC_BOX_H][slot] = WrapMul(y, 256);
  const int work1 = AngleCos(angle, speed);
  const int work2 = AngleSin(angle, speed);
  ObjectTable[OC_WORK1][slot] = work1;
  ObjectTable[OC_WORK2][slot] = work2;
  // Integer division truncates toward zero: a step of 600/256 px shows as vx 2, and -600 as -2.
  ObjectTable[OC_VX][slot] = work1 / 256;
  ObjectTable[OC_VY][slot] = work2 / 256;
  return slot;
}

// One frame of a bullet: move, then bounce off the floor, then die against a wall, then either
// commit the new state with a trail spark or free the bullet once it is off screen.
void EnemyBullet(int slot) {
  int x = ObjectTable[OC_X][slot];
  int y = ObjectTable[OC_Y][slot];
  int vx = ObjectTable[OC_VX][slot];
  int vy = ObjectTable[OC_VY][slot];
  const int age = ObjectTable[OC_AGE][slot];
  const int graphic = ObjectTable[OC_PARAM2][slot];
  const int scale = ObjectTable[OC_PARAM3][slot];
  const int flags = ObjectTable[OC_FLAGS][slot];

  if (flags & OF_FIXED_POINT) {
    // The motion follows the fixed-point position and speed; vx and vy are
    // only what the rest of the game sees.
    ObjectTable[OC_BOX_W][slot] = WrapAdd(ObjectTable[OC_BOX_W][slot], ObjectTable[OC_WORK1][slot]);
    ObjectTable[OC_BOX_H][slot] = WrapAdd(ObjectTable[OC_BOX_H][slot], ObjectTable[OC_WORK2][slot]);
    x = ObjectTable[OC_BOX_W][slot] / 256;
    y = ObjectTable[OC_BOX_H][slot] / 256;
  } else {
    // The plain path moves by the whole-pixel speed.
    x = WrapAdd(x, vx);
    y = WrapAdd(y, vy);
    // Gravity after the move: it shows in the next frame.
    if (age % 4 == 0 && vy < 8) vy = WrapAdd(vy, ObjectTable[OC_PARAM1][slot]);
  }

  // The floor is tested 4 px below the new position; the bullet is lifted at most 8 px, then vy is
  // reversed and held to at least 3 px per frame upward. Example: vy 5 becomes -5, vy 2 becomes
  // -3.
  if ((flags & OF_BOUNCE) && MapIsSolid(x, WrapAdd(y, 4))) {
    for (int i = 0; i < 8 && MapIsSolid(x, WrapAdd(y, 4)); ++i) y = WrapSub(y, 1);
    vy = WrapSub(0, vy);
    if (vy > -3) vy = -3;
  }

  // The wall test looks one vx ahead along the row at the new y; the farewell spark uses the
  // bullet's scale plus a random amount from KitRandom(scale).
  if ((flags & OF_DIE_ON_WALL) && MapIsSolid(WrapAdd(x, vx), y)) {
    const int r = KitRandom(scale);
    FxSpawnSpark(x, y, vx, vy, graphic, WrapAdd(scale, r));
    ObjFree(slot);
    return;
  }

  // Off-screen bullets are freed, not just hidden, so a bullet that leaves the ObjNearScreen
  // window never comes back.
  if (ObjNearScreen(x, y)) {
    ObjectTable[OC_X][slot] = x;
    ObjectTable[OC_Y][slot] = y;
    ObjectTable[OC_VX][slot] = vx;
    ObjectTable[OC_VY][slot] = vy;
    FxSpawnSpark(x, y, 0, 0, graphic, scale);
  } else {
    ObjFree(slot);
  }
}

// The box is the position minus the anchor, sized by the box columns. Example: x 100, anchor 32,
// box 64 gives left 68 and right 132, so x 69..131 is inside. The 64-bit sums avoid overflow.
bool ObjSolidAt(int x, int y) {
  for (int slot = 0; slot < OBJ_SLOTS; ++slot) {
    if ((ObjectTable[OC_KIND][slot] & OBJ_ENEMY) == 0) continue;
    if ((ObjectTable[OC_FLAGS][slot] & OF_SOLID) == 0) continue;
    const int64_t left = static_cast<int64_t>(ObjectTable[OC_X][slot]) - ObjectTable[OC_ANCHOR_X][slot];
    const int64_t top = static_cast<int64_t>(ObjectTable[OC_Y][slot]) - ObjectTable[OC_ANCHOR_Y][slot];
    const int64_t right = left + ObjectTable[OC_BOX_W][slot];
    const int64_t bottom = top + ObjectTable[OC_BOX_H][slot];
    // Points on the edges are outside.
    if (left < x && x < right && top < y && y < bottom) return true;
  }
  return false;
}

// The result is a minimum over all solid objects, so overlapping boxes give the nearest top.
int64_t ObjSolidAtOrBelow(int x, int y) {
  int64_t first = INT64_MAX;
  for (int slot = 0; slot < OBJ_SLOTS; ++slot) {
    if ((ObjectTable[OC_KIND][slot] & OBJ_ENEMY) == 0) continue;
    if ((ObjectTable[OC_FLAGS][slot] & OF_SOLID) == 0) continue;
    const int64_t left = static_cast<int64_t>(ObjectTable[OC_X][slot]) - ObjectTable[OC_ANCHOR_X][slot];
    const int64_t top = static_cast<int64_t>(ObjectTable[OC_Y][slot]) - ObjectTable[OC_ANCHOR_Y][slot];
    const int64_t right = left + ObjectTable[OC_BOX_W][slot];
    const int64_t bottom = top + ObjectTable[OC_BOX_H][slot];
    if (!(left < x && x < right)) continue;
    // Inside for top < y' < bottom, as in ObjSolidAt.
    const int64_t from = top + 1 > y ? top + 1 : y;
    if (from < bottom && from < first) first = from;
  }
  return first;
}

// Clears the bar; only a later ObjSpawn of a boss-flagged kind fills it again.
void BossBarReset() {
  bossPips = 0;
  bossPipsMax = 0;
  bossPhase = 0;
}

namespace {

// How many more steps of d, starting with the tested coordinate at p, can
// still find a free point: once the tested coordinate has passed the map's
// far edge in the direction of travel it stays outside, where all is solid.
// Cells span pixels -63 .. extent - 1 (division truncates toward zero).
int64_t StepsWhileInside(int64_t p, int d, int64_t extent) {
  // Example: p 100, d 4, extent 640: room 539 allows 134 steps (p 636); a 135th step would reach
  // 640, outside. A negative room means the point is already past the far edge.
  if (d > 0) {
    const int64_t room = extent - 1 - p;
    return room < 0 ? -1 : room / d;
  }
  if (d < 0) {
    // Example: p 10, d -4: room 73 allows 18 steps (p -62); a 19th step would reach -66.
    const int64_t room = p + 63;
    return room < 0 ? -1 : room / -static_cast<int64_t>(d);
  }
  return (p < -63 || p > extent - 1) ? -1 : INT64_MAX;
}

// How many steps keep the coordinate inside the int range.
int64_t StepsInRange(int64_t p, int d) {
  // Example: p INT_MAX - 5, d 2 allows 2 steps.
  if (d > 0) return (INT_MAX - p) / d;
  if (d < 0) return (p - INT_MIN) / -static_cast<int64_t>(d);
  return INT64_MAX;
}

}  // namespace

namespace {

// With both test bits set, either test holding is enough; with neither, nothing holds and the walk
// stops at once with 0.
bool ProbeHolds(int x, int y, int test) {
  if ((test & MOVE_WHILE_SOLID) && MapIsSolid(x, y)) return true;
  if (test & MOVE_WHILE_WALL_OR_FAKE) return (MapCellAt(x, y) & (CELL_WALL | CELL_FAKE)) != 0;
  return false;
}

int MoveWhileProbes(int* x, int* y, int dx, int dy, const int (*offsets)[2], int probes, int test) {
  // The map's size in cells; each is scaled by MAP_CELL_PX to give a pixel extent.
  const int64_t width = liveMap[MF_WIDTH];
  const int64_t height = liveMap[MF_HEIGHT];
  int64_t px[2] = {0, 0};
  int64_t py[2] = {0, 0};
  int64_t limit = INT64_MAX;
  const auto tighten = [&limit](int64_t r) {
    if (r < limit) limit = r;
  };
  // The moved point itself is bounded too, because it becomes *x + k * dx when the walk stops.
  tighten(StepsInRange(*x, dx));
  tighten(StepsInRange(*y, dy));
  // A probe that has left the map for good holds for ever, and the walk goes
  // on while any probe holds: every probe bounds the walk.
  for (int i = 0; i < probes; ++i) {
    px[i] = static_cast<int64_t>(*x) + offsets[i][0];
    py[i] = static_cast<int64_t>(*y) + offsets[i][1];
    tighten(StepsWhileInside(px[i], dx, width * MAP_CELL_PX));
    tighten(StepsWhileInside(py[i], dy, height * MAP_CELL_PX));
    tighten(StepsInRange(px[i], dx));
    tighten(StepsInRange(py[i], dy));
  }
  // A zero step cannot free a probe that holds at the start, so the limit of 0 makes such a walk
  // return -1 at once instead of looping.
  if (dx == 0 && dy == 0 && limit > 0) limit = 0;

  // The test still runs at k == limit, so a point that turns free exactly at the bound is
  // accepted. Up to the limit, every probe coordinate fits in an int.
  for (int64_t k = 0;; ++k) {
    bool holds = false;
    for (int i = 0; i < probes && !holds; ++i) {
      holds = ProbeHolds(static_cast<int>(px[i] + k * dx), static_cast<int>(py[i] + k * dy), test);
    }
    if (!holds) {
      *x = static_cast<int>(*x + k * dx);
      *y = static_cast<int>(*y + k * dy);
      return static_cast<int>(k);
    }
    if (k >= limit) return -1;  // *x and *y were never touched
  }
}

}  // namespace

int MoveWhileSolid(int* x, int* y, int dx, int dy, int offX, int offY, int test) {
  // Both overloads pass their probe offsets as a small array to the shared walk, which tests the
  // probes in order and stops testing at the first one that holds.
  const int offsets[1][2] = {{offX, offY}};
  return MoveWhileProbes(x, y, dx, dy, offsets, 1, test);
}

int MoveWhileSolid(int* x, int* y, int dx, int dy, int offX, int offY, int offX2, int offY2,
                   int test) {
  const int offsets[2][2] = {{offX, offY}, {offX2, offY2}};
  return MoveWhileProbes(x, y, dx, dy, offsets, 2, test);
}
