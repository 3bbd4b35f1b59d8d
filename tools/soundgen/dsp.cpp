/*
 * Shapes mono float buffers of kRate samples per second and writes them out as sound files. The
 * buffer steps change the buffer in place: a DC-removing high-pass, raised-cosine fades, trimming
 * of quiet ends, gain and peak normalising, a soft clip and a lookahead limiter. Only resample
 * returns a new buffer, built by windowed-sinc interpolation. Both writers, 16-bit mono WAV and
 * one- or two-channel Ogg Vorbis, build the whole file in memory and hand it to writeAtomically.
 * readTextFile is the plain reading counterpart.
 */
#include "dsp.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace soundgen {

void removeDc(Buffer& x, double cutoffHz) {
  // One-pole DC blocker, y[n] = x[n] - x[n-1] + r*y[n-1]: with r just below 1 it passes everything
  // well above cutoffHz and removes the constant offset.
  const double r = std::exp(-2.0 * kPi * cutoffHz / kRate);
  double x1 = 0, y1 = 0;
  for (float& s : x) {
    const double y = s - x1 + r * y1;
    x1 = s;
    y1 = y;
    s = static_cast<float>(y);
  }
}

void fadeEdges(Buffer& x, double inSeconds, double outSeconds) {
  const size_t n = x.size();
  const size_t fin = std::min(n, static_cast<size_t>(inSeconds * kRate));
  const size_t fout = std::min(n, static_cast<size_t>(outSeconds * kRate));
  // Gain runs from 0 at the first sample towards 1; for fin = 4 the gains are 0, 0.146, 0.5,
  // 0.854. A zero length skips its loop, so there is no division by zero. The fade-out mirrors
  // this from the last sample, and fades longer than half the buffer overlap and multiply.
  for (size_t i = 0; i < fin; ++i) x[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fin));
  for (size_t i = 0; i < fout; ++i) x[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fout));
}

void trimSilence(Buffer& x, double thresholdDb, double keepLeadSeconds, double keepTailSeconds) {
  float peak = 0;
  for (float s : x) peak = std::max(peak, std::fabs(s));
  // An empty or all-zero buffer is left as it is.
  if (peak <= 0) return;
  // The threshold is relative to the loudest sample: -60 dB keeps samples at or above peak *
  // 0.001.
  const float thr = peak * static_cast<float>(std::pow(10.0, thresholdDb / 20.0));
  size_t first = 0, last = x.size();
  while (first < x.size() && std::fabs(x[first]) < thr) ++first;
  while (last > first && std::fabs(x[last - 1]) < thr) --last;
  const size_t lead = static_cast<size_t>(keepLeadSeconds * kRate);
  const size_t tail = static_cast<size_t>(keepTailSeconds * kRate);
  // Padding is clamped to the buffer: with first = 100 and lead = 30 the copy starts at 70, and
  // with first = 10 it starts at 0.
  const size_t from = first > lead ? first - lead : 0;
  const size_t to = std::min(x.size(), last + tail);
  x = Buffer(x.begin() + static_cast<std::ptrdiff_t>(from), x.begin() + static_cast<std::ptrdiff_t>(to));
}

void scale(Buffer& x, double gain) {
  for (float& s : x) s = static_cast<float>(s * gain);
}

void normalisePeak(Buffer& x, double peakDb) {
  float peak = 0;
  for (float s : x) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  // After this the loudest sample sits exactly at peakDb; -1 dB gives a peak of about 0.891.
  scale(x, std::pow(10.0, peakDb / 20.0) / peak);
}

void softLimit(Buffer& x, double thresholdDb, double ceilingDb) {
  const double t = std::pow(10.0, thresholdDb / 20.0);
  const double c = std::pow(10.0, ceilingDb / 20.0);
  for (float& s : x) {
    const double a = std::fabs(s);
    if (a <= t) continue;
    // Above t the excess is squeezed by tanh. The curve leaves t with slope one and approaches c
    // without reaching it.
    const double y = t + (c - t) * std::tanh((a - t) / (c - t));
    s = static_cast<float>(s < 0 ? -y : y);
  }
}

void limit(Buffer& x, double ceilingDb, double lookaheadSeconds, double releaseSeconds) {
  const size_t n = x.size();
  if (n == 0) return;
  const double ceiling = std::pow(10.0, ceilingDb / 20.0);
  const size_t look = std::max<size_t>(1, static_cast<size_t>(lookaheadSeconds * kRate));
  std::vector<double> need(n);
  for (size_t i = 0; i < n; ++i) {
    const double a = std::fabs(x[i]);
    // The gain that would bring this sample exactly to the ceiling: for a ceiling of 0.9, a sample
    // of 1.2 needs 0.75.
    need[i] = a > ceiling ? ceiling / a : 1.0;
  }
  // The minimum over the coming window, then averaged over the past window:
  // the average of minima that all cover sample i never exceeds need[i], so
  // the ceiling holds while the gain still moves smoothly.
  std::vector<double> ahead(n);
  for (size_t i = 0; i < n; ++i) {
    double m = 1.0;
    for (size_t k = i; k < std::min(n, i + look); ++k) m = std::min(m, need[k]);
    ahead[i] = m;
  }
  double sum = 0;
  const double rel = std::exp(-1.0 / (releaseSeconds * kRate));
  double g = 1.0;
  for (size_t i = 0; i < n; ++i) {
    sum += ahead[i];
    if (i >= look) sum -= ahead[i - look];
    // Before the start the window is padded with unity gain.
    const double count = static_cast<double>(look);
    // For the first look - 1 samples the missing past terms count as unity; with look = 4 and i =
    // 0 the average is (ahead[0] + 3) / 4.
    const double avg = (sum + (i + 1 < look ? static_cast<double>(look - i - 1) : 0.0)) / count;
    const double target = std::min(avg, need[i]);
    // Gain drops at once to a lower target and recovers towards a higher one exponentially, with
    // releaseSeconds as its time constant.
    g = target < g ? target : target + (g - target) * rel;
    x[i] = static_cast<float>(x[i] * g);
  }
}

Buffer resample(const Buffer& in, int fromRate, int toRate) {
  if (fromRate == toRate || in.empty()) return in;
  const double ratio = static_cast<double>(toRate) / fromRate;
  // The output length is floored: 1000 input samples at a ratio of 0.5 give 500.
  const size_t outLen = static_cast<size_t>(std::floor(static_cast<double>(in.size()) * ratio));
  // The cutoff is 95% of the lower Nyquist, as a fraction of the input's; downsampling by half
  // gives fc = 0.475.
  const double fc = std::min(1.0, ratio) * 0.95;
  // The kernel spans 16 sinc zero crossings each side, so narrower cutoffs need wider kernels: fc
  // = 0.475 gives ceil(33.68) = 34.
  const int halfWidth = static_cast<int>(std::ceil(16.0 / fc));
  Buffer out(outLen);
  for (size_t i = 0; i < outLen; ++i) {
    // The output sample's position measured in input samples.
    const double t = static_cast<double>(i) / ratio;
    const long centre = static_cast<long>(std::floor(t));
    double acc = 0;
    for (long k = centre - halfWidth + 1; k <= centre + halfWidth; ++k) {
      if (k < 0 || k >= static_cast<long>(in.size())) continue;
      const double d = t - static_cast<double>(k);
      const double w = d / halfWidth;
      if (w <= -1.0 || w >= 1.0) continue;
      const double arg = kPi * fc * d;
      const double sinc = std::fabs(arg) < 1e-9 ? 1.0 : std::sin(arg) / arg;
      // A Blackman window over plus or minus halfWidth input samples.
      const double win = 0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(2.0 * kPi * w);
      // Scaling by fc keeps the kernel's DC gain near one when it low-passes.
      acc += in[static_cast<size_t>(k)] * fc * sinc * win;
    }
    out[i] = static_cast<float>(acc);
  }
  return out;
}

namespace {

// RIFF fields are little-endian: low byte first.
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, static_cast<uint16_t>(v >> 16));
}

// The bytes go to path.part, which is then renamed over path, so a reader never finds path
// half-written.
bool writeAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  const std::string tmp = path + ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) {
      error = "cannot create " + tmp;
      return false;
    }
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f.flush()) {
      error = "cannot write " + tmp;
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + tmp + " to " + path;
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

int16_t toPcm(float s) {
  // Clamped to [-1, 1] and scaled by 32767, so -1.0 becomes -32767, never -32768.
  const double v = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(s))) * 32767.0;
  return static_cast<int16_t>(std::lround(v));
}

}  // namespace

bool writeWavMono16(const std::string& path, const Buffer& x, std::string& error) {
  const uint32_t dataBytes = static_cast<uint32_t>(x.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size counts everything after this field: the 36 remaining header bytes plus the data.
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);  // PCM
  put16(s, 1);  // mono
  put32(s, kRate);
  // Byte rate and block align assume one channel of two bytes per sample.
  put32(s, kRate * 2);
  put16(s, 2);
  put16(s, 16);
  s += "data";
  put32(s, dataBytes);
  for (float v : x) put16(s, static_cast<uint16_t>(toPcm(v)));
  return writeAtomically(path, s, error);
}

bool writeOggVorbis(const std::string& path, const std::vector<const Buffer*>& channels, float quality,
                    int serial, std::string& error) {
  const int nch = static_cast<int>(channels.size());
  if (nch < 1 || nch > 2) {
    error = "unsupported channel count";
    return false;
  }
  // The frame count comes from the first channel, so every channel must hold at least that many
  // samples for the memcpy below.
  const size_t frames = channels[0]->size();
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, nch, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    error = "vorbis encoder refused the settings";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  std::string bytes;
  auto takePage = [&](const ogg_page& og) {
    bytes.append(reinterpret_cast<const char*>(og.header), static_cast<size_t>(og.header_len));
    bytes.append(reinterpret_cast<const char*>(og.body), static_cast<size_t>(og.body_len));
  };
  {
    ogg_packet header, comments, codebooks;
    // The three Vorbis header packets are flushed onto their own pages before any audio page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) takePage(og);
  }
  // Pulls each block the analyser has ready, passes it through the bitrate manager, and appends
  // any full pages.
  auto drain = [&]() {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        ogg_page og;
        while (ogg_stream_pageout(&os, &og) != 0) takePage(og);
      }
    }
  };
  const size_t chunk = 4096;
  for (size_t pos = 0; pos < frames; pos += chunk) {
    const size_t n = std::min(chunk, frames - pos);
    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (int c = 0; c < nch; ++c) std::memcpy(buf[c], channels[c]->data() + pos, n * sizeof(float));
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  // A write of zero samples ends the stream. The last drain and flush then emit the final packets
  // and the partial last page.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  {
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) takePage(og);
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return writeAtomically(path, bytes, error);
}

// Reads the whole file in binary; false only when it cannot be opened.
bool readTextFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace soundgen
