#include "shell/maths.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/kit.h"

namespace {

TEST(Maths, AngleToPointsInTheGamesAngleUnit) {
  struct Case {
    int x2, y2, expected;
  };
  const Case cases[] = {
      {0, 10, 256},   // straight below
      {0, -10, 768},  // straight above
      {-10, 0, 512},  // left
      {10, 0, 0},     // right
      {0, 0, 0},      // the same point
      {10, 10, 128},  // down-right diagonal
      {-10, -10, 641},  // 383.9999 truncates toward zero: -383
      {10, -1, 1008},  // just above the +x axis: -16 wraps to 1008
  };
  for (const Case& c : cases) EXPECT_EQ(AngleTo(0, 0, c.x2, c.y2), c.expected) << c.x2 << "," << c.y2;
  // Far-apart points do not overflow the difference.
  EXPECT_EQ(AngleTo(INT_MIN, 0, INT_MAX, 0), 0);
}

TEST(Maths, PingPongFrameCyclesZeroOneTwoOne) {
  const int expected[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1};
  for (int t = 0; t < 16; ++t) EXPECT_EQ(PingPongFrame(t, 4), expected[t]) << t;
  EXPECT_EQ(PingPongFrame(16, 4), 0);
  // Negative times truncate toward zero: remainders keep the dividend's sign.
  EXPECT_EQ(PingPongFrame(-4, 4), -1);
}

TEST(Maths, UnlockTierCountsThresholdsReached) {
  struct Case {
    int gems, tier;
  };
  const Case cases[] = {{0, 3},    {49, 3},   {50, 4},      {199, 4},     {200, 5},
                        {500, 6},  {1000, 7}, {2000, 8},    {4999, 8},    {5000, 9},
                        {1000000000, 9},      {-1, 0},      {INT_MAX, 9}};
  for (const Case& c : cases) EXPECT_EQ(UnlockTier(c.gems), c.tier) << c.gems;
}

TEST(Maths, DistSqWrapsLikeThirtyTwoBitArithmetic) {
  EXPECT_EQ(DistSq(0, 0, 3, 4), 25);
  EXPECT_EQ(DistSq(-3, -4, 0, 0), 25);
  // 65536^2 wraps to 0 in 32 bits; no undefined behaviour on the way.
  EXPECT_EQ(DistSq(0, 0, 65536, 0), 0);
}

TEST(Maths, RandSpreadAndRandSignTakeOneDrawEach) {
  KitSeedRandom(37564);
  int lo = 0, hi = 0, plus = 0;
  for (int i = 0; i < 2000; ++i) {
    const int v = RandSpread(3);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    if (RandSign() > 0) ++plus;
  }
  EXPECT_EQ(lo, -3);
  EXPECT_EQ(hi, 3);
  EXPECT_GT(plus, 800);
  EXPECT_LT(plus, 1200);
  // One draw each: the generator stays in step with plain KitRandom calls.
  KitSeedRandom(99);
  RandSpread(5);
  RandSign();
  const int next = KitRandom(1000);
  KitSeedRandom(99);
  KitRandom(10);
  KitRandom(1);
  EXPECT_EQ(KitRandom(1000), next);
}

TEST(Maths, AngleVelocityTruncatesTowardZero) {
  EXPECT_EQ(AngleCos(256, 640), 0);
  EXPECT_EQ(AngleSin(256, 640), 639);
  EXPECT_EQ(AngleCos(0, 640), 640);
  EXPECT_EQ(AngleCos(512, 640), -639);  // cos of the single-precision pi is just above -1
  EXPECT_EQ(AngleSin(768, 100), -99);
}

TEST(Maths, StepTowardZeroIsOneStepOfFriction) {
  const int cases[][2] = {{5, 4}, {1, 0}, {0, 0}, {-1, 0}, {-12, -11}, {INT_MAX, INT_MAX - 1},
                          {INT_MIN, INT_MIN + 1}};
  for (const auto& c : cases) EXPECT_EQ(StepTowardZero(c[0]), c[1]) << c[0];
}

}  // namespace
