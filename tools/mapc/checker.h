// The map checker: what every map must satisfy for the game's code to play
// it (rules 1-8 fail the build) and the budgets a designer aims for (rule 9,
// warnings).
#pragma once

#include <vector>

#include "mapsource.h"

namespace mapc {

// What a map holds, for the budgets over a whole area.
struct MapTally {
  int index = -1;
  int gems = 0, hearts = 0, diamonds = 0, clocks = 0, checkpoints = 0;
  int bestSeconds = -1;  // the quickest way to the exit, estimated; -1 unknown
};

// Checks one compiled map. fileBytes and tagOk describe the file when the
// map was read from one (fileBytes -1: not from a file). src, when given,
// turns cells into source lines and columns.
std::vector<Diagnostic> CheckMap(const Record& rec, int index, const MapSource* src, long long fileBytes, bool tagOk,
                                 MapTally* tally);

// What a map holds, without checking it.
MapTally TallyMap(const Record& rec, int index);

// Rule 9 over areas: diamonds, clocks and hearts summed over the maps of
// each area. Maps not in the list count as empty.
std::vector<Diagnostic> CheckAreas(const std::vector<MapTally>& maps);

bool HasErrors(const std::vector<Diagnostic>& diags);

}  // namespace mapc
