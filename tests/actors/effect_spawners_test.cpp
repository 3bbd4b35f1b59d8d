// The spawners of spark rings, after-images, popups and items, and the item
// table they read.
#include <gtest/gtest.h>

#include <vector>

#include "actors/effects.h"
#include "map/test_maps.h"
#include "platform/kit.h"

using testmaps::CountEffects;
using testmaps::DrawsMadeBy;

namespace {

// Clearing the pool before each test makes the first spawn land in FX_FIRST_SLOT, which every slot
// check below counts from.
class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override { FxClearAll(); }
};

TEST_F(SpawnerTest, RingSparksSitAtEvenAnglesOnAnEllipse) {
  struct Case {
    int n;
    std::vector<int> angles;
  };
  // A zero or negative count creates no sparks. Otherwise spark i gets angle i * 1024 / n rounded
  // down, with 1024 being a full turn: for n = 3 that gives 0, 341 (from 341.33) and 682 (from
  // 682.67).
  const Case cases[] = {{0, {}}, {-3, {}}, {4, {0, 256, 512, 768}}, {3, {0, 341, 682}}};
  for (const Case& c : cases) {
    FxClearAll();
    // The ring takes exactly one generator draw for each spark it creates.
    EXPECT_EQ(DrawsMadeBy([&] { FxSparkRing(10, 20, c.n, 640, 1600, 72, 160); }),
              static_cast<int>(c.angles.size()))
        << c.n;
    ASSERT_EQ(CountEffects(FX_SPARK), static_cast<int>(c.angles.size())) << c.n;
    for (size_t i = 0; i < c.angles.size(); ++i) {
      const int s = FX_FIRST_SLOT + static_cast<int>(i);
      EXPECT_EQ(EffectPool[EC_ANGLE][s], c.angles[i]);
      EXPECT_EQ(EffectPool[EC_SPEED][s], 640);
      EXPECT_EQ(EffectPool[EC_GRAPHIC][s], 72);
      EXPECT_EQ(EffectPool[EC_SCALE][s], 160);
    }
  }
  // Sideways at the spark speed, up and down at the vertical one.
  FxClearAll();
  // The two speeds make the ring an ellipse: the horizontal velocity comes from the 640 and the
  // vertical one from the 1600.
  FxSparkRing(0, 0, 4, 640, 1600, 72, 160);
  // At angles 512 and 256 the result falls just short of -640 and 1600, because the
  // single-precision pi makes cos and sin slightly smaller than 1 in size. The result is then
  // truncated toward zero, giving -639 and 1599.
  const int vx[4] = {640, 0, -639, 0};
  const int vy[4] = {0, 1599, 0, -1599};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(EffectPool[EC_VX][FX_FIRST_SLOT + i], vx[i]) << i;
    EXPECT_EQ(EffectPool[EC_VY][FX_FIRST_SLOT + i], vy[i]) << i;
  }
  // A full pool creates nothing and draws nothing.
  testmaps::FillEffectPool();
  // When the pool is full no spark is created, and so no draw is taken either.
  EXPECT_EQ(DrawsMadeBy([] { FxSparkRing(0, 0, 32, 640, 1600, 72, 160); }), 0);
}

TEST_F(SpawnerTest, AfterimageMovesAlongItsAngleWithoutDraws) {
  // An after-image takes no random draws. Its graphic, including the FX_BACK_LAYER bit, is stored
  // unchanged.
  EXPECT_EQ(DrawsMadeBy([] { EXPECT_TRUE(FxSpawnAfterimage(50, -60, 768, 64, 14 | FX_BACK_LAYER)); }), 0);
  const int s = FX_FIRST_SLOT;
  EXPECT_EQ(EffectPool[EC_KIND][s], FX_AFTERIMAGE);
  EXPECT_EQ(EffectPool[EC_X][s], 50);
  EXPECT_EQ(EffectPool[EC_Y][s], -60);
  EXPECT_EQ(EffectPool[EC_VX][s], 0);
  // Speed 64 at angle 768 truncates to -63 in the same way, and the fixed-point position is the
  // pixel position times 256.
  EXPECT_EQ(EffectPool[EC_VY][s], -63);
  EXPECT_EQ(EffectPool[EC_FIXED_X][s], 50 * 256);
  EXPECT_EQ(EffectPool[EC_FIXED_Y][s], -60 * 256);
  EXPECT_EQ(EffectPool[EC_ANGLE][s], 768);
  EXPECT_EQ(EffectPool[EC_SPEED][s], 64);
  EXPECT_EQ(EffectPool[EC_GRAPHIC][s], 14 | FX_BACK_LAYER);
  EXPECT_EQ(EffectPool[EC_SCALE][s], 0);
  EXPECT_EQ(EffectPool[EC_AGE][s], 0);
  testmaps::FillEffectPool();
  EXPECT_FALSE(FxSpawnAfterimage(0, 0, 0, 0, 266));
}

TEST_F(SpawnerTest, PopupKeepsItsTextAndSpace) {
  // A popup returns its slot. A nonzero fourth argument adds FX_SCREEN_SPACE to the stored text
  // number.
  EXPECT_EQ(FxSpawnPopup(100, 200, 3, 0), FX_FIRST_SLOT);
  EXPECT_EQ(FxSpawnPopup(5, 6, 1, 1), FX_FIRST_SLOT + 1);
  EXPECT_EQ(EffectPool[EC_KIND][FX_FIRST_SLOT], FX_POPUP);
  EXPECT_EQ(EffectPool[EC_X][FX_FIRST_SLOT], 100);
  EXPECT_EQ(EffectPool[EC_Y][FX_FIRST_SLOT], 200);
  EXPECT_EQ(EffectPool[EC_PARAM][FX_FIRST_SLOT], 3);
  EXPECT_EQ(EffectPool[EC_PARAM][FX_FIRST_SLOT + 1], 1 | FX_SCREEN_SPACE);
  EXPECT_EQ(EffectPool[EC_AGE][FX_FIRST_SLOT + 1], 0);
  testmaps::FillEffectPool();
  EXPECT_EQ(FxSpawnPopup(0, 0, 0, 0), -1);
}

TEST_F(SpawnerTest, ItemsTakeTheirRowAndRefuseUnknownTypes) {
  // ITEM_TYPES is 7, because 7 appears among the refused types below while this array holds seven
  // initialisers.
  const int graphics[ITEM_TYPES] = {41, 39, 40, 42, 43, 44, 46};
  for (int type = 0; type < ITEM_TYPES; ++type) {
    FxClearAll();
    EXPECT_EQ(DrawsMadeBy([&] { EXPECT_EQ(FxSpawnItem(300, 400, type), FX_FIRST_SLOT); }), 0);
    const int s = FX_FIRST_SLOT;
    EXPECT_EQ(EffectPool[EC_KIND][s], FX_ITEM);
    EXPECT_EQ(EffectPool[EC_X][s], 300);
    EXPECT_EQ(EffectPool[EC_Y][s], 400);
    // An item starts falling at 12, and it remembers where it was spawned in EC_ORIGIN_X and
    // EC_ORIGIN_Y.
    EXPECT_EQ(EffectPool[EC_VY][s], 12);
    EXPECT_EQ(EffectPool[EC_PARAM][s], type);
    EXPECT_EQ(EffectPool[EC_GRAPHIC][s], graphics[type]);
    EXPECT_EQ(EffectPool[EC_ORIGIN_X][s], 300);
    EXPECT_EQ(EffectPool[EC_ORIGIN_Y][s], 400);
    EXPECT_EQ(EffectPool[EC_LANDINGS][s], 0);
  }
  FxClearAll();
  // Any type outside 0..6 is refused with -1 and leaves no item behind.
  for (int type : {-1, 7, 8, 99, -128, 127}) EXPECT_EQ(FxSpawnItem(0, 0, type), -1) << type;
  EXPECT_EQ(CountEffects(FX_ITEM), 0);
  testmaps::FillEffectPool();
  EXPECT_EQ(FxSpawnItem(0, 0, ITEM_GEM), -1);
}

// itemTable has one extra row past the last type, and that row's graphic of -1 ends the table.
TEST(ItemTable, RowsAndTheEndRow) {
  // The goal is the only row with a foot offset of 62 rather than 30 and the only one that never
  // expires, while the diamond alone is permanent.
  EXPECT_EQ(itemTable[ITEM_GOAL][IT_FOOT_OFFSET], 62);
  EXPECT_EQ(itemTable[ITEM_GOAL][IT_FLAGS], ITEMF_NO_EXPIRE);
  EXPECT_EQ(itemTable[ITEM_DIAMOND][IT_FLAGS], ITEMF_PERMANENT);
  for (int type = 0; type < ITEM_TYPES; ++type) {
    EXPECT_EQ(itemTable[type][IT_SPARE], 0);
    if (type != ITEM_GOAL) {
      EXPECT_EQ(itemTable[type][IT_FOOT_OFFSET], 30) << type;
    }
    if (type != ITEM_GOAL && type != ITEM_DIAMOND) {
      EXPECT_EQ(itemTable[type][IT_FLAGS], 0) << type;
    }
  }
  EXPECT_EQ(itemTable[ITEM_TYPES][IT_GRAPHIC], -1);
}

}  // namespace
