// The map atlas: every map drawn whole through the game's own stage drawing,
// with its objects, items, start and secrets marked, so a designer can look
// at a map without playing it.
#pragma once

#include <string>
#include <vector>

namespace mapc {

// Draws the maps (indices) from GAMEDIR's built files to OUTDIR/chNN.png,
// scaled down by `shrink` (1 = full size). A window (in cells: first column
// and row, columns and rows; 0 columns for the whole map) draws only part of
// each map. Maps without a file yet are left out with a note. False when the
// game's pictures cannot be loaded or a picture cannot be written.
struct AtlasWindow {
  int col = 0, row = 0, cols = 0, rows = 0;
};
bool RenderAtlas(const std::string& gameDir, const std::string& outDir, const std::vector<int>& indices, int shrink,
                 AtlasWindow window = {});

}  // namespace mapc
