/*
 * Scores a compiled map record for the density report. CountFoes counts enemy cells whose kind is
 * positive and not listed in kNotFoes. RepeatedScreenShare cuts the wall bits into fixed windows
 * and reports the share of windows already seen. Both first check through Fits that the record
 * holds its whole grid, and return 0 when it does not.
 */
#include "density.h"

#include <algorithm>
#include <set>
#include <vector>

#include "map/map.h"

namespace mapc {

namespace {

constexpr int kNotFoes[] = {10, 18, 20, 23, 31, 19, 32, 34, 35, 36, 46, 47, 49};
constexpr int kScreenCols = 10, kScreenRows = 7;

int Width(const Record& rec) { return rec.size() < MAP_HEADER_INTS ? 0 : rec[MF_WIDTH]; }
int Height(const Record& rec) { return rec.size() < MAP_HEADER_INTS ? 0 : rec[MF_HEIGHT]; }
bool Fits(const Record& rec) {
  const long long w = Width(rec), h = Height(rec);
  // Width and height are widened to long long before they are multiplied, and the whole grid must
  // lie inside the record.
  return w > 0 && h > 0 && rec.size() >= MAP_HEADER_INTS + static_cast<size_t>(w * h);
}

}  // namespace

int CountFoes(const Record& rec) {
  if (!Fits(rec)) return 0;
  const size_t end = MAP_HEADER_INTS + static_cast<size_t>(Width(rec)) * Height(rec);
  int n = 0;
  for (size_t i = MAP_HEADER_INTS; i < end; ++i) {
    const int32_t v = rec[i];
    if (!(v & CELL_ENEMY)) continue;
    // The byte at CELL_TYPE_SHIFT is read as signed: a type of 200 becomes -56 and, like 0, is
    // never counted.
    const int kind = static_cast<int8_t>(static_cast<uint32_t>(v) >> CELL_TYPE_SHIFT);
    if (kind > 0 && std::find(std::begin(kNotFoes), std::end(kNotFoes), kind) == std::end(kNotFoes)) ++n;
  }
  return n;
}

double RepeatedScreenShare(const Record& rec) {
  if (!Fits(rec)) return 0;
  const int w = Width(rec), h = Height(rec);
  std::set<std::vector<bool>> seen;
  int windows = 0, repeats = 0;
  // Bands of screens from the top, and one flush with the bottom when rows
  // are left over: the camera stops there, so a player sees that band too.
  std::vector<int> bands;
  for (int r0 = 0; r0 + kScreenRows <= h; r0 += kScreenRows) bands.push_back(r0);
  // Height 17 gives bands 0 and 7 plus 10; height 14 gives only 0 and 7; a map under 7 rows gets
  // no band at all.
  if (!bands.empty() && bands.back() != h - kScreenRows) bands.push_back(h - kScreenRows);
  for (int r0 : bands)
    for (int c0 = 0; c0 + kScreenCols <= w; c0 += kScreenCols) {
      std::vector<bool> walls;
      walls.reserve(kScreenCols * kScreenRows);
      for (int r = r0; r < r0 + kScreenRows; ++r)
        for (int c = c0; c < c0 + kScreenCols; ++c)
          walls.push_back((rec[MAP_HEADER_INTS + static_cast<size_t>(r) * w + c] & CELL_WALL) != 0);
      const auto walled = std::count(walls.begin(), walls.end(), true);
      // A window that is all wall or all open says nothing about variety, so it counts neither as
      // seen nor as a repeat.
      if (walled == 0 || walled == static_cast<long>(walls.size())) continue;
      ++windows;
      repeats += !seen.insert(walls).second;
    }
  return windows ? static_cast<double>(repeats) / windows : 0;
}

}  // namespace mapc
