/*
 * Builds voice clips from a list of speaker definitions and lines. Each line is either spoken by
 * espeak-ng or synthesised as a short cry by a cascade of formant resonators. renderVoices first
 * parses and checks the whole list, then starts espeak-ng only if some line is spoken. Each clip
 * then goes through finish, which evens out the clip and sets its level. While speak runs,
 * espeak-ng delivers samples synchronously through collectSpeech into the buffer that gSpeech
 * points at. Caption lines take their words from the lettering file.
 */
#include "voices.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

#include "loudness.h"

namespace soundgen {

namespace {

// These are the defaults for any setting a speaker line leaves out. lufs is the integrated
// loudness that finish scales the clip to.
struct Speaker {
  std::string voice = "en";
  int rate = 160, pitch = 50, range = 50;
  double formant = 1.0;  // cries: formant scale against the table below
  double room = 0.0;     // a short reverb for the announcer
  double lufs = -16.0;
};

// One parsed entry of the list. Spoken lines use text, and cries use dur, pitch, vowels, breath
// and rough.
struct Line {
  std::string file;
  std::string speaker;
  bool cry = false;
  std::string text;
  // cries
  double dur = 0.5;
  Curve pitch;
  std::vector<char> vowels;
  double breath = 0.1, rough = 0.0;
};

// Synthesis output of the current line; espeak-ng calls back synchronously.
std::vector<short>* gSpeech = nullptr;

// Returning 0 lets synthesis continue. Chunks that arrive while gSpeech is null are dropped.
int collectSpeech(short* wav, int count, espeak_EVENT*) {
  if (wav && count > 0 && gSpeech) gSpeech->insert(gSpeech->end(), wav, wav + count);
  return 0;
}

class Espeak {
 public:
  Espeak() {
    // The return value is espeak-ng's output sample rate, kept so that speak can resample to
    // kRate. A value of zero or less is an error.
    rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate_ <= 0)
      throw std::runtime_error(
          "espeak-ng could not start; the voices need the Debian packages espeak-ng and libespeak-ng-dev");
    espeak_SetSynthCallback(collectSpeech);
  }
  ~Espeak() { espeak_Terminate(); }
  // Copying is deleted so that only one object ever calls espeak_Terminate.
  Espeak(const Espeak&) = delete;
  Espeak& operator=(const Espeak&) = delete;

  Buffer speak(const Speaker& s, const std::string& text) {
    if (espeak_SetVoiceByName(s.voice.c_str()) != EE_OK)
      throw std::runtime_error("espeak-ng has no voice '" + s.voice + "'");
    espeak_SetParameter(espeakRATE, s.rate, 0);
    espeak_SetParameter(espeakPITCH, s.pitch, 0);
    espeak_SetParameter(espeakRANGE, s.range, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    std::vector<short> pcm;
    gSpeech = &pcm;
    // The size passed includes the terminating NUL. espeak_Synchronize waits for all callbacks,
    // and only then is gSpeech cleared, so no callback writes into pcm after it goes out of scope.
    const espeak_ERROR err = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                          nullptr, nullptr);
    espeak_Synchronize();
    gSpeech = nullptr;
    if (err != EE_OK || pcm.empty()) throw std::runtime_error("espeak-ng could not say \"" + text + "\"");
    Buffer b(pcm.size());
    // Converts 16-bit samples to floats: -32768 becomes -1.0 and 32767 becomes just under 1.0.
    for (size_t i = 0; i < pcm.size(); ++i) b[i] = static_cast<float>(pcm[i] / 32768.0);
    return resample(b, rate_, kRate);
  }

 private:
  int rate_ = 0;
};

// Formants (Hz) of an adult male voice; a speaker's scale moves them.
struct Vowel {
  char name;
  std::array<double, 4> f;
  double voicing;
};
// 'h' shares U's formants with voicing 0, so it is sounded only by noise.
const Vowel kVowels[] = {
    {'a', {730, 1090, 2440, 3400}, 1.0}, {'e', {530, 1840, 2480, 3400}, 1.0}, {'i', {270, 2290, 3010, 3500}, 1.0},
    {'o', {570, 840, 2410, 3300}, 1.0},  {'u', {300, 870, 2240, 3300}, 1.0},  {'A', {660, 1720, 2410, 3400}, 1.0},
    {'U', {640, 1190, 2390, 3400}, 1.0}, {'h', {640, 1190, 2390, 3400}, 0.0},
};
const Vowel* vowelNamed(char c) {
  for (const Vowel& v : kVowels)
    if (v.name == c) return &v;
  return nullptr;
}

// Two-pole resonator with unity gain at DC: in a cascade the formants
// shape the spectrum the way a vocal tract does.
struct Resonator {
  double a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
  // The pole radius comes from the bandwidth and the pole angle from the frequency. Because a = 1
  // - b - c, the gain at DC is a / (1 - b - c) = 1.
  void set(double f, double bw) {
    c = -std::exp(-2.0 * kPi * bw / kRate);
    b = 2.0 * std::exp(-kPi * bw / kRate) * std::cos(2.0 * kPi * f / kRate);
    a = 1.0 - b - c;
  }
  double run(double x) {
    const double y = a * x + b * y1 + c * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

Buffer renderCry(const Line& l, const Speaker& s, uint32_t seed) {
  Rng rng(seed);
  // The cry lasts dur seconds, so it has dur * kRate samples.
  const size_t n = static_cast<size_t>(l.dur * kRate);
  Buffer out(n, 0.0f);
  std::array<Resonator, 4> res{};
  static const double kBandwidth[4] = {90, 110, 170, 250};
  double phase = 0, prevGlottal = 0, jitter = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double x = l.dur > 0 ? t / l.dur : 0;
    // Vowel key frames spread evenly across the cry.
    const double pos = x * static_cast<double>(l.vowels.size() - 1);
    const size_t k = std::min(static_cast<size_t>(pos), l.vowels.size() - 1);
    const size_t k2 = std::min(k + 1, l.vowels.size() - 1);
    const double fr = pos - static_cast<double>(k);
    const Vowel* va = vowelNamed(l.vowels[k]);
    const Vowel* vb = vowelNamed(l.vowels[k2]);
    // The formant coefficients are recomputed only every 32 samples, while the filter state runs
    // on every sample.
    if ((i & 31) == 0)
      for (size_t f = 0; f < 4; ++f)
        res[f].set((va->f[f] + (vb->f[f] - va->f[f]) * fr) * s.formant, kBandwidth[f]);
    const double voicing = va->voicing + (vb->voicing - va->voicing) * fr;
    // Without a pitch curve the cry stays at 200 Hz.
    double f0 = l.pitch.empty() ? 200.0 : l.pitch.at(t);
    phase += f0 * (1.0 + jitter) / kRate;
    if (phase >= 1.0) {
      phase -= 1.0;
      // Jitter is redrawn once per glottal period, up to ±4% of f0 scaled by rough.
      jitter = l.rough * 0.04 * rng.bipolar();
    }
    // Rosenberg glottal pulse: opening, closing, closed.
    double g;
    // The pulse is continuous: it rises from 0 to 1 over phase 0 to 0.4, falls back to 0 by 0.56
    // because cos(π/2) = 0, and stays closed after that.
    if (phase < 0.4) g = 0.5 * (1.0 - std::cos(kPi * phase / 0.4));
    else if (phase < 0.56) g = std::cos(kPi * (phase - 0.4) / 0.32);
    else g = 0.0;
    const double flow = g - prevGlottal;  // lip radiation
    prevGlottal = g;
    const double noise = rng.bipolar() * (0.3 + 0.7 * g);
    // Voiced output is the differentiated flow. Noise grows as voicing falls, so for 'h' it adds
    // 0.6 on top of breath.
    double src = voicing * flow * 8.0 + (l.breath + (1.0 - voicing) * 0.6) * noise * 0.35;
    for (Resonator& r : res) src = r.run(src);
    double env = std::min(1.0, t / 0.025);
    // The envelope rises over 25 ms, and the last 40% of the cry fades linearly: at x = 0.8, env
    // is 0.5.
    if (x > 0.6) env *= std::max(0.0, 1.0 - (x - 0.6) / 0.4);
    out[i] = static_cast<float>(src * env);
  }
  return out;
}

// A short room for the announcer: three combs and an allpass.
void addRoom(Buffer& x, double amount) {
  if (amount <= 0) return;
  static const double kMs[3] = {23.3, 29.1, 34.7};
  // Adds a quarter second of silence so that the comb tails have room to ring.
  x.resize(x.size() + static_cast<size_t>(0.25 * kRate), 0.0f);
  Buffer wet(x.size(), 0.0f);
  for (double ms : kMs) {
    const size_t d = static_cast<size_t>(ms * kRate / 1000.0);
    std::vector<double> line(d, 0.0);
    size_t p = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      const double y = line[p];
      // Each comb feeds back at 0.55 and outputs its delayed value. The three combs are averaged
      // into wet.
      line[p] = x[i] + 0.55 * y;
      p = p + 1 == d ? 0 : p + 1;
      wet[i] += static_cast<float>(y / 3.0);
    }
  }
  for (size_t i = 0; i < x.size(); ++i) x[i] += static_cast<float>(amount * wet[i]);
}

// Gentle compression to even out syllables before the level is set.
void compress(Buffer& x, double thresholdDb, double ratio) {
  float peak = 0;
  for (float s : x) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  // The threshold sits relative to the clip's own peak, so quiet and loud takes are compressed
  // alike.
  const double thr = peak * fromDb(thresholdDb);
  // These are one-pole smoothing factors with time constants of about 4 ms for attack and 80 ms
  // for release.
  const double att = std::exp(-1.0 / (0.004 * kRate)), rel = std::exp(-1.0 / (0.08 * kRate));
  double envl = 0;
  for (float& s : x) {
    const double a = std::fabs(s);
    envl = a > envl ? a + (envl - a) * att : a + (envl - a) * rel;
    // Above the threshold the gain is (envl/thr)^(1/ratio - 1). At ratio 2.5 with envl twice thr,
    // the gain is about 0.66, leaving the level about 1.32 times thr.
    if (envl > thr) s = static_cast<float>(s * std::pow(envl / thr, 1.0 / ratio - 1.0));
  }
}

// Order matters here. The room goes on after compression so its tail is not squeezed, and the
// second trim cuts the padding addRoom added. Loudness is measured with the reverb included. The
// -69 guard avoids a huge gain on a near-silent clip, and the limiter follows the gain to catch
// any peaks it raised.
void finish(Buffer& x, const Speaker& s) {
  removeDc(x, 70.0);
  trimSilence(x, -40.0, 0.005, 0.03);
  compress(x, -14.0, 2.5);
  addRoom(x, s.room);
  trimSilence(x, -40.0, 0.005, 0.02);
  const double lufs = integratedLoudness({x.data()}, x.size(), kRate);
  if (lufs > -69.0) scale(x, fromDb(s.lufs - lufs));
  limit(x, -1.5, 0.002, 0.06);
  fadeEdges(x, 0.003, 0.006);
}

// The words of a lettering picture: "<id> <size> <outline> <text>", where
// '|' breaks the line on the picture (a pause in speech).
std::string captionText(const std::string& path, const std::string& id) {
  std::string text;
  if (!readTextFile(path, text)) throw SourceError(path + ": cannot read");
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] == '#') continue;
    std::string fields[3];
    // Reads the id, size and outline fields, but only the id is compared.
    for (std::string& f : fields) {
      at = line.find_first_not_of(" \t", at);
      if (at == std::string::npos) break;
      const size_t stop = std::min(line.find_first_of(" \t", at), line.size());
      f = line.substr(at, stop - at);
      at = stop;
    }
    // at is npos when the line has fewer than three fields.
    if (fields[0] != id || at == std::string::npos) continue;
    // If nothing follows the third field, words is empty and the line is passed over. For example,
    // "title 24 2 HELLO|WORLD" gives "HELLO WORLD".
    std::string words = line.substr(std::min(line.size(), line.find_first_not_of(" \t", at)));
    while (!words.empty() && (words.back() == '\r' || words.back() == ' ')) words.pop_back();
    for (char& c : words)
      if (c == '|') c = ' ';
    if (!words.empty()) return words;
  }
  // Reached only when no line has this id with non-empty words.
  throw SourceError(path + ": no caption " + id);
}

}  // namespace

std::vector<VoiceClip> renderVoices(const SourceText& src, const std::string& letteringPath) {
  std::map<std::string, Speaker> speakers;
  std::vector<Line> lines;
  for (const SourceLine& line : src.lines()) {
    const std::vector<std::string>& t = line.tokens;
    // t[0] always exists because SourceText drops empty lines.
    if (t[0] == "speaker") {
      if (t.size() < 2) src.fail(line, "speaker takes a name");
      Speaker s;
      for (size_t i = 2; i < t.size(); ++i) {
        const std::string& k = t[i];
        if (i + 1 >= t.size()) src.fail(line, "'" + k + "' takes a value");
        if (k == "voice") s.voice = t[++i];
        else if (k == "rate") s.rate = static_cast<int>(src.number(line, ++i));
        else if (k == "pitch") s.pitch = static_cast<int>(src.number(line, ++i));
        else if (k == "range") s.range = static_cast<int>(src.number(line, ++i));
        else if (k == "formant") s.formant = src.number(line, ++i);
        else if (k == "room") s.room = src.number(line, ++i);
        else if (k == "lufs") s.lufs = src.number(line, ++i);
        else src.fail(line, "unknown speaker setting '" + k + "'");
      }
      // Defining a name again replaces the earlier speaker. Lines are checked against speakers
      // defined above them in the file.
      speakers[t[1]] = s;
      continue;
    }
    if (t.size() < 4) src.fail(line, "expected: file speaker say \"text\" | caption <id> | cry ...");
    Line l;
    l.file = t[0] + ".wav";
    l.speaker = t[1];
    if (!speakers.count(l.speaker)) src.fail(line, "unknown speaker '" + l.speaker + "'");
    for (const Line& other : lines)
      if (other.file == l.file) src.fail(line, t[0] + " given twice");
    if (t[2] == "say") {
      if (t.size() != 4 || t[3].empty()) src.fail(line, "say takes one quoted line");
      l.text = t[3];
    } else if (t[2] == "caption") {
      if (t.size() != 4) src.fail(line, "caption takes a sprite id");
      try {
        l.text = captionText(letteringPath, t[3]);
      } catch (const SourceError& e) {
        // Rethrowing through src.fail prefixes this list's file and line to the lettering file's
        // message.
        src.fail(line, e.what());
      }
    } else if (t[2] == "cry") {
      l.cry = true;
      l.dur = src.number(line, 3);
      if (l.dur <= 0.05 || l.dur > 3.0) src.fail(line, "cry length out of range");
      size_t i = 4;
      while (i < t.size()) {
        const std::string& k = t[i++];
        std::vector<std::string> vals;
        // Values are gathered up to the next keyword. For "cry 0.6 pitch 220 0.3 400 vowels a i",
        // pitch gets {220, 0.3, 400}.
        while (i < t.size() && t[i] != "pitch" && t[i] != "vowels" && t[i] != "breath" && t[i] != "rough")
          vals.push_back(t[i++]);
        if (vals.empty()) src.fail(line, "'" + k + "' takes values");
        if (k == "pitch") {
          // pitch takes one Hz value followed by pairs of a gap in seconds and a Hz value. The
          // gaps add up, so the example above gives times {0, 0.3} and values {220, 400}.
          if (vals.size() % 2 == 0) src.fail(line, "pitch takes Hz [seconds Hz]...");
          l.pitch.times.push_back(0);
          double at = 0;
          for (size_t v = 0; v < vals.size(); v += 2) {
            if (v > 0) {
              at += std::atof(vals[v - 1].c_str());
              l.pitch.times.push_back(at);
            }
            const double hz = std::atof(vals[v].c_str());
            if (hz < 50 || hz > 1500) src.fail(line, "pitch out of range");
            l.pitch.values.push_back(hz);
          }
        } else if (k == "vowels") {
          for (const std::string& v : vals) {
            if (v.size() != 1 || !vowelNamed(v[0])) src.fail(line, "unknown vowel '" + v + "' (a e i o u A U h)");
            l.vowels.push_back(v[0]);
          }
        } else if (k == "breath") {
          // breath and rough use only their first value.
          l.breath = std::atof(vals[0].c_str());
        } else if (k == "rough") {
          l.rough = std::atof(vals[0].c_str());
        } else {
          src.fail(line, "unknown cry setting '" + k + "'");
        }
      }
      if (l.vowels.empty()) src.fail(line, "a cry needs vowels");
    } else {
      src.fail(line, "expected say or cry");
    }
    lines.push_back(l);
  }
  std::vector<VoiceClip> clips;
  bool needSpeech = false;
  for (const Line& l : lines) needSpeech = needSpeech || !l.cry;
  std::unique_ptr<Espeak> speech;
  // Cry-only lists never start espeak-ng.
  if (needSpeech) speech = std::make_unique<Espeak>();
  // Seeds are pre-incremented, so the first cry uses 78 and each later cry the next seed. The same
  // list therefore renders the same audio every time.
  uint32_t seed = 77;
  for (const Line& l : lines) {
    const Speaker& s = speakers[l.speaker];
    VoiceClip c;
    c.file = l.file;
    c.audio = l.cry ? renderCry(l, s, ++seed) : speech->speak(s, l.text);
    finish(c.audio, s);
    clips.push_back(std::move(c));
  }
  return clips;
}

}  // namespace soundgen
