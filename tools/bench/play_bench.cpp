// Cost of played frames of a real map on the game's map loop: input, the
// enemies, effects and the heroine updated, the game frame drawn, the frame
// end. She keeps running right, jumping and throwing the chain, and leaves
// after 600 frames (a 30-frame fade); each iteration is one such attempt.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_sheets.h"
#include "headless_play.h"
#include "shell/save.h"

namespace {

constexpr int kLeaveFrame = 600;

void BM_PlayedFrame(benchmark::State& state) {
  if (!BenchSheetsReady()) {
    state.SkipWithError("no game folder with sheets; build the content first");
    return;
  }
  std::memset(saveRecord, 0, sizeof saveRecord);
  SaveDefaults();
  headless::PlaySession s;
  s.host = &BenchHost();
  s.input = [](int frame) {
    kit::InputState in;
    in.keyboard = 0x04;                         // right
    if (frame % 90 < 30) in.keyboard |= 0x10;   // a jump every 90 frames
    if (frame % 60 == 45) in.keyboard |= 0x20;  // and a throw
    if (frame == kLeaveFrame) in.keyboard = 0x1000;
    return in;
  };
  headless::PlayOptions o;
  o.map = static_cast<int>(state.range(0));
  int64_t frames = 0;
  for (auto _ : state) {
    if (headless::Play(s, o) == headless::PlayEnd::Unloadable) {
      state.SkipWithError("the map cannot be loaded");
      return;
    }
    frames += s.frame - 1;
  }
  state.SetItemsProcessed(frames);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
