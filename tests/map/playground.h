// The playground: one small map with every cell the heroine reacts to, made
// from a readable grid. The tests play it in memory; its map file
// (fixtures/playground.dat, checked against the grid by playground_test)
// is what the runner test and people play with the headless runner.
#pragma once

#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "map/test_maps.h"

namespace playground {

// Left to right along the floor: a bullet standing in the air (nothing of it
// is drawn: it is there to walk into and to hit) under a breakable block
// holding a heart (a jump and a throw reach it), the start, a one-cell step, a checkpoint,
// an invisible floor, a two-cell damage pit, a breakable block holding a
// gem, a key, its door in a wall that reaches the top, and the exit.
inline const char* const kRows[] = {
    "#.............................#........#",
    "#.............................#........#",
    "#.............................#........#",
    "#.............................#........#",
    "#H............................#........#",
    "#bS....#......C.........G..k..D...E....#",
    "#_______________==_^^__________________#",
    "########################################",
};
constexpr int kHeight = 8;

inline const testmaps::GridSymbol kLegend[] = {
    {'.', 0},
    {'#', CELL_WALL | 64},  // stone
    {'_', CELL_WALL | 65},  // floor surface
    {'=', CELL_WALL},       // invisible floor
    {'^', CELL_DAMAGE | 104},
    {'G', CELL_BREAK | CELL_WALL | CELL_ITEM | (ITEM_GEM << CELL_TYPE_SHIFT) | 9},
    {'H', CELL_BREAK | CELL_WALL | CELL_ITEM | (ITEM_HEART << CELL_TYPE_SHIFT) | 9},
    {'b', CELL_ENEMY | (KIND_BULLET << CELL_TYPE_SHIFT)},
    {'k', TILE_KEY_LOW},  // key of kind 0
    {'D', CELL_WALL | TILE_DOOR_LOCKED},
    {'C', TILE_CHECKPOINT},
    {'E', TILE_EXIT},
};

// Theme 0 (the parallax sky), music track 1.
constexpr int kStyle = (0 << 8) | 1;

// Cells and points the tests name.
constexpr int kRowPath = 5;       // the row she walks in
constexpr int kColBullet = 1;      // in the path row; the heart block is above it
constexpr int kFloorY = 6 * 64;   // the floor's top edge
constexpr int kStartX = 2 * 64 + 32;
constexpr int kColStep = 7;
constexpr int kColCheckpoint = 14;
constexpr int kColInvisible = 16;
constexpr int kColPit = 19;
constexpr int kColBlock = 24;
constexpr int kColKey = 27;
constexpr int kColDoor = 30;
constexpr int kColExit = 34;

inline bool Build() {
  return testmaps::MakeMapFromGrid(kRows, kHeight, kLegend, static_cast<int>(std::size(kLegend)), kStyle);
}

}  // namespace playground
