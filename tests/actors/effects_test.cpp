// The effect pool's slots and the spawners the stage and the objects use,
// with the exact number of generator outputs each one takes.
#include <gtest/gtest.h>

#include "actors/effects.h"
#include "map/test_maps.h"
#include "platform/kit.h"

using testmaps::DrawsMadeBy;

namespace {

// The pool is cleared first, so allocation starts from FX_FIRST_SLOT.
class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override { FxClearAll(); }
};

TEST_F(EffectTest, AllocationFillsUpwardWrapsAndReportsAFullPool) {
  for (int want = FX_FIRST_SLOT; want <= FX_LAST_SLOT; ++want) {
    const int slot = FxAlloc();
    ASSERT_EQ(slot, want);
    // A slot counts as busy only while its EC_KIND is nonzero, so each slot handed out is marked.
    EffectPool[EC_KIND][slot] = FX_FLASH;
  }
  FxFree(1000);
  FxFree(5);
  // Slot 5 comes back before slot 1000 even though 1000 was freed first: the cursor stands past
  // the last slot, wraps to the bottom and searches upward.
  EXPECT_EQ(FxAlloc(), 5);
  EffectPool[EC_KIND][5] = FX_FLASH;
  EXPECT_EQ(FxAlloc(), 1000);
  EffectPool[EC_KIND][1000] = FX_FLASH;
  const int cursor = fxAllocCursor;
  EXPECT_EQ(FxAlloc(), -1);
  // A failed allocation leaves the cursor where it was.
  EXPECT_EQ(fxAllocCursor, cursor);
  EXPECT_EQ(FxSpawnSpark(0, 0, 0, 0, 64, 50), -1);
  EXPECT_FALSE(FxSpawnBossTag());
  // Slots 0..3 and 1998..1999 are never handed out, even when every other slot is taken.
  for (int s : {0, 1, 2, 3, 1998, 1999}) EXPECT_EQ(EffectPool[EC_KIND][s], 0) << s;
  FxClearAll();
  EXPECT_EQ(FxAlloc(), FX_FIRST_SLOT);
}

TEST_F(EffectTest, SparkFieldsAndDraws) {
  // Seeding twice captures the rotation, which is the spark's only draw.
  KitSeedRandom(11);
  const int rotation = KitRandom(1024);
  KitSeedRandom(11);
  const int slot = FxSpawnSpark(30, -40, 256, 640, 64, 75);
  ASSERT_EQ(slot, FX_FIRST_SLOT);
  EXPECT_EQ(EffectPool[EC_KIND][slot], FX_SPARK);
  EXPECT_EQ(EffectPool[EC_VX][slot], 0);
  // Speed 640 at angle 256 gives a sine just under 1 with the single-precision pi, which truncates
  // to 639.
  EXPECT_EQ(EffectPool[EC_VY][slot], 639);
  EXPECT_EQ(EffectPool[EC_FIXED_X][slot], 30 * 256);
  EXPECT_EQ(EffectPool[EC_FIXED_Y][slot], -40 * 256);
  EXPECT_EQ(EffectPool[EC_ANGLE][slot], 256);
  EXPECT_EQ(EffectPool[EC_SPEED][slot], 640);
  EXPECT_EQ(EffectPool[EC_GRAPHIC][slot], 64);
  EXPECT_EQ(EffectPool[EC_SCALE][slot], 75);
  EXPECT_EQ(EffectPool[EC_ROTATION][slot], rotation);
  EXPECT_EQ(EffectPool[EC_AGE][slot], 0);

  EXPECT_EQ(DrawsMadeBy([] { FxSpawnSpark(0, 0, 0, 0, 64, 50); }), 1);
  testmaps::FillEffectPool();
  EXPECT_EQ(DrawsMadeBy([] { FxSpawnSpark(0, 0, 0, 0, 64, 50); }), 0);
}

// Each spark takes three draws for itself plus the one its spawn takes, giving 16 × 4. With a full
// pool only the three remain: 48.
TEST_F(EffectTest, BurstDrawsThreeNumbersPerSparkEvenWithoutRoom) {
  EXPECT_EQ(DrawsMadeBy([] { FxSparkBurst(10, 20, 16, 640, 64); }), 16 * 4);
  EXPECT_EQ(testmaps::CountEffects(FX_SPARK), 16);
  for (int s = FX_FIRST_SLOT; s < FX_FIRST_SLOT + 16; ++s) {
    EXPECT_GE(EffectPool[EC_SPEED][s], 640);
    EXPECT_LE(EffectPool[EC_SPEED][s], 1280);
    EXPECT_GE(EffectPool[EC_SCALE][s], 160);
    EXPECT_LE(EffectPool[EC_SCALE][s], 320);
  }
  testmaps::FillEffectPool();
  EXPECT_EQ(DrawsMadeBy([] { FxSparkBurst(10, 20, 16, 640, 64); }), 48);
}

TEST_F(EffectTest, DriftStartsAheadOnItsPathAndDrawsInOrder) {
  struct Case {
    int randomise, draws;
  };
  // In both cases the first draw is taken for the angle, but only the randomised drift keeps it
  // and draws a spin. That gives 4 draws against 3, with the scale and rotation in the same
  // places.
  for (const Case c : {Case{1, 4}, Case{0, 3}}) {
    FxClearAll();
    KitSeedRandom(3);
    const int angle = KitRandom(1024);
    const int scale = KitRandom(50);
    const int rotation = KitRandom(1024);
    const int spin = KitRandom(16);
    KitSeedRandom(3);
    EXPECT_EQ(FxSpawnDrift(100, 200, 0x8050, c.randomise), 1);
    const int s = FX_FIRST_SLOT;
    const int want = c.randomise ? angle : 256;
    EXPECT_EQ(EffectPool[EC_KIND][s], FX_DRIFT);
    EXPECT_EQ(EffectPool[EC_ANGLE][s], want);
    EXPECT_EQ(EffectPool[EC_SPEED][s], 64);
    EXPECT_EQ(EffectPool[EC_SCALE][s], 50 + scale);
    EXPECT_EQ(EffectPool[EC_ROTATION][s], rotation);
    EXPECT_EQ(EffectPool[EC_SPIN][s], c.randomise ? spin - 8 : 0);
    // A drift starts 32 frames ahead along its path: its fixed-point position is the pixel
    // position times 256 plus 32 times its velocity.
    EXPECT_EQ(EffectPool[EC_FIXED_X][s], 100 * 256 + EffectPool[EC_VX][s] * 32);
    EXPECT_EQ(EffectPool[EC_FIXED_Y][s], 200 * 256 + EffectPool[EC_VY][s] * 32);
    if (!c.randomise) {
      EXPECT_EQ(EffectPool[EC_VX][s], 0);
      EXPECT_EQ(EffectPool[EC_VY][s], 63) << "pi is the single-precision value";
    }
    EXPECT_EQ(DrawsMadeBy([&] { FxSpawnDrift(0, 0, 0x8050, c.randomise); }), c.draws);
  }
  testmaps::FillEffectPool();
  int result = -1;
  // With a full pool one draw is still taken and the call returns 0.
  EXPECT_EQ(DrawsMadeBy([&] { result = FxSpawnDrift(0, 0, 0x8050, 1); }), 1);
  EXPECT_EQ(result, 0);
}

}  // namespace
