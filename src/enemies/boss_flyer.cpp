// The flying boss: a winged beast that patrols its arena circled by four
// sparks and repeats a bombing run, a dive with a charged shot, a climbing
// chase with random lobs, and a climb with a fan of bullets.
//
// The routine loads its columns into locals and stores them at the end; the
// state counter t is stored at once. Every spark draws from the generator,
// so the order of the spawner calls is behaviour.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "enemies/boss_trig.h"
#include "enemies/enemies.h"
#include "platform/kit.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace {

constexpr int SE_SET_OFF = 4;   // setting off: the first frame, and back to the bombing run
constexpr int SE_NEXT = 3;      // the next attack
constexpr int SE_SHOT = 10;
constexpr int SE_CHARGE = 11;

constexpr int SPR_CALM = 1033;    // 1033, 1034: the two wing positions
constexpr int SPR_ATTACK = 1035;  // 1035, 1036: charging or attacking

constexpr int ARENA_LEFT = 128;
constexpr int ARENA_RIGHT = 1120;
constexpr int ARENA_MIDDLE = 640;

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

// The sum kept within -4..4: after a knock-back of 8 the first step brings
// the speed to 4.
int Clamp4(int64_t v) { return static_cast<int>(v < -4 ? -4 : (v > 4 ? 4 : v)); }

bool FartherThan(int x, int px, int d) { return std::llabs(static_cast<int64_t>(x) - px) > d; }

// The steering of the dive and the chase: toward the player while she is
// farther than `far` (and, for the dive, only early in the state), one step
// toward a stop otherwise.
int Steer(int vx, int x, bool toward) { return toward ? Clamp4(static_cast<int64_t>(vx) + ObjDirToPlayer(x)) : StepTowardZero(vx); }

// One state's climb or descent: vy += dir in t = from..from+3, and back
// again in t = from+29..from+32, a move of 116 px.
int VerticalMove(int vy, int t, int from, int dir) {
  if (t >= from && t <= from + 3) return WrapAdd(vy, dir);
  if (t >= from + 29 && t <= from + 32) return WrapSub(vy, dir);
  return vy;
}

// The shrinking ellipse of sparks about the gun while the shot charges.
void ChargeSparks(int x, int y, int t, int age, int side) {
  const int r = 94 - t / 2;
  for (int i = 0; i < 4; ++i) {
    const int a = static_cast<int>((256 * static_cast<int64_t>(i) + 19 * static_cast<int64_t>(age)) % 1024);
    const int g = (a > 256 && a < 768) ? 72 | FX_BACK_LAYER : 72;
    const int dy = TruncMulSin(r, a, 512.0);
    // r x cos(...) / 2, evaluated as written.
    const int dx = static_cast<int>(static_cast<double>(r) * std::cos(Radians(a, 512.0)) / 2.0);
    FxSpawnSpark(WrapAdd(WrapAdd(x, 32 * side), dx), WrapAdd(y, dy), 0, 0, g, 100);
  }
}

// Four sparks circling the boss at 64 px. The angle grows with the age
// without being folded into one turn.
void OrbitSparks(int x, int y, int age) {
  for (int i = 0; i < 4; ++i) {
    const int64_t a = 256 * static_cast<int64_t>(i) + 17 * static_cast<int64_t>(age);
    const int dy = TruncMulSin(64, a, 512.0);
    const int dx = TruncMulCos(64, a, 512.0);
    FxSpawnSpark(WrapAdd(x, dx), WrapAdd(y, dy), 0, 0, 64 | FX_BACK_LAYER, 150);
  }
}

}  // namespace

void BossFlyer(int slot) {
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int vx = Col(OC_VX, slot);
  int vy = Col(OC_VY, slot);
  int state = Col(OC_STATE, slot);
  const int age = Col(OC_AGE, slot);
  const int cooldown = Col(OC_HIT_COOLDOWN, slot);
  int s = SPR_CALM;
  int t = WrapAdd(Col(OC_PARAM1, slot), 1);
  Col(OC_PARAM1, slot) = t;

  x = WrapAdd(x, vx);
  y = WrapAdd(y, vy);
  if (cooldown > 0) {
    if (age % 4 == 0) vx = StepTowardZero(vx);
  } else if (t == 1 && vx == 0) {
    // At rest at the start of a state it sets off toward the nearer side.
    vx = x < ARENA_MIDDLE ? -4 : 4;
    PlayEffect(SE_SET_OFF);
  }
  if (t % 4 == 0) {
    if (x < ARENA_LEFT && vx < 4) vx += 1;
    if (x > ARENA_RIGHT && vx > -4) vx -= 1;
  }

  const int px = PlayerGet(OC_X);
  switch (state) {
    case 0:  // bombing run
      if (PlayerGet(OC_DIFFICULTY) == DIFF_KNIGHTMARE) {
        if (t % 8 == 0) {
          // Thrown backward.
          BulletSpawn(x, y, WrapSub(0, vx), -8, 1, 64, 200, OF_DIE_ON_WALL);
          PlayEffect(SE_SHOT);
        }
      } else if (t % 16 == 0) {
        BulletSpawn(x, y, 0, -8, 1, 64, 200, OF_DIE_ON_WALL);
        PlayEffect(SE_SHOT);
      }
      if (t > 240) {
        state = 1;
        t = 0;
        PlayEffect(SE_NEXT);
      }
      break;
    case 1: {  // dive and charged shot
      const int side = Col(OC_PARAM2, slot);
      if (age % 4 == 0) {
        vx = Steer(vx, x, FartherThan(x, px, 200) && t < 60);
        if (age % 8 == 0 && t > 95 && t < 160 && cooldown < 1) {
          BulletSpawn(WrapAdd(x, 32 * side), y, 6 * side, 0, 0, 64, 320, OF_DIE_ON_WALL);
          if (t == 96) vx = -4 * side;  // recoil
          PlayEffect(SE_SHOT);
        }
      }
      if (t > 59 && t < 160) {
        ChargeSparks(x, y, t, age, side);
        s = SPR_ATTACK;
      }
      if (t == 60) {
        // The side of the player now; this frame's sparks used the old one.
        Col(OC_PARAM2, slot) = ObjDirToPlayer(x);
        PlayEffect(SE_CHARGE);
      }
      vy = VerticalMove(vy, t, 1, 1);
      if (t > 240) {
        state = 2;
        t = 0;
        PlayEffect(SE_NEXT);
      }
      break;
    }
    case 2:  // climb and chase
      if (age % 4 == 0) {
        vx = Steer(vx, x, FartherThan(x, px, 96));
        if (cooldown < 1) {
          // A lob: its upward speed is drawn before its sideways speed.
          const int up = KitRandom(4);
          const int side = KitRandom(8);
          BulletSpawn(x, y, side - 4, -up, 1, 72, 120, OF_DIE_ON_WALL);
          PlayEffect(SE_SHOT);
        }
      }
      s = SPR_ATTACK;
      vy = VerticalMove(vy, t, 1, -1);
      if (t > 180) {
        state = 3;
        t = 0;
        PlayEffect(SE_NEXT);
        vx = x > ARENA_MIDDLE ? -6 : 6;
      }
      break;
    case 3:  // climb, fan and descent
      vy = VerticalMove(vy, t, 1, -1);
      vy = VerticalMove(vy, t, 81, 1);
      if (t == 48) {
        const bool hard = PlayerGet(OC_DIFFICULTY) == DIFF_KNIGHTMARE;
        const int g = hard ? 80 : 72;
        const int f = hard ? OF_BOUNCE | OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY : OF_DIE_ON_WALL;
        for (int i = 1; i <= 8; ++i) BulletSpawn(x, y, 2 * i * ObjDirToPlayer(x), -4, 1, g, 120, f);
        PlayEffect(SE_SHOT);
      }
      if (t < 48) s = SPR_ATTACK;
      if (t > 120) {
        state = 0;
        t = 0;
        PlayEffect(SE_SET_OFF);
        vx = 4 * ObjDirToPlayer(x);
      }
      break;
    default:
      break;
  }

  // Wing beats: fast while diving, slow otherwise.
  if (state == 1 ? t % 8 > 3 : t % 16 > 7) s += 1;
  if (ObjDirToPlayer(x) > 0) s |= SPR_MIRROR;
  OrbitSparks(x, y, age);
  if (std::llabs(static_cast<int64_t>(vx)) + std::llabs(static_cast<int64_t>(vy)) > 4) {
    FxSpawnAfterimage(WrapSub(x, 40), WrapAdd(WrapSub(y, 40), TruncMulSin(8, age, 64.0)), 0, 0,
                      s | FX_BACK_LAYER);
  }

  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VX, slot) = vx;
  Col(OC_VY, slot) = vy;
  Col(OC_STATE, slot) = state;
  Col(OC_PARAM1, slot) = t;
  Col(OC_SPRITE, slot) = s;
}
