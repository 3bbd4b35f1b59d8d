// The guard boss, first fight: a knight who blocks most weapon hits with his
// shield, hops, lunges, dashes and shoots, and in three phases calls pillars
// out of the floor, sends runners across the arena and charges an orb that
// is the only way to hurt him at the end.
//
// The routine loads its columns, works on locals and stores them at the end.
// t (param1) counts the frames of a state; every change of state sets it to
// 0, and the states that count raise it at the start of their step, so their
// first counted frame sees 1. The order of the spawner calls is behaviour:
// sparks draw from the generator, and replays depend on it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "enemies/boss_common.h"
#include "enemies/boss_guard.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/maths.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace {

// Sound effects.
constexpr int SE_HOP = 3;
constexpr int SE_DASH = 4;  // also the leap out of a special, and the orb's jump
constexpr int SE_SHOT = 10;
constexpr int SE_CHARGE = 11;
constexpr int SE_RELEASE = 12;
constexpr int SE_PHASE = 21;
constexpr int SE_RUNNERS = 7;
constexpr int SE_RUMBLE = 2;
constexpr int SE_REEL = 24;
// Voices.
constexpr int VO_DASH = 22;
constexpr int VO_SPECIAL = 23;
constexpr int VO_PHASE1 = 24;
constexpr int VO_PILLAR_CALL = 21;
constexpr int VO_PHASE2 = 25;
constexpr int VO_PHASE3 = 26;

constexpr int FEET = 54;         // the floor test point below the centre
constexpr int BOX_STANDING = 80;  // the guard box leaves the lowest 32 px open
constexpr int BOX_FULL = 112;     // the guard box covers the whole body
constexpr int HIT_WIDTH = 64;
constexpr int HOVER_Y = 200;
constexpr int PILLAR_Y = 736;
constexpr int RUNNER_Y = 352;
constexpr int ORB_JUMP_Y = 160;

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

bool Knightmare() { return PlayerGet(OC_DIFFICULTY) == DIFF_KNIGHTMARE; }

bool OnGround(int x, int y) { return MapIsSolid(x, WrapAdd(y, FEET)); }

// y -= 1 while the feet are in the floor (a column of floor up to the map's
// edge leaves y where it was).
void Lift(int x, int* y) { BossLiftOutOfFloor(x, y, FEET); }

int Distance(int x) {
  const int64_t d = static_cast<int64_t>(x) - PlayerGet(OC_X);
  return static_cast<int>(std::min<int64_t>(d < 0 ? -d : d, INT32_MAX));
}

int Walk(int age) { return SPR_GUARD_WALK + PingPongFrame(age, 12); }

// The whole frame's working copy of the boss's columns.
struct Guard {
  int slot;
  int x, y, vx, vy;
  int state, next, t;
  int target, facing;
  int hitW, boxH, work1, work2;
  int cooldown, guardHits, hp, age;
  int S, P;
  bool freezeFacing;
};

int Dir(const Guard& g) { return ObjDirToPlayer(g.x); }

void Pose(Guard& g, int sprite, int frames) {
  g.P = sprite;
  g.work1 = frames;
}

// After a shot with a count-down of 20: 1050 for 7 frames, 1051 for 6, 1050
// for 7 (the count-down is lowered later in the frame).
void PoseAnimation(Guard& g) {
  if (g.work1 == 13) g.P = SPR_GUARD_SHOOT2;
  if (g.work1 == 7) g.P = SPR_GUARD_SHOOT1;
}

void DropShot(Guard& g) {
  const int dir = Dir(g);
  const int qx = WrapAdd(g.x, 24 * dir);
  const int qy = WrapAdd(g.y, 40);
  BulletSpawn(qx, qy, 3 * dir, 5, 0, 64, 240, OF_DIE_ON_WALL);
  FxSparkRing(qx, qy, 32, 768, 768, 64, 160);
  PlayEffect(SE_SHOT);
  Pose(g, SPR_GUARD_SHOOT1, 20);
}

// Bouncing shots that only push the player away.
void PhaseThreeDropShot(Guard& g) {
  PlayEffect(SE_SHOT);
  const int dir = Dir(g);
  const int qx = WrapAdd(g.x, 32 * dir);
  const int qy = WrapAdd(g.y, 16);
  constexpr int f = OF_BOUNCE | OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY;
  if (Knightmare()) {
    // The fall speed is drawn before the sideways speed.
    const int ry = KitRandom(2);
    const int rx = KitRandom(2);
    BulletSpawn(qx, qy, dir * (4 + rx), 4 + ry, 0, 80, 120, f);
  } else {
    BulletSpawn(qx, qy, 4 * dir, 4, 0, 80, 120, f);
  }
  FxSparkRing(qx, qy, 32, 768, 768, 72, 100);
  Pose(g, SPR_GUARD_SHOOT3, 6);
}

// Straight down-forward, or aimed at the player on KNIGHTMARE.
void HoverShot(Guard& g) {
  const int dir = Dir(g);
  const int qx = WrapAdd(g.x, 24 * dir);
  const int qy = WrapAdd(g.y, 24);
  if (Knightmare()) {
    const int a = AngleTo(g.x, g.y, PlayerGet(OC_X), PlayerGet(OC_Y));
    BulletSpawnAngled(qx, qy, a, 1200, 0, 64, 240, OF_DIE_ON_WALL);
  } else {
    BulletSpawn(qx, qy, 4 * dir, 4, 0, 64, 240, OF_DIE_ON_WALL);
  }
  FxSparkRing(qx, qy, 32, 768, 768, 64, 160);
  PlayEffect(SE_SHOT);
  Pose(g, SPR_GUARD_SHOOT1, 20);
}

// Two shock waves running apart along the floor from the boss's feet.
void ShockPair(const Guard& g) {
  const int wy = WrapAdd(g.y, 38);
  ShockwaveSpawn(WrapSub(g.x, 32), wy, -1);
  ShockwaveSpawn(WrapAdd(g.x, 32), wy, 1);
  MapSetField(MF_SHAKE_FRAMES, 20);
}

void RaiseEvent(int event) { PlayerSetResult(RESULT_EVENT | event); }

// ---------------------------------------------------------------------------

void StepIntro(Guard& g) {
  g.y = 328;
  if (!ObjNearScreen(g.x, 328)) return;
  g.t = WrapAdd(g.t, 1);
  if (g.t == 2) RaiseEvent(EVENT_BOSS_INTRO);
  if (g.t == 8) {
    g.vy = -8;
    g.next = GB_FIGHT;
    g.hitW = HIT_WIDTH;
  }
}

// On the ground: the phase check, then a dash (or a hop, or a leaping fan in
// phase 3) at a close player, a special at a middling one, a hop otherwise.
void FightOnGround(Guard& g) {
  Lift(g.x, &g.y);
  g.vy = 0;
  g.boxH = BOX_STANDING;
  const int d = Distance(g.x);
  const int dir = Dir(g);
  if (Col(OC_HP, g.slot) <= 120 && bossPhase != 3) {
    g.next = GB_PILLARS;
  } else if (d < 180) {
    g.vx = -4 * dir;
    const int target = WrapAdd(PlayerGet(OC_X), 128 * dir);
    if (target < 96 || target > 1216) {
      PlayEffect(SE_HOP);
      g.vy = -7;
      g.vx = 0;
    } else if (bossPhase == 3) {
      g.vx = -8 * dir;
      g.vy = -2;
      PlayEffect(SE_HOP);
      for (int j = -3; j <= 5; ++j) BulletSpawn(g.x, g.y, dir * (2 * j + 1), -12, 1, 64, 120, OF_DIE_ON_WALL);
      FxSparkRing(g.x, g.y, 32, 768, 768, 64, 160);
      PlayEffect(SE_SHOT);
    } else {
      g.target = target;
      g.next = GB_DASH;
      PlayEffect(SE_DASH);
      PlayVoice(VO_DASH);
    }
  } else if (d < 320) {
    g.next = bossPhase == 3 ? GB_ORB : GB_SPECIAL;
  } else {
    // A hop in place; the lunge at its apex carries it at the player.
    PlayEffect(SE_HOP);
    g.vy = -7;
    g.vx = 0;
    g.t = 0;
  }
}

void FightInAir(Guard& g) {
  if (!MapIsSolid(g.x, WrapAdd(g.y, FEET + 1))) {
    g.boxH = BOX_FULL;
    g.S += 4;
  }
  if (g.age % 6 == 0) {
    if (g.vx != 0) {
      g.vx = StepTowardZero(g.vx);
    } else if (g.vy < 8) {
      g.vy += 1;
      // At the apex: a lunge that glides until it is braked to a stop.
      if (g.vy == 0) g.vx = 10 * Dir(g);
    }
  }
  if (g.vx != 0) g.S += 5;
  const bool kn = Knightmare();
  if (bossPhase == 3) {
    if (g.age % (kn ? 20 : 48) == 0 && g.y < 320) PhaseThreeDropShot(g);
  } else if (g.age % (kn ? 20 : 40) == 0 && g.y < 240) {
    DropShot(g);
  }
  PoseAnimation(g);
}

void StepFight(Guard& g) {
  g.S = Walk(g.age);
  if (OnGround(g.x, g.y))
    FightOnGround(g);
  else
    FightInAir(g);
}

// Backs off, then runs at 8 px per frame toward a point 128 px beyond where
// the player stood, brakes and hops.
void StepDash(Guard& g) {
  g.S = Walk(g.age);
  g.t = WrapAdd(g.t, 1);
  const bool kn = Knightmare();
  if (g.t < 120) {
    if (g.t % 4 == 0) {
      if (g.x < g.target && g.vx < 8) g.vx += 1;
      if (g.x > g.target && g.vx > -8) g.vx -= 1;
    }
    if (kn) {
      g.boxH = BOX_FULL;
    } else if (std::abs(g.vx) > 4) {
      g.hitW = 0;  // at full speed it neither hurts nor can be hit
    }
  } else if (g.t < 180) {
    if (g.t % 4 == 0) g.vx = StepTowardZero(g.vx);
    g.hitW = HIT_WIDTH;
  } else {
    g.boxH = BOX_STANDING;
    g.next = GB_FIGHT;
    g.vy = -4;
    PlayEffect(SE_HOP);
    if (kn) ShockPair(g);
  }
}

void SpecialVolley(Guard& g) {
  const int qx = WrapAdd(g.x, WrapMul(32, g.facing));
  const int qy = g.y;
  const int v = WrapMul(16, g.facing);
  const bool kn = Knightmare();
  if (kn) {
    if (g.t == 90 || g.t == 91) {
      BulletSpawn(qx, qy, v, 0, 0, 80, 480, 0);
    } else if (g.t >= 92) {
      // A double helix.
      const int h = static_cast<int>(std::sin(static_cast<double>(g.t) * PI_F / 13.0) * 48.0);
      BulletSpawn(qx, WrapAdd(qy, h), v, 0, 0, 64, 160, 0);
      BulletSpawn(qx, WrapSub(qy, h), v, 0, 0, 72, 160, 0);
    }
  }
  if (g.t % 4 == 0) {
    if (!kn) BulletSpawn(qx, qy, v, 0, 0, 64, 320, 0);
    if (g.t % 32 == 0) FxSparkRing(qx, qy, 64, 800, 1600, 64, 160);
    PlayEffect(SE_SHOT);
  }
}

// Wind-up with ghosts stepping out ahead, a shock pair, then a volley that
// flies through walls; a hit breaks it off with a leap.
void StepSpecial(Guard& g) {
  g.S = g.t <= 24 ? SPR_GUARD_WINDUP : SPR_GUARD_RELEASE;
  g.t = WrapAdd(g.t, 1);
  g.vx = StepTowardZero(g.vx);
  g.freezeFacing = true;
  if (g.t == 1) {
    PlayVoice(VO_SPECIAL);
    PlayEffect(SE_CHARGE);
  }
  if (g.t == 24) {
    PlayEffect(SE_RELEASE);
    ShockPair(g);
  }
  if (g.t < 90) {
    FxSpawnAfterimage(WrapAdd(g.x, WrapMul(g.t % 30, WrapMul(g.facing, 24))), g.y, 0, 0, 15);
  } else if (g.t < 150) {
    if (g.cooldown == 0) SpecialVolley(g);
  } else {
    g.next = GB_FIGHT;
    g.vx = WrapMul(-4, g.facing);
  }
  if (g.cooldown == 4) {
    g.next = GB_FIGHT;
    g.vy = -8;
    PlayEffect(SE_DASH);
  }
}

// One step of the pillar run: the next pillar 48 px (KNIGHTMARE 64) further
// toward the side the boss faces; a player who ran away gets a fast one
// under her own feet, and a step out of 0..1240 ends the run.
void PillarStep(Guard& g) {
  g.work2 = WrapAdd(g.work2, WrapMul(Knightmare() ? 64 : 48, g.facing));
  int v = -8;
  if (Distance(g.x) > 480) {
    g.work2 = PlayerGet(OC_X);
    g.t = 191;
    v = -16;
  }
  if (g.work2 < 0 || g.work2 > 1240) {
    g.t = 191;
    return;
  }
  const int p = ObjSpawn(g.work2, PILLAR_Y, KIND_GUARD_PILLAR);
  if (p >= 0) {
    Col(OC_PARAM1, p) = g.facing;
    Col(OC_VY, p) = v;
  }
}

void StepPillars(Guard& g) {
  if (bossPhase != 1) {
    PlayEffect(SE_PHASE);
    PlayVoice(VO_PHASE1);
    RaiseEvent(EVENT_PHASE1_BANNER);
    bossPhase = 1;
  }
  g.t = WrapAdd(g.t, 1);
  g.S = SPR_GUARD_HOVER + PingPongFrame(g.age, 12);
  if (g.t <= 191) {
    // The pillar run: calling, then rising to hover about y 200.
    g.vx = StepTowardZero(g.vx);
    if (g.t == 1) {
      PlayVoice(VO_PILLAR_CALL);
      g.work2 = WrapSub(g.x, WrapMul(48, g.facing));
      g.boxH = BOX_STANDING;
    }
    if (g.t < 64) {
      g.S = SPR_GUARD_RELEASE;
    } else {
      g.boxH = BOX_FULL;
      if (g.t % 4 == 0) {
        if (g.y < HOVER_Y && g.vy < 4) g.vy += 1;
        if (g.y > HOVER_Y && g.vy > -4) g.vy -= 1;
      }
    }
    if (g.t % 16 == 15 && g.cooldown == 0) PillarStep(g);
  } else {
    // The leap at the player and the landing.
    if (g.vx != 0) g.S += 5;
    if (g.t == 192) {
      g.vx = 8 * Dir(g);
      g.vy = 0;
      PlayEffect(SE_HOP);
    } else {
      if (g.t % 8 == 0) {
        if (g.vx == 0) {
          if (g.vy < 4) g.vy += 1;
        } else {
          g.vx = StepTowardZero(g.vx);
        }
      }
      if (OnGround(g.x, g.y)) {
        Lift(g.x, &g.y);
        g.vx = 0;
        g.vy = 0;
        if (Col(OC_HP, g.slot) > 80)
          g.t = 0;  // a new pillar run from the next frame
        else
          g.next = GB_RUNNERS;
      }
    }
  }
  if (g.t > 63 && g.t < 224 && g.age % (Knightmare() ? 24 : 56) == 0 && g.y < 240) HoverShot(g);
  PoseAnimation(g);
}

bool AnyRunner() { return ObjFindKind(OBJ_ENEMY + KIND_GUARD_RUNNER) >= 0; }

// Runners from behind her, chosen by the way she faces (she faces left: they
// come from the right edge), each 32 px either way of the edge, running at her.
void SpawnRunner(Guard& g) {
  if (g.t == 2 || PlayerGet(OC_DIFFICULTY) > DIFF_ETUDE) g.work2 = PlayerGet(OC_FACING);
  const int cameraX = MapGetField(MF_CAMERA_X);
  int startX = g.work2 < 0 ? WrapAdd(cameraX, 704) : WrapSub(cameraX, 64);
  const int r = KitRandom(64);
  startX = WrapAdd(startX, r - 32);
  const int s = ObjSpawn(startX, RUNNER_Y, KIND_GUARD_RUNNER);
  if (s >= 0) Col(OC_VX, s) = ObjDirToPlayer(startX) * (g.t % 3 + (Knightmare() ? 4 : 2));
}

void StepRunners(Guard& g) {
  if (bossPhase != 2) {
    PlayEffect(SE_PHASE);
    PlayVoice(VO_PHASE2);
    bossPhase = 2;
    RaiseEvent(EVENT_PHASE2_BANNER);
  }
  g.S = Walk(g.age);
  g.t = WrapAdd(g.t, 1);
  if (AnyRunner()) {
    MapSetField(MF_SHAKE_FRAMES, 20);
    if (g.age % 8 == 0) PlayEffect(SE_RUMBLE);
  }
  if (g.t < 64) {
    // The call, then a jump at the player that hangs at its apex.
    if (g.t == 1) {
      PlayEffect(SE_RUNNERS);
      FxSparkRing(WrapAdd(g.x, 32 * Dir(g)), g.y, 32, 768, 768, 64, 100);
    }
    if (g.t >= 2 && g.t < 48 && g.t % 2 == 0) SpawnRunner(g);
    if (g.vx == 0) {
      if (g.t < 48) g.S = SPR_GUARD_SHOOT3;
      if (g.t == 63 || g.cooldown > 0) {
        g.vx = 4 * Dir(g);
        g.vy = -7;
        PlayEffect(SE_DASH);
        g.boxH = BOX_FULL;
      }
    } else {
      if (g.vy < 0 && g.age % 8 == 0) g.vy += 1;
      g.S += 4;
    }
    return;
  }
  if (g.vx != 0) {
    if (OnGround(g.x, g.y)) {
      Lift(g.x, &g.y);
      g.vy = 0;
      g.boxH = BOX_STANDING;
      g.vx = 0;
    } else {
      g.S += 4;
      if (g.age % 8 == 0) g.vy = WrapAdd(g.vy, 1);
    }
    return;
  }
  if (g.cooldown > 0) {
    // A hop when hit.
    g.vx = 3 * Dir(g);
    g.vy = -4;
    PlayEffect(SE_DASH);
    g.boxH = BOX_FULL;
  }
  const int hp = Col(OC_HP, g.slot);
  if (hp < 41) g.next = GB_ORB;
  if (g.vx == 0 && g.t > 360 && hp > 40) g.t = 0;  // a new wave
}

// The charge of an orb above the head, then a jump to 200 px beyond the
// player.
void StepOrb(Guard& g) {
  if (bossPhase != 3) {
    PlayEffect(SE_PHASE);
    PlayVoice(VO_PHASE3);
    bossPhase = 3;
    RaiseEvent(EVENT_PHASE3_BANNER);
    g.vy = 0;
  }
  g.S = Walk(g.age);
  g.t = WrapAdd(g.t, 1);
  const int oy = WrapSub(g.y, 64);
  if (g.t < 80) {
    if (g.t == 2) PlayEffect(SE_CHARGE);
    if (g.t >= 17) {
      g.S = SPR_GUARD_CHARGE;
      FxSparkBurst(g.x, oy, 4, 480, 80 | FX_BACK_LAYER);
    }
    if (g.t == 64) {
      PlayEffect(SE_SHOT);
      const int orb = ObjSpawn(g.x, oy, KIND_GUARD_ORB);
      if (orb >= 0) {
        Col(OC_VY, orb) = 1;
        Col(OC_BOX_W, orb) = g.slot;  // the dispatcher passes the orb's death on to this slot
      }
      FxSparkRing(g.x, oy, 64, 1024, 1024, 72, 240);
    }
    return;
  }
  const int dir = Dir(g);
  int64_t nx = int64_t{PlayerGet(OC_X)} + 200 * dir;
  if (nx < 128) nx = 128;
  if (nx > 1120) nx = 1120;
  g.x = static_cast<int>(nx);
  g.y = ORB_JUMP_Y;
  FxSparkRing(g.x, ORB_JUMP_Y, 64, 1024, 1024, 80, 240);
  g.vx = -3 * ObjDirToPlayer(g.x);
  g.vy = -2;
  PlayEffect(SE_DASH);
  g.next = GB_FIGHT;
}

// Reeling after the orb was destroyed: it rises to a stop and hangs, and a
// fall bounces off the floor at the same speed.
void StepStagger(Guard& g) {
  g.S = SPR_GUARD_REELING;
  if (g.age % 4 == 0 && g.vy < 0) g.vy += 1;
  if (OnGround(g.x, g.y)) {
    Lift(g.x, &g.y);
    g.vy = WrapSub(0, g.vy);
  }
  g.t = WrapAdd(g.t, 1);
  if (g.t > 40) g.next = GB_FIGHT;
  if (g.t == 20) PlayEffect(SE_REEL);
  FxSparkBurst(g.x, g.y, 1, 1024, 64);
  FxSparkBurst(g.x, g.y, 3, 1024, 64 | FX_BACK_LAYER);
}

}  // namespace

// ---------------------------------------------------------------------------
// What both fights share.

void GuardMove(int* x, int* y, int vx, int* vy) {
  *x = WrapAdd(*x, vx);
  *y = WrapAdd(*y, *vy);
  // Out of a wall on the left, then out of one on the right; a row of wall
  // up to the map's edge could never free it, and then x stays.
  MoveWhileSolid(x, y, 1, 0, -32, 0);
  MoveWhileSolid(x, y, -1, 0, 32, 0);
  if (*y < 32) *y = 32;
  if (*y < 80 && *vy < 0) *vy += 1;
}

void GuardShowGuard(int guardHits, int cooldown, int* sprite) {
  if (guardHits <= 0) return;
  *sprite = SPR_GUARD_GUARDING;
  // The whole game stands still for a moment, once per guarded hit, on the
  // ninth frame after it.
  if (cooldown == 12) KitWaitMillis(GUARD_STALL_MS);
}

void GuardTrail(int x, int y, int vx, int vy, int age, int sprite) {
  const int64_t speed = std::abs(int64_t{vx}) + std::abs(int64_t{vy});
  if (speed > 4 && age % 4 == 0) FxSpawnAfterimage(WrapSub(x, 32), WrapSub(y, 56), 0, 0, sprite | FX_BACK_LAYER);
}

void BossGuard(int slot) {
  Guard g{};
  g.slot = slot;
  g.x = Col(OC_X, slot);
  g.y = Col(OC_Y, slot);
  g.vx = Col(OC_VX, slot);
  g.vy = Col(OC_VY, slot);
  g.state = Col(OC_STATE, slot);
  g.next = g.state;
  g.t = Col(OC_PARAM1, slot);
  g.target = Col(OC_PARAM2, slot);
  g.facing = Col(OC_PARAM3, slot);
  g.hitW = Col(OC_HIT_W, slot);
  g.boxH = Col(OC_BOX_H, slot);
  g.work1 = Col(OC_WORK1, slot);
  g.work2 = Col(OC_WORK2, slot);
  g.cooldown = Col(OC_HIT_COOLDOWN, slot);
  g.guardHits = Col(OC_GUARD_HITS, slot);
  g.age = Col(OC_AGE, slot);
  g.S = SPR_GUARD_INTRO;
  g.P = Col(OC_SPRITE, slot);
  g.freezeFacing = false;

  GuardMove(&g.x, &g.y, g.vx, &g.vy);
  if (g.cooldown > 0)
    g.vx = StepTowardZero(g.vx);
  else if (g.guardHits > 0)
    g.guardHits = 0;

  switch (g.state) {
    case GB_INTRO: StepIntro(g); break;
    case GB_FIGHT: StepFight(g); break;
    case GB_DASH: StepDash(g); break;
    case GB_SPECIAL: StepSpecial(g); break;
    case GB_PILLARS: StepPillars(g); break;
    case GB_RUNNERS: StepRunners(g); break;
    case GB_ORB: StepOrb(g); break;
    case GB_STAGGER: StepStagger(g); break;
    default: break;
  }
  if (g.next != g.state) g.t = 0;

  GuardShowGuard(g.guardHits, g.cooldown, &g.S);
  if (bossPhase == 3) g.boxH = BOX_FULL;
  if (g.work1 > 0) {
    g.work1 -= 1;
    g.S = g.P;  // a pose outlasts the guard flash
  }
  if (g.facing > 0 && g.S != SPR_GUARD_CHARGE) g.S |= SPR_MIRROR;
  if (!g.freezeFacing) g.facing = Dir(g);
  GuardTrail(g.x, g.y, g.vx, g.vy, g.age, g.S);

  Col(OC_X, slot) = g.x;
  Col(OC_Y, slot) = g.y;
  Col(OC_VX, slot) = g.vx;
  Col(OC_VY, slot) = g.vy;
  Col(OC_STATE, slot) = g.next;
  Col(OC_PARAM1, slot) = g.t;
  Col(OC_PARAM2, slot) = g.target;
  Col(OC_PARAM3, slot) = g.facing;
  Col(OC_HIT_W, slot) = g.hitW;
  Col(OC_BOX_H, slot) = g.boxH;
  Col(OC_WORK1, slot) = g.work1;
  Col(OC_WORK2, slot) = g.work2;
  Col(OC_GUARD_HITS, slot) = g.guardHits;
  Col(OC_SPRITE, slot) = g.S;
}
