// Cost of drawing one game frame's stage (background theme and tile layer)
// with the real sheets, per theme.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench_sheets.h"
#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "map/stage.h"
#include "platform/headless_host.h"
#include "platform/kit.h"
#include "shell/save.h"
#include "shell/sprites.h"

namespace {

// A 40 x 30 map: walls along the bottom and sides, platforms, a tinted pool
// and torches, so every kind of cell the tile layer meets is there.
void MakeStage(int theme) {
  MapClearAll();
  ObjClearAll();
  FxClearAll();
  const int w = 40, h = 30;
  liveMap[MF_WIDTH] = w;
  liveMap[MF_HEIGHT] = h;
  liveMap[MF_STYLE] = theme << 8;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      int32_t cell = 0;
      if (row == h - 1 || col == 0 || col == w - 1 || (row % 6 == 5 && col % 9 < 5)) cell = CELL_WALL | (1 + (col + row) % 8);
      else if (row % 6 == 4 && col % 9 == 2) cell = 28;  // torch flame
      else if (row > h - 5 && col > 10 && col < 20) cell = CELL_TINTED;
      liveMap[MAP_HEADER_INTS + row * w + col] = cell;
    }
  }
  liveMap[MF_CAMERA_X] = 64 * 5;
  liveMap[MF_CAMERA_Y] = 64 * 10;
}

void BM_StageDraw(benchmark::State& state) {
  if (!BenchSheetsReady()) {
    state.SkipWithError("no game folder with sheets; build the content first");
    return;
  }
  std::memset(saveRecord, 0, sizeof saveRecord);
  MakeStage(static_cast<int>(state.range(0)));
  KitSeedRandom(37564);
  for (auto _ : state) {
    StageDraw(0);
    FxClearAll();  // keep the torch sparks from filling the pool
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames");
}
BENCHMARK(BM_StageDraw)->Arg(THEME_PARALLAX)->Arg(THEME_TILED)->Arg(THEME_DARK_SCROLL)->Arg(THEME_TINTED)
    ->Arg(THEME_DARK_FIXED)->Arg(THEME_BANDS)->Arg(THEME_BANDS2)->Arg(THEME_CYCLING);

}  // namespace
