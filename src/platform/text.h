// The kit font: settings and the font files it looks for.
#pragma once

#include <string>
#include <vector>

namespace kit {

// The font files tried, in order, for the current font name. The first that
// opens is used.
std::vector<std::string> fontCandidates();
// Replaces the candidate list (tools and tests point it at a file of their
// own, or at nothing to see the missing-font path). An empty optional list
// restores the built-in search.
void overrideFontFiles(const std::vector<std::string>* files);

}  // namespace kit
