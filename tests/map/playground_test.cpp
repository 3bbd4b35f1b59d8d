// The playground map: the grid builds what its legend says, and the map file
// the runner plays is exactly that grid.
#include "map/playground.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "map/map.h"
#include "map/test_maps.h"
#include "support/files.h"

using testmaps::Cell;

namespace {

// The fixture is found through the source tree, so the test reads the checked-in file wherever the
// build runs.
const std::string kFile = std::string(VELMORA_SOURCE_DIR) + "/tests/map/fixtures/playground.dat";

TEST(Playground, GridCellsAndStart) {
  ASSERT_TRUE(playground::Build());
  EXPECT_EQ(liveMap[MF_WIDTH], 40);
  EXPECT_EQ(liveMap[MF_HEIGHT], 8);
  // 'S' sits at column 2, row 5, so the start x is 2 * 64 + 32 = 160 and y is (5 + 1) * 64 = 384,
  // the floor's top edge. The camera clamps max(0, min(160 - 320, 1920)) to 0.
  EXPECT_EQ(liveMap[MF_START_X], playground::kStartX);
  EXPECT_EQ(liveMap[MF_START_Y], playground::kFloorY);
  EXPECT_EQ(liveMap[MF_CAMERA_X], 0);
  EXPECT_EQ(liveMap[MF_CAMERA_Y], 0);
  const int r = playground::kRowPath;
  EXPECT_EQ(Cell(playground::kColStep, r), CELL_WALL | 64);
  EXPECT_EQ(Cell(playground::kColCheckpoint, r), TILE_CHECKPOINT);
  EXPECT_EQ(Cell(playground::kColInvisible, r + 1), CELL_WALL);
  EXPECT_EQ(Cell(playground::kColPit, r + 1), CELL_DAMAGE | 104);
  EXPECT_EQ(Cell(playground::kColBlock, r) >> CELL_TYPE_SHIFT, ITEM_GEM);
  EXPECT_TRUE(Cell(playground::kColBlock, r) & CELL_BREAK);
  EXPECT_EQ(Cell(playground::kColKey, r), TILE_KEY_LOW);
  EXPECT_EQ(Cell(playground::kColDoor, r), CELL_WALL | TILE_DOOR_LOCKED);
  EXPECT_EQ(Cell(playground::kColExit, r), TILE_EXIT);
  EXPECT_EQ(Cell(playground::kColBullet, r - 1) >> CELL_TYPE_SHIFT, ITEM_HEART);
  EXPECT_TRUE(Cell(playground::kColBullet, r - 1) & CELL_BREAK);
  EXPECT_EQ(Cell(playground::kColBullet, r), CELL_ENEMY | (KIND_BULLET << CELL_TYPE_SHIFT));
  // Rows 0 through 4 above the door are wall, so the door cannot be passed over.
  for (int row = 0; row < r; ++row) EXPECT_TRUE(Cell(playground::kColDoor, row) & CELL_WALL) << row;
  // Index 5 * 40 + 30 is row 5, column 30 past the header: the checkpoint copy holds the grid too.
  EXPECT_EQ(checkpointMap[MAP_HEADER_INTS + 5 * 40 + 30], CELL_WALL | TILE_DOOR_LOCKED);
}

class PlaygroundFile : public MapFolderTest {};

TEST_F(PlaygroundFile, IsTheGrid) {
  ASSERT_TRUE(playground::Build());
  ASSERT_TRUE(MapSave(0));
  const Bytes made = ReadFile(dir / "dat" / "ch20.dat");
  // 68 bytes plus 4 bytes per cell of a 40 by 8 grid is 1348 bytes.
  ASSERT_EQ(made.size(), 68u + 4u * 40u * 8u);
  // With the variable set, the fixture is rewritten from the bytes just made and the comparison is
  // skipped.
  if (std::getenv("VELMORA_UPDATE_GOLDEN") != nullptr) {
    WriteFile(kFile, made);
    GTEST_SKIP() << "wrote " << kFile;
  }
  EXPECT_EQ(ReadFile(kFile), made) << kFile << " is not the grid: run with VELMORA_UPDATE_GOLDEN=1";
}

}  // namespace
