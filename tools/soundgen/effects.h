// Sound effect recipes: layered oscillators with pitch, filter and amplitude
// envelopes, rendered to one finished mono sound.
#pragma once

#include <cstdint>
#include <string>

#include "dsp.h"
#include "text.h"

namespace soundgen {

// Parses a recipe and renders it: DC removed, silence trimmed, peak at the
// recipe's level (default -1 dBFS), edge fades. Throws SourceError.
Buffer renderEffect(const SourceText& recipe, uint32_t seed);

}  // namespace soundgen
