// Headless playback of one replay, the way the title's demo plays it: demo 0
// when the game folder has it, else an attempt on map 0 recorded in the
// set-up. Frames per second (a) drawing as the game does and (b) with the
// kit's pixel work switched off: every game call and random draw is still
// made, so the playback still reproduces its run (checked: both see the same
// heroine in every frame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "actors/objects.h"
#include "actors/player.h"
#include "bench_sheets.h"
#include "flow/flow.h"
#include "headless_play.h"
#include "platform/headless_host.h"
#include "shell/replay.h"
#include "shell/save.h"

namespace {

struct Recording {
  std::string file;  // empty: none could be made
  int frames = 0;
};

// A fingerprint of the heroine over a whole playback.
uint64_t trail = 0;

const Recording& TheRecording() {
  static const Recording r = [] {
    Recording rec;
    if (DemoLoad(0) >= 0) {
      rec.file = "dat/toldemo0.rpy";
    } else {
      // Running right, jumping and throwing, leaving after 600 frames.
      headless::PlaySession s;
      s.host = &BenchHost();
      s.input = [](int frame) {
        kit::InputState in;
        in.keyboard = 0x04;
        if (frame % 90 < 30) in.keyboard |= 0x10;
        if (frame % 60 == 45) in.keyboard |= 0x20;
        if (frame == 600) in.keyboard = 0x1000;
        return in;
      };
      headless::PlayOptions o;
      o.map = 0;
      if (headless::Play(s, o) == headless::PlayEnd::Unloadable) return rec;
      rec.file = (std::filesystem::temp_directory_path() / "velmora-replay-bench.rpy").string();
      if (!ReplayWriteFile(rec.file.c_str(), TimeAttackLapMs(PlayerGet(OC_AGE)))) rec.file.clear();
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(rec.file, ec);
    rec.frames = ec ? 0 : static_cast<int>(size / 4) - 5;
    return rec;
  }();
  return r;
}

void BM_ReplayPlayback(benchmark::State& state) {
  if (!BenchSheetsReady()) {
    state.SkipWithError("no game folder with sheets; build the content first");
    return;
  }
  std::memset(saveRecord, 0, sizeof saveRecord);
  SaveDefaults();
  const Recording& rec = TheRecording();
  if (rec.file.empty() || rec.frames < 1) {
    state.SkipWithError("no replay to play: neither demo 0 nor a recording of map 0");
    return;
  }
  headless::PlaySession s;
  s.host = &BenchHost();
  // A playback that does not end by itself is stopped by the viewer's Esc,
  // held from the end of the recording (the end tag holds the pause bit, so
  // the edge comes a frame later).
  const int stop = rec.frames + 1;
  s.input = [stop](int frame) {
    kit::InputState in;
    if (frame >= stop) in.keyboard = 0x1000;
    return in;
  };
  uint64_t seen = 0;
  s.onLoopFrame = [&seen](int frame, int) {
    seen = seen * 1000003u + static_cast<uint32_t>(PlayerGet(OC_X)) * 31u + static_cast<uint32_t>(PlayerGet(OC_Y)) +
           static_cast<uint32_t>(frame);
  };
  headless::PlayOptions o;
  o.replay = rec.file;
  const bool pixels = state.range(0) != 0;
  kit::setPixelWork(pixels);
  // Nobody looks at the pictures: no copy of each one presented.
  BenchHost().keepLastFrame(false);
  int64_t frames = 0;
  for (auto _ : state) {
    seen = 0;
    if (headless::Play(s, o) == headless::PlayEnd::Unloadable) {
      kit::setPixelWork(true);
      BenchHost().keepLastFrame(true);
      state.SkipWithError("the replay cannot be loaded");
      return;
    }
    frames += s.frame - 1;
  }
  kit::setPixelWork(true);
  BenchHost().keepLastFrame(true);
  if (trail == 0) trail = seen;
  if (seen != trail) state.SkipWithError("the playback did not reproduce its run");
  state.SetItemsProcessed(frames);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.SetLabel(pixels ? "drawing as the game does" : "pixel work off");
}
BENCHMARK(BM_ReplayPlayback)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
