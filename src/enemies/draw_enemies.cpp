// Drawing of every enemy-class object: traps, blocks, turrets, enemies,
// bullets, mid-bosses, bosses and their parts. It only reads the columns the
// behaviour routines and the dispatcher leave behind.
//
// It also draws from the shared generator (the shake of dying objects, the
// jitter of the guard's orb), on drawn frames only; replays depend on the
// order, so every draw is its own statement and no object is ever culled.
#include <cmath>
#include <cstdint>

#include "actors/objects.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/maths.h"
#include "shell/sprites.h"

namespace {

constexpr int SPR_CHAIN_MOUNT = 778;  // 777..779 by shimmer frame
constexpr int SPR_CHAIN_LINK = 780;   // 779..781 by shimmer frame
constexpr int SPR_COLOSSUS_TORSO = 1024;
constexpr int SPR_COLOSSUS_HEAD = 1025;
constexpr int SPR_COLOSSUS_LIMB = 1026;
constexpr int SPR_COLOSSUS_THIGH = 1027;
constexpr int SPR_COLOSSUS_JOINT = 1028;
constexpr int SPR_ARM = 1030;
constexpr int SPR_ARM_HURT = 1031;
constexpr int SPR_ARM_BODY = 1032;
constexpr int SPR_ARM_HEAD = 1064;  // four frames
constexpr int SPR_SINKING_TOP = 1547;
constexpr int SPR_SINKING_FOOT = 1563;
constexpr int SPR_EMITTER_ARM = 1059;  // four frames
constexpr int SPR_HALO = 1796;
constexpr int SPR_SPECIAL_PIP = 47;
constexpr int SPR_GUARD_CHARGE = 1082;  // drawn 16 px higher than the guard's other poses

constexpr int GR_SUMMON = 1;  // the returning guard's summoning state
constexpr float SPIKED_BALL_SCALE = 0.0125f;
constexpr float HALO_SCALE = 0.02f;
constexpr float QUARTER_TURN_BACK = -1.5707964f;  // -pi/2 in single precision

// Positions are worked out in 64 bits (columns and camera may hold anything
// a damaged file leaves) and handed to the kit as 32-bit values.
int I32(int64_t v) { return static_cast<int>(v); }

int32_t Col(int column, int slot) { return ObjectTable[column][slot]; }

// A game quantity times pi over a divisor, in double, passed on in single
// precision as the kit's rotated draw takes it.
float Radians(double v, double divisor) { return static_cast<float>(v * PI_F / divisor); }

// trunc(sin(age * pi / period) * amplitude): the bobbing and breathing offsets.
int Wave(int32_t age, double period, double amplitude) {
  return static_cast<int>(std::sin(static_cast<double>(age) * PI_F / period) * amplitude);
}

void Plain(int64_t x, int64_t y, int64_t id) { DrawSprite(I32(x), I32(y), I32(id)); }

void Rot(int64_t x, int64_t y, float scale, float angle, int64_t id) {
  DrawSpriteRot(I32(x), I32(y), scale, angle, I32(id));
}

// What one object is drawn from: its screen point (after the shake) and the
// camera, for the parts that live in map pixels of their own.
struct Spot {
  int slot;
  int64_t sx, sy;
  int64_t camX, camY;
};

void DrawPlain(const Spot& o) {
  Plain(o.sx - Col(OC_ANCHOR_X, o.slot), o.sy - Col(OC_ANCHOR_Y, o.slot), Col(OC_SPRITE, o.slot));
}

// The chain hangs from the spawn point and is drawn in 16-px links down to
// the body; the shimmer frame follows the body's height on the screen.
void DrawCrusher(const Spot& o) {
  const int f = static_cast<int>((o.sy / 7) % 2);
  const int64_t hx = Col(OC_HOME_X, o.slot) - o.camX;
  const int64_t hy = Col(OC_HOME_Y, o.slot) - o.camY;
  Rot(hx, hy, 1, 0, SPR_CHAIN_MOUNT + f);
  for (int64_t ly = hy + 40; ly < o.sy; ly += 16) Rot(hx, ly, 1, 0, SPR_CHAIN_LINK + f);
  Rot(o.sx, o.sy, 1, 0, Col(OC_SPRITE, o.slot));
}

// The colossus is put together from its parts each frame; its limbs have
// positions of their own (top-left, map pixels) and the body breathes.
void DrawColossus(const Spot& o) {
  const int s = o.slot;
  const int64_t bx = o.sx - Col(OC_ANCHOR_X, s);
  const int64_t by = o.sy - Col(OC_ANCHOR_Y, s);
  const int64_t h = Wave(Col(OC_AGE, s), 56, 16);
  const int64_t left = Col(OC_BOX_W, s) - o.camX;
  const int64_t right = Col(OC_WORK1, s) - o.camX;
  Plain((bx + left + 32) / 2, by + 112 - h / 2, SPR_COLOSSUS_JOINT);
  Plain(left, Col(OC_BOX_H, s) - o.camY, SPR_COLOSSUS_LIMB);
  Plain(bx - 32 - h / 2, by + 160 - h, SPR_COLOSSUS_THIGH);
  Plain(bx, by - h, SPR_COLOSSUS_TORSO);
  Plain(bx + 32 + h / 2, by + 160 + h, SPR_COLOSSUS_THIGH);
  Plain(right, Col(OC_WORK2, s) - o.camY, SPR_COLOSSUS_LIMB);
  Plain((bx + right + 144) / 2, by + 112 - h / 2, SPR_COLOSSUS_JOINT);
  Plain(bx - 128, by + 32 - 2 * h, SPR_COLOSSUS_HEAD);
}

// Head frames 0, 1, 2, 3, 2, 1, four frames each.
int ArmHeadFrame(int32_t age) {
  int k = (age / 4) % 6;
  if (k > 3) k = 6 - k;
  return k;
}

// The arm is the hurt picture while the boss is stunned or dying.
int ArmSprite(int slot) {
  return (Col(OC_HIT_COOLDOWN, slot) > 0 || Col(OC_HP, slot) < 1) ? SPR_ARM_HURT : SPR_ARM;
}

void DrawArmBody(const Spot& o) {
  Plain(o.sx - 64, o.sy - 101, SPR_ARM_BODY);
  Plain(o.sx + 8, o.sy - 118, SPR_ARM_HEAD + ArmHeadFrame(Col(OC_AGE, o.slot)));
}

// The resting arm lies on the body, raised by its jitter; it flips while hurt.
void DrawRestingArm(const Spot& o) {
  const int s = o.slot;
  const int flip = Col(OC_HIT_COOLDOWN, s) > 0 ? SPR_MIRROR : 0;
  Plain(o.sx - 19, o.sy + Col(OC_BOX_W, s) - 163, ArmSprite(s) | flip);
}

void DrawArmBoss(const Spot& o) {
  const int s = o.slot;
  DrawArmBody(o);
  const int32_t state = Col(OC_STATE, s);
  if (state > 1 && state < 5) {
    // Thrown: the arm has a centre of its own in map pixels.
    Rot(Col(OC_PARAM2, s) - o.camX, Col(OC_PARAM3, s) - o.camY, 1, 0, ArmSprite(s));
  } else {
    DrawRestingArm(o);
  }
}

// The twins face the middle of the screen: mirrored while in its left part.
void DrawTwin(const Spot& o) {
  const int s = o.slot;
  const int g = ArmSprite(s);
  if (Col(OC_STATE, s) > 6) {  // the small bouncing form is the arm alone
    Rot(o.sx, o.sy, 1, 0, g);
    return;
  }
  if (o.sx > 352) {
    DrawArmBody(o);
    DrawRestingArm(o);
    return;
  }
  const int flip = Col(OC_HIT_COOLDOWN, s) > 0 ? 0 : SPR_MIRROR;
  Plain(o.sx - 64, o.sy - 101, SPR_ARM_BODY | SPR_MIRROR);
  Plain(o.sx - 18, o.sy - 118, (SPR_ARM_HEAD + ArmHeadFrame(Col(OC_AGE, s))) | SPR_MIRROR);
  Plain(o.sx - 45, o.sy + Col(OC_BOX_W, s) - 163, g | flip);
}

// Remaining specials as pips at the top of the screen, the two summoning
// halos turning against each other while the summoning gathers, the body.
void DrawReturningGuard(const Spot& o) {
  const int s = o.slot;
  const int32_t specials = Col(OC_PARAM2, s);
  for (int64_t j = 0; j < specials; ++j) Plain(206 + 28 * j, 20, SPR_SPECIAL_PIP);
  const int32_t t = Col(OC_PARAM1, s);
  if (Col(OC_STATE, s) == GR_SUMMON && t < 96) {
    const int64_t hx = Col(OC_WORK5, s) - o.camX;
    const int64_t hy = Col(OC_WORK6, s) - o.camY;
    const double age = Col(OC_AGE, s);
    SetBlend(BLEND_ADD, static_cast<int>((int64_t{t} + 32) / 2));
    Rot(hx, hy, static_cast<float>(int64_t{100} - t) * HALO_SCALE, Radians(age, 96), SPR_HALO);
    Rot(hx, hy, static_cast<float>(int64_t{150} - t) * HALO_SCALE, Radians(-age, 64), SPR_HALO);
    SetBlend(BLEND_NONE, 255);
  }
  DrawPlain(o);
}

// Eight concentric outlines 2 px apart, the outer ones fading first.
void DrawRingWave(const Spot& o) {
  const int s = o.slot;
  const int colour = KitMakeColour(255, 255, 255);
  int64_t r = Col(OC_PARAM1, s);
  const int64_t age = Col(OC_AGE, s);
  for (int j = 0; j < 8; ++j) {
    const int64_t a = 255 - 32 * j - age;
    if (a > 0) {
      SetBlend(BLEND_ALPHA, static_cast<int>(a < 255 ? a : 255));
      KitDrawCircle(I32(o.sx), I32(o.sy), I32(r), colour, 0);
    }
    r -= 2;
  }
  SetBlend(BLEND_NONE, 255);
}

// Eight faint copies, each jittered by -2..+2 px (the y offset drawn first).
void DrawGuardOrb(const Spot& o) {
  const int s = o.slot;
  const float turn = Radians(Col(OC_AGE, s), 96);
  const int32_t sprite = Col(OC_SPRITE, s);
  SetBlend(BLEND_ALPHA, 63);
  for (int j = 0; j < 8; ++j) {
    const int ry = KitRandom(4);
    const int rx = KitRandom(4);
    Rot(o.sx + rx - 2, o.sy + ry - 2, 1, turn, sprite);
  }
  SetBlend(BLEND_NONE, 255);
}

// The body at half size, then one arm per bullet stream, turned outward at
// radius 80. The arms are spaced by the integer quotient, as the shots are.
void DrawSpiralEmitter(const Spot& o) {
  const int s = o.slot;
  const int32_t arms = Col(OC_PARAM1, s);
  const int32_t angle = Col(OC_ANGLE, s);
  Rot(o.sx, o.sy, 0.5f, Radians(angle, 512), Col(OC_SPRITE, s));
  const int frame = SPR_EMITTER_ARM + (Col(OC_AGE, s) / 4) % 4;
  int64_t a = angle;
  for (int32_t j = 0; j < arms; ++j) {
    const double rad = static_cast<double>(a) * PI_F / 512.0;
    const int64_t ax = o.sx + static_cast<int>(std::cos(rad) * 80.0);
    const int64_t ay = o.sy + static_cast<int>(std::sin(rad) * 80.0);
    Rot(ax, ay, 1, Radians(static_cast<double>(a + 256), 512), frame);
    a += 1024 / arms;
  }
}

void DrawKind(int kind, const Spot& o) {
  const int s = o.slot;
  switch (kind) {
    case KIND_WALKER:
    case KIND_VENT:
    case KIND_RUMBLING_SLAB:
    case KIND_PATROLLER:
    case KIND_DROP_SPIKE:
    case KIND_RAM_BLOCK:
    case KIND_CASTER:
    case KIND_GUARD_RUNNER:
    case KIND_FOUNTAIN:
    case KIND_CANNON_BLOCK:
    case KIND_GATE_BLOCK:
    case KIND_DOOR_BOSS:
    case KIND_DOOR_CLONE:
    case KIND_FAST_SLAB:
    case KIND_FALLING_BLOCK:
    case KIND_BREAKABLE_SLAB:
    case KIND_WALL_CANNON:
    case KIND_BOBBER:
    case KIND_RING_BOSS:
      DrawPlain(o);
      return;
    case KIND_BULLET:
    case KIND_SHOCKWAVE:
    case KIND_FLYER_SPAWNER:
      return;  // seen by their trail sparks and effects, or not at all
    case KIND_CRUSHER:
    case KIND_FAST_CRUSHER:
      DrawCrusher(o);
      return;
    case KIND_LOBBER:
      Rot(o.sx, o.sy + Wave(Col(OC_AGE, s), 64, 8), 1, 0,
          int64_t{Col(OC_SPRITE, s)} + (Col(OC_AGE, s) / 4) % 8);
      return;
    case KIND_FLYER:
      Rot(o.sx, o.sy + Wave(Col(OC_AGE, s), 64, 8), 1, Radians(Col(OC_ANGLE, s), 512),
          int64_t{Col(OC_SPRITE, s)} + (Col(OC_AGE, s) / 4) % 8);
      return;
    case KIND_FLYER_BOSS:
      Plain(o.sx - Col(OC_ANCHOR_X, s), o.sy - Col(OC_ANCHOR_Y, s) + Wave(Col(OC_AGE, s), 64, 8),
            Col(OC_SPRITE, s));
      return;
    case KIND_TURRET_UP:
    case KIND_TURRET_RIGHT:
    case KIND_TURRET_DOWN:
    case KIND_TURRET_LEFT:
    case KIND_TURRET_UP_ARMORED:
    case KIND_BOUNCING_BALL:
      Rot(o.sx, o.sy, 1, Radians(Col(OC_PARAM1, s), 512), Col(OC_SPRITE, s));
      return;
    case KIND_BOULDER:
      // Centred 96 px above its ground point; the thump counter sets it down.
      Rot(o.sx, o.sy + Col(OC_PARAM1, s) - 96, 1, Radians(Col(OC_ANGLE, s), 512), Col(OC_SPRITE, s));
      return;
    case KIND_SINKING_BLOCK:
      Plain(o.sx - Col(OC_ANCHOR_X, s), o.sy - Col(OC_ANCHOR_Y, s), SPR_SINKING_TOP);
      Plain(o.sx - Col(OC_ANCHOR_X, s), o.sy + Col(OC_ANCHOR_Y, s), SPR_SINKING_FOOT);
      return;
    case KIND_GUARD_BOSS: {
      const int32_t sprite = Col(OC_SPRITE, s);
      const int lift = sprite == SPR_GUARD_CHARGE ? 16 : 0;
      Plain(o.sx - Col(OC_ANCHOR_X, s), o.sy - Col(OC_ANCHOR_Y, s) - lift, sprite);
      return;
    }
    case KIND_GUARD_PILLAR:
      // The upper piece comes down from the top as the pillar rises: its
      // top edge is the pillar's screen y reflected about the middle.
      DrawPlain(o);
      Plain(o.sx - Col(OC_ANCHOR_X, s), 480 - o.sy, int64_t{Col(OC_SPRITE, s)} + 1);
      return;
    case KIND_RING_WAVE:
      DrawRingWave(o);
      return;
    case KIND_SPIKED_BALL:
      Rot(o.sx, o.sy, static_cast<float>(int64_t{Col(OC_PARAM1, s)} + 80) * SPIKED_BALL_SCALE,
          Radians(Col(OC_ANGLE, s), 512), Col(OC_SPRITE, s));
      return;
    case KIND_GUARD_BOSS_RETURN:
      DrawReturningGuard(o);
      return;
    case KIND_GUARD_FALLEN:
      Rot(o.sx, o.sy, 1, Radians(Col(OC_ANGLE, s), 512), Col(OC_SPRITE, s));
      return;
    case KIND_GUARD_ORB:
      DrawGuardOrb(o);
      return;
    case KIND_COLUMN_CASTER:
      // Stored lying on its side; always stood up by a quarter turn back.
      Rot(o.sx, o.sy, 1, QUARTER_TURN_BACK, Col(OC_SPRITE, s));
      return;
    case KIND_SPIRAL_EMITTER:
      DrawSpiralEmitter(o);
      return;
    case KIND_COLOSSUS_BOSS:
      DrawColossus(o);
      return;
    case KIND_ARM_BOSS:
    case KIND_ARM_BRUTE:
      DrawArmBoss(o);
      return;
    case KIND_TWIN_BOSS_A:
    case KIND_TWIN_BOSS_B:
      DrawTwin(o);
      return;
    default: {
      // An unknown kind shows as a white box twice its anchor in size.
      const int64_t ax = Col(OC_ANCHOR_X, s), ay = Col(OC_ANCHOR_Y, s);
      KitDrawRect(I32(o.sx - ax), I32(o.sy - ay), I32(o.sx + ax), I32(o.sy + ay), KitMakeColour(255, 255, 255),
                  0);
      return;
    }
  }
}

}  // namespace

void DrawEnemies() {
  const int64_t camX = MapGetField(MF_CAMERA_X);
  const int64_t camY = MapGetField(MF_CAMERA_Y);
  SetBlend(BLEND_NONE, 255);
  KitSetTint(255, 255, 255);
  for (int slot = 0; slot < OBJ_SLOTS; ++slot) {
    const int32_t kindValue = Col(OC_KIND, slot);
    if ((kindValue & OBJ_ENEMY) == 0) continue;
    Spot o{slot, Col(OC_X, slot) - camX, Col(OC_Y, slot) - camY, camX, camY};

    // A dying object shakes: x first, then y. Only its own point shakes;
    // parts placed from other columns stay.
    if (Col(OC_HP, slot) < 1) {
      const int rx = KitRandom(9);
      o.sx += rx - 4;
      const int ry = KitRandom(9);
      o.sy += ry - 4;
    }

    // Hit flash: red, or blue after a guarded hit, fading to white over the
    // cool-down and blinking off on two frames of every six.
    bool tintSet = false;
    const int32_t cooldown = Col(OC_HIT_COOLDOWN, slot);
    if (cooldown > 0 && Col(OC_AGE, slot) % 6 < 4) {
      const int64_t fade = 255 - 16 * int64_t{cooldown};
      const int m = fade < 0 ? 0 : static_cast<int>(fade);
      if (Col(OC_GUARD_HITS, slot) > 0)
        KitSetTint(m, m, 255);
      else
        KitSetTint(255, m, m);
      tintSet = true;
    }

    DrawKind(static_cast<int>(static_cast<uint32_t>(kindValue) - static_cast<uint32_t>(OBJ_ENEMY)), o);

    if (tintSet) KitSetTint(255, 255, 255);
  }
}
