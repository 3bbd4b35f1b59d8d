// Small maps built in memory, a scratch game folder, and counting the
// generator outputs a call consumes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "platform/kit.h"
#include "support/headless_fixture.h"

namespace testmaps {

// A cleared width x height map in the live record, with the checkpoint and
// pristine copies equal to it.
inline void MakeMap(int width, int height, int style = 0) {
  MapClearAll();
  liveMap[MF_WIDTH] = width;
  liveMap[MF_HEIGHT] = height;
  liveMap[MF_STYLE] = style;
}

inline int32_t& Cell(int col, int row) { return liveMap[MAP_HEADER_INTS + row * liveMap[MF_WIDTH] + col]; }

inline void CommitCopies() {
  std::memcpy(checkpointMap, liveMap, sizeof liveMap);
  std::memcpy(pristineMap, liveMap, sizeof liveMap);
}

inline void ResetTables() {
  ObjClearAll();
  FxClearAll();
  BossBarReset();
  playerSlot = -1;
}

inline int CountEffects(int kind) {
  int n = 0;
  for (int s = 0; s < FX_SLOTS; ++s) n += EffectPool[EC_KIND][s] == kind;
  return n;
}

// Runs fn after seeding the generator and tells how many outputs it took:
// the generator's next output is compared with that of a fresh one advanced
// by n, for n from 0 up.
inline int DrawsMadeBy(const std::function<void()>& fn, uint32_t seed = 37564) {
  KitSeedRandom(seed);
  fn();
  const int next1 = KitRandom(0x7FFFFFFE);
  const int next2 = KitRandom(0x7FFFFFFE);
  for (int n = 0; n < 5000; ++n) {
    KitSeedRandom(seed);
    for (int i = 0; i < n; ++i) KitRandom(0);
    const int a = KitRandom(0x7FFFFFFE);
    const int b = KitRandom(0x7FFFFFFE);
    if (a == next1 && b == next2) return n;
  }
  return -1;
}

// One symbol of a text grid and the cell it stands for.
struct GridSymbol {
  char symbol;
  int32_t cell;
};

// A map from a readable text grid: one string per row, one character per
// cell, each looked up in the legend ('S' is the start: an empty cell whose
// centre x and bottom edge become the start point, with the camera put
// where the game would follow her from). All three copies hold it. False
// (and a test failure) for a row of another width or an unknown symbol.
inline bool MakeMapFromGrid(const char* const* rows, int height, const GridSymbol* legend, int symbols,
                            int style = 0) {
  const int width = static_cast<int>(std::strlen(rows[0]));
  MakeMap(width, height, style);
  for (int row = 0; row < height; ++row) {
    if (static_cast<int>(std::strlen(rows[row])) != width) {
      ADD_FAILURE() << "grid row " << row << " is not " << width << " wide";
      return false;
    }
    for (int col = 0; col < width; ++col) {
      const char c = rows[row][col];
      if (c == 'S') {
        liveMap[MF_START_X] = col * 64 + 32;
        liveMap[MF_START_Y] = (row + 1) * 64;
        liveMap[MF_CAMERA_X] = std::max(0, std::min(col * 64 + 32 - 320, width * 64 - 640));
        continue;
      }
      int i = 0;
      while (i < symbols && legend[i].symbol != c) ++i;
      if (i == symbols) {
        ADD_FAILURE() << "unknown grid symbol '" << c << "' at " << col << "," << row;
        return false;
      }
      Cell(col, row) = legend[i].cell;
    }
  }
  CommitCopies();
  return true;
}

// Fills every free effect slot so that spawners find no room.
inline void FillEffectPool() {
  for (int s = FX_FIRST_SLOT; s <= FX_LAST_SLOT; ++s) {
    if (EffectPool[EC_KIND][s] == 0) EffectPool[EC_KIND][s] = FX_FLASH;
  }
}

}  // namespace testmaps

// A headless kit and a fresh game folder (with dat/) as the working
// directory for the length of one test.
class MapFolderTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    UseTempWorkingDir();
    std::filesystem::create_directory(dir / "dat");
    testmaps::ResetTables();
  }
};
