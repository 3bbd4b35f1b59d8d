// Cost of a busy frame of play: the enemy dispatcher over a table of many
// bullets and the effect updates over a full pool (logic, every frame), and
// drawing both effect layers and the HUD with the real sheets (drawn frames).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_sheets.h"
#include "actors/effects.h"
#include "actors/enemy_dispatch.h"
#include "actors/hud.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/save.h"

namespace {

int32_t savedObjects[OBJ_COLUMNS][OBJ_SLOTS];
int32_t savedEffects[FX_COLUMNS][FX_SLOTS];

// A 40 x 12 map with a floor, a standing player with her chain out, 400
// bullets in flight around the screen (some touching her, some on the chain)
// and a pool filled to the last slot with every kind of effect.
void MakeBusyFrame() {
  std::memset(saveRecord, 0, sizeof saveRecord);
  MapClearAll();
  ObjClearAll();
  FxClearAll();
  BossBarReset();
  liveMap[MF_WIDTH] = 40;
  liveMap[MF_HEIGHT] = 12;
  for (int col = 0; col < 40; ++col) liveMap[MAP_HEADER_INTS + 8 * 40 + col] = CELL_WALL | 2;
  liveMap[MF_KEY_COUNT] = 3;
  PlayerNewTimeAttack(5);
  ObjectTable[OC_X][playerSlot] = 320;
  ObjectTable[OC_Y][playerSlot] = 511;
  ObjectTable[OC_LIFE][playerSlot] = 20;
  ObjectTable[OC_TIME_LEFT][playerSlot] = 25;
  ObjectTable[OC_WEAPON_TIMER][playerSlot] = 10;
  ObjectTable[OC_WEAPON_X][playerSlot] = 100;
  ObjectTable[OC_WEAPON_Y][playerSlot] = -40;
  for (int i = 0; i < 400; ++i) {
    const int s = BulletSpawnAngled(20 + (i * 37) % 600, 40 + (i * 53) % 440, (i * 97) % 1024, 256 + i % 512, 0,
                                    72 + i % 8, 100 + i % 60, i % 3 == 0 ? OF_BOUNCE : 0);
    if (s >= 0) ObjectTable[OC_HP][s] = i % 5 == 0 ? 0 : 3;
  }
  // Mostly sparks (trails, bursts), as in play; a popup or two, some items.
  const int kinds[] = {FX_SPARK, FX_AFTERIMAGE, FX_FLASH, FX_SPARK, FX_DEBRIS, FX_DRIFT, FX_SPARK, FX_SPARK};
  for (int i = 0;; ++i) {
    const int s = FxAlloc();
    if (s < 0) break;
    const int kind = i % 97 == 0 ? FX_ITEM : (i % 700 == 1 ? FX_POPUP : kinds[i % 8]);
    const int x = 20 + (i * 29) % 600, y = 20 + (i * 31) % 440;
    EffectPool[EC_KIND][s] = kind;
    EffectPool[EC_X][s] = x;
    EffectPool[EC_Y][s] = y;
    EffectPool[EC_FIXED_X][s] = x * 256;
    EffectPool[EC_FIXED_Y][s] = y * 256;
    EffectPool[EC_VX][s] = (i % 7) * 60 - 180;
    EffectPool[EC_VY][s] = (i % 5) * 70 - 140;
    EffectPool[EC_SPEED][s] = 300;
    EffectPool[EC_ANGLE][s] = (i * 13) % 1024;
    EffectPool[EC_SPIN][s] = i % 9 - 4;
    EffectPool[EC_SCALE][s] = 80 + i % 200;
    EffectPool[EC_ROTATION][s] = (i * 71) % 1024;
    EffectPool[EC_AGE][s] = i % 12;
    EffectPool[EC_GRAPHIC][s] = (kind == FX_ITEM ? 39 : 64 + i % 24) | (i % 2 ? FX_BACK_LAYER : 0);
    EffectPool[EC_PARAM][s] = kind == FX_ITEM ? ITEM_GEM : i % 5;
  }
  std::memcpy(savedObjects, ObjectTable, sizeof ObjectTable);
  std::memcpy(savedEffects, EffectPool, sizeof EffectPool);
}

void Restore() {
  std::memcpy(ObjectTable, savedObjects, sizeof ObjectTable);
  std::memcpy(EffectPool, savedEffects, sizeof EffectPool);
}

void BM_BusyFrameUpdate(benchmark::State& state) {
  MakeBusyFrame();
  KitSeedRandom(37564);
  for (auto _ : state) {
    state.PauseTiming();
    Restore();
    state.ResumeTiming();
    EnemyUpdateAll();
    FxUpdateAll();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames: 400 bullets, 1994 effects");
}
BENCHMARK(BM_BusyFrameUpdate);

void BM_BusyFrameDraw(benchmark::State& state) {
  if (!BenchSheetsReady()) {
    state.SkipWithError("no game folder with sheets; build the content first");
    return;
  }
  MakeBusyFrame();
  KitSeedRandom(37564);
  for (auto _ : state) {
    FxDrawLayer(1);
    SetBlend(BLEND_NONE, 255);
    FxDrawLayer(0);
    HudDraw();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames: both effect layers of a full pool and the HUD");
}
BENCHMARK(BM_BusyFrameDraw);

}  // namespace
