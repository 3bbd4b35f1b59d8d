// Programme loudness (ITU-R BS.1770 style, K-weighted, gated) and peak helpers.
// Header-only so that the audio content tests measure with the very same
// meter the builder masters with.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace soundgen {

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  double run(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages, derived for any sample rate so that 44.1 kHz
// material is weighted like the 48 kHz reference.
inline void kWeightingFilters(double rate, Biquad& shelf, Biquad& highPass) {
  const double pi = 3.14159265358979323846;
  {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    shelf.b0 = (vh + vb * k / q + k * k) / a0;
    shelf.b1 = 2.0 * (k * k - vh) / a0;
    shelf.b2 = (vh - vb * k / q + k * k) / a0;
    shelf.a1 = 2.0 * (k * k - 1.0) / a0;
    shelf.a2 = (1.0 - k / q + k * k) / a0;
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    highPass.b0 = 1.0;
    highPass.b1 = -2.0;
    highPass.b2 = 1.0;
    highPass.a1 = 2.0 * (k * k - 1.0) / a0;
    highPass.a2 = (1.0 - k / q + k * k) / a0;
  }
}

// Integrated loudness in LUFS of one or two channels of equal length.
// Sounds shorter than one 400 ms block are measured as a single block, so
// that short voices still get a meaningful figure. Returns -70 for silence.
inline double integratedLoudness(const std::vector<const float*>& channels, size_t frames, double rate) {
  if (channels.empty() || frames == 0) return -70.0;
  std::vector<double> energy(frames, 0.0);
  for (const float* ch : channels) {
    Biquad shelf, hp;
    kWeightingFilters(rate, shelf, hp);
    for (size_t i = 0; i < frames; ++i) {
      double y = hp.run(shelf.run(ch[i]));
      energy[i] += y * y;
    }
  }
  const size_t block = static_cast<size_t>(0.4 * rate);
  const size_t hop = block / 4;
  std::vector<double> blocks;
  if (frames <= block) {
    double s = 0;
    for (double e : energy) s += e;
    blocks.push_back(s / static_cast<double>(frames));
  } else {
    // Running sums keep this linear in the length of the sound.
    std::vector<double> prefix(frames + 1, 0.0);
    for (size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + energy[i];
    for (size_t start = 0; start + block <= frames; start += hop)
      blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
  }
  auto toLufs = [](double ms) { return ms > 0 ? -0.691 + 10.0 * std::log10(ms) : -1000.0; };
  double sum = 0;
  size_t n = 0;
  for (double b : blocks)
    if (toLufs(b) > -70.0) { sum += b; ++n; }
  if (n == 0) return -70.0;
  const double relativeGate = toLufs(sum / static_cast<double>(n)) - 10.0;
  sum = 0;
  n = 0;
  for (double b : blocks)
    if (toLufs(b) > relativeGate) { sum += b; ++n; }
  if (n == 0) return -70.0;
  return toLufs(sum / static_cast<double>(n));
}

inline float peakOf(const float* x, size_t n) {
  float p = 0;
  for (size_t i = 0; i < n; ++i) p = std::max(p, std::fabs(x[i]));
  return p;
}

inline double toDb(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -200.0; }
inline double fromDb(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace soundgen
