// The enemy yard: the grid builds what its legend says, its enemies spawn
// where the map start puts them, the map file the runner plays is exactly
// that grid, and played standing at the start it shows the walker at work.
#include "map/enemy_yard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "headless_play.h"
#include "shell/save.h"
#include "support/files.h"

using testmaps::Cell;

namespace {

const std::string kFile = std::string(VELMORA_SOURCE_DIR) + "/tests/map/fixtures/enemy_yard.dat";

int Kind(int col, int row) { return Cell(col, row) >> CELL_TYPE_SHIFT; }

TEST(EnemyYard, GridCellsAndSpawns) {
  testmaps::ResetTables();
  ASSERT_TRUE(enemy_yard::Build());
  EXPECT_EQ(liveMap[MF_WIDTH], 48);
  EXPECT_EQ(liveMap[MF_HEIGHT], 8);
  EXPECT_EQ(liveMap[MF_START_Y], enemy_yard::kFloorY);
  const int r = enemy_yard::kRowPath;
  EXPECT_EQ(Cell(enemy_yard::kColStep, r), CELL_WALL | 64);
  EXPECT_EQ(Kind(enemy_yard::kColWalker, r), KIND_WALKER);
  EXPECT_EQ(Cell(enemy_yard::kColPit, r + 1), 0);
  EXPECT_EQ(Cell(enemy_yard::kColPit + 1, r + 1), 0);
  EXPECT_EQ(Kind(enemy_yard::kColPatroller, r), KIND_PATROLLER);
  EXPECT_EQ(Kind(enemy_yard::kColCaster, 0), KIND_CASTER);
  EXPECT_EQ(Kind(enemy_yard::kColGate, r), KIND_GATE_BLOCK);
  for (int row = 0; row <= 3; ++row) EXPECT_TRUE(Cell(enemy_yard::kColPillar, row) & CELL_WALL) << row;

  MapSpawnObjects();
  int count[KIND_COUNT] = {};
  for (int s = 0; s < OBJ_SLOTS; ++s) {
    if (ObjectTable[OC_KIND][s] & OBJ_ENEMY) ++count[ObjectTable[OC_KIND][s] - OBJ_ENEMY];
  }
  EXPECT_EQ(count[KIND_LOBBER], 1);
  EXPECT_EQ(count[KIND_WALKER], 1);
  EXPECT_EQ(count[KIND_PATROLLER], 1);
  EXPECT_EQ(count[KIND_CASTER], 1);
  EXPECT_EQ(count[KIND_BOBBER], 1);
  EXPECT_EQ(count[KIND_FLYER_SPAWNER], 2);
  EXPECT_EQ(count[KIND_SPIKED_BALL], 2);
  EXPECT_EQ(count[KIND_GATE_BLOCK], 1);
}

class EnemyYardFile : public MapFolderTest {};

TEST_F(EnemyYardFile, IsTheGrid) {
  ASSERT_TRUE(enemy_yard::Build());
  ASSERT_TRUE(MapSave(0));
  const Bytes made = ReadFile(dir / "dat" / "ch20.dat");
  ASSERT_EQ(made.size(), 68u + 4u * 48u * 8u);
  if (std::getenv("VELMORA_UPDATE_GOLDEN") != nullptr) {
    WriteFile(kFile, made);
    GTEST_SKIP() << "wrote " << kFile;
  }
  EXPECT_EQ(ReadFile(kFile), made) << kFile << " is not the grid: run with VELMORA_UPDATE_GOLDEN=1";
}

// Played on the map loop with her standing behind the step: the walker
// walks to the pit, turns, walks back to the step, turns again, and charges
// every 192 frames on the way.
TEST_F(EnemyYardFile, TheWalkerWalksTurnsAndCharges) {
  InitKit();
  std::memset(saveRecord, 0, sizeof saveRecord);
  SaveDefaults();
  ASSERT_TRUE(enemy_yard::Build());
  ASSERT_TRUE(MapSave(0));
  headless::PlaySession s;
  s.host = host.get();
  s.closeAt = 901;
  headless::PlayOptions o;
  o.map = 0;
  o.story = true;
  std::vector<int> turns, charges;
  int w = -1, step = 0, lo = 0, hi = 0;
  bool walking = true;
  // The walker as the map start left it, before frame 1.
  s.input = [&](int f) {
    if (f == 1) {
      w = ObjFindKind(OBJ_ENEMY + KIND_WALKER);
      if (w >= 0) {
        step = ObjectTable[OC_PARAM1][w];
        lo = hi = ObjectTable[OC_X][w];
      }
    }
    return kit::InputState{};
  };
  s.onLoopFrame = [&](int f, int result) {
    if (f > 900 || w < 0) return;
    walking = walking && result == RESULT_RUNNING && ObjectTable[OC_KIND][w] == OBJ_ENEMY + KIND_WALKER;
    if (ObjectTable[OC_PARAM1][w] != step) turns.push_back(f);
    step = ObjectTable[OC_PARAM1][w];
    if (ObjectTable[OC_STATE][w] == 1) charges.push_back(f);
    lo = std::min(lo, ObjectTable[OC_X][w]);
    hi = std::max(hi, ObjectTable[OC_X][w]);
  };
  ASSERT_EQ(headless::Play(s, o), headless::PlayEnd::Closed);
  ASSERT_GE(w, 0);
  EXPECT_TRUE(walking) << "the map went on and the walker lived";
  EXPECT_EQ(charges, (std::vector<int>{97, 289, 481, 673, 865}));
  EXPECT_EQ(turns.size(), 2u);
  // Its probe 24 px ahead met the pit's first pixel, and the step 4 px in.
  EXPECT_EQ(hi + 24, enemy_yard::kColPit * 64);
  EXPECT_EQ(lo - 24, (enemy_yard::kColStep + 1) * 64 - 4);
  EXPECT_EQ(ObjectTable[OC_Y][w], enemy_yard::kFloorY - 47);
}

}  // namespace
