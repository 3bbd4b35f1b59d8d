// The guard boss returns: the second fight, on a floor held at y 266. It
// hops, lunges and shoots, and every 600 frames turns to a special: while it
// has summonings left, a rosette of hurting points and four spreading arms
// around where the player stood; afterwards a rain of bullets. Some
// unguarded hits make a column erupt under the player that breaks the walls
// it passes and pushes her away.
//
// t (param1) is stored as t + 1 at the end of every frame, after being set to
// 0 when the state changed, so the first frame of a state reads 1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "enemies/boss_guard.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/maths.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace {

constexpr int SE_THUD = 2;
constexpr int SE_LUNGE = 3;
constexpr int SE_ERUPT = 4;
constexpr int SE_SHOT = 10;
constexpr int SE_CHARGE = 11;
constexpr int SE_BURST = 15;
constexpr int SE_STEP = 16;
constexpr int SE_ROSETTE = 18;
constexpr int SE_SUMMON = 21;
constexpr int VO_SUMMON = 22;
constexpr int VO_RAIN = 23;

constexpr int FLOOR_Y = 266;        // the boss's floor, whatever the map holds
constexpr int GUARD_LOW_Y = 240;    // below this height every hit is guarded
constexpr int BOX_FULL = 112;
constexpr int KN_SUMMONINGS = 3;
constexpr int SPECIAL_EVERY = 600;  // frames of fighting before a special
constexpr int COLUMN_BASE_Y = 440;

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

bool Knightmare() { return PlayerGet(OC_DIFFICULTY) == DIFF_KNIGHTMARE; }

bool Airborne(int x, int y) { return !MapIsSolid(x, WrapAdd(y, 55)); }

struct Returning {
  int slot;
  int x, y, vx, vy;
  int state, next, t;
  int specials, facing, work1;
  int cooldown, guardHits, age;
  int S, P;
};

int Dir(const Returning& g) { return ObjDirToPlayer(g.x); }

// The centre of the cell under a pixel (division truncating toward zero).
int CellCentre(int v) { return WrapAdd(v / 64 * 64, 32); }

// The eruption column: it glows at y 440 for 43 frames, then shoots up ever
// faster, emptying every wall cell its point passes and pushing the player
// away, and ends once it has risen 480 px.
void EruptionColumn(Returning& g, int hp) {
  const int slot = g.slot;
  const int n = Col(OC_WORK3, slot);
  if (n < 1) {
    const bool starts = Knightmare() ? hp > 80 : (hp < 64 || hp == 80 || hp == 120);
    if (g.cooldown == 19 && g.guardHits == 0 && starts) {
      Col(OC_WORK3, slot) = 1;
      Col(OC_WORK4, slot) = CellCentre(PlayerGet(OC_X));
      PlayEffect(SE_ERUPT);
    }
    return;
  }
  Col(OC_WORK3, slot) = WrapAdd(n, 1);
  int64_t u = int64_t{n} * n / 8 - 240;
  if (u < 0) u = 0;
  int cx = Col(OC_WORK4, slot);
  int cy = static_cast<int>(COLUMN_BASE_Y - std::min<int64_t>(u, INT32_MAX / 2));
  FxSparkBurst(cx, cy, 8, 480, 80);
  if (MapCellAt(cx, cy) & CELL_WALL) {
    cx = CellCentre(cx);
    cy = CellCentre(cy);
    FxSparkBurst(cx, cy, 16, 800, 64 | FX_BACK_LAYER);
    MapSetCell(cx, cy, 0);
    PlayEffect(SE_THUD);
  }
  if (PlayerTouchesSquare(cx, cy, 24)) {
    // Turned toward the boss, knocked back away from it, no life lost.
    if (playerSlot >= 0 && playerSlot < OBJ_SLOTS) ObjectTable[OC_FACING][playerSlot] = -Dir(g);
    PlayerDamage(0);
  }
  if (u > 480) Col(OC_WORK3, slot) = 0;
}

// One pushing shot, or on KNIGHTMARE three that hurt: thrown up, straight,
// thrown down.
void FightShot(Returning& g, int ring) {
  const int dir = Dir(g);
  const int qx = WrapAdd(g.x, 24 * dir);
  const int qy = g.y;
  if (Knightmare()) {
    BulletSpawn(qx, qy, 6 * dir, -4, 1, 64, 160, OF_DIE_ON_WALL);
    BulletSpawn(qx, qy, 6 * dir, 0, 0, 80, 160, OF_DIE_ON_WALL);
    BulletSpawn(qx, qy, 6 * dir, 4, -1, 72, 160, OF_DIE_ON_WALL);
  } else {
    BulletSpawn(qx, qy, 4 * dir, 0, 0, 80, 160, OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY);
  }
  FxSparkRing(qx, qy, 32, 768, 768, ring, 160);
  PlayEffect(SE_SHOT);
  g.P = SPR_GUARD_WINDUP;
  g.work1 = 12;
}

void StepFight(Returning& g) {
  g.S = SPR_GUARD_WALK + PingPongFrame(g.age, 12);
  if (g.t > SPECIAL_EVERY) {
    if (g.specials > 0) {
      g.specials -= 1;
      g.next = GR_SUMMON;
      PlayVoice(VO_SUMMON);
    } else {
      g.next = GR_RAIN;
      g.vy = -4;
      PlayVoice(VO_RAIN);
    }
    PlayEffect(SE_CHARGE);
    return;
  }
  if (g.y > FLOOR_Y) {
    g.y = FLOOR_Y;
    g.vy = 0;
    const int64_t d = std::abs(int64_t{g.x} - PlayerGet(OC_X));
    if (d < 240) {
      if (g.work1 < 1) {
        // A hop back with a shot.
        g.vx = -4 * Dir(g);
        g.vy = -2;
        FightShot(g, 72);
      }
    } else {
      g.vy = -6;  // a high hop
      g.vx = 0;
    }
  } else {
    if (Airborne(g.x, g.y)) g.S += 4;
    if (g.age % 6 == 0) {
      if (g.vx != 0) {
        g.vx = StepTowardZero(g.vx);
      } else if (g.vy < 8) {
        g.vy += 1;
        if (g.vy == 0) {
          // The apex: high up a lunge that glides until braked, lower a shot.
          if (g.y <= 180) {
            g.vx = 10 * Dir(g);
            PlayEffect(SE_LUNGE);
          } else {
            FightShot(g, 80);
          }
        }
      }
    }
    if (g.vx != 0) g.S += 5;
  }
  if (g.age % 64 == 32) PlayEffect(SE_STEP);
}

// Eight points turning on an ellipse of up to 200 by 120 px around the
// centre, growing and shrinking again.
void Rosette(int x0, int y0, int t) {
  int a = 13 * t;
  int r = t - 96;
  if (r > 40) r = 80 - r;
  for (int i = 0; i < 8; ++i) {
    const double rad = static_cast<double>(a) * PI_F / 512.0;
    const int px = WrapAdd(x0, static_cast<int>(std::cos(rad) * r * 5));
    const int py = WrapAdd(y0, static_cast<int>(std::sin(rad) * r * 3));
    FxSpawnSpark(px, py, 0, 0, 64, 320);
    if (PlayerTouchesSquare(px, py, 32)) PlayerDamage(1);
    a += 128;
  }
}

// Four arms spreading right, down, left and up, 24 px per frame sideways and
// 16 px up and down.
void Arms(int x0, int y0, int t) {
  const int r = t - 176;
  for (int i = 0; i < 4; ++i) {
    const double rad = static_cast<double>(i) * PI_F / 2.0;
    const int px = WrapAdd(x0, static_cast<int>(std::cos(rad) * r * 24));
    const int py = WrapAdd(y0, static_cast<int>(std::sin(rad) * r * 16));
    FxSparkBurst(px, py, 4, (48 - r) * 10, 64);
    if (PlayerTouchesSquare(px, py, 32)) PlayerDamage(1);
  }
}

void StepSummon(Returning& g) {
  if (g.y > FLOOR_Y) {
    g.y = FLOOR_Y;
    g.vy = 0;
  } else if (g.age % 6 == 0) {
    g.vy += 1;
  }
  g.S = SPR_GUARD_WALK + PingPongFrame(g.age, 12);
  if (Airborne(g.x, g.y)) g.S += 4;
  g.vx = StepTowardZero(g.vx);
  if (g.t == 32) PlayEffect(SE_SUMMON);
  const int slot = g.slot;
  if (g.t < 32) {
    // The centre follows the player until the summoning sets in.
    Col(OC_WORK5, slot) = PlayerGet(OC_X);
    Col(OC_WORK6, slot) = WrapSub(PlayerGet(OC_Y), 32);
  } else {
    if (g.t == 96) PlayEffect(SE_ROSETTE);
    if (g.t == 176) {
      PlayEffect(SE_BURST);
      MapSetField(MF_SHAKE_FRAMES, 30);
    }
    const int x0 = Col(OC_WORK5, slot);
    const int y0 = Col(OC_WORK6, slot);
    if (g.t > 96 && g.t < 176) Rosette(x0, y0, g.t);
    if (g.t >= 176) Arms(x0, y0, g.t);
  }
  if (g.t > 208) g.next = GR_FIGHT;
}

void StepRain(Returning& g) {
  g.S = (g.vy > 1 || g.y > GUARD_LOW_Y) ? SPR_GUARD_WALK + PingPongFrame(g.age, 12) : SPR_GUARD_CHARGE;
  if (g.y > FLOOR_Y) {
    g.y = FLOOR_Y;
    g.vy = 0;
  } else if (g.t % 6 == 0) {
    g.vy += 1;
    if (g.vy == 0) {
      // At the apex a fan of fifteen pushing shots.
      for (int i = -7; i <= 7; ++i)
        BulletSpawn(g.x, WrapSub(g.y, 48), 3 * i, -4, 1, 80, 150, OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY);
    }
  }
  g.vx = StepTowardZero(g.vx);
  if (g.t > 200) g.next = GR_FIGHT;
  if (g.t % 32 == 0) {
    // Eleven pushing shots from the top of the map at fixed x, drifting left
    // and right in turn.
    const int s = (g.age / 32) % 2;
    for (int i = 0; i < 11; ++i)
      BulletSpawn(80 * s + 160 * i, 0, 2 * s - 1, 5, 0, 64, 160, OF_BOUNCE | OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY);
    PlayEffect(SE_SHOT);
  }
}

}  // namespace

void BossGuardReturn(int slot) {
  Returning g{};
  g.slot = slot;
  g.x = Col(OC_X, slot);
  g.y = Col(OC_Y, slot);
  g.vx = Col(OC_VX, slot);
  g.vy = Col(OC_VY, slot);
  g.state = Col(OC_STATE, slot);
  g.next = g.state;
  g.t = Col(OC_PARAM1, slot);
  g.facing = Col(OC_PARAM3, slot);
  g.work1 = Col(OC_WORK1, slot);
  g.cooldown = Col(OC_HIT_COOLDOWN, slot);
  g.guardHits = Col(OC_GUARD_HITS, slot);
  g.age = Col(OC_AGE, slot);
  g.S = SPR_GUARD_INTRO;
  g.P = Col(OC_SPRITE, slot);
  if (Knightmare() && Col(OC_PARAM2, slot) > KN_SUMMONINGS) Col(OC_PARAM2, slot) = KN_SUMMONINGS;
  g.specials = Col(OC_PARAM2, slot);

  GuardMove(&g.x, &g.y, g.vx, &g.vy);
  if (g.cooldown > 0) {
    // Knocked back, it slides for 13 frames before it brakes.
    if (g.cooldown < 8) g.vx = StepTowardZero(g.vx);
  } else if (g.guardHits > 0) {
    g.guardHits = 0;
  }
  Col(OC_GUARD_HITS, slot) = g.guardHits;
  EruptionColumn(g, Col(OC_HP, slot));
  Col(OC_BOX_H, slot) = g.y > GUARD_LOW_Y ? BOX_FULL : 0;

  switch (g.state) {
    case GR_FIGHT: StepFight(g); break;
    case GR_SUMMON: StepSummon(g); break;
    case GR_RAIN: StepRain(g); break;
    default: break;
  }
  if (g.next != g.state) g.t = 0;

  GuardShowGuard(g.guardHits, g.cooldown, &g.S);
  if (g.work1 > 0) {
    g.work1 -= 1;
    g.S = g.P;
  }
  if (g.facing > 0) g.S |= SPR_MIRROR;
  g.facing = Dir(g);
  GuardTrail(g.x, g.y, g.vx, g.vy, g.age, g.S);

  Col(OC_X, slot) = g.x;
  Col(OC_Y, slot) = g.y;
  Col(OC_VX, slot) = g.vx;
  Col(OC_VY, slot) = g.vy;
  Col(OC_STATE, slot) = g.next;
  Col(OC_PARAM1, slot) = WrapAdd(g.t, 1);
  Col(OC_PARAM2, slot) = g.specials;
  Col(OC_PARAM3, slot) = g.facing;
  Col(OC_WORK1, slot) = g.work1;
  Col(OC_SPRITE, slot) = g.S;
}
