// The traps and moving blocks: crushers and slabs, the falling block, the
// dropping spike, the ramming block, the rolling boulder, the sinking block,
// the expanding rings, the cannon block and the gate block.
//
// Each routine loads its object's columns into locals, works on them and
// stores the changed ones at the end; a column written "at once" is stored
// where the frame changes it, because something later in the frame (or the
// drawing) reads it. Every random draw of these routines but the rumbling
// slab's jitter is taken inside the effect spawners and PlayerDamage, so the
// order of those calls is behaviour. The crushers, the falling block and the
// spike do nothing away from the screen; the others run wherever they are,
// effects (and their draws) included.
#include <cmath>
#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/maths.h"
#include "shell/sound.h"

namespace {

// Sound effects of this family.
constexpr int SE_THUD = 2;    // landings, crashes, thumps (and the gate's opening, as its death sound)
constexpr int SE_RUMBLE = 18; // a rising slab, a ramming block setting off

constexpr int SPARK_DUST = 64;       // warm spark run
constexpr int SPARK_POINT = 72;      // cool spark run: the rings' crossing points
constexpr int SPR_BLOCK = 1579;      // the stone block: the boulder's sweep leaves its after-image
constexpr int TILE_SWEPT = 4;        // a tile the boulder's sweep always clears
constexpr int TILE_CRACKED = 53;     // floor under the boulder that it turns into
constexpr int TILE_CRACKED_GONE = 52;

constexpr int MAP_DOOR_BOSS = 54;  // the map whose gates wait for the door boss

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

int Difficulty() { return PlayerGet(OC_DIFFICULTY); }

bool WallOrFake(int x, int y) { return (MapCellAt(x, y) & (CELL_WALL | CELL_FAKE)) != 0; }

int TileAt(int x, int y) { return MapCellAt(x, y) & CELL_TILE_MASK; }

// Lifts *y one pixel at a time while the probe (x, *y + foot) passes the
// test. A column that holds up to the map's edge would never let go: then *y
// stays where it was and the caller goes on as if the lift had ended.
void LiftWhile(int x, int* y, int foot, int test) {
  int px = x;
  MoveWhileSolid(&px, y, 0, -1, 0, foot, test);
}

// A burst of dust sparks and flying rubble at a point.
void Rubble(int x, int y) {
  FxSparkBurst(x, y, 16, 640, SPARK_DUST);
  FxDebrisBurst(x, y, 16);
}

// A heavy landing: the thud and dust under the body.
void LandingThud(int x, int y) {
  PlayEffect(SE_THUD);
  FxSparkBurst(x, y, 16, 640, SPARK_DUST);
}

// A crash that shakes the screen: the thud, stones raining from the top of
// the screen and rubble flying out of the point hit.
void Crash(int x, int y, int shake) {
  MapSetField(MF_SHAKE_FRAMES, shake);
  PlayEffect(SE_THUD);
  FxDebrisRain();
  Rubble(x, y);
}

// The crushers' landing test: a wall or fake cell, or any solid point.
constexpr int CRUSHER_FLOOR = MOVE_WHILE_EITHER;
bool CrusherFloorAt(int x, int y) { return MapIsSolid(x, y) || WallOrFake(x, y); }

}  // namespace

// Falls under gravity until it lands, rests, rises at its own speed and
// waits at the top; the fast kinds skip both waits, the rumbling slab
// shakes its way up and falls again without waiting.
void TrapCrusher(int slot) {
  const int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  if (!ObjNearScreen(x, y)) return;
  int vy = Col(OC_VY, slot);
  int state = Col(OC_STATE, slot);
  int count = Col(OC_PARAM2, slot);
  const int riseSpeed = Col(OC_PARAM1, slot);
  const int homeY = Col(OC_HOME_Y, slot);
  const int age = Col(OC_AGE, slot);
  const int kind = Col(OC_KIND, slot) - OBJ_ENEMY;

  y = WrapAdd(y, vy);
  // Each row's "leaves for" test reads the values its step just made.
  switch (state) {
    case 0:
      vy = WrapAdd(vy, 1);
      if (CrusherFloorAt(x, WrapAdd(y, 28))) {
        LiftWhile(x, &y, 28, CRUSHER_FLOOR);
        vy = 0;
        count = 0;
        LandingThud(x, WrapAdd(y, 32));
        state = 1;
      }
      break;
    case 1:
      count = WrapAdd(count, 1);
      if (count > 40 || riseSpeed > 1) {
        state = 2;
        vy = WrapSub(0, riseSpeed);
      }
      break;
    case 2:
      if (kind == KIND_RUMBLING_SLAB) {
        // It sprays and shakes on every rising frame; only the rumble waits
        // for its beat.
        if (age % 32 == 0) PlayEffect(SE_RUMBLE);
        for (int o = 0; o <= 64; o += 64) {
          FxSpawnSpark(WrapAdd(x, o), WrapAdd(y, 32), 256, 1024, SPARK_DUST | FX_BACK_LAYER, 200);
        }
        const int jitter = KitRandom(2);
        y = WrapAdd(y, jitter - 1);
        if (y < WrapAdd(homeY, 8)) {
          state = 0;
          vy = 0;
          count = 0;
        }
      } else if (y < WrapAdd(homeY, 2)) {
        state = 3;
        vy = 0;
        count = 0;
      }
      break;
    case 3:
      count = WrapAdd(count, 1);
      if (count > 20 || riseSpeed > 1) state = 0;
      break;
    default:
      break;
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VY, slot) = vy;
  Col(OC_STATE, slot) = state;
  Col(OC_PARAM2, slot) = count;
}

// Settles on map cells only (solid objects do not hold it); away from the
// screen it hangs where it is and keeps its speed.
void TrapFallingBlock(int slot) {
  const int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  if (!ObjNearScreen(x, y)) return;
  int vy = Col(OC_VY, slot);

  y = WrapAdd(y, vy);
  if (WallOrFake(x, WrapAdd(y, 30))) {
    LiftWhile(x, &y, 30, MOVE_WHILE_WALL_OR_FAKE);
    vy = 0;
  } else {
    vy = WrapAdd(vy, 1);
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VY, slot) = vy;
}

// Armed, it drops when she passes under it; it sticks where it lands (on
// walls and solid objects alike), climbs back to its spawn height and waits
// out its re-arm delay before it can drop again.
void TrapDropSpike(int slot) {
  const int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  if (!ObjNearScreen(x, y)) return;
  int vy = Col(OC_VY, slot);
  int state = Col(OC_STATE, slot);
  const int riseSpeed = Col(OC_PARAM1, slot);
  const int homeY = Col(OC_HOME_Y, slot);

  // Its counter (the re-arm delay, then the frames stuck) is stored where it
  // changes.
  y = WrapAdd(y, vy);
  switch (state) {
    case 0: {
      const int delay = Col(OC_PARAM2, slot);
      if (delay >= 1) {
        Col(OC_PARAM2, slot) = delay - 1;
      } else {
        const int64_t dx = static_cast<int64_t>(x) - PlayerGet(OC_X);
        if (dx > -64 && dx < 64) state = 1;
      }
      break;
    }
    case 1:
      vy = WrapAdd(vy, 1);
      if (MapIsSolid(x, WrapAdd(y, 16))) {
        LiftWhile(x, &y, 16, MOVE_WHILE_SOLID);
        vy = 0;
        state = 2;
        Col(OC_PARAM2, slot) = 0;
        LandingThud(x, WrapAdd(y, 32));
      }
      break;
    case 2: {
      const int stuck = WrapAdd(Col(OC_PARAM2, slot), 1);
      Col(OC_PARAM2, slot) = stuck;
      if (stuck > 40) {
        state = 3;
        vy = WrapSub(0, riseSpeed);
      }
      break;
    }
    case 3:
      if (y < homeY) {
        vy = 0;
        state = 0;
        y = homeY;
        Col(OC_PARAM2, slot) = 60;
      }
      break;
    default:
      break;
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VY, slot) = vy;
  Col(OC_STATE, slot) = state;
}

// Accelerates in its direction up to 8 px per frame, crashes into the first
// wall or fake cell its probe meets, rests and sets off the other way. It
// runs (and leaves its trail, with its draws) wherever it is; only the
// crash's sound, shake and rubble and the start's rumble need the screen.
void TrapRamBlock(int slot) {
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int vx = Col(OC_VX, slot);
  int state = Col(OC_STATE, slot);
  int dir = Col(OC_PARAM1, slot);
  int rest = Col(OC_PARAM2, slot);
  const int age = Col(OC_AGE, slot);

  x = WrapAdd(x, vx);
  // The state read at the start selects one step: the crash's frame does not
  // also count a frame of rest.
  if (state == 0) {
    if (age % 4 == 0) {
      if (dir > 0 && vx < 8) vx += 1;
      if (dir < 0 && vx > -8) vx -= 1;
    }
    // The probe, 8 frames of travel ahead of the box's centre (x + 32).
    const int ahead = WrapAdd(WrapMul(8, vx), 32);
    if (WallOrFake(WrapAdd(x, ahead), y)) {
      // Back out against the motion until the probe is free. At vx 0 there
      // is no way back: it crashes where it stands.
      const int back = vx < 0 ? 1 : (vx > 0 ? -1 : 0);
      MoveWhileSolid(&x, &y, back, 0, ahead, 0, MOVE_WHILE_WALL_OR_FAKE);
      if (ObjNearScreen(x, y)) Crash(WrapAdd(x, WrapAdd(WrapMul(64, dir), 32)), y, 30);
      vx = 0;
      state = 1;
      rest = 0;
      dir = WrapSub(0, dir);
    }
    // A spark at the trailing edge shooting backward, in the new direction
    // after a crash.
    FxSpawnSpark(WrapSub(WrapAdd(x, 32), WrapMul(64, dir)), y, WrapAdd(WrapMul(256, dir), 256), 1024,
                 SPARK_DUST | FX_BACK_LAYER, 200);
  } else if (state == 1) {
    rest = WrapAdd(rest, 1);
    if (rest > 60) {
      state = 0;
      if (ObjNearScreen(x, y)) PlayEffect(SE_RUMBLE);
    }
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_STATE, slot) = state;
  Col(OC_PARAM1, slot) = dir;
  Col(OC_PARAM2, slot) = rest;
}

namespace {

// The boulder rolling on the ground: its thump, and the column 48 px behind
// its centre cleared from just below it up to the top of the map.
void BoulderOnGround(int slot, int x, int y, int* vx, int age, bool stopped) {
  int cap = 1;
  if (Difficulty() == DIFF_KNIGHTMARE) {
    if (x > 2000) cap = 2;
    if (x > 4800) cap = 4;
  } else {
    if (x > 1280) cap = 2;
    if (x > 2560) cap = 4;
  }
  if (age % (64 / cap) == 0) {
    // The stop frame still thumps, but no longer speeds up.
    if (*vx < cap && !stopped) *vx += 1;
    PlayEffect(SE_THUD);
    MapSetField(MF_SHAKE_FRAMES, 8);
    FxDebrisBurst(x, y, 4);
    Col(OC_PARAM1, slot) = 8;
  }

  const int cx = WrapSub(x, 48);
  for (int cy = WrapAdd(y, 1); cy > 0; cy -= 64) {
    if (MapIsSolid(cx, cy)) {
      MapSetCell(cx, cy, 0);
      Rubble(cx, cy);
      FxSpawnAfterimage(cx / 64 * 64, cy / 64 * 64, 256, 256, SPR_BLOCK);
    }
    if (TileAt(cx, cy) == TILE_SWEPT) MapSetCell(cx, cy, 0);
  }
  const int below = WrapAdd(y, 65);
  if (TileAt(cx, below) == TILE_CRACKED) {
    MapSetCell(cx, below, TILE_CRACKED_GONE);
    Rubble(cx, below);
  }
}

}  // namespace

// Dormant until she runs ahead of it (at once on KNIGHTMARE), then rolls
// right, gaining speed at each thump, lifted out of whatever it rolls into
// and clearing the column behind it; past its limit a wall ahead stops it
// for good. It runs wherever it is.
void TrapBoulder(int slot) {
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int vx = Col(OC_VX, slot);
  int vy = Col(OC_VY, slot);
  int state = Col(OC_STATE, slot);
  const int age = Col(OC_AGE, slot);
  const bool knightmare = Difficulty() == DIFF_KNIGHTMARE;

  x = WrapAdd(x, vx);
  y = WrapAdd(y, vy);
  // The state read at the start selects one step: the waking frame does not
  // roll yet, and the stop frame does not clamp yet.
  if (state == 0) {
    if (static_cast<int64_t>(PlayerGet(OC_X)) > static_cast<int64_t>(x) + 240 || knightmare) {
      state = 1;
      Col(OC_CONTACT_DAMAGE, slot) = 20;
    }
  } else if (state == 1) {
    bool stopped = false;
    const int limit = knightmare ? 6400 : 2560;
    if (MapIsSolid(WrapAdd(x, 96), WrapSub(y, 32)) && x > limit) {
      Crash(WrapAdd(x, 96), WrapSub(y, 32), 60);
      vx = 0;
      state = 2;
      stopped = true;
    }
    if (MapIsSolid(x, y)) {
      LiftWhile(x, &y, 0, MOVE_WHILE_SOLID);
      Crash(x, y, 30);
      vy = 0;
    } else if (age % 4 == 0 && !MapIsSolid(x, WrapAdd(y, 1))) {
      vy = WrapAdd(vy, 1);
    }
    if (MapIsSolid(x, WrapAdd(y, 1))) BoulderOnGround(slot, x, y, &vx, age, stopped);
    if (age % 4 == 0 && Col(OC_PARAM1, slot) > 0) Col(OC_PARAM1, slot) -= 1;
  } else if (state == 2) {
    if (y > 560) y = 560;
  }
  Col(OC_ANGLE, slot) = WrapAdd(Col(OC_ANGLE, slot), WrapMul(4, vx));
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
  Col(OC_STATE, slot) = state;
}

// Sinks 1 px per frame while she stands exactly on its top edge (and takes
// her down with it), and rises back to its spawn height otherwise.
void TrapSinkingBlock(int slot) {
  const int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  const int homeY = Col(OC_HOME_Y, slot);

  const bool hasPlayer = playerSlot >= 0 && playerSlot < OBJ_SLOTS;
  const int64_t dx = hasPlayer ? static_cast<int64_t>(PlayerGet(OC_X)) - x : INT64_MAX;
  if (hasPlayer && dx > -40 && dx < 40 && PlayerGet(OC_Y) == WrapSub(y, 32)) {
    y = WrapAdd(y, 1);
    ObjectTable[OC_Y][playerSlot] = WrapAdd(ObjectTable[OC_Y][playerSlot], 1);
  } else if (y > homeY) {
    y -= 1;
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
}

namespace {

// trunc(v * cos(angle)) and trunc(v * sin(angle)) for a length in double. A
// value no int can hold (never met by rings of sane sizes) gives 0 rather
// than undefined behaviour.
int TruncToInt(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
  return static_cast<int>(v);
}
double Cos1024(int angle) { return std::cos(static_cast<double>(angle) * PI_F / 512.0); }
double Sin1024(int angle) { return std::sin(static_cast<double>(angle) * PI_F / 512.0); }

// Tests this ring (centre x, y, radius r) against ring `other` as it stands
// now. Where the two circles cross in two points it shows the one on its
// own side (a spark) and, when that point is on her, hurts her. True when it
// hurt her.
bool RingCrossingHurts(int x, int y, int r, int other) {
  const int rj = Col(OC_PARAM1, other);
  const int xo = Col(OC_X, other);
  const int yo = Col(OC_Y, other);
  const double d = std::sqrt(static_cast<double>(DistSq(x, y, xo, yo)));
  const int a = AngleTo(x, y, xo, yo);
  // Crossing in two points rules out the ring itself and rings with the
  // same centre, so d > 0 below.
  const double sum = static_cast<double>(int64_t{r} + rj);
  if (!(sum > d && r < rj + d && rj < r + d)) return false;
  const double m = (static_cast<double>(int64_t{r} * r - int64_t{rj} * rj) + d * d) / (2 * d);
  const double h = std::sqrt(static_cast<double>(int64_t{r} * r) - m * m);
  // The point toward the other centre turned by three quarters of a turn
  // (the angle is not reduced).
  const int turned = WrapAdd(a, 768);
  const int px = WrapAdd(WrapAdd(x, TruncToInt(m * Cos1024(a))), TruncToInt(h * Cos1024(turned)));
  const int py = WrapAdd(WrapAdd(y, TruncToInt(m * Sin1024(a))), TruncToInt(h * Sin1024(turned)));
  if (!ObjNearScreen(px, py)) return false;
  FxSpawnSpark(px, py, 0, 0, SPARK_POINT, 100);
  if (!PlayerHurtBoxHits(WrapSub(px, 8), WrapSub(py, 8), WrapAdd(px, 8), WrapAdd(py, 8))) return false;
  // Facing the ring's centre, the knock-back sends her away from it.
  ObjectTable[OC_FACING][playerSlot] = -ObjDirToPlayer(x);
  PlayerDamage(2);
  return true;
}

}  // namespace

// Grows 3 px per frame for 256 frames. Harmless by itself: on even frames it
// looks for the points where it crosses other rings, and one of those on
// her hurts her and ends the ring.
void TrapRingWave(int slot) {
  const int vx = Col(OC_VX, slot);
  const int vy = Col(OC_VY, slot);
  const int x = WrapAdd(Col(OC_X, slot), vx);
  const int y = WrapAdd(Col(OC_Y, slot), vy);
  const int r = WrapAdd(Col(OC_PARAM1, slot), 3);
  const int age = Col(OC_AGE, slot);

  if (age > 255) {
    ObjFree(slot);
    return;
  }
  if (r > 16 && age % 2 == 0) {
    // Rings below this one in the table have grown this frame already.
    for (int i = 0; i < OBJ_SLOTS; ++i) {
      if (Col(OC_KIND, i) != OBJ_ENEMY + KIND_RING_WAVE) continue;
      if (RingCrossingHurts(x, y, r, i)) {
        ObjFree(slot);
        return;
      }
    }
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
  Col(OC_PARAM1, slot) = r;
}

// Lobs a bullet up and to the right every 4 frames while near the screen.
// On ETUDE it first shifts 32 px left over its first four frames.
void TrapCannonBlock(int slot) {
  int x = Col(OC_X, slot);
  const int y = Col(OC_Y, slot);
  const int age = Col(OC_AGE, slot);

  if (Difficulty() == DIFF_ETUDE && age < 4) x = WrapSub(x, 8);
  if (ObjNearScreen(x, y) && age % 4 == 0) {
    BulletSpawn(WrapAdd(x, 32), WrapSub(y, 48), 3, -3, 1, SPARK_POINT, 150, OF_DIE_ON_WALL);
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
}

// Stands until what it guards is gone: the spiked balls of the map (which
// it wakes when she comes near), or on the door boss's map the door boss.
// Its hp of 0 makes the dispatcher open it (sound and sparks) this frame.
void TrapGateBlock(int slot) {
  const int x = Col(OC_X, slot);
  const int y = Col(OC_Y, slot);

  if (PlayerGet(OC_MAP_INDEX) == MAP_DOOR_BOSS) {
    if (ObjFindKind(OBJ_ENEMY + KIND_DOOR_BOSS) < 0) Col(OC_HP, slot) = 0;
    return;
  }
  int last = -1;
  for (int s = OBJ_SLOTS - 1; s >= 0 && last < 0; --s) {
    if (Col(OC_KIND, s) == OBJ_ENEMY + KIND_SPIKED_BALL) last = s;
  }
  if (last < 0) {
    MapSetCell(x, y, 0);
    Col(OC_HP, slot) = 0;
    return;
  }
  // The highest ball speaks for them all: while it sleeps and is in view,
  // her coming within 100 px wakes every ball at once.
  if (DistSq(x, y, PlayerGet(OC_X), PlayerGet(OC_Y)) < 10000 && Col(OC_PARAM1, last) < 1 &&
      ObjNearScreen(Col(OC_X, last), Col(OC_Y, last))) {
    for (int s = 0; s < OBJ_SLOTS; ++s) {
      if (Col(OC_KIND, s) != OBJ_ENEMY + KIND_SPIKED_BALL) continue;
      Col(OC_PARAM1, s) = WrapAdd(Col(OC_PARAM1, s), 1);
      Col(OC_VX, s) = -2;
      Col(OC_VY, s) = 3;
    }
  }
}
