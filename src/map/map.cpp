// The map record in play: cell queries, header access, the camera, the
// checkpoint copy and the spawning of the map's objects.
#include "map/map.h"

#include <cstdint>
#include <cstring>

#include "actors/effects.h"
#include "actors/objects.h"
#include "platform/kit.h"

int32_t liveMap[MAP_RECORD_INTS];
int32_t checkpointMap[MAP_RECORD_INTS];
int32_t pristineMap[MAP_RECORD_INTS];
uint8_t hScrollLocked;
uint8_t vScrollLocked;
int currentMapIndex = -1;

const char* const mapFileNames[MAP_COUNT] = {
    "dat/ch20.dat", "dat/ch21.dat", "dat/ch22.dat", "dat/ch23.dat", "dat/ch24.dat",
    "dat/ch25.dat", "dat/ch26.dat", "dat/ch27.dat", "dat/ch28.dat", "dat/ch29.dat",
    "dat/ch30.dat", "dat/ch31.dat", "dat/ch32.dat", "dat/ch33.dat", "dat/ch34.dat",
    "dat/ch35.dat", "dat/ch36.dat", "dat/ch37.dat", "dat/ch38.dat", "dat/ch39.dat",
    "dat/ch40.dat", "dat/ch41.dat", "dat/ch42.dat", "dat/ch43.dat", "dat/ch44.dat",
    "dat/ch45.dat", "dat/ch46.dat", "dat/ch47.dat", "dat/ch48.dat", "dat/ch49.dat",
    "dat/ch50.dat", "dat/ch51.dat", "dat/ch52.dat", "dat/ch53.dat", "dat/ch54.dat",
    "dat/ch55.dat", "dat/ch56.dat", "dat/ch57.dat", "dat/ch58.dat", "dat/ch59.dat",
    "dat/ch60.dat", "dat/ch61.dat", "dat/ch62.dat", "dat/ch63.dat", "dat/ch64.dat",
    "dat/ch65.dat", "dat/ch66.dat", "dat/ch67.dat", "dat/ch68.dat", "dat/ch69.dat",
    "dat/ch70.dat", "dat/ch71.dat", "dat/ch72.dat", "dat/ch73.dat", "dat/ch74.dat",
    "dat/ch75.dat", "dat/ch76.dat", "dat/ch77.dat", "dat/ch78.dat", "dat/ch79.dat",
};

namespace {

bool IsKeyOrLockedDoor(int tile) {
  return (tile >= TILE_DOOR_LOCKED && tile <= TILE_DOOR_LOCKED + 6) ||
         (tile >= TILE_KEY_LOW && tile <= TILE_KEY_LOW + 3) ||
         (tile >= TILE_KEY_HIGH && tile <= TILE_KEY_HIGH + 2);
}

}  // namespace

int MapCellIndex(int x, int y) {
  // Division truncates toward zero: pixels -63..-1 still lie in cell 0.
  const int64_t col = x / MAP_CELL_PX;
  const int64_t row = y / MAP_CELL_PX;
  const int64_t width = liveMap[MF_WIDTH];
  const int64_t height = liveMap[MF_HEIGHT];
  if (col < 0 || row < 0 || col >= width || row >= height) return -1;
  // A width and height set by hand may describe more cells than the record
  // holds; those cells count as outside.
  const int64_t index = MAP_HEADER_INTS + row * width + col;
  if (index >= MAP_RECORD_INTS) return -1;
  return static_cast<int>(index);
}

void MapClearAll() {
  std::memset(liveMap, 0, sizeof liveMap);
  std::memset(checkpointMap, 0, sizeof checkpointMap);
  std::memset(pristineMap, 0, sizeof pristineMap);
  hScrollLocked = 0;
  vScrollLocked = 0;
}

bool MapCreateEmpty(int width, int height) {
  if (width < 1 || height < 1 || static_cast<int64_t>(width) * height > MAP_MAX_CELLS) return false;
  MapClearAll();
  liveMap[MF_WIDTH] = width;
  liveMap[MF_HEIGHT] = height;
  return true;
}

void MapResetToPristine() {
  std::memcpy(liveMap, pristineMap, sizeof liveMap);
  std::memcpy(checkpointMap, pristineMap, sizeof checkpointMap);
}

void MapTakeCheckpoint() {
  // Keys taken and doors opened since the last checkpoint stay so from now
  // on; nothing else (broken blocks, defeated enemies) is committed.
  for (int i = MAP_HEADER_INTS; i < MAP_RECORD_INTS; ++i) {
    const int a = liveMap[i] & CELL_TILE_MASK;
    const int b = checkpointMap[i] & CELL_TILE_MASK;
    if ((a == TILE_EMPTY || a == TILE_DOOR_OPEN) && IsKeyOrLockedDoor(b)) checkpointMap[i] = a;
  }
  for (int k = 0; k < 7; ++k) checkpointMap[MF_KEY_COUNT + k] = liveMap[MF_KEY_COUNT + k];
}

void MapSpawnObjects() {
  const int32_t width = liveMap[MF_WIDTH];
  const int32_t height = liveMap[MF_HEIGHT];
  const int32_t camX = liveMap[MF_CAMERA_X];
  const int32_t camY = liveMap[MF_CAMERA_Y];
  if (width >= 1 && height >= 1) {
    for (int64_t row = 0; row < height; ++row) {
      const int64_t rowStart = MAP_HEADER_INTS + row * width;
      if (rowStart >= MAP_RECORD_INTS) break;
      for (int64_t col = 0; col < width; ++col) {
        const int64_t index = rowStart + col;
        if (index >= MAP_RECORD_INTS) break;
        const int32_t cell = liveMap[index];
        if ((cell & CELL_ENEMY) == 0) continue;
        // The type byte is signed; ObjSpawn refuses anything but 1..49, and
        // a full table simply leaves the object out.
        const int kind = static_cast<int8_t>(static_cast<uint32_t>(cell) >> CELL_TYPE_SHIFT);
        ObjSpawn(static_cast<int>(col * MAP_CELL_PX + 32), static_cast<int>(row * MAP_CELL_PX + 32),
                 kind);
      }
    }
  }
  if (((liveMap[MF_STYLE] & 0xFF00) >> 8) == 1) {
    for (int i = 0; i < 32; ++i) {
      const int a = KitRandom(480);
      const int b = KitRandom(640);
      FxSpawnDrift(static_cast<int>(static_cast<uint32_t>(camX) + static_cast<uint32_t>(b)),
                   static_cast<int>(static_cast<uint32_t>(camY) + static_cast<uint32_t>(a)),
                   0x8050, 1);
    }
  }
}

bool MapIsSolid(int x, int y) {
  const int index = MapCellIndex(x, y);
  if (index < 0) return true;
  // The wall cell is one look, the solid objects a scan of every slot;
  // neither test changes anything, so the cheap one goes first.
  if ((liveMap[index] & CELL_WALL) != 0) return true;
  return ObjSolidAt(x, y);
}

int MapFirstSolidBelow(int x, int y) {
  // Walls and the outside change only from one row of cells to the next;
  // solid boxes are open intervals of the column. The first solid point is
  // the nearer of the two.
  int p = y;
  for (;;) {
    const int index = MapCellIndex(x, p);
    if (index < 0 || (liveMap[index] & CELL_WALL) != 0) break;
    // Row 0 spans pixels -63..63; every other row 64 pixels from row * 64.
    // Below the last row the map's outside begins, so this ends.
    p = p < 0 ? MAP_CELL_PX : (p / MAP_CELL_PX + 1) * MAP_CELL_PX;
  }
  const int64_t box = ObjSolidAtOrBelow(x, y);
  return box < p ? static_cast<int>(box) : p;
}

int32_t MapCellAt(int x, int y) {
  const int index = MapCellIndex(x, y);
  return index < 0 ? CELL_WALL : liveMap[index];
}

void MapSetCell(int x, int y, int32_t cell) {
  const int index = MapCellIndex(x, y);
  if (index >= 0) liveMap[index] = cell;
}

void MapRemoveItemForGood(int x, int y) {
  const int index = MapCellIndex(x, y);
  if (index < 0) return;
  // Clears CELL_ITEM and the type byte; the tile and the other flags stay.
  checkpointMap[index] &= 0xDFFFFF;
  pristineMap[index] = checkpointMap[index];
}

int32_t MapGetField(int index) {
  if (index == MF_CURRENT_MAP) return currentMapIndex;
  if (index < 0 || index >= MAP_HEADER_INTS) return 0;
  return liveMap[index];
}

int MapSetField(int index, int32_t value) {
  if (index >= 0 && index < MAP_HEADER_INTS) liveMap[index] = value;
  return index;
}

void MapScrollCamera(int dx, int dy, int* outX, int* outY) {
  const int64_t width = liveMap[MF_WIDTH];
  const int64_t height = liveMap[MF_HEIGHT];
  int64_t x = hScrollLocked ? 32 : static_cast<int64_t>(liveMap[MF_CAMERA_X]) + dx;
  int64_t y = vScrollLocked ? 0 : static_cast<int64_t>(liveMap[MF_CAMERA_Y]) + dy;
  // The lower bound first, so that on a map smaller than the screen the
  // upper bound wins and the map sits off the screen's left or top edge.
  if (x < 0) x = 0;
  if (x > width * MAP_CELL_PX - 640) x = width * MAP_CELL_PX - 640;
  if (y < 0) y = 0;
  if (y > height * MAP_CELL_PX - 480) y = height * MAP_CELL_PX - 480;
  liveMap[MF_CAMERA_X] = static_cast<int32_t>(x);
  liveMap[MF_CAMERA_Y] = static_cast<int32_t>(y);
  if (outX != nullptr) *outX = liveMap[MF_CAMERA_X];
  if (outY != nullptr) *outY = liveMap[MF_CAMERA_Y];
}
