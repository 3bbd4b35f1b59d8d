// The arm boss and arm brute, the twins and the bouncing ball, stepped
// through the real dispatcher in the arm arena (the top-left 11 x 8 cells,
// floor top at y 448: standing, the centre is at y 363).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "enemies/boss_fixture.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/maths.h"
#include "shell/sound.h"
#include "support/sound_requests.h"

using bosstest::Heard;
using bosstest::O;
using bosstest::P;
using bosstest::Shot;
using testmaps::Cell;
using testmaps::CountEffects;
using testmaps::DrawsMadeBy;

namespace {

constexpr int STAND_Y = 448 - 85;

class ArmTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    ArmArena();
    Player(DIFF_NOCTURNE, 320);
  }

  // A boss of the family in a state, t = 0, standing unless told otherwise;
  // its age past the first frame's shift.
  int Boss(int kind, int x, int state, int y = STAND_Y, int slot = 400) {
    const int b = SpawnHigh(x, y, kind, slot);
    O(OC_STATE, b) = state;
    O(OC_AGE, b) = 100;
    O(OC_PARAM3, b) = 1;  // its first landing is behind it
    return b;
  }

  // Runs frames until the object's state differs from s (at most n frames);
  // returns the frames run.
  int RunWhileState(int b, int s, int n = 2000) {
    int k = 0;
    while (O(OC_STATE, b) == s && k < n) {
      Frame();
      ++k;
    }
    return k;
  }

  static std::vector<Shot> ShotsFrom(const std::vector<Shot>& all, int frame) {
    std::vector<Shot> out;
    for (const Shot& s : all) {
      if (s.frame == frame) out.push_back(s);
    }
    return out;
  }
};

// --- arm boss ---------------------------------------------------------------

// The whole cycle from the map cell: shifted 32 px right in its first frame,
// it falls and lands with its cry, sweeps for 360 frames, throws the fist,
// slams, takes it back, sweeps again, rises, flies left, rebounds at x 128
// and falls again past x 480, landing with its sideways speed.
TEST_F(ArmTest, ArmBossCycle) {
  PlayerAway(320);
  const int b = SpawnHigh(544, 288, KIND_ARM_BOSS);
  Frame();
  EXPECT_EQ(O(OC_X, b), 575) << "shifted 32 px right, and pushed 1 px out of the east wall";
  std::vector<std::pair<int, int>> entered;  // (state, frame)
  int state = 0;
  while (frame_ < 3000 && entered.size() < 9) {
    Frame();
    if (O(OC_STATE, b) != state) {
      state = O(OC_STATE, b);
      entered.emplace_back(state, frame_ - 1);
    }
  }
  ASSERT_EQ(entered.size(), 9u);
  std::vector<int> order;
  for (const auto& e : entered) order.push_back(e.first);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
  EXPECT_EQ(entered[0].second, 23) << "landed";
  EXPECT_EQ(entered[1].second - entered[0].second, 361) << "a 360-frame sweep";
  EXPECT_EQ(entered[2].second - entered[1].second, 61) << "the fist's flight";
  EXPECT_EQ(entered[3].second - entered[2].second, 113) << "slam, then the rise above the map";
  EXPECT_EQ(entered[5].second - entered[4].second, 361);
  EXPECT_EQ(FramesOf(11, SOUND_REQ_VOICE), (std::vector<int>{23})) << "its cry at the first landing only";
  EXPECT_EQ(O(OC_Y, b), STAND_Y);
  EXPECT_EQ(O(OC_VX, b), 3) << "it lands with its sideways speed";
  Frames(100);
  EXPECT_EQ(O(OC_X, b), 640 - 64 - 1) << "slid until the wall push holds it";
}

// The fist flies left from the body, dropping a bullet at each of its speed
// steps -3, -2, -1 and 0, and lands on the floor about 110 px to its left.
TEST_F(ArmTest, ThrownFistDropsFourBulletsAndLands) {
  PlayerAway(320);
  const int b = Boss(KIND_ARM_BOSS, 576, 2);
  O(OC_PARAM2, b) = 589;
  O(OC_PARAM3, b) = 232;
  O(OC_BOX_H, b) = -4;
  EXPECT_EQ(RunWhileState(b, 2), 61);
  std::vector<Shot> want;
  for (const auto& [t, x, y] : {std::tuple{4, 581, 248}, std::tuple{8, 573, 236}, std::tuple{12, 565, 228},
                                std::tuple{16, 557, 224}}) {
    want.push_back({t - 1, x, y, 0, 16, 0, 64, 200, OF_DIE_ON_WALL});
  }
  EXPECT_EQ(shots_, want);
  EXPECT_EQ(O(OC_STATE, b), 3);
  EXPECT_EQ(O(OC_PARAM1, b), 0);
  EXPECT_EQ(O(OC_PARAM2, b), 467);
  EXPECT_EQ(O(OC_PARAM3, b), 414) << "its underside on the floor";
  EXPECT_EQ(O(OC_BOX_H, b), 0);
  EXPECT_EQ(FramesOf(2), (std::vector<int>{60}));
  EXPECT_EQ(FramesOf(10).size(), 4u);
}

// Thrown beyond the map's left edge (a narrow arena), the fist's landing
// lift would never end: it gives up, the fist stays where it came down and
// the slam starts all the same.
TEST_F(ArmTest, FistLandingBeyondTheMapsEdgeGivesUp) {
  PlayerAway(320);
  for (int row = 3; row < 7; ++row) Cell(0, row) = 0;  // no west wall
  const int b = Boss(KIND_ARM_BRUTE, 576, 2);
  O(OC_PARAM2, b) = 40;
  O(OC_PARAM3, b) = 232;
  O(OC_BOX_H, b) = -4;
  // x -1..-63 still lie in column 0; at -64 the fist is outside the map.
  EXPECT_EQ(RunWhileState(b, 2), 52);
  EXPECT_EQ(O(OC_PARAM2, b), -64);
  EXPECT_EQ(O(OC_PARAM3, b), 336) << "where its flight brought it";
  EXPECT_EQ(O(OC_STATE, b), 3);
}

// The slam: for 15 frames a shock spreads 32 px a frame both ways from the
// fist (sparks and an upward bullet at each point, 480 px out at t = 15),
// with a shake and rubble every 4th frame; it lies until t = 40, then rises,
// dropping bullets, until it is above the map; it drops back onto the body.
TEST_F(ArmTest, SlamSpreadsRisesAndReturns) {
  PlayerAway(320);
  const int b = Boss(KIND_ARM_BOSS, 576, 3);
  O(OC_PARAM2, b) = 467;
  O(OC_PARAM3, b) = 414;
  Frame();
  std::vector<Shot> up = {{0, 435, 414, 0, -16, 0, 72, 200, OF_DIE_ON_WALL},
                          {0, 499, 414, 0, -16, 0, 72, 200, OF_DIE_ON_WALL}};
  EXPECT_EQ(shots_, up);
  EXPECT_EQ(CountEffects(FX_SPARK), 32);
  Frames(14);
  EXPECT_EQ(ShotsFrom(shots_, 14)[0].x, 467 - 480);
  EXPECT_EQ(ShotsFrom(shots_, 14)[1].x, 467 + 480);
  EXPECT_EQ(FramesOf(10), (std::vector<int>{3, 7, 11})) << "the rubble's blast every 4th frame";
  shots_.clear();
  Frames(25);  // t = 16..40: it only lies
  EXPECT_TRUE(shots_.empty());
  EXPECT_EQ(O(OC_PARAM3, b), 414);
  EXPECT_EQ(RunWhileState(b, 3), 73);
  EXPECT_EQ(O(OC_PARAM3, b), -34);
  EXPECT_EQ(O(OC_BOX_H, b), 0);
  EXPECT_EQ(O(OC_PARAM1, b), 113) << "t keeps counting";
  EXPECT_EQ(ShotFrames().size(), 18u) << "a bullet every 4th frame from t = 44";
  EXPECT_EQ(shots_[0].x, 467);
  EXPECT_EQ(shots_[0].y, 414 + 32) << "from its underside, before its first step up";
  SoundRecordReset();
  liveMap[MF_SHAKE_FRAMES] = 0;
  EXPECT_EQ(RunWhileState(b, 4), 48);
  EXPECT_EQ(O(OC_STATE, b), 5);
  EXPECT_EQ(O(OC_PARAM1, b), 0);
  EXPECT_EQ(O(OC_PARAM2, b), 575 + 13);
  EXPECT_EQ(O(OC_PARAM3, b), STAND_Y - 131);
  EXPECT_EQ(FramesOf(2).size(), 1u);
  EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], 4);
}

// The slam hurts for 7 where the fist lies and at each shock point; the
// first test that hits takes her, facing it, so the knock-back throws her
// away from it.
TEST_F(ArmTest, SlamHurtsAtTheFistAndTheShockPoints) {
  struct Case {
    int playerX;
    int frame, facing;
  } const cases[] = {{480, 0, -1}, {610, 3, -1}, {320, 3, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.playerX);
    Player(DIFF_NOCTURNE, k.playerX);
    const int b = Boss(KIND_ARM_BOSS, 200, 3);
    O(OC_PARAM2, b) = 467;
    O(OC_PARAM3, b) = 414;
    int hit = -1;
    for (int i = 0; i < 16 && hit < 0; ++i) {
      Frame();
      if (P(OC_LIFE) < 20) hit = i;
    }
    EXPECT_EQ(hit, k.frame);
    EXPECT_EQ(P(OC_LIFE), 13);
    EXPECT_EQ(P(OC_FACING), k.facing);
  }
}

// Rising, it drops a bullet row every 4th frame and climbs at up to 2 px a
// frame; above y 120 it flies left at 2. The flight's step (rows, height,
// the rebound below x 128 and the fall past x 480) runs only on every 4th
// frame.
TEST_F(ArmTest, RiseAndFlightStepOnEveryFourthFrame) {
  PlayerAway(320);
  const int b = Boss(KIND_ARM_BOSS, 400, 6);
  Frames(4);
  EXPECT_EQ(O(OC_VY, b), -1);
  EXPECT_EQ(shots_.size(), 3u);
  EXPECT_EQ(shots_[0].x, 368);
  EXPECT_EQ(shots_[0].y, STAND_Y + 80);
  RunWhileState(b, 6);
  EXPECT_EQ(O(OC_STATE, b), 7);
  EXPECT_LT(O(OC_Y, b), 120);
  EXPECT_EQ(O(OC_VX, b), -2);

  Player(DIFF_NOCTURNE, 320);
  PlayerAway(320);
  const int f = Boss(KIND_ARM_BOSS, 130, 7, 120);
  O(OC_VX, f) = -2;
  Frames(3);  // x 128, 126, 124: past the side, but no step yet
  EXPECT_EQ(O(OC_VX, f), -2);
  EXPECT_TRUE(shots_.empty());
  Frame();  // t = 4
  EXPECT_EQ(O(OC_X, f), 122);
  EXPECT_EQ(O(OC_VX, f), 3);
  EXPECT_EQ(FramesOf(2), (std::vector<int>{3}));
  EXPECT_EQ(shots_.size(), 3u);
  EXPECT_EQ(RunWhileState(f, 7), 120);
  EXPECT_EQ(O(OC_X, f), 482) << "x 481 at t = 123 waited for t = 124";
  EXPECT_EQ(O(OC_PARAM1, f), 124) << "t keeps counting into the fall";
}

// The frame after a weapon hit it groans (its cool-down reads 20).
TEST_F(ArmTest, HurtSoundAfterAHit) {
  const int b = Boss(KIND_ARM_BOSS, 576, 1);
  ChainAt(576, 340);
  Frame();
  ChainIn();
  EXPECT_EQ(O(OC_HP, b), 152);
  EXPECT_TRUE(FramesOf(19).empty());
  Frames(2);
  EXPECT_EQ(FramesOf(19), (std::vector<int>{1}));
}

// --- twins ------------------------------------------------------------------

// A weapon hit on one twin costs the other 8 points one or two frames
// later, once, whichever slot comes first; nothing while the other is
// cooling down itself.
TEST_F(ArmTest, TwinLinkSharesEachHitOnce) {
  struct Case {
    int aSlot, bSlot;
    bool hitA;
    int otherCooldown;
    int otherHp;
  } const cases[] = {
      {300, 400, false, 0, 160 - 8}, {400, 300, false, 0, 160 - 8}, {300, 400, true, 0, 64 - 8},
      {400, 300, true, 0, 64 - 8},   {300, 400, false, 5, 160},     {400, 300, true, 5, 64},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "A " << k.aSlot << " B " << k.bSlot << " hit A " << k.hitA);
    Player(DIFF_NOCTURNE, 320);
    PlayerAway(320);
    const int a = Boss(KIND_TWIN_BOSS_A, 480, 1, STAND_Y, k.aSlot);
    const int b = Boss(KIND_TWIN_BOSS_B, 160, 1, STAND_Y, k.bSlot);
    const int target = k.hitA ? a : b;
    const int other = k.hitA ? b : a;
    O(OC_HIT_COOLDOWN, other) = k.otherCooldown;
    P(OC_Y) = 447;
    ChainAt(O(OC_X, target), 340);
    Frame();
    ChainIn();
    PlayerAway(320);
    EXPECT_EQ(O(OC_HP, target), (k.hitA ? 160 : 64) - 8);
    Frames(40);
    EXPECT_EQ(O(OC_HP, other), k.otherHp);
    EXPECT_EQ(O(OC_HP, target), (k.hitA ? 160 : 64) - 8) << "no echo back";
  }
}

// While its partner lives twin A alternates its two sweeps; a twin A alone
// on the map goes to its aimed sprays in its first frame.
TEST_F(ArmTest, TwinAAloneAimsAtOnce) {
  const int a = SpawnHigh(448, 288, KIND_TWIN_BOSS_A);
  Frame();
  EXPECT_EQ(O(OC_STATE, a), 3);
  EXPECT_EQ(O(OC_PARAM1, a), 1);
  EXPECT_EQ(O(OC_X, a), 480) << "shifted 32 px right in its first frame";

  Player(DIFF_NOCTURNE, 320);
  const int a2 = Boss(KIND_TWIN_BOSS_A, 480, 1);
  Boss(KIND_TWIN_BOSS_B, 160, 1, STAND_Y, 300);
  EXPECT_EQ(RunWhileState(a2, 1), 361);
  EXPECT_EQ(O(OC_STATE, a2), 2);
  EXPECT_EQ(RunWhileState(a2, 2), 361);
  EXPECT_EQ(O(OC_STATE, a2), 1);
}

// Alone, twin A takes aim for 29 frames, fires 14 fans of 16 bullets from
// t = 72 to 228 (the speed drawn before the angle of each), jumps at t = 300
// dropping bullet rows, lands and aims from the other side.
TEST_F(ArmTest, TwinAAimedSpraysAndJumps) {
  const int a = Boss(KIND_TWIN_BOSS_A, 480, 3);
  P(OC_X) = 200;
  Frames(29);
  const int aim = AngleTo(456, STAND_Y - 24, 200, 447);
  EXPECT_EQ(O(OC_BOX_H, a), aim);
  P(OC_X) = 600;
  Frames(42);  // t = 30..71: the aim stays
  EXPECT_EQ(O(OC_BOX_H, a), aim);
  EXPECT_TRUE(shots_.empty());
  PlayerAway(600);
  // The spray of t = 72, seeded: jitter, then per bullet speed and spread.
  KitSeedRandom(99);
  Frame();
  KitSeedRandom(99);
  KitRandom(4);
  ASSERT_EQ(shots_.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const int speed = 3200 + KitRandom(800);
    const int angle = aim + KitRandom(200) - 100;
    const int s = ObjFindKind(OBJ_ENEMY + KIND_BULLET) + i;
    EXPECT_EQ(O(OC_WORK1, s), static_cast<int>(std::cos(angle * PI_F / 512.0) * speed)) << i;
    EXPECT_EQ(O(OC_WORK2, s), static_cast<int>(std::sin(angle * PI_F / 512.0) * speed)) << i;
    EXPECT_EQ(shots_[i].x, 456);
    EXPECT_EQ(shots_[i].y, STAND_Y - 24);
    EXPECT_EQ(shots_[i].flags, OF_DIE_ON_WALL | OF_FIXED_POINT);
    EXPECT_EQ(shots_[i].graphic, 80);
  }
  RunWhileState(a, 3);
  EXPECT_EQ(shots_.size(), 14u * 16u);
  std::vector<int> sprays, want;
  for (size_t i = 0; i < shots_.size(); i += 16) sprays.push_back(shots_[i].frame);
  for (int t = 72; t <= 228; t += 12) want.push_back(t - 1);
  EXPECT_EQ(sprays, want);
  EXPECT_EQ(O(OC_STATE, a), 4);
  EXPECT_EQ(O(OC_VX, a), -4);
  EXPECT_EQ(O(OC_VY, a), -7);
  EXPECT_EQ(FramesOf(11), (std::vector<int>{1}));
  shots_.clear();
  RunWhileState(a, 4);
  EXPECT_EQ(O(OC_STATE, a), 5);
  EXPECT_EQ(O(OC_Y, a), STAND_Y);
  EXPECT_EQ(shots_.size() % 3, 0u);
  EXPECT_GT(shots_.size(), 0u) << "bullet rows in the air";
}

// Below 40 points twin A bursts (16 spark bursts at random points, 4 balls
// flung out with 8 points each) and becomes the small fist; its draws are
// the same whether or not the balls and sparks find room.
TEST_F(ArmTest, TwinABurstsIntoBalls) {
  struct Case {
    bool fullTable, fullPool;
    int balls, draws;
  } const cases[] = {
      {false, false, 4, 16 * (3 + 16 * 4) + 4 * 3},
      {true, false, 0, 16 * (3 + 16 * 4) + 4 * 3},
      {false, true, 4, 16 * (3 + 16 * 3) + 4 * 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.fullTable << k.fullPool);
    Player(DIFF_NOCTURNE, 320);
    PlayerAway(320);
    const int a = Boss(KIND_TWIN_BOSS_A, 480, 3);
    O(OC_PARAM1, a) = 10;
    O(OC_HP, a) = 39;
    if (k.fullTable) {
      for (int s = OBJ_FIRST_SLOT; s <= OBJ_LAST_SLOT; ++s) {
        if (O(OC_KIND, s) != 0) continue;
        O(OC_KIND, s) = OBJ_ENEMY + 77;
        O(OC_HP, s) = 1;
      }
    }
    if (k.fullPool) testmaps::FillEffectPool();
    EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), k.draws);
    int balls = 0;
    for (int s = 0; s < OBJ_SLOTS; ++s) {
      if (O(OC_KIND, s) != OBJ_ENEMY + KIND_BOUNCING_BALL) continue;
      ++balls;
      EXPECT_EQ(O(OC_HP, s), 8);
      EXPECT_GE(std::abs(O(OC_VX, s)), 3);
      EXPECT_LE(std::abs(O(OC_VX, s)), 6);
      EXPECT_GE(O(OC_VY, s), -5);
      EXPECT_LE(O(OC_VY, s), -2);
    }
    EXPECT_EQ(balls, k.balls);
    EXPECT_EQ(O(OC_STATE, a), 7);
    EXPECT_EQ(O(OC_VX, a), -3) << "right of x 352: drifting left";
    EXPECT_EQ(O(OC_HIT_W, a), 64);
    EXPECT_EQ(O(OC_HIT_H, a), 64);
    EXPECT_EQ(O(OC_ANCHOR_X, a), 32);
    EXPECT_EQ(O(OC_FLAGS, a), OF_BOSS | OF_WALL_PUSH);
    EXPECT_EQ(O(OC_PARAM1, a), 11) << "t counts on";
  }
}

// With its partner alive the burst comes all the same; B sweeps on.
TEST_F(ArmTest, TwinABurstsWhileTwinBLives) {
  PlayerAway(320);
  const int a = Boss(KIND_TWIN_BOSS_A, 480, 1);
  const int b = Boss(KIND_TWIN_BOSS_B, 160, 1, STAND_Y, 300);
  O(OC_HP, a) = 39;
  Frame();
  EXPECT_EQ(O(OC_STATE, a), 7);
  Frames(400);
  EXPECT_EQ(O(OC_STATE, b), 2);
  EXPECT_EQ(O(OC_STATE, a), 7);
}

// The small fist bobs about y 200 and drifts between x 128 and 576; knocked
// back faster than 3 px a frame it throws a bullet at the player every 4th
// frame until it has slowed to 3 at a side; every 96 frames a poison rises.
TEST_F(ArmTest, BallFormDriftsShootsAndThrowsPoison) {
  P(OC_X) = 100;
  const int a = Boss(KIND_TWIN_BOSS_A, 300, 7, 200);
  O(OC_FLAGS, a) = OF_BOSS | OF_WALL_PUSH;
  O(OC_HIT_W, a) = 64;
  O(OC_HIT_H, a) = 64;
  O(OC_VX, a) = 8;
  int aimed = 0;
  for (int i = 0; i < 96; ++i) {
    Frame();
    for (const Shot& s : ShotsFrom(shots_, i)) {
      if (s.flags & OF_KNOCKBACK_ONLY) {
        ++aimed;
        EXPECT_EQ(s.vx, -5);
        EXPECT_EQ(s.vy, -6);
      }
    }
  }
  EXPECT_EQ(O(OC_VX, a), -3);
  EXPECT_EQ(aimed, 12) << "t = 4..48, while |vx| > 3";
  EXPECT_EQ(FramesOf(1), (std::vector<int>{95}));
  int item = -1;
  for (int s = 0; s < FX_SLOTS; ++s) {
    if (EffectPool[EC_KIND][s] == FX_ITEM) item = s;
  }
  ASSERT_GE(item, 0);
  EXPECT_EQ(EffectPool[EC_PARAM][item], ITEM_POISON);
  EXPECT_EQ(EffectPool[EC_VY][item], -4);
  EXPECT_LE(std::abs(O(OC_Y, a) - 200), 8);
}

// --- bouncing ball ----------------------------------------------------------

// Landing on the floor: a full bounce on KNIGHTMARE (twice, then it falls
// through for good); elsewhere half the speed back, or rest when slow. The
// side limits use the moved x.
TEST_F(ArmTest, BouncingBallByDifficulty) {
  struct Case {
    int difficulty;
    int x, y, vx, vy, work1;
    int x2, y2, vx2, vy2, work1After, flags;
    bool bounceSound;
  } const cases[] = {
      {DIFF_ETUDE, 300, 436, 2, 8, 0, 302, 440, 2, -4, 0, OF_WALL_PUSH, false},
      {DIFF_NOCTURNE, 300, 436, 2, 8, 0, 302, 440, 2, -4, 0, OF_WALL_PUSH, false},
      {DIFF_NOCTURNE, 300, 439, 2, 2, 0, 302, 440, 0, 2, 0, OF_WALL_PUSH, false},
      {DIFF_KNIGHTMARE, 300, 436, 2, 8, 0, 302, 440, 2, -8, 1, 0, true},
      {DIFF_KNIGHTMARE, 300, 436, 2, 8, 1, 302, 440, 2, -8, 2, 0, true},
      {DIFF_KNIGHTMARE, 300, 436, 2, 8, 2, 302, 444, 2, 8, 2, OF_WALL_PUSH, false},
      // Turned at once; the walls of the arena then push it back out.
      {DIFF_NOCTURNE, 630, 300, 3, 0, 0, 631, 300, -3, 0, 0, OF_WALL_PUSH, false},
      {DIFF_NOCTURNE, 74, 300, -3, 0, 0, 72, 300, 3, 0, 0, OF_WALL_PUSH, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.difficulty << " x " << k.x << " vy " << k.vy << " bounces " << k.work1);
    Player(k.difficulty, 320);
    PlayerAway(320);
    const int s = SpawnHigh(k.x, k.y, KIND_BOUNCING_BALL);
    O(OC_VX, s) = k.vx;
    O(OC_VY, s) = k.vy;
    O(OC_WORK1, s) = k.work1;
    O(OC_AGE, s) = 1;
    Frame();
    EXPECT_EQ(O(OC_VX, s), k.vx2);
    EXPECT_EQ(O(OC_VY, s), k.vy2);
    EXPECT_EQ(O(OC_Y, s), k.y2);
    EXPECT_EQ(O(OC_WORK1, s), k.work1After);
    EXPECT_EQ(O(OC_FLAGS, s), k.flags);
    EXPECT_EQ(FramesOf(5).size(), k.bounceSound ? 1u : 0u);
    EXPECT_EQ(O(OC_X, s), k.x2);
  }
}

// A ball inside a column of wall up to the map's top cannot be lifted out:
// the lift gives up, y stays, and the landing goes on (it comes to rest).
TEST_F(ArmTest, BouncingBallLiftGivesUpInAColumnOfWall) {
  PlayerAway(320);
  for (int row = 0; row < 7; ++row) Cell(5, row) = bosstest::WALL;
  const int s = SpawnHigh(352, 300, KIND_BOUNCING_BALL);
  O(OC_VX, s) = 2;
  O(OC_VY, s) = 1;
  Frame();
  EXPECT_EQ(O(OC_Y, s), 301);
  EXPECT_EQ(O(OC_VX, s), 0);
}

// It spins only in the air.
TEST_F(ArmTest, BouncingBallSpinsInTheAir) {
  PlayerAway(320);
  const int s = SpawnHigh(300, 200, KIND_BOUNCING_BALL);
  Frames(4);
  EXPECT_EQ(O(OC_PARAM1, s), 12);
  EXPECT_EQ(O(OC_VY, s), 1) << "gravity at age 3";
  Frames(200);
  const int resting = O(OC_PARAM1, s);
  EXPECT_EQ(O(OC_VX, s), 0);
  Frames(10);
  EXPECT_EQ(O(OC_PARAM1, s), resting);
}

}  // namespace
