#include "platform/wav.h"

#include <cstddef>
#include <cstring>
#include <iterator>

namespace kit {

namespace {

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The samples of PCM data widened to signed 16-bit stereo, as an iterator over
// the interleaved output (mono repeats each sample for the right channel).
struct WavSamples {
  using iterator_category = std::random_access_iterator_tag;
  using value_type = int16_t;
  using difference_type = ptrdiff_t;
  using pointer = const int16_t*;
  using reference = int16_t;

  const uint8_t* pcm;
  int channels, bits;
  size_t at;  // index into the stereo output

  int16_t operator*() const {
    const size_t frame = at / 2;
    const size_t channel = channels == 2 ? at % 2 : 0;
    const uint8_t* src = pcm + (frame * static_cast<size_t>(channels) + channel) * static_cast<size_t>(bits / 8);
    return bits == 8 ? static_cast<int16_t>((src[0] - 128) * 256) : static_cast<int16_t>(le16(src));
  }
  WavSamples& operator++() {
    ++at;
    return *this;
  }
  WavSamples operator++(int) {
    WavSamples old = *this;
    ++at;
    return old;
  }
  WavSamples& operator+=(difference_type n) {
    at += static_cast<size_t>(n);
    return *this;
  }
  WavSamples operator+(difference_type n) const {
    WavSamples r = *this;
    r += n;
    return r;
  }
  WavSamples& operator--() {
    --at;
    return *this;
  }
  difference_type operator-(const WavSamples& o) const {
    return static_cast<difference_type>(at) - static_cast<difference_type>(o.at);
  }
  int16_t operator[](difference_type n) const { return *(*this + n); }
  bool operator==(const WavSamples& o) const { return at == o.at; }
  bool operator!=(const WavSamples& o) const { return at != o.at; }
  bool operator<(const WavSamples& o) const { return at < o.at; }
};

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool parseWav(const uint8_t* data, size_t size, PcmSound* out) {
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return false;
  // The RIFF size is often wrong in files written by careless tools; the chunk
  // walk below is bounded by the real file size instead.
  bool haveFormat = false;
  int channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmBytes = 0;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint8_t* chunk = data + at;
    const uint32_t chunkSize = le32(chunk + 4);
    const size_t body = at + 8;
    const size_t left = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16 || chunkSize > left) return false;
      const uint8_t* f = data + body;
      uint16_t format = le16(f);
      if (format == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (chunkSize < 40 || le16(f + 16) < 22) return false;
        format = le16(f + 24);
      }
      if (format != kFormatPcm) return false;
      channels = le16(f + 2);
      rate = le32(f + 4);
      const uint16_t blockAlign = le16(f + 12);
      bits = le16(f + 14);
      if (channels < 1 || channels > 2) return false;
      if (bits != 8 && bits != 16) return false;
      if (rate < static_cast<uint32_t>(kMinSoundRate) || rate > static_cast<uint32_t>(kMaxSoundRate))
        return false;
      if (blockAlign != channels * bits / 8) return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return false;  // samples before their description
      if (chunkSize > left) return false;  // truncated file
      pcm = data + body;
      pcmBytes = chunkSize;
      break;
    }
    // Chunks are padded to an even length; a missing pad byte at the very end
    // simply ends the walk.
    const size_t next = body + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
    if (next < body || next > size) break;
    at = next;
  }
  if (!haveFormat || !pcm) return false;
  const size_t frameBytes = static_cast<size_t>(channels * bits / 8);
  const size_t frames = pcmBytes / frameBytes;
  if (frames == 0) return false;

  out->rate = static_cast<int>(rate);
  // Written in one pass as the vector is made, without clearing it first.
  const WavSamples first{pcm, channels, bits, 0}, last{pcm, channels, bits, frames * 2};
  out->samples.assign(first, last);
  return true;
}

}  // namespace kit
