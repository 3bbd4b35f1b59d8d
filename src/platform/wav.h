// Decoded sound data and the WAV reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/raw_vector.h"

namespace kit {

// A whole sound in memory: signed 16-bit stereo frames, interleaved left and
// right, at the file's own rate. Mono files are widened at load so that the
// mixer has one inner loop.
struct PcmSound {
  int rate = 0;
  RawVector<int16_t> samples;
  size_t frames() const { return samples.size() / 2; }
};

// Rates outside this range are taken for damaged headers.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 384000;

// A RIFF/WAVE image with 8-bit (unsigned) or 16-bit PCM, one or two channels.
// False for anything else: another encoding, a missing or short chunk, a data
// chunk that runs past the end of the file, no whole frame.
bool parseWav(const uint8_t* data, size_t size, PcmSound* out);

}  // namespace kit
