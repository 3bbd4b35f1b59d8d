// The trap yard: one small map holding one of each trap, moving block,
// turret, vent and emitter, made from a readable grid like the playground.
// Its map file (fixtures/trap_yard.dat, checked against the grid by
// trap_yard_test) is what people play with the headless runner to watch them.
#pragma once

#include <iterator>

#include "actors/objects.h"
#include "map/map.h"
#include "map/test_maps.h"

namespace trap_yard {

// She walks along the floor of row 6; two decks (floor in row 3) hang over
// her path and hold the traps that would be deadly on it. Left to right:
// - the start between two ring cells (their crossing points pass her if she
//   waits), a turret firing right over her head from the left wall, an up
//   and an armoured turret in the floor;
// - deck 1: a crusher, a fast crusher, the three slabs, a dropping spike
//   (it drops as she passes beneath) and a falling block; a down turret in
//   the deck's floor;
// - a checkpoint, a vent to hit with the chain, a sinking block over a shaft;
// - deck 2: a turret firing left out of its pillar, the ramming block in its
//   corridor, the cannon block, a fountain and the spiral emitter;
// - a checkpoint, the boulder, and the wall it stops at (past x 2560) after
//   she has climbed over it;
// - two gate blocks closing the room of two spiked balls, which they wake
//   when she comes near and which the chain reaches through the gates; the
//   exit is in that room.
inline const char* const kRows[] = {
    "#.......#c.f.r.q.b.v.k#......#......#.....#......#............######",
    "#.......#.............#......L......#.K.F.#..E...#............#....#",
    "#.o...o.#.............#......#...m..#.....#......#............#.p..#",
    "#.......____D__________......_____________________............#..p.#",
    "R..........................................................#..g....#",
    "#...S..................C.n.s......................C.B......#..g..X.#",
    "______UA___________________.________________________________________",
    "###########################.########################################",
};
constexpr int kHeight = 8;

constexpr int32_t Enemy(int kind) { return CELL_ENEMY | (kind << CELL_TYPE_SHIFT); }
// A turret built into a wall, drawn over a block tile.
constexpr int32_t WallTurret(int kind) { return CELL_WALL | Enemy(kind) | 43; }

inline const testmaps::GridSymbol kLegend[] = {
    {'.', 0},
    {'#', CELL_WALL | 64},  // stone
    {'_', CELL_WALL | 65},  // floor surface
    {'C', TILE_CHECKPOINT},
    {'X', TILE_EXIT},
    {'c', Enemy(KIND_CRUSHER)},
    {'f', Enemy(KIND_FAST_CRUSHER)},
    {'r', Enemy(KIND_RUMBLING_SLAB)},
    {'q', Enemy(KIND_FAST_SLAB)},
    {'b', Enemy(KIND_BREAKABLE_SLAB)},
    {'v', Enemy(KIND_DROP_SPIKE)},
    {'k', Enemy(KIND_FALLING_BLOCK)},
    {'m', Enemy(KIND_RAM_BLOCK)},
    {'B', Enemy(KIND_BOULDER)},
    {'s', Enemy(KIND_SINKING_BLOCK)},
    {'o', Enemy(KIND_RING_WAVE)},
    {'K', Enemy(KIND_CANNON_BLOCK)},
    {'g', Enemy(KIND_GATE_BLOCK)},
    {'p', Enemy(KIND_SPIKED_BALL)},
    {'n', Enemy(KIND_VENT)},
    {'F', Enemy(KIND_FOUNTAIN)},
    {'E', Enemy(KIND_SPIRAL_EMITTER)},
    {'U', WallTurret(KIND_TURRET_UP)},
    {'A', WallTurret(KIND_TURRET_UP_ARMORED)},
    {'D', WallTurret(KIND_TURRET_DOWN)},
    {'R', WallTurret(KIND_TURRET_RIGHT)},
    {'L', WallTurret(KIND_TURRET_LEFT)},
};

// Theme 0 (the parallax sky), music track 1.
constexpr int kStyle = (0 << 8) | 1;

// Cells the tests name.
constexpr int kRowPath = 5;  // the row she walks in
constexpr int kFloorY = 6 * 64;
constexpr int kDeckFloorRow = 3;
constexpr int kColVent = 25;
constexpr int kColSinking = 27;
constexpr int kColBoulder = 52;
constexpr int kColStopWall = 59;
constexpr int kColGate = 62;

inline bool Build() {
  return testmaps::MakeMapFromGrid(kRows, kHeight, kLegend, static_cast<int>(std::size(kLegend)), kStyle);
}

}  // namespace trap_yard
