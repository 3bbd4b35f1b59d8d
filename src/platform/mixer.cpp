#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Frames mixed per pass; the 32-bit accumulator lives on the stack.
constexpr int kBlock = 256;

int16_t saturate(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// Linear interpolation with a 15-bit fraction: the difference of two 16-bit
// samples times the fraction stays inside 32 bits.
int32_t lerp(int32_t a, int32_t b, uint32_t frac15) {
  return a + (((b - a) * static_cast<int32_t>(frac15)) >> 15);
}

// A sample at full scale times unity gain is 2^31 - 2^16 at most: no overflow.
int32_t scale(int32_t sample, int gain) { return (sample * gain) >> 16; }

// A clip in its stored format: both channels are read through the same
// widening the sound's sample() gives, and a mono clip's one channel is
// worked out once and heard on both sides.
template <int Bits, int Channels>
void mixClipAs(Voice& v, int32_t* acc, int frames) {
  const uint64_t n = v.clip.frames();
  const uint8_t* s = v.clip.pcm();
  if (n == 0) {
    v.playing.store(false, std::memory_order_relaxed);
    return;
  }
  constexpr size_t kSampleBytes = Bits / 8;
  constexpr size_t kFrameBytes = kSampleBytes * Channels;
  auto at = [s](uint64_t frame, size_t channel) {
    const uint8_t* p = s + frame * kFrameBytes + channel * kSampleBytes;
    return static_cast<int32_t>(Bits == 8 ? PcmSound::widen8(p) : PcmSound::widen16(p));
  };
  const uint64_t end = n << 32;
  uint64_t pos = v.position;
  const int gain = v.gain;
  for (int f = 0; f < frames; ++f) {
    if (pos >= end) {
      if (!v.loop) {
        v.playing.store(false, std::memory_order_relaxed);
        break;
      }
      // Seamless: the fraction carries over into the next pass.
      pos %= end;
    }
    const uint64_t i = pos >> 32;
    uint64_t j = i + 1;
    if (j >= n) j = v.loop ? 0 : i;
    const uint32_t frac = static_cast<uint32_t>(pos) >> 17;
    const int32_t l = lerp(at(i, 0), at(j, 0), frac);
    const int32_t r = Channels == 2 ? lerp(at(i, 1), at(j, 1), frac) : l;
    acc[2 * f] += scale(l, gain);
    acc[2 * f + 1] += scale(r, gain);
    pos += v.step;
  }
  v.position = pos;
}

}  // namespace

int volumeToGain(int volume) {
  if (volume <= 0) return 0;
  if (volume >= 10000) return kUnityGain;
  // Amplitude is 10^(dB / 20) and the level is (volume - 10000) / 100 dB.
  const double db = (volume - 10000) / 100.0;
  return static_cast<int>(std::lround(kUnityGain * std::pow(10.0, db / 20.0)));
}

void Mixer::setDeviceRate(int rate) {
  if (rate <= 0) return;
  deviceRate_ = rate;
  for (Voice* v : voices_) retune(v);
}

void Mixer::retune(Voice* v) const {
  v->step = (static_cast<uint64_t>(v->rate) << 32) / static_cast<uint64_t>(deviceRate_);
  if (v->step == 0) v->step = 1;
}

void Mixer::add(Voice* v) {
  retune(v);
  voices_.push_back(v);
}

void Mixer::mix(int16_t* out, int frames) {
  int32_t acc[2 * kBlock];
  while (frames > 0) {
    const int n = std::min(frames, kBlock);
    std::fill(acc, acc + 2 * n, 0);
    for (Voice* v : voices_) {
      if (!v->playing.load(std::memory_order_relaxed)) continue;
      if (v->streamed()) mixStream(*v, acc, n);
      else mixClip(*v, acc, n);
    }
    for (int i = 0; i < 2 * n; ++i) out[i] = saturate(acc[i]);
    out += 2 * n;
    frames -= n;
  }
}

void Mixer::mixClip(Voice& v, int32_t* acc, int frames) {
  const PcmSound& c = v.clip;
  if (c.bits == 8) {
    if (c.channels == 1) mixClipAs<8, 1>(v, acc, frames);
    else mixClipAs<8, 2>(v, acc, frames);
  } else {
    if (c.channels == 1) mixClipAs<16, 1>(v, acc, frames);
    else mixClipAs<16, 2>(v, acc, frames);
  }
}

void Mixer::mixStream(Voice& v, int32_t* acc, int frames) {
  StreamRing& ring = *v.ring;
  // `ended` first: once it reads true, `written` is final.
  const bool ended = ring.ended.load(std::memory_order_acquire);
  const uint64_t written = ring.written.load(std::memory_order_acquire);
  uint64_t c = ring.consumed.load(std::memory_order_relaxed);
  uint64_t frac = v.position;
  const int16_t* s = ring.samples.data();
  const uint64_t cap = ring.capacity;
  const int gain = v.gain;
  for (int f = 0; f < frames; ++f) {
    if (c >= written) {
      if (ended) v.playing.store(false, std::memory_order_relaxed);
      else ++v.underruns;  // the rest of this pass stays silent
      break;
    }
    uint64_t next = c + 1;
    if (next >= written) {
      if (!ended) {
        ++v.underruns;
        break;
      }
      next = c;
    }
    const uint64_t i = c % cap, j = next % cap;
    const uint32_t f15 = static_cast<uint32_t>(frac) >> 17;
    acc[2 * f] += scale(lerp(s[2 * i], s[2 * j], f15), gain);
    acc[2 * f + 1] += scale(lerp(s[2 * i + 1], s[2 * j + 1], f15), gain);
    frac += v.step;
    c += frac >> 32;
    frac &= 0xFFFFFFFFu;
  }
  // Frames skipped past the decoded end are not skipped in data that has not
  // arrived yet.
  if (c > written) c = written;
  v.position = frac;
  ring.consumed.store(c, std::memory_order_release);
}

}  // namespace kit
