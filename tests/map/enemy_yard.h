// The enemy yard: one small map holding the ordinary enemies, made from a
// readable grid like the playground. Its map file (fixtures/enemy_yard.dat,
// checked against the grid by enemy_yard_test) is what people play with the
// headless runner to watch them.
#pragma once

#include "actors/objects.h"
#include "map/map.h"
#include "map/test_maps.h"

namespace enemy_yard {

// Left to right, a screen or so apart:
// - behind a one-cell step from the start, a walker between the step and a
//   pit, with a bobber over the pit;
// - a patroller between the pit and a step, a lobber above it;
// - a pillar hanging from the ceiling, and a caster high behind it that
//   cannot see her while she stands left of the pillar;
// - two flyer spawners (still one flyer at a time);
// - a gate block in front of a room with two spiked balls, which it wakes
//   when she comes near.
inline const char* const kRows[] = {
    "#........................#..c..................#",
    "#..................l.....#..........f..........#",
    "#........................#......f..........B...#",
    "#.........o..............#...................B.#",
    "#..............................................#",
    "#.S.#w...........p...#..................g......#",
    "#_________..___________________________________#",
    "################################################",
};
constexpr int kHeight = 8;

inline const testmaps::GridSymbol kLegend[] = {
    {'.', 0},
    {'#', CELL_WALL | 64},  // stone
    {'_', CELL_WALL | 65},  // floor surface
    {'l', CELL_ENEMY | (KIND_LOBBER << CELL_TYPE_SHIFT)},
    {'w', CELL_ENEMY | (KIND_WALKER << CELL_TYPE_SHIFT)},
    {'p', CELL_ENEMY | (KIND_PATROLLER << CELL_TYPE_SHIFT)},
    {'c', CELL_ENEMY | (KIND_CASTER << CELL_TYPE_SHIFT)},
    {'o', CELL_ENEMY | (KIND_BOBBER << CELL_TYPE_SHIFT)},
    {'f', CELL_ENEMY | (KIND_FLYER_SPAWNER << CELL_TYPE_SHIFT)},
    {'B', CELL_ENEMY | (KIND_SPIKED_BALL << CELL_TYPE_SHIFT)},
    {'g', CELL_ENEMY | (KIND_GATE_BLOCK << CELL_TYPE_SHIFT)},
};

// Theme 0 (the parallax sky), music track 1.
constexpr int kStyle = (0 << 8) | 1;

// Cells the tests name.
constexpr int kRowPath = 5;  // the row she walks in
constexpr int kFloorY = 6 * 64;
constexpr int kColStep = 4;
constexpr int kColWalker = 5;
constexpr int kColPit = 10;  // and 10
constexpr int kColPatroller = 17;
constexpr int kColPillar = 25;
constexpr int kColCaster = 28;
constexpr int kColGate = 40;

inline bool Build() {
  return testmaps::MakeMapFromGrid(kRows, kHeight, kLegend, static_cast<int>(std::size(kLegend)), kStyle);
}

}  // namespace enemy_yard
