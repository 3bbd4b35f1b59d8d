// Sound data held in memory and the WAV reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raw_vector.h"

namespace kit {

// A whole sound in memory at the file's own rate, its samples kept as the
// file stores them: 8-bit unsigned or 16-bit signed little-endian, one or two
// channels interleaved. The mixer widens them as it plays, so a sound costs
// no more memory than its file, and a WAV file read whole is kept as it is.
struct PcmSound {
  int rate = 0;
  int channels = 2;  // 1 or 2
  int bits = 16;     // 8 or 16
  RawVector<uint8_t> bytes;  // holds the samples (a WAV file's whole image)
  size_t offset = 0;         // where in `bytes` the samples start
  size_t frameCount = 0;     // channels * bits / 8 bytes each

  size_t frames() const { return frameCount; }
  const uint8_t* pcm() const { return bytes.data() + offset; }
  // A sample as signed 16 bits (channel 1 of a mono sound is its only one).
  int16_t sample(size_t frame, int channel) const {
    const size_t at = frame * static_cast<size_t>(channels) + (channels == 2 ? static_cast<size_t>(channel) : 0);
    return bits == 8 ? widen8(pcm() + at) : widen16(pcm() + 2 * at);
  }

  static int16_t widen8(const uint8_t* p) { return static_cast<int16_t>((p[0] - 128) * 256); }
  static int16_t widen16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
};

// Rates outside this range are taken for damaged headers.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 384000;

// A RIFF/WAVE image with 8-bit (unsigned) or 16-bit PCM, one or two channels,
// which the sound keeps: `image` is taken over (and left empty) when the
// result is true. False for anything else: another encoding, a missing or
// short chunk, a data chunk that runs past the end of the file, no whole
// frame.
bool parseWav(RawVector<uint8_t>& image, PcmSound* out);

}  // namespace kit
