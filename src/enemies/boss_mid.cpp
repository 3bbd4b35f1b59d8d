// The mid-bosses: the wall cannon, asleep until first hit, then charging,
// sweeping a stream of pushing shots, jumping and making the floor erupt as
// it lands; and the column caster, striking up the player's column three
// times and sweeping rising bullets along the floor. They keep to their
// place and die like ordinary enemies.
#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "enemies/boss_trig.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "shell/sound.h"

namespace {

constexpr int SE_THUD = 2;
constexpr int SE_STREAM = 4;  // the cannon's stream; the caster's sweep
constexpr int SE_SHOT = 10;
constexpr int SE_AIM = 11;    // the cannon's charge; the caster choosing a column

constexpr int CANNON_HP = 56;  // untouched: asleep
constexpr int CYCLE = 300;
// The eruption and the strikes rise from the map's line y 480, wherever the
// boss stands.
constexpr int FLOOR_LINE_Y = 480;

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

// Four sparks turning about the muzzle (x - 16, y - 48) and closing in.
void CannonChargeSparks(int x, int y, int f, int age) {
  const int r = 80 - f;
  for (int i = 0; i < 4; ++i) {
    const int64_t a = 13 * static_cast<int64_t>(age) + 256 * static_cast<int64_t>(i);
    const int dy = TruncMulSin(r, a, 512.0);
    const int dx = TruncMulCos(r, a, 512.0);
    FxSpawnSpark(WrapSub(WrapAdd(x, dx), 16), WrapSub(WrapAdd(y, dy), 48), 0, 0, 80, 100);
  }
}

// The whole floor erupts: a row of rising bullets at fixed map positions.
void Eruption() {
  for (int bx = 64; bx <= 784; bx += 16) BulletSpawn(bx, FLOOR_LINE_Y, 0, -16, 1, 72, 200, OF_DIE_ON_WALL);
}

}  // namespace

void BossWallCannon(int slot) {
  int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  if (Col(OC_HP, slot) >= CANNON_HP) {
    // Asleep: it only remembers the height it sleeps at, its floor.
    Col(OC_WORK2, slot) = y;
    return;
  }
  int vy = Col(OC_VY, slot);
  int d = Col(OC_PARAM1, slot);
  const int floorY = Col(OC_WORK2, slot);
  const int f = d % CYCLE;

  if (d < 256 && d % 8 == 0) x = WrapSub(x, 1);  // it edges 32 px out to the left
  if (f == 30) PlayEffect(SE_AIM);
  if (f > 30 && f < 60) CannonChargeSparks(x, y, f, Col(OC_AGE, slot));
  if (f == 60) PlayEffect(SE_STREAM);
  if (f > 60 && f < 120) {
    // Pushing shots swinging 80 units either side of straight left.
    const int swing = TruncMulSin(80, d, 30.0);
    BulletSpawnAngled(WrapSub(x, 16), WrapSub(y, 48), 512 + swing, 1600, 0, 80, 150,
                      OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY);
  }
  if (f == 150) vy = -4;
  if (f > 150 && f < 220) {
    // The gravity tick follows d, not f: in cycles with d / 300 even it lands
    // at f 211, drops a pixel at the tick of f 216 and lands again at 217,
    // so those cycles erupt twice.
    if (y > floorY) {
      y = floorY;
      vy = 0;
      MapSetField(MF_SHAKE_FRAMES, 30);
      FxDebrisRain();
      PlayEffect(SE_THUD);
      Eruption();
    } else if (d % 8 == 0) {
      vy = WrapAdd(vy, 1);
    }
  }
  y = WrapAdd(y, vy);
  d = WrapAdd(d, 1);

  Col(OC_X, slot) = x;
  Col(OC_Y, slot) = y;
  Col(OC_VY, slot) = vy;
  Col(OC_PARAM1, slot) = d;
}

void BossColumnCaster(int slot) {
  const int x = Col(OC_X, slot);
  int y = Col(OC_Y, slot);
  int col = Col(OC_PARAM1, slot);
  const int px = PlayerGet(OC_X);

  // It settles onto the floor, on the screen or off it.
  if (!MapIsSolid(x, WrapAdd(y, 88))) y = WrapAdd(y, 1);
  if (ObjNearScreen(x, y)) {
    const int a = Col(OC_AGE, slot) % CYCLE;
    if (a < 120) {
      // Three strikes, each up the column where she stood 25 frames before,
      // announced by warning columns of still after-images.
      if (a % 40 == 5) {
        col = WrapAdd(WrapMul(px / 64, 64), 32);
        PlayEffect(SE_AIM);
      }
      if (col > 0 && a % 8 == 0) {
        for (int yy = 0; yy <= 448; yy += 32) FxSpawnAfterimage(WrapSub(col, 16), yy, 200, 0, 15);
      }
      if (a % 40 == 30) {
        BulletSpawn(col, FLOOR_LINE_Y, 0, -16, 1, 80, 160, 0);
        PlayEffect(SE_SHOT);
        col = 0;
      }
    } else {
      // The sweep: rising bullets from 224 px right of it to 704 px left,
      // 16 px further left every 2 frames.
      if (a == 180) PlayEffect(SE_STREAM);
      if (a > 180 && a % 2 == 0) BulletSpawn(WrapSub(WrapAdd(x, 1680), 8 * a), FLOOR_LINE_Y, 0, -9, 1, 72, 200, 0);
    }
  }
  Col(OC_Y, slot) = y;
  Col(OC_PARAM1, slot) = col;
}
