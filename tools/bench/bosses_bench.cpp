// Cost of the boss routines' heaviest frames through the real dispatcher: a
// ring boss whose full ring of 64 bullets is in flight beside an awake wall
// cannon whose double eruption has just risen, with a door boss, three of
// its clones and the flying boss with their sparks about. Each frame walks
// the table again for the ring boss's hit sharing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "actors/effects.h"
#include "actors/enemy_dispatch.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/save.h"

namespace {

int32_t savedObjects[OBJ_COLUMNS][OBJ_SLOTS];
int32_t savedEffects[FX_COLUMNS][FX_SLOTS];
int32_t savedMap[MAP_RECORD_INTS];

// A 20 x 9 room with its floor top at y 512, the player standing at the
// left; the bosses run until the ring and the eruptions are out.
void MakeBossFrame() {
  std::memset(saveRecord, 0, sizeof saveRecord);
  MapClearAll();
  ObjClearAll();
  FxClearAll();
  BossBarReset();
  liveMap[MF_WIDTH] = 20;
  liveMap[MF_HEIGHT] = 9;
  liveMap[MF_CAMERA_Y] = 64;
  for (int col = 0; col < 20; ++col) liveMap[MAP_HEADER_INTS + 8 * 20 + col] = CELL_WALL | 2;
  PlayerNewTimeAttack(26);
  ObjectTable[OC_X][playerSlot] = 100;
  ObjectTable[OC_Y][playerSlot] = -4000;  // out of every fight
  ObjectTable[OC_LIFE][playerSlot] = 20;

  KitSeedRandom(37564);
  const int cannon = ObjSpawn(736, 416, KIND_WALL_CANNON);
  ObjectTable[OC_HP][cannon] = 48;  // woken by a hit
  ObjSpawn(300, 432, KIND_RING_BOSS);
  const int flyer = ObjSpawn(500, 200, KIND_FLYER_BOSS);
  ObjSpawn(400, 471, KIND_DOOR_BOSS);
  for (int i = 0; i < 3; ++i) {
    const int q = ObjSpawn(150 + 200 * i, 471, KIND_DOOR_CLONE);
    ObjectTable[OC_STATE][q] = 100;
  }
  ObjectTable[OC_STATE][flyer] = 1;
  // The cannon's first landings come at d 211 and 217, the ring at age 200.
  // Effects age and go as in play.
  for (int f = 0; f < 219; ++f) {
    EnemyUpdateAll();
    FxUpdateAll();
  }
  std::memcpy(savedObjects, ObjectTable, sizeof ObjectTable);
  std::memcpy(savedEffects, EffectPool, sizeof EffectPool);
  std::memcpy(savedMap, liveMap, sizeof liveMap);
}

void Restore() {
  std::memcpy(ObjectTable, savedObjects, sizeof ObjectTable);
  std::memcpy(EffectPool, savedEffects, sizeof EffectPool);
  std::memcpy(liveMap, savedMap, sizeof liveMap);
}

void BM_BossFrame(benchmark::State& state) {
  MakeBossFrame();
  int bullets = 0;
  for (int s = 0; s < OBJ_SLOTS; ++s) bullets += ObjectTable[OC_KIND][s] == OBJ_ENEMY + KIND_BULLET;
  int effects = 0;
  for (int s = 0; s < FX_SLOTS; ++s) effects += EffectPool[EC_KIND][s] != 0;
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    KitSeedRandom(37564);
    state.ResumeTiming();
    EnemyUpdateAll();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames: ring, eruptions, door boss and clones, flying boss; " + std::to_string(bullets) +
                 " bullets, " +
                 std::to_string(effects) + " effects");
}
BENCHMARK(BM_BossFrame);

}  // namespace
