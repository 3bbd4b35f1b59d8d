// The flying boss stepped through the real dispatcher in its arena: the
// set-off, the cycle of four attacks and its sounds, the bombs, the charged
// shot and its recoil, the steering after a knock-back, the lobs' draws and
// the orbit of an old boss.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "enemies/boss_fixture.h"
#include "enemies/enemies.h"
#include "shell/maths.h"
#include "shell/sprites.h"

using bosstest::O;
using bosstest::P;
using testmaps::DrawsMadeBy;

namespace {

constexpr int BX = 10 * 64 + 32;  // its cell (10, 4)
constexpr int BY = 4 * 64 + 32;

class FlyerTest : public BossTest {
 protected:
  int Boss() { return SpawnHigh(BX, BY, KIND_FLYER_BOSS); }

  // Puts the boss in `state` with t frames already spent there.
  static void InState(int b, int state, int t, int x, int vx, int age) {
    O(OC_STATE, b) = state;
    O(OC_PARAM1, b) = t;
    O(OC_X, b) = x;
    O(OC_VX, b) = vx;
    O(OC_AGE, b) = age;
  }
};

// The first frame: at rest, it sets off toward the nearer side of x 640,
// faces her, and four sparks circle it.
TEST_F(FlyerTest, FirstFrameSetsOffTowardTheNearerSide) {
  struct Case {
    int x, playerX, vx, sprite;
  } const cases[] = {{BX, 224, 4, 1033}, {600, 900, -4, 1033 | SPR_MIRROR}};
  for (const Case& c : cases) {
    Player(DIFF_NOCTURNE, c.playerX);
    const int b = SpawnHigh(c.x, BY, KIND_FLYER_BOSS);
    Frame();
    EXPECT_EQ(O(OC_X, b), c.x) << "it moved with its old speed of 0";
    EXPECT_EQ(O(OC_VX, b), c.vx);
    EXPECT_EQ(O(OC_SPRITE, b), c.sprite);
    EXPECT_EQ(O(OC_PARAM1, b), 1);
    EXPECT_EQ(FramesOf(4), std::vector<int>{0});
    EXPECT_EQ(testmaps::CountEffects(FX_SPARK), 4);
  }
}

// One whole cycle: 240 + 240 + 180 + 120 frames, the sounds of each change,
// the bombs of the first state, and back at its starting height at the end.
TEST_F(FlyerTest, CycleOfFourAttacksReturnsToItsHeight) {
  struct Case {
    int difficulty;
    int bombs;
  } const cases[] = {{DIFF_NOCTURNE, 15}, {DIFF_KNIGHTMARE, 30}};
  for (const Case& c : cases) {
    Player(c.difficulty, 224);
    PlayerAway(224);
    const int b = Boss();
    std::vector<int> states;
    int bombs = 0;
    for (int i = 0; i < 784; ++i) {
      const int before = O(OC_STATE, b);
      const size_t shots = shots_.size();
      Frame();
      if (O(OC_STATE, b) != before) states.push_back(frame_ - 1);
      if (before == 0 && O(OC_STATE, b) == 0 && shots_.size() > shots) {
        const bosstest::Shot& s = shots_.back();
        EXPECT_EQ(s.vy, -8);
        EXPECT_EQ(s.gravity, 1);
        EXPECT_EQ(s.flags, OF_DIE_ON_WALL);
        ++bombs;
      }
    }
    EXPECT_EQ(states, (std::vector<int>{240, 481, 662, 783})) << c.difficulty;
    EXPECT_EQ(FramesOf(3), (std::vector<int>{240, 481, 662}));
    // It braked to a stop late in the dive: the chase starts with a set-off.
    EXPECT_EQ(FramesOf(4), (std::vector<int>{0, 482, 783}));
    EXPECT_EQ(FramesOf(11), std::vector<int>{241 + 59});
    EXPECT_EQ(bombs, c.bombs);
    EXPECT_EQ(O(OC_Y, b), BY);
    EXPECT_EQ(O(OC_VY, b), 0);
    EXPECT_EQ(O(OC_STATE, b), 0);
    EXPECT_EQ(O(OC_PARAM1, b), 0);
  }
}

// On KNIGHTMARE the bombs are thrown backward, against its flight.
TEST_F(FlyerTest, KnightmareBombsAreThrownBackward) {
  Player(DIFF_KNIGHTMARE, 224);
  const int b = Boss();
  InState(b, 0, 7, 400, 3, 100);
  Frame();
  ASSERT_EQ(shots_.size(), 1u);
  EXPECT_EQ(shots_[0].x, 403);
  EXPECT_EQ(shots_[0].vx, -3);
  EXPECT_EQ(shots_[0].vy, -8);
}

// The charged shot: the side is taken at t 60, shots go on frames with age
// % 8 == 0 within t 96..159, the recoil only for a shot at t 96, and a boss
// recovering from a hit does not fire.
TEST_F(FlyerTest, ChargedShotsAndRecoil) {
  struct Case {
    int ageAtT96;
    int cooldown;
    int playerX;
    std::vector<int> shotTs;
    int vxAfter96;  // its speed just after t 96
  } const cases[] = {
      {800, 0, 900, {96, 104, 112, 120, 128, 136, 144, 152}, -4},
      {804, 0, 900, {100, 108, 116, 124, 132, 140, 148, 156}, 0},
      {800, 0, 224, {96, 104, 112, 120, 128, 136, 144, 152}, 4},
      {800, 200, 900, {}, 0},
  };
  for (const Case& c : cases) {
    Player(DIFF_NOCTURNE, c.playerX);
    PlayerAway(c.playerX);
    const int b = Boss();
    // Near her (within 200 px) so it brakes instead of steering.
    const int x = c.playerX + (c.playerX > BX ? -150 : 150);
    InState(b, 1, 50, x, 0, c.ageAtT96 - 96 + 51);
    O(OC_HIT_COOLDOWN, b) = c.cooldown;
    std::vector<int> ts;
    int vx96 = 99;
    for (int i = 0; i < 120; ++i) {
      const size_t before = shots_.size();
      Frame();
      const int t = O(OC_PARAM1, b);
      if (t == 96) vx96 = O(OC_VX, b);
      if (shots_.size() > before) {
        ts.push_back(t);
        const int side = c.playerX > x ? 1 : -1;
        const bosstest::Shot& s = shots_.back();
        EXPECT_EQ(s.x, O(OC_X, b) + 32 * side);
        EXPECT_EQ(s.vx, 6 * side);
        EXPECT_EQ(s.vy, 0);
        EXPECT_EQ(s.flags, OF_DIE_ON_WALL);
      }
    }
    EXPECT_EQ(ts, c.shotTs) << c.ageAtT96 << " " << c.playerX;
    EXPECT_EQ(vx96, c.vxAfter96) << c.ageAtT96 << " " << c.playerX;
    EXPECT_EQ(O(OC_PARAM2, b), c.playerX > x ? 1 : -1);
  }
}

// After a knock-back of 8 the first steering step clamps the sum to 4; the
// frames between keep the knock-back's speed (braked only every 4 frames).
TEST_F(FlyerTest, SteeringAfterAKnockbackClampsToFour) {
  struct Case {
    int state, t, playerX;
  } const cases[] = {{1, 10, 1100}, {2, 10, 1100}, {2, 10, 100}};
  for (const Case& c : cases) {
    Player(DIFF_NOCTURNE, c.playerX);
    const int b = Boss();
    InState(b, c.state, c.t, BX, 0, 401);  // the next steering tick 3 frames on
    O(OC_Y, b) = 300;
    ChainAt(BX, 300);
    Frame();
    ChainIn();
    const int away = c.playerX > BX ? -8 : 8;
    ASSERT_EQ(O(OC_VX, b), away);
    ASSERT_EQ(O(OC_HIT_COOLDOWN, b), 20);
    std::vector<int> vxs;
    for (int i = 0; i < 5; ++i) {
      Frame();
      vxs.push_back(O(OC_VX, b));
    }
    const int s = away > 0 ? 1 : -1;
    EXPECT_EQ(vxs, (std::vector<int>{8 * s, 8 * s, 4 * s, 4 * s, 4 * s}))
        << "state " << c.state << ", player at " << c.playerX;
    EXPECT_TRUE(shots_.empty()) << "no lob while it recovers";
  }
}

// A lob of the chase draws its upward speed, then its sideways speed, before
// the four orbit sparks draw theirs.
TEST_F(FlyerTest, LobDrawsUpThenSideBeforeTheOrbit) {
  const int b = Boss();
  InState(b, 2, 10, BX, 0, 400);
  P(OC_X) = BX + 40;  // near: it brakes
  EXPECT_EQ(DrawsMadeBy([] { EnemyUpdateAll(); }, 99), 2 + 4);

  Player(DIFF_NOCTURNE, BX + 40);
  const int b2 = Boss();
  InState(b2, 2, 10, BX, 0, 400);
  KitSeedRandom(99);
  const int up = KitRandom(4);
  const int side = KitRandom(8);
  KitSeedRandom(99);
  Frame();
  ASSERT_EQ(shots_.size(), 1u);
  EXPECT_EQ(shots_[0].vx, side - 4);
  EXPECT_EQ(shots_[0].vy, -up);
  EXPECT_EQ(shots_[0].graphic, 72);
  EXPECT_EQ(shots_[0].scale, 120);
}

// The orbit's angle is 256 i + 17 age in 64 bits, never folded into one
// turn: an old boss's sparks stand where the unfolded angle puts them.
TEST_F(FlyerTest, OrbitOfAnOldBossUsesTheWholeAngle) {
  const int b = Boss();
  const int age = 200000000;  // 17 x age passes 2^31
  InState(b, 0, 3, BX, 4, age);
  Frame();
  std::vector<std::pair<int, int>> got;
  for (int s = FX_FIRST_SLOT; s < FX_SLOTS; ++s) {
    if (EffectPool[EC_KIND][s] == FX_SPARK) got.emplace_back(EffectPool[EC_X][s], EffectPool[EC_Y][s]);
  }
  std::vector<std::pair<int, int>> want;
  for (int i = 0; i < 4; ++i) {
    const double a = static_cast<double>(256 * int64_t{i} + 17 * int64_t{age}) * PI_F / 512.0;
    want.emplace_back(BX + 4 + static_cast<int>(64 * std::cos(a)), BY + static_cast<int>(64 * std::sin(a)));
  }
  EXPECT_EQ(got, want);
}

}  // namespace
