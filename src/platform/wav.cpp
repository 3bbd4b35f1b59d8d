#include "platform/wav.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace kit {

namespace {

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Where the samples of a WAV image lie, and their format.
struct WavLayout {
  int channels = 0, bits = 0;
  uint32_t rate = 0;
  size_t offset = 0, frames = 0;
};

bool layoutOf(const uint8_t* data, size_t size, WavLayout* out) {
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

  out->channels = channels;
  out->bits = bits;
  out->rate = rate;
  out->offset = static_cast<size_t>(pcm - data);
  out->frames = frames;  // a trailing part of a frame is left out
  return true;
}

}  // namespace

bool parseWav(RawVector<uint8_t>& image, PcmSound* out) {
  WavLayout w;
  if (!layoutOf(image.data(), image.size(), &w)) return false;
  out->rate = static_cast<int>(w.rate);
  out->channels = w.channels;
  out->bits = w.bits;
  out->frameCount = w.frames;
  out->bytes = std::move(image);
  image.clear();
  out->offset = w.offset;
  return true;
}


}  // namespace kit
