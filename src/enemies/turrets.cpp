// The fixed shooters: the erupting vent, the floor fountain, the turrets and
// the spiral emitter. They fill the screen with generic bullets.
//
// Where a bullet's speeds come from the generator, the draws are taken into
// locals first, in the order the game has always drawn them (which is not
// the order of the arguments); replays depend on it.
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
constexpr int SE_SHOT = 10;
constexpr int SE_ERUPT = 11;
constexpr int SE_EMITTER = 12;

// Sprites.
constexpr int SPR_VENT = 786;      // at rest; 787, 788 erupting
constexpr int SPR_FOUNTAIN = 1056; // 1056..1058
constexpr int SPR_TURRET = 1059;   // 1059..1062

// Trail sparks of the bullets.
constexpr int TRAIL_CYAN = 72;
constexpr int TRAIL_VIOLET = 80;

int32_t& Col(int column, int slot) { return ObjectTable[column][slot]; }

}  // namespace

// A weapon hit (or, on KNIGHTMARE, nothing at all) starts an eruption: the
// vent shakes throughout and, from its 60th frame to its 118th, spits a
// bullet on every even age. It runs wherever it is; only the shot sound
// needs the screen.
void TrapVent(int slot) {
  const int x0 = Col(OC_X, slot);
  const int y = Col(OC_Y, slot);
  const int homeX = Col(OC_HOME_X, slot);
  const int age = Col(OC_AGE, slot);
  const bool knightmare = PlayerGet(OC_DIFFICULTY) == DIFF_KNIGHTMARE;
  int s = Col(OC_STATE, slot);

  // The frame that starts an eruption is also its first frame.
  if (s == 0 && (Col(OC_HIT_COOLDOWN, slot) > 0 || knightmare)) {
    s = 1;
    PlayEffect(SE_ERUPT);
  }
  if (s > 0) {
    // KitRandom(5) is 0..5: the shake is -2..+3 px around the spawn x.
    const int shake = KitRandom(5);
    Col(OC_X, slot) = WrapAdd(homeX, shake - 2);
    Col(OC_SPRITE, slot) = SPR_VENT + PingPongFrame(age, 4);
    s = WrapAdd(s, 1);
    if (s > 60 && s < 120 && age % 2 == 0) {
      const int d = ObjDirToPlayer(x0);
      const int up = KitRandom(8);
      const int side = KitRandom(3);
      BulletSpawn(x0, WrapSub(y, 28), d * (side + 1), -(up + 2), 1, TRAIL_CYAN, 100, OF_DIE_ON_WALL);
      if (ObjNearScreen(x0, y) && age % 4 == 0) PlayEffect(SE_SHOT);
    }
    if (s > (knightmare ? 239 : 119)) {
      s = 0;
      Col(OC_X, slot) = homeX;
      Col(OC_SPRITE, slot) = SPR_VENT;
    }
  }
  Col(OC_STATE, slot) = s;
}

// Rests on the first solid point below it and, near the screen, sprays
// eight bullets every 32 frames.
void TrapFountain(int slot) {
  const int x = Col(OC_X, slot);
  const int age = Col(OC_AGE, slot);
  // The walk down to the first solid point, 16 px below its centre. It
  // runs every frame, also away from the screen, and may cross a tall
  // shaft: the point is found without stepping through every pixel.
  const int y0 = Col(OC_Y, slot);
  const int probe = WrapAdd(y0, 16);
  const int y = WrapAdd(y0, WrapSub(MapFirstSolidBelow(x, probe), probe));
  if (!ObjNearScreen(x, y)) return;

  if (age % 32 == 0) {
    for (int i = 0; i < 8; ++i) {
      const int up = KitRandom(2);
      const int side = KitRandom(4);
      BulletSpawn(x, WrapSub(y, 14), side - 2, -(up + 2), 1, TRAIL_VIOLET, 100, OF_DIE_ON_WALL);
    }
    PlayEffect(SE_SHOT);
  }
  Col(OC_Y, slot) = y;
  Col(OC_SPRITE, slot) = SPR_FOUNTAIN + PingPongFrame(age, 4);
}

// Fires along its direction every 4 frames while near the screen. The shot
// starts four frames' flight out from the centre: for the vertical kinds
// that is still inside the turret's own box, so the shot dies there at once
// with its spark.
void TrapTurret(int slot) {
  const int x = Col(OC_X, slot);
  const int y = Col(OC_Y, slot);
  const int age = Col(OC_AGE, slot);
  const int a = WrapAdd(Col(OC_PARAM1, slot), 768) % 1024;
  const int vx = AngleCos(a, 7);
  const int vy = AngleSin(a, 7);
  if (!ObjNearScreen(x, y)) return;

  if (age % 4 == 0) {
    const int s = ObjSpawn(WrapAdd(x, 4 * vx), WrapAdd(y, 4 * vy), KIND_BULLET);
    if (s >= 0) {
      Col(OC_VX, s) = vx;
      Col(OC_VY, s) = vy;
      Col(OC_PARAM1, s) = 0;
      Col(OC_PARAM2, s) = TRAIL_CYAN | FX_BACK_LAYER;
      Col(OC_PARAM3, s) = 200;
      Col(OC_FLAGS, s) = OF_DIE_ON_WALL;
    }
  }
  Col(OC_SPRITE, slot) = SPR_TURRET + (age / 4) % 4;
}

// Near the screen, fires one bullet from each arm every second frame, each
// 96 px out from its centre and flying outward, and turns by its spin.
void TrapSpiralEmitter(int slot) {
  const int x = Col(OC_X, slot);
  const int y = Col(OC_Y, slot);
  if (!ObjNearScreen(x, y)) return;
  const int arms = Col(OC_PARAM1, slot);
  const int age = Col(OC_AGE, slot);

  // g passes 1024 within a volley: it is not reduced again.
  int g = Col(OC_ANGLE, slot) % 1024 + 4;
  if (age % 2 == 0) {
    for (int j = 0; j < arms; ++j) {
      BulletSpawnAngled(WrapAdd(x, AngleCos(g, 96)), WrapAdd(y, AngleSin(g, 96)), g, 2400, 0,
                        TRAIL_CYAN | FX_BACK_LAYER, 200, OF_DIE_ON_WALL);
      g += 1024 / arms;
    }
  }
  if (age % 30 == 0) PlayEffect(SE_EMITTER);
  Col(OC_ANGLE, slot) = WrapAdd(Col(OC_ANGLE, slot), Col(OC_PARAM2, slot));
}
