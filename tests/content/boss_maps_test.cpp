// The shipped boss maps played on the game's own map loop: once the boss's
// bar has run down it bursts after its dust and leaves the goal item, which
// falls onto a floor of the arena; taking it clears the map. The arm boss
// also leaves its bouncing ball; the door boss on KNIGHTMARE leaves no goal
// (its map ends at an exit beyond the gates). Twin A bursts into its balls
// as it runs low.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "headless_play.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "shell/save.h"

namespace {

namespace fs = std::filesystem;

struct BossMap {
  int map, kind;
  bool goal;  // false: the door boss on KNIGHTMARE
  bool ball;  // the arm boss's ball, twin A's burst
};

const BossMap kBossMaps[] = {
    {3, KIND_COLOSSUS_BOSS, true, false},  {23, KIND_COLOSSUS_BOSS, true, false},
    {43, KIND_COLOSSUS_BOSS, true, false}, {7, KIND_FLYER_BOSS, true, false},
    {27, KIND_FLYER_BOSS, true, false},    {47, KIND_FLYER_BOSS, true, false},
    {11, KIND_ARM_BOSS, true, true},       {31, KIND_TWIN_BOSS_A, true, true},
    {51, KIND_TWIN_BOSS_A, true, true},   {15, KIND_DOOR_BOSS, true, false},
    {35, KIND_DOOR_BOSS, true, false},     {54, KIND_DOOR_BOSS, false, false},
    {55, KIND_RING_BOSS, true, false},
};

int FindGoal() {
  for (int s = FX_FIRST_SLOT; s <= FX_LAST_SLOT; ++s) {
    if (EffectPool[EC_KIND][s] == FX_ITEM && EffectPool[EC_PARAM][s] == ITEM_GOAL) return s;
  }
  return -1;
}

class BossMapTest : public MapFolderTest, public ::testing::WithParamInterface<BossMap> {
 protected:
  void SetUp() override {
    MapFolderTest::SetUp();
    InitKit();
    SaveDefaults();
    saveRecord[SLOT_SCREEN_MODE] = 1;
    const std::string name = "ch" + std::to_string(20 + GetParam().map) + ".dat";
    const fs::path shipped = fs::path(VELMORA_SHIPPED_MAPS) / "dat" / name;
    ASSERT_TRUE(fs::exists(shipped)) << shipped;
    fs::copy_file(shipped, dir / "dat" / name);
    s.host = host.get();
    s.input = [](int) { return kit::InputState{}; };
    s.closeAt = 2400;  // a map that never ends fails instead of hanging
  }
  void TearDown() override {
    currentMapIndex = -1;
    MapFolderTest::TearDown();
  }
  headless::PlaySession s;
};

TEST_P(BossMapTest, TheBossLeavesItsGoalAndTakingItClearsTheMap) {
  const BossMap& m = GetParam();
  int killedAt = -1, goneAt = -1, goalAt = -1, landedAt = -1, ballAt = -1;
  s.onLoopFrame = [&](int frame, int) {
    const int boss = ObjFindKind(OBJ_ENEMY + m.kind);
    if (killedAt < 0 && boss >= 0 && frame >= 30) {
      // Its bar run down to the last point: the dispatcher ends it. Twin B
      // would sweep on: it goes first.
      ObjectTable[OC_HP][boss] = 1;
      const int partner = ObjFindKind(OBJ_ENEMY + KIND_TWIN_BOSS_B);
      if (partner >= 0) ObjectTable[OC_HP][partner] = 0;
      killedAt = frame;
    }
    if (killedAt >= 0 && goneAt < 0 && boss < 0) goneAt = frame;
    if (ballAt < 0 && ObjFindKind(OBJ_ENEMY + KIND_BOUNCING_BALL) >= 0) ballAt = frame;
    const int goal = FindGoal();
    if (goal < 0) return;
    if (goalAt < 0) goalAt = frame;
    if (landedAt < 0 && EffectPool[EC_LANDINGS][goal] > 0) landedAt = frame;
    if (landedAt >= 0 && frame > landedAt + 30) {
      // She steps onto the landed goal: her feet on its floor. What the fight
      // left behind (twin A's balls, stray shots) goes first: a touch while she
      // is held in place would keep her hurt, and a hurt heroine takes nothing.
      ObjRemoveEnemies();
      ObjectTable[OC_X][playerSlot] = EffectPool[EC_X][goal] + 16;
      ObjectTable[OC_Y][playerSlot] = EffectPool[EC_Y][goal] + 62;
      ObjectTable[OC_VX][playerSlot] = 0;
      ObjectTable[OC_VY][playerSlot] = 0;
    }
  };
  if (!m.goal) s.closeAt = 600;
  headless::PlayOptions o;
  o.map = m.map;
  const headless::PlayEnd end = headless::Play(s, o);
  ASSERT_GE(killedAt, 0) << "no boss of kind " << m.kind << " on map " << m.map;
  // The dust lasts 120 frames, then the burst.
  EXPECT_EQ(goneAt, killedAt + 121) << "map " << m.map;
  EXPECT_EQ(ballAt >= 0, m.ball) << "map " << m.map;
  if (!m.goal) {
    EXPECT_EQ(goalAt, -1) << "map " << m.map;
    EXPECT_EQ(end, headless::PlayEnd::Closed);
    return;
  }
  EXPECT_EQ(goalAt, goneAt) << "map " << m.map;
  // It hovers for 120 frames, then falls onto a floor of the arena.
  EXPECT_GT(landedAt, goalAt + 120) << "map " << m.map;
  EXPECT_LT(landedAt, goalAt + 400) << "map " << m.map;
  EXPECT_EQ(end, headless::PlayEnd::Cleared) << "map " << m.map;
  EXPECT_EQ(PlayerGet(OC_RESULT), RESULT_CLEARED);
}

void PrintTo(const BossMap& m, std::ostream* os) { *os << "map " << m.map; }

INSTANTIATE_TEST_SUITE_P(ShippedArenas, BossMapTest, ::testing::ValuesIn(kBossMaps),
                         [](const ::testing::TestParamInfo<BossMap>& i) {
                           return "map" + std::to_string(i.param.map);
                         });

}  // namespace
