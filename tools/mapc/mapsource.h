// Map sources: a readable text (a header, a legend of one character per cell
// meaning, and the grid of cells) compiled into the game's map record, and
// map records turned back into that text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mapc {

// A message about a source or a map, pointing at a line and column of the
// source when there is one, and at a cell when it is about one.
struct Diagnostic {
  bool warning = false;
  int line = 0, column = 0;   // 1-based; 0 when unknown
  int cellCol = -1, cellRow = -1;
  int rule = 0;               // checker rule 1..9; 0 for the source's syntax
  std::string text;
};
// "FILE:LINE:COL: error: cell (c, r): rule n: text"
std::string FormatDiagnostic(const std::string& file, const Diagnostic& d);

// What one legend character means.
struct CellSpec {
  enum Mode { EXPLICIT, AUTO_SOLID, AUTO_CRACKED, AUTO_WATER, AUTO_LAVA };
  int32_t flags = 0;  // CELL_WALL .. CELL_BREAK, bit 23
  Mode mode = EXPLICIT;
  int tile = 0;
  int type = 0;  // the type byte, 0..255
  bool start = false;
  bool raw = false;
  uint32_t rawValue = 0;
  bool operator==(const CellSpec&) const = default;
};

struct MapSource {
  int index = -1;
  int music = -1, theme = -1, env = -1;
  bool cameraAuto = true;
  int cameraBase = 0;  // the grid of vertical screens: cameraY = base + 448k
  int cameraX = 0, cameraY = 0;
  bool startGiven = false;
  int startX = 0, startY = 0;
  std::vector<std::pair<int, int32_t>> headerOverrides;  // header int, value
  std::vector<char> legendOrder;
  std::map<char, CellSpec> legend;
  std::map<char, int> legendLine;
  std::vector<std::string> grid;
  int gridFirstLine = 0;
  int width() const { return grid.empty() ? 0 : static_cast<int>(grid[0].size()); }
  int height() const { return static_cast<int>(grid.size()); }
};

// A compiled map: the 16 header ints followed by width x height cells.
using Record = std::vector<int32_t>;

bool ParseSource(const std::string& text, MapSource* out, std::vector<Diagnostic>* diags);
bool Compile(const MapSource& src, Record* out, std::vector<Diagnostic>* diags);

// The camera a map gets from its start point: x keeps the start in the
// middle of the screen, y is the screen of the grid (base + 448k) that shows
// the start; both clamped to the map.
void AutoCamera(int width, int height, int startX, int startY, int base, int* camX, int* camY);

// Auto-tiling, shared by the compiler, the decompiler and the checker.
bool CellLooksSolid(int32_t v);
int32_t AutoWaterTile(int32_t above);  // above: the cell value above (0 outside)
int32_t AutoLavaTile(int32_t above);

// The record as source text. With a hint (the map's own source), the hint's
// legend characters and header choices are reused wherever they mean the same.
std::string Decompile(const Record& rec, int index, const MapSource* hint);

// The words of a legend entry, as the decompiler writes them.
std::string DescribeSpec(const CellSpec& spec, int env);

}  // namespace mapc
