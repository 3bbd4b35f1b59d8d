/*
 * Validates one compiled map record against the rules the game's code needs (rules 1 to 8 as
 * errors, rule 9 as warnings) and sums map tallies into warnings for each area. CheckMap wraps the
 * record in a Ctx, whose cell accessors treat everything outside the grid as wall, and runs the
 * checks in a fixed order: header, start, raw cells, then a Census of exits, keys, doors, objects
 * and items. The ending, reach, object, geometry and budget checks all share that Census. Each
 * check appends Diagnostics to the Ctx, and CheckMap returns them. CheckReach must run before
 * CheckBudgets, because it fills the tally's bestSeconds, which the par and checkpoint budgets
 * read.
 */
#include "checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "map/map.h"
#include "names.h"
#include "reach.h"

namespace mapc {

namespace {

// Object kinds allowed in a map; CheckCells reports any other kind found in an enemy cell as never
// placed.
constexpr int kPlaceable[] = {1,  2,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23,
                              26, 28, 29, 30, 31, 32, 34, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
// Kinds restricted to boss maps by CheckCells (kind 32 is also allowed on map 54).
constexpr int kBossKinds[] = {10, 18, 20, 32, 46, 47, 49};
// Kinds counted as goal droppers: CheckEnding wants exactly one on a boss map and none on an exit
// map, and CheckReach requires each to be reachable.
constexpr int kGoalBosses[] = {10, 18, 20, 32, 46, 49};
// Kinds whose own cell must hold neither wall nor fake wall (CheckObjects, rule 7).
constexpr int kWallPushed[] = {4, 10, 13, 16, 18, 20, 23, 27, 30, 32, 33, 34, 39, 44, 46, 47};
// Kinds that the kind-17 road check in CheckGeometry reports when they lie on the road.
constexpr int kSolidKinds[] = {6, 7, 8, 9, 12, 15, 19, 29, 31, 38, 40, 41, 42};

// Linear membership test over a small constant table; N is deduced from the array, so the tables
// need no separate length.
template <size_t N>
bool In(const int (&set)[N], int v) {
  return std::find(std::begin(set), std::end(set), v) != std::end(set);
}

// Shared state for one CheckMap run: the record, its map index, the optional source used for line
// numbers, the grid size read from the header, and the growing diagnostic list that every check
// appends to.
struct Ctx {
  const Record& rec;
  int index;
  const MapSource* src;
  int w, h;
  std::vector<Diagnostic> out;

  // Cells are stored row-major after the header ints. Any coordinate off the grid reads as a bare
  // wall, so edge tests need no bounds checks and the map border behaves as solid.
  int32_t Cell(int c, int r) const {
    if (c < 0 || r < 0 || c >= w || r >= h) return CELL_WALL;
    return rec[MAP_HEADER_INTS + static_cast<size_t>(r) * w + c];
  }
  int Tile(int c, int r) const { return Cell(c, r) & CELL_TILE_MASK; }
  bool Wall(int c, int r) const { return (Cell(c, r) & CELL_WALL) != 0; }
  bool WallOrFake(int c, int r) const { return (Cell(c, r) & (CELL_WALL | CELL_FAKE)) != 0; }
  bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < w && r < h; }
  // The type byte is sign-extended through int8_t, so a byte of 128 or more gives a negative kind.
  // Count only records kinds above 0.
  int Kind(int c, int r) const {
    const int32_t v = Cell(c, r);
    return (v & CELL_ENEMY) ? static_cast<int8_t>(static_cast<uint32_t>(v) >> CELL_TYPE_SHIFT) : 0;
  }
  int Item(int c, int r) const {
    const int32_t v = Cell(c, r);
    return (v & CELL_ITEM) ? static_cast<int8_t>(static_cast<uint32_t>(v) >> CELL_TYPE_SHIFT) : 0;
  }

  // Attaches a source line and a 1-based column only when a source is given and the cell's row
  // lies within its grid. Map-wide messages pass -1, -1 and get no position.
  void Report(bool warning, int rule, int c, int r, const std::string& text) {
    Diagnostic d;
    d.warning = warning;
    d.rule = rule;
    d.cellCol = c;
    d.cellRow = r;
    d.text = text;
    if (src && c >= 0 && r >= 0 && r < src->height()) {
      d.line = src->gridFirstLine + r;
      d.column = c + 1;
    }
    out.push_back(d);
  }
  void Error(int rule, int c, int r, const std::string& text) { Report(false, rule, c, r, text); }
  void Error(int rule, const std::string& text) { Report(false, rule, -1, -1, text); }
  void Warn(int rule, int c, int r, const std::string& text) { Report(true, rule, c, r, text); }
  void Warn(int rule, const std::string& text) { Report(true, rule, -1, -1, text); }

  // First row at or below r whose cell in column c is a wall; h when none.
  int FloorBelow(int c, int r) const {
    for (int rr = std::max(r, 0); rr < h; ++rr)
      if (Wall(c, rr)) return rr;
    return h;
  }
  // The same for the traps that also stop on fake walls.
  int StopBelow(int c, int r) const {
    for (int rr = std::max(r, 0); rr < h; ++rr)
      if (WallOrFake(c, rr)) return rr;
    return h;
  }
};

// Falls back to "kind N" for 0, for negative kinds and for anything beyond the name table, so bad
// type bytes can still be reported.
std::string KindName(int k) {
  if (k > 0 && k < KIND_NAMES) return kindNames[k];
  return "kind " + std::to_string(k);
}

// Rule 1 checks on the header and the file. The per-map counters must start at zero, style bits
// must be in range, and the grid must be between 10 x 8 and MAP_MAX_CELLS with width limits per
// theme. With fileBytes -1, the size and tag tests are skipped.
void CheckHeader(Ctx& x, long long fileBytes, bool tagOk) {
  const Record& rec = x.rec;
  if (rec[MF_SPARE0] != 0) x.Error(1, "the spare header int is " + std::to_string(rec[MF_SPARE0]) + ", not 0");
  for (int k = 0; k < 7; ++k)
    if (rec[MF_KEY_COUNT + k] != 0) x.Error(1, "key counter " + std::to_string(k) + " starts at " + std::to_string(rec[MF_KEY_COUNT + k]));
  if (rec[MF_SHAKE_FRAMES] != 0) x.Error(1, "the screen shake starts at " + std::to_string(rec[MF_SHAKE_FRAMES]));
  const int style = rec[MF_STYLE];
  // Style packs the music track in the low byte and the theme in the next byte; for example,
  // 0x0203 gives music 3 and theme 2.
  const int music = style & 0xFF, theme = (style >> 8) & 0xFF;
  if (style >> 16) x.Error(1, "style bits above 15 are set");
  if (music > 8) x.Error(1, "music track " + std::to_string(music) + " (0..8)");
  if (!(theme <= 4 || theme == 7 || theme == 8 || theme == 9))
    x.Error(1, "theme " + std::to_string(theme) + " draws no background (use 0-4, 7, 8 or 9)");
  if (x.w < 10 || x.h < 8) x.Error(1, "the map is " + std::to_string(x.w) + " x " + std::to_string(x.h) + ", at least 10 x 8");
  if (static_cast<long long>(x.w) * x.h > MAP_MAX_CELLS) x.Error(1, "more than 8176 cells");
  if ((theme == 0 || theme == 2 || theme == 3) && x.w > 202)
    x.Error(1, "theme " + std::to_string(theme) + " covers at most 202 cells of width, the map has " + std::to_string(x.w));
  if (theme == 9 && x.w > 33) x.Error(1, "theme 9 covers at most 33 cells of width, the map has " + std::to_string(x.w));
  // Expected size is 68 header bytes plus 4 bytes per cell; a 10 x 8 map must be 68 + 320 = 388
  // bytes.
  if (fileBytes >= 0 && fileBytes != 68 + 4LL * x.w * x.h)
    x.Error(1, "the file has " + std::to_string(fileBytes) + " bytes, not " + std::to_string(68 + 4LL * x.w * x.h));
  if (fileBytes >= 0 && !tagOk) x.Error(1, "the file does not end with \"EMAP\"");
}

// Rule 2: the start is a feet position in pixels. The cell that contains it must be a wall (the
// floor under the feet), the body must be clear, and the stored camera must match what AutoCamera
// computes.
void CheckStart(Ctx& x) {
  const int sx = x.rec[MF_START_X], sy = x.rec[MF_START_Y];
  const int c = sx / MAP_CELL_PX, r = sy / MAP_CELL_PX;
  // A start y in the top cell row is rejected, because the feet need a cell above them for the
  // body. Failing here returns early, so no wall test indexes a cell outside the grid.
  if (sx < 0 || sy < MAP_CELL_PX || c >= x.w || r >= x.h) {
    x.Error(2, "the start (" + std::to_string(sx) + ", " + std::to_string(sy) + ") is not on a floor inside the map");
    return;
  }
  if (!x.Wall(c, r)) x.Error(2, c, r, "no wall under the start");
  // Her body is tested against walls 8 and 40 px above the feet (a 1-cell
  // tunnel is walkable, her picture overlapping its ceiling).
  for (int rr : {(sy - 1 - 8) / MAP_CELL_PX, (sy - 1 - 40) / MAP_CELL_PX})
    if (rr >= 0 && x.Wall(c, rr)) x.Error(2, c, rr, "the start's body is inside a wall");
  int ax = 0, ay = 0;
  AutoCamera(x.w, x.h, sx, sy, 0, &ax, &ay);
  const int cx = x.rec[MF_CAMERA_X], cy = x.rec[MF_CAMERA_Y];
  if (cx != ax) x.Error(2, "camera x " + std::to_string(cx) + ", the game centres it at " + std::to_string(ax));
  // Camera y ranges from 0 to the map height less a 480-px screen, clamped at 0 for maps shorter
  // than one screen.
  const int maxY = std::max(0, x.h * MAP_CELL_PX - 480);
  if (cy < 0 || cy > maxY) x.Error(2, "camera y " + std::to_string(cy) + " outside 0.." + std::to_string(maxY));
  // The feet must sit 72 to 480 px below the camera's top edge, so she is visible when the map
  // opens.
  if (sy - cy < 72 || sy - cy > 480) x.Error(2, "the start is not on the first screen (camera y " + std::to_string(cy) + ")");
}

// Rule 3 checks on each raw cell value: flag bits that are consistent with each other, tile range,
// which kinds and items are allowed where, and tiles that must or must not be walls.
void CheckCells(Ctx& x) {
  // m is the map's slot within its difficulty (20 maps each). Boss maps are slots 3, 7, 11 and 15.
  // For example, index 23 gives m 3 and is a boss map, while index 39 gives m 19, which is not
  // below 16.
  const int m = x.index % 20;
  const bool bossMap = x.index % 20 < 16 && m % 4 == 3;
  for (int r = 0; r < x.h; ++r)
    for (int c = 0; c < x.w; ++c) {
      const int32_t v = x.Cell(c, r);
      const int tile = v & CELL_TILE_MASK;
      const int type = static_cast<int8_t>(static_cast<uint32_t>(v) >> CELL_TYPE_SHIFT);
      const bool enemy = v & CELL_ENEMY, item = v & CELL_ITEM;
      if (v & 0x800000) x.Error(3, c, r, "bit 23 is set");
      if (type != 0 && !enemy && !item) x.Error(3, c, r, "a type byte without an object or item");
      if (enemy && item) x.Error(3, c, r, "both an object and an item");
      if (tile == 118 || tile == 126) x.Error(3, c, r, "tile " + std::to_string(tile) + " lies under the bobber's picture");
      if (tile > 127) x.Error(3, c, r, "tile " + std::to_string(tile) + " is beyond the 128 tiles");
      if (enemy && !item) {
        if (!In(kPlaceable, type)) x.Error(3, c, r, KindName(type) + " is never placed in a map");
        if (type == 23 && m != 16) x.Error(3, c, r, "the guard boss fights only on the area-5 maps 16, 36, 56");
        if (type == 34 && m != 17) x.Error(3, c, r, "the returning guard fights only on maps 37 and 57");
        if (In(kBossKinds, type) && !bossMap && !(x.index == 54 && type == 32))
          x.Error(3, c, r, KindName(type) + " is an area boss: boss maps only");
      }
      if (item && !enemy) {
        if (!(type >= 1 && type <= 4) && type != 6) x.Error(3, c, r, "item type " + std::to_string(type) + " cannot be placed");
        if (!(v & CELL_BREAK)) x.Error(3, c, r, "an item needs a breakable cell");
        // A warning only: indices below 40 are the first two difficulties, and poison is expected
        // only from index 40 up.
        if (type == 6 && x.index < 40) x.Warn(3, c, r, "poison belongs on KNIGHTMARE maps");
      }
      const bool key = (tile >= TILE_KEY_LOW && tile <= TILE_KEY_LOW + 3) || (tile >= TILE_KEY_HIGH && tile <= TILE_KEY_HIGH + 2);
      if ((key || tile == TILE_CHECKPOINT || tile == TILE_EXIT) && (v & CELL_WALL))
        x.Error(3, c, r, "a key, checkpoint or exit inside a wall cannot be reached");
      if (tile >= TILE_DOOR_LOCKED && tile <= TILE_DOOR_LOCKED + 6 && !(v & CELL_WALL))
        x.Error(3, c, r, "a locked door must be a wall");
      // The whole cell value must equal the tile number, so a warp door carries no wall, flag or
      // type bits.
      if (tile == TILE_WARP_DOOR_SHUT && v != TILE_WARP_DOOR_SHUT) x.Error(3, c, r, "a warp door is tile 6 alone");
    }
}

// One scan's worth of positions and counts that the later checks share. Only diamonds among the
// items keep positions, because CheckReach traces where each one falls.
struct Census {
  std::vector<std::pair<int, int>> exits, checkpoints, keys, doors, diamonds;
  std::vector<std::tuple<int, int, int>> objects;  // col, row, kind
  int gems = 0, hearts = 0, clocks = 0;
};

// A single pass in row-major order, so each list is ordered by row, then column. CheckReach relies
// on this when it picks the first exit and reports exits[0].
Census Count(Ctx& x) {
  Census k;
  for (int r = 0; r < x.h; ++r)
    for (int c = 0; c < x.w; ++c) {
      const int t = x.Tile(c, r);
      if (t == TILE_EXIT) k.exits.push_back({c, r});
      if (t == TILE_CHECKPOINT) k.checkpoints.push_back({c, r});
      if ((t >= TILE_KEY_LOW && t <= TILE_KEY_LOW + 3) || (t >= TILE_KEY_HIGH && t <= TILE_KEY_HIGH + 2)) k.keys.push_back({c, r});
      if (t >= TILE_DOOR_LOCKED && t <= TILE_DOOR_LOCKED + 6) k.doors.push_back({c, r});
      if (x.Kind(c, r) > 0) k.objects.push_back({c, r, x.Kind(c, r)});
      switch (x.Item(c, r)) {
        case 1: ++k.gems; break;
        case 2: ++k.hearts; break;
        case 3: k.diamonds.push_back({c, r}); break;
        case 4: ++k.clocks; break;
        default: break;
      }
    }
  return k;
}

// Counts census objects of one kind, for the one-of and none-of rules in CheckEnding, CheckObjects
// and CheckGeometry.
int CountKind(const Census& k, int kind) {
  return static_cast<int>(std::count_if(k.objects.begin(), k.objects.end(), [&](auto& o) { return std::get<2>(o) == kind; }));
}

// Rule 4: the map's ending, taken from its index, decides whether it needs a reachable-looking
// exit or instead a set count of boss kinds. Exits are forbidden on boss-ended maps.
void CheckEnding(Ctx& x, const Census& k) {
  const MapEnding e = EndingOf(x.index);
  int goals = 0;
  // The bool from In adds 0 or 1, so goals is the number of goal-dropping objects.
  for (auto& [c, r, kind] : k.objects) goals += In(kGoalBosses, kind);
  if (e == ENDS_EXIT || e == ENDS_DOOR_BOSS_GATES) {
    bool good = false;
    for (auto [c, r] : k.exits) {
      if (x.Wall(c, r)) continue;
      // Cell reads below the grid return wall, so an exit on the bottom row passes the first test;
      // the explicit r + 1 >= h test still counts it as floorless.
      if (!x.Wall(c, r + 1) || r + 1 >= x.h) x.Error(4, c, r, "the exit has no floor under it");
      else good = true;
    }
    if (k.exits.empty()) x.Error(4, "no exit");
    else if (!good) x.Error(4, "no exit stands on a floor");
  } else {
    for (auto [c, r] : k.exits) x.Error(4, c, r, "this map ends with its boss: an exit would skip the area's result");
  }
  if (e == ENDS_BOSS) {
    if (goals != 1) x.Error(4, "a boss map needs exactly one boss that drops the goal, it has " + std::to_string(goals));
    if (CountKind(k, 47) != CountKind(k, 46)) x.Error(4, "twin-b fights beside twin-a, one of each");
  } else if (e == ENDS_DOOR_BOSS_GATES) {
    if (CountKind(k, 32) != 1) x.Error(4, "this map holds one door boss");
    if (CountKind(k, 31) < 1) x.Error(4, "this map's way on is closed by gates");
  } else if (e == ENDS_GUARD) {
    if (CountKind(k, 23) != 1) x.Error(4, "the area-5 map holds exactly one guard boss");
  } else if (e == ENDS_GUARD_RETURN) {
    if (CountKind(k, 34) != 1) x.Error(4, "the depth map holds exactly one returning guard");
  }
  if (e == ENDS_EXIT && goals > 0) x.Error(4, "a goal-dropping boss on a map that ends at its exit");
}

// Rule 5: runs Explore from the start toward the first exit that stands on a floor, then tests
// every exit, boss, key, door, checkpoint, diamond and item against the reachable sets it returns.
// It also stores the estimated quickest time in the tally.
void CheckReach(Ctx& x, const Census& k, MapTally* tally) {
  const MapEnding e = EndingOf(x.index);
  int tc = -1, tr = -1;
  // The target stays -1, -1 when no exit stands on a floor; Explore then has no exit to aim at,
  // which matters for boss-ended maps.
  for (auto [c, r] : k.exits)
    if (!x.Wall(c, r) && x.Wall(c, r + 1) && r + 1 < x.h) {
      tc = c;
      tr = r;
      break;
    }
  const ReachResult res = Explore(x.rec, tc, tr);
  if (res.body.empty()) return;  // no start to search from (rule 2 says why)
  // Reads a row-major grid returned by Explore; callers keep c and r inside the map, because these
  // vectors have no out-of-grid guard.
  auto at = [&](const std::vector<uint8_t>& v, int c, int r) { return v[static_cast<size_t>(r) * x.w + c] != 0; };
  if (e == ENDS_EXIT || e == ENDS_DOOR_BOSS_GATES) {
    bool any = false;
    for (auto [c, r] : k.exits)
      if (x.Inside(c, r) && at(res.stand, c, r)) any = true;
    if (!k.exits.empty() && !any) x.Error(5, k.exits[0].first, k.exits[0].second, "the exit cannot be reached from the start");
  } else {
    for (auto& [c, r, kind] : k.objects) {
      if (!In(kGoalBosses, kind) && kind != 23 && kind != 34) continue;
      // A boss counts as reached if the chain reaches its cell, or if her body reaches that cell
      // or any of the eight around it.
      bool near = at(res.chain, c, r);
      for (int dr = -1; dr <= 1 && !near; ++dr)
        for (int dc = -1; dc <= 1 && !near; ++dc)
          if (x.Inside(c + dc, r + dr) && at(res.body, c + dc, r + dr)) near = true;
      if (!near) x.Error(5, c, r, "the " + KindName(kind) + " cannot be reached");
    }
  }
  for (auto [c, r] : k.keys)
    if (!at(res.body, c, r)) x.Error(5, c, r, "this key cannot be reached");
  for (auto [c, r] : k.doors) {
    // The door's key kind, 0 to 6, is its offset from the first locked-door tile and indexes
    // keysFound.
    const int kind = x.Tile(c, r) - TILE_DOOR_LOCKED;
    // doorShut marks doors she reached without a key left. Only doors neither shut nor opened are
    // reported as unreachable.
    if (at(res.doorShut, c, r))
      x.Error(5, c, r, "the keys of kind " + std::to_string(kind) + " run out before this door (" +
                           std::to_string(res.keysFound[kind]) + " found)");
    else if (!at(res.opened, c, r)) x.Error(5, c, r, "this door cannot be reached");
  }
  for (auto [c, r] : k.checkpoints)
    if (!at(res.body, c, r)) x.Error(5, c, r, "this checkpoint cannot be reached");
  for (auto [c, r] : k.diamonds) {
    if (!at(res.chain, c, r)) {
      x.Error(5, c, r, "the chain cannot reach this diamond block");
      continue;
    }
    // The diamond falls from the broken cell onto the first wall below.
    int rr = r;
    while (rr + 1 < x.h && !x.Wall(c, rr + 1)) ++rr;
    if (!at(res.body, c, rr) && !at(res.body, c, r)) x.Error(5, c, r, "the diamond lands where she cannot pick it up");
  }
  for (int r = 0; r < x.h; ++r)
    for (int c = 0; c < x.w; ++c)
      if (x.Item(c, r) > 0 && x.Item(c, r) != 3 && !at(res.chain, c, r)) x.Warn(5, c, r, "the chain cannot reach this item block");
  if (res.fellOut) x.Error(6, res.fellCol, x.h - 1, "a fall ends on the map's bottom edge");
  // Frames are rounded up to whole seconds at 60 per second, so 61 frames gives 2 s. The tally
  // keeps -1 when Explore found no route.
  if (tally && res.bestFrames >= 0) tally->bestSeconds = (res.bestFrames + 59) / 60;
}

// Rule 6: every bottom-row cell must be wall or damage. Only the first offending column is
// reported.
void CheckPits(Ctx& x) {
  for (int c = 0; c < x.w; ++c)
    if (!(x.Cell(c, x.h - 1) & (CELL_WALL | CELL_DAMAGE))) {
      x.Error(6, c, x.h - 1, "the bottom row must be wall or damage, or she lands on the map's edge");
      break;
    }
}

// Rule 7: checks per object kind that each one has the cells it needs (open space, a ceiling,
// floors, firing lanes, walkways) relative to its own cell. It also checks that each ring object
// has a partner close enough.
void CheckObjects(Ctx& x, const Census& k) {
  const bool gateOnMap = CountKind(k, 31) > 0;
  std::vector<std::pair<int, int>> rings;
  for (auto& [c, r, kind] : k.objects) {
    const std::string name = KindName(kind);
    // Each need reports at the object's cell, prefixed with its kind name.
    auto need = [&](bool ok, const std::string& what) {
      if (!ok) x.Error(7, c, r, name + ": " + what);
    };
    if (In(kWallPushed, kind)) need(!x.WallOrFake(c, r), "it is pushed out of walls: its cell must be open");
    switch (kind) {
      case 1:
      case 37:
        need(!x.WallOrFake(c, r), "its own cell must be open");
        need(x.Wall(c, r - 1), "it hangs just under a ceiling");
        need(x.StopBelow(c, r + 1) < x.h, "it needs a floor below");
        break;
      case 12:
      case 38:
      case 42:
        need(!x.WallOrFake(c, r) && !x.WallOrFake(c + 1, r), "it covers its cell and the one to its right: both open");
        need(x.StopBelow(c, r + 1) < x.h && x.StopBelow(c + 1, r + 1) < x.h, "two free columns with a floor under them");
        break;
      case 15: {
        need(!x.WallOrFake(c, r) && !x.WallOrFake(c + 1, r), "its box (its cell and the one to its right) must be open");
        // Scans outward from both sides of the two-cell box. Reaching the map edge leaves a at -1
        // or b at w and fails, even though off-grid cells read as wall.
        int a = c - 1, b = c + 2;
        while (a >= 0 && !x.WallOrFake(a, r)) --a;
        while (b < x.w && !x.WallOrFake(b, r)) ++b;
        need(a >= 0 && b < x.w, "its corridor must be closed by walls at both ends");
        break;
      }
      case 41:
        need(x.StopBelow(c, r + 1) < x.h, "it needs something to land on");
        break;
      case 19:
        need(!x.Wall(c, r + 1), "the cell below it must be free to sink into");
        break;
      case 14:
        need(x.FloorBelow(c, r + 1) < x.h, "it needs a floor under it");
        break;
      case 26:
        rings.push_back({c, r});
        break;
      case 29:
        // The object sits two rows above a wall with an open cell between. The diagonal cells one
        // and two steps up-right must hold no wall.
        need(x.Wall(c, r + 2) && !x.Wall(c, r + 1), "its cell lies two rows above the floor");
        need(!x.Wall(c + 1, r - 1) && !x.Wall(c + 2, r - 2), "it lobs up and to the right: keep that open");
        break;
      case 30: {
        need(gateOnMap, "spiked balls wake only through a gate");
        bool room = true;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) room = room && !x.Wall(c + dc, r + dr);
        need(room, "it needs a room of at least 3 x 3 cells");
        break;
      }
      case 31:
        if (x.index == 54) need(!x.Wall(c, r), "on this map the gate's cell is not a wall");
        break;
      case 5:
      case 4:
      case 13:
        need(x.Wall(c, r + 1) && !x.Wall(c, r), "it stands on the cell directly above a floor");
        if (kind == 4) {
          // Grows the walkway left and right over cells that have a wall below and are open
          // themselves. Floors under c - 1 through c + 1 give a width of 3, which passes.
          int a = c, b = c;
          while (a - 1 >= 0 && x.Wall(a - 1, r + 1) && !x.Wall(a - 1, r)) --a;
          while (b + 1 < x.w && x.Wall(b + 1, r + 1) && !x.Wall(b + 1, r)) ++b;
          need(b - a + 1 >= 3, "it needs at least 3 cells of walkway");
        }
        break;
      case 28:
        need(x.FloorBelow(c, r + 1) < x.h, "it drops onto a floor below");
        break;
      case 6:
      case 40:
        need(!x.Wall(c, r - 1), "it fires up: the cell above must be open");
        break;
      case 7:
        need(!x.Wall(c + 1, r), "it fires right: the cell to its right must be open");
        break;
      case 8:
        need(!x.Wall(c, r + 1), "it fires down: the cell below must be open");
        break;
      case 9:
        need(!x.Wall(c - 1, r), "it fires left: the cell to its left must be open");
        break;
      case 48: {
        bool open = true;
        for (int dr = -2; dr <= 2; ++dr)
          for (int dc = -2; dc <= 2; ++dc) open = open && !x.Wall(c + dc, r + dr);
        need(open, "it needs open space of 2 cells around it");
        break;
      }
      case 2:
        need(!x.Wall(c, r), "it hovers in an open cell");
        need(x.FloorBelow(c, r + 1) < x.h, "its bullets need a floor below");
        break;
      case 44: {
        need(r <= 6, "it bobs in the map's top 7 rows");
        bool shaft = true;
        // Row 0 is not tested; only rows 1 to 6 of the column must be open.
        for (int rr = 1; rr <= 6; ++rr) shaft = shaft && !x.Wall(c, rr);
        need(shaft, "it bobs between y 64 and 384: its column must be open in rows 1-6");
        break;
      }
      default:
        break;
    }
  }
  for (auto [c, r] : rings) {
    bool pair = false;
    for (auto [c2, r2] : rings) {
      // Distance in pixels at 64 per cell. The limit of 1536 px is 24 cells. d > 0 skips the ring
      // itself, so two rings on the same cell do not pair. For example, rings 20 columns and 10
      // rows apart are hypot(1280, 640) ≈ 1431 px apart and pair.
      const double d = std::hypot((c2 - c) * 64.0, (r2 - r) * 64.0);
      if (d > 0 && d < 2 * 768) pair = true;
    }
    if (!pair) x.Error(7, c, r, "ring-wave: only crossing rings hurt; it needs a partner within 24 cells");
  }
}

// Rule 8: checks the arena shapes that given kinds require (floor rows, open bands, fixed warp
// doors, camera rows), plus whole-map shape rules for maps 53 and 55.
void CheckGeometry(Ctx& x, const Census& k) {
  for (auto& [c, r, kind] : k.objects) {
    const std::string name = KindName(kind);
    auto need = [&](bool ok, const std::string& what) {
      if (!ok) x.Error(8, c, r, name + ": " + what);
    };
    switch (kind) {
      case 10: {
        const int f = x.FloorBelow(c, r);
        // f * 64 >= 240 means the floor row must be 4 or lower, since row 3 tops at 192.
        need(f < x.h && f * 64 >= 240, "its jumps need the floor's top at y 240 or lower");
        bool open = true;
        // Rows above the floor must be wall-free in every column except the two outer ones.
        for (int rr = 0; rr < std::min(f, x.h); ++rr)
          for (int cc = 1; cc < x.w - 1; ++cc) open = open && !x.Wall(cc, rr);
        need(open, "no ceilings or platforms in its room: its wall test would shove it along a row");
        break;
      }
      case 20: {
        need(x.w >= 20, "it patrols x 128..1120: the room is 20 cells wide");
        const int y = r * 64 + 32;
        bool open = true;
        // The band covers 148 px above and below the object's centre. For r = 5, y = 352 and rows
        // 3 through 7 are tested, in columns 1 to 18 or w - 2 on narrower maps.
        for (int rr = std::max(0, (y - 148) / 64); rr <= std::min(x.h - 1, (y + 148) / 64); ++rr)
          for (int cc = 1; cc <= std::min(18, x.w - 2); ++cc) open = open && !x.Wall(cc, rr);
        need(open, "its patrol band (x 96..1152, 116 px above and below its start) must be open air");
        break;
      }
      case 18:
      case 39:
      case 46:
      case 47: {
        need(c <= 10 && r <= 7, "it fights in the map's top-left 11 x 8 cells");
        bool col0 = true;
        for (int rr = 0; rr <= 2; ++rr) col0 = col0 && !x.Wall(0, rr);
        need(col0, "column 0 must be open in rows 0-2, or the arm boss flies into the wall for ever");
        if (kind == 18 || kind == 39) {
          bool row0 = true;
          for (int cc = 0; cc <= c; ++cc) row0 = row0 && !x.Wall(cc, 0);
          need(row0, "no wall column may reach row 0 to its left: its arm's landing would never end");
        }
        if (kind == 46 || kind == 47) {
          // Twin A's last form bobs about y 200: over a floor at y 448 a jump
          // throw reaches it only while it sinks after the burst, too short
          // for four hits; over y 384 a jump throw reaches it where it bobs.
          const int floor = x.FloorBelow(c, r);
          need(floor == 6 || floor == 7, "the floor's top is at y 384 or 448 (row 6 or 7)");
        } else {
          need(x.FloorBelow(c, r) == 7, "the floor's top is at y 448 (row 7)");
        }
        break;
      }
      case 32: {
        // Eighteen fixed cells in rows 0, 2, 4 and 6, alternating odd and even columns. Each one
        // must be exactly the shut warp door tile with a wall beneath it.
        static const int doors[18][2] = {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {1, 2}, {3, 2}, {5, 2}, {7, 2}, {9, 2},
                                         {2, 4}, {4, 4}, {6, 4}, {8, 4}, {1, 6}, {3, 6}, {5, 6}, {7, 6}, {9, 6}};
        for (auto& d : doors) {
          if (x.Cell(d[0], d[1]) != TILE_WARP_DOOR_SHUT)
            x.Error(8, d[0], d[1], "door-boss: a warp door (tile 6 alone) belongs here");
          if (!x.Wall(d[0], d[1] + 1)) x.Error(8, d[0], d[1] + 1, "door-boss: a floor belongs under the warp door");
        }
        need(c <= 9 && r <= 7, "it fights in the map's top-left 10 x 8 cells");
        // Map 54 is the exception: it may be larger than the arena, but it must hold gates in
        // column 10 and an exit beyond that column.
        if (x.index != 54) need(x.w == 10 && x.h == 8, "its arena is exactly 10 x 8 cells");
        if (x.index == 54) {
          bool gateCol = false;
          for (auto& [gc, gr, gk] : k.objects) gateCol = gateCol || (gk == 31 && gc == 10);
          need(gateCol, "gates in column 10 close the way on");
          bool exitBeyond = false;
          for (auto [ec, er] : k.exits) exitBeyond = exitBeyond || ec > 10;
          need(exitBeyond, "the exit lies beyond the gates");
        }
        break;
      }
      case 23: {
        need(x.Wall(c, 6) && r == 5, "it stands at row 5 over the floor at y 384 (row 6)");
        bool floor = true;
        for (int cc = 1; cc < x.w - 1; ++cc) floor = floor && x.Wall(cc, 6);
        need(floor, "the floor at y 384 runs across the room");
        // Measured from the object's centre to the camera's left edge. With camera x 0, column 12
        // (centre 800) passes and column 11 (centre 736) fails.
        need(c * 64 + 32 - x.rec[MF_CAMERA_X] > 768, "it starts more than 768 px right of the camera, after the title card");
        break;
      }
      case 34: {
        bool floor = true;
        for (int rr = 5; rr <= 7; ++rr)
          for (int cc = 1; cc < x.w - 1; ++cc) floor = floor && x.Wall(cc, rr);
        need(floor && r == 4, "its floor's top is at y 320: rows 5-7 solid across the room, the boss at row 4");
        break;
      }
      case 43:
      case 45: {
        need(x.FloorBelow(c, r) == 8, "the floor's top is at y 512 (row 8) under it");
        bool row7 = true;
        for (int cc = 1; cc <= std::min(12, x.w - 1); ++cc) row7 = row7 && !x.Wall(cc, 7);
        need(row7, "row 7 stays free across the room (x 64..784)");
        const int cy = x.rec[MF_CAMERA_Y];
        need(cy == 64 || cy == 96, "the camera starts at y 64 or 96 so the floor is on screen");
        if (kind == 45) {
          bool floor = true;
          // Tests row 8 from c - 11 through c itself, 12 cells.
          for (int cc = c - 11; cc <= c; ++cc) floor = floor && x.Wall(cc, 8);
          need(floor, "11 cells of floor to its left");
        }
        break;
      }
      case 49:
        need(r <= 7 && x.Wall(c, r + 1), "it stands on a floor in rows 0-7");
        break;
      case 17: {
        const bool km = x.index >= 40;
        // The stop distance is 6400 px for indices 40 and up and 2560 px below that.
        const int limit = km ? 6400 : 2560;
        const int f = x.FloorBelow(c, r);
        need(f < x.h && f * 64 <= 512, "its road's surface lies at y 512 or higher");
        // Finds the first column right of the object whose right edge passes limit + 96 and whose
        // cell just above the road holds a wall. With limit 2560, that means column 41 or beyond.
        int stop = -1;
        for (int cc = c + 1; cc < x.w && f < x.h; ++cc)
          if (cc * 64 + 63 > limit + 96 && x.Wall(cc, f - 1)) {
            stop = cc;
            break;
          }
        need(stop >= 0, "a wall across its road beyond x " + std::to_string(limit) + " stops it");
        if (stop >= 0) {
          bool top = true;
          for (int cc = c; cc < stop; ++cc) top = top && !x.Wall(cc, 0);
          need(top, "every obstacle on its road needs open space above it (no wall in row 0)");
          // Solid kinds strictly between the object and the stop column, in the three rows above
          // the road, are reported at their own cells.
          for (auto& [oc, orow, ok] : k.objects)
            if (In(kSolidKinds, ok) && oc > c && oc < stop && orow >= f - 3 && orow < f)
              x.Error(8, oc, orow, "boulder: no solid objects on its road");
        }
        need(x.rec[MF_START_X] > c * 64 + 32, "the start lies to its right");
        break;
      }
      default:
        break;
    }
  }
  if (x.index == 55) {
    if (x.h < 29) x.Error(8, "the climbing map is at least 29 rows high");
    if (x.w != 10) x.Error(8, "the climbing map is 10 cells wide");
    if (x.rec[MF_CAMERA_Y] != 1344) x.Error(8, "the climbing map's camera starts at y 1344");
    // The start y is the feet, so dividing by 64 and subtracting 1 gives the row her body
    // occupies.
    const int sr = x.rec[MF_START_Y] / 64 - 1;
    if (sr < 21 || sr > 28) x.Error(8, "the climb starts in rows 21-28 (y 1344..1824)");
    for (auto [c, r] : k.checkpoints)
      if (r < 21) x.Error(8, c, r, "no checkpoint above the start band: a respawn always restarts the climb at y 1344");
  }
  if (x.index == 53) {
    if (x.w < 80 || x.w > 85) x.Error(8, "the forced scroll needs 80..85 cells of width (its par is 80 s)");
    for (int c = 0; c < x.w; ++c)
      if (x.Wall(c, 0)) {
        x.Error(8, c, 0, "no wall may reach row 0: a player dragged into it is lifted without end");
        break;
      }
    bool near = false;
    // The exit counts as near if any exit lies in the last 10 columns.
    for (auto [c, r] : k.exits) near = near || c >= x.w - 10;
    if (!near) x.Error(8, "the exit lies near the right end");
    if (CountKind(k, 5) > 0) x.Error(8, "no vents on the forced scroll");
  }
}

// The budgets a map is built to: at least 30 gems, a quickest way of at most
// 70 % of the par, but for the maps made otherwise on purpose.
struct MapBudget {
  int minGems = 30;
  int maxParPercent = 70;
};

// Maps 12, 32, 52 and 30 share one branch through fall-through and lower the gem minimum to 25.
// Every other index keeps the defaults.
MapBudget BudgetOf(int index) {
  MapBudget b;
  switch (index) {
    // The ball halls: a short stair and one fight room whose floor must stay
    // clear for the bouncing balls, with few places for gems.
    case 12:  // ETUDE AREA 4A
    case 32:  // NOCTURNE AREA 4A
    case 52:  // KNIGHTMARE AREA 4A
    // The copyists' press: the column caster's room and a low-roofed
    // gauntlet of crushers and slabs, par 40.
    case 30:
      b.minGems = 25;
      break;
    default:
      break;
  }
  return b;
}

// Rule 9 budgets for one map, all warnings. It copies the census counts into the tally, then
// checks gems, required clocks, par share and checkpoint spacing. It reads bestSeconds, which
// CheckReach set earlier.
void CheckBudgets(Ctx& x, const Census& k, MapTally* t) {
  t->index = x.index;
  t->gems = k.gems;
  t->hearts = k.hearts;
  t->diamonds = static_cast<int>(k.diamonds.size());
  t->clocks = k.clocks;
  t->checkpoints = static_cast<int>(k.checkpoints.size());
  const MapEnding e = EndingOf(x.index);
  const int par = ParSeconds(x.index);
  const MapBudget b = BudgetOf(x.index);
  // The gem range applies only to maps that end at an exit, so boss maps are never warned about
  // gems.
  if (e == ENDS_EXIT && (k.gems < b.minGems || k.gems > 80))
    x.Warn(9, std::to_string(k.gems) + " gems (" + std::to_string(b.minGems) + "-80 per map)");
  // Pairs of map index and minimum clock count; indices not listed need none.
  static const int needClocks[][2] = {{33, 6}, {41, 2}, {42, 4}, {46, 3}, {49, 1}};
  for (auto& nc : needClocks)
    if (nc[0] == x.index && k.clocks < nc[1])
      x.Warn(9, std::to_string(k.clocks) + " clocks; time attack needs " + std::to_string(nc[1]) + " on the route");
  if (t->bestSeconds >= 0 && e == ENDS_EXIT) {
    // Compared in integers. With par 100 and the default 70 %, a route of 71 s gives 7100 > 7000
    // and warns.
    if (t->bestSeconds * 100 > par * b.maxParPercent)
      x.Warn(9, "the quickest way takes about " + std::to_string(t->bestSeconds) + " s of the " + std::to_string(par) +
                    "-s par (aim for 50-" + std::to_string(b.maxParPercent) + " %)");
    // One checkpoint per full minute of route: 150 s needs 2 and 59 s needs none.
    const int need = t->bestSeconds / 60;
    if (t->checkpoints < need)
      x.Warn(9, std::to_string(t->checkpoints) + " checkpoints on a route of about " + std::to_string(t->bestSeconds) +
                    " s (one every 30-60 s)");
  }
}

}  // namespace

// Entry point. It resets the tally, falling back to a local one when none is given, so the checks
// below may always write to it. It validates that the header and grid fit the record and that the
// index is in use, then runs the checks in order.
std::vector<Diagnostic> CheckMap(const Record& rec, int index, const MapSource* src, long long fileBytes, bool tagOk,
                                 MapTally* tally) {
  Ctx x{rec, index, src, 0, 0, {}};
  MapTally local;
  if (!tally) tally = &local;
  *tally = MapTally{};
  tally->index = index;
  // Stopping here keeps every later rec[] read within the record, since the checks index the
  // header fields and cells without bounds checks.
  if (rec.size() < MAP_HEADER_INTS) {
    x.Error(1, "the map has no header");
    return x.out;
  }
  x.w = rec[MF_WIDTH];
  x.h = rec[MF_HEIGHT];
  // The product is taken in long long so huge header values cannot overflow before the cell cap
  // and record-length tests.
  if (x.w < 1 || x.h < 1 || static_cast<long long>(x.w) * x.h > MAP_MAX_CELLS ||
      rec.size() < MAP_HEADER_INTS + static_cast<size_t>(x.w) * x.h) {
    x.Error(1, "the map's size " + std::to_string(x.w) + " x " + std::to_string(x.h) + " does not fit the record");
    return x.out;
  }
  if (!MapIndexUsed(index)) {
    x.Error(1, "map index " + std::to_string(index) + " is never loaded");
    return x.out;
  }
  CheckHeader(x, fileBytes, tagOk);
  CheckStart(x);
  CheckCells(x);
  // Taken after the cell checks and shared read-only by every check that follows.
  const Census k = Count(x);
  CheckEnding(x, k);
  CheckPits(x);
  CheckReach(x, k, tally);
  CheckObjects(x, k);
  CheckGeometry(x, k);
  CheckBudgets(x, k, tally);
  return x.out;
}

// Counts checkpoints and items straight from the record, without reading the grid size or checking
// anything, so it also works on maps that CheckMap rejects. bestSeconds stays -1.
MapTally TallyMap(const Record& rec, int index) {
  MapTally t;
  t.index = index;
  if (rec.size() < MAP_HEADER_INTS) return t;
  for (size_t i = MAP_HEADER_INTS; i < rec.size(); ++i) {
    const int32_t v = rec[i];
    if ((v & CELL_TILE_MASK) == TILE_CHECKPOINT) ++t.checkpoints;
    // Only cells with the item flag and without the enemy flag count, as in CheckCells.
    if (!(v & CELL_ITEM) || (v & CELL_ENEMY)) continue;
    switch (static_cast<int8_t>(static_cast<uint32_t>(v) >> CELL_TYPE_SHIFT)) {
      case 1: ++t.gems; break;
      case 2: ++t.hearts; break;
      case 3: ++t.diamonds; break;
      case 4: ++t.clocks; break;
      default: break;
    }
  }
  return t;
}

// Sums the tallies by difficulty (index / 20) and area within it ((index % 20) / 4). For example,
// index 47 belongs to the third difficulty, area 2. It warns per area about diamonds, clocks and
// hearts. The diagnostics carry no cell or line.
std::vector<Diagnostic> CheckAreas(const std::vector<MapTally>& maps) {
  std::vector<Diagnostic> out;
  auto warn = [&](const std::string& text) {
    Diagnostic d;
    d.warning = true;
    d.rule = 9;
    d.text = text;
    out.push_back(d);
  };
  static const char* const diffs[3] = {"ETUDE", "NOCTURNE", "KNIGHTMARE"};
  // Clocks a story run at par pace needs per area (difficulty x area 1-5).
  static const int areaClocks[3][5] = {{0, 3, 1, 3, 0}, {1, 6, 4, 12, 3}, {17, 17, 11, 6, 3}};
  for (int d = 0; d < 3; ++d)
    for (int a = 0; a < 5; ++a) {
      int diamonds = 0, clocks = 0, hearts = 0;
      for (const MapTally& t : maps)
        if (t.index / 20 == d && (t.index % 20) / 4 == a) {
          diamonds += t.diamonds;
          clocks += t.clocks;
          hearts += t.hearts;
        }
      const std::string area = std::string(diffs[d]) + " AREA " + std::to_string(a + 1);
      // Only the first four areas need diamonds, and only the fifth area needs hearts.
      if (a < 4 && diamonds < 6) warn(area + ": " + std::to_string(diamonds) + " diamonds (at least 6 per area)");
      if (clocks < areaClocks[d][a])
        warn(area + ": " + std::to_string(clocks) + " clocks, a story run at par needs " + std::to_string(areaClocks[d][a]));
      if (a == 4 && hearts < 4) warn(area + ": " + std::to_string(hearts) + " hearts (offer at least 4 as a temptation)");
    }
  return out;
}

// True as soon as one diagnostic is not a warning, since only rule errors fail the build.
bool HasErrors(const std::vector<Diagnostic>& diags) {
  return std::any_of(diags.begin(), diags.end(), [](const Diagnostic& d) { return !d.warning; });
}

}  // namespace mapc
