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

// Renders every line of the voice list. Lines spoken over a picture page
// ("caption <sprite id>") take their words from the lettering file, so the
// caption and the voice can never disagree. Throws SourceError on a bad
// list and std::runtime_error when the speech synthesiser cannot run.
std::vector<VoiceClip> renderVoices(const SourceText& list, const std::string& letteringPath);

}  // namespace soundgen
