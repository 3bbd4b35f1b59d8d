// Sound files made on the spot for the sound tests and the mixing benchmark:
// WAV images written by hand and Ogg Vorbis images encoded with libvorbisenc.
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace testsounds {

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
inline void putTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A PCM WAV image. `samples` are interleaved, one per channel per frame, in
// the file's own width (8-bit values are stored as given, 0..255).
inline std::vector<uint8_t> Wav(int channels, int bits, int rate, const std::vector<int>& samples) {
  std::vector<uint8_t> data;
  for (int s : samples) {
    if (bits == 8) data.push_back(static_cast<uint8_t>(s));
    else put16(data, static_cast<uint32_t>(s) & 0xFFFF);
  }
  std::vector<uint8_t> b;
  b.reserve(44 + data.size());
  putTag(b, "RIFF");
  put32(b, static_cast<uint32_t>(36 + data.size()));
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, static_cast<uint32_t>(channels));
  put32(b, static_cast<uint32_t>(rate));
  put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
  put16(b, static_cast<uint32_t>(channels * bits / 8));
  put16(b, static_cast<uint32_t>(bits));
  putTag(b, "data");
  put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A 16-bit WAV of a constant level, `frames` long.
inline std::vector<uint8_t> ConstantWav(int channels, int rate, int frames, int level) {
  return Wav(channels, 16, rate, std::vector<int>(static_cast<size_t>(frames * channels), level));
}

// An Ogg Vorbis image of `frames` frames; sample(frame, channel) gives -1..1.
// Images with different serial numbers put one after another make a chained
// file.
template <class F>
std::vector<uint8_t> Ogg(int channels, int rate, int frames, F sample, int serial = 1234) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  auto emit = [&](const ogg_page& pg) {
    out.insert(out.end(), pg.header, pg.header + pg.header_len);
    out.insert(out.end(), pg.body, pg.body + pg.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page pg;
  while (ogg_stream_flush(&os, &pg) != 0) emit(pg);

  auto drain = [&]() {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &pg) != 0) emit(pg);
      }
    }
  };
  constexpr int kChunk = 1024;
  for (int at = 0; at < frames; at += kChunk) {
    const int n = frames - at < kChunk ? frames - at : kChunk;
    float** buf = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buf[c][i] = static_cast<float>(sample(at + i, c));
    vorbis_analysis_wrote(&vd, n);
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &pg) != 0) emit(pg);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// A slow rising ramp (a sawtooth of `period` frames), easy for the encoder.
inline std::vector<uint8_t> RampOgg(int channels, int rate, int frames, int period) {
  return Ogg(channels, rate, frames, [period](int f, int) {
    return -0.5 + static_cast<double>(f % period) / period;
  });
}

// The image with its last page's granule position (the length the file
// claims, in frames) set to `granule`, the page's checksum made right again.
inline std::vector<uint8_t> WithClaimedLength(std::vector<uint8_t> ogg, int64_t granule) {
  size_t at = ogg.size() - 4;
  while (at > 0 && std::memcmp(ogg.data() + at, "OggS", 4) != 0) --at;
  for (int i = 0; i < 8; ++i) ogg[at + 6 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i));
  for (int i = 0; i < 4; ++i) ogg[at + 22 + static_cast<size_t>(i)] = 0;
  uint32_t crc = 0;
  for (size_t i = at; i < ogg.size(); ++i) {
    crc ^= uint32_t{ogg[i]} << 24;
    for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) ogg[at + 22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
  return ogg;
}

inline bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// A fresh directory under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-sound-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testsounds
