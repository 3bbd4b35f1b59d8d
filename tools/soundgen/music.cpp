/*
 * Turns a score text into finished music: parseScore reads tempo, metre, instruments and sections
 * into a Score, scoreEvents expands one pass of the order list into timed note and drum events,
 * and renderScore synthesises each instrument's events into its own buffer before adding echo,
 * chorus or pan and a shared reverb send. For a looping track, every tail that runs past the end
 * is folded back onto the start, and each stateful effect is run twice so that the end joins its
 * start without a click. renderLoopingTrack then removes the constant offset and sets the level by
 * loudness. renderJingle instead keeps the ring-out, mixes down to mono and sets the level by
 * peak.
 */
#include "music.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "instruments.h"
#include "loudness.h"

namespace soundgen {

namespace {

// One instrument line of the score: its preset, the Tone overrides, mix level, constant-power pan
// (-1 left to 1 right), reverb send amount, the octave used by chord patterns, echo length in
// beats with its feedback and mix, and chorus depth (0 turns chorus off).
struct Instrument {
  std::string name;
  Preset preset = Preset::Pad;
  Tone tone;
  double vol = 0.5, pan = 0.0, reverb = 0.25;
  int octave = 4;
  double echoBeats = 0, echoFeedback = 0, echoMix = 0.35;
  double chorus = 0;
};

// A chord symbol with its length in steps; tones are semitone offsets from root, and some reach
// past the octave (add9 uses 14).
struct Chord {
  int root = -1;  // pitch class, -1 for no chord
  std::vector<int> tones;
  int steps = 0;
};

// One token of a note part: several pitches sound together, and all of them last steps grid steps.
struct NoteToken {
  std::vector<int> midis;  // empty: a rest
  int steps = 1;
  double velocity = 0.8;
};

// One pattern line in a section. A part that is Notes uses notes. Steps and Drums use the
// character string steps, which is read modulo cycle, so a short pattern repeats through the
// section.
struct Part {
  enum Kind { Notes, Steps, Drums };
  size_t instrument = 0;
  Kind kind = Notes;
  std::vector<NoteToken> notes;
  std::string steps;
  int cycle = 0;  // length of one cycle in steps
};

// chordCycle is the sum of the chord lengths. Chords repeat with that period, and parseScore only
// accepts a total that divides the section length.
struct Section {
  std::string name;
  int bars = 0;
  std::vector<Chord> chords;
  int chordCycle = 0;
  std::vector<Part> parts;
};

struct Score {
  double tempo = 120;
  int stepsPerBar = 16;
  int grid = 4;
  double swing = 0;
  double reverbSize = 0.5, reverbWet = 1.0;
  uint32_t seed = 1;
  std::vector<Instrument> instruments;
  std::vector<Section> sections;
  std::vector<size_t> order;
  // Seconds per grid step: 60 / tempo is one beat, and grid is the number of steps per beat. At
  // 120 bpm with grid 4 that is 0.125 s.
  double stepSeconds() const { return 60.0 / tempo / grid; }
};

// A scheduled sound: start and dur are in seconds from the start of the pass, and drum is -1 for a
// pitched note.
struct Event {
  double start = 0, dur = 0, midi = 0, velocity = 0.8;
  size_t instrument = 0;
  int drum = -1;
};

int pitchClass(char letter) {
  switch (letter) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
    default: return -1;
  }
}

// "c4", "f#3", "bb5" -> MIDI note; -1 when not a pitch.
int parsePitch(const std::string& s) {
  // Needs at least a letter and an octave digit. For "c4", pc is 0 and the result is 12 * (4 + 1)
  // + 0 = 60.
  if (s.size() < 2) return -1;
  int pc = pitchClass(static_cast<char>(std::tolower(static_cast<unsigned char>(s[0]))));
  if (pc < 0) return -1;
  size_t i = 1;
  if (s[i] == '#') {
    ++pc;
    ++i;
  } else if (s[i] == 'b' && i + 1 < s.size()) {
    --pc;
    ++i;
  }
  // Exactly one character may remain, and it must be a digit, so octaves run from 0 to 9 and "c10"
  // or "c#" are refused.
  if (i + 1 != s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
  return 12 * (s[i] - '0' + 1) + pc;
}

bool parseChordSymbol(const std::string& sym, Chord& c) {
  // "-" is a chord slot with no harmony. Chord patterns sound nothing while it lasts.
  if (sym == "-") {
    c.root = -1;
    c.tones.clear();
    return true;
  }
  if (sym.empty()) return false;
  int pc = pitchClass(static_cast<char>(std::tolower(static_cast<unsigned char>(sym[0]))));
  // Chord roots must be capital letters, which keeps chord symbols apart from lower-case note
  // names.
  if (pc < 0 || !std::isupper(static_cast<unsigned char>(sym[0]))) return false;
  size_t i = 1;
  if (i < sym.size() && (sym[i] == '#' || sym[i] == 'b')) {
    pc += sym[i] == '#' ? 1 : -1;
    ++i;
  }
  const std::string q = sym.substr(i);
  static const std::pair<const char*, std::vector<int>> kQualities[] = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}},  {"dim", {0, 3, 6}},        {"sus2", {0, 2, 7}},    {"sus4", {0, 5, 7}},
      {"aug", {0, 4, 8}},       {"5", {0, 7}},             {"add9", {0, 4, 7, 14}}, {"madd9", {0, 3, 7, 14}},
      {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},      {"dim7", {0, 3, 6, 9}},
  };
  for (const auto& [name, tones] : kQualities)
    if (q == name) {
      // Adding 12 before the modulo brings a flat on C (pc -1) back to 11.
      c.root = (pc + 12) % 12;
      c.tones = tones;
      return true;
    }
  return false;
}

Score parseScore(const SourceText& src) {
  Score sc;
  int num = 4, den = 4;
  Section* cur = nullptr;
  std::vector<std::string> orderNames;
  const SourceLine* orderLine = nullptr;
  // stepsPerBar is recomputed at every section line, so any metre or grid line takes effect for
  // the sections that follow it. Chord and pattern lengths are measured with the value current at
  // their line.
  for (const SourceLine& line : src.lines()) {
    const std::string& key = line.tokens[0];
    const size_t n = line.tokens.size();
    if (key == "tempo") {
      sc.tempo = src.number(line, 1);
      if (sc.tempo < 30 || sc.tempo > 300) src.fail(line, "tempo out of range");
    } else if (key == "metre") {
      if (n != 2 || line.tokens[1].find('/') == std::string::npos) src.fail(line, "metre takes N/D");
      const std::string& m = line.tokens[1];
      num = std::atoi(m.substr(0, m.find('/')).c_str());
      den = std::atoi(m.substr(m.find('/') + 1).c_str());
      if (num < 1 || num > 16 || (den != 2 && den != 4 && den != 8 && den != 16)) src.fail(line, "bad metre");
    } else if (key == "grid") {
      sc.grid = static_cast<int>(src.number(line, 1));
      if (sc.grid < 1 || sc.grid > 12) src.fail(line, "grid out of range");
    } else if (key == "swing") {
      sc.swing = std::clamp(src.number(line, 1), 0.0, 0.5);
    } else if (key == "reverb") {
      if (n != 3) src.fail(line, "reverb takes size wet");
      sc.reverbSize = std::clamp(src.number(line, 1), 0.0, 1.0);
      sc.reverbWet = std::clamp(src.number(line, 2), 0.0, 2.0);
    } else if (key == "seed") {
      sc.seed = static_cast<uint32_t>(src.number(line, 1));
    } else if (key == "instrument") {
      if (cur) src.fail(line, "instruments come before the first section");
      if (n < 3) src.fail(line, "instrument takes a name and a preset");
      Instrument in;
      in.name = line.tokens[1];
      if (!presetNamed(line.tokens[2], in.preset)) src.fail(line, "unknown preset '" + line.tokens[2] + "'");
      for (size_t i = 3; i < n; ++i) {
        const std::string& k = line.tokens[i];
        // Each setting takes the next token as its number and advances i past it, so "echo"
        // consumes two values: beats, then feedback.
        auto val = [&]() { return src.number(line, ++i); };
        if (k == "vol") in.vol = val();
        else if (k == "pan") in.pan = std::clamp(val(), -1.0, 1.0);
        else if (k == "octave") in.octave = static_cast<int>(val());
        else if (k == "reverb") in.reverb = val();
        else if (k == "chorus") in.chorus = val();
        else if (k == "attack") in.tone.attack = val();
        else if (k == "release") in.tone.release = val();
        else if (k == "cutoff") in.tone.cutoff = val();
        else if (k == "echo") {
          in.echoBeats = val();
          in.echoFeedback = std::clamp(val(), 0.0, 0.9);
        } else src.fail(line, "unknown instrument setting '" + k + "'");
      }
      for (const Instrument& other : sc.instruments)
        if (other.name == in.name) src.fail(line, "instrument '" + in.name + "' named twice");
      sc.instruments.push_back(in);
    } else if (key == "section") {
      if (n != 3) src.fail(line, "section takes a name and a bar count");
      // A bar must hold a whole number of steps. Grid 4 in 3/4 gives 4 * 4 * 3 / 4 = 12 steps,
      // while grid 3 in 3/8 gives 36 / 8 and is refused.
      if (sc.grid * 4 * num % den != 0) src.fail(line, "grid does not divide the bar");
      sc.stepsPerBar = sc.grid * 4 * num / den;
      for (const Section& s : sc.sections)
        if (s.name == line.tokens[1]) src.fail(line, "section '" + s.name + "' defined twice");
      sc.sections.emplace_back();
      cur = &sc.sections.back();
      cur->name = line.tokens[1];
      cur->bars = static_cast<int>(src.number(line, 2));
      if (cur->bars < 1 || cur->bars > 64) src.fail(line, "bar count out of range");
    } else if (key == "order") {
      for (size_t i = 1; i < n; ++i) orderNames.push_back(line.tokens[i]);
      // Only a pointer to the last order line is kept, so an unknown name is reported against that
      // line. Names from all order lines are appended together.
      orderLine = &line;
    } else if (key == "chords") {
      if (!cur) src.fail(line, "chords outside a section");
      cur->chords.clear();
      int total = 0;
      for (size_t i = 1; i < n; ++i) {
        std::string t = line.tokens[i];
        if (t == "|") continue;
        // A bare chord lasts one bar. "C*2" lasts two bars, and "Am/2" lasts half a bar, which is
        // allowed only when the bar's steps divide by 2.
        int steps = sc.stepsPerBar;
        const size_t star = t.find('*'), slash = t.find('/');
        if (star != std::string::npos) {
          steps *= std::atoi(t.substr(star + 1).c_str());
          t = t.substr(0, star);
        } else if (slash != std::string::npos) {
          const int d = std::atoi(t.substr(slash + 1).c_str());
          if (d < 1 || sc.stepsPerBar % d != 0) src.fail(line, "chord length does not divide the bar");
          steps /= d;
          t = t.substr(0, slash);
        }
        Chord c;
        if (!parseChordSymbol(t, c) || steps < 1) src.fail(line, "bad chord '" + line.tokens[i] + "'");
        c.steps = steps;
        total += steps;
        cur->chords.push_back(c);
      }
      const int sectionSteps = cur->bars * sc.stepsPerBar;
      // The chord sequence may be shorter than the section but must repeat evenly. With 4 bars of
      // 16 steps, two one-bar chords (32 steps) are accepted; three (48) are not.
      if (total == 0 || sectionSteps % total != 0) src.fail(line, "chords do not fill the section evenly");
      cur->chordCycle = total;
    } else {
      // Any other first word names an instrument, and the rest of the line is that instrument's
      // pattern in the current section.
      if (!cur) src.fail(line, "unknown word '" + key + "'");
      size_t inst = sc.instruments.size();
      for (size_t i = 0; i < sc.instruments.size(); ++i)
        if (sc.instruments[i].name == key) inst = i;
      if (inst == sc.instruments.size()) src.fail(line, "unknown instrument '" + key + "'");
      Part p;
      p.instrument = inst;
      const bool isKit = sc.instruments[inst].preset == Preset::Kit;
      const int sectionSteps = cur->bars * sc.stepsPerBar;
      std::string joined;
      bool letters = false;
      // "hold" builds a pattern as long as the section: one strike, then dots. At each chord
      // change the dot handling in scoreEvents strikes the held tone again. With no digit the
      // whole chord ('x') is held.
      if (n >= 2 && line.tokens[1] == "hold" && !isKit) {
        // Strike at every chord change and hold until the next one.
        if (n > 3) src.fail(line, "hold takes at most one chord tone");
        const char tone = n == 3 ? line.tokens[2][0] : 'x';
        if (n == 3 && (line.tokens[2].size() != 1 || !std::isdigit(static_cast<unsigned char>(tone))))
          src.fail(line, "hold takes a chord tone digit");
        joined = tone + std::string(static_cast<size_t>(sectionSteps - 1), '.');
      } else {
        for (size_t i = 1; i < n; ++i) {
          std::string tok = line.tokens[i];
          if (tok == "|") continue;
          for (char c : tok)
            if ((c >= 'a' && c <= 'g') || c == 'r') letters = true;
          // "body*N" repeats a run of steps N times.
          const size_t star = tok.find('*');
          // Repeats expand only in drum and chord-step patterns. In a note line, ':' and '*' are
          // left to the note parser, which refuses the star.
          if (star != std::string::npos && (isKit || !letters)) {
            const int times = std::atoi(tok.substr(star + 1).c_str());
            if (times < 1 || times > 256 || star == 0) src.fail(line, "bad repeat '" + tok + "'");
            const std::string body = tok.substr(0, star);
            tok.clear();
            for (int k = 0; k < times; ++k) tok += body;
          }
          joined += tok;
        }
      }
      if (isKit) {
        p.kind = Part::Drums;
        for (char c : joined)
          if (c != '.' && c != '-' && c != '|' &&
              drumForLetter(static_cast<char>(std::tolower(static_cast<unsigned char>(c)))) < 0)
            src.fail(line, std::string("unknown drum '") + c + "'");
        // Bar lines inside a drum token are dropped, so they are never counted as steps.
        joined.erase(std::remove(joined.begin(), joined.end(), '|'), joined.end());
        p.steps = joined;
        p.cycle = static_cast<int>(joined.size());
      } else if (letters) {
        p.kind = Part::Notes;
        // Note parts are parsed again from the original tokens, one NoteToken per token.
        // "c4+e4+g4:4!" gives three pitches, 4 steps long, at full velocity, and "r:2" is a
        // two-step rest.
        for (size_t i = 1; i < n; ++i) {
          std::string t = line.tokens[i];
          if (t == "|") continue;
          NoteToken nt;
          if (!t.empty() && t.back() == '!') {
            nt.velocity = 1.0;
            t.pop_back();
          }
          const size_t colon = t.find(':');
          if (colon != std::string::npos) {
            nt.steps = std::atoi(t.substr(colon + 1).c_str());
            t = t.substr(0, colon);
          }
          if (nt.steps < 1) src.fail(line, "bad length in '" + line.tokens[i] + "'");
          if (t != "r") {
            size_t from = 0;
            // Splits on '+'. The loop runs once more after the last pitch, because plus is set to
            // the size and from then passes it.
            while (from <= t.size()) {
              size_t plus = t.find('+', from);
              if (plus == std::string::npos) plus = t.size();
              const int m = parsePitch(t.substr(from, plus - from));
              if (m < 0) src.fail(line, "bad note '" + line.tokens[i] + "'");
              nt.midis.push_back(m);
              from = plus + 1;
            }
          }
          p.cycle += nt.steps;
          p.notes.push_back(nt);
        }
      } else {
        p.kind = Part::Steps;
        for (char c : joined)
          if (!std::isdigit(static_cast<unsigned char>(c)) && c != 'x' && c != '.' && c != '-')
            src.fail(line, std::string("unknown step '") + c + "'");
        p.steps = joined;
        p.cycle = static_cast<int>(joined.size());
        // Step digits index chord tones, so a chord line must already be in this section.
        if (cur->chords.empty()) src.fail(line, "a chord pattern needs a chords line before it");
      }
      // Example: a 7-step pattern in a 64-step section is refused; a 16-step one plays four times.
      if (p.cycle == 0 || sectionSteps % p.cycle != 0)
        src.fail(line, "pattern of " + std::to_string(p.cycle) + " steps does not fill the section of " +
                           std::to_string(sectionSteps) + " steps evenly");
      cur->parts.push_back(p);
    }
  }
  if (sc.instruments.empty() || sc.sections.empty()) throw SourceError(src.fileName() + ": no instruments or sections");
  if (orderNames.empty()) throw SourceError(src.fileName() + ": no order list");
  for (const std::string& name : orderNames) {
    size_t found = sc.sections.size();
    for (size_t i = 0; i < sc.sections.size(); ++i)
      if (sc.sections[i].name == name) found = i;
    if (found == sc.sections.size()) src.fail(*orderLine, "unknown section '" + name + "'");
    sc.order.push_back(found);
  }
  return sc;
}

// Every note and drum hit of one pass of the order list.
std::vector<Event> scoreEvents(const Score& sc, int& totalSteps) {
  std::vector<Event> events;
  const double step = sc.stepSeconds();
  int base = 0;
  // Steps are counted from the start of the whole pass (base). With even grids, each odd step is
  // pushed late by swing of a step, so swing 0.5 moves it halfway to the next step.
  auto timeOf = [&](int k) {
    double t = (base + k) * step;
    if (sc.swing > 0 && sc.grid % 2 == 0 && (k % 2) == 1) t += sc.swing * step;
    return t;
  };
  for (size_t si : sc.order) {
    const Section& sec = sc.sections[si];
    const int total = sec.bars * sc.stepsPerBar;
    // Maps a step to its chord index by walking the chord lengths within one chord cycle. With C
    // for 16 steps and G for 16, step 40 maps to position 8, which is C.
    auto chordAt = [&](int k) -> int {
      if (sec.chords.empty()) return -1;
      int pos = k % sec.chordCycle;
      for (size_t i = 0; i < sec.chords.size(); ++i) {
        if (pos < sec.chords[i].steps) return static_cast<int>(i);
        pos -= sec.chords[i].steps;
      }
      return -1;
    };
    for (const Part& p : sec.parts) {
      const Instrument& in = sc.instruments[p.instrument];
      if (p.kind == Part::Drums) {
        for (int k = 0; k < total; ++k) {
          const char c = p.steps[static_cast<size_t>(k % p.cycle)];
          const int d = drumForLetter(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
          if (d < 0) continue;
          Event e;
          e.start = timeOf(k);
          e.instrument = p.instrument;
          e.drum = d;
          // Upper-case drum letters are accents at velocity 1.0; lower-case ones play at 0.7.
          e.velocity = std::isupper(static_cast<unsigned char>(c)) ? 1.0 : 0.7;
          events.push_back(e);
        }
      } else if (p.kind == Part::Notes) {
        int k = 0;
        // The whole note list is replayed until the section is full. Because its cycle divides the
        // section, k lands exactly on total.
        while (k < total) {
          for (const NoteToken& nt : p.notes) {
            for (int m : nt.midis) {
              Event e;
              e.start = timeOf(k);
              // Duration is measured between swung times, so a note ends exactly where the next
              // step starts.
              e.dur = timeOf(k + nt.steps) - e.start;
              e.midi = m;
              e.velocity = nt.velocity;
              e.instrument = p.instrument;
              events.push_back(e);
            }
            k += nt.steps;
          }
        }
      } else {
        int startStep = -1, startChord = -1;
        char held = 0;
        // Emits the note begun at startStep, sounding until endStep. The note is not kept if
        // nothing is pending, or if the chord in force at the start was "-".
        auto flush = [&](int endStep) {
          if (startStep < 0 || startChord < 0) return;
          const Chord& c = sec.chords[static_cast<size_t>(startChord)];
          if (c.root < 0) return;
          // The octave sets the chord root, so a C chord at octave 4 starts on MIDI 60.
          const int baseNote = 12 * (in.octave + 1) + c.root;
          std::vector<int> notes;
          if (held == 'x') {
            for (int t : c.tones) notes.push_back(baseNote + t);
          } else if (held == '0') {
            notes.push_back(baseNote - 12);
          } else {
            const int idx = held - '1';
            const int nt = static_cast<int>(c.tones.size());
            // Digits past the chord's size climb octaves. For a triad, '1' to '3' are root, third
            // and fifth, and '4' is idx 3, which is tones[0] + 12, the root an octave up.
            notes.push_back(baseNote + c.tones[static_cast<size_t>(idx % nt)] + 12 * (idx / nt));
          }
          for (int m : notes) {
            Event e;
            e.start = timeOf(startStep);
            e.dur = timeOf(endStep) - e.start;
            e.midi = m;
            e.instrument = p.instrument;
            e.velocity = 0.8;
            events.push_back(e);
          }
          startStep = -1;
        };
        for (int k = 0; k < total; ++k) {
          const char c = p.steps[static_cast<size_t>(k % p.cycle)];
          const int chord = chordAt(k);
          // '-' ends a held note and leaves silence. '.' continues it. Any other character ends
          // the previous note and starts a new one.
          if (c == '-') {
            flush(k);
          } else if (c == '.') {
            // A held note follows the harmony: a new chord strikes it again.
            if (startStep >= 0 && chord != startChord) {
              flush(k);
              startStep = k;
              startChord = chord;
            }
          } else {
            flush(k);
            startStep = k;
            startChord = chord;
            held = c;
          }
        }
        // Closes a note still held at the end of the section so that it lasts to the section end.
        flush(total);
      }
    }
    base += total;
  }
  totalSteps = base;
  return events;
}

// Combines two values into a seed, so every drum and every note gets its own repeatable random
// stream from the score seed.
uint32_t mix(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// Runs a stateful effect over the loop twice and keeps the second time
// round, so that its state at the end of the file is the state its start
// was rendered with.
template <typename Fn>
void circular(size_t loopLen, bool looping, Fn&& process) {
  // The first pass only fills delay lines and filter memories with the loop's own end. Without it,
  // a looped file would start from silent state and the seam would jump.
  const int passes = looping ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (size_t i = 0; i < loopLen; ++i) process(i, pass == passes - 1);
}

// Stereo reverb: per side, eight damped feedback combs summed, then four allpass stages. The right
// side's delays are slightly longer to decorrelate the channels.
class Reverb {
 public:
  explicit Reverb(double size) {
    static const double kCombMs[8] = {25.31, 26.93, 28.96, 30.75, 32.24, 33.81, 35.31, 36.66};
    static const double kAllpassMs[4] = {5.1, 7.73, 9.91, 12.61};
    // Room size maps to comb feedback from 0.72 at size 0 to 0.98 at size 1, so larger rooms decay
    // more slowly.
    feedback_ = 0.72 + 0.26 * size;
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < 8; ++i)
        combs_[side][static_cast<size_t>(i)].resize(static_cast<size_t>((kCombMs[i] + side * 0.53) * kRate / 1000.0));
      for (int i = 0; i < 4; ++i)
        alls_[side][static_cast<size_t>(i)].resize(static_cast<size_t>((kAllpassMs[i] + side * 0.31) * kRate / 1000.0));
    }
  }
  void run(float in, float& outL, float& outR) {
    for (int side = 0; side < 2; ++side) {
      double acc = 0;
      for (size_t i = 0; i < 8; ++i) {
        std::vector<float>& b = combs_[side][i];
        size_t& p = combPos_[side][i];
        const float y = b[p];
        // A one-pole low-pass inside each comb loop softens the treble more on every round trip.
        damp_[side][i] = static_cast<float>(y * (1.0 - kDamp) + damp_[side][i] * kDamp);
        // The input is scaled by 0.1 because eight combs are summed.
        b[p] = static_cast<float>(in * 0.1 + damp_[side][i] * feedback_);
        p = p + 1 == b.size() ? 0 : p + 1;
        acc += y;
      }
      for (size_t i = 0; i < 4; ++i) {
        std::vector<float>& b = alls_[side][i];
        size_t& p = allPos_[side][i];
        const double delayed = b[p];
        const double y = -acc + delayed;
        b[p] = static_cast<float>(acc + delayed * 0.5);
        p = p + 1 == b.size() ? 0 : p + 1;
        acc = y;
      }
      (side == 0 ? outL : outR) = static_cast<float>(acc);
    }
  }

 private:
  static constexpr double kDamp = 0.3;
  double feedback_;
  std::array<std::array<std::vector<float>, 8>, 2> combs_{};
  std::array<std::array<size_t, 8>, 2> combPos_{};
  std::array<std::array<float, 8>, 2> damp_{};
  std::array<std::array<std::vector<float>, 4>, 2> alls_{};
  std::array<std::array<size_t, 4>, 2> allPos_{};
};

// Renders a score into stereo. looping: tails wrap into the start and the
// effects run circularly; otherwise the result keeps its ring-out.
Stereo renderScore(const Score& sc, bool looping, double& loopSeconds, int& bars) {
  int totalSteps = 0;
  const std::vector<Event> events = scoreEvents(sc, totalSteps);
  bars = totalSteps / sc.stepsPerBar;
  loopSeconds = totalSteps * sc.stepSeconds();
  // All events come from one pass of the order list. Anything sounding after loopLen, up to the
  // 6.5 s tail, is captured in the work buffer.
  const size_t loopLen = static_cast<size_t>(std::llround(loopSeconds * kRate));
  const size_t tail = static_cast<size_t>((kMaxRingSeconds + 2.5) * kRate);
  const size_t work = loopLen + tail;

  std::vector<Buffer> drums(kDrumCount);
  // Each drum is rendered once per track and reused for every hit, scaled by the hit's velocity.
  for (int d = 0; d < kDrumCount; ++d) drums[static_cast<size_t>(d)] = renderDrum(d, mix(sc.seed, 1000u + static_cast<uint32_t>(d)));

  const size_t outLen = looping ? loopLen : work;
  Stereo out{Buffer(outLen, 0.0f), Buffer(outLen, 0.0f)};
  Buffer send(outLen, 0.0f);
  for (size_t ii = 0; ii < sc.instruments.size(); ++ii) {
    const Instrument& in = sc.instruments[ii];
    Buffer ch(work, 0.0f);
    uint32_t noteIndex = 0;
    for (const Event& e : events) {
      if (e.instrument != ii) continue;
      // Events are placed by rounding their start to a sample. Anything starting past the work
      // buffer is skipped.
      const size_t pos = static_cast<size_t>(std::llround(e.start * kRate));
      if (pos >= work) continue;
      // noteIndex counts only this instrument's events, which keeps each note's seed tied to its
      // place in its own part.
      ++noteIndex;
      if (e.drum >= 0) {
        const Buffer& d = drums[static_cast<size_t>(e.drum)];
        for (size_t i = 0; i < d.size() && pos + i < work; ++i) ch[pos + i] += static_cast<float>(d[i] * e.velocity);
      } else {
        renderNote(in.preset, in.tone, e.midi, e.dur, e.velocity, mix(sc.seed, mix(static_cast<uint32_t>(ii), noteIndex)),
                   ch.data() + pos, work - pos);
      }
    }
    if (looping) {
      // In a loop, each sample past the end is added back at its position modulo loopLen, so
      // reverb-free tails ring into the start of the next repeat.
      for (size_t i = loopLen; i < work; ++i) ch[(i - loopLen) % loopLen] += ch[i];
      ch.resize(loopLen);
    }
    const size_t len = ch.size();
    if (in.echoBeats > 0) {
      // Echo length is in beats. At 120 bpm, 0.75 beats is 0.375 s, or 16537 samples at 44.1 kHz.
      const size_t d = static_cast<size_t>(in.echoBeats * 60.0 / sc.tempo * kRate);
      Buffer line(d, 0.0f);
      size_t p = 0;
      Buffer wet(len, 0.0f);
      circular(len, looping, [&](size_t i, bool keep) {
        const float delayed = line[p];
        line[p] = static_cast<float>(ch[i] + in.echoFeedback * delayed);
        p = p + 1 == d ? 0 : p + 1;
        if (keep) wet[i] = delayed;
      });
      for (size_t i = 0; i < len; ++i) ch[i] += static_cast<float>(in.echoMix * wet[i]);
    }
    // Constant-power pan: pan -1 gives gl = vol and gr = 0, and pan 0 gives both 0.707 * vol.
    const double gl = std::cos((in.pan + 1.0) * kPi / 4.0) * in.vol;
    const double gr = std::sin((in.pan + 1.0) * kPi / 4.0) * in.vol;
    if (in.chorus > 0) {
      // Two slowly swept delays, one per side; the sweep makes a whole
      // number of cycles per loop so the loop point stays seamless.
      const double cycles = looping ? std::max(1.0, std::round(0.35 * loopSeconds)) : 0.35 * loopSeconds;
      const double rate = cycles / (static_cast<double>(len) / kRate);
      const size_t maxDelay = static_cast<size_t>(0.04 * kRate);
      Buffer hist(maxDelay, 0.0f);
      size_t p = 0;
      // Each side reads 12 ms behind the input, swung by up to chorus * 4 ms. The right side's
      // sweep is a quarter cycle behind, and the 40 ms history holds the deepest reach.
      const double baseD = 0.012 * kRate, depth = in.chorus * 0.004 * kRate;
      Buffer cl(len), cr(len);
      circular(len, looping, [&](size_t i, bool keep) {
        hist[p] = ch[i];
        const double ph = 2.0 * kPi * rate * static_cast<double>(i) / kRate;
        float taps[2];
        for (int side = 0; side < 2; ++side) {
          const double d = baseD + depth * std::sin(ph + side * kPi * 0.5);
          // Adding maxDelay keeps the read position positive before the modulo. The fractional
          // part then interpolates between two neighbouring samples.
          const double rp = static_cast<double>(p) - d + static_cast<double>(maxDelay);
          const size_t i0 = static_cast<size_t>(rp) % maxDelay;
          const double fr = rp - std::floor(rp);
          taps[side] = static_cast<float>(hist[i0] * (1.0 - fr) + hist[(i0 + 1) % maxDelay] * fr);
        }
        p = p + 1 == maxDelay ? 0 : p + 1;
        if (keep) {
          cl[i] = static_cast<float>(0.75 * ch[i] + 0.55 * taps[0]);
          cr[i] = static_cast<float>(0.75 * ch[i] + 0.55 * taps[1]);
        }
      });
      // The chorus output already carries its stereo spread, so it is scaled by vol only and pan
      // is not applied.
      for (size_t i = 0; i < len; ++i) {
        out.left[i] += static_cast<float>(cl[i] * in.vol);
        out.right[i] += static_cast<float>(cr[i] * in.vol);
      }
    } else {
      for (size_t i = 0; i < len; ++i) {
        out.left[i] += static_cast<float>(ch[i] * gl);
        out.right[i] += static_cast<float>(ch[i] * gr);
      }
    }
    // The reverb send is taken after echo, at the instrument's level times its reverb amount, so
    // one shared reverb serves all instruments.
    for (size_t i = 0; i < len; ++i) send[i] += static_cast<float>(ch[i] * in.vol * in.reverb);
  }
  if (sc.reverbWet > 0) {
    Reverb rv(sc.reverbSize);
    circular(outLen, looping, [&](size_t i, bool keep) {
      float l = 0, r = 0;
      rv.run(send[i], l, r);
      if (keep) {
        out.left[i] += static_cast<float>(l * sc.reverbWet);
        out.right[i] += static_cast<float>(r * sc.reverbWet);
      }
    });
  }
  return out;
}

}  // namespace

RenderedMusic renderLoopingTrack(const SourceText& src, double targetLufs, double ceilingDb) {
  const Score sc = parseScore(src);
  RenderedMusic m;
  m.audio = renderScore(sc, true, m.loopSeconds, m.bars);
  // A constant offset is removed as a whole: a filter would leave a step at
  // the loop point.
  for (Buffer* ch : {&m.audio.left, &m.audio.right}) {
    // Subtracting the mean leaves the loop seam untouched. Example: a channel averaging 0.01 has
    // 0.01 removed from every sample.
    double mean = 0;
    for (float s : *ch) mean += s;
    mean /= static_cast<double>(std::max<size_t>(1, ch->size()));
    for (float& s : *ch) s = static_cast<float>(s - mean);
  }
  const double lufs = integratedLoudness({m.audio.left.data(), m.audio.right.data()}, m.audio.left.size(), kRate);
  // integratedLoudness returns -70 for silence, so anything at or under -69 LUFS counts as silent
  // and would otherwise get a huge gain.
  if (lufs <= -69.0) throw SourceError(src.fileName() + ": the score renders silence");
  // Example: measured -26 LUFS with a -20 target gives +6 dB, a gain of about 2.0.
  const double gain = fromDb(targetLufs - lufs);
  scale(m.audio.left, gain);
  scale(m.audio.right, gain);
  // The softLimit thresholds are 3 dB below the ceiling and the ceiling itself, so peaks raised by
  // the loudness gain are held down after it.
  softLimit(m.audio.left, ceilingDb - 3.0, ceilingDb);
  softLimit(m.audio.right, ceilingDb - 3.0, ceilingDb);
  return m;
}

Buffer renderJingle(const SourceText& src, double peakDb) {
  const Score sc = parseScore(src);
  double seconds = 0;
  int bars = 0;
  Stereo s = renderScore(sc, false, seconds, bars);
  // Left and right are averaged to mono, so a hard-panned instrument comes out at half level.
  Buffer mono(s.left.size());
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (s.left[i] + s.right[i]);
  removeDc(mono);
  trimSilence(mono, -50.0, 0.002, 0.0);
  // The fanfare may ring on briefly past its last bar, then fades away.
  const size_t longest = static_cast<size_t>((seconds + 0.7) * kRate);
  if (mono.size() > longest) mono.resize(longest);
  // The jingle is set by peak, not loudness, so the caller's headroom below full scale is kept.
  normalisePeak(mono, peakDb);
  fadeEdges(mono, 0.002, 0.3);
  return mono;
}

}  // namespace soundgen
