// The arm family: the arm boss and the arm brute (a heavy jumper that sweeps
// bullets from its gun port, throws its fist across the floor, slams it with
// a spreading ground shock, takes it back and flies over the arena), the two
// twins that share their damage (B sweeps for good; A, alone, aims fans of
// bullets and jumps from side to side, and when it runs low bursts into
// bouncing balls and turns into a small hovering fist), and the bouncing
// ball itself.
//
// t, the frame counter of a state, is kept in param1 and raised before the
// state's step; some state changes keep it running. The thrown fist's
// centre lives in param2/param3 and its vertical speed in boxH; boxW is the
// drawing's jitter of the resting fist.
#include <cstdint>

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

namespace {

constexpr int SE_POISON = 1;
constexpr int SE_THUD = 2;
constexpr int SE_BOUNCE = 5;
constexpr int SE_SHOT = 10;
constexpr int SE_AIM = 11;
constexpr int SE_HURT = 19;

constexpr int COOLDOWN_LINK = 19;  // the frame after a weapon hit
constexpr int TWIN_LINK_DAMAGE = 8;

// Twin A's states.
constexpr int TA_AIM_LEFT = 3;
constexpr int TA_JUMP_RIGHT = 4;
constexpr int TA_AIM_RIGHT = 5;
constexpr int TA_JUMP_LEFT = 6;
constexpr int TA_BALL = 7;

// The sweeps, by kind and state.
constexpr SweepShape ARM_SWEEP = {5, 2, -24, 512, 1};
constexpr SweepShape TWIN_A_SWEEP = {4, 3, -24, 512, 1};
constexpr SweepShape TWIN_A_MIRRORED = {4, 3, -24, 512, -1};
constexpr SweepShape TWIN_B_SWEEP = {4, 3, 24, 0, 1};
constexpr SweepShape TWIN_B_MIRRORED = {4, 3, 24, 0, -1};

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

// A falling bullet dropped from the fist's underside.
void FistBullet(int ax, int ay) {
  BulletSpawn(ax, WrapAdd(ay, 32), 0, 16, 0, 64, 200, OF_DIE_ON_WALL);
  PlayEffect(SE_SHOT);
}

// Sparks and debris where the fist meets the floor or the body.
void FistImpact(int ax, int ay) {
  FxSparkBurst(ax, WrapAdd(ay, 32), 16, 640, 64);
  FxDebrisBurst(ax, WrapAdd(ay, 32), 16);
}

// The body and its locals for one frame, loaded at the start and stored at
// the end; t has been raised.
struct Body {
  int x, y, vx, vy, state, t;
};

Body Load(int slot) {
  Body b{Col(OC_X, slot), Col(OC_Y, slot), Col(OC_VX, slot), Col(OC_VY, slot), Col(OC_STATE, slot),
         Col(OC_PARAM1, slot)};
  return b;
}

void Store(int slot, const Body& b) {
  Col(OC_X, slot) = b.x;
  Col(OC_Y, slot) = b.y;
  Col(OC_VX, slot) = b.vx;
  Col(OC_VY, slot) = b.vy;
  Col(OC_STATE, slot) = b.state;
  Col(OC_PARAM1, slot) = b.t;
}

// The shared start of an arm-family frame after its own first steps: the
// hurt sound in the frame after a hit, then the move and the state count.
void HurtSoundAndMove(int slot, Body* b) {
  if (Col(OC_HIT_COOLDOWN, slot) > COOLDOWN_LINK) PlayEffect(SE_HURT);
  b->x = WrapAdd(b->x, b->vx);
  b->y = WrapAdd(b->y, b->vy);
  b->t = WrapAdd(b->t, 1);
}

// A landing with the kind's gravity tick; on the floor the next state.
void Land(int slot, Body* b, bool gravityTick, int next) {
  if (BossHeavyLanding(slot, b->x, &b->y, &b->vy, gravityTick)) {
    b->state = next;
    b->t = 0;
  }
}

void Sweep(int slot, Body* b, const SweepShape& shape, int next) {
  if (BossSweep(slot, b->x, b->y, b->t, shape)) {
    b->t = 0;
    b->state = next;
  }
}

// --- the thrown fist ------------------------------------------------------------

// State 2: the fist flies left, rising and then falling, dropping a bullet
// at each of its first four speed steps; it lands on its knuckles.
void ArmThrown(int slot, Body* b) {
  int ax = Col(OC_PARAM2, slot);
  int ay = Col(OC_PARAM3, slot);
  int speed = Col(OC_BOX_H, slot);
  ax = WrapSub(ax, 2);
  ay = WrapAdd(ay, speed);
  if (b->t % 4 == 0) {
    speed = WrapAdd(speed, 1);
    if (speed < 1) FistBullet(ax, ay);
  }
  if (MapIsSolid(ax, WrapAdd(ay, 33))) {
    // Lifted onto the floor; thrown beyond the map's edge it is left
    // where it is and slams from there.
    BossLiftOutOfFloor(ax, &ay, 33);
    b->state = 3;
    b->t = 0;
    speed = 0;
    PlayEffect(SE_THUD);
    FistImpact(ax, ay);
  }
  Col(OC_PARAM2, slot) = ax;
  Col(OC_PARAM3, slot) = ay;
  Col(OC_BOX_H, slot) = speed;
}

// State 3: the fist lies and hurts; for 15 frames a shock spreads 32 px a
// frame both ways along the floor, throwing bullets up; from t = 41 it
// rises, dropping bullets, until it is above the map (t keeps counting).
void ArmSlam(int slot, Body* b) {
  const int ax = Col(OC_PARAM2, slot);
  int ay = Col(OC_PARAM3, slot);
  int speed = Col(OC_BOX_H, slot);
  const int t = b->t;
  BossHurtPlayerAt(ax, ay, 24, 7);
  if (t < 16) {
    for (int d = -1; d <= 1; d += 2) {
      const int sx = WrapAdd(ax, d * t * 32);
      FxSparkBurst(sx, ay, 16, 640, 64);
      BulletSpawn(sx, ay, 0, -16, 0, 72, 200, OF_DIE_ON_WALL);
      BossHurtPlayerAt(sx, ay, 24, 7);
    }
    if (t % 4 == 0) {
      MapSetField(MF_SHAKE_FRAMES, 16);
      FxDebrisRain();
      PlayEffect(SE_SHOT);
    }
  } else if (t > 40) {
    if (t % 4 == 0) {
      FistBullet(ax, ay);
      if (speed > -8) speed -= 1;
    }
    ay = WrapAdd(ay, speed);
    if (ay < -32) {
      b->state = 4;
      speed = 0;
    }
  }
  Col(OC_PARAM3, slot) = ay;
  Col(OC_BOX_H, slot) = speed;
}

// State 4: the fist drops straight back onto the body.
void ArmReturns(int slot, Body* b) {
  int ay = WrapAdd(Col(OC_PARAM3, slot), Col(OC_BOX_H, slot));
  int speed = Col(OC_BOX_H, slot);
  if (b->t % 4 == 0) speed = WrapAdd(speed, 1);
  const int ax = WrapAdd(b->x, 13);
  const int socket = WrapSub(b->y, 131);
  if (ay > socket) {
    ay = socket;
    b->state = 5;
    b->t = 0;
    PlayEffect(SE_THUD);
    MapSetField(MF_SHAKE_FRAMES, 4);
    FistImpact(ax, ay);
  }
  Col(OC_PARAM2, slot) = ax;
  Col(OC_PARAM3, slot) = ay;
  Col(OC_BOX_H, slot) = speed;
}

// --- the twins ------------------------------------------------------------------

// A weapon hit on the partner (its cool-down reads 19 exactly once per hit)
// costs this twin 8 points, unless it is cooling down itself. Written at
// once: the burst tests the new hit points in the same frame. The partner's
// slot, or -1 when it is gone.
int PartnerLink(int slot, int partnerKind) {
  const int p = ObjFindKind(OBJ_ENEMY + partnerKind);
  if (p > 0 && Col(OC_HIT_COOLDOWN, p) == COOLDOWN_LINK && Col(OC_HIT_COOLDOWN, slot) < 1) {
    Col(OC_HIT_COOLDOWN, slot) = COOLDOWN_LINK;
    Col(OC_HP, slot) = WrapSub(Col(OC_HP, slot), TWIN_LINK_DAMAGE);
  }
  return p;
}

// Twin A runs low: sixteen bursts of sparks around it, four bouncing balls
// flung out, and it shrinks to the small fist that is knocked back by hits.
void TwinBurst(int slot, Body* b) {
  for (int i = 0; i < 16; ++i) {
    const int r1 = KitRandom(400);
    const int r2 = KitRandom(256);
    const int r3 = KitRandom(256);
    FxSparkBurst(WrapAdd(b->x, r3 - 128), WrapAdd(b->y, r2 - 128), 16, 800 + r1, 64);
  }
  for (int i = 0; i < 4; ++i) {
    // The draws are made whether or not the ball found a slot.
    const int s = ObjSpawn(b->x, b->y, KIND_BOUNCING_BALL);
    const int sign = RandSign();
    const int speed = KitRandom(3) + 3;
    const int lift = KitRandom(3) + 2;
    if (s >= 0) {
      Col(OC_VX, s) = sign * speed;
      Col(OC_VY, s) = -lift;
      Col(OC_HP, s) = 8;
    }
  }
  Col(OC_HIT_W, slot) = 64;
  Col(OC_HIT_H, slot) = 64;
  Col(OC_ANCHOR_X, slot) = 32;
  Col(OC_ANCHOR_Y, slot) = 32;
  Col(OC_FLAGS, slot) = OF_BOSS | OF_WALL_PUSH;
  b->vx = b->x < 352 ? 3 : -3;
  b->state = TA_BALL;
}

// States 3 and 5: it takes aim at the player for 29 frames, then fires 14
// fans of 16 bullets around that aim, and jumps at t = 300.
void TwinSpray(int slot, Body* b, int gunDx, int jumpVx, int nextState) {
  const int t = b->t;
  const int gx = WrapAdd(b->x, gunDx);
  const int gy = WrapSub(b->y, 24);
  if (t == 2) PlayEffect(SE_AIM);
  if (t < 30) Col(OC_BOX_H, slot) = AngleTo(gx, gy, PlayerGet(OC_X), PlayerGet(OC_Y));
  if (t > 60 && t < 240) {
    Col(OC_BOX_W, slot) = KitRandom(4);
    if (t % 12 == 0) {
      const int aim = Col(OC_BOX_H, slot);
      for (int i = 0; i < 16; ++i) {
        // The speed is drawn before the angle.
        const int speed = 3200 + KitRandom(800);
        const int spread = KitRandom(200) - 100;
        BulletSpawnAngled(gx, gy, WrapAdd(aim, spread), speed, 0, 80, 160, OF_DIE_ON_WALL);
      }
      FxSparkRing(gx, gy, 32, 600, 1200, 80, 160);
      PlayEffect(SE_SHOT);
    }
  }
  if (t == 300) {
    b->vy = -7;
    b->vx = jumpVx;
    b->t = 0;
    b->state = nextState;
  }
}

// States 4 and 6: a jump with a slow gravity tick, dropping bullet rows.
void TwinJump(int slot, Body* b, int nextState) {
  if (BossHeavyLanding(slot, b->x, &b->y, &b->vy, b->t % 8 == 0)) {
    b->state = nextState;
    b->t = 0;
  } else if (b->t % 4 == 0) {
    BossBulletRow(b->x, b->y);
  }
}

// State 7: the small fist bobs about y 200 and drifts between x 128 and 576,
// dropping a bullet every 4th frame (and, while knocked back faster than 3
// px a frame, throwing one at the player); every 96 frames it throws up a
// poison.
void TwinBall(Body* b) {
  const int t = b->t;
  if (t % 4 == 0) {
    if (b->y > 200 && b->vy > -2) b->vy -= 1;
    if (b->y < 200 && b->vy < 2) b->vy += 1;
    BulletSpawn(b->x, WrapAdd(b->y, 32), 0, 16, 0, 64, 200, OF_DIE_ON_WALL);
    PlayEffect(SE_SHOT);
    if (b->x < 128 && b->vx < 3) b->vx += 1;
    if (b->x > 576 && b->vx > -3) b->vx -= 1;
    if (b->vx > 3 || b->vx < -3) {
      BulletSpawn(b->x, b->y, ObjDirToPlayer(b->x) * 5, -6, 1, 72, 160, OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY);
    }
  }
  if (t % 96 == 0) {
    const int item = FxSpawnItem(b->x, WrapSub(b->y, 32), ITEM_POISON);
    FxSparkRing(b->x, WrapSub(b->y, 32), 32, 600, 200, 80, 80);
    if (item >= 0) FxSetVy(item, -4);
    PlayEffect(SE_POISON);
  }
}

}  // namespace

void BossArmSlammer(int slot) {
  Body b = Load(slot);
  if (Col(OC_AGE, slot) == 0) {
    b.x = WrapAdd(b.x, 32);
    Col(OC_BOX_W, slot) = 0;
  }
  HurtSoundAndMove(slot, &b);
  const int t = b.t;
  switch (b.state) {
    case 0:
      Land(slot, &b, Col(OC_AGE, slot) % 4 == 0, 1);
      break;
    case 1:
      Sweep(slot, &b, ARM_SWEEP, 2);
      break;
    case 2:
      ArmThrown(slot, &b);
      break;
    case 3:
      ArmSlam(slot, &b);
      break;
    case 4:
      ArmReturns(slot, &b);
      break;
    case 5:
      Sweep(slot, &b, ARM_SWEEP, 6);
      break;
    case 6:  // rise to the top of the arena, dropping bullet rows
      if (t % 4 == 0) {
        BossBulletRow(b.x, b.y);
        if (b.vy > -2) b.vy -= 1;
      }
      if (b.y < 120) {
        b.state = 7;
        b.vx = -2;
      }
      break;
    case 7:  // fly left along y 120, rebound at x 128, fall again past x 480
      if (t % 4 == 0) {
        BossBulletRow(b.x, b.y);
        if (b.y > 119) {
          if (b.vy > -2) b.vy -= 1;
        } else {
          b.vy = WrapAdd(b.vy, 1);
        }
        if (b.x < 128 && b.vx < 0) {
          b.vx = 3;
          MapSetField(MF_SHAKE_FRAMES, 4);
          PlayEffect(SE_THUD);
        }
        if (b.x > 480 && b.vx > 0) b.state = 0;
      }
      break;
    default:
      break;  // states above 7 do nothing
  }
  Store(slot, b);
}

void BossTwinA(int slot) {
  Body b = Load(slot);
  const int partner = PartnerLink(slot, KIND_TWIN_BOSS_B);
  if (partner <= 0 && b.state < TA_AIM_LEFT) {
    b.state = TA_AIM_LEFT;
    b.t = 0;
  }
  if (Col(OC_HP, slot) < 40 && b.state < TA_BALL) TwinBurst(slot, &b);
  if (Col(OC_AGE, slot) == 0) {
    b.x = WrapAdd(b.x, 32);
    Col(OC_BOX_W, slot) = 0;
  }
  HurtSoundAndMove(slot, &b);
  switch (b.state) {
    case 0:
      Land(slot, &b, Col(OC_AGE, slot) % 4 == 0, 1);
      break;
    case 1:
      Sweep(slot, &b, TWIN_A_SWEEP, 2);
      break;
    case 2:
      Sweep(slot, &b, TWIN_A_MIRRORED, 1);
      break;
    case TA_AIM_LEFT:
      TwinSpray(slot, &b, -24, -4, TA_JUMP_RIGHT);
      break;
    case TA_JUMP_RIGHT:
      TwinJump(slot, &b, TA_AIM_RIGHT);
      break;
    case TA_AIM_RIGHT:
      TwinSpray(slot, &b, 24, 4, TA_JUMP_LEFT);
      break;
    case TA_JUMP_LEFT:
      TwinJump(slot, &b, TA_AIM_LEFT);
      break;
    case TA_BALL:
      TwinBall(&b);
      break;
    default:
      break;
  }
  Store(slot, b);
}

void BossTwinB(int slot) {
  Body b = Load(slot);
  PartnerLink(slot, KIND_TWIN_BOSS_A);
  if (Col(OC_AGE, slot) == 0) Col(OC_BOX_W, slot) = 0;  // B is not shifted
  HurtSoundAndMove(slot, &b);
  switch (b.state) {
    case 0:
      Land(slot, &b, Col(OC_AGE, slot) % 4 == 0, 1);
      break;
    case 1:
      Sweep(slot, &b, TWIN_B_SWEEP, 2);
      break;
    case 2:
      Sweep(slot, &b, TWIN_B_MIRRORED, 1);
      break;
    default:
      break;
  }
  Store(slot, b);
}

void BossBouncingBall(int slot) {
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int vx = Col(OC_VX, slot);
  int vy = Col(OC_VY, slot);

  x = WrapAdd(x, vx);
  y = WrapAdd(y, vy);
  // Fixed side limits, tested on the moved x.
  if (x < 72 && vx < 0) vx = WrapSub(0, vx);
  if (x > 632 && vx > 0) vx = WrapSub(0, vx);
  if (MapIsSolid(x, WrapAdd(y, 7)) && Col(OC_WORK1, slot) < 2) {
    BossLiftOutOfFloor(x, &y, 7);
    if (PlayerGet(OC_DIFFICULTY) == DIFF_KNIGHTMARE) {
      // Two full bounces, then it falls through the floor for good.
      vy = WrapSub(0, vy);
      PlayEffect(SE_BOUNCE);
      Col(OC_WORK1, slot) = WrapAdd(Col(OC_WORK1, slot), 1);
      Col(OC_FLAGS, slot) = 0;
    } else if (vy > 2) {
      vy = -(vy / 2);
    } else {
      vx = 0;  // at rest: it sinks by its small vy and is lifted back
    }
  } else {
    if (Col(OC_AGE, slot) % 4 == 3) vy = WrapAdd(vy, 1);
    Col(OC_PARAM1, slot) = WrapAdd(Col(OC_PARAM1, slot), 3);  // it spins in the air
  }
  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
}
