#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/kit.h"

namespace {

// KitRandom(INT_MAX) is the high half of u * 2^31, that is u >> 1: the only
// way to see (almost) the whole raw output through the kit.
uint32_t HalfOutput() { return static_cast<uint32_t>(KitRandom(INT_MAX)); }

TEST(Random, MatchesThe1998ReferenceOutputs) {
  KitSeedRandom(4357);
  const uint32_t first[5] = {2867219139u, 1585203162u, 3113124129u, 2953900839u, 2463794868u};
  for (uint32_t expected : first) EXPECT_EQ(HalfOutput(), expected >> 1);
  for (int i = 6; i <= 623; ++i) KitRandom(0);  // KitRandom(0) still consumes an output
  EXPECT_EQ(HalfOutput(), 589403970u >> 1);   // output 624: the last of the first block
  EXPECT_EQ(HalfOutput(), 1044672925u >> 1);  // output 625: the first of the next block
}

TEST(Random, ScalesTheFirstOutputByMaxPlusOne) {
  // The first output after seeding with 4357 is 2867219139.
  struct Case {
    int max;
    int expected;
  };
  const Case cases[] = {
      {0, 0},          {1, 1},  {7, 5}, {1023, 683}, {INT_MAX, 1433609569},
      {-1, 0},         {-2, -1}, {INT_MIN, -1433609569},
  };
  for (const Case& c : cases) {
    KitSeedRandom(4357);
    EXPECT_EQ(KitRandom(c.max), c.expected) << "max " << c.max;
  }
}

TEST(Random, SameSeedSameSequenceAndOneOutputPerCall) {
  const int maxes[] = {0, 1, 5, 100, 1023, 65535, 7};
  int a[7], b[7];
  KitSeedRandom(37564);
  for (int i = 0; i < 7; ++i) a[i] = KitRandom(maxes[i]);
  KitSeedRandom(37564);
  for (int i = 0; i < 7; ++i) b[i] = KitRandom(maxes[i]);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(a[i], b[i]);
    EXPECT_GE(a[i], 0);
    EXPECT_LE(a[i], maxes[i]);
  }
  // A draw of any range moves the generator by exactly one output.
  KitSeedRandom(37564);
  KitRandom(0);
  KitRandom(1023);
  const int third = KitRandom(65535);
  KitSeedRandom(37564);
  KitRandom(INT_MAX);
  KitRandom(-5);
  EXPECT_EQ(KitRandom(65535), third);
}

}  // namespace
