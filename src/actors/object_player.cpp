// A weapon hit on an object. Kept apart from the table itself: it reads the
// player's chain and plays a sound.
#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "shell/sound.h"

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
