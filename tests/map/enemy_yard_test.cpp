// The enemy yard: the grid builds what its legend says, its enemies spawn
// where the map start puts them, and the map file the runner plays is
// exactly that grid.
#include "map/enemy_yard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "actors/objects.h"
#include "map/map.h"
#include "map/test_maps.h"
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

}  // namespace
