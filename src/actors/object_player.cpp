// The object queries that involve the player's body and chain. Kept apart
// from the table itself: they lean on the player's hurt box and on sound.
#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "shell/sound.h"

bool PlayerTouchesSquare(int x, int y, int r) {
  return PlayerHurtBoxHits(WrapSub(x, r), WrapSub(y, r), WrapAdd(x, r), WrapAdd(y, r));
}

int EnemyTakeWeaponHit(int slot, int damage) {
  const int wx = WrapAdd(PlayerGet(OC_X), PlayerGet(OC_WEAPON_X));
  const int wy = WrapAdd(PlayerGet(OC_Y), PlayerGet(OC_WEAPON_Y));
  FxSparkBurst(wx, wy, 16, 640, 64);
  PlayEffect(8);
  if (slot >= 0 && slot < OBJ_SLOTS && ObjectTable[OC_HP][slot] < HP_UNHURT) {
    ObjectTable[OC_HP][slot] = WrapSub(ObjectTable[OC_HP][slot], damage);
  }
  return slot;
}
