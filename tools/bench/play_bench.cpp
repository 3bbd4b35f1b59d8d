// Cost of one played frame of a real map through the play harness: input,
// the updates the harness has, the stage and the heroine drawn, the frame
// end. She keeps running right, jumping and throwing the chain.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_sheets.h"
#include "play_harness.h"
#include "shell/save.h"

namespace {

void BM_PlayedFrame(benchmark::State& state) {
  if (!BenchSheetsReady()) {
    state.SkipWithError("no game folder with sheets; build the content first");
    return;
  }
  std::memset(saveRecord, 0, sizeof saveRecord);
  SaveDefaults();
  play::Harness h;
  h.host = &BenchHost();
  h.input = [](int frame) {
    kit::InputState s;
    s.keyboard = 0x04;                       // right
    if (frame % 90 < 30) s.keyboard |= 0x10;  // a jump every 90 frames
    if (frame % 60 == 45) s.keyboard |= 0x20;  // and a throw
    return s;
  };
  play::Options o;
  o.map = static_cast<int>(state.range(0));
  if (!play::Start(h, o)) {
    state.SkipWithError("the map cannot be loaded");
    return;
  }
  for (auto _ : state) {
    // A map that ends (or a long run) starts again; the restart is timed too.
    if (play::Frame(h) != play::End::Running || h.frame >= 3600) play::Start(h, o);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames");
}
BENCHMARK(BM_PlayedFrame)->Arg(0)->Arg(1);

}  // namespace
