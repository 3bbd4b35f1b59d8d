// Cost of drawing one game frame's stage (background theme and tile layer)
// with the real sheets, per theme and camera height (themes that draw
// differently above and below y 400 are measured on both sides). Timed
// against a plain copy of a whole frame in the same run: the counter
// "copies" is the stage's cost in frame copies.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_sheets.h"
#include "compare.h"
#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "map/stage.h"
#include "platform/headless_host.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "shell/save.h"
#include "shell/sprites.h"

namespace {

// A 40 x 30 map: walls along the bottom and sides, platforms, a tinted pool
// and torches, so every kind of cell the tile layer meets is there.
void MakeStage(int theme, int cameraY) {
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
  liveMap[MF_CAMERA_Y] = cameraY;
}

void BM_StageDraw(benchmark::State& state) {
  if (!BenchSheetsReady()) {
    state.SkipWithError("no game folder with sheets; build the content first");
    return;
  }
  std::memset(saveRecord, 0, sizeof saveRecord);
  MakeStage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  KitSeedRandom(37564);
  static const std::vector<uint32_t> copySource(KIT_SCREEN_W * KIT_SCREEN_H, 0x123456u);
  bench::TimeAgainst(
      state, "vs_copy", [] { std::memcpy(kit::backBuffer(), copySource.data(), copySource.size() * 4); },
      [] {
        StageDraw(0);
        FxClearAll();  // keep the torch sparks from filling the pool
      });
  const double vsCopy = state.counters["vs_copy"];
  state.counters.erase("vs_copy");
  if (vsCopy > 0) state.counters["copies"] = 1.0 / vsCopy;
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames");
}
// Camera heights: 64 (above y 400) and 640 (below it).
BENCHMARK(BM_StageDraw)
    ->ArgNames({"theme", "camera_y"})
    ->Args({THEME_PARALLAX, 64})
    ->Args({THEME_PARALLAX, 640})
    ->Args({THEME_TILED, 640})
    ->Args({THEME_DARK_SCROLL, 64})
    ->Args({THEME_DARK_SCROLL, 640})
    ->Args({THEME_TINTED, 640})
    ->Args({THEME_DARK_FIXED, 64})
    ->Args({THEME_DARK_FIXED, 640})
    ->Args({THEME_BANDS, 640})
    ->Args({THEME_BANDS2, 640})
    ->Args({THEME_CYCLING, 640})
    ->UseManualTime();

}  // namespace
