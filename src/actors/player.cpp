// The player's slot: read access for the drawing and the flow screens.
#include "actors/player.h"

#include "actors/objects.h"

int PlayerGet(int column) {
  if (playerSlot < 0 || playerSlot >= OBJ_SLOTS) return 0;
  if (column < 0 || column >= OBJ_COLUMNS) return 0;
  return ObjectTable[column][playerSlot];
}
