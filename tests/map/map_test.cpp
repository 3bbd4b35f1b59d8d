// The map record: files, cell queries, the camera, checkpoints and the
// spawning of a map's objects.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "support/files.h"
#include "platform/kit.h"

using testmaps::Cell;
using testmaps::CommitCopies;
using testmaps::DrawsMadeBy;
using testmaps::MakeMap;

namespace {


// Writes v as four little-endian bytes starting at byte `at`, growing the vector first when it is
// too short. For example, PutLE(bytes, 8, 5) sets bytes[8] to 5 and bytes[9..11] to 0, which is
// the byte the save test later reads as the width.
void PutLE(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Header bytes of a map file with the given size and a few recognisable values.
std::vector<uint8_t> Header(int32_t width, int32_t height) {
  // The 64 bytes are the sixteen header ints and carry no cells and no end tag. Width sits at
  // offset 8 and height at offset 12, and the value 200 at offset 20 is what the cut-file test
  // reads back as MF_START_Y.
  std::vector<uint8_t> bytes(64, 0);
  PutLE(bytes, 4, 0x0103);
  PutLE(bytes, 8, static_cast<uint32_t>(width));
  PutLE(bytes, 12, static_cast<uint32_t>(height));
  PutLE(bytes, 16, 100);
  PutLE(bytes, 20, 200);
  return bytes;
}

// A small map with recognisable cells, loaded as map index 0.
void LoadKnownMap() {
  // The 6 x 5 map has 30 cells, each with its own value, so a refused load that touched any cell
  // would show. Saving and then loading makes the live, checkpoint and pristine copies equal,
  // because a load fills all three. The ASSERTs return only from this helper.
  MakeMap(6, 5, 0x0203);
  for (int i = 0; i < 30; ++i) liveMap[MAP_HEADER_INTS + i] = 0x1000 + i;
  ASSERT_TRUE(MapSave(0));
  ASSERT_TRUE(MapLoad(0));
}

class MapFileTest : public MapFolderTest {};

// A file is the 64-byte header, 4 bytes per cell, then the 4-byte tag, so 5 x 4 gives 68 + 80 =
// 148 bytes. Map index n is stored as dat/ch(20+n).dat, so index 3 becomes ch23.dat.
TEST_F(MapFileTest, SaveWritesHeaderCellsAndTagAndLoadsBack) {
  MakeMap(5, 4, 0x0102);
  liveMap[MF_SPARE0] = -7;
  liveMap[MF_START_X] = 96;
  liveMap[MF_START_Y] = 160;
  liveMap[MF_CAMERA_X] = 12;
  liveMap[MF_CAMERA_Y] = -3;
  liveMap[MF_KEY_COUNT + 6] = 2;
  liveMap[MF_SHAKE_FRAMES] = 9;
  // Every cell has its top bit set, so a slip in sign or byte order during save or load would
  // change the value read back.
  for (int i = 0; i < 20; ++i) liveMap[MAP_HEADER_INTS + i] = static_cast<int32_t>(0x80000000u | (i * 0x10101u));
  std::vector<int32_t> saved(liveMap, liveMap + MAP_RECORD_INTS);

  ASSERT_TRUE(MapSave(3));
  const std::vector<uint8_t> bytes = ReadFile("dat/ch23.dat");
  ASSERT_EQ(bytes.size(), 68u + 4u * 5u * 4u);
  EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "EMAP");
  // MF_SPARE0 is the first header int: -7 is stored as F9 FF FF FF.
  EXPECT_EQ(bytes[0], 0xF9);  // -7, little-endian
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(bytes[8], 5);
  EXPECT_EQ(bytes[12], 4);

  // Clearing everything first proves that the compared values came from the file and not from
  // memory left over.
  MapClearAll();
  ASSERT_TRUE(MapLoad(3));
  EXPECT_EQ(MapGetField(MF_CURRENT_MAP), 3);
  for (int i = 0; i < MAP_HEADER_INTS + 20; ++i) {
    ASSERT_EQ(liveMap[i], saved[i]) << "int " << i;
    ASSERT_EQ(checkpointMap[i], saved[i]) << "int " << i;
    ASSERT_EQ(pristineMap[i], saved[i]) << "int " << i;
  }
  // The tag lands in the int after the last cell.
  EXPECT_EQ(static_cast<uint32_t>(liveMap[MAP_HEADER_INTS + 20]), MAP_END_TAG);
}

// The file stops right after the header. The load still succeeds, zeroes every cell and the stray
// int 500, and clears hScrollLocked.
TEST_F(MapFileTest, FileCutAfterHeaderLoadsEmptyCells) {
  WriteFile("dat/ch20.dat", Header(4, 3));
  liveMap[500] = 77;
  hScrollLocked = 1;
  ASSERT_TRUE(MapLoad(0));
  EXPECT_EQ(MapGetField(MF_WIDTH), 4);
  EXPECT_EQ(MapGetField(MF_START_Y), 200);
  EXPECT_EQ(liveMap[500], 0);
  EXPECT_EQ(hScrollLocked, 0);
  for (int i = MAP_HEADER_INTS; i < MAP_RECORD_INTS; ++i) ASSERT_EQ(liveMap[i], 0);
}

TEST_F(MapFileTest, LargestMapLoadsAndBytesBeyondTheRecordAreIgnored) {
  // 16 x 511 is exactly MAP_MAX_CELLS; one more cell is refused in the cases below.
  std::vector<uint8_t> bytes = Header(16, 511);  // 8176 cells
  for (int i = 0; i < MAP_MAX_CELLS; ++i) PutLE(bytes, 64 + 4 * i, 0x100 + i);
  PutLE(bytes, 64 + 4 * MAP_MAX_CELLS, MAP_END_TAG);
  PutLE(bytes, 68 + 4 * MAP_MAX_CELLS, 0xDEADBEEF);  // junk after the tag
  // Index 59, file ch79.dat, is the highest index accepted, and it fails here only because the
  // file does not exist yet.
  EXPECT_FALSE(MapLoad(59)) << "no file yet";
  WriteFile("dat/ch79.dat", bytes);
  ASSERT_TRUE(MapLoad(59));
  EXPECT_EQ(MapGetField(MF_CURRENT_MAP), 59);
  EXPECT_EQ(liveMap[MAP_RECORD_INTS - 1], 0x100 + MAP_MAX_CELLS - 1);
  // Pixel (960, 32640) is column 15, row 510, which is cell 510 * 16 + 15 = 8175, the last int of
  // the record.
  EXPECT_EQ(MapCellAt(15 * 64, 510 * 64), 0x100 + MAP_MAX_CELLS - 1);
}

// One refused-load case. `what` names the case and the generated test, and `index` is the map to
// load. When writeFile is set, ch21.dat is first written from Header(width, height).
struct RefusedLoad {
  const char* what;
  int index;
  bool writeFile;
  int32_t width, height;
};

// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const RefusedLoad& c, std::ostream* os) { *os << c.what; }

class MapLoadRefusal : public MapFolderTest, public ::testing::WithParamInterface<RefusedLoad> {};

// A refused load sets the current map to -1 but leaves all three copies and the scroll lock
// exactly as the known map had them.
TEST_P(MapLoadRefusal, LeavesEveryCopyAsItWas) {
  const RefusedLoad& c = GetParam();
  LoadKnownMap();
  hScrollLocked = 1;
  const std::vector<int32_t> live(liveMap, liveMap + MAP_RECORD_INTS);
  if (c.writeFile) {
    std::vector<uint8_t> bytes = Header(c.width, c.height);
    // Only the "shorter than the size fields" case writes a file with both sizes 0. Its 6 bytes
    // end before the width at offset 8.
    if (c.width == 0 && c.height == 0) bytes.resize(6);  // cut inside the header
    WriteFile("dat/ch21.dat", bytes);
  }

  EXPECT_FALSE(MapLoad(c.index)) << c.what;
  EXPECT_EQ(MapGetField(MF_CURRENT_MAP), -1) << c.what;
  EXPECT_EQ(hScrollLocked, 1) << c.what;
  for (int i = 0; i < MAP_RECORD_INTS; ++i) {
    ASSERT_EQ(liveMap[i], live[i]) << c.what << " int " << i;
    ASSERT_EQ(checkpointMap[i], live[i]) << c.what << " int " << i;
    ASSERT_EQ(pristineMap[i], live[i]) << c.what << " int " << i;
  }
}

// The size checks must not rely on a 32-bit product. 65536 * 65536 is 2^32 and wraps to 0, and 3 *
// 0x55555556 wraps to 2, yet both must be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapLoadRefusal,
    ::testing::Values(RefusedLoad{"missing file", 1, false, 0, 0},
                      RefusedLoad{"index -1", -1, false, 0, 0},
                      RefusedLoad{"index 60", 60, false, 0, 0},
                      RefusedLoad{"width 0", 1, true, 0, 5},
                      RefusedLoad{"height 0", 1, true, 5, 0},
                      RefusedLoad{"negative size", 1, true, -4, -4},
                      RefusedLoad{"8177 cells", 1, true, 1, 8177},
                      RefusedLoad{"product wraps to 0", 1, true, 65536, 65536},
                      RefusedLoad{"product wraps to 2", 1, true, 3, 0x55555556},
                      RefusedLoad{"file shorter than the size fields", 1, true, 0, 0}),
    [](const ::testing::TestParamInfo<RefusedLoad>& info) {
      std::string name;
      // Replaces each character that is not a letter or digit with '_', so "index -1" becomes the
      // test name "index__1".
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Indices -1 and 60 fall outside 0..59, and 100 x 100 = 10000 cells exceeds the record, so none of
// these saves writes a file.
TEST_F(MapFileTest, SaveRefusesBadIndicesAndSizes) {
  MakeMap(4, 4);
  EXPECT_FALSE(MapSave(-1));
  EXPECT_FALSE(MapSave(60));
  liveMap[MF_WIDTH] = 100;  // more cells than the record holds
  liveMap[MF_HEIGHT] = 100;
  EXPECT_FALSE(MapSave(2));
  EXPECT_FALSE(std::filesystem::exists("dat/ch22.dat"));
  // Restores a valid size so that the last refusal can come only from the missing dat folder.
  ASSERT_TRUE(MapCreateEmpty(4, 4));
  std::filesystem::remove_all("dat");
  EXPECT_FALSE(MapSave(2)) << "the folder is gone";
}

// The editor's new map is always one that can be saved and loaded again.
TEST(MapCreateEmpty, ClearsAllCopiesOrRefusesASizeTheRecordCannotHold) {
  // The map, its start and one wall cell are committed to all copies, so the test can check that
  // each refusal leaves them alone.
  MakeMap(30, 20, 0x0305);
  liveMap[MF_START_X] = 99;
  Cell(3, 3) = CELL_WALL | 7;
  CommitCopies();
  hScrollLocked = 1;
  struct Case {
    int width, height;
  } const refused[] = {{9 * 32 + 2, 7 * 4 + 1}, {1, 8177}, {8177, 1}, {0, 5}, {5, 0}, {-4, -4}, {65536, 65536}};
  for (const Case& c : refused) {
    EXPECT_FALSE(MapCreateEmpty(c.width, c.height)) << c.width << " x " << c.height;
    EXPECT_EQ(liveMap[MF_WIDTH], 30);
    EXPECT_EQ(liveMap[MF_START_X], 99);
    EXPECT_EQ(Cell(3, 3), CELL_WALL | 7);
    EXPECT_EQ(hScrollLocked, 1);
  }
  ASSERT_TRUE(MapCreateEmpty(9 * 32 + 2, 7 * 3 + 1));  // 290 x 22: 6380 cells
  // One column of 8176 rows exactly fills the record.
  ASSERT_TRUE(MapCreateEmpty(1, 8176));
  ASSERT_TRUE(MapCreateEmpty(11, 8));
  EXPECT_EQ(liveMap[MF_WIDTH], 11);
  EXPECT_EQ(liveMap[MF_HEIGHT], 8);
  EXPECT_EQ(hScrollLocked, 0);
  // A new map keeps only its width and height. Every other int in all three copies, start and
  // camera included, is 0.
  for (int i = 0; i < MAP_RECORD_INTS; ++i) {
    if (i == MF_WIDTH || i == MF_HEIGHT) continue;
    ASSERT_EQ(liveMap[i], 0) << i;
    ASSERT_EQ(checkpointMap[i], 0) << i;
    ASSERT_EQ(pristineMap[i], 0) << i;
  }
}

// --- cell queries ---------------------------------------------------------

struct CellCase {
  // A pixel to query, with the expected solidity and the expected cell value there.
  int x, y;
  bool solid;
  int32_t cell;
};

// A pixel maps to its cell by integer division by 64, which truncates toward zero, so pixels -1
// and -63 still fall in column 0 while -64 falls outside. Outside the map, a query reads bare
// CELL_WALL and is solid. Inside, only a cell with CELL_WALL is solid, whether or not CELL_FAKE is
// also set.
TEST(MapCells, QueriesByPixelOnA20By10Map) {
  MakeMap(20, 10);
  testmaps::ResetTables();
  Cell(0, 0) = 5;                         // not a wall
  Cell(19, 9) = CELL_WALL | 7;            // the last cell
  Cell(3, 2) = CELL_WALL | CELL_FAKE | 9;
  const CellCase cases[] = {
      {-1, 10, false, 5},                // pixel -1 still lies in column 0
      {-63, -63, false, 5},
      {-64, 10, true, CELL_WALL},        // outside: solid
      {10, -64, true, CELL_WALL},
      {20 * 64, 10, true, CELL_WALL},    // column = width
      {10, 10 * 64, true, CELL_WALL},    // row = height
      {20 * 64 - 1, 10 * 64 - 1, true, CELL_WALL | 7},
      {3 * 64 + 5, 2 * 64 + 63, true, CELL_WALL | CELL_FAKE | 9},
      {64, 64, false, 0},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(MapIsSolid(c.x, c.y), c.solid) << c.x << "," << c.y;
    EXPECT_EQ(MapCellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
  }

  const std::vector<int32_t> before(liveMap, liveMap + MAP_RECORD_INTS);
  // Writes at outside pixels, column 1 << 30 included, must leave the record untouched.
  const int outside[][2] = {{-64, 10}, {20 * 64, 10}, {10, 10 * 64}, {10, -64}, {1 << 30, 0}};
  for (const auto& p : outside) MapSetCell(p[0], p[1], 0x1234);
  for (int i = 0; i < MAP_RECORD_INTS; ++i) ASSERT_EQ(liveMap[i], before[i]) << i;
  // Pixel (-1, 130) is column 0, row 2, by the same truncation.
  MapSetCell(-1, 130, 0x55);
  EXPECT_EQ(Cell(0, 2), 0x55);
}

// Once the size fields claim more cells than the record holds, cells past its end read as wall,
// and writes and removals there do nothing. Cells still inside the record keep the claimed width:
// (7, 8) is int 8 * 1000 + 7 past the header.
TEST(MapCells, SizesBeyondTheRecordNeverReachOutsideIt) {
  MakeMap(4, 4);
  MapSetField(MF_WIDTH, 1000);  // set by hand: 1000 x 1000 cells
  MapSetField(MF_HEIGHT, 1000);
  EXPECT_EQ(MapCellIndex(999 * 64, 999 * 64), -1);
  EXPECT_EQ(MapCellAt(999 * 64, 999 * 64), CELL_WALL);
  EXPECT_TRUE(MapIsSolid(999 * 64, 999 * 64));
  MapSetCell(999 * 64, 999 * 64, 1);
  MapRemoveItemForGood(999 * 64, 999 * 64);
  EXPECT_EQ(MapCellIndex(7 * 64, 8 * 64), MAP_HEADER_INTS + 8 * 1000 + 7);
  // With both sizes at INT_MAX, index arithmetic must not overflow into a valid slot.
  MapSetField(MF_WIDTH, 0x7FFFFFFF);
  MapSetField(MF_HEIGHT, 0x7FFFFFFF);
  EXPECT_EQ(MapCellAt(0x7FFFFFFF, 0x7FFFFFFF), CELL_WALL);
  testmaps::ResetTables();
  MapSpawnObjects();  // must neither hang nor read beyond the record
}

// MapSetField returns the index it was given and writes only header ints 0..15. Field -1 reads
// currentMapIndex, and any other field outside the header reads 0.
TEST(MapCells, HeaderFields) {
  MakeMap(3, 3);
  currentMapIndex = 17;
  EXPECT_EQ(MapSetField(15, 30), 15);
  EXPECT_EQ(MapGetField(15), 30);
  EXPECT_EQ(MapGetField(-1), 17);
  EXPECT_EQ(MapSetField(16, 5), 16) << "not a header int: nothing written";
  EXPECT_EQ(liveMap[16], 0);
  EXPECT_EQ(MapGetField(99), 0);
}

TEST(MapCells, RemoveItemForGoodClearsCheckpointAndPristineOnly) {
  MakeMap(6, 6);
  // An item cell with 3 in its top byte; removing it for good should leave only the breakable wall
  // bits.
  const int32_t cell = static_cast<int32_t>((3u << 24) | CELL_ITEM | CELL_BREAK | CELL_WALL | 12);
  Cell(2, 3) = cell;
  CommitCopies();
  pristineMap[MAP_HEADER_INTS + 3 * 6 + 2] = 0x999;  // replaced by the checkpoint's value
  // Pixel (138, 232) lies in cell (2, 3). The checkpoint value, with the item flag and top byte
  // removed, is written to both the checkpoint and the pristine copies, overwriting 0x999, while
  // the live cell stays as it was.
  MapRemoveItemForGood(2 * 64 + 10, 3 * 64 + 40);
  const int k = MAP_HEADER_INTS + 3 * 6 + 2;
  EXPECT_EQ(checkpointMap[k], CELL_BREAK | CELL_WALL | 12);
  EXPECT_EQ(pristineMap[k], CELL_BREAK | CELL_WALL | 12);
  EXPECT_EQ(liveMap[k], cell);
  MapRemoveItemForGood(-64, 0);  // outside: nothing
}

// --- camera ---------------------------------------------------------------

struct CameraCase {
  // Map size, scroll locks, starting camera and scroll step, and the camera expected afterwards.
  const char* what;
  int width, height;
  bool hLock, vLock;
  int startX, startY, dx, dy;
  int wantX, wantY;
};

// Unlocked, the camera is clamped to 0..width*64-640 across and 0..height*64-480 down, so 1900 +
// 50 stops at 2560 - 640 = 1920. On a map narrower than the screen, the negative maximum wins: 9
// wide gives 576 - 640 = -64 from any start. The locked 11 x 8 case lands on (32, 0) whether it
// scrolls forward or back. The huge case sums past INT_MAX yet still clamps to 1920 and 0.
TEST(MapCamera, ScrollsAndClamps) {
  const CameraCase cases[] = {
      {"free move", 40, 30, false, false, 100, 100, 5, -7, 105, 93},
      {"left and top", 40, 30, false, false, 3, 3, -10, -10, 0, 0},
      {"right and bottom", 40, 30, false, false, 1900, 1400, 50, 50, 1920, 1440},
      {"11x8 locked", 11, 8, true, true, 0, 0, 500, 300, 32, 0},
      {"11x8 locked, scrolling back", 11, 8, true, true, 32, 0, -900, -900, 32, 0},
      {"11x8 in the editor", 11, 8, false, false, 0, 0, 500, 0, 64, 0},
      {"11x8 in the editor, back", 11, 8, false, false, 64, 0, -500, 0, 0, 0},
      {"10 wide", 10, 20, true, false, 0, 0, 50, 0, 0, 0},
      {"9 wide", 9, 20, true, false, 0, 0, 0, 0, -64, 0},
      {"9 wide unlocked", 9, 20, false, false, 200, 0, 5, 0, -64, 0},
      {"7 high", 20, 7, false, true, 0, 0, 0, 40, 0, -32},
      {"huge scroll", 40, 30, false, false, 0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFF0, -0x7FFFFFF0, 1920, 0},
  };
  for (const CameraCase& c : cases) {
    MakeMap(c.width, c.height);
    hScrollLocked = c.hLock;
    vScrollLocked = c.vLock;
    liveMap[MF_CAMERA_X] = c.startX;
    liveMap[MF_CAMERA_Y] = c.startY;
    // Preset to a value no case expects, so the test sees both outputs being written.
    int x = 12345, y = 12345;
    MapScrollCamera(c.dx, c.dy, &x, &y);
    EXPECT_EQ(x, c.wantX) << c.what;
    EXPECT_EQ(y, c.wantY) << c.what;
    EXPECT_EQ(MapGetField(MF_CAMERA_X), c.wantX) << c.what;
    EXPECT_EQ(MapGetField(MF_CAMERA_Y), c.wantY) << c.what;
  }
}

// --- restarts and checkpoints ---------------------------------------------

class MapRestartTest : public MapFolderTest {};

// Map of 14 x 10: a key of kind 2 at (2, 1), its door at (4, 1), a breakable
// block at (6, 1) and a walker at (8, 1).
void MakeKeyMap() {
  // The camera and shake values are set before CommitCopies, so they are what a restart brings
  // back.
  MakeMap(14, 10);
  liveMap[MF_CAMERA_X] = 64;
  liveMap[MF_CAMERA_Y] = 16;
  liveMap[MF_SHAKE_FRAMES] = 5;
  Cell(2, 1) = TILE_KEY_LOW + 2;
  Cell(4, 1) = CELL_WALL | (TILE_DOOR_LOCKED + 2);
  Cell(6, 1) = CELL_WALL | CELL_BREAK | 20;
  Cell(8, 1) = static_cast<int32_t>((static_cast<uint32_t>(KIND_WALKER) << 24) | CELL_ENEMY);
  CommitCopies();
}

// Plays out progress in the live copy only: the key is taken and counted, the door turns into a
// bare open tile, the block breaks, the camera moves and the shake ends.
void TakeKeyOpenDoorBreakBlock() {
  MapSetCell(2 * 64, 64, TILE_EMPTY);
  MapSetField(MF_KEY_COUNT + 2, 1);
  MapSetCell(4 * 64, 64, TILE_DOOR_OPEN);
  MapSetCell(6 * 64, 64, TILE_EMPTY);
  MapSetField(MF_CAMERA_X, 300);
  MapSetField(MF_SHAKE_FRAMES, 0);
}

// With no checkpoint taken, restarting restores the committed state, which undoes every change.
TEST_F(MapRestartTest, RespawnWithoutCheckpointBringsKeyAndDoorBack) {
  MakeKeyMap();
  TakeKeyOpenDoorBreakBlock();
  MapRestartFromCheckpoint();
  EXPECT_EQ(MapCellAt(2 * 64, 64), TILE_KEY_LOW + 2);
  EXPECT_EQ(MapGetField(MF_KEY_COUNT + 2), 0);
  EXPECT_EQ(MapCellAt(4 * 64, 64), CELL_WALL | (TILE_DOOR_LOCKED + 2));
  EXPECT_EQ(MapCellAt(6 * 64, 64), CELL_WALL | CELL_BREAK | 20);
  EXPECT_EQ(MapGetField(MF_CAMERA_X), 64) << "camera back to the file's";
  EXPECT_EQ(MapGetField(MF_SHAKE_FRAMES), 5);
}

// The checkpoint keeps taken keys, counts and opened doors, but the restart still restores broken
// blocks. Resetting to pristine brings the key back in the checkpoint copy as well as the live
// one.
TEST_F(MapRestartTest, CheckpointKeepsTakenKeysAndOpenedDoorsOnly) {
  MakeKeyMap();
  TakeKeyOpenDoorBreakBlock();
  MapTakeCheckpoint();
  MapRestartFromCheckpoint();
  EXPECT_EQ(MapCellAt(2 * 64, 64), TILE_EMPTY);
  EXPECT_EQ(MapGetField(MF_KEY_COUNT + 2), 1);
  EXPECT_EQ(MapCellAt(4 * 64, 64), TILE_DOOR_OPEN) << "bare tile, no wall";
  EXPECT_EQ(MapCellAt(6 * 64, 64), CELL_WALL | CELL_BREAK | 20) << "broken blocks come back";
  // The pristine copy still has everything, for an area retry.
  MapResetToPristine();
  EXPECT_EQ(MapCellAt(2 * 64, 64), TILE_KEY_LOW + 2);
  EXPECT_EQ(checkpointMap[MAP_HEADER_INTS + 14 + 2], TILE_KEY_LOW + 2);
  EXPECT_EQ(MapGetField(MF_KEY_COUNT + 2), 0);
}

// A restart keeps the player slot, removes the other objects, respawns the walker from its cell at
// the cell centre, clears the boss pips, phase and tag, and sets the scroll locks from the map
// size.
TEST_F(MapRestartTest, RestartRespawnsObjectsAndClearsEffectsAndBossBar) {
  MakeKeyMap();
  ObjClearAll();
  playerSlot = ObjAlloc();
  ObjectTable[OC_KIND][playerSlot] = OBJ_PLAYER;
  ObjSpawn(10, 10, KIND_LOBBER);
  ObjSpawn(10, 10, KIND_ARM_BOSS);
  bossPhase = 2;
  FxSpawnBossTag();
  MapRestartFromCheckpoint();
  EXPECT_EQ(ObjectTable[OC_KIND][playerSlot], OBJ_PLAYER);
  EXPECT_EQ(ObjFindKind(OBJ_ENEMY + KIND_LOBBER), -1);
  EXPECT_EQ(ObjFindKind(OBJ_ENEMY + KIND_ARM_BOSS), -1);
  const int walker = ObjFindKind(OBJ_ENEMY + KIND_WALKER);
  ASSERT_GE(walker, 0);
  EXPECT_EQ(ObjectTable[OC_X][walker], 8 * 64 + 32);
  EXPECT_EQ(ObjectTable[OC_Y][walker], 64 + 32);
  EXPECT_EQ(bossPips, 0);
  EXPECT_EQ(bossPipsMax, 0);
  EXPECT_EQ(bossPhase, 0);
  EXPECT_EQ(testmaps::CountEffects(FX_BOSS_TAG), 0);
  EXPECT_EQ(hScrollLocked, 0) << "14 wide";
  EXPECT_EQ(vScrollLocked, 0) << "10 high";
}

// An 11 x 8 map locks both axes on restart, so a scroll of 400 still leaves the camera at (32, 0).
TEST_F(MapRestartTest, SmallMapsLockTheirScrollUntilCleared) {
  MakeMap(11, 8);
  CommitCopies();
  MapRestartFromCheckpoint();
  EXPECT_EQ(hScrollLocked, 1);
  EXPECT_EQ(vScrollLocked, 1);
  int x, y;
  MapScrollCamera(400, 400, &x, &y);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 0);
  MakeMap(40, 40);  // clears the locks
  CommitCopies();
  MapRestartFromCheckpoint();
  EXPECT_EQ(hScrollLocked, 0);
  EXPECT_EQ(vScrollLocked, 0);
}

// --- spawning -------------------------------------------------------------

int32_t EnemyCell(int kindByte) {
  // Places the low 8 bits of kindByte in the cell's top byte and adds CELL_ENEMY.
  return static_cast<int32_t>((static_cast<uint32_t>(kindByte & 0xFF) << 24) | CELL_ENEMY);
}

// Cells are scanned row by row, so (3, 0) fills the first object slot, 4, before (1, 1). Kinds -5,
// 50 and 0 are refused, and the vent lacks the enemy flag, so slot 7 stays empty after the three
// accepted enemies.
TEST(MapSpawn, SpawnsRowMajorAndRefusesUnknownKinds) {
  MakeMap(6, 4);
  testmaps::ResetTables();
  Cell(3, 0) = EnemyCell(KIND_LOBBER);
  Cell(0, 1) = EnemyCell(0xFB);  // -5 as a signed byte
  Cell(1, 1) = EnemyCell(KIND_WALKER);
  Cell(2, 2) = EnemyCell(50);
  Cell(4, 2) = EnemyCell(0);
  Cell(5, 3) = static_cast<int32_t>((static_cast<uint32_t>(KIND_VENT) << 24) | CELL_ITEM);  // no enemy flag
  Cell(0, 3) = EnemyCell(KIND_RING_BOSS);
  EXPECT_EQ(DrawsMadeBy(MapSpawnObjects), 0) << "theme 0 draws nothing";
  EXPECT_EQ(ObjectTable[OC_KIND][4], OBJ_ENEMY + KIND_LOBBER);
  EXPECT_EQ(ObjectTable[OC_X][4], 3 * 64 + 32);
  EXPECT_EQ(ObjectTable[OC_Y][4], 32);
  EXPECT_EQ(ObjectTable[OC_KIND][5], OBJ_ENEMY + KIND_WALKER);
  EXPECT_EQ(ObjectTable[OC_X][5], 96);
  EXPECT_EQ(ObjectTable[OC_Y][5], 96);
  EXPECT_EQ(ObjectTable[OC_KIND][6], OBJ_ENEMY + KIND_RING_BOSS);
  EXPECT_EQ(ObjectTable[OC_KIND][7], 0);
}

// Theme 1 spreads 32 drifts over the screen at the camera, x in 320..960 and y in 64..544. Each
// drift draws two position numbers, plus four more when it gets an effect slot.
TEST(MapSpawn, ThemeOneDrawsTwoNumbersPerDriftBesidesTheDriftsOwn) {
  MakeMap(20, 10, 0x0100);
  liveMap[MF_CAMERA_X] = 320;
  liveMap[MF_CAMERA_Y] = 64;
  testmaps::ResetTables();
  // Each drift with room draws angle, scale, rotation and spin.
  EXPECT_EQ(DrawsMadeBy(MapSpawnObjects), 32 * (2 + 4));
  EXPECT_EQ(testmaps::CountEffects(FX_DRIFT), 32);
  for (int s = 0; s < FX_SLOTS; ++s) {
    if (EffectPool[EC_KIND][s] != FX_DRIFT) continue;
    EXPECT_GE(EffectPool[EC_X][s], 320);
    EXPECT_LE(EffectPool[EC_X][s], 960);
    EXPECT_GE(EffectPool[EC_Y][s], 64);
    EXPECT_LE(EffectPool[EC_Y][s], 544);
    EXPECT_EQ(EffectPool[EC_GRAPHIC][s], 0x8050);
  }
  // y is drawn before x: the first drift sits at (camera + second, camera + first).
  KitSeedRandom(99);
  const int a = KitRandom(480);
  const int b = KitRandom(640);
  testmaps::ResetTables();
  KitSeedRandom(99);
  MapSpawnObjects();
  EXPECT_EQ(EffectPool[EC_X][FX_FIRST_SLOT], 320 + b);
  EXPECT_EQ(EffectPool[EC_Y][FX_FIRST_SLOT], 64 + a);

  // With a full pool only the angle of each drift is drawn.
  testmaps::FillEffectPool();
  EXPECT_EQ(DrawsMadeBy(MapSpawnObjects), 32 * (2 + 1));
}

// The first solid point down a column is what the pixel walk finds: on
// maps of many shapes (sizes past the record's end included), with solid
// boxes of every size and placement, from points above, inside and below
// the map.
TEST(MapCells, FirstSolidBelowIsThePixelWalk) {
  // A linear congruential generator; next(n) takes bits 8 and up modulo n, so each run of the test
  // gives the same maps.
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  for (int round = 0; round < 60; ++round) {
    ObjClearAll();
    const int width = 1 + next(12);
    // Every tenth map is 900 rows high, so its claimed cells can run past the record; cells are
    // filled only while their index stays below MAP_MAX_CELLS.
    const int height = round % 10 == 9 ? 900 : 1 + next(12);  // some beyond the record
    MakeMap(width, height);
    for (int r = 0; r < height && r * width < MAP_MAX_CELLS; ++r) {
      for (int c = 0; c < width; ++c) {
        const int pick = next(6);
        if (r * width + c < MAP_MAX_CELLS) {
          // One cell in six is a wall, one in six is fake without the wall bit (and so not solid),
          // and the rest are empty.
          Cell(c, r) = pick == 0 ? CELL_WALL | 2 : (pick == 1 ? CELL_FAKE | 3 : 0);
        }
      }
    }
    // Up to four falling blocks with random boxes, some partly outside the map, so the search must
    // agree with MapIsSolid wherever objects count.
    for (int i = next(5); i > 0; --i) {
      const int s = ObjSpawn(next(width * 64 + 64) - 32, next(height * 64 + 64) - 32, KIND_FALLING_BLOCK);
      ObjectTable[OC_BOX_W][s] = next(80);
      ObjectTable[OC_BOX_H][s] = next(200);
    }
    const int s = ObjSpawn(40, 40, KIND_TURRET_UP);
    ObjectTable[OC_FLAGS][s] = 0;  // not solid: its box counts for nothing
    for (int i = 0; i < 40; ++i) {
      // Sample points reach 100 px beyond each side, and 150 px above and below the map.
      const int x = next(width * 64 + 200) - 100;
      const int y = next(height * 64 + 300) - 150;
      int walk = y;
      while (!MapIsSolid(x, walk)) ++walk;
      ASSERT_EQ(MapFirstSolidBelow(x, y), walk) << "round " << round << " at " << x << "," << y;
    }
  }
}

}  // namespace
