// Cost of drawing the enemy-class objects of one frame with the real sheets:
// a full object table of mixed kinds (on and off the screen, some flashing,
// some dying, rings, orbs and a summoning halo among them), and a busy but
// ordinary play screen.
#include <benchmark/benchmark.h>

#include "bench_sheets.h"
#include "actors/objects.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/draw.h"

namespace {

void Set(int slot, int column, int value) { ObjectTable[column][slot] = value; }

// Columns as the routines would leave them for a kind, so each case draws
// its full picture (chains, arms, halos, rings).
void Dress(int slot, int kind, int i) {
  Set(slot, OC_AGE, i * 7);
  switch (kind) {
    case KIND_CRUSHER:
    case KIND_FAST_CRUSHER:
      Set(slot, OC_Y, ObjectTable[OC_HOME_Y][slot] + 160);
      break;
    case KIND_FLYER:
      Set(slot, OC_ANGLE, i % 2 ? 256 : -256);
      break;
    case KIND_COLOSSUS_BOSS:
      Set(slot, OC_BOX_W, ObjectTable[OC_X][slot] - 128);
      Set(slot, OC_BOX_H, ObjectTable[OC_Y][slot] - 16);
      Set(slot, OC_WORK1, ObjectTable[OC_X][slot] + 32);
      Set(slot, OC_WORK2, ObjectTable[OC_Y][slot] - 16);
      break;
    case KIND_ARM_BOSS:
    case KIND_ARM_BRUTE:
      Set(slot, OC_STATE, 2 + i % 4);
      Set(slot, OC_PARAM2, ObjectTable[OC_X][slot] - 110);
      Set(slot, OC_PARAM3, ObjectTable[OC_Y][slot] + 50);
      break;
    case KIND_TWIN_BOSS_A:
      Set(slot, OC_STATE, i % 2 ? 7 : 1);
      break;
    case KIND_RING_WAVE:
      Set(slot, OC_PARAM1, 3 * (i % 80));
      Set(slot, OC_AGE, i % 80);
      break;
    case KIND_SPIKED_BALL:
      Set(slot, OC_PARAM1, i % 81);
      break;
    case KIND_GUARD_BOSS_RETURN:
      Set(slot, OC_STATE, 1);
      Set(slot, OC_PARAM1, 40);
      Set(slot, OC_WORK5, ObjectTable[OC_X][slot] - 100);
      Set(slot, OC_WORK6, ObjectTable[OC_Y][slot]);
      break;
    default:
      break;
  }
  if (i % 8 == 0) Set(slot, OC_HIT_COOLDOWN, 10 + i % 10);
  if (i % 16 == 0) Set(slot, OC_GUARD_HITS, 1);
  if (i % 32 == 5) Set(slot, OC_HP, 0);
}

// arg 0: every free slot, kinds 1..49 in turn, spread over three screens
// each way; arg 1: thirty objects on the screen among 150 bullets.
void MakeTable(int which) {
  MapClearAll();
  liveMap[MF_WIDTH] = 100;
  liveMap[MF_HEIGHT] = 40;
  liveMap[MF_CAMERA_X] = 1280;
  liveMap[MF_CAMERA_Y] = 960;
  ObjClearAll();
  const int count = which == 0 ? OBJ_LAST_SLOT - OBJ_FIRST_SLOT + 1 : 180;
  for (int i = 0; i < count; ++i) {
    int kind, x, y;
    if (which == 0) {
      kind = 1 + i % 49;
      x = (i * 97) % 1920 + 640;
      y = (i * 61) % 1440 + 480;
    } else if (i < 30) {
      const int kinds[] = {KIND_WALKER, KIND_PATROLLER, KIND_TURRET_UP, KIND_LOBBER, KIND_CASTER, KIND_CRUSHER};
      kind = kinds[i % 6];
      x = 1280 + (i * 83) % 640;
      y = 960 + (i * 47) % 480;
    } else {
      kind = KIND_BULLET;
      x = 1280 + (i * 13) % 640;
      y = 960 + (i * 29) % 480;
    }
    const int s = ObjSpawn(x, y, kind);
    if (s < 0) break;
    Dress(s, kind, i);
  }
}

void BM_DrawEnemies(benchmark::State& state) {
  if (!BenchSheetsReady()) {
    state.SkipWithError("no game folder with sheets; build the content first");
    return;
  }
  MakeTable(static_cast<int>(state.range(0)));
  KitSeedRandom(37564);
  for (auto _ : state) {
    DrawEnemies();
    benchmark::ClobberMemory();
  }
  SetBlend(BLEND_NONE, 255);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) == 0 ? "frames, full table" : "frames, play screen");
}
BENCHMARK(BM_DrawEnemies)->Arg(0)->Arg(1);

}  // namespace
