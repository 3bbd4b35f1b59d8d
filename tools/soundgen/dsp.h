// Building blocks shared by the effect, voice and music renderers:
// oscillators, envelopes, filters, post-processing and the file writers.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// Small deterministic generator: every procedural choice is seeded, so two
// builds from the same sources give the same files.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {
    if (s_ == 0) s_ = 1;
  }
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Uniform in [-1, 1).
  float bipolar() { return static_cast<float>(next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
  // Uniform in [0, 1).
  float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

 private:
  uint32_t s_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Band-limited step correction; keeps saw and square from aliasing into
// a hiss at high pitches.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One oscillator; phase in cycles.
struct Osc {
  double phase = 0;
  float lastNoise = 0;
  double tri = 0;
  // freq in Hz; duty for the square.
  float tick(Wave w, double freq, double duty, Rng& rng) {
    const double dt = std::fmin(freq / kRate, 0.49);
    double out = 0;
    switch (w) {
      case Wave::Sine: out = std::sin(2.0 * kPi * phase); break;
      case Wave::Saw: out = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
      case Wave::Square: {
        out = phase < duty ? 1.0 : -1.0;
        out += polyBlep(phase, dt);
        double p2 = phase - duty;
        if (p2 < 0) p2 += 1.0;
        out -= polyBlep(p2, dt);
        out -= 2.0 * duty - 1.0;  // keep the average at zero for any duty
        break;
      }
      case Wave::Triangle: out = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; break;
      case Wave::Noise: out = rng.bipolar(); break;
    }
    phase += dt;
    if (phase >= 1.0) phase -= std::floor(phase);
    return static_cast<float>(out);
  }
};

// Zero-delay state-variable filter; one instance gives low, band and high.
struct Svf {
  double ic1 = 0, ic2 = 0;
  double g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0;
  void set(double cutoff, double q) {
    cutoff = std::fmax(10.0, std::fmin(cutoff, kRate * 0.45));
    g = std::tan(kPi * cutoff / kRate);
    k = 1.0 / std::fmax(q, 0.05);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // mode 0 low, 1 band, 2 high
  float run(float x, int mode) {
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    if (mode == 0) return static_cast<float>(v2);
    if (mode == 1) return static_cast<float>(v1);
    return static_cast<float>(x - k * v1 - v2);
  }
};

// Attack, decay to sustain, release at the end of the gate. Times in seconds.
struct Adsr {
  double attack = 0.002, decay = 0.1, sustain = 1.0, release = 0.05;
  // Level at time t for a note held for gate seconds.
  double at(double t, double gate) const {
    auto held = [&](double u) {
      if (u < attack) return attack > 0 ? u / attack : 1.0;
      u -= attack;
      if (u < decay && decay > 0) {
        const double x = 1.0 - u / decay;
        return sustain + (1.0 - sustain) * x * x * x;
      }
      return sustain;
    };
    if (t < gate) return held(t);
    if (release <= 0) return 0.0;
    const double u = (t - gate) / release;
    if (u >= 1.0) return 0.0;
    const double x = 1.0 - u;
    return held(gate) * x * x;
  }
};

// Piecewise curve through breakpoints (value, then pairs of seconds and value),
// interpolated geometrically (for pitches and cutoffs) or linearly.
struct Curve {
  std::vector<double> times;   // absolute, ascending, times[0] == 0
  std::vector<double> values;
  bool geometric = true;
  bool empty() const { return values.empty(); }
  double at(double t) const {
    if (values.empty()) return 0;
    if (t <= 0 || values.size() == 1) return values.front();
    for (size_t i = 1; i < times.size(); ++i) {
      if (t < times[i]) {
        const double span = times[i] - times[i - 1];
        const double x = span > 0 ? (t - times[i - 1]) / span : 1.0;
        const double a = values[i - 1], b = values[i];
        if (geometric && a > 0 && b > 0) return a * std::pow(b / a, x);
        return a + (b - a) * x;
      }
    }
    return values.back();
  }
};

inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Post-processing.
void removeDc(Buffer& x, double cutoffHz = 15.0);
void fadeEdges(Buffer& x, double inSeconds, double outSeconds);
// Cuts leading silence down to keepSeconds and trailing silence after the
// last sound above threshold (relative to the peak).
void trimSilence(Buffer& x, double thresholdDb, double keepLeadSeconds, double keepTailSeconds);
// Scales so that the peak sits at peakDb.
void normalisePeak(Buffer& x, double peakDb);
// Memoryless soft knee above threshold: keeps looped material seamless.
void softLimit(Buffer& x, double thresholdDb, double ceilingDb);
// Look-ahead peak limiter for one-shot sounds.
void limit(Buffer& x, double ceilingDb, double lookaheadSeconds, double releaseSeconds);
// Band-limited resampling (windowed sinc).
Buffer resample(const Buffer& in, int fromRate, int toRate);
void scale(Buffer& x, double gain);

// Writers. Files are written beside their target and renamed into place.
bool writeWavMono16(const std::string& path, const Buffer& x, std::string& error);
bool writeOggVorbis(const std::string& path, const std::vector<const Buffer*>& channels, float quality,
                    int serial, std::string& error);
bool readTextFile(const std::string& path, std::string& out);

}  // namespace soundgen
