// The ring boss, a still idol that fires rings of bullets and suffers for
// every other enemy the heroine hits; and the door boss, a gunner that roams
// the floors of a room, shoots when level with her, climbs ledges and warps
// through a fixed grid of doors, releasing clones of itself as it weakens.
// Its clones run the same routine.
#include <cstdint>
#include <cstdlib>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "enemies/boss_common.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/maths.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace {

constexpr int SE_LAND = 5;
constexpr int SE_JUMP = 6;
constexpr int SE_DOOR = 7;
constexpr int SE_SHOT = 10;
constexpr int SE_AIM = 11;

// Door boss pictures.
constexpr int SPR_RUN = 1073;  // 1073..1077
constexpr int SPR_BRAKE = 1078;
constexpr int SPR_AIR = 1079;
constexpr int SPR_OUT_OF_DOOR = 1080;
constexpr int SPR_FIRE = 1081;

constexpr int DOOR_HIT_W = 48;
constexpr int DOOR_HIT_H = 72;
constexpr int ATTACK_TIME = 160;
constexpr int CLONE_CLOCK = 283;  // a clone's first warp clock: out of its door 5 frames after the last

constexpr int RING_SHARE_FLOOR = 24;  // the sharing stops at or below this
constexpr int RING_SHARE_COST = 8;
constexpr int RING_COOLDOWN_MARK = 19;  // a weapon hit reads 19 in exactly one frame

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

bool Solid(int x, int dx, int y, int dy) { return MapIsSolid(WrapAdd(x, dx), WrapAdd(y, dy)); }

// A point of the warp grid from its row m (0..3, drawn first) and a column
// draw: even rows have doors at x 160..544, odd rows at x 96..608.
void DoorPoint(int m, int* x, int* y) {
  if (m % 2 == 0) {
    const int c = KitRandom(3);
    *x = 160 + 128 * c;
  } else {
    const int c = KitRandom(4);
    *x = 96 + 128 * c;
  }
  *y = 24 + 128 * m;
}

// The boss's released clones: each from a random door, facing a random way,
// its climbing counter part-way, out of its door 5 frames after the one
// before. A clone that finds no slot still takes its draws and opens its door.
void ReleaseClones(int n) {
  for (int i = 0; i < n; ++i) {
    const int m = KitRandom(3);
    int cx = 0;
    int cy = 0;
    DoorPoint(m, &cx, &cy);
    const int q = ObjSpawn(cx, cy, KIND_DOOR_CLONE);
    const int coin = KitRandom(1);
    const int climb = KitRandom(120);
    if (q >= 0) {
      Col(OC_PARAM1, q) = 2 * coin - 1;
      Col(OC_PARAM3, q) = climb;
      Col(OC_STATE, q) = CLONE_CLOCK - 5 * i;
      Col(OC_HIT_W, q) = 0;
      Col(OC_HIT_H, q) = 0;
    }
    MapSetCell(cx, cy, TILE_WARP_DOOR_OPEN);
  }
}

// The columns a door boss carries from frame to frame.
struct Runner {
  int x, y, vx, vy, w, s, dir, timer, climb, grounded;
};

// One frame inside the doors. False when the object is gone (a clone whose
// door has shut).
bool PassDoors(int slot, Runner& r, int base, bool clone) {
  r.w = WrapAdd(r.w, 1);
  const int since = WrapSub(r.w, base);
  if (since < 48) {
    r.s = 0;  // not drawn
    if (since == 8) {
      MapSetCell(r.x, r.y, TILE_WARP_DOOR_SHUT);
      if (clone) {
        ObjFree(slot);
        return false;
      }
      const int m = KitRandom(3);
      DoorPoint(m, &r.x, &r.y);
    }
  } else {
    r.s = SPR_OUT_OF_DOOR;
    if (since == 48) {
      MapSetCell(r.x, r.y, TILE_WARP_DOOR_OPEN);
      PlayEffect(SE_DOOR);
      if (!clone) {
        const int lost = WrapSub(160, Col(OC_HP, slot));
        ReleaseClones(PlayerGet(OC_DIFFICULTY) == DIFF_KNIGHTMARE ? lost / 24 : lost / 32);
      }
    }
    if (since == 60) {
      MapSetCell(r.x, r.y, TILE_WARP_DOOR_SHUT);
      Col(OC_HIT_W, slot) = DOOR_HIT_W;
      Col(OC_HIT_H, slot) = DOOR_HIT_H;
    }
  }
  // The next roam lasts W - 1 frames before it looks for a door again.
  if (since > 59) r.w = WrapSub(base, 1);
  return true;
}

void DoorShot(int mx, int y, int dir, bool clone) {
  const bool hard = PlayerGet(OC_DIFFICULTY) == DIFF_KNIGHTMARE;
  if (clone) {
    if (!hard) return;
    BulletSpawn(mx, y, 12 * dir, 0, 0, 72, 200, OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY);
    FxSparkRing(mx, y, 32, 640, 1600, 72, 160);
  } else {
    const int g = hard ? 80 : 64;
    const int f = hard ? OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY : OF_DIE_ON_WALL;
    BulletSpawn(mx, y, 12 * dir, 0, 0, g, 200, f);
    FxSparkRing(mx, y, 32, 640, 1600, 80, 160);
  }
  PlayEffect(SE_SHOT);
}

// One frame of roaming: moving, turning at walls, landing, the attack and
// its shots, running, the ledge climb and the door entry.
void Roam(int slot, Runner& r, int base, bool clone) {
  const int age = Col(OC_AGE, slot);
  r.x = WrapAdd(r.x, r.vx);
  r.y = WrapAdd(r.y, r.vy);
  if ((Solid(r.x, -24, r.y, 0) && r.dir < 0) || (Solid(r.x, 24, r.y, 0) && r.dir > 0)) {
    if (Solid(r.x, 0, r.y, 41)) {
      r.dir = -r.dir;
      r.vx = 3 * r.dir;
    } else {
      r.vx = 0;
    }
  }
  const int k = (age / 4) % 8;
  r.s = SPR_RUN + (k <= 4 ? k : 8 - k);  // run frames 0, 1, 2, 3, 4, 3, 2, 1

  if (Solid(r.x, 0, r.y, 39)) {
    // Sunk into the floor: lifted out (a column solid up to the map's edge
    // leaves it where it is), and nothing else happens this frame.
    BossLiftOutOfFloor(r.x, &r.y, 40);
    if (r.vy > 1) PlayEffect(SE_LAND);
    r.vy = 0;
    return;
  }
  if (!Solid(r.x, 0, r.y, 41)) {
    r.s = SPR_AIR;
    if (age % 4 == 3) r.vy = WrapAdd(r.vy, 1);
    if (r.vy > 0) r.vx = StepTowardZero(r.vx);
    r.grounded = 0;
  } else {
    r.grounded = WrapAdd(r.grounded, 1);
  }
  if (r.timer > 0) r.timer -= 1;
  if (r.timer < 1 && r.vy == 0 && r.grounded > 0 &&
      std::llabs(static_cast<int64_t>(r.y) - PlayerGet(OC_Y)) < 64) {
    r.dir = ObjDirToPlayer(r.x);
    r.timer = ATTACK_TIME;
    PlayEffect(SE_AIM);
  }
  // Three shots, 24, 28 and 32 frames into the attack; a hit cancels one.
  if (Col(OC_HIT_COOLDOWN, slot) < 1 && (r.timer == 136 || r.timer == 132 || r.timer == 128)) {
    DoorShot(WrapAdd(r.x, 24 * r.dir), r.y, r.dir, clone);
  }
  if (r.timer < 120) {
    if (age % 4 == 0) {
      if (r.dir > 0 && r.vx < 3) r.vx += 1;
      if (r.dir < 0 && r.vx > -3) r.vx -= 1;
    }
  } else {
    // It brakes for the first 40 frames of an attack.
    r.vx = StepTowardZero(r.vx);
    r.grounded = 0;
  }
  if (r.climb > 120) {
    // After 121 frames low it jumps onto the next step ahead, until it is
    // back at the top of the room.
    if (r.grounded > 5 && Solid(r.x, 48 * r.dir, r.y, -64) && !Solid(r.x, 24 * r.dir, r.y, -64) &&
        !Solid(r.x, 48 * r.dir, r.y, -128)) {
      r.vy = -8;
      r.grounded = 0;
      PlayEffect(SE_JUMP);
    }
    if (r.y < 128) r.climb = 0;
  } else if (r.y > 384) {
    r.climb += 1;
  }
  if (r.w < 1 && r.grounded > 5) {
    // Only a door cell with no flags at all is entered.
    if (MapCellAt(r.x, r.y) == TILE_WARP_DOOR_SHUT) {
      MapSetCell(r.x, r.y, TILE_WARP_DOOR_OPEN);
      PlayEffect(SE_DOOR);
      r.w = base;
      Col(OC_HIT_W, slot) = 0;
      Col(OC_HIT_H, slot) = 0;
      r.vx = 0;
      r.vy = 0;
    }
  } else {
    r.w = WrapSub(r.w, 1);
  }
}

}  // namespace

void BossRing(int slot) {
  const int x = Col(OC_X, slot);
  const int y = Col(OC_Y, slot);
  if (ObjNearScreen(x, y) && Col(OC_AGE, slot) % 120 == 80) {
    // 64 bullets, every 16 units from half a step off the axis.
    for (int a = 8; a < 1024; a += 16) BulletSpawnAngled(x, WrapSub(y, 64), a, 2000, 0, 64, 200, OF_DIE_ON_WALL);
    PlayEffect(SE_SHOT);
  }
  // Every other enemy hit costs it 8, near the screen or not: any enemy-class
  // object but the generic bullet whose cool-down reads 19, whatever started
  // that cool-down.
  for (int s = 0; s < OBJ_SLOTS; ++s) {
    const int k = Col(OC_KIND, s);
    if ((k & OBJ_ENEMY) == 0 || s == slot || k == OBJ_ENEMY + KIND_BULLET) continue;
    if (Col(OC_HP, slot) > RING_SHARE_FLOOR && Col(OC_HIT_COOLDOWN, s) == RING_COOLDOWN_MARK) {
      Col(OC_HP, slot) -= RING_SHARE_COST;
    }
  }
}

void BossDoor(int slot) {
  const bool clone = Col(OC_KIND, slot) == OBJ_ENEMY + KIND_DOOR_CLONE;
  const int base = Col(OC_WORK1, slot);
  Runner r;
  r.x = Col(OC_X, slot);
  r.y = Col(OC_Y, slot);
  r.vx = Col(OC_VX, slot);
  r.vy = Col(OC_VY, slot);
  r.w = Col(OC_STATE, slot);
  r.s = Col(OC_SPRITE, slot);
  r.dir = Col(OC_PARAM1, slot);
  r.timer = Col(OC_PARAM2, slot);
  r.climb = Col(OC_PARAM3, slot);
  r.grounded = Col(OC_WORK2, slot);

  if (r.w < base) {
    Roam(slot, r, base, clone);
    // Braking and aiming, then the firing flashes while the shots fly.
    if (r.timer > 119) {
      r.s = SPR_BRAKE;
      if (r.timer < 136 && r.timer % 8 < 4) r.s = SPR_FIRE;
    }
    if (r.dir > 0) r.s |= SPR_MIRROR;
  } else if (!PassDoors(slot, r, base, clone)) {
    return;
  }

  // Clones die with the boss's bar.
  if (clone && bossPips < 1) Col(OC_HP, slot) = 0;
  Col(OC_X, slot) = r.x;
  Col(OC_Y, slot) = r.y;
  Col(OC_VX, slot) = r.vx;
  Col(OC_VY, slot) = r.vy;
  Col(OC_STATE, slot) = r.w;
  Col(OC_SPRITE, slot) = r.s;
  Col(OC_PARAM1, slot) = r.dir;
  Col(OC_PARAM2, slot) = r.timer;
  Col(OC_PARAM3, slot) = r.climb;
  Col(OC_WORK2, slot) = r.grounded;
}
