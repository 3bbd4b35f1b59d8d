// Music scores: instruments, sections of chords and patterns, an order list;
// rendered by the synthesiser into stereo.
#pragma once

#include "dsp.h"
#include "text.h"

namespace soundgen {

struct Stereo {
  Buffer left, right;
};

struct RenderedMusic {
  Stereo audio;
  double loopSeconds = 0;  // length of one pass of the order list
  int bars = 0;
};

// Looping render: one pass of the order list whose end flows into its start
// (tails of the pass wrap into its beginning, and the echo, chorus and
// reverb run over the pass twice, keeping the second time round), mastered
// to the loudness target with a ceiling. Throws SourceError.
RenderedMusic renderLoopingTrack(const SourceText& score, double targetLufs, double ceilingDb);

// One-shot render (a jingle): the order list once with its ring-out, mixed
// to mono, peak-normalised, faded at the edges.
Buffer renderJingle(const SourceText& score, double peakDb);

}  // namespace soundgen
