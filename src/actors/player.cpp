// The player's slot as the run state: creation for a story or time-attack
// run, map and area starts, retries and misses, the hurt and weapon tests,
// items and damage.
#include "actors/player.h"

#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/wrap32.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/save.h"
#include "shell/sound.h"

const int livesByOption[9] = {1, 3, 5, 7, 9, 15, 30, 50, 99};

namespace {

bool HavePlayer() { return playerSlot >= 0 && playerSlot < OBJ_SLOTS; }

int32_t& Col(int column) { return ObjectTable[column][playerSlot]; }

void Add(int column, int32_t n) { Col(column) = WrapAdd(Col(column), n); }

int ProgressSlot() { return SLOT_ENTRY_PROGRESS + SLOT_ENTRY_STRIDE * Col(OC_ENTRY); }

// A story entry's progress only grows: (difficulty << 8) | the map started.
void RaiseProgress() {
  if (Col(OC_MODE) & MODE_TIME_ATTACK) return;
  const int64_t v = static_cast<int64_t>(Col(OC_DIFFICULTY)) * 256 + Col(OC_MAP_INDEX);
  const int slot = ProgressSlot();
  if (v > SaveGet(slot)) SaveSet(slot, static_cast<int32_t>(v));
}

// Strict overlap of two boxes given by their edges: boxes that only share an
// edge do not touch.
bool Overlap(int64_t l, int64_t t, int64_t r, int64_t b, int x1, int y1, int x2, int y2) {
  return l < x2 && x1 < r && t < y2 && y1 < b;
}

}  // namespace

int PlayerGet(int column) {
  if (!HavePlayer()) return 0;
  if (column < 0 || column >= OBJ_COLUMNS) return 0;
  return ObjectTable[column][playerSlot];
}

bool PlayerNewStory(int entry) {
  playerSlot = ObjAlloc();
  if (playerSlot < 0) return false;
  for (int c = 0; c < OBJ_COLUMNS; ++c) Col(c) = 0;
  Col(OC_KIND) = OBJ_PLAYER;
  // The settings loader keeps the choice in 0..8; anything else is read at
  // the nearest end rather than beside the table.
  int choice = SaveGet(SLOT_LIVES_CHOICE);
  if (choice < 0) choice = 0;
  if (choice > 8) choice = 8;
  Col(OC_LIVES) = livesByOption[choice];
  Col(OC_MAX_LIFE) = PLAYER_MAX_LIFE;
  Col(OC_ENTRY) = entry;
  const int32_t p = SaveGet(SLOT_ENTRY_PROGRESS + SLOT_ENTRY_STRIDE * entry);
  Col(OC_DIFFICULTY) = (p >> 8) & 0xFF;
  Col(OC_MAP_INDEX) = p & 0xFF;
  const int plays = SLOT_ENTRY_PLAY_COUNT + SLOT_ENTRY_STRIDE * entry;
  SaveSet(plays, WrapAdd(SaveGet(plays), 1));
  Col(OC_MODE) = MODE_STORY;
  return true;
}

bool PlayerNewTimeAttack(int selection) {
  const int map = selection % 100;
  const int watch = selection / 100;
  playerSlot = ObjAlloc();
  if (playerSlot < 0) return false;
  // The run has just cleared the table: the columns not written stay 0.
  Col(OC_AGE) = 0;
  Col(OC_KIND) = OBJ_PLAYER;
  Col(OC_LIVES) = 1;
  Col(OC_MAX_LIFE) = PLAYER_MAX_LIFE;
  Col(OC_DIFFICULTY) = map / 20;
  Col(OC_MAP_INDEX) = map;
  Col(OC_MODE) = MODE_TIME_ATTACK | (watch > 0 ? MODE_PLAYBACK : 0);
  return true;
}

void PlayerPlaceAtMapStart() {
  if (!HavePlayer()) return;
  Col(OC_AGE) = 0;
  Col(OC_X) = MapGetField(MF_START_X);
  Col(OC_Y) = MapGetField(MF_START_Y);
  Col(OC_RESPAWN_X) = Col(OC_X);
  Col(OC_RESPAWN_Y) = Col(OC_Y);
  Col(OC_VX) = 0;
  Col(OC_VY) = 0;
  Col(OC_FACING) = 1;
  Col(OC_CAMERA_X) = MapGetField(MF_CAMERA_X);
  Col(OC_CAMERA_Y) = MapGetField(MF_CAMERA_Y);
  Col(OC_RESULT) = RESULT_RUNNING;
  Col(OC_MAP_INDEX) = MapGetField(MF_CURRENT_MAP);
  RaiseProgress();
  // Life, lives, the clock, the state and the chain carry over from the
  // previous map of a story run, but never a death: a map ended in the frame
  // she died (the exit, or a goal taken then) would start the next one dead,
  // or kill her again in its first frame.
  if (Col(OC_MODE) & MODE_STORY) {
    if (Col(OC_STATE) == PS_DEAD) {
      Col(OC_STATE) = PS_STAND;
      Col(OC_STATE_TIMER) = 0;
    }
    if (Col(OC_LIFE) < 1) Col(OC_LIFE) = Col(OC_MAX_LIFE);
    if (Col(OC_TIME_LEFT) < 1) Col(OC_TIME_LEFT) = TIME_LIMIT_START;
  }
}

void PlayerStartArea() {
  if (!HavePlayer()) return;
  Col(OC_VX) = 0;
  Col(OC_VY) = 0;
  Col(OC_AGE) = 0;
  Col(OC_LIFE) = Col(OC_MAX_LIFE);
  Col(OC_TIME_LEFT) = TIME_LIMIT_START;
  Col(OC_MAP_INDEX) = MapGetField(MF_CURRENT_MAP);
  RaiseProgress();
  Col(OC_GEMS_AREA) = 0;
  Col(OC_DIAMONDS_AREA) = 0;
  Col(OC_HEARTS_AREA) = 0;
  Col(OC_MISSES_AREA) = 0;
  Col(OC_START_TICK) = KitMillis(0);
  Col(OC_AREA_FRAMES) = 0;
}

void PlayerSetKnightmareCleared() {
  if (!HavePlayer() || (Col(OC_MODE) & MODE_TIME_ATTACK)) return;
  // The non-negative residue of (map - 30) modulo 32: maps 40..59 set bits
  // 10..29, and no map shifts by a negative count.
  const uint32_t bit = 1u << (static_cast<uint32_t>(WrapSub(Col(OC_MAP_INDEX), 30)) & 31u);
  SaveSet(SLOT_CLEARED_BITS, static_cast<int32_t>(static_cast<uint32_t>(SaveGet(SLOT_CLEARED_BITS)) | bit));
}

void PlayerCountMiss() {
  if (!HavePlayer()) return;
  Add(OC_MISSES_TOTAL, 1);
  Add(OC_MISSES_AREA, 1);
  SaveSet(SLOT_TOTAL_MISSES, WrapAdd(SaveGet(SLOT_TOTAL_MISSES), 1));
}

bool PlayerPayRetry() {
  if (!HavePlayer()) return false;
  // Not while dead: the death being carried already costs its life, and
  // after a time-up the clock (which a retry leaves alone) would kill again.
  if (Col(OC_STATE) == PS_DEAD) return false;
  if (Col(OC_LIVES) < 2) return false;
  PlayerCountMiss();
  if (Col(OC_LIVES) < LIVES_CAP) Col(OC_LIVES) -= 1;
  Col(OC_LIFE) = Col(OC_MAX_LIFE);
  return true;
}

void PlayerSetResult(int value) {
  if (HavePlayer()) Col(OC_RESULT) = value;
}

void PlayerSetCameraX(int x) {
  if (HavePlayer()) Col(OC_CAMERA_X) = x;
}

bool PlayerHurtBoxHits(int x1, int y1, int x2, int y2) {
  if (!HavePlayer()) return false;
  const AnimFrame f = AnimFrameAt(Col(OC_STATE_TIMER));
  const int64_t l = static_cast<int64_t>(Col(OC_X)) + f.hurtX;
  const int64_t t = static_cast<int64_t>(Col(OC_Y)) + f.hurtY;
  // Untouchable while knocked back, and once dead: a dead body (a time-up
  // death leaves life above 0) is never hurt again.
  const int state = Col(OC_STATE);
  if (state == PS_HURT || state == PS_DEAD || Col(OC_LIFE) < 1) return false;
  return Overlap(l, t, l + f.hurtW, t + f.hurtH, x1, y1, x2, y2);
}

bool PlayerWeaponHits(int x1, int y1, int x2, int y2) {
  if (!HavePlayer()) return false;
  const int timer = Col(OC_WEAPON_TIMER);
  if (timer < 1 || timer > 30) return false;
  const int64_t l = static_cast<int64_t>(Col(OC_X)) + Col(OC_WEAPON_X) - 12;
  const int64_t t = static_cast<int64_t>(Col(OC_Y)) + Col(OC_WEAPON_Y) - 12;
  return Overlap(l, t, l + 24, t + 24, x1, y1, x2, y2);
}

void PlayerCancelWeapon() {
  if (!HavePlayer()) return;
  Col(OC_WEAPON_OUT) = 0;
  Col(OC_WEAPON_TIMER) = 0;
}

void PlayerApplyItem(int type) {
  if (!HavePlayer()) return;
  const int px = Col(OC_X);
  const int py = Col(OC_Y);
  const int mode = Col(OC_MODE);
  switch (type) {
    case ITEM_GEM:
      Add(OC_GEMS, 1);
      Add(OC_GEMS_AREA, 1);
      if (!(mode & MODE_PLAYBACK)) SaveSet(SLOT_TOTAL_GEMS, WrapAdd(SaveGet(SLOT_TOTAL_GEMS), 1));
      if (Col(OC_GEMS) < GEMS_PER_LIFE) {
        PlayEffect(9);
      } else {
        Col(OC_GEMS) = 0;
        if (Col(OC_LIVES) < LIVES_CAP) Add(OC_LIVES, 1);
        PlayEffect(9);
        PlayVoice(9);
      }
      break;
    case ITEM_HEART: {
      PlayEffect(9);
      PlayVoice(18);
      Add(OC_HEARTS_AREA, 1);
      const int steps = Col(OC_DIFFICULTY) > 1 ? 20 : 10;
      for (int i = 0; i < steps; ++i) {
        if (Col(OC_LIFE) < Col(OC_MAX_LIFE)) Add(OC_LIFE, 1);
      }
      FxSpawnPopup(px, py, 0, 0);
      break;
    }
    case ITEM_DIAMOND:
      PlayEffect(9);
      Add(OC_DIAMONDS_AREA, 1);
      if (Col(OC_LIVES) >= LIVES_CAP) {
        PlayVoice(8);
        break;
      }
      // A time-attack run gives no life for it, but the voice still plays.
      if (!(mode & MODE_TIME_ATTACK)) {
        Add(OC_LIVES, 1);
        FxSpawnPopup(px, py, 1, 0);
      }
      PlayVoice(9);
      break;
    case ITEM_CLOCK:
      PlayEffect(9);
      PlayVoice(8);
      for (int i = 0; i < 30; ++i) {
        if (Col(OC_TIME_LEFT) < TIME_LIMIT_MAX) Add(OC_TIME_LEFT, 1);
      }
      FxSpawnPopup(px, py, 2, 0);
      break;
    case ITEM_GOAL: {
      Col(OC_RESULT) = (mode & MODE_TIME_ATTACK) ? RESULT_CLEARED : RESULT_EVENT + EVENT_AREA_COMPLETED;
      PlayEffect(22);
      const int r = KitRandom(1);
      PlayVoice(36 + r);
      MusicStopNow();
      Col(OC_GOAL_TICK) = KitMillis(0);
      break;
    }
    case ITEM_POISON:
      PlayEffect(9);
      Col(OC_LIFE) = 0;
      FxSpawnPopup(px, py, 4, 0);
      break;
    case ITEM_RANK_BONUS:
      PlayEffect(9);
      if (Col(OC_LIVES) < LIVES_CAP) {
        Add(OC_LIVES, 1);
        PlayVoice(9);
      }
      break;
    default:
      break;
  }
}

void PlayerDamage(int amount) {
  if (!HavePlayer()) return;
  int taken = amount;
  // ETUDE halves everything below a lethal 20, but never to nothing.
  if (Col(OC_DIFFICULTY) < 1 && amount < 20) taken = amount / 2;
  if (amount > 0 && taken < 1) taken = 1;
  Col(OC_LIFE) = WrapSub(Col(OC_LIFE), taken);
  const int x = Col(OC_X);
  const int y = WrapSub(Col(OC_Y), 32);
  if (amount == 1) {
    // The light, continuous damage: no knock-back, the chain stays out.
    FxSparkBurst(x, y, 2, 640, 64);
    if (Col(OC_AGE) % 4 == 0) PlayEffect(8);
    return;
  }
  FxSparkBurst(x, y, 16, 640, 64);
  PlayEffect(8);
  PlayerCancelWeapon();
  if (Col(OC_LIFE) < 1) return;  // the controller's next frame turns her dead
  if (Col(OC_LIFE) < 5) {
    PlayVoice(6);
  } else if (amount < 5) {
    PlayVoice(4);
  } else {
    PlayVoice(5);
  }
  // Knocked away from where she faces; the state timer is left running, as
  // the recovery jump reads it.
  const int facing = Col(OC_FACING);
  if (Col(OC_DIFFICULTY) >= 1) {
    Col(OC_VX) = WrapMul(WrapSub(0, facing), 6);
    Col(OC_VY) = -4;
  } else {
    Col(OC_VX) = WrapMul(WrapSub(0, facing), 2);
    Col(OC_VY) = -6;
  }
  Col(OC_STATE) = PS_HURT;
}
