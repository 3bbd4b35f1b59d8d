// The square test the enemies use against the player's hurt box. In a file
// of its own so that code using the rest of the object table links without
// the player's animation table.
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"

bool PlayerTouchesSquare(int x, int y, int r) {
  return PlayerHurtBoxHits(WrapSub(x, r), WrapSub(y, r), WrapAdd(x, r), WrapAdd(y, r));
}
