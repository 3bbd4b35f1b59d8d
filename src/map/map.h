// The map of the area being played: one fixed record of a small header and
// the cells, kept as the live map, the checkpoint copy and the pristine copy.
#pragma once

#include <cstdint>

enum : int {
  MAP_RECORD_INTS = 8192,
  MAP_HEADER_INTS = 16,
  MAP_MAX_CELLS = 8176,  // width x height never exceeds this
  MAP_CELL_PX = 64,
  MAP_COUNT = 60,
  MAP_FILE_FIRST = 20,  // map index i lives in dat/ch(20 + i).dat
};

// Header ints.
enum : int {
  MF_SPARE0 = 0,
  MF_STYLE = 1,  // bits 0-7 music track, bits 8-15 background theme
  MF_WIDTH = 2,
  MF_HEIGHT = 3,
  MF_START_X = 4,
  MF_START_Y = 5,
  MF_CAMERA_X = 6,
  MF_CAMERA_Y = 7,
  MF_KEY_COUNT = 8,  // + key kind 0..6
  MF_SHAKE_FRAMES = 15,
  MF_CURRENT_MAP = -1,  // MapGetField(-1): the loaded map's index
};

constexpr uint32_t MAP_END_TAG = 0x50414D45u;  // "EMAP" in file order

// Map cell bits.
enum : int32_t {
  CELL_TILE_MASK = 0xFFFF,
  CELL_WALL = 0x10000,
  CELL_DAMAGE = 0x20000,
  CELL_FAKE = 0x40000,
  CELL_TINTED = 0x80000,
  CELL_ENEMY = 0x100000,
  CELL_ITEM = 0x200000,
  CELL_BREAK = 0x400000,
  CELL_TYPE_SHIFT = 24,  // enemy kind or item type, a signed byte
};

// Tiles the game gives a meaning to; every other tile is scenery.
enum : int {
  TILE_EMPTY = 0,
  TILE_TORCH = 1,
  TILE_WARP_DOOR_OPEN = 3,
  TILE_WARP_DOOR_SHUT = 6,
  TILE_CHECKPOINT = 7,
  TILE_BREAKABLE_FIRST = 8,
  TILE_BREAKABLE_LAST = 55,
  TILE_KEY_LOW = 36,   // keys of kinds 0..3: tiles 36..39
  TILE_KEY_HIGH = 44,  // keys of kinds 4..6: tiles 44..46
  TILE_RUBBLE_OPEN_TOP = 47,
  TILE_DOOR_OPEN = 48,
  TILE_RUBBLE_WALL_LEFT = 49,
  TILE_RUBBLE = 50,
  TILE_RUBBLE_WALL_RIGHT = 51,
  TILE_DOOR_LOCKED = 56,  // doors of key kinds 0..6: tiles 56..62
  TILE_EXIT = 63,
};

extern int32_t liveMap[MAP_RECORD_INTS];
extern int32_t checkpointMap[MAP_RECORD_INTS];
extern int32_t pristineMap[MAP_RECORD_INTS];
extern uint8_t hScrollLocked;
extern uint8_t vScrollLocked;
extern int currentMapIndex;
extern const char* const mapFileNames[MAP_COUNT];

void MapClearAll();
void MapCreateEmpty(int width, int height);
// Loads map index 0..59 into all three copies. False (copies untouched) for
// an index outside 0..59, a file that cannot be opened, or a file whose
// width or height is below 1 or whose cells would not fit the record.
bool MapLoad(int index);
// Writes the live map to its file; false for an index outside 0..59, a size
// the record cannot hold, or a file that could not be written.
bool MapSave(int index);
// Map start and respawn: the live map from the checkpoint copy, effects and
// enemies cleared and spawned again, the map's music, the scroll locks.
void MapRestartFromCheckpoint();
void MapResetToPristine();
void MapTakeCheckpoint();
void MapSpawnObjects();

bool MapIsSolid(int x, int y);
int32_t MapCellAt(int x, int y);  // CELL_WALL outside the map
void MapSetCell(int x, int y, int32_t cell);
void MapRemoveItemForGood(int x, int y);

int32_t MapGetField(int index);
int MapSetField(int index, int32_t value);  // returns the index
void MapScrollCamera(int dx, int dy, int* outX, int* outY);

// Record index (16 + row * width + col) of the cell under the pixel, or -1
// when the pixel is outside the map or the cell would lie beyond the record.
int MapCellIndex(int x, int y);
