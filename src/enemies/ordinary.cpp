// The ordinary enemies: the hovering lobber, the walker with its charge
// shot, the patroller, the line-of-sight caster, the bobbing shooter, the
// flyers and their invisible spawner, and the spiked ball.
//
// Each routine loads its object's columns into locals, works on them and
// stores the changed ones at the end; a column written "at once" is stored
// where the frame changes it, because something later in the frame (or the
// dispatcher) reads it. The order of the spawner calls is behaviour: every
// spark draws from the generator.
#include <cmath>
#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "shell/maths.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace {

// Sound effects of this family.
constexpr int SE_THUD = 2;     // the spiked ball's bounce
constexpr int SE_SHOT = 10;    // every shot and the caster's blast
constexpr int SE_CHARGE = 11;  // a walker's charge, a caster taking aim
constexpr int SE_WARN = 13;    // a caster leaving its wait
constexpr int SE_FLYER = 18;   // a flyer comes

// Sprites.
constexpr int SPR_WALKER_WALK = 782;  // 782..785, facing left
constexpr int SPR_WALKER_CHARGE = 790;
constexpr int SPR_WALKER_FIRE = 791;
constexpr int SPR_PATROLLER = 793;
constexpr int SPR_CASTER_AIM = 794;
constexpr int SPR_CASTER_BLAST = 795;

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

int Difficulty() { return PlayerGet(OC_DIFFICULTY); }

// The braking of a knocked-back enemy: one step toward 0 every 4 frames.
int BrakeEvery4(int v, int age) { return age % 4 == 0 ? StepTowardZero(v) : v; }

// The pictures face left; one walking right is mirrored.
int Facing(int sprite, bool right) { return right ? sprite | SPR_MIRROR : sprite; }

// Lifts an object whose probe (x, y + foot) is inside the floor until it is
// free. False when the probe was free already. A column solid up to the
// map's edge would never free it: then y stays where it was.
bool LiftOutOfFloor(int x, int* y, int foot) {
  if (!MapIsSolid(x, WrapAdd(*y, foot))) return false;
  int px = x;
  MoveWhileSolid(&px, y, 0, -1, 0, foot);
  return true;
}

// ---------------------------------------------------------------------------

// The walker's straight shot in its walking direction, 8 px per frame.
void WalkerShot(int x, int y, int step) {
  BulletSpawn(WrapAdd(x, 2 * step), WrapSub(y, 16), step, 0, 0, 72, 200, OF_BOUNCE | OF_DIE_ON_WALL);
  PlayEffect(SE_SHOT);
}

// Walk frames 0, 1, 2, 3, 2, 1: eight frames each.
constexpr int kWalkCycle[6] = {0, 1, 2, 3, 2, 1};

// One frame of a walker's walk, charge or shots; near the screen only.
void WalkerAct(int slot, int* x, int y, int* state, int age) {
  int step = Col(OC_PARAM1, slot);
  int s = *state;
  if (s == 0) {
    if (age % 8 == 0) {
      // A wall at body height or a ledge 24 px ahead: it turns and takes its
      // step the other way in the same frame.
      const int q = WrapAdd(*x, 3 * step);
      if (MapIsSolid(q, WrapAdd(y, 24)) || !MapIsSolid(q, WrapAdd(y, 47))) step = step > 0 ? -8 : 8;
      *x = WrapAdd(*x, step);
    }
    if (Difficulty() == DIFF_KNIGHTMARE && age % 32 == 0) WalkerShot(*x, y, step);
    Col(OC_PARAM1, slot) = step;
    // An age that has wrapped past 2^31 frames still picks a frame.
    const int frame = (age / 8) % 6;
    Col(OC_SPRITE, slot) = Facing(SPR_WALKER_WALK + kWalkCycle[frame < 0 ? frame + 6 : frame], step > 0);
    if (age % 192 == 96) {
      s = 1;
      PlayEffect(SE_CHARGE);
    }
  } else if (s >= 1 && s <= 31) {
    // A cross of four sparks, as many px from the gun as the state number,
    // each flying through it; the cross turns by 24 steps a frame.
    for (int i = 0; i < 4; ++i) {
      const int a = 256 * i + 24 * s;
      FxSpawnSpark(WrapSub(*x, AngleCos(a, s)), WrapSub(WrapSub(y, 16), AngleSin(a, s)), a, 512, 72, 100);
    }
    Col(OC_SPRITE, slot) = Facing(SPR_WALKER_CHARGE, step > 0);
    ++s;
  } else if (s >= 32 && s <= 63) {
    if (s % 4 == 0) WalkerShot(*x, y, step);
    Col(OC_SPRITE, slot) = Facing(SPR_WALKER_FIRE, step > 0);
    ++s;
  } else {
    s = 0;
  }
  *state = s;
}

// ---------------------------------------------------------------------------

// The caster's blast: sparks flying out of the target point, and the player
// hurt inside the 80 x 32 box around it while the blast is at full strength.
void CasterBlast(int slot, int t, int tx, int ty) {
  if (t < 32 && t % 4 == 0) {
    for (int i = 0; i < 4; ++i) FxSpawnSpark(tx, ty, 256 * i + 128, (t / 4) * 100 + 600, 64, 200);
  }
  if (t > 7 && t < 40 &&
      PlayerHurtBoxHits(WrapSub(tx, 40), WrapSub(ty, 16), WrapAdd(tx, 40), WrapAdd(ty, 16))) {
    // Facing the blast, the knock-back sends her away from it.
    if (playerSlot >= 0 && playerSlot < OBJ_SLOTS) ObjectTable[OC_FACING][playerSlot] = -ObjDirToPlayer(tx);
    PlayerDamage(Col(OC_CONTACT_DAMAGE, slot));
  }
}

// Whether the line from the target point toward the caster is free: 32
// points from the target itself (i = 0) up to, not including, the caster.
bool CasterLineFree(int x, int y, int px, int py) {
  for (int i = 0; i < 32; ++i) {
    const int qx = static_cast<int>((static_cast<int64_t>(x) * i + static_cast<int64_t>(px) * (32 - i)) / 32);
    const int qy = static_cast<int>((static_cast<int64_t>(y) * i + static_cast<int64_t>(py) * (32 - i)) / 32);
    if (MapIsSolid(qx, qy)) return false;
  }
  return true;
}

// A ring of sparks closing on the target, and an after-image on its way from
// the caster to it.
void CasterChargeSparks(int t, int age, int x, int y, int tx, int ty) {
  const int q = 96 - 3 * t;
  for (int i = 0; i < 4; ++i) {
    const int a = WrapSub(256 * i, WrapMul(23, age));
    FxSpawnSpark(WrapAdd(tx, AngleCos(a, q)), WrapAdd(ty, AngleSin(a, q)), a, 256, 72, 100);
  }
  const int ax = WrapAdd(tx, WrapSub(x, tx) / (t + 1));
  const int ay = WrapAdd(ty, WrapSub(y, ty) / (t + 1));
  FxSpawnAfterimage(WrapSub(ax, 16), WrapSub(ay, 16), 200, 0, 15);
}

// The spiked ball's bullet, dropped or left at a side wall.
void BallBullet(int x, int y) { BulletSpawn(x, y, 0, 0, 1, 80, 150, OF_DIE_ON_WALL); }

}  // namespace

void EnemyLobber(int slot) {
  int x = Col(OC_X, slot);
  const int y = Col(OC_Y, slot);
  int vx = Col(OC_VX, slot);
  const int age = Col(OC_AGE, slot);
  if (!ObjNearScreen(x, y)) return;

  vx = BrakeEvery4(vx, age);
  x = WrapAdd(x, vx);
  const int period = Difficulty() == DIFF_KNIGHTMARE ? 36 : 128;
  if (age % period == 32) {
    // A lob toward the player, sideways at 2 and 3 px per frame in turn.
    const int d = ObjDirToPlayer(x);
    BulletSpawn(WrapAdd(x, 16 * d), y, d * ((age / period) % 2 + 2), -2, 1, 64, 100,
                OF_BOUNCE | OF_DIE_ON_WALL);
    PlayEffect(SE_SHOT);
  }
  Col(OC_X, slot) = x;
  Col(OC_VX, slot) = vx;
}

void EnemyWalker(int slot) {
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int state = Col(OC_STATE, slot);
  const int age = Col(OC_AGE, slot);

  if (Col(OC_HIT_COOLDOWN, slot) > 0) {
    // Knocked back: it drifts, and a charge in progress is dropped.
    const int vx = BrakeEvery4(Col(OC_VX, slot), age);
    Col(OC_VX, slot) = vx;
    x = WrapAdd(x, vx);
    state = 0;
  } else if (ObjNearScreen(x, y)) {
    WalkerAct(slot, &x, y, &state, age);
  }

  // It stands when (x, y + 47) is solid and (x, y + 46) free; it falls at
  // most 8 px a frame.
  if (!LiftOutOfFloor(x, &y, 46)) {
    for (int i = 0; i < 8 && !MapIsSolid(x, WrapAdd(y, 47)); ++i) y = WrapAdd(y, 1);
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_STATE, slot) = state;
}

void EnemyPatroller(int slot) {
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int vx = Col(OC_VX, slot);
  int vy = Col(OC_VY, slot);
  int dir = Col(OC_PARAM1, slot);
  const int age = Col(OC_AGE, slot);

  x = WrapAdd(x, vx);
  y = WrapAdd(y, vy);
  if (Col(OC_HIT_COOLDOWN, slot) > 0) {
    vx = BrakeEvery4(vx, age);
  } else {
    if (ObjNearScreen(x, y)) {
      const int difficulty = Difficulty();
      if (difficulty == DIFF_KNIGHTMARE) {
        // It stands and faces the player, firing four shots in the first 16
        // frames of every 64.
        if (age % 4 == 0 && age % 64 < 16) {
          BulletSpawn(WrapAdd(x, 4 * dir), WrapSub(y, 16), 4 * dir, 0, 1, 72, 200, OF_BOUNCE | OF_DIE_ON_WALL);
          PlayEffect(SE_SHOT);
        }
        vx = 0;
        dir = ObjDirToPlayer(x);
      } else {
        if (difficulty == DIFF_NOCTURNE && age % 64 == 0) {
          BulletSpawn(WrapAdd(x, 2 * vx), WrapSub(y, 16), vx, -4, 1, 72, 200, 0);
          PlayEffect(SE_SHOT);
        }
        // A fresh patroller starts from the template's dir of 2, so at 4 px
        // per frame until its first turn.
        if (vx == 0) vx = 2 * dir;
      }
    }
    // A wall ahead at body height, or no floor ahead: turn.
    const int q = WrapAdd(x, 16 * vx);
    if (MapIsSolid(q, y) || !MapIsSolid(q, WrapAdd(y, 32))) {
      dir = dir > 0 ? -1 : 1;
      vx = 2 * dir;
    }
    Col(OC_SPRITE, slot) = Facing(SPR_PATROLLER, dir > 0);
  }

  // It stands when (x, y + 32) is solid and (x, y + 31) free. Landing does
  // not reset vy.
  if (!LiftOutOfFloor(x, &y, 31) && age % 4 == 0 && !MapIsSolid(x, WrapAdd(y, 32))) vy = WrapAdd(vy, 1);
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
  Col(OC_PARAM1, slot) = dir;
}

void EnemyCaster(int slot) {
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int vx = Col(OC_VX, slot);
  const int vy = Col(OC_VY, slot);
  int state = Col(OC_STATE, slot);
  int tx = Col(OC_BOX_W, slot);
  int ty = Col(OC_BOX_H, slot);
  const int age = Col(OC_AGE, slot);

  x = WrapAdd(x, vx);
  y = WrapAdd(y, vy);
  if (Col(OC_HIT_COOLDOWN, slot) > 0) {
    vx = BrakeEvery4(vx, age);
  } else if (ObjNearScreen(x, y)) {
    const int t = Col(OC_WORK1, slot);
    if (state == 3) CasterBlast(slot, t, tx, ty);
    if (state == 3 || state == 0) {
      // The wait; a blast that has run its course goes straight back to
      // aiming from here.
      Col(OC_WORK1, slot) = WrapAdd(t, 1);
      if (t > 29) {
        state += 1;
        if (state > 3) state = 1;
        Col(OC_SPRITE, slot) = SPR_CASTER_AIM;
        PlayEffect(SE_WARN);
      }
    } else if (state == 1) {
      const int px = PlayerGet(OC_X);
      const int py = WrapSub(PlayerGet(OC_Y), 40);
      if (CasterLineFree(x, y, px, py)) {
        tx = px;
        ty = py;
        state = 2;
        Col(OC_WORK1, slot) = 0;
        PlayEffect(SE_CHARGE);
      }
    } else if (state == 2) {
      Col(OC_WORK1, slot) = WrapAdd(t, 1);
      if (t < 30) {
        CasterChargeSparks(t, age, x, y, tx, ty);
      } else {
        state = 3;
        Col(OC_WORK1, slot) = 0;
        Col(OC_SPRITE, slot) = SPR_CASTER_BLAST;
        MapSetField(MF_SHAKE_FRAMES, 4);
        PlayEffect(SE_SHOT);
      }
    }
  } else {
    // Away from the screen it starts over with a wait; the counter keeps its
    // value, so it may leave that wait at once when it is back.
    state = 0;
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
  Col(OC_BOX_W, slot) = tx;
  Col(OC_BOX_H, slot) = ty;
  Col(OC_STATE, slot) = state;
}

void EnemyBobber(int slot) {
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  const int vx = Col(OC_VX, slot);
  int vy = Col(OC_VY, slot);
  int timer = Col(OC_PARAM1, slot);
  int dir = Col(OC_PARAM2, slot);

  x = WrapAdd(x, vx);
  y = WrapAdd(y, vy);
  // One capped step a frame toward 4 px per frame in its direction; it
  // brakes for the 31 frames after a shot.
  if (timer < 90) {
    if (dir > 0 && vy < 4) vy += 1;
    if (dir < 0 && vy > -4) vy -= 1;
  } else {
    vy = StepTowardZero(vy);
  }
  if (timer > 0) timer -= 1;
  if (y < 64 && dir < 0) dir = 1;
  if (y > 384 && dir > 0) dir = -1;
  if (ObjNearScreen(x, y) && timer < 1) {
    BulletSpawn(WrapSub(x, 8), y, -4, 0, 0, 80, 160, OF_DIE_ON_WALL);
    FxSparkRing(WrapSub(x, 8), y, 32, 384, 768, 72, 160);
    PlayEffect(SE_SHOT);
    timer = 120;
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
  Col(OC_PARAM1, slot) = timer;
  Col(OC_PARAM2, slot) = dir;
}

void EnemyFlyerSpawner(int slot) {
  if (!ObjNearScreen(Col(OC_X, slot), Col(OC_Y, slot))) return;
  // One flyer at a time from all spawners together.
  if (Col(OC_AGE, slot) <= 120 || ObjFindKind(OBJ_ENEMY + KIND_FLYER) >= 0) return;

  const int camX = MapGetField(MF_CAMERA_X);
  const int camY = MapGetField(MF_CAMERA_Y);
  const int px = PlayerGet(OC_X);
  const int py = PlayerGet(OC_Y);
  // It comes from beyond the screen edge away from the player.
  int sx = WrapSub(camX, 32);
  int speed = 4;
  if (WrapSub(px, camX) < 320) {
    sx = WrapAdd(camX, 672);
    speed = -4;
  }
  const int sy = WrapSub(py, WrapSub(py, camY) < 96 ? 32 : 96);
  const int s = ObjSpawn(sx, sy, KIND_FLYER);
  if (s >= 0) {
    Col(OC_VX, s) = speed;
    Col(OC_ANGLE, s) = 64 * speed;
  }
  Col(OC_AGE, slot) = 0;
  PlayEffect(SE_FLYER);
}

void EnemyFlyer(int slot) {
  int x = Col(OC_X, slot);
  const int y = Col(OC_Y, slot);
  const int vx = Col(OC_VX, slot);
  const int age = Col(OC_AGE, slot);

  // Once it has left the screen it is removed; its last trail spark is
  // still left, from the values read above, and nothing more is written
  // into the freed slot.
  const bool gone = age > 30 && !ObjNearScreen(x, y);
  if (gone) ObjFree(slot);
  x = WrapAdd(x, vx);
  if (!gone) Col(OC_X, slot) = x;
  const int wave = static_cast<int>(8.0 * std::sin(static_cast<double>(age) * PI_F / 64.0));
  FxSpawnSpark(WrapSub(x, WrapMul(6, vx)), WrapAdd(y, wave), WrapAdd(WrapMul(64, vx), 256), 1024,
               64 | FX_BACK_LAYER, 200);
}

void EnemySpikedBall(int slot) {
  int size = Col(OC_PARAM1, slot);
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int vx = Col(OC_VX, slot);
  int vy = Col(OC_VY, slot);
  const int age = Col(OC_AGE, slot);

  if (size > 0) {
    // Awake: it grows from a radius of 20 px to 60.
    if (size < 80) size += 1;
    const int r = (size + 40) / 2;
    x = WrapAdd(x, vx);
    y = WrapAdd(y, vy);
    bool bounced = false;
    if (MapIsSolid(WrapSub(x, r), y) && vx < 0) {
      vx = WrapSub(0, vx);
      BallBullet(WrapSub(x, 40), y);
      bounced = true;
    }
    if (MapIsSolid(WrapAdd(x, r), y) && vx > 0) {
      vx = WrapSub(0, vx);
      BallBullet(WrapAdd(x, 40), y);
      bounced = true;
    }
    if (MapIsSolid(x, WrapSub(y, r)) && vy < 0) {
      vy = WrapSub(0, vy);
      bounced = true;
    }
    if (MapIsSolid(x, WrapAdd(y, r)) && vy > 0) {
      vy = WrapSub(0, vy);
      bounced = true;
    }
    // One thud and one shake however many sides it met.
    if (bounced) {
      MapSetField(MF_SHAKE_FRAMES, 4);
      PlayEffect(SE_THUD);
    }
  }
  // Awake or not it drops a bullet, twice as often while moving sideways.
  const int period = vx != 0 ? 12 : 24;
  if (age % period == 0) BallBullet(x, y);
  // The angle grows for the whole life of the ball.
  Col(OC_ANGLE, slot) = WrapAdd(Col(OC_ANGLE, slot), 3);
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
  Col(OC_PARAM1, slot) = size;
}
