// Mixing cost per second of audio: all 25 effects looping (half of them
// resampled) with a streamed track, as in the busiest moments of play, and the
// streamed track alone. One iteration renders one second at 44100 Hz through
// the headless host, with a pump per 1/60 s frame as the game gives.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../../tests/platform/test_sounds.h"
#include "platform/audio.h"
#include "platform/headless_host.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

const std::vector<uint8_t>& TrackImage() {
  static const std::vector<uint8_t> image = testsounds::Ogg(2, 44100, 44100 * 5, [](int f, int c) {
    return 0.3 * ((f * (c + 3)) % 400) / 400.0;
  });
  return image;
}

class AudioScene {
 public:
  explicit AudioScene(bool effects) {
    kit::setHost(&host_);
    KitInit();
    if (effects) {
      for (int n = 1; n <= 25; ++n) {
        const bool odd = n % 2 == 1;
        const std::string path = dir_.file("se" + std::to_string(n) + ".wav");
        // Odd effects: 22050 Hz 8-bit mono; even: 44100 Hz 16-bit stereo.
        testsounds::WriteFile(path, odd ? testsounds::Wav(1, 8, 22050, std::vector<int>(22050, 100 + n))
                                        : testsounds::ConstantWav(2, 44100, 44100, 1000 * n));
        const int h = KitLoadSound(path.c_str());
        KitSetSoundVolume(9000, h);
        KitPlaySound(h, KIT_PLAY_LOOP, 1);
      }
    }
    const std::string music = dir_.file("music.ogg");
    testsounds::WriteFile(music, TrackImage());
    KitSetSoundLoadMode(KIT_SOUND_STREAM);
    track_ = KitLoadSound(music.c_str());
    KitPlaySound(track_, KIT_PLAY_LOOP, 1);
  }
  ~AudioScene() {
    KitEnd();
    kit::setHost(nullptr);
  }
  bool ready() const { return track_ > 0 && KitSoundPlaying(track_) == 1; }
  void OneSecond() {
    for (int f = 0; f < 60; ++f) {
      host_.sleepMicros(16667);
      kit::audioPump();
    }
  }
  uint64_t underruns() const {
    kit::SoundInfo info;
    return kit::audioSoundInfo(track_, &info) ? info.underruns : 0;
  }

 private:
  kit::HeadlessHost host_;
  testsounds::TempDir dir_;
  int track_ = -1;
};

void Run(benchmark::State& state, bool effects) {
  AudioScene scene(effects);
  if (!scene.ready()) {
    state.SkipWithError("the scene's sounds did not load");
    return;
  }
  for (auto _ : state) scene.OneSecond();
  state.SetItemsProcessed(state.iterations());  // seconds of audio
  state.counters["underruns"] = static_cast<double>(scene.underruns());
}

void BM_MixAllEffectsAndStream(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_MixAllEffectsAndStream)->Unit(benchmark::kMillisecond);

void BM_MixStreamOnly(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_MixStreamOnly)->Unit(benchmark::kMillisecond);

}  // namespace
