// The software mixer: one voice per loaded sound, mixed in 32 bits into the
// device's signed 16-bit stereo stream.
//
// Threads: mix() runs on the audio device's thread with the device lock held.
// Everything else runs on the game thread; changes to what mix() reads are
// made under the device lock, except the stream ring, which has one writer
// (the game thread's pump) and one reader (mix) and is handed over through
// atomic frame counters.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ogg.h"
#include "platform/wav.h"

namespace kit {

// Gain factor with 16 fractional bits: 65536 is unity.
constexpr int kUnityGain = 65536;

// Kit volume 0..10000 is a level of (volume - 10000) / 100 dB; 0 is silence.
// Out-of-range volumes are clamped.
int volumeToGain(int volume);

// Decoded music waiting to be played: a ring of stereo frames at the stream's
// rate. `written` and `consumed` count frames since the last rewind; the ring
// holds frames consumed .. written - 1.
struct StreamRing {
  std::vector<int16_t> samples;  // capacity * 2
  uint64_t capacity = 0;
  std::atomic<uint64_t> written{0};
  std::atomic<uint64_t> consumed{0};
  // The decoder has delivered the last frame and will not loop.
  std::atomic<bool> ended{false};
};

struct Voice {
  // Exactly one of these is set.
  PcmSound clip;                        // decoded at load
  std::unique_ptr<OggStream> decoder;   // streamed
  std::unique_ptr<StreamRing> ring;     // with the decoder

  int rate = 0;         // source frames per second
  uint64_t step = 0;    // source frames per device frame, 32.32 fixed point
  int volume = 10000;   // kit volume, kept across stop and play
  int gain = kUnityGain;
  bool loop = false;
  std::atomic<bool> playing{false};
  // Clip: position in source frames, 32.32. Stream: the fraction only (the
  // whole part is the ring's `consumed`).
  uint64_t position = 0;

  // Streams: positioned at the first frame with an empty ring, so that a
  // further stop needs no work.
  bool rewound = true;
  uint64_t underruns = 0;  // mix() calls that ran dry while playing

  bool streamed() const { return decoder != nullptr; }
};

class Mixer {
 public:
  // Device frames per second; sets every voice's resampling step.
  void setDeviceRate(int rate);
  int deviceRate() const { return deviceRate_; }
  void add(Voice* v);
  void clear() { voices_.clear(); }
  void retune(Voice* v) const;
  // Fills `frames` interleaved stereo frames.
  void mix(int16_t* out, int frames);

 private:
  void mixClip(Voice& v, int32_t* acc, int frames);
  void mixStream(Voice& v, int32_t* acc, int frames);

  int deviceRate_ = 44100;
  std::vector<Voice*> voices_;
  std::vector<int32_t> acc_;
};

}  // namespace kit
