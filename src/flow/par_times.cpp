#include "flow/par_times.h"

// One row of twenty per difficulty: ETUDE, NOCTURNE, KNIGHTMARE. ETUDE has
// no map 17; no difficulty has maps 18 and 19.
const int32_t ParTimeTable[PAR_TIME_MAPS] = {
    24,  42,  70,  13, 60,  100, 68,  25, 60,  80,  40, 25, 35, 150, 30, 55, 90,  0,   0, 0,
    32,  50,  90,  25, 72,  170, 72,  35, 60,  165, 40, 30, 40, 340, 50, 90, 135, 120, 0, 0,
    140, 215, 280, 55, 170, 175, 250, 80, 160, 185, 65, 75, 70, 80,  90, 95, 135, 120, 0, 0,
};

int ParSeconds(int mapIndex) {
  // Only a damaged caller passes anything else; it must not read past the table.
  if (mapIndex < 0 || mapIndex >= PAR_TIME_MAPS) return 0;
  return ParTimeTable[mapIndex];
}
