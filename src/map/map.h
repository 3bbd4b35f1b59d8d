// The map of the area being played: one fixed record of a small header and
// the cells, kept as the live map, the checkpoint copy and the pristine copy.
#pragma once

#include <cstdint>

constexpr int MAP_RECORD_INTS = 8192;
constexpr int MAP_HEADER_INTS = 16;
constexpr int MAP_MAX_CELLS = 8176;  // width x height never exceeds this
constexpr int MAP_CELL_PX = 64;
constexpr int MAP_COUNT = 60;
constexpr int MAP_FILE_FIRST = 20;  // map index i lives in dat/ch(20 + i).dat
// The two maps whose camera moves by itself: to the right, and upward.
constexpr int MAP_SCROLL_RIGHT = 53;
constexpr int MAP_SCROLL_UP = 55;

// Header ints.
constexpr int MF_SPARE0 = 0;
constexpr int MF_STYLE = 1;  // bits 0-7 music track, bits 8-15 background theme
constexpr int MF_WIDTH = 2;
constexpr int MF_HEIGHT = 3;
constexpr int MF_START_X = 4;
constexpr int MF_START_Y = 5;
constexpr int MF_CAMERA_X = 6;
constexpr int MF_CAMERA_Y = 7;
constexpr int MF_KEY_COUNT = 8;  // + key kind 0..6
constexpr int MF_SHAKE_FRAMES = 15;
constexpr int MF_CURRENT_MAP = -1;  // MapGetField(-1): the loaded map's index

constexpr uint32_t MAP_END_TAG = 0x50414D45u;  // "EMAP" in file order

// Map cell bits.
constexpr int32_t CELL_TILE_MASK = 0xFFFF;
constexpr int32_t CELL_WALL = 0x10000;
constexpr int32_t CELL_DAMAGE = 0x20000;
constexpr int32_t CELL_FAKE = 0x40000;
constexpr int32_t CELL_TINTED = 0x80000;
constexpr int32_t CELL_ENEMY = 0x100000;
constexpr int32_t CELL_ITEM = 0x200000;
constexpr int32_t CELL_BREAK = 0x400000;
constexpr int32_t CELL_TYPE_SHIFT = 24;  // enemy kind or item type, a signed byte

// Tiles the game gives a meaning to; every other tile is scenery.
constexpr int TILE_EMPTY = 0;
constexpr int TILE_TORCH = 1;
constexpr int TILE_WARP_DOOR_OPEN = 3;
constexpr int TILE_WARP_DOOR_SHUT = 6;
constexpr int TILE_CHECKPOINT = 7;
constexpr int TILE_BREAKABLE_FIRST = 8;
constexpr int TILE_BREAKABLE_LAST = 55;
constexpr int TILE_KEY_LOW = 36;   // keys of kinds 0..3: tiles 36..39
constexpr int TILE_KEY_HIGH = 44;  // keys of kinds 4..6: tiles 44..46
constexpr int TILE_RUBBLE_OPEN_TOP = 47;
constexpr int TILE_DOOR_OPEN = 48;
constexpr int TILE_RUBBLE_WALL_LEFT = 49;
constexpr int TILE_RUBBLE = 50;
constexpr int TILE_RUBBLE_WALL_RIGHT = 51;
constexpr int TILE_DOOR_LOCKED = 56;  // doors of key kinds 0..6: tiles 56..62
constexpr int TILE_EXIT = 63;

extern int32_t liveMap[MAP_RECORD_INTS];
extern int32_t checkpointMap[MAP_RECORD_INTS];
extern int32_t pristineMap[MAP_RECORD_INTS];
extern uint8_t hScrollLocked;
extern uint8_t vScrollLocked;
extern int currentMapIndex;
extern const char* const mapFileNames[MAP_COUNT];

void MapClearAll();
// The editor's new map: all three copies cleared, then the live map's size
// set. False, with nothing changed, for a size that could not be saved and
// loaded again: a width or height below 1, or more than MAP_MAX_CELLS cells.
bool MapCreateEmpty(int width, int height);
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
// The first y' >= y at which MapIsSolid(x, y') holds: what a walk down the
// column one pixel at a time finds, without taking every step. The map's
// outside is solid, so there always is one.
int MapFirstSolidBelow(int x, int y);
int32_t MapCellAt(int x, int y);  // CELL_WALL outside the map
void MapSetCell(int x, int y, int32_t cell);
void MapRemoveItemForGood(int x, int y);

int32_t MapGetField(int index);
int MapSetField(int index, int32_t value);  // returns the index
void MapScrollCamera(int dx, int dy, int* outX, int* outY);

// Record index (16 + row * width + col) of the cell under the pixel, or -1
// when the pixel is outside the map or the cell would lie beyond the record.
int MapCellIndex(int x, int y);
