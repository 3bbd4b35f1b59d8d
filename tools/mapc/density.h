// How full and how varied a map is: the foes a player meets (bosses and the
// moving scenery excluded) and how often one screenful of walls repeats.
#pragma once

#include "mapsource.h"

namespace mapc {

// Placed objects that fight her: every enemy object but the bosses, the
// gates and the sinking blocks (scenery she rides, not a foe).
int CountFoes(const Record& rec);

// The map cut into screen-sized windows of walls (10 x 7 cells, on the grid
// of whole screens from the top left, plus a band flush with the bottom when
// the height leaves rows over); of the windows that hold both wall and open
// cells, the share that repeats one met before, 0..1.
double RepeatedScreenShare(const Record& rec);

}  // namespace mapc
