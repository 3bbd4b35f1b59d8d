// The synthesiser's instruments: one routine renders one note of a preset.
#pragma once

#include <cstdint>
#include <string>

#include "dsp.h"

namespace soundgen {

enum class Preset { Pad, Strings, Choir, Bell, EPiano, Piano, Pluck, Lead, Brass, Bass, SubBass, Organ, Synth, Flute, Kit };

// Returns false when the name is not a preset.
bool presetNamed(const std::string& name, Preset& out);

// Per-instrument adjustments a score may give; negative means "preset default".
struct Tone {
  double attack = -1, release = -1, cutoff = -1;
};

// Longest sound any note may leave after its gate ends (the ring-out a
// renderer must leave room for).
constexpr double kMaxRingSeconds = 4.0;

// Adds one note into out[0 .. maxLen). dur is the held time in seconds,
// velocity 0..1. Returns the number of samples the note occupies.
size_t renderNote(Preset preset, const Tone& tone, double midi, double dur, double velocity, uint32_t seed,
                  float* out, size_t maxLen);

enum Drum { kKick, kSnare, kHat, kOpenHat, kCrash, kTomLow, kTomMid, kClap, kTimpani, kDrumCount };
// Drum letter in a pattern (k s h o c t m p b) to drum, or -1.
int drumForLetter(char c);
// One drum hit at full velocity.
Buffer renderDrum(int drum, uint32_t seed);

}  // namespace soundgen
