// Spoken lines (espeak-ng at build time) and short cries (a small formant
// synthesiser), finished to one level.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dsp.h"
#include "text.h"

namespace soundgen {

struct VoiceClip {
  std::string file;  // e.g. "vo_r01.wav"
  Buffer audio;
};

// Renders every line of the voice list. Throws SourceError on a bad list
// and std::runtime_error when the speech synthesiser cannot run.
std::vector<VoiceClip> renderVoices(const SourceText& list);

}  // namespace soundgen
