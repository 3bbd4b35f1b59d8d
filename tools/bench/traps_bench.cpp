// Cost of a busy frame of the traps and shooters through the enemy
// dispatcher: spiral emitters and turrets that have filled the object table
// with bullets, rings crossing one another, fountains far above their floors
// (their settling walk runs every frame while they are off the screen), and
// solid blocks, so that every solid test scans the table and meets boxes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "actors/effects.h"
#include "actors/enemy_dispatch.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/save.h"

namespace {

constexpr int W = 60, H = 40;          // cells
constexpr int FLOOR_ROW = H - 1;       // the floor's top is y 2496
constexpr int CAM_X = 1280, CAM_Y = FLOOR_ROW * 64 - 448;

int32_t savedObjects[OBJ_COLUMNS][OBJ_SLOTS];
int32_t savedEffects[FX_COLUMNS][FX_SLOTS];
int32_t savedMap[MAP_RECORD_INTS];
int savedObjCursor, savedFxCursor;

void Put(int kind, int x, int y) { ObjSpawn(x, y, kind); }

// The scene, then frames of play until the table is full of bullets.
// fountains: how many fountains hang far above their floor.
void MakeScene(int fountains) {
  std::memset(saveRecord, 0, sizeof saveRecord);
  MapClearAll();
  ObjClearAll();
  FxClearAll();
  BossBarReset();
  liveMap[MF_WIDTH] = W;
  liveMap[MF_HEIGHT] = H;
  for (int col = 0; col < W; ++col) liveMap[MAP_HEADER_INTS + FLOOR_ROW * W + col] = CELL_WALL | 2;
  liveMap[MF_CAMERA_X] = CAM_X;
  liveMap[MF_CAMERA_Y] = CAM_Y;
  PlayerNewTimeAttack(25);
  ObjectTable[OC_X][playerSlot] = CAM_X + 100;
  ObjectTable[OC_Y][playerSlot] = FLOOR_ROW * 64 - 1;
  ObjectTable[OC_LIFE][playerSlot] = 20;
  ObjectTable[OC_DIFFICULTY][playerSlot] = DIFF_NOCTURNE;

  const int top = CAM_Y, floorY = FLOOR_ROW * 64;
  // Solid blocks resting on the floor across the screen.
  for (int i = 0; i < 10; ++i) Put(KIND_FALLING_BLOCK, CAM_X + 32 + 64 * i, floorY - 31);
  // Off the screen to the left, high above the floor.
  for (int i = 0; i < fountains; ++i) Put(KIND_FOUNTAIN, 96 + 64 * i, 96);
  for (int i = 0; i < 12; ++i) Put(KIND_SPIRAL_EMITTER, CAM_X + 64 + 100 * (i % 6), top + 160 + 120 * (i / 6));
  const int turrets[] = {KIND_TURRET_UP, KIND_TURRET_RIGHT, KIND_TURRET_DOWN, KIND_TURRET_LEFT};
  for (int i = 0; i < 24; ++i) Put(turrets[i % 4], CAM_X + 26 * i, top + 340 + 8 * (i % 3));
  for (int i = 0; i < 8; ++i) Put(KIND_RING_WAVE, CAM_X + 60 + 70 * i, top + 120 + 50 * (i % 3));

  KitSeedRandom(37564);
  for (int f = 0; f < 120; ++f) {
    EnemyUpdateAll();
    FxUpdateAll();
  }
  std::memcpy(savedObjects, ObjectTable, sizeof ObjectTable);
  std::memcpy(savedEffects, EffectPool, sizeof EffectPool);
  std::memcpy(savedMap, liveMap, sizeof liveMap);
  savedObjCursor = objAllocCursor;
  savedFxCursor = fxAllocCursor;
}

void Restore() {
  std::memcpy(ObjectTable, savedObjects, sizeof ObjectTable);
  std::memcpy(EffectPool, savedEffects, sizeof EffectPool);
  std::memcpy(liveMap, savedMap, sizeof liveMap);
  objAllocCursor = savedObjCursor;
  fxAllocCursor = savedFxCursor;
  KitSeedRandom(37564);
}

int CountObjects() {
  int n = 0;
  for (int s = 0; s < OBJ_SLOTS; ++s) n += (ObjectTable[OC_KIND][s] & OBJ_ENEMY) != 0;
  return n;
}

// arg: the number of fountains hanging above their floor (0 shows the rest
// of the frame alone).
void BM_TrapsBusyFrame(benchmark::State& state) {
  MakeScene(static_cast<int>(state.range(0)));
  const int objects = CountObjects();
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    state.ResumeTiming();
    EnemyUpdateAll();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["objects"] = objects;
  state.SetLabel("frames through EnemyUpdateAll");
}
BENCHMARK(BM_TrapsBusyFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
