#include "platform/ogg.h"

#include <sys/stat.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kit {

namespace {

// The largest file streamed. The game's music tracks are under 1.5 MB each
// (three minutes at the encoder's quality); 16 MB is ten times the longest
// track at a far higher quality, and the same bound as a sound read whole.
constexpr int64_t kMaxStreamFileBytes = int64_t{16} << 20;
// The longest sound accepted, streamed or decoded into memory: ten minutes of
// 48 kHz (the game's longest track is about three). A header that claims
// more is damaged.
constexpr int64_t kMaxFrames = 48000LL * 600;
// Memory is set aside for at most this many decoded frames per byte of the
// file before they are decoded, whatever length the file claims (its last
// page says it, and a tiny file can claim ten minutes); a longer sound grows
// as it is really decoded.
constexpr int64_t kReservedFramesPerByte = 8;

// The decoder hands out at most this many bytes per call.
constexpr int kReadBytes = 4096;

// The largest Ogg page: a 27-byte header, 255 lacing values, 255 segments of
// 255 bytes.
constexpr size_t kPageHeader = 27;
constexpr size_t kMaxPage = kPageHeader + 255 + 255 * 255;

// A complete Ogg file ends with a whole page that carries the end-of-stream
// flag. A file cut short by a failed copy or download does not, and vorbisfile
// would quietly play what is left of it. `tail` holds the file's last bytes
// (all of them, or at least the largest page).
bool endsWithFinalPage(const uint8_t* tail, size_t size) {
  if (size < kPageHeader) return false;
  const size_t lowest = size > kMaxPage ? size - kMaxPage : 0;
  for (size_t at = size - kPageHeader + 1; at-- > lowest;) {
    if (std::memcmp(tail + at, "OggS", 4) != 0) continue;
    const uint8_t* p = tail + at;
    if (p[4] != 0) continue;
    const size_t segments = p[26];
    if (at + kPageHeader + segments > size) continue;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += p[kPageHeader + i];
    if (at + kPageHeader + segments + body != size) continue;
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

// Where the compressed bytes come from: a file image in memory (owned or
// borrowed), or a file kept open and read as the stream plays.
struct OggStream::Impl {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  RawVector<uint8_t> owned;
  std::FILE* file = nullptr;

  OggVorbis_File vf{};
  bool opened = false;

  ~Impl() {
    if (opened) ov_clear(&vf);
    if (file) std::fclose(file);
  }

  static size_t read(void* ptr, size_t size, size_t count, void* source) {
    auto* s = static_cast<Impl*>(source);
    if (size == 0 || count == 0) return 0;
    if (s->file) return std::fread(ptr, size, count, s->file);
    const size_t n = std::min(count, (s->size - s->pos) / size);
    std::memcpy(ptr, s->data + s->pos, n * size);
    s->pos += n * size;
    return n;
  }
  static int seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<Impl*>(source);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    if (s->file) return fseeko(s->file, static_cast<off_t>(offset), whence);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->size);
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(s->size)) return -1;
    s->pos = static_cast<size_t>(to);
    return 0;
  }
  static long tell(void* source) {
    auto* s = static_cast<Impl*>(source);
    if (s->file) return static_cast<long>(ftello(s->file));
    return static_cast<long>(s->pos);
  }
  static int close(void*) { return 0; }  // the destructor closes the file
};

namespace {
const ov_callbacks kCallbacks = {OggStream::Impl::read, OggStream::Impl::seek, OggStream::Impl::close,
                                 OggStream::Impl::tell};
}  // namespace

OggStream::OggStream() = default;
OggStream::~OggStream() = default;

bool OggStream::open(RawVector<uint8_t> image) {
  auto impl = std::make_unique<Impl>();
  impl->owned = std::move(image);
  impl->data = impl->owned.data();
  impl->size = impl->owned.size();
  return start(std::move(impl));
}

bool OggStream::openView(const uint8_t* data, size_t size) {
  auto impl = std::make_unique<Impl>();
  impl->data = data;
  impl->size = data ? size : 0;
  return start(std::move(impl));
}

bool OggStream::openFile(const char* name) {
  impl_.reset();
  rate_ = channels_ = 0;
  totalFrames_ = 0;
  if (!name) return false;
  auto impl = std::make_unique<Impl>();
  impl->file = std::fopen(name, "rb");
  if (!impl->file) return false;
  struct stat st {};
  if (fstat(fileno(impl->file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      st.st_size > kMaxStreamFileBytes)
    return false;
  // The end is checked from the file's last bytes.
  const size_t tailSize = static_cast<size_t>(std::min<int64_t>(st.st_size, static_cast<int64_t>(kMaxPage)));
  RawVector<uint8_t> tail(tailSize);
  if (fseeko(impl->file, st.st_size - static_cast<off_t>(tailSize), SEEK_SET) != 0 ||
      std::fread(tail.data(), 1, tailSize, impl->file) != tailSize || fseeko(impl->file, 0, SEEK_SET) != 0)
    return false;
  if (!endsWithFinalPage(tail.data(), tailSize)) return false;
  impl->size = static_cast<size_t>(st.st_size);
  return start(std::move(impl));
}

bool OggStream::start(std::unique_ptr<Impl> impl) {
  impl_.reset();
  rate_ = channels_ = 0;
  totalFrames_ = 0;
  if (!impl->file && !endsWithFinalPage(impl->data, impl->size)) return false;
  if (ov_open_callbacks(impl.get(), &impl->vf, nullptr, 0, kCallbacks) != 0) return false;
  impl->opened = true;
  if (!ov_seekable(&impl->vf)) return false;
  // A chained file (several streams one after another) plays only when its
  // links agree on channels and rate: the ring and the mixer have one rate,
  // and the decoder's output is read at one channel count.
  const long links = ov_streams(&impl->vf);
  if (links < 1) return false;
  const vorbis_info* first = ov_info(&impl->vf, 0);
  if (!first || first->channels < 1 || first->rate < kMinSoundRate || first->rate > kMaxSoundRate) return false;
  for (long i = 1; i < links; ++i) {
    const vorbis_info* info = ov_info(&impl->vf, static_cast<int>(i));
    if (!info || info->channels != first->channels || info->rate != first->rate) return false;
  }
  const ogg_int64_t total = ov_pcm_total(&impl->vf, -1);
  if (total <= 0 || total > kMaxFrames) return false;
  rate_ = static_cast<int>(first->rate);
  channels_ = first->channels;
  totalFrames_ = total;
  impl_ = std::move(impl);
  return true;
}

int OggStream::read(int16_t* stereo, int maxFrames) {
  if (!impl_ || maxFrames <= 0) return impl_ ? 0 : -1;
  // One decoder call: its output is at most 4096 bytes, and never more than
  // the caller has room for. Every link has the same channel count (checked
  // at open), and each chunk is read by its own link's count all the same.
  const int frameBytes = 2 * channels_;
  const int want = std::min(kReadBytes / frameBytes, maxFrames) * frameBytes;
  if (want <= 0) return -1;  // a frame wider than the read size
  for (int attempts = 0; attempts < 64; ++attempts) {
    int16_t buffer[kReadBytes / 2];
    int section = 0;
    ++readCalls_;
    const long got = ov_read(&impl_->vf, reinterpret_cast<char*>(buffer), want, 0, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the data: carry on after it
    if (got < 0) return -1;
    if (got == 0) return 0;
    const vorbis_info* info = ov_info(&impl_->vf, section);
    if (!info || info->channels != channels_ || info->rate != rate_) return -1;
    const long frames = got / frameBytes;
    if (frames > maxFrames || got % frameBytes != 0) return -1;
    toStereo(buffer, channels_, static_cast<int>(frames), stereo);
    return static_cast<int>(frames);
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
  if (!stream.openView(data, size)) return false;
  // 16-bit stereo frames, little-endian as the decoder hands them out.
  constexpr size_t kFrameBytes = 4;
  RawVector<uint8_t> bytes;
  const int64_t reserve = std::min<int64_t>(stream.totalFrames(), static_cast<int64_t>(size) * kReservedFramesPerByte);
  bytes.reserve(static_cast<size_t>(reserve) * kFrameBytes);
  int16_t chunk[kReadBytes];
  for (;;) {
    const int n = stream.read(chunk, kReadBytes / 2);
    if (n < 0) return false;
    if (n == 0) break;
    if (static_cast<int64_t>(bytes.size() / kFrameBytes) + n > kMaxFrames) return false;
    const auto* from = reinterpret_cast<const uint8_t*>(chunk);
    bytes.insert(bytes.end(), from, from + kFrameBytes * static_cast<size_t>(n));
  }
  if (bytes.empty()) return false;
  out->rate = stream.rate();
  out->channels = 2;
  out->bits = 16;
  out->frameCount = bytes.size() / kFrameBytes;
  out->bytes = std::move(bytes);
  out->offset = 0;
  return true;
}

}  // namespace kit
