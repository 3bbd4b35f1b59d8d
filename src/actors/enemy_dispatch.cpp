// The per-frame walk over the object table: each enemy-class object runs its
// kind's routine, then the rules every kind shares. The order of slots and of
// the steps within a slot is behaviour: replays depend on it.
#include "actors/enemy_dispatch.h"

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/sound.h"

namespace {

constexpr int COOLDOWN = 20;
constexpr int GUARD_STAGGER_STATE = 7;

int& Col(int column, int slot) { return ObjectTable[column][slot]; }

bool HasPlayer() { return playerSlot >= 0 && playerSlot < OBJ_SLOTS; }

struct Box {
  int left, top, right, bottom;
};

// The hit box from the object's values at the start of its frame. An odd
// size loses its last pixel.
Box HitBox(int slot, int kind) {
  const int x = Col(OC_X, slot);
  const int y = Col(OC_Y, slot);
  const int hw = Col(OC_HIT_W, slot) / 2;
  const int hh = Col(OC_HIT_H, slot) / 2;
  Box b;
  b.left = WrapSub(x, hw);
  b.right = WrapAdd(b.left, WrapMul(hw, 2));
  b.top = WrapSub(y, hh);
  b.bottom = WrapAdd(b.top, WrapMul(hh, 2));
  // The 128-pixel slabs are drawn and solid from 32 px left of x; their hit
  // box follows. The box only serves living objects, whose routine ran, so
  // the shift always applies.
  if (kind == KIND_RUMBLING_SLAB || kind == KIND_RAM_BLOCK || kind == KIND_FAST_SLAB ||
      kind == KIND_BREAKABLE_SLAB) {
    b.left = WrapAdd(b.left, 32);
    b.right = WrapAdd(b.right, 32);
  }
  return b;
}

// Pushes the object out of walls sideways, probing at the height it had
// before its routine ran.
void WallPush(int slot, int probeY) {
  const int w = Col(OC_HIT_W, slot) / 2;
  int x = Col(OC_X, slot);
  int y = probeY;
  MoveWhileSolid(&x, &y, 1, 0, WrapSub(0, w), 0);
  MoveWhileSolid(&x, &y, -1, 0, w, 0);
  Col(OC_X, slot) = x;
}

void TouchAndHit(int slot, int flags, int ox, int ow, const Box& b) {
  const bool touchable = ow > 0;
  if (Col(OC_CONTACT_DAMAGE, slot) > 0 && touchable &&
      PlayerHurtBoxHits(b.left, b.top, b.right, b.bottom)) {
    // The player faces the object, so the knock-back sends her away from it.
    ObjectTable[OC_FACING][playerSlot] = -ObjDirToPlayer(ox);
    PlayerDamage((flags & OF_KNOCKBACK_ONLY) ? 0 : Col(OC_CONTACT_DAMAGE, slot));
    // Only a one-point object (a bullet) is spent by the touch.
    if (Col(OC_HP, slot) < 2) {
      Col(OC_HP, slot) = WrapSub(Col(OC_HP, slot), 1);
      Col(OC_HIT_COOLDOWN, slot) = COOLDOWN;
    }
    if ((flags & OF_NO_KNOCKBACK) == 0) Col(OC_VX, slot) = -ObjDirToPlayer(ox) * 4;
  }

  if (Col(OC_HP, slot) < HP_IMMUNE && touchable && PlayerWeaponHits(b.left, b.top, b.right, b.bottom)) {
    const bool guarded = (flags & OF_GUARD) &&
                         PlayerWeaponHits(b.left, b.top, WrapAdd(b.left, Col(OC_BOX_W, slot)),
                                          WrapAdd(b.top, Col(OC_BOX_H, slot)));
    if (guarded) {
      Col(OC_GUARD_HITS, slot) = WrapAdd(Col(OC_GUARD_HITS, slot), 1);
      PlayEffect(20);
      const int hx = WrapAdd(PlayerGet(OC_X), PlayerGet(OC_WEAPON_X));
      const int hy = WrapAdd(PlayerGet(OC_Y), PlayerGet(OC_WEAPON_Y));
      FxSparkRing(hx, hy, 32, 640, 1600, 72, 160);
      FxSpawnAfterimage(hx, WrapSub(hy, 32), 768, 64, 14);
    } else {
      if ((flags & OF_NO_KNOCKBACK) == 0) Col(OC_VX, slot) = -ObjDirToPlayer(ox) * 8;
      EnemyTakeWeaponHit(slot, PlayerGet(OC_DIFFICULTY) == DIFF_ETUDE ? 12 : 8);
    }
    Col(OC_HIT_COOLDOWN, slot) = COOLDOWN;
  }
}

// The beaten guard takes the boss's place, thrown up and away from the player.
void ReplaceWithFallenGuard(int slot, int ox, int oy) {
  const int s = ObjSpawn(ox, oy, KIND_GUARD_FALLEN);
  if (s >= 0) {
    Col(OC_VX, s) = -ObjDirToPlayer(ox) * 2;
    Col(OC_VY, s) = -3;
  }
  PlayVoice(28);
  ObjFree(slot);
}

// Items are never made to give way: the lowest slot holding a purely visual
// effect is.
bool FreeVisualEffectSlot() {
  for (int s = FX_FIRST_SLOT; s <= FX_LAST_SLOT; ++s) {
    const int kind = EffectPool[EC_KIND][s];
    if (kind == FX_SPARK || kind == FX_AFTERIMAGE || kind == FX_FLASH || kind == FX_DEBRIS ||
        kind == FX_DRIFT) {
      FxFree(s);
      return true;
    }
  }
  return false;
}

// The goal item must appear even when the pool is full: without it the map
// could not be cleared.
void SpawnGoalItem(int x, int y) {
  if (FxSpawnItem(x, y, ITEM_GOAL) >= 0) return;
  if (FreeVisualEffectSlot()) FxSpawnItem(x, y, ITEM_GOAL);
}

void BossDeathFrame(int slot, int kind, int ox, int oy) {
  Col(OC_HP, slot) = WrapSub(Col(OC_HP, slot), 1);
  const int x = Col(OC_X, slot);
  const int y = Col(OC_Y, slot);
  if (Col(OC_HP, slot) < -120) {
    FxSparkBurst(x, y, 64, 1600, 72);
    PlayEffect(15);
    ObjFree(slot);
    if (!(kind == KIND_DOOR_BOSS && PlayerGet(OC_DIFFICULTY) == DIFF_KNIGHTMARE)) {
      SpawnGoalItem(ox, WrapSub(oy, 80));
    }
    if (kind == KIND_ARM_BOSS) {
      const int s = ObjSpawn(ox, oy, KIND_BOUNCING_BALL);
      if (s >= 0) {
        Col(OC_VX, s) = -4;
        Col(OC_VY, s) = -5;
      }
    }
    return;
  }
  // Dust: r1 moves y and r2 moves x, drawn in that order.
  bossPips = 0;
  const int r1 = KitRandom(256);
  const int r2 = KitRandom(256);
  FxSparkBurst(WrapAdd(x, r2 - 128), WrapAdd(y, r1 - 128), 16, 800, 64);
  if (Col(OC_AGE, slot) % 8 == 0 && Col(OC_HP, slot) > -80) PlayEffect(Col(OC_DEATH_SOUND, slot));
}

// A destroyed orb hits the guard boss that summoned it, whose slot it keeps
// in boxW; only while that slot still holds the guard boss.
void OrbPassesHitOn(int slot) {
  const int b = Col(OC_BOX_W, slot);
  if (b < 0 || b >= OBJ_SLOTS || Col(OC_KIND, b) != OBJ_ENEMY + KIND_GUARD_BOSS) return;
  Col(OC_VX, b) = -ObjDirToPlayer(Col(OC_X, b)) * 8;
  EnemyTakeWeaponHit(b, 8);
  Col(OC_HIT_COOLDOWN, b) = COOLDOWN;
  // The stagger runs its full length from its first frame.
  Col(OC_STATE, b) = GUARD_STAGGER_STATE;
  Col(OC_PARAM1, b) = 0;
}

void DeathStep(int slot, int kind, int flags, int ox, int oy) {
  const int mode = PlayerGet(OC_MODE);
  const int difficulty = PlayerGet(OC_DIFFICULTY);
  if (kind == KIND_GUARD_BOSS) {
    if (difficulty == DIFF_ETUDE || (mode & MODE_TIME_ATTACK)) {
      ReplaceWithFallenGuard(slot, ox, oy);
    } else {
      // A story run on the harder difficulties ends the map with the
      // boss-beaten screen; the boss stays until the map loop ends it.
      if (HasPlayer()) {
        ObjectTable[OC_RESULT][playerSlot] = RESULT_EVENT | EVENT_BOSS_BEATEN;
        ObjectTable[OC_TIME_LEFT][playerSlot] = TIME_LIMIT_START;
      }
    }
    return;
  }
  if (kind == KIND_GUARD_BOSS_RETURN) {
    ReplaceWithFallenGuard(slot, ox, oy);
    return;
  }
  if (flags & OF_BOSS) {
    BossDeathFrame(slot, kind, ox, oy);
    return;
  }
  if (kind == KIND_GUARD_ORB) OrbPassesHitOn(slot);
  const int sound = Col(OC_DEATH_SOUND, slot);
  if (sound > 0) {
    FxSparkBurst(Col(OC_X, slot), Col(OC_Y, slot), 32, 800, 80);
    PlayEffect(sound);
  }
  ObjFree(slot);
}

}  // namespace

void EnemyUpdateAll() {
  // Objects spawned during the walk into a higher slot run in this frame,
  // those spawned below wait for the next.
  for (int slot = 0; slot < OBJ_SLOTS; ++slot) {
    const int k = Col(OC_KIND, slot);
    if ((k & OBJ_ENEMY) == 0) continue;
    const int kind = k - OBJ_ENEMY;
    // Taken before the routine can change them.
    const int ox = Col(OC_X, slot);
    const int oy = Col(OC_Y, slot);
    const int ow = Col(OC_HIT_W, slot);
    const Box box = HitBox(slot, kind);

    if (Col(OC_HP, slot) > 0 && kind >= 1 && kind < KIND_COUNT && kindRoutines[kind] != nullptr) {
      kindRoutines[kind](slot);
      if (Col(OC_KIND, slot) == 0) continue;  // it removed itself
    }

    const int flags = Col(OC_FLAGS, slot);
    if (flags & OF_WALL_PUSH) WallPush(slot, oy);
    if (flags & OF_BOSS) {
      bossPips = Col(OC_HP, slot) / 8;
      // Below 8 points a boss is dead.
      if (bossPips < 1 && Col(OC_HP, slot) > 0) Col(OC_HP, slot) = 0;
    }
    Col(OC_AGE, slot) = WrapAdd(Col(OC_AGE, slot), 1);

    // While the cool-down runs the object is neither touched, nor hit, nor
    // does it die.
    if (Col(OC_HIT_COOLDOWN, slot) >= 1) {
      Col(OC_HIT_COOLDOWN, slot) -= 1;
      continue;
    }
    if (Col(OC_HP, slot) > 0) {
      if (HasPlayer()) TouchAndHit(slot, flags, ox, ow, box);
    } else {
      DeathStep(slot, kind, flags, ox, oy);
    }
  }
}
