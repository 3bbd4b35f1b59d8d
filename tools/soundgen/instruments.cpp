/*
 * Renders single notes and drum hits into mono sample buffers. renderNote picks a voice by preset.
 * Most presets fill in a SubVoice (detuned oscillators through a filter, with envelopes) and hand
 * it to renderSub; bell and electric piano go to a two-operator FM renderer, piano and organ to an
 * additive one built from Resonator partials, and pluck to a plucked-string delay loop. Each note
 * renderer adds into out, writes at most maxLen samples and returns the count written, and takes a
 * positive attack, release or cutoff from the Tone over its own defaults where it reads them.
 * renderDrum builds each drum in a fresh buffer, then removes DC, normalises the peak to 0 dBFS
 * and fades the end.
 */
#include "instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {

// Matches the exact word against the table; on no match it returns false and leaves out unchanged.
bool presetNamed(const std::string& name, Preset& out) {
  static const std::pair<const char*, Preset> kNames[] = {
      {"pad", Preset::Pad},     {"strings", Preset::Strings}, {"choir", Preset::Choir},
      {"bell", Preset::Bell},   {"epiano", Preset::EPiano},   {"piano", Preset::Piano},
      {"pluck", Preset::Pluck}, {"lead", Preset::Lead},       {"brass", Preset::Brass},
      {"bass", Preset::Bass},   {"subbass", Preset::SubBass}, {"organ", Preset::Organ},
      {"synth", Preset::Synth}, {"flute", Preset::Flute},     {"kit", Preset::Kit},
  };
  for (const auto& [n, p] : kNames)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

namespace {

// A subtractive voice: a few detuned oscillators through a filter with its
// own envelope, vibrato and an amplitude envelope.
struct SubVoice {
  // One oscillator slot: its shape, its detune in cents from the note, its mix level and its
  // square duty.
  struct O {
    Wave wave;
    double cents;
    double level;
    double duty;
  };
  // Only the first count slots are read; the rest stay zeroed.
  std::array<O, 4> osc{};
  int count = 1;
  // envAmount multiplies the low-pass cutoff at the note's start and eases back towards 1 with
  // time constant envTime; q applies to that low-pass.
  double cutoff = 2000, envAmount = 1, envTime = 0.1, q = 0.707;
  double highpass = 0;
  // vibDepth is in semitones, and vibrato waits vibDelay seconds, then ramps in over 0.3 s.
  double vibRate = 0, vibDepth = 0, vibDelay = 0;
  // Level of white noise added before filtering.
  double breath = 0;
  // When set, three fixed band-passes replace the low-pass.
  bool formants = false;
  Adsr env;
};

// Note length in samples: dur plus the release ring, the ring capped at kMaxRingSeconds, plus one,
// and never more than maxLen. 0.5 s with a 0.12 s release under the cap gives 0.62 * 44100 + 1 =
// 27343.
size_t noteLength(double dur, double release, size_t maxLen) {
  const double ring = std::min(release, kMaxRingSeconds);
  return std::min(maxLen, static_cast<size_t>((dur + ring) * kRate) + 1);
}

// Sums the slots through the filter path and applies the Adsr gated at dur, so the release starts
// at the note's end. The seed fixes the start phases, the vibrato phase and the noise.
size_t renderSub(const SubVoice& v, double midi, double dur, double vel, uint32_t seed, float* out, size_t maxLen) {
  Rng rng(seed);
  const double f0 = midiToHz(midi);
  const size_t len = noteLength(dur, v.env.release, maxLen);
  std::array<Osc, 4> osc{};
  std::array<double, 4> ratio{};
  for (int k = 0; k < v.count; ++k) {
    // Random start phases keep stacked detuned oscillators from starting in step.
    osc[static_cast<size_t>(k)].phase = rng.unit();
    // Cents become a frequency ratio: -9 cents gives 2^(-9/1200), about 0.9948.
    ratio[static_cast<size_t>(k)] = std::pow(2.0, v.osc[static_cast<size_t>(k)].cents / 1200.0);
  }
  Svf lp, hp, f1, f2, f3;
  if (v.highpass > 0) hp.set(v.highpass, 0.7);
  if (v.formants) {
    f1.set(700, 4);
    f2.set(1150, 6);
    f3.set(2700, 8);
  }
  // vib holds the current pitch factor and stays 1 until vibDelay has passed.
  double vib = 1.0, vibPhase = rng.unit();
  for (size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    if ((i & 31) == 0) {
      // Every 32 samples the cutoff and vibrato are updated. The cutoff opens at cutoff *
      // envAmount and decays towards cutoff: Bass, at 260 Hz with envAmount 5, opens at 1300 Hz.
      // Velocity 1 leaves it unscaled, while velocity 0 gives 60%.
      const double envCut = 1.0 + (v.envAmount - 1.0) * std::exp(-t / std::max(v.envTime, 1e-3));
      lp.set(v.cutoff * envCut * (0.6 + 0.4 * vel), v.q);
      if (v.vibDepth > 0 && t > v.vibDelay) {
        const double ramp = std::min(1.0, (t - v.vibDelay) / 0.3);
        vib = std::pow(2.0, ramp * v.vibDepth * std::sin(2.0 * kPi * vibPhase) / 12.0);
      }
    }
    // The phase advances every sample even though vib is only resampled every 32.
    vibPhase += v.vibRate / kRate;
    double s = 0;
    for (int k = 0; k < v.count; ++k) {
      const SubVoice::O& o = v.osc[static_cast<size_t>(k)];
      s += o.level * osc[static_cast<size_t>(k)].tick(o.wave, f0 * ratio[static_cast<size_t>(k)] * vib, o.duty, rng);
    }
    if (v.breath > 0) s += v.breath * rng.bipolar();
    if (v.highpass > 0) s = hp.run(static_cast<float>(s), 2);
    if (v.formants) {
      const float x = static_cast<float>(s);
      // The three band outputs are mixed at 1, 0.6 and 0.3, and the low-pass is bypassed.
      s = 1.0 * f1.run(x, 1) + 0.6 * f2.run(x, 1) + 0.3 * f3.run(x, 1);
    } else {
      s = lp.run(static_cast<float>(s), 0);
    }
    out[i] += static_cast<float>(s * v.env.at(t, dur) * vel);
  }
  return len;
}

// Fixed-frequency sine by recurrence: cheap for the many partials of the
// additive instruments.
struct Resonator {
  double y1 = 0, y2 = 0, c = 0;
  // Seeds the two past outputs for frequency freq and starting phase phase. c = 2cos(w) gives the
  // identity sin(x+w) = c * sin(x) - sin(x-w).
  void start(double freq, double phase) {
    const double w = 2.0 * kPi * freq / kRate;
    c = 2.0 * std::cos(w);
    y1 = std::sin(phase);
    y2 = std::sin(phase - w);
  }
  // Returns the sample before the one it computes, so the first call yields sin(phase) and each
  // later call advances by w.
  double tick() {
    const double y = c * y1 - y2;
    y2 = y1;
    y1 = y;
    return y2;
  }
};

// Additive voice of eight Resonator partials, each with its own level and per-sample decay factor.
// The piano adds a short filtered noise hammer, and both voices use a linear attack and a linear
// release after dur.
size_t renderPiano(double midi, double dur, double vel, uint32_t seed, float* out, size_t maxLen, bool organ,
                   const Tone& tone) {
  Rng rng(seed);
  const double f0 = midiToHz(midi);
  const double release = tone.release > 0 ? tone.release : (organ ? 0.06 : 0.15);
  // The same length rule as noteLength, with this renderer's release.
  const size_t len = std::min(maxLen, static_cast<size_t>((dur + std::min(release, kMaxRingSeconds)) * kRate) + 1);
  constexpr int kPartials = 8;
  static const double kOrganHarm[kPartials] = {0.5, 1, 1.5, 2, 3, 4, 5, 6};
  static const double kOrganLevel[kPartials] = {0.5, 1.0, 0.35, 0.45, 0.25, 0.2, 0.08, 0.1};
  std::array<Resonator, kPartials> p{};
  std::array<double, kPartials> amp{}, decay{};
  const double B = 0.00035;
  for (int n = 0; n < kPartials; ++n) {
    // Piano partials are stretched above true harmonics by sqrt(1 + B n^2): the eighth sits at 8 *
    // sqrt(1.0224), about 8.09 times f0. The organ uses fixed ratios from 0.5 to 6.
    const double h = organ ? kOrganHarm[n] : (n + 1) * std::sqrt(1.0 + B * (n + 1) * (n + 1));
    const double f = f0 * h;
    // Partials above 16 kHz are skipped; their amp stays zero, and the render loop passes over
    // zero-amp partials.
    if (f > 16000) continue;
    p[static_cast<size_t>(n)].start(f, rng.unit() * 2.0 * kPi);
    if (organ) {
      amp[static_cast<size_t>(n)] = kOrganLevel[n] * 0.35;
      // A factor of 1 means organ partials never decay.
      decay[static_cast<size_t>(n)] = 1.0;
    } else {
      const double bright = 0.5 + 0.5 * vel;
      // Level 0.45 / (n+1)^(1.6 - 0.5 * bright): velocity 1 gives exponent 1.1 and velocity 0
      // gives 1.35, so harder notes keep more upper partials.
      amp[static_cast<size_t>(n)] = std::pow(1.0 / (n + 1), 1.6 - 0.5 * bright) * 0.45;
      // The fundamental of middle C (261.6 Hz) lasts about 2.8 s per e-fold. Higher notes and
      // higher partials (divided by 1 + 0.45n) die faster, and the per-sample factor
      // exp(-1/(tau*rate)) loses one e-fold every tau seconds.
      const double tau = 2.8 * std::pow(261.6 / f0, 0.45) / (1.0 + 0.45 * n);
      decay[static_cast<size_t>(n)] = std::exp(-1.0 / (tau * kRate));
    }
  }
  Svf hammer;
  hammer.set(2500, 0.7);
  const double attack = tone.attack > 0 ? tone.attack : (organ ? 0.012 : 0.002);
  // level decays sample by sample, while amp keeps the starting values that mark which partials
  // are active.
  std::array<double, kPartials> level = amp;
  for (size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0;
    for (size_t n = 0; n < kPartials; ++n) {
      if (amp[n] == 0) continue;
      s += level[n] * p[n].tick();
      level[n] *= decay[n];
    }
    // Low-passed noise over the first 10 ms, ramping linearly to zero, scaled by velocity.
    if (!organ && t < 0.01) s += hammer.run(rng.bipolar(), 0) * 0.15 * (1.0 - t / 0.01) * vel;
    double a = t < attack ? t / attack : 1.0;
    // The release is linear from dur to dur + release.
    if (t > dur) a *= std::max(0.0, 1.0 - (t - dur) / release);
    out[i] += static_cast<float>(s * a * vel);
  }
  return len;
}

// Two-operator FM with exponential decay. The bell uses a 3.5:1 modulator and an extra inharmonic
// FM pair; the electric piano uses 1:1 plus a fast-dying sine seven times f0. The modulation index
// falls over time, so the tone darkens.
size_t renderFm(double midi, double dur, double vel, uint32_t seed, float* out, size_t maxLen, bool bell,
                const Tone& tone) {
  Rng rng(seed);
  const double f0 = midiToHz(midi);
  const double release = tone.release > 0 ? tone.release : (bell ? 1.2 : 0.25);
  // The decay time shortens with pitch: a bell at 523 Hz gets tau 1.4 s, an electric piano at
  // 261.6 Hz gets 1.6 s.
  const double tau = bell ? 1.4 * std::pow(523.0 / f0, 0.3) : 1.6 * std::pow(261.6 / f0, 0.4);
  // Rings until released or about 45 dB down, whichever comes first.
  const double end = std::min(dur + std::min(release, kMaxRingSeconds), 5.0 * tau);
  const size_t len = std::min(maxLen, static_cast<size_t>(end * kRate) + 1);
  const double endFade = 0.02;
  const double modRatio = bell ? 3.5 : 1.0;
  // Velocity scales the starting index between 50% and 100%.
  const double index0 = (bell ? 2.6 : 1.7) * (0.5 + 0.5 * vel);
  const double indexTau = bell ? 0.5 : 0.3;
  double pc = rng.unit(), pm = rng.unit(), pc2 = rng.unit(), pm2 = rng.unit();
  for (size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double index = index0 * std::exp(-t / indexTau);
    double s = std::sin(2.0 * kPi * pc + index * std::sin(2.0 * kPi * pm));
    if (bell) {
      // A quieter, faster-dying inharmonic pair gives the strike its shimmer.
      s += 0.35 * std::exp(-t / 0.35) * std::sin(2.0 * kPi * pc2 + 1.5 * std::sin(2.0 * kPi * pm2));
      // The bell's extra pair sits at 2.76 f0, with its modulator at 1.41 times that.
      pc2 += f0 * 2.76 / kRate;
      pm2 += f0 * 2.76 * 1.41 / kRate;
    } else {
      // The tine: a short bright ping above the body.
      s += 0.25 * std::exp(-t / 0.05) * std::sin(2.0 * kPi * pc2);
      pc2 += f0 * 7.0 / kRate;
    }
    pc += f0 / kRate;
    pm += f0 * modRatio / kRate;
    // Every phase is wrapped to [0, 1) each sample, so the values stay small and keep their
    // precision over long notes.
    pc -= std::floor(pc);
    pm -= std::floor(pm);
    pc2 -= std::floor(pc2);
    pm2 -= std::floor(pm2);
    double a = std::exp(-t / tau);
    const double att = tone.attack > 0 ? tone.attack : 0.002;
    if (t < att) a *= t / att;
    if (t > dur) a *= std::max(0.0, 1.0 - (t - dur) / release);
    // A 20 ms fade before end removes the step where the note is cut at 5 tau.
    if (t > end - endFade) a *= std::max(0.0, (end - t) / endFade);
    out[i] += static_cast<float>(0.5 * s * a * vel);
  }
  return len;
}

// Plucked string: a delay line filled with filtered noise is fed back through a two-point average
// and a first-order allpass that supplies the fractional part of the period, with loss applied on
// each pass.
size_t renderPluck(double midi, double dur, double vel, uint32_t seed, float* out, size_t maxLen, const Tone& tone) {
  Rng rng(seed);
  const double f0 = midiToHz(midi);
  const double release = tone.release > 0 ? tone.release : 0.12;
  // 2.2 s to fall 60 dB at 220 Hz, longer for lower notes.
  const double decaySeconds = 2.2 * std::pow(220.0 / f0, 0.3);
  const size_t len = std::min(maxLen, static_cast<size_t>((std::min(dur + release, dur + kMaxRingSeconds)) * kRate) + 1);
  // Loop delay = line + averaging filter (half a sample) + allpass fraction.
  const double period = kRate / f0;
  // At 440 Hz the period is 100.227 samples, so line = 99, frac = 0.727 and c = 0.273 / 1.727,
  // about 0.158. Subtracting 0.6 rather than 0.5 keeps frac at 0.1 or above while line stays above
  // its floor of 2.
  const size_t line = static_cast<size_t>(std::max(2.0, std::floor(period - 0.6)));
  const double frac = period - 0.5 - static_cast<double>(line);
  const double c = (1.0 - frac) / (1.0 + frac);
  // Each pass through the loop scales by loss, so after f0 * decaySeconds passes, that is
  // decaySeconds seconds, the level has fallen to 0.001 (-60 dB).
  const double loss = std::pow(0.001, 1.0 / (f0 * decaySeconds));
  std::vector<double> buf(line);
  double lpState = 0;
  const double bright = 0.15 + 0.35 * vel;
  for (double& b : buf) {
    // The starting noise is one-pole low-passed with a coefficient of 0.15 to 0.5 that rises with
    // velocity, so harder plucks start brighter.
    lpState += bright * (rng.bipolar() - lpState);
    b = lpState;
  }
  double mean = 0;
  for (double b : buf) mean += b;
  mean /= static_cast<double>(line);
  // Removing the mean starts the string centred on zero.
  for (double& b : buf) b -= mean;
  size_t idx = 0;
  double prev = 0, apX1 = 0, apY1 = 0;
  for (size_t i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The output is the sample read from the line, and the filtered value is written back into the
    // same slot for the next pass.
    const double cur = buf[idx];
    const double avg = 0.5 * (cur + prev) * loss;
    prev = cur;
    const double ap = c * avg + apX1 - c * apY1;
    apX1 = avg;
    apY1 = ap;
    buf[idx] = ap;
    idx = idx + 1 == line ? 0 : idx + 1;
    double a = 1.0;
    if (t > dur) a = std::max(0.0, 1.0 - (t - dur) / release);
    out[i] += static_cast<float>(cur * a * vel * 1.4);
  }
  return len;
}

}  // namespace

// Chooses the voice for a preset. Kit writes nothing and returns 0.
size_t renderNote(Preset preset, const Tone& tone, double midi, double dur, double vel, uint32_t seed, float* out,
                  size_t maxLen) {
  SubVoice v;
  // The Tone can replace only attack and release; decay and sustain always come from the preset.
  auto adsr = [&](double a, double d, double s, double r) {
    v.env.attack = tone.attack > 0 ? tone.attack : a;
    v.env.decay = d;
    v.env.sustain = s;
    v.env.release = tone.release > 0 ? tone.release : r;
  };
  auto cut = [&](double c) { v.cutoff = tone.cutoff > 0 ? tone.cutoff : c; };
  switch (preset) {
    case Preset::Pad:
      v.count = 3;
      v.osc[0] = {Wave::Saw, -9, 0.35, 0.5};
      v.osc[1] = {Wave::Saw, 0, 0.35, 0.5};
      v.osc[2] = {Wave::Saw, 9, 0.35, 0.5};
      cut(1500);
      adsr(0.45, 0.6, 0.8, 0.9);
      break;
    case Preset::Strings:
      v.count = 4;
      v.osc[0] = {Wave::Saw, -13, 0.3, 0.5};
      v.osc[1] = {Wave::Saw, -5, 0.3, 0.5};
      v.osc[2] = {Wave::Saw, 6, 0.3, 0.5};
      v.osc[3] = {Wave::Saw, 12, 0.3, 0.5};
      cut(2800);
      v.highpass = 180;
      v.vibRate = 5.3;
      v.vibDepth = 0.07;
      v.vibDelay = 0.15;
      adsr(0.2, 0.3, 0.85, 0.5);
      break;
    case Preset::Choir:
      v.count = 3;
      v.osc[0] = {Wave::Saw, -8, 0.45, 0.5};
      v.osc[1] = {Wave::Saw, 7, 0.45, 0.5};
      v.osc[2] = {Wave::Square, 0, 0.2, 0.3};
      v.formants = true;
      v.breath = 0.06;
      v.vibRate = 4.8;
      v.vibDepth = 0.12;
      v.vibDelay = 0.2;
      adsr(0.45, 0.4, 0.85, 1.0);
      break;
    case Preset::Lead:
      v.count = 2;
      v.osc[0] = {Wave::Square, 0, 0.45, 0.3};
      v.osc[1] = {Wave::Saw, 5, 0.3, 0.5};
      cut(2600);
      v.envAmount = 1.8;
      v.envTime = 0.15;
      v.vibRate = 5.6;
      v.vibDepth = 0.18;
      v.vibDelay = 0.18;
      adsr(0.01, 0.25, 0.7, 0.12);
      break;
    case Preset::Brass:
      v.count = 3;
      v.osc[0] = {Wave::Saw, -5, 0.35, 0.5};
      v.osc[1] = {Wave::Saw, 0, 0.35, 0.5};
      v.osc[2] = {Wave::Saw, 6, 0.35, 0.5};
      cut(900);
      v.envAmount = 3.0;
      v.envTime = 0.12;
      v.vibRate = 5.0;
      v.vibDepth = 0.05;
      v.vibDelay = 0.3;
      adsr(0.05, 0.3, 0.8, 0.15);
      break;
    case Preset::Bass:
      v.count = 2;
      v.osc[0] = {Wave::Saw, 0, 0.6, 0.5};
      // -1200 cents puts this square one octave below the note.
      v.osc[1] = {Wave::Square, -1200, 0.4, 0.5};
      cut(260);
      v.envAmount = 5.0;
      v.envTime = 0.09;
      v.q = 1.1;
      adsr(0.003, 0.3, 0.65, 0.06);
      break;
    case Preset::SubBass:
      v.count = 2;
      v.osc[0] = {Wave::Sine, 0, 0.9, 0.5};
      // +1200 cents adds a quiet triangle one octave above.
      v.osc[1] = {Wave::Triangle, 1200, 0.12, 0.5};
      cut(900);
      adsr(0.006, 0.2, 0.9, 0.08);
      break;
    case Preset::Synth:
      v.count = 2;
      v.osc[0] = {Wave::Square, 0, 0.45, 0.5};
      v.osc[1] = {Wave::Saw, 7, 0.25, 0.5};
      cut(700);
      v.envAmount = 6.0;
      v.envTime = 0.07;
      v.q = 1.2;
      adsr(0.002, 0.22, 0.25, 0.1);
      break;
    case Preset::Flute:
      v.count = 2;
      v.osc[0] = {Wave::Sine, 0, 0.8, 0.5};
      v.osc[1] = {Wave::Triangle, 1200, 0.12, 0.5};
      v.breath = 0.05;
      cut(4000);
      v.vibRate = 5.0;
      v.vibDepth = 0.12;
      v.vibDelay = 0.2;
      adsr(0.06, 0.2, 0.85, 0.12);
      break;
    case Preset::Bell: return renderFm(midi, dur, vel, seed, out, maxLen, true, tone);
    case Preset::EPiano: return renderFm(midi, dur, vel, seed, out, maxLen, false, tone);
    case Preset::Piano: return renderPiano(midi, dur, vel, seed, out, maxLen, false, tone);
    case Preset::Organ: return renderPiano(midi, dur, vel, seed, out, maxLen, true, tone);
    case Preset::Pluck: return renderPluck(midi, dur, vel, seed, out, maxLen, tone);
    case Preset::Kit: return 0;
  }
  return renderSub(v, midi, dur, vel, seed, out, maxLen);
}

// Maps a pattern letter to a drum id, or -1 for any other character.
int drumForLetter(char c) {
  switch (c) {
    case 'k': return kKick;
    case 's': return kSnare;
    case 'h': return kHat;
    case 'o': return kOpenHat;
    case 'c': return kCrash;
    case 't': return kTomLow;
    case 'm': return kTomMid;
    case 'p': return kClap;
    case 'b': return kTimpani;
    default: return -1;
  }
}

// Each drum has a fixed length. An unknown id returns an empty buffer without post-processing.
Buffer renderDrum(int drum, uint32_t seed) {
  Rng rng(seed);
  auto make = [](double seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0f); };
  // Six detuned squares: the metallic body of hats and cymbals.
  auto metal = [&](Buffer& b, double tau, double hpCut, double level) {
    // The table frequencies are multiplied by 1.7 when used, and the averaged squares get 0.8 of
    // white noise on top. Two identical high-passes in series give a steeper slope than one.
    static const double kFreqs[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    std::array<Osc, 6> o{};
    Svf hp, hp2;
    hp.set(hpCut, 0.8);
    hp2.set(hpCut, 0.8);
    for (size_t i = 0; i < b.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      double s = 0;
      for (size_t k = 0; k < 6; ++k) s += o[k].tick(Wave::Square, kFreqs[k] * 1.7, 0.5, rng);
      s = s / 6.0 + 0.8 * rng.bipolar();
      s = hp2.run(hp.run(static_cast<float>(s), 2), 2);
      b[i] += static_cast<float>(level * s * std::exp(-t / tau));
    }
  };
  // The sine glides from fHigh towards fLow with a 40 ms time constant and decays with tau, plus
  // low-passed noise that dies within about 20 ms.
  auto tom = [&](Buffer& b, double fHigh, double fLow, double tau, double noise) {
    Osc o;
    Svf lp;
    lp.set(1200, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double f = fLow + (fHigh - fLow) * std::exp(-t / 0.04);
      double s = o.tick(Wave::Sine, f, 0.5, rng) * std::exp(-t / tau);
      s += noise * lp.run(rng.bipolar(), 0) * std::exp(-t / 0.02);
      b[i] += static_cast<float>(s);
    }
  };
  Buffer b;
  switch (drum) {
    case kKick: {
      b = make(0.45);
      Osc o;
      Svf hp;
      hp.set(3000, 0.7);
      for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch starts at 166 Hz and falls towards 46 Hz with a 35 ms time constant. tanh(1.6
        // s) rounds the body, and a 4 ms high-passed noise click marks the attack.
        const double f = 46.0 + 120.0 * std::exp(-t / 0.035);
        double s = o.tick(Wave::Sine, f, 0.5, rng) * std::exp(-t / 0.16);
        s = std::tanh(1.6 * s);
        if (t < 0.004) s += 0.4 * hp.run(rng.bipolar(), 2) * (1.0 - t / 0.004);
        b[i] = static_cast<float>(s);
      }
      break;
    }
    case kSnare: {
      b = make(0.3);
      Osc o1, o2;
      Svf hp, bp;
      hp.set(1200, 0.7);
      bp.set(4000, 0.9);
      for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The body is two sines at 185 and 330 Hz decaying over 50 ms; one noise sample feeds both
        // the high-pass and the band-pass.
        double s = 0.55 * (o1.tick(Wave::Sine, 185, 0.5, rng) + 0.5 * o2.tick(Wave::Sine, 330, 0.5, rng)) * std::exp(-t / 0.05);
        const float n = rng.bipolar();
        s += (0.7 * hp.run(n, 2) + 0.4 * bp.run(n, 1)) * std::exp(-t / 0.085);
        b[i] = static_cast<float>(s);
      }
      break;
    }
    // Closed and open hats share the metal voice and differ in length, decay (22 ms against 140
    // ms) and high-pass cutoff.
    case kHat: b = make(0.09); metal(b, 0.022, 7000, 1.0); break;
    case kOpenHat: b = make(0.5); metal(b, 0.14, 6500, 1.0); break;
    case kCrash: {
      b = make(2.2);
      // The crash adds band-passed noise at 5 kHz on top of a slower metal layer.
      metal(b, 0.7, 3500, 0.8);
      Svf bp;
      bp.set(5000, 0.6);
      for (size_t i = 0; i < b.size(); ++i)
        b[i] += static_cast<float>(0.5 * bp.run(rng.bipolar(), 1) * std::exp(-static_cast<double>(i) / kRate / 0.5));
      break;
    }
    case kTomLow: b = make(0.6); tom(b, 130, 85, 0.22, 0.3); break;
    case kTomMid: b = make(0.5); tom(b, 190, 130, 0.18, 0.3); break;
    case kClap: {
      b = make(0.35);
      Svf bp;
      bp.set(1150, 1.8);
      for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = 0;
        // Three 11 ms bursts start at 0, 11 and 22 ms, each decaying with a 4 ms time constant,
        // and a 0.7-level tail with a 70 ms time constant follows from 33 ms.
        for (int k = 0; k < 3; ++k) {
          const double u = t - 0.011 * k;
          if (u >= 0 && u < 0.011) env = std::max(env, std::exp(-u / 0.004));
        }
        if (t >= 0.033) env = std::max(env, 0.7 * std::exp(-(t - 0.033) / 0.07));
        b[i] = static_cast<float>(bp.run(rng.bipolar(), 1) * env * 2.0);
      }
      break;
    }
    case kTimpani: {
      b = make(1.8);
      tom(b, 80, 70, 0.55, 0.25);
      Resonator r;
      // The tom gives an 80 to 70 Hz glide, and this Resonator adds a partial at 105 Hz (1.5 times
      // 70) that decays over about 0.35 s.
      r.start(70 * 1.5, 0);
      for (size_t i = 0; i < b.size(); ++i)
        b[i] += static_cast<float>(0.3 * r.tick() * std::exp(-static_cast<double>(i) / kRate / 0.35));
      break;
    }
    default: return b;
  }
  // Every known drum ends here: DC is removed at 20 Hz, the peak goes to 0 dBFS and the last 10 ms
  // fade out.
  removeDc(b, 20.0);
  normalisePeak(b, 0.0);
  fadeEdges(b, 0.0, 0.01);
  return b;
}

}  // namespace soundgen
