// Where the heroine can go in a map: her movement (walking, jumping with
// every hold and steering, falling, sliding) stepped frame by frame with the
// controller's own arithmetic against the map's walls, searched from the
// start over every floor she can stand on. Objects are ignored: they are
// hazards or help, never the only way on.
#pragma once

#include <cstdint>
#include <vector>

#include "mapsource.h"

namespace mapc {

struct ReachResult {
  std::vector<uint8_t> body;      // per cell: the body centre passes through it
  std::vector<uint8_t> stand;     // per cell: she can stand with her body centre in it
  std::vector<uint8_t> chain;     // per cell: the chain head can reach it
  std::vector<uint8_t> opened;    // per cell: a locked door she opened or a block she broke
  std::vector<uint8_t> doorShut;  // per cell: a door she reaches but has no key left for
  bool fellOut = false;           // a fall ended on the map's bottom edge
  int fellCol = -1;
  int keysFound[7] = {};
  int doorsOpened[7] = {};
  // Frames of the quickest way from the start to the target cell found
  // (walking at full speed, jumps as stepped), or -1.
  int bestFrames = -1;
};

// Searches the map from its start. Locked doors open, in the order she
// reaches them, while keys of their kind are left; every breakable cell the
// chain reaches is broken. target: the cell (col, row) whose body cell ends
// the map (the exit), or col -1 for none.
ReachResult Explore(const Record& rec, int targetCol, int targetRow);

}  // namespace mapc
