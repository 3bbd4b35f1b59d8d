/*
 * Turns a line-based effect recipe into one mono buffer. parse reads the lines in order: the words
 * length, peak and delay set the whole Recipe, and every other word edits the layer opened by the
 * most recent 'layer' line, so a layer's settings must follow that line. renderEffect mixes each
 * layer into a buffer of the recipe's length, once per repeat, by adding through renderLayer. It
 * then applies the optional feedback delay and finishes with DC removal, silence trimming, peak
 * normalisation and edge fades, in that order. Each layer draws from its own Rng derived from the
 * caller's seed, so the same recipe and seed give the same samples.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// One sound source of a recipe. The defaults give a 440 Hz sine that runs to the end of the
// recipe, with a 1 ms attack and a 5 ms release.
struct Layer {
  Wave wave = Wave::Sine;
  bool fm = false;
  double fmRatio = 1.0, fmIndex = 0.0, fmDecay = 0.0;
  // start is the offset in seconds; a dur of zero or below means the layer runs to the end of the
  // recipe.
  double start = 0.0, dur = -1.0;
  Curve pitch;
  bool noiseHold = false;  // noise with a pitch: sample-and-hold at that rate
  double duty = 0.5;
  double vibRate = 0, vibDepth = 0;
  double tremRate = 0, tremDepth = 0;
  Adsr env{0.001, 0.0, 1.0, 0.005};
  Curve lowpass, highpass, bandpass;
  double q = 0.707;
  double drive = 0.0;
  // Zero disables bit crushing; parse accepts only 2..15 otherwise.
  int crushBits = 0;
  double gain = 1.0;
  // Copy k starts k * repeatEvery seconds after start, is shifted up k * repeatStep semitones and
  // is scaled by repeatDecay to the power k.
  int repeat = 1;
  double repeatEvery = 0.0, repeatStep = 0.0, repeatDecay = 1.0;
};

// Whole-effect settings: the length in seconds (required, above 0 and at most 10), the target peak
// in dBFS (-1 or lower), and an optional feedback delay mixed onto the dry sum.
struct Recipe {
  double length = 0.2;
  double peakDb = -1.0;
  double delayTime = 0, delayFeedback = 0, delayMix = 0;
  std::vector<Layer> layers;
};

// 'fm' gives a sine with the fm flag set, and renderLayer checks that flag before the wave; fm is
// cleared first, so only that word sets it. Unknown names go to src.fail.
Wave waveNamed(const SourceText& src, const SourceLine& line, const std::string& name, bool& fm) {
  fm = false;
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "triangle") return Wave::Triangle;
  if (name == "noise") return Wave::Noise;
  if (name == "fm") {
    fm = true;
    return Wave::Sine;
  }
  src.fail(line, "unknown wave '" + name + "' (sine, square, saw, triangle, noise, fm)");
}

// "<value> [<seconds> <value>]..." : a curve starting at value, moving to each
// next value over the given time.
Curve curveFrom(const SourceText& src, const SourceLine& line, size_t from, bool geometric) {
  // The count must be odd: one start value plus (seconds, value) pairs. The seconds are durations
  // added onto a running total, so '800 0.1 200 0.3 50' gives times 0, 0.1, 0.4 and values 800,
  // 200, 50, always ascending.
  const std::vector<double> v = src.numbers(line, from);
  if (v.empty() || v.size() % 2 == 0) src.fail(line, "expected value [seconds value]...");
  Curve c;
  c.geometric = geometric;
  double t = 0;
  c.times.push_back(0);
  c.values.push_back(v[0]);
  for (size_t i = 1; i + 1 < v.size(); i += 2) {
    if (v[i] < 0) src.fail(line, "negative time");
    t += v[i];
    c.times.push_back(t);
    c.values.push_back(v[i + 1]);
  }
  // Geometric curves (pitch and the filter cutoffs) must hold only positive values.
  if (geometric)
    for (double x : c.values)
      if (x <= 0) src.fail(line, "frequencies must be positive");
  return c;
}

// Each line's first token is the keyword. A repeated word overwrites the earlier value of the same
// layer or recipe.
Recipe parse(const SourceText& src) {
  Recipe r;
  bool haveLength = false;
  // cur points into r.layers and is reassigned right after each emplace_back, because growing the
  // vector can move the earlier layers.
  Layer* cur = nullptr;
  for (const SourceLine& line : src.lines()) {
    const std::string& key = line.tokens[0];
    const size_t n = line.tokens.size();
    // Tokens include the keyword itself, so a word taking count values needs count + 1 tokens.
    auto need = [&](size_t count) {
      if (n != count + 1) src.fail(line, "'" + key + "' takes " + std::to_string(count) + " value(s)");
    };
    if (key == "length") {
      need(1);
      r.length = src.number(line, 1);
      if (r.length <= 0 || r.length > 10) src.fail(line, "length out of range");
      haveLength = true;
    } else if (key == "peak") {
      need(1);
      r.peakDb = src.number(line, 1);
      // The default is exactly -1 dBFS; only quieter peaks may be asked for.
      if (r.peakDb > -1.0) src.fail(line, "peak above -1 dBFS");
    } else if (key == "delay") {
      need(3);
      r.delayTime = src.number(line, 1);
      r.delayFeedback = src.number(line, 2);
      r.delayMix = src.number(line, 3);
      // Feedback must stay below 1 so that the echoes die away.
      if (r.delayTime <= 0 || r.delayFeedback < 0 || r.delayFeedback >= 1) src.fail(line, "bad delay");
    } else if (key == "layer") {
      need(1);
      r.layers.emplace_back();
      cur = &r.layers.back();
      cur->wave = waveNamed(src, line, line.tokens[1], cur->fm);
    } else {
      if (!cur) src.fail(line, "'" + key + "' before the first layer");
      Layer& l = *cur;
      if (key == "start") {
        need(1);
        l.start = src.number(line, 1);
      } else if (key == "dur") {
        need(1);
        l.dur = src.number(line, 1);
      } else if (key == "pitch") {
        l.pitch = curveFrom(src, line, 1, true);
        // Giving noise a pitch switches it to sample-and-hold at that rate; for the other waves
        // the flag stays false.
        l.noiseHold = l.wave == Wave::Noise;
      } else if (key == "duty") {
        need(1);
        l.duty = std::clamp(src.number(line, 1), 0.05, 0.95);
      } else if (key == "vibrato") {
        need(2);
        l.vibRate = src.number(line, 1);
        l.vibDepth = src.number(line, 2);
      } else if (key == "tremolo") {
        need(2);
        l.tremRate = src.number(line, 1);
        // Depth is clamped to 0..1 so the tremolo gain factor, 1 - depth * (0..1), never goes
        // negative.
        l.tremDepth = std::clamp(src.number(line, 2), 0.0, 1.0);
      } else if (key == "env") {
        need(4);
        l.env.attack = src.number(line, 1);
        l.env.decay = src.number(line, 2);
        l.env.sustain = src.number(line, 3);
        l.env.release = src.number(line, 4);
      } else if (key == "lowpass") {
        l.lowpass = curveFrom(src, line, 1, true);
      } else if (key == "highpass") {
        l.highpass = curveFrom(src, line, 1, true);
      } else if (key == "bandpass") {
        l.bandpass = curveFrom(src, line, 1, true);
      } else if (key == "q") {
        need(1);
        l.q = src.number(line, 1);
      } else if (key == "fm") {
        // Without a third value the modulation index stays constant over the whole layer.
        if (n != 3 && n != 4) src.fail(line, "fm takes ratio index [decay]");
        l.fmRatio = src.number(line, 1);
        l.fmIndex = src.number(line, 2);
        l.fmDecay = n == 4 ? src.number(line, 3) : 0.0;
      } else if (key == "drive") {
        need(1);
        l.drive = src.number(line, 1);
      } else if (key == "crush") {
        need(1);
        l.crushBits = static_cast<int>(src.number(line, 1));
        if (l.crushBits < 2 || l.crushBits > 15) src.fail(line, "crush takes 2..15 bits");
      } else if (key == "gain") {
        need(1);
        l.gain = src.number(line, 1);
      } else if (key == "repeat") {
        if (n < 3 || n > 5) src.fail(line, "repeat takes count every [semitones [decay]]");
        l.repeat = static_cast<int>(src.number(line, 1));
        l.repeatEvery = src.number(line, 2);
        if (n >= 4) l.repeatStep = src.number(line, 3);
        if (n >= 5) l.repeatDecay = src.number(line, 4);
        if (l.repeat < 1 || l.repeat > 64) src.fail(line, "repeat count out of range");
      } else {
        src.fail(line, "unknown recipe word '" + key + "'");
      }
    }
  }
  // These checks run after every line is read, so 'length' may appear anywhere in the recipe.
  if (src.lines().empty()) throw SourceError(src.fileName() + ": empty recipe");
  if (!haveLength) throw SourceError(src.fileName() + ": no length");
  if (r.layers.empty()) throw SourceError(src.fileName() + ": no layers");
  return r;
}

// Adds one copy of a layer into out, starting offset seconds in, with gain and a pitch multiplier
// applied. t restarts at zero for each copy, so every curve and envelope is relative to that
// copy's start. Samples past the end of out are dropped.
void renderLayer(const Layer& l, double offset, double gain, double pitchScale, Rng& rng, Buffer& out,
                 double totalLength) {
  // Without an explicit dur the layer fills the remaining length: offset 0.05 in a 0.2 s recipe
  // gives 0.15 s.
  const double dur = l.dur > 0 ? l.dur : totalLength - offset;
  if (dur <= 0) return;
  const size_t first = static_cast<size_t>(offset * kRate);
  const size_t count = static_cast<size_t>(dur * kRate);
  // The gate ends one release time before the layer does, so the release fades out within dur
  // instead of being cut off. A release longer than dur gives a gate of zero.
  const double gate = std::max(0.0, dur - l.env.release);
  Osc osc, mod;
  Svf lp, hp, bp;
  float held = 0;
  double tremPhase = 0, vibPhase = 0;
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Filter coefficients are recomputed every 16 samples (about 0.36 ms), since set calls tan; i
    // == 0 makes sure they are set before the first sample.
    if ((i & 15) == 0) {
      if (!l.lowpass.empty()) lp.set(l.lowpass.at(t), l.q);
      if (!l.highpass.empty()) hp.set(l.highpass.at(t), l.q);
      if (!l.bandpass.empty()) bp.set(l.bandpass.at(t), std::max(l.q, 0.5));
    }
    // Pitch defaults to 440 Hz. pitchScale carries the repeat shift: repeatStep 2 on the third
    // copy (k = 2) gives 2^(4/12), about 1.26.
    double f = (l.pitch.empty() ? 440.0 : l.pitch.at(t)) * pitchScale;
    if (l.vibDepth != 0) {
      // vibDepth is in semitones: depth 0.5 swings the pitch by a factor of up to 2^(0.5/12),
      // about 1.03, either way.
      f *= std::pow(2.0, l.vibDepth * std::sin(2.0 * kPi * vibPhase) / 12.0);
      vibPhase += l.vibRate / kRate;
    }
    double s;
    // The carrier is computed here from osc.phase rather than through Osc::tick, so that the
    // modulator output can be added to its phase. The modulator runs at f * fmRatio, and a
    // positive fmDecay makes the index fall with that time constant.
    if (l.fm) {
      const double index = l.fmDecay > 0 ? l.fmIndex * std::exp(-t / l.fmDecay) : l.fmIndex;
      const double m = mod.tick(Wave::Sine, f * l.fmRatio, 0.5, rng);
      s = std::sin(2.0 * kPi * osc.phase + index * m);
      osc.phase += f / kRate;
      osc.phase -= std::floor(osc.phase);
    } else if (l.wave == Wave::Noise && l.noiseHold) {
      osc.phase += f / kRate;
      if (osc.phase >= 1.0 || i == 0) {
        osc.phase -= std::floor(osc.phase);
        held = rng.bipolar();
      }
      s = held;
    } else {
      s = osc.tick(l.wave, f, l.duty, rng);
    }
    // The filters run high, band, low in that order, each only when its curve was given.
    if (!l.highpass.empty()) s = hp.run(static_cast<float>(s), 2);
    if (!l.bandpass.empty()) s = bp.run(static_cast<float>(s), 1);
    if (!l.lowpass.empty()) s = lp.run(static_cast<float>(s), 0);
    // Dividing by tanh(drive) keeps a full-scale input at full scale after the saturation.
    if (l.drive > 0) s = std::tanh(l.drive * s) / std::tanh(l.drive);
    if (l.crushBits > 0) {
      // steps is 2^(bits-1): 8 bits rounds s to multiples of 1/128.
      const double steps = std::ldexp(1.0, l.crushBits - 1);
      s = std::round(s * steps) / steps;
    }
    double a = l.env.at(t, gate);
    if (l.tremDepth > 0) {
      // The tremolo starts at full level and dips to 1 - depth halfway through each cycle.
      a *= 1.0 - l.tremDepth * (0.5 - 0.5 * std::cos(2.0 * kPi * tremPhase));
      tremPhase += l.tremRate / kRate;
    }
    out[first + i] += static_cast<float>(s * a * gain);
  }
}

}  // namespace

Buffer renderEffect(const SourceText& src, uint32_t seed) {
  const Recipe r = parse(src);
  // The buffer length is fixed by the recipe here; trimSilence may shorten it later.
  Buffer out(static_cast<size_t>(r.length * kRate), 0.0f);
  uint32_t layerSeed = seed;
  for (const Layer& l : r.layers) {
    // Layers get seeds seed+1, seed+2 and so on. All repeats of one layer share and advance the
    // same generator, so their noise differs.
    Rng rng(++layerSeed);
    for (int k = 0; k < l.repeat; ++k) {
      const double offset = l.start + k * l.repeatEvery;
      // The loop stops at the first copy that would start at or after the end of the recipe.
      if (offset >= r.length) break;
      // With gain 1 and repeatDecay 0.5, the third copy (k = 2) plays at 0.25.
      const double g = l.gain * std::pow(l.repeatDecay, k);
      const double ps = std::pow(2.0, l.repeatStep * k / 12.0);
      renderLayer(l, offset, g, ps, rng, out, r.length);
    }
  }
  if (r.delayTime > 0) {
    // wet is a feedback comb, the dry signal d samples back plus feedback times wet d samples
    // back; its first d samples stay zero. It is computed in full before anything is added to out,
    // so the echoes are fed from the dry mix only.
    const size_t d = static_cast<size_t>(r.delayTime * kRate);
    Buffer wet(out.size(), 0.0f);
    for (size_t i = d; i < out.size(); ++i)
      wet[i] = static_cast<float>(out[i - d] + r.delayFeedback * wet[i - d]);
    for (size_t i = 0; i < out.size(); ++i) out[i] += static_cast<float>(r.delayMix * wet[i]);
  }
  removeDc(out);
  trimSilence(out, -60.0, 0.002, 0.0);
  normalisePeak(out, r.peakDb);
  // The fades come after normalisation, so they only lower the edges of the already-levelled
  // sound.
  fadeEdges(out, 0.002, 0.005);
  return out;
}

}  // namespace soundgen
