// Map files (a raw little-endian dump of the record's header and cells,
// followed by "EMAP") and the restart of a map at its start or a respawn.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "shell/save.h"
#include "shell/sound.h"

namespace {

constexpr int kRecordBytes = MAP_RECORD_INTS * 4;

// Room for the whole record and the end tag.
uint8_t fileBytes[kRecordBytes + 4];
int32_t loadBuffer[MAP_RECORD_INTS];

int32_t ReadLE32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}

void WriteLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

bool MapLoad(int index) {
  currentMapIndex = -1;
  if (index < 0 || index >= MAP_COUNT) return false;
  std::FILE* file = std::fopen(mapFileNames[index], "rb");
  if (file == nullptr) return false;

  // The whole record at most: a short file leaves the rest zero, bytes
  // beyond the record are ignored, and the end tag is never checked.
  std::memset(fileBytes, 0, sizeof fileBytes);
  size_t got = 0;
  while (got < static_cast<size_t>(kRecordBytes)) {
    const size_t n = std::fread(fileBytes + got, 1, kRecordBytes - got, file);
    if (n == 0) break;
    got += n;
  }
  std::fclose(file);
  for (int i = 0; i < MAP_RECORD_INTS; ++i) loadBuffer[i] = ReadLE32(fileBytes + 4 * i);

  // A size that is empty or would not fit the record is a damaged file: it
  // is turned away like a missing one, before anything in memory changes.
  const int64_t width = loadBuffer[MF_WIDTH];
  const int64_t height = loadBuffer[MF_HEIGHT];
  if (width < 1 || height < 1 || width * height > MAP_MAX_CELLS) return false;

  MapClearAll();
  std::memcpy(liveMap, loadBuffer, sizeof liveMap);
  std::memcpy(checkpointMap, liveMap, sizeof checkpointMap);
  std::memcpy(pristineMap, liveMap, sizeof pristineMap);
  currentMapIndex = index;
  return true;
}

bool MapSave(int index) {
  if (index < 0 || index >= MAP_COUNT) return false;
  const int64_t n = static_cast<int64_t>(liveMap[MF_WIDTH]) * liveMap[MF_HEIGHT] + MAP_HEADER_INTS;
  if (n <= 0 || n > MAP_RECORD_INTS) return false;
  for (int64_t i = 0; i < n; ++i) WriteLE32(fileBytes + 4 * i, static_cast<uint32_t>(liveMap[i]));
  WriteLE32(fileBytes + 4 * n, MAP_END_TAG);
  return FileWriteAll(mapFileNames[index], fileBytes, static_cast<int>(4 * n + 4)) > 0;
}

void MapRestartFromCheckpoint() {
  // The whole record, header included: the camera and the shake go back to
  // the values of the map file.
  std::memcpy(liveMap, checkpointMap, sizeof liveMap);
  FxClearAll();
  ObjRemoveEnemies();
  BossBarReset();
  MapSpawnObjects();
  // Starts the map's track unless it is already the current one.
  MusicPlay(liveMap[MF_STYLE] & 0xFF);
  if (liveMap[MF_WIDTH] < 12) hScrollLocked = 1;
  if (liveMap[MF_HEIGHT] < 9) vScrollLocked = 1;
}
