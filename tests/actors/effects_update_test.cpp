// One logic frame of the effect pool: the life of each kind, the pass order,
// and the items: falling, landing, the goal item, blinking out, pickups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/save.h"
#include "support/sound_requests.h"

using testmaps::Cell;
using testmaps::DrawsMadeBy;
using testmaps::FillEffectPool;

namespace {

constexpr int FLOOR_ROW = 8;           // the floor's top pixel row is 512
constexpr int FEET_Y = FLOOR_ROW * 64 - 1;
constexpr int LYING_Y = FLOOR_ROW * 64 - 31;  // a 32-pixel item resting on it

int& Fx(int column, int slot) { return EffectPool[column][slot]; }

class EffectUpdateTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    testmaps::ResetTables();
    std::memset(saveRecord, 0, sizeof saveRecord);
    testmaps::MakeMap(20, 12);
    for (int col = 0; col < 20; ++col) Cell(col, FLOOR_ROW) = CELL_WALL | 2;
    testmaps::CommitCopies();
    SoundRecordReset();
  }

  // A standing story player with feet at (x, FEET_Y): her hurt box spans
  // x - 16 .. x + 16 and FEET_Y - 72 .. FEET_Y.
  void Player(int x) {
    ASSERT_TRUE(PlayerNewStory(0));
    ObjectTable[OC_X][playerSlot] = x;
    ObjectTable[OC_Y][playerSlot] = FEET_Y;
    ObjectTable[OC_LIFE][playerSlot] = 10;
    ObjectTable[OC_LIVES][playerSlot] = 3;
    ObjectTable[OC_FACING][playerSlot] = 1;
    SoundRecordReset();
  }

  // An item already lying on the floor, aged `age`.
  int LyingItem(int x, int type, int age) {
    const int s = FxSpawnItem(x, LYING_Y, type);
    Fx(EC_VY, s) = 0;
    Fx(EC_LANDINGS, s) = 1;
    Fx(EC_AGE, s) = age;
    return s;
  }
};

// --- the short-lived kinds ----------------------------------------------------

TEST_F(EffectUpdateTest, SparkStepsItsGraphicAtEveryEvenAgeAndLastsSixteenUpdates) {
  const int s = FxSpawnSpark(100, 50, 0, 256, 64, 100);
  for (int k = 1; k <= 15; ++k) {
    FxUpdateAll();
    ASSERT_EQ(Fx(EC_KIND, s), FX_SPARK) << k;
    EXPECT_EQ(Fx(EC_AGE, s), k);
    EXPECT_EQ(Fx(EC_GRAPHIC, s), 64 + k / 2) << "age " << k;
    EXPECT_EQ(Fx(EC_X, s), 100 + k);
    EXPECT_EQ(Fx(EC_Y, s), 50);
  }
  FxUpdateAll();
  EXPECT_EQ(Fx(EC_KIND, s), 0);
  EXPECT_EQ(Fx(EC_GRAPHIC, s), 0) << "freed slots are zeroed";
}

TEST_F(EffectUpdateTest, AfterimageFlashDebrisAndBossTagLives) {
  KitSeedRandom(1);
  const int after = static_cast<int>(FxSpawnAfterimage(100, 100, 256, 512, 14) ? FX_FIRST_SLOT : -1);
  const int flash = FxSpawnFlash(200, 100, 72);
  FxSpawnDebris(300, 100, 0, 0, 17, 0);
  const int debris = flash + 1;
  Fx(EC_SPIN, debris) = -5;
  const int rotation = Fx(EC_ROTATION, debris);
  ASSERT_TRUE(FxSpawnBossTag());
  const int tag = debris + 1;
  for (int k = 1; k <= 15; ++k) {
    FxUpdateAll();
    // The after-image rises along its path at 511/256 px per frame, its
    // graphic unchanged.
    EXPECT_EQ(Fx(EC_Y, after), (100 * 256 + 511 * k) / 256) << k;
    EXPECT_EQ(Fx(EC_GRAPHIC, after), 14);
    EXPECT_EQ(Fx(EC_X, flash), 200);
    EXPECT_EQ(Fx(EC_AGE, flash), k);
    // Debris falls: each move uses the speed before this frame's gravity.
    EXPECT_EQ(Fx(EC_Y, debris), 100 + k * (k - 1) / 2) << k;
    EXPECT_EQ(Fx(EC_VY, debris), 256 * k);
    EXPECT_EQ(Fx(EC_ROTATION, debris), rotation - 5 * k);
  }
  FxUpdateAll();
  EXPECT_EQ(Fx(EC_KIND, after), 0);
  EXPECT_EQ(Fx(EC_KIND, flash), 0);
  EXPECT_EQ(Fx(EC_KIND, debris), 0);
  ASSERT_EQ(Fx(EC_KIND, tag), FX_BOSS_TAG);
  for (int k = 17; k <= 127; ++k) FxUpdateAll();
  EXPECT_EQ(Fx(EC_KIND, tag), FX_BOSS_TAG);
  FxUpdateAll();
  EXPECT_EQ(Fx(EC_KIND, tag), 0) << "gone in its 128th update";
}

TEST_F(EffectUpdateTest, PopupRisesOnePixelAFrameFor128Frames) {
  const int s = FxSpawnPopup(300, 400, 0, 0);
  for (int k = 1; k <= 128; ++k) FxUpdateAll();
  EXPECT_EQ(Fx(EC_KIND, s), FX_POPUP);
  EXPECT_EQ(Fx(EC_Y, s), 400 - 128);
  FxUpdateAll();
  EXPECT_EQ(Fx(EC_KIND, s), 0);
}

TEST_F(EffectUpdateTest, DriftCurlsSpeedsUpAndDiesLeavingTheScreen) {
  struct Case {
    int spin, angleStep;
  } const cases[] = {{0, 0}, {3, 0}, {-7, -1}, {8, 2}, {-8, -2}};
  for (const Case& c : cases) {
    testmaps::ResetTables();
    ASSERT_EQ(FxSpawnDrift(320, 100, 80, 0), 1);
    const int s = FX_FIRST_SLOT;
    Fx(EC_SPIN, s) = c.spin;
    const int rotation = Fx(EC_ROTATION, s);
    for (int k = 1; k <= 3; ++k) {
      const int fy = Fx(EC_FIXED_Y, s) + Fx(EC_VY, s);
      FxUpdateAll();
      EXPECT_EQ(Fx(EC_FIXED_Y, s), fy);
      EXPECT_EQ(Fx(EC_Y, s), fy / 256);
      EXPECT_EQ(Fx(EC_SPEED, s), 64 + k);
      EXPECT_EQ(Fx(EC_ANGLE, s), 256 + c.angleStep * k) << "spin " << c.spin;
      EXPECT_EQ(Fx(EC_ROTATION, s), rotation + c.spin * k);
    }
  }
  // Straight down until the first point below the screen's surroundings.
  testmaps::ResetTables();
  FxSpawnDrift(320, 400, 80, 0);
  const int s = FX_FIRST_SLOT;
  int frames = 0;
  while (Fx(EC_KIND, s) == FX_DRIFT && frames < 1000) {
    const int next = (Fx(EC_FIXED_Y, s) + Fx(EC_VY, s)) / 256;
    FxUpdateAll();
    ++frames;
    EXPECT_EQ(Fx(EC_KIND, s) == 0, next >= 512) << "y " << next;
    if (Fx(EC_KIND, s) != 0) {
      EXPECT_EQ(Fx(EC_X, s), 320);
    }
  }
  EXPECT_GT(frames, 50);
  EXPECT_LT(frames, 1000);
}

// Effects created during the pass in a higher slot are updated in the same
// pass; those created below wait for the next.
TEST_F(EffectUpdateTest, EffectsBornAboveTheCurrentSlotAreUpdatedInTheSamePass) {
  for (int below : {0, 1}) {
    testmaps::ResetTables();
    fxAllocCursor = 50;
    const int item = FxSpawnItem(100, 100, ITEM_GOAL);
    ASSERT_EQ(item, 50);
    if (below) fxAllocCursor = FX_FIRST_SLOT;
    FxUpdateAll();
    const int spark = below ? FX_FIRST_SLOT : 51;
    ASSERT_EQ(Fx(EC_KIND, spark), FX_SPARK);
    EXPECT_EQ(Fx(EC_AGE, spark), below ? 0 : 1);
  }
}

// --- items ---------------------------------------------------------------------

TEST_F(EffectUpdateTest, ItemFallsSinksForOneFrameAndIsLiftedOntoTheFloor) {
  const int s = FxSpawnItem(100, 300, ITEM_GEM);
  for (int k = 1; k <= 16; ++k) {
    FxUpdateAll();
    EXPECT_EQ(Fx(EC_Y, s), 300 + 12 * k);
  }
  EXPECT_EQ(Fx(EC_Y, s), 492) << "sunk into the floor";
  FxUpdateAll();
  EXPECT_EQ(Fx(EC_Y, s), LYING_Y) << "the test point rests on the floor's top row";
  EXPECT_EQ(Fx(EC_VY, s), 0);
  EXPECT_EQ(Fx(EC_LANDINGS, s), 1);
  for (int k = 0; k < 20; ++k) FxUpdateAll();
  EXPECT_EQ(Fx(EC_Y, s), LYING_Y);
  EXPECT_EQ(Fx(EC_LANDINGS, s), 1);
  EXPECT_EQ(sounds::Made().size(), 0u) << "an ordinary item lands silently";
  EXPECT_EQ(MapGetField(MF_SHAKE_FRAMES), 0);
}

TEST_F(EffectUpdateTest, ThrownItemSlowsEveryFourFramesUntilItFallsAtEight) {
  const int s = FxSpawnItem(100, 200, ITEM_POISON);
  FxSetVy(s, -6);
  int y = 200, vy = -6;
  struct Step {
    int age, vy;
  } const steps[] = {{1, -6}, {3, -6}, {4, -5}, {8, -4}, {24, 0}, {55, 7}, {56, 8}, {60, 8}, {64, 8}};
  int next = 0;
  for (int age = 1; age <= 64; ++age) {
    FxUpdateAll();
    if (age % 4 == 0 && vy < 8) ++vy;
    y += vy;
    if (next < 9 && steps[next].age == age) {
      EXPECT_EQ(Fx(EC_VY, s), steps[next].vy) << "age " << age;
      ++next;
    }
    ASSERT_EQ(Fx(EC_Y, s), y) << "age " << age;
    if (Fx(EC_LANDINGS, s) > 0) break;
  }
  EXPECT_EQ(next, 9);
}

TEST_F(EffectUpdateTest, GoalHoversHumsSparklesThenLandsWithAShake) {
  const int s = FxSpawnItem(300, 100, ITEM_GOAL);
  // One draw for the spark's place and one for its rotation, every frame.
  EXPECT_EQ(DrawsMadeBy([] { FxUpdateAll(); }), 2);
  testmaps::ResetTables();
  ASSERT_EQ(FxSpawnItem(300, 100, ITEM_GOAL), s);
  int hums = 0;
  for (int age = 1; age <= 120; ++age) {
    KitSeedRandom(age);
    const int r = KitRandom(1024);
    KitSeedRandom(age);
    FxUpdateAll();
    ASSERT_EQ(Fx(EC_Y, s), 100) << "hovers, age " << age;
    const int spark = s + age;  // each frame's spark takes the next slot
    ASSERT_EQ(Fx(EC_KIND, spark), FX_SPARK) << age;
    // Born above the item, the spark has moved once already.
    const double a = r * static_cast<double>(3.1415927f) / 512;
    EXPECT_EQ(Fx(EC_FIXED_X, spark) - Fx(EC_VX, spark), (300 + static_cast<int>(std::cos(a) * 32) + 32) * 256);
    EXPECT_EQ(Fx(EC_FIXED_Y, spark) - Fx(EC_VY, spark), (100 + static_cast<int>(std::sin(a) * 32) + 32) * 256);
    EXPECT_EQ(Fx(EC_ANGLE, spark), 768);
    EXPECT_EQ(Fx(EC_SPEED, spark), 1024);
    EXPECT_EQ(Fx(EC_GRAPHIC, spark), 64);
    EXPECT_EQ(Fx(EC_SCALE, spark), 200);
    hums = sounds::EffectCount(16);
    EXPECT_EQ(hums, age / 30) << age;
  }
  // Falls at 12 from age 121 and lands on the floor with its 62-pixel foot.
  SoundRecordReset();
  int frames = 0;
  while (Fx(EC_LANDINGS, s) == 0 && frames < 100) {
    FxUpdateAll();
    ++frames;
  }
  EXPECT_EQ(sounds::EffectCount(2), 1);
  EXPECT_EQ(MapGetField(MF_SHAKE_FRAMES), 30);
  FxUpdateAll();
  EXPECT_EQ(Fx(EC_Y, s), FLOOR_ROW * 64 - 63);
  // Never blinks out.
  for (int k = 0; k < 300; ++k) FxUpdateAll();
  EXPECT_EQ(Fx(EC_KIND, s), FX_ITEM);
  EXPECT_EQ(Fx(EC_GRAPHIC, s), 44);
  // With a full pool only the place is drawn.
  FillEffectPool();
  EXPECT_EQ(DrawsMadeBy([] { FxUpdateAll(); }), 1);
}

TEST_F(EffectUpdateTest, LyingItemBlinksFrom181AndIsGoneAt241) {
  const int s = LyingItem(100, ITEM_GEM, 179);
  FxUpdateAll();
  EXPECT_EQ(Fx(EC_GRAPHIC, s), 39) << "age 180";
  for (int age = 181; age <= 240; ++age) {
    FxUpdateAll();
    ASSERT_EQ(Fx(EC_KIND, s), FX_ITEM) << age;
    EXPECT_EQ(Fx(EC_GRAPHIC, s), age % 4 < 2 ? 192 : 39) << age;
  }
  FxUpdateAll();
  EXPECT_EQ(Fx(EC_KIND, s), 0);
}

TEST_F(EffectUpdateTest, PickupOnlyOnAStrictOverlapWhileAliveAndNotHurt) {
  struct Case {
    const char* what;
    int itemX;
    int state, life;
    bool taken;
  } const cases[] = {
      {"square ends at her left edge", 200 - 16 - 31, PS_STAND, 10, false},
      {"one pixel in from the left", 200 - 16 - 30, PS_STAND, 10, true},
      {"starts at her right edge", 200 + 16, PS_STAND, 10, false},
      {"one pixel in from the right", 200 + 15, PS_STAND, 10, true},
      {"hurt", 190, PS_HURT, 10, false},
      {"dead", 190, PS_DEAD, 10, false},
      {"no life left", 190, PS_STAND, 0, false},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    Player(200);
    ObjectTable[OC_STATE][playerSlot] = c.state;
    ObjectTable[OC_LIFE][playerSlot] = c.life;
    const int s = LyingItem(c.itemX, ITEM_GEM, 5);
    FxUpdateAll();
    EXPECT_EQ(Fx(EC_KIND, s) == 0, c.taken) << c.what;
    EXPECT_EQ(ObjectTable[OC_GEMS][playerSlot], c.taken ? 1 : 0) << c.what;
    EXPECT_EQ(sounds::EffectCount(9), c.taken ? 1 : 0) << c.what;
  }
}

// The slot is freed before the item's effect: the heart's popup takes it.
TEST_F(EffectUpdateTest, TakenItemsSlotGoesToItsPopup) {
  Player(200);
  fxAllocCursor = 30;
  const int s = LyingItem(190, ITEM_HEART, 5);
  ASSERT_EQ(s, 30);
  FxUpdateAll();
  EXPECT_EQ(Fx(EC_KIND, s), FX_POPUP);
  EXPECT_EQ(Fx(EC_PARAM, s), 0) << "LIFE UP";
  EXPECT_EQ(Fx(EC_AGE, s), 0) << "created during this slot's own update";
  EXPECT_EQ(ObjectTable[OC_HEARTS_AREA][playerSlot], 1);
}

TEST_F(EffectUpdateTest, ADiamondIsTakenForGoodOtherItemsComeBack) {
  for (int type : {ITEM_DIAMOND, ITEM_GEM}) {
    testmaps::ResetTables();
    const int cell = CELL_ITEM | CELL_BREAK | (type << CELL_TYPE_SHIFT) | 9;
    Cell(3, 4) = cell;
    testmaps::CommitCopies();
    Player(200);
    // Dropped from the block at cell (3, 4) and fallen next to her.
    const int s = LyingItem(190, type, 5);
    Fx(EC_ORIGIN_X, s) = 3 * 64;
    Fx(EC_ORIGIN_Y, s) = 4 * 64;
    FxUpdateAll();
    ASSERT_EQ(ObjectTable[type == ITEM_DIAMOND ? OC_DIAMONDS_AREA : OC_GEMS_AREA][playerSlot], 1) << "taken";
    const int index = MAP_HEADER_INTS + 4 * 20 + 3;
    const int want = type == ITEM_DIAMOND ? (cell & ~CELL_ITEM & 0xFFFFFF) : cell;
    EXPECT_EQ(checkpointMap[index], want) << type;
    EXPECT_EQ(pristineMap[index], want) << type;
  }
}

// The floor lift is bounded: an item in a column of wall up to the map's top
// has nowhere to go and stays, without hanging the frame.
TEST_F(EffectUpdateTest, ItemInsideAWallColumnStaysPut) {
  for (int row = 0; row < FLOOR_ROW; ++row) Cell(5, row) = CELL_WALL | 2;
  const int s = FxSpawnItem(5 * 64 + 10, 200, ITEM_GOAL);
  FxUpdateAll();
  EXPECT_EQ(Fx(EC_KIND, s), FX_ITEM);
  EXPECT_EQ(Fx(EC_Y, s), 200);
  EXPECT_EQ(Fx(EC_VY, s), 0);
}

}  // namespace
