// The fixed shooters stepped through the real dispatcher: the turrets, the
// erupting vent, the floor fountain and the spiral emitter, with their
// bullets, sounds and random draws.
#include <gtest/gtest.h>

#include <vector>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "enemies/enemies.h"
#include "enemies/trap_fixture.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/maths.h"

using testmaps::DrawsMadeBy;
using namespace traptest;

namespace {

// A generic bullet as it was spawned: a bullet made in the frame just run
// lies above its maker in the table and has moved once (gravity shows after
// the move, on its age-0 frame).
struct Spawned {
  int x, y, vx, vy;
  bool operator==(const Spawned&) const = default;
};

std::vector<Spawned> NewBullets() {
  std::vector<Spawned> out;
  for (int s : Bullets()) {
    if (O(OC_AGE, s) != 1) continue;
    const int vy = O(OC_VY, s) - O(OC_PARAM1, s);
    out.push_back({O(OC_X, s) - O(OC_VX, s), O(OC_Y, s) - vy, O(OC_VX, s), vy});
  }
  return out;
}

// --- turrets --------------------------------------------------------------------

// The five kinds: direction, velocity trunc(7 cos a), trunc(7 sin a), and a
// start four frames' flight out. The vertical shots start inside the
// turret's own box and die there at once with their spark.
TEST_F(TrapTest, TurretTable) {
  constexpr int X = 320, Y = 224;
  struct Case {
    int kind, vx, vy;
    bool flies;
  } cases[] = {
      {KIND_TURRET_UP, 0, -6, false},  {KIND_TURRET_RIGHT, 7, 0, true}, {KIND_TURRET_DOWN, 0, 6, false},
      {KIND_TURRET_LEFT, -6, 0, true}, {KIND_TURRET_UP_ARMORED, 0, -6, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    Player(DIFF_NOCTURNE, 1000);
    const int t = Put(k.kind, X, Y);
    Frame();
    const std::vector<int> b = Bullets();
    if (k.flies) {
      ASSERT_EQ(b.size(), 1u);
      EXPECT_EQ(O(OC_X, b[0]), X + 5 * k.vx);
      EXPECT_EQ(O(OC_Y, b[0]), Y);
      EXPECT_EQ(O(OC_VX, b[0]), k.vx);
      EXPECT_EQ(O(OC_VY, b[0]), k.vy);
      EXPECT_EQ(O(OC_FLAGS, b[0]), OF_DIE_ON_WALL);
      EXPECT_EQ(O(OC_PARAM1, b[0]), 0);
      EXPECT_EQ(O(OC_PARAM2, b[0]), 72 | FX_BACK_LAYER);
      EXPECT_EQ(O(OC_PARAM3, b[0]), 200);
    } else {
      EXPECT_TRUE(b.empty());
      // Its dying spark where it stood after the move: 30 px from the centre.
      const std::vector<int> sparks = EffectSlots(FX_SPARK);
      ASSERT_EQ(sparks.size(), 1u);
      EXPECT_EQ(EffectPool[EC_X][sparks[0]], X);
      EXPECT_EQ(EffectPool[EC_Y][sparks[0]], Y + 5 * k.vy);
    }
    // Every 4 frames; the frames cycle 1059..1062, 4 frames each.
    std::vector<int> sprites;
    for (int f = 1; f < 16; ++f) {
      Frame();
      if (f % 4 == 0) sprites.push_back(O(OC_SPRITE, t));
    }
    EXPECT_EQ(sprites, (std::vector<int>{1060, 1061, 1062}));
    if (k.flies) {
      EXPECT_EQ(Bullets().size(), 4u);
    }
  }
}

// Only near the screen; on its first frame back it fires if its age is a
// multiple of 4.
TEST_F(TrapTest, TurretFiresOnlyNearTheScreen) {
  Player(DIFF_NOCTURNE, 1000);
  const int t = Put(KIND_TURRET_RIGHT, 320, 224);
  Camera(3000, 0);
  Frames(8);
  EXPECT_TRUE(Bullets().empty());
  EXPECT_EQ(O(OC_SPRITE, t), 789) << "untouched away from the screen";
  Camera(0, 0);
  Frame();  // age 8
  EXPECT_EQ(NewBullets().size(), 1u);
}

// --- vent -----------------------------------------------------------------------

class VentTest : public TrapTest {
 protected:
  static constexpr int VX = 400, VY = 480;
  // Bullets made so far, by the frame that made them.
  struct Shot {
    int frame;
    Spawned b;
  };
  void Track(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frame();
      for (const Spawned& b : NewBullets()) shots_.push_back({frame_ - 1, b});
    }
  }
  std::vector<int> ShotFrames() const {
    std::vector<int> out;
    for (const Shot& s : shots_) out.push_back(s.frame);
    return out;
  }
  std::vector<Shot> shots_;
};

// Touching it does nothing on NOCTURNE; a weapon hit starts an eruption on
// the next frame: 119 frames of shaking (-2..+3 px), a bullet on every even
// age from its 60th frame to its 118th, and back to rest.
TEST_F(VentTest, WeaponHitStartsAnEruption) {
  Player(DIFF_NOCTURNE, VX + 10);  // standing in it
  const int v = Put(KIND_VENT, VX, VY);
  Track(60);
  EXPECT_LT(P(OC_LIFE), 20) << "it hurt her";
  EXPECT_EQ(O(OC_STATE, v), 0);
  EXPECT_TRUE(shots_.empty());
  EXPECT_TRUE(EffectsHeard(11).empty());

  Player(DIFF_NOCTURNE, VX - 100);
  const int w = Put(KIND_VENT, VX, VY);
  Track(10);
  ChainAt(VX, VY);
  Track(1);  // frame 10: hit
  ChainIn();
  EXPECT_EQ(O(OC_HP, w), 4);
  EXPECT_EQ(O(OC_STATE, w), 0);
  int lo = VX, hi = VX;
  for (int i = 0; i < 119; ++i) {
    Track(1);
    ASSERT_EQ(O(OC_STATE, w), i < 118 ? i + 2 : 0) << i;
    if (i < 118) {
      lo = std::min(lo, O(OC_X, w));
      hi = std::max(hi, O(OC_X, w));
      EXPECT_EQ(O(OC_SPRITE, w), 786 + PingPongFrame(frame_ - 1, 4));
    }
  }
  EXPECT_EQ(lo, VX - 2);
  EXPECT_EQ(hi, VX + 3);
  EXPECT_EQ(O(OC_X, w), VX);
  EXPECT_EQ(O(OC_SPRITE, w), 786);
  // Frames 11..129 erupt; its 60th frame is frame 70 (age 70: even).
  std::vector<int> expected;
  for (int f = 70; f <= 128; f += 2) expected.push_back(f);
  EXPECT_EQ(ShotFrames(), expected);
  for (const Shot& s : shots_) {
    EXPECT_GE(s.b.x, VX - 2);
    EXPECT_LE(s.b.x, VX + 3);
    EXPECT_GE(s.b.vy, -10);
    EXPECT_LE(s.b.vy, -2);
    EXPECT_LE(s.b.vx, -1) << "toward her";
    EXPECT_GE(s.b.vx, -4);
  }
  EXPECT_EQ(EffectsHeard(11), (std::vector<Heard>{{11, 11}}));
  std::vector<Heard> shotSounds;
  for (int f = 72; f <= 128; f += 4) shotSounds.push_back({f, 10});
  EXPECT_EQ(EffectsHeard(10), shotSounds);
  Track(100);
  EXPECT_EQ(shots_.size(), expected.size()) << "at rest again";
}

// Each erupting frame draws the shake first; a bullet frame then the
// vertical speed before the horizontal one (and the bullet's own trail
// spark, since it runs in the same frame).
TEST_F(VentTest, DrawOrder) {
  Player(DIFF_NOCTURNE, VX + 300);
  const int v = Put(KIND_VENT, VX, VY);
  O(OC_STATE, v) = 70;
  O(OC_AGE, v) = 100;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    KitSeedRandom(seed);
    const int shake = KitRandom(5);
    const int up = KitRandom(8);
    const int side = KitRandom(3);
    KitSeedRandom(seed);
    const int x0 = O(OC_X, v);
    Frame();
    EXPECT_EQ(O(OC_X, v), VX + shake - 2);
    const std::vector<Spawned> b = NewBullets();
    if (O(OC_AGE, v) % 2 == 1) {
      ASSERT_EQ(b.size(), 1u);
      EXPECT_EQ(b[0], (Spawned{x0, VY - 28, side + 1, -(up + 2)}));
    } else {
      EXPECT_TRUE(b.empty());
    }
  }
  O(OC_AGE, v) = 100;
  for (int s : Bullets()) ObjFree(s);
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 1 + 2 + 1);
  for (int s : Bullets()) ObjFree(s);
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 1);
}

// On KNIGHTMARE it erupts from its first frame and never rests: 239-frame
// eruptions back to back, bullets still only from the 60th to the 118th
// frame; far off the screen too, where only the shot sound is missing.
TEST_F(VentTest, KnightmareNeverRests) {
  for (bool near : {true, false}) {
    SCOPED_TRACE(near ? "near" : "far");
    Player(DIFF_KNIGHTMARE, VX - 100);
    if (!near) Camera(5000, 0);
    const int v = Put(KIND_VENT, VX, VY);
    for (int f = 0; f < 500; ++f) {
      // Bullets still flying draw their trails: only this frame's are counted.
      for (int s : Bullets()) ObjFree(s);
      const int drawn = DrawsMadeBy([this] { Frame(); });
      const int s = O(OC_STATE, v);
      if (f == 238 || f == 477) {
        EXPECT_EQ(s, 0) << f;
      }
      // Off the screen the bullet is removed on its first update, without
      // a spark: only the two speed draws.
      const bool shot = (f % 239) >= 59 && (f % 239) <= 117 && f % 2 == 0;
      EXPECT_EQ(drawn, 1 + (shot ? (near ? 3 : 2) : 0)) << f;
    }
    EXPECT_EQ(EffectsHeard(11), (std::vector<Heard>{{0, 11}, {239, 11}, {478, 11}}));
    EXPECT_EQ(EffectsHeard(10).empty(), !near);
  }
}

// A hit during the last 20 frames of an eruption starts the next one on
// the frame after it ends.
TEST_F(VentTest, HitNearTheEndStartsTheNextEruption) {
  Player(DIFF_NOCTURNE, VX - 100);
  const int v = Put(KIND_VENT, VX, VY);
  O(OC_STATE, v) = 110;
  O(OC_HIT_COOLDOWN, v) = 15;
  Track(9);  // s 111..119
  EXPECT_EQ(O(OC_STATE, v), 119);
  Track(1);
  EXPECT_EQ(O(OC_STATE, v), 0);
  Track(1);
  EXPECT_EQ(O(OC_STATE, v), 2);
  EXPECT_EQ(EffectsHeard(11), (std::vector<Heard>{{10, 11}}));
}

// --- fountain -------------------------------------------------------------------

// Spawned in the air it settles on the first solid point below (its y 16 px
// above it) on its first frame near the screen; off the screen its stored y
// does not change. Every 32 frames eight bullets, each drawing its vertical
// speed before its horizontal one.
TEST_F(TrapTest, FountainSettlesAndSprays) {
  Player(DIFF_NOCTURNE, 1000);
  const int f = Put(KIND_FOUNTAIN, 300, 200);
  Camera(3000, 0);
  EXPECT_EQ(DrawsMadeBy([this] { Frames(3); }), 0);
  EXPECT_EQ(O(OC_Y, f), 200);
  Camera(0, 0);
  O(OC_AGE, f) = 64;
  KitSeedRandom(7);
  std::vector<Spawned> expected;
  for (int i = 0; i < 8; ++i) {
    const int up = KitRandom(2);
    const int side = KitRandom(4);
    expected.push_back({300, FLOOR_Y - 16 - 14, side - 2, -(up + 2)});
  }
  KitSeedRandom(7);
  Frame();
  EXPECT_EQ(O(OC_Y, f), FLOOR_Y - 16);
  EXPECT_EQ(O(OC_SPRITE, f), 1056 + PingPongFrame(64, 4));
  EXPECT_EQ(NewBullets(), expected);
  for (int s : Bullets()) {
    EXPECT_EQ(O(OC_FLAGS, s), OF_DIE_ON_WALL);
    EXPECT_EQ(O(OC_PARAM2, s), 80);
  }
  EXPECT_EQ(EffectsHeard(10), (std::vector<Heard>{{3, 10}}));
  Frames(31);
  EXPECT_EQ(EffectsHeard(10).size(), 1u);
  Frame();
  EXPECT_EQ(EffectsHeard(10).size(), 2u);
}

// A fountain placed over a solid object settles on the object's top.
TEST_F(TrapTest, FountainSettlesOnASolidObject) {
  Player(DIFF_NOCTURNE, 1000);
  Put(KIND_TURRET_UP_ARMORED, 300, 416);  // solid from y 384 (exclusive)
  const int f = Put(KIND_FOUNTAIN, 300, 100);
  Frame();
  EXPECT_EQ(O(OC_Y, f), 385 - 16);
}

// --- spiral emitter -------------------------------------------------------------

// Three arms 341 steps apart (the integer quotient: the last gap is one
// wider), fired every second frame from 96 px out at 2400/256 px per frame;
// the angle grows by its spin each frame; sound 12 every 30 frames. The
// angle g of a volley is not reduced, even past 1024.
TEST_F(TrapTest, SpiralEmitterVolleys) {
  constexpr int X = 320, Y = 240;
  Player(DIFF_NOCTURNE, 1000);
  const int e = Put(KIND_SPIRAL_EMITTER, X, Y);
  O(OC_ANGLE, e) = 1000;
  Frame();
  EXPECT_EQ(O(OC_ANGLE, e), 1002);
  const std::vector<int> b = Bullets();
  ASSERT_EQ(b.size(), 3u);
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    const int g = 1004 + 341 * j;
    EXPECT_EQ(O(OC_WORK1, b[j]), AngleCos(g, 2400));
    EXPECT_EQ(O(OC_WORK2, b[j]), AngleSin(g, 2400));
    // Moved once from 96 px out.
    EXPECT_EQ(O(OC_BOX_W, b[j]), (X + AngleCos(g, 96)) * 256 + AngleCos(g, 2400));
    EXPECT_EQ(O(OC_BOX_H, b[j]), (Y + AngleSin(g, 96)) * 256 + AngleSin(g, 2400));
    EXPECT_EQ(O(OC_FLAGS, b[j]), OF_DIE_ON_WALL | OF_FIXED_POINT);
    EXPECT_EQ(O(OC_PARAM1, b[j]), 0);
    EXPECT_EQ(O(OC_PARAM2, b[j]), 72 | FX_BACK_LAYER);
  }
  Frame();  // odd age: no volley
  EXPECT_EQ(Bullets().size(), 3u);
  Frames(58);
  EXPECT_EQ(O(OC_ANGLE, e), 1000 + 2 * 60);
  EXPECT_EQ(EffectsHeard(12), (std::vector<Heard>{{0, 12}, {30, 12}}));

  // Away from the screen: no volley, no sound, the angle stays.
  Camera(5000, 0);
  const int angle = O(OC_ANGLE, e);
  Frames(10);
  EXPECT_EQ(O(OC_ANGLE, e), angle);
  EXPECT_EQ(EffectsHeard(12).size(), 2u);
}

}  // namespace
