#include "platform/ogg.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

// The compressed image and a read cursor: what vorbisfile reads through.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  size_t pos = 0;
};

size_t memRead(void* ptr, size_t size, size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  if (size == 0 || count == 0) return 0;
  const size_t left = f->bytes.size() - f->pos;
  const size_t n = std::min(count, left / size);
  std::memcpy(ptr, f->bytes.data() + f->pos, n * size);
  f->pos += n * size;
  return n;
}

int memSeek(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(f->pos);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(f->bytes.size());
  else if (whence != SEEK_SET) return -1;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(f->bytes.size())) return -1;
  f->pos = static_cast<size_t>(to);
  return 0;
}

long memTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

int memClose(void*) { return 0; }  // the image belongs to its owner

const ov_callbacks kMemoryCallbacks = {memRead, memSeek, memClose, memTell};

// The decoder hands out at most this many bytes per call.
constexpr int kReadBytes = 4096;
// Largest sound decoded into memory: ten minutes of 48 kHz stereo. A header
// that claims more is damaged.
constexpr int64_t kMaxDecodedFrames = 48000LL * 600;

// A complete Ogg file ends with a whole page that carries the end-of-stream
// flag. A file cut short by a failed copy or download does not, and vorbisfile
// would quietly play what is left of it.
bool endsWithFinalPage(const std::vector<uint8_t>& b) {
  constexpr size_t kHeader = 27;
  constexpr size_t kMaxPage = kHeader + 255 + 255 * 255;
  if (b.size() < kHeader) return false;
  const size_t lowest = b.size() > kMaxPage ? b.size() - kMaxPage : 0;
  for (size_t at = b.size() - kHeader + 1; at-- > lowest;) {
    if (std::memcmp(b.data() + at, "OggS", 4) != 0) continue;
    const uint8_t* p = b.data() + at;
    if (p[4] != 0) continue;
    const size_t segments = p[26];
    if (at + kHeader + segments > b.size()) continue;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += p[kHeader + i];
    if (at + kHeader + segments + body != b.size()) continue;
    return (p[5] & 0x04) != 0;
  }
  return false;
}

// Widens or narrows `frames` frames of `channels` interleaved samples to stereo.
void toStereo(const int16_t* in, int channels, int frames, int16_t* out) {
  for (int i = 0; i < frames; ++i) {
    const int16_t l = in[i * channels];
    const int16_t r = channels >= 2 ? in[i * channels + 1] : l;
    out[2 * i] = l;
    out[2 * i + 1] = r;
  }
}

}  // namespace

struct OggStream::Impl {
  MemoryFile file;
  OggVorbis_File vf{};
  bool opened = false;
  ~Impl() {
    if (opened) ov_clear(&vf);
  }
};

OggStream::OggStream() = default;
OggStream::~OggStream() = default;

bool OggStream::open(std::vector<uint8_t> image) {
  impl_.reset();
  rate_ = 0;
  totalFrames_ = 0;
  if (!endsWithFinalPage(image)) return false;
  auto impl = std::make_unique<Impl>();
  impl->file.bytes = std::move(image);
  if (ov_open_callbacks(&impl->file, &impl->vf, nullptr, 0, kMemoryCallbacks) != 0) return false;
  impl->opened = true;
  if (!ov_seekable(&impl->vf)) return false;
  const vorbis_info* info = ov_info(&impl->vf, -1);
  if (!info || info->channels < 1 || info->rate < kMinSoundRate || info->rate > kMaxSoundRate)
    return false;
  const ogg_int64_t total = ov_pcm_total(&impl->vf, -1);
  if (total <= 0 || total > kMaxDecodedFrames) return false;
  rate_ = static_cast<int>(info->rate);
  totalFrames_ = total;
  impl_ = std::move(impl);
  return true;
}

int OggStream::read(int16_t* stereo, int maxFrames) {
  if (!impl_ || maxFrames <= 0) return impl_ ? 0 : -1;
  // One decoder call: its output is at most 4096 bytes, and never more than
  // the caller has room for at the current link's channel count.
  for (int attempts = 0; attempts < 64; ++attempts) {
    const vorbis_info* info = ov_info(&impl_->vf, -1);
    if (!info || info->channels < 1) return -1;
    const int channels = info->channels;
    int16_t buffer[kReadBytes / 2];
    const int frameBytes = 2 * channels;
    int want = std::min(kReadBytes / frameBytes, maxFrames) * frameBytes;
    if (want <= 0) return -1;  // a frame wider than the read size
    int section = 0;
    ++readCalls_;
    const long got = ov_read(&impl_->vf, reinterpret_cast<char*>(buffer), want, 0, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the data: carry on after it
    if (got < 0) return -1;
    if (got == 0) return 0;
    const int frames = static_cast<int>(got) / frameBytes;
    toStereo(buffer, channels, frames, stereo);
    return frames;
  }
  return -1;
}

bool OggStream::rewind() {
  if (!impl_) return false;
  ++seekCalls_;
  return ov_pcm_seek(&impl_->vf, 0) == 0;
}

bool decodeOgg(const uint8_t* data, size_t size, PcmSound* out) {
  if (!data || size == 0) return false;
  OggStream stream;
  if (!stream.open(std::vector<uint8_t>(data, data + size))) return false;
  std::vector<int16_t> samples;
  samples.reserve(static_cast<size_t>(stream.totalFrames()) * 2);
  int16_t chunk[kReadBytes];
  for (;;) {
    const int n = stream.read(chunk, kReadBytes / 2);
    if (n < 0) return false;
    if (n == 0) break;
    if (static_cast<int64_t>(samples.size() / 2) + n > kMaxDecodedFrames) return false;
    samples.insert(samples.end(), chunk, chunk + 2 * n);
  }
  if (samples.empty()) return false;
  out->rate = stream.rate();
  out->samples = std::move(samples);
  return true;
}

}  // namespace kit
