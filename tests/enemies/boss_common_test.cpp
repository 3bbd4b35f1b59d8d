// The moves the bosses share, called directly on a boss slot over the
// colossus arena (floor top at y 448): the heavy landing and its bounded
// lift, the sweep's bullets and its end, the bullet row, the shock wave and
// the hurting point.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "enemies/boss_common.h"
#include "enemies/boss_fixture.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/sound.h"
#include "support/sound_requests.h"

using bosstest::Heard;
using bosstest::O;
using bosstest::P;
using testmaps::Cell;
using testmaps::CountEffects;
using testmaps::DrawsMadeBy;

namespace {

constexpr int FLOOR_TOP = 448;
constexpr int STANDING_Y = FLOOR_TOP - 85;  // the probe at y + 84 free, y + 85 on the floor

class BossCommonTest : public BossTest {};

// In the air gravity comes on its tick only, and never while the point just
// below the probe is floor; sunk into the floor it is lifted onto it and
// lands: shake, thud, the cry of the first landing (near the screen only,
// counted either way), rubble, sparks and debris at its feet.
TEST_F(BossCommonTest, HeavyLandingByHeightTickAndCount) {
  struct Case {
    int y, vy;
    bool tick;
    int param3;
    int cameraY;
    bool landed;
    int y2, vy2, param3After;
    std::vector<Heard> heard;
    int draws;
  } const cases[] = {
      {300, 3, true, 0, 0, false, 300, 4, 0, {}, 0},
      {300, 3, false, 0, 0, false, 300, 3, 0, {}, 0},
      {STANDING_Y, 0, true, 0, 0, false, STANDING_Y, 0, 0, {}, 0},
      {STANDING_Y + 6, 7, true, 0, 0, true, STANDING_Y, 0, 1,
       {{0, SOUND_REQ_EFFECT, 2}, {0, SOUND_REQ_VOICE, 11}}, 168},
      {STANDING_Y + 1, 7, false, 1, 0, true, STANDING_Y, 0, 1, {{0, SOUND_REQ_EFFECT, 2}}, 168},
      {STANDING_Y + 1, 7, false, 0, 2000, true, STANDING_Y, 0, 1, {{0, SOUND_REQ_EFFECT, 2}}, 168},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " tick " << c.tick << " param3 " << c.param3);
    Player(DIFF_NOCTURNE, 224);
    liveMap[MF_CAMERA_Y] = c.cameraY;
    liveMap[MF_SHAKE_FRAMES] = 0;
    const int s = ObjSpawn(544, c.y, KIND_ARM_BOSS);
    O(OC_PARAM3, s) = c.param3;
    int y = c.y, vy = c.vy;
    bool landed = false;
    const int draws = DrawsMadeBy([&] { landed = BossHeavyLanding(s, 544, &y, &vy, c.tick); });
    EXPECT_EQ(landed, c.landed);
    EXPECT_EQ(y, c.y2);
    EXPECT_EQ(vy, c.vy2);
    EXPECT_EQ(O(OC_PARAM3, s), c.param3After);
    EXPECT_EQ(Sounds(), c.heard);
    EXPECT_EQ(draws, c.draws) << "rain 4 x 6, burst 16 x 4, debris 16 x 5";
    EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], c.landed ? 30 : 0);
    if (c.landed) {
      EXPECT_EQ(CountEffects(FX_SPARK), 16);
      EXPECT_EQ(CountEffects(FX_DEBRIS), 4 + 16);
    }
  }
}

// A body in a column that is wall up to the map's top can never be lifted
// out: the lift gives up, y stays, and the landing runs on as written.
TEST_F(BossCommonTest, HeavyLandingLiftGivesUpInAColumnOfWall) {
  for (int row = 0; row < 7; ++row) Cell(8, row) = bosstest::WALL;
  const int s = ObjSpawn(544, 300, KIND_ARM_BOSS);
  int y = 300, vy = 5;
  EXPECT_TRUE(BossHeavyLanding(s, 544, &y, &vy, true));
  EXPECT_EQ(y, 300);
  EXPECT_EQ(vy, 0);
  EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], 30);

  int by = 300;
  EXPECT_TRUE(BossLiftOutOfFloor(544, &by, 7));
  EXPECT_EQ(by, 300);
  by = 300;
  EXPECT_FALSE(BossLiftOutOfFloor(32 * 3, &by, 7)) << "free air";
}

// The sweep's bullets by shape: the swing 192 x sin(t x pi x k / 512) about
// the base angle, at 12 px per frame from the gun 24 px above the centre,
// every n-th frame while t < 280; a jitter draw every frame.
TEST_F(BossCommonTest, SweepBulletsFollowTheSwing) {
  struct Case {
    SweepShape shape;
    int t;
    int gunX, vx, vy;
  } const cases[] = {
      {{5, 2, -24, 512, 1}, 2, 520, -11, 0},    // S 11, angle 523
      {{5, 2, -24, 512, 1}, 52, 520, -4, -11},  // S 191, angle 703
      {{5, 2, -24, 512, 1}, 278, 520, -7, -9},  // the last bullet
      {{4, 3, -24, 512, 1}, 150, 520, -9, 6},   // S -98, angle 414
      {{4, 3, -24, 512, -1}, 150, 520, -9, -6},
      {{4, 3, 24, 0, 1}, 51, 568, 5, 10},
      {{4, 3, 24, 0, -1}, 51, 568, 5, -10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "k " << c.shape.k << " t " << c.t << " sign " << c.shape.sign);
    Player(DIFF_NOCTURNE, 224);
    const int s = SpawnHigh(544, 300, KIND_ARM_BOSS);
    EXPECT_EQ(DrawsMadeBy([&] { EXPECT_FALSE(BossSweep(s, 544, 300, c.t, c.shape)); }), 1);
    const int b = ObjFindKind(OBJ_ENEMY + KIND_BULLET);
    ASSERT_GE(b, 0);
    EXPECT_EQ(O(OC_X, b), c.gunX);
    EXPECT_EQ(O(OC_Y, b), 276);
    EXPECT_EQ(O(OC_VX, b), c.vx);
    EXPECT_EQ(O(OC_VY, b), c.vy);
    EXPECT_EQ(O(OC_PARAM1, b), 1) << "gravity";
    EXPECT_EQ(O(OC_PARAM2, b), 72);
    EXPECT_EQ(O(OC_PARAM3, b), 160);
    EXPECT_EQ(O(OC_FLAGS, b), OF_DIE_ON_WALL);
    EXPECT_EQ(sounds::EffectCount(10), 1);
  }
}

// 139 bullets for every 2nd frame, 93 for every 3rd; after t = 360 the arm
// columns are set for the throw and the caller moves on.
TEST_F(BossCommonTest, SweepCountsAndEnd) {
  for (const auto& [every, bullets] : {std::pair{2, 139}, std::pair{3, 93}}) {
    Player(DIFF_NOCTURNE, 224);
    const int s = SpawnHigh(544, 300, KIND_ARM_BOSS);
    O(OC_BOX_H, s) = 77;
    int ended = 0;
    for (int t = 1; t <= 361; ++t) {
      const bool over = BossSweep(s, 544, 300, t, {5, every, -24, 512, 1});
      ended += over;
      if (!over) {
        ASSERT_GE(O(OC_BOX_W, s), 0) << t;
        ASSERT_LE(O(OC_BOX_W, s), 2) << t;
      }
      ASSERT_EQ(over, t == 361) << t;
    }
    int made = 0;
    for (int slot = 0; slot < OBJ_SLOTS; ++slot) made += O(OC_KIND, slot) == OBJ_ENEMY + KIND_BULLET;
    EXPECT_EQ(made, bullets);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(O(OC_BOX_W, s), 0);
    EXPECT_EQ(O(OC_PARAM2, s), 544 + 13);
    EXPECT_EQ(O(OC_PARAM3, s), 300 - 131);
    EXPECT_EQ(O(OC_BOX_H, s), -4);
  }
}

TEST_F(BossCommonTest, BulletRowShockwaveAndHurtingPoint) {
  SpawnHigh(300, 200, KIND_ARM_BOSS);
  EXPECT_EQ(DrawsMadeBy([] { BossBulletRow(300, 200); }), 0);
  std::vector<std::pair<int, int>> row;
  for (int s = 0; s < OBJ_SLOTS; ++s) {
    if (O(OC_KIND, s) != OBJ_ENEMY + KIND_BULLET) continue;
    row.emplace_back(O(OC_X, s), O(OC_Y, s));
    EXPECT_EQ(O(OC_VX, s), 0);
    EXPECT_EQ(O(OC_VY, s), 16);
    EXPECT_EQ(O(OC_PARAM1, s), 0);
    EXPECT_EQ(O(OC_PARAM2, s), 64);
    EXPECT_EQ(O(OC_PARAM3, s), 200);
    EXPECT_EQ(O(OC_FLAGS, s), OF_DIE_ON_WALL);
  }
  EXPECT_EQ(row, (std::vector<std::pair<int, int>>{{268, 280}, {300, 280}, {332, 280}}));
  EXPECT_EQ(sounds::EffectCount(10), 1) << "one shot sound for the row";

  const int w = ShockwaveSpawn(500, 447, 1);
  ASSERT_GE(w, 0);
  EXPECT_EQ(O(OC_KIND, w), OBJ_ENEMY + KIND_SHOCKWAVE);
  EXPECT_EQ(O(OC_PARAM1, w), 1);
  EXPECT_EQ(O(OC_PARAM2, w), 1029);
  // A full table: no wave, nothing written.
  for (int s = OBJ_FIRST_SLOT; s <= OBJ_LAST_SLOT; ++s) {
    if (O(OC_KIND, s) == 0) O(OC_KIND, s) = OBJ_ENEMY + 77;
  }
  EXPECT_EQ(ShockwaveSpawn(500, 447, -1), -1);

  // She turns to face the point, and the knock-back sends her away from it.
  EXPECT_FALSE(BossHurtPlayerAt(300, 300, 24, 7)) << "far from her";
  EXPECT_EQ(P(OC_LIFE), 20);
  EXPECT_TRUE(BossHurtPlayerAt(250, 430, 24, 7));
  EXPECT_EQ(P(OC_LIFE), 13);
  EXPECT_EQ(P(OC_FACING), 1);
  EXPECT_FALSE(BossHurtPlayerAt(250, 430, 24, 7)) << "hurt: untouchable";
}

}  // namespace
