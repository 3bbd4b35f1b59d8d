#include "mapsource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "map/map.h"
#include "names.h"
#include "tileset.h"

namespace mapc {

namespace {

// These are the flag bits SpecOf keeps as flags; the type and tile parts of a cell are split off
// on their own, and a set 0x800000 bit sends the cell to raw anyway.
constexpr int32_t kFlagMask = CELL_WALL | CELL_DAMAGE | CELL_FAKE | CELL_TINTED | CELL_ENEMY | CELL_ITEM |
                              CELL_BREAK | 0x800000;

// Strips spaces, tabs and carriage returns at the two ends only; inner spaces stay, so a grid
// row's inner spaces are cells that must be in the legend.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Base 0 lets strtoll read 0x hex and leading-zero octal: "0x10" is 16, "010" is 8, and "12a"
// fails because end stops short of the terminator.
bool ParseNumber(const std::string& s, long long* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  *out = std::strtoll(s.c_str(), &end, 0);
  return end && *end == '\0';
}

// A tile word: a number, a shared name, a role of the map's environment
// ("top") or of a named one ("spire.top").
int ParseTile(const std::string& w, int env) {
  // A whole number wins before any name: 0..0xFFFF is the tile itself, and anything else gives -1
  // without trying names. Next comes a shared tile name, then a role of env or, after a dot, of
  // the environment named before it; the result is -1 when that environment is unknown or no role
  // matches.
  long long n = 0;
  if (ParseNumber(w, &n)) return n >= 0 && n <= 0xFFFF ? static_cast<int>(n) : -1;
  const int named = tiles::FindNamedTile(w.c_str());
  if (named >= 0) return named;
  int e = env;
  std::string role = w;
  const size_t dot = w.find('.');
  if (dot != std::string::npos) {
    e = tiles::FindEnvironment(w.substr(0, dot).c_str());
    role = w.substr(dot + 1);
  }
  if (e < 0) return -1;
  for (int r = 0; r < tiles::ROLE_COUNT; ++r)
    if (role == tiles::roleNames[r]) return tiles::environments[e].tile[r];
  return -1;
}

bool IsRoleWord(const std::string& w) {
  for (int r = 0; r < tiles::ROLE_COUNT; ++r)
    if (w == tiles::roleNames[r]) return true;
  return false;
}

// Key kinds 0..3 count up from TILE_KEY_LOW and 4..6 from TILE_KEY_HIGH: kind 5 gives
// TILE_KEY_HIGH + 1, which DescribeSpec turns back into 'key 5'.
int KeyTile(int k) { return k < 4 ? TILE_KEY_LOW + k : TILE_KEY_HIGH - 4 + k; }

// Holds the spec being built plus which tile-giving words were seen, so conflicts between them are
// judged after all words are read; a non-empty error stops the word loop.
struct SpecParse {
  CellSpec spec;
  bool tileSet = false, autoSet = false;
  std::string error;
};

void SetTile(SpecParse& p, int tile, const std::string& word) {
  // Naming the same tile twice is allowed. A different tile records an error but still overwrites
  // the tile; ParseSource stores no spec whose parse has an error.
  if (p.tileSet && p.spec.tile != tile) p.error = "two tiles given ('" + word + "')";
  p.tileSet = true;
  p.spec.tile = tile;
}

SpecParse ParseSpec(const std::vector<std::string>& w, int env) {
  SpecParse p;
  CellSpec& s = p.spec;
  bool compoundAuto = false;
  // Words are read left to right and flags are OR-ed, so a repeat like 'wall wall' is harmless;
  // the first error ends the loop.
  for (size_t i = 0; i < w.size() && p.error.empty(); ++i) {
    const std::string& a = w[i];
    auto next = [&](std::string* out) {
      if (i + 1 >= w.size()) {
        p.error = "'" + a + "' needs a value";
        return false;
      }
      *out = w[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "wall") s.flags |= CELL_WALL;
    else if (a == "fake") s.flags |= CELL_FAKE;
    else if (a == "damage") s.flags |= CELL_DAMAGE;
    else if (a == "tinted") s.flags |= CELL_TINTED;
    else if (a == "break") s.flags |= CELL_BREAK;
    else if (a == "empty") SetTile(p, 0, a);
    else if (a == "auto") p.autoSet = true;
    else if (a == "start") s.start = true;
    else if (a == "invisible") {
      // Invisible means a wall with tile 0; DescribeSpec turns exactly that pair, with no type,
      // back into 'invisible'.
      s.flags |= CELL_WALL;
      SetTile(p, 0, a);
    } else if (a == "water") {
      s.flags |= CELL_TINTED;
      // The tile is left to Resolve, which picks a surface or body tile from the cell above;
      // compoundAuto forbids a tile or 'auto' beside it.
      s.mode = CellSpec::AUTO_WATER;
      compoundAuto = true;
    } else if (a == "lava") {
      s.flags |= CELL_DAMAGE;
      s.mode = CellSpec::AUTO_LAVA;
      compoundAuto = true;
    } else if (a == "spikes") {
      s.flags |= CELL_DAMAGE;
      SetTile(p, tiles::TILE_FLOOR_SPIKES, a);
    } else if (a == "pit") {
      s.flags |= CELL_DAMAGE;
      SetTile(p, tiles::TILE_PIT, a);
    } else if (a == "tile") {
      if (!next(&v)) break;
      const int t = ParseTile(v, env);
      if (t < 0) p.error = "unknown tile '" + v + "'";
      else SetTile(p, t, v);
    } else if (a == "key" || a == "door") {
      if (!next(&v)) break;
      // Both words take kinds 0..6. A door adds the wall flag and takes TILE_DOOR_LOCKED plus the
      // kind; a key only sets its tile.
      if (!ParseNumber(v, &n) || n < 0 || n > 6) {
        p.error = "key and door kinds are 0..6, not '" + v + "'";
        break;
      }
      if (a == "door") {
        s.flags |= CELL_WALL;
        SetTile(p, TILE_DOOR_LOCKED + static_cast<int>(n), a);
      } else {
        SetTile(p, KeyTile(static_cast<int>(n)), a);
      }
    } else if (a == "item" || a == "enemy") {
      if (!next(&v)) break;
      int type = a == "item" ? FindItem(v.c_str()) : FindKind(v.c_str());
      // A name is tried first and a number 0..255 is the fallback, so any type byte can be written
      // even when it has no name.
      if (type < 0 && ParseNumber(v, &n) && n >= 0 && n <= 255) type = static_cast<int>(n);
      if (type < 0) {
        p.error = "unknown " + a + " '" + v + "'";
        break;
      }
      // One type byte serves both, so a second 'item' or 'enemy' is refused even when it repeats
      // the first.
      if (s.flags & (CELL_ITEM | CELL_ENEMY)) {
        p.error = "a cell holds one item or one object, not both";
        break;
      }
      s.flags |= a == "item" ? CELL_ITEM : CELL_ENEMY;
      s.type = type;
    } else if (a == "raw") {
      if (!next(&v)) break;
      // Accepts any 32-bit pattern in any base ParseNumber reads; the length check after the loop
      // keeps other words away from it.
      if (!ParseNumber(v, &n) || n < 0 || n > 0xFFFFFFFFll) {
        p.error = "bad raw value '" + v + "'";
        break;
      }
      s.raw = true;
      s.rawValue = static_cast<uint32_t>(n);
    } else if (tiles::FindNamedTile(a.c_str()) >= 0) {
      SetTile(p, tiles::FindNamedTile(a.c_str()), a);
    } else if (IsRoleWord(a) && env >= 0) {
      const int t = ParseTile(a, env);
      if (t < 0) p.error = "the tileset has no '" + a + "' piece";
      else SetTile(p, t, a);
    } else {
      p.error = "unknown word '" + a + "'";
    }
  }
  if (!p.error.empty()) return p;
  // 'raw 0x10' and 'raw 0x10 start' pass, but 'raw 0x10 wall' fails, because SpecValue returns the
  // raw value and the wall flag would never reach the cell.
  if (s.raw && (w.size() != 2 && !(w.size() == 3 && s.start))) {
    p.error = "'raw' stands alone (or with 'start')";
    return p;
  }
  if (compoundAuto && (p.autoSet || p.tileSet)) p.error = "water and lava pick their own tiles";
  // 'auto' takes its mode from the flags, and the break flag is tested first: 'wall break auto' is
  // AUTO_CRACKED, while 'fake auto' is AUTO_SOLID.
  if (p.autoSet) {
    if (p.tileSet) p.error = "'auto' and a tile together";
    else if (env < 0) p.error = "'auto' needs a tileset";
    else if (s.flags & CELL_BREAK) s.mode = CellSpec::AUTO_CRACKED;
    else if (s.flags & (CELL_WALL | CELL_FAKE)) s.mode = CellSpec::AUTO_SOLID;
    else p.error = "'auto' is for walls, fake walls and breakable walls";
  }
  return p;
}

bool SpecLooksSolid(const CellSpec& s) {
  // Raw cells are judged by their value. Other specs are judged by flags first; auto walls then
  // count as solid before their tile exists, and explicit ones are judged by their tile. Resolve
  // needs this because the neighbours' tiles are not yet chosen when it asks.
  if (s.raw) return CellLooksSolid(static_cast<int32_t>(s.rawValue));
  if ((s.flags & (CELL_WALL | CELL_FAKE)) == 0) return false;
  if (s.mode == CellSpec::AUTO_SOLID || s.mode == CellSpec::AUTO_CRACKED) return true;
  return s.mode == CellSpec::EXPLICIT && tiles::LooksSolid(s.tile);
}

// Neighbour bits of cell (c, r) from a looks-solid predicate; outside the
// map counts as solid, so walls along the map's edges draw no edge there.
template <typename F>
int Neighbours(int c, int r, int w, int h, F solidAt) {
  // Example: the top-left cell (0, 0) always gets N, W, NE, NW and SW set, whatever the grid
  // holds.
  auto at = [&](int cc, int rr) { return cc < 0 || rr < 0 || cc >= w || rr >= h || solidAt(cc, rr); };
  int nb = 0;
  if (at(c, r - 1)) nb |= tiles::NB_N;
  if (at(c + 1, r)) nb |= tiles::NB_E;
  if (at(c, r + 1)) nb |= tiles::NB_S;
  if (at(c - 1, r)) nb |= tiles::NB_W;
  if (at(c + 1, r - 1)) nb |= tiles::NB_NE;
  if (at(c + 1, r + 1)) nb |= tiles::NB_SE;
  if (at(c - 1, r + 1)) nb |= tiles::NB_SW;
  if (at(c - 1, r - 1)) nb |= tiles::NB_NW;
  return nb;
}

int32_t SpecValue(const CellSpec& s, int tile) {
  // Raw values pass unchanged. Otherwise the type's low byte goes at CELL_TYPE_SHIFT, the flags
  // are OR-ed in and the tile fills the low 16 bits, so a tile over 0xFFFF is cut.
  if (s.raw) return static_cast<int32_t>(s.rawValue);
  return static_cast<int32_t>((static_cast<uint32_t>(s.type & 0xFF) << CELL_TYPE_SHIFT) |
                              static_cast<uint32_t>(s.flags) | static_cast<uint32_t>(tile & 0xFFFF));
}

// Cell values of a grid of specs, auto-tiled.
std::vector<int32_t> Resolve(const std::vector<std::vector<const CellSpec*>>& specs, int w, int h, int env) {
  std::vector<int32_t> cells(static_cast<size_t>(w) * h, 0);
  // Rows go from top to bottom, so `above` is already a final value when water and lava choose
  // surface or body. Auto walls look at specs, not cells, so for them the order does not matter.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const CellSpec& s = *specs[r][c];
      int tile = s.tile;
      // On the top row the cell above is read as 0, so water and lava there always take their
      // surface tile.
      const int32_t above = r > 0 ? cells[static_cast<size_t>(r - 1) * w + c] : 0;
      switch (s.mode) {
        case CellSpec::AUTO_SOLID:
          tile = tiles::AutoTile(env, Neighbours(c, r, w, h, [&](int cc, int rr) { return SpecLooksSolid(*specs[rr][cc]); }));
          break;
        case CellSpec::AUTO_CRACKED: tile = tiles::environments[env].tile[tiles::ROLE_CRACKED]; break;
        case CellSpec::AUTO_WATER: tile = AutoWaterTile(above); break;
        case CellSpec::AUTO_LAVA: tile = AutoLavaTile(above); break;
        case CellSpec::EXPLICIT: break;
      }
      cells[static_cast<size_t>(r) * w + c] = SpecValue(s, tile);
    }
  return cells;
}

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

}  // namespace

std::string FormatDiagnostic(const std::string& file, const Diagnostic& d) {
  std::string s = file;
  if (d.line > 0) {
    s += ":" + std::to_string(d.line);
    if (d.column > 0) s += ":" + std::to_string(d.column);
  }
  s += d.warning ? ": warning: " : ": error: ";
  if (d.cellCol >= 0) s += "cell (" + std::to_string(d.cellCol) + ", " + std::to_string(d.cellRow) + "): ";
  if (d.rule > 0) s += "rule " + std::to_string(d.rule) + ": ";
  return s + d.text;
}

bool CellLooksSolid(int32_t v) { return (v & (CELL_WALL | CELL_FAKE)) != 0 && tiles::LooksSolid(v & CELL_TILE_MASK); }

// The surface tile is used unless the cell above is tinted, so a column of water shows one surface
// row at its top.
int32_t AutoWaterTile(int32_t above) { return (above & CELL_TINTED) ? tiles::TILE_WATER : tiles::TILE_WATER_TOP; }

int32_t AutoLavaTile(int32_t above) {
  const int t = above & CELL_TILE_MASK;
  // Only a damaging cell with a lava tile above gives body lava; spikes above (damage with another
  // tile) still give a surface.
  const bool lava = (above & CELL_DAMAGE) && (t == tiles::TILE_LAVA || t == tiles::TILE_LAVA_TOP);
  return lava ? tiles::TILE_LAVA : tiles::TILE_LAVA_TOP;
}

void AutoCamera(int width, int height, int startX, int startY, int base, int* camX, int* camY) {
  // x is startX - 320 clamped to 0..width*64-640; the lower bound is applied last, so a map
  // narrower than 640 gets 0.
  long long x = startX - 320;
  if (x > width * 64LL - 640) x = width * 64LL - 640;
  if (x < 0) x = 0;
  long long k = 0;
  // y is the lowest base + 448k that reaches startY - 480. With base 0 and startY 1000, k = (520 +
  // 447) / 448 = 2 and y = 896, which is then capped at height*64 - 480 and floored at 0.
  if (startY - 480 - base > 0) k = (startY - 480 - base + 447) / 448;
  long long y = base + 448 * k;
  if (y > height * 64LL - 480) y = height * 64LL - 480;
  if (y < 0) y = 0;
  *camX = static_cast<int>(x);
  *camY = static_cast<int>(y);
}

bool ParseSource(const std::string& text, MapSource* out, std::vector<Diagnostic>* diags) {
  MapSource& m = *out;
  // The output is reset first, so a field with no line keeps MapSource's default, which the checks
  // after the loop report as missing.
  m = MapSource{};
  bool ok = true;
  // Each error is recorded and clears ok, but parsing goes on, so one run reports every problem.
  auto error = [&](int line, int col, const std::string& msg) {
    Diagnostic d;
    d.line = line;
    d.column = col;
    d.text = msg;
    diags->push_back(d);
    ok = false;
  };
  enum { HEADER, LEGEND, GRID } section = HEADER;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  std::vector<std::pair<int, std::vector<std::string>>> legendLines;
  while (std::getline(in, raw)) {
    ++lineNo;
    // For CRLF files, the carriage return is dropped before any section sees the line.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (section == GRID) {
      const std::string row = Trim(raw);
      // 'end' stops reading the whole text; anything after it is ignored.
      if (row == "end") break;
      if (row.empty()) {
        // Blank lines before the first row are skipped; after it, any blank line before 'end' is
        // an error.
        if (!m.grid.empty()) error(lineNo, 1, "empty line inside the grid");
        continue;
      }
      if (m.grid.empty()) m.gridFirstLine = lineNo;
      m.grid.push_back(row);
      continue;
    }
    std::string line = raw;
    if (section == HEADER) {
      const size_t hash = line.find('#');
      if (hash != std::string::npos) line.resize(hash);
      const std::vector<std::string> w = Words(line);
      if (w.empty()) continue;
      long long a = 0, b = 0;
      const std::string& k = w[0];
      auto want = [&](size_t n) {
        if (w.size() != n) {
          error(lineNo, 1, "'" + k + "' takes " + std::to_string(n - 1) + " value(s)");
          return false;
        }
        return true;
      };
      if (k == "map") {
        if (want(2) && (!ParseNumber(w[1], &a) || !MapIndexUsed(static_cast<int>(a))))
          error(lineNo, 5, "no map slot " + w[1] + " (0-16, 20-37, 40-57)");
        else m.index = static_cast<int>(a);
      } else if (k == "music") {
        if (want(2) && (!ParseNumber(w[1], &a) || a < 0 || a > 255)) error(lineNo, 7, "bad music track " + w[1]);
        else m.music = static_cast<int>(a);
      } else if (k == "theme") {
        if (!want(2)) continue;
        int t = FindTheme(w[1].c_str());
        if (t < 0 && ParseNumber(w[1], &a) && a >= 0 && a <= 255) t = static_cast<int>(a);
        if (t < 0) error(lineNo, 7, "unknown theme " + w[1]);
        else m.theme = t;
      } else if (k == "tileset") {
        if (!want(2)) continue;
        m.env = tiles::FindEnvironment(w[1].c_str());
        if (m.env < 0) error(lineNo, 9, "unknown tileset " + w[1]);
      } else if (k == "camera") {
        if (w.size() >= 2 && w[1] == "auto") {
          m.cameraAuto = true;
          // A base outside 0..447 or a non-number is an error and leaves cameraBase unchanged.
          if (w.size() == 3 && ParseNumber(w[2], &a) && a >= 0 && a < 448) m.cameraBase = static_cast<int>(a);
          else if (w.size() != 2) error(lineNo, 8, "camera auto [BASE 0..447]");
        } else if (w.size() == 3 && ParseNumber(w[1], &a) && ParseNumber(w[2], &b)) {
          m.cameraAuto = false;
          m.cameraX = static_cast<int>(a);
          m.cameraY = static_cast<int>(b);
        } else {
          error(lineNo, 8, "camera auto [BASE] or camera X Y");
        }
      } else if (k == "start") {
        if (want(3) && ParseNumber(w[1], &a) && ParseNumber(w[2], &b)) {
          m.startGiven = true;
          m.startX = static_cast<int>(a);
          m.startY = static_cast<int>(b);
        } else {
          error(lineNo, 7, "start X Y in pixels");
        }
      } else if (k == "header") {
        // Overrides are collected in order and applied by Compile after every computed header
        // field, so they win, and a repeated index keeps its last value. The value passes through
        // uint32, so 0xFFFFFFFF is stored as -1.
        if (want(3) && ParseNumber(w[1], &a) && ParseNumber(w[2], &b) && a >= 0 && a < MAP_HEADER_INTS)
          m.headerOverrides.push_back({static_cast<int>(a), static_cast<int32_t>(static_cast<uint32_t>(b))});
        else error(lineNo, 8, "header INDEX(0..15) VALUE");
      } else if (k == "legend") {
        section = LEGEND;
      } else if (k == "grid") {
        section = GRID;
      } else {
        error(lineNo, 1, "unknown header line '" + k + "'");
      }
      continue;
    }
    // Legend: the first character is the cell's character, the rest its
    // meaning up to a comment.
    const std::string t = Trim(line);
    if (t.empty()) continue;
    // 'end' leaves the legend for more header lines, while 'grid' goes straight to the grid.
    if (t == "end") {
      section = HEADER;
      continue;
    }
    if (t == "grid") {
      section = GRID;
      continue;
    }
    // The character is taken before '#' is stripped, so '#' itself can be a legend character, as
    // in '# wall auto'.
    const char ch = t[0];
    std::string rest = t.substr(1);
    // 'ab wall' fails because the character must be followed by whitespace or by nothing; a bare
    // character is reported later as having no meaning.
    if (!rest.empty() && rest[0] != ' ' && rest[0] != '\t') {
      error(lineNo, 1, "a legend line is one character, a space, and its meaning");
      continue;
    }
    const size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.resize(hash);
    // A repeated character is reported and its line skipped, so the first meaning stays.
    if (m.legend.count(ch)) {
      error(lineNo, 1, std::string("'") + ch + "' is in the legend twice");
      continue;
    }
    legendLines.push_back({lineNo, Words(rest)});
    m.legendOrder.push_back(ch);
    // A default spec is stored now, so the grid check below finds the character even if its words
    // fail later.
    m.legend[ch] = CellSpec{};
    m.legendLine[ch] = lineNo;
  }
  // Legend words need the tileset, which may come after the legend.
  for (size_t i = 0; i < legendLines.size(); ++i) {
    // legendOrder and legendLines grow together, so index i names the same entry in both.
    const char ch = m.legendOrder[i];
    if (legendLines[i].second.empty()) {
      error(legendLines[i].first, 1, std::string("'") + ch + "' has no meaning");
      continue;
    }
    SpecParse p = ParseSpec(legendLines[i].second, m.env);
    if (!p.error.empty()) error(legendLines[i].first, 3, p.error);
    else m.legend[ch] = p.spec;
  }
  for (size_t i = 0; i < m.legendOrder.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (m.legend[m.legendOrder[i]] == m.legend[m.legendOrder[j]])
        error(m.legendLine[m.legendOrder[i]], 1,
              std::string("'") + m.legendOrder[i] + "' means the same as '" + m.legendOrder[j] + "'");
  if (m.index < 0) error(0, 0, "no 'map' line");
  if (m.music < 0) error(0, 0, "no 'music' line");
  if (m.theme < 0) error(0, 0, "no 'theme' line");
  if (m.env < 0) error(0, 0, "no 'tileset' line");
  if (m.grid.empty()) error(0, 0, "no grid");
  for (size_t r = 0; r < m.grid.size(); ++r) {
    // Each row is compared with the first; the column reported is one past the shorter length.
    if (m.grid[r].size() != m.grid[0].size())
      error(m.gridFirstLine + static_cast<int>(r), static_cast<int>(std::min(m.grid[r].size(), m.grid[0].size())) + 1,
            "grid rows differ in length (" + std::to_string(m.grid[r].size()) + " against " +
                std::to_string(m.grid[0].size()) + ")");
    for (size_t c = 0; c < m.grid[r].size(); ++c)
      if (!m.legend.count(m.grid[r][c])) {
        error(m.gridFirstLine + static_cast<int>(r), static_cast<int>(c) + 1,
              std::string("'") + m.grid[r][c] + "' is not in the legend");
        // Only the first unknown character in a row is reported.
        break;
      }
  }
  return ok;
}

// Expects a source that ParseSource accepted: grid characters are looked up with legend.at, which
// throws for a character missing from the legend.
bool Compile(const MapSource& src, Record* out, std::vector<Diagnostic>* diags) {
  const int w = src.width(), h = src.height();
  auto error = [&](int line, int col, const std::string& msg) {
    Diagnostic d;
    d.line = line;
    d.column = col;
    d.text = msg;
    diags->push_back(d);
  };
  // An empty grid (width or height 0) and grids above MAP_MAX_CELLS are refused before any
  // allocation.
  if (static_cast<long long>(w) * h > MAP_MAX_CELLS || w < 1 || h < 1) {
    error(src.gridFirstLine, 1, "a map holds 1..8176 cells, this grid " + std::to_string(w * h));
    return false;
  }
  std::vector<std::vector<const CellSpec*>> specs(h, std::vector<const CellSpec*>(w));
  int startCount = 0, startX = src.startX, startY = src.startY;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const CellSpec& s = src.legend.at(src.grid[r][c]);
      specs[r][c] = &s;
      if (s.start) {
        // Only the second start cell is reported; the scan goes on, and Compile fails after it.
        if (++startCount == 2) error(src.gridFirstLine + r, c + 1, "a second start cell");
        // A 'start X Y' line wins over the cell's position, but the cell still counts toward the
        // one-start rule.
        if (!src.startGiven) {
          startX = c * MAP_CELL_PX + 32;
          startY = (r + 1) * MAP_CELL_PX;
        }
      }
    }
  if (startCount > 1) return false;
  if (startCount == 0 && !src.startGiven) {
    error(0, 0, "no start: put a 'start' cell in the grid or a 'start X Y' line");
    return false;
  }
  Record rec(MAP_HEADER_INTS + static_cast<size_t>(w) * h, 0);
  rec[MF_STYLE] = (src.music & 0xFF) | ((src.theme & 0xFF) << 8);
  rec[MF_WIDTH] = w;
  rec[MF_HEIGHT] = h;
  rec[MF_START_X] = startX;
  rec[MF_START_Y] = startY;
  if (src.cameraAuto) {
    // The auto camera is computed from the final start, so a 'start' line moves it too.
    AutoCamera(w, h, startX, startY, src.cameraBase, &rec[MF_CAMERA_X], &rec[MF_CAMERA_Y]);
  } else {
    rec[MF_CAMERA_X] = src.cameraX;
    rec[MF_CAMERA_Y] = src.cameraY;
  }
  for (const auto& [i, v] : src.headerOverrides) rec[i] = v;
  // The overrides are already in place, and the cells fill only the ints after the header, so the
  // two never overlap.
  const std::vector<int32_t> cells = Resolve(specs, w, h, src.env);
  std::copy(cells.begin(), cells.end(), rec.begin() + MAP_HEADER_INTS);
  *out = std::move(rec);
  return true;
}

// Writes a spec as ParseSpec words. Flags implied by a compound word (water, lava, door,
// invisible) are taken out first so they are not written twice; then come the flags, the tile or
// 'auto', the item or enemy, and 'start'.
std::string DescribeSpec(const CellSpec& s, int env) {
  if (s.raw) return "raw " + Hex(s.rawValue) + (s.start ? " start" : "");
  std::vector<std::string> w;
  int32_t flags = s.flags;
  if (s.mode == CellSpec::AUTO_WATER) {
    w.push_back("water");
    flags &= ~CELL_TINTED;
  } else if (s.mode == CellSpec::AUTO_LAVA) {
    w.push_back("lava");
    flags &= ~CELL_DAMAGE;
  }
  // A door tile counts as a door only with the wall flag; without it, the tile falls through to
  // the key, name and role checks below.
  const bool door = s.mode == CellSpec::EXPLICIT && s.tile >= TILE_DOOR_LOCKED && s.tile <= TILE_DOOR_LOCKED + 6 &&
                    (flags & CELL_WALL);
  const bool invisible = s.mode == CellSpec::EXPLICIT && s.tile == 0 && flags == CELL_WALL && s.type == 0;
  if (door) flags &= ~CELL_WALL;
  if (invisible) {
    w.push_back("invisible");
    flags = 0;
  }
  if (flags & CELL_WALL) w.push_back("wall");
  if (flags & CELL_FAKE) w.push_back("fake");
  if (flags & CELL_DAMAGE) w.push_back("damage");
  if (flags & CELL_TINTED) w.push_back("tinted");
  if (flags & CELL_BREAK) w.push_back("break");
  if (s.mode == CellSpec::AUTO_SOLID || s.mode == CellSpec::AUTO_CRACKED) {
    w.push_back("auto");
  } else if (door) {
    w.push_back("door " + std::to_string(s.tile - TILE_DOOR_LOCKED));
  } else if (s.mode == CellSpec::EXPLICIT && s.tile != 0) {
    const int t = s.tile;
    if (t >= TILE_KEY_LOW && t <= TILE_KEY_LOW + 3) {
      w.push_back("key " + std::to_string(t - TILE_KEY_LOW));
    } else if (t >= TILE_KEY_HIGH && t <= TILE_KEY_HIGH + 2) {
      w.push_back("key " + std::to_string(t - TILE_KEY_HIGH + 4));
    } else if (const char* name = tiles::NamedTileName(t)) {
      w.push_back(std::string("tile ") + name);
    } else {
      // Tiles of an environment are written by role, prefixed with the environment's name and a
      // dot only when it differs from env.
      int e = 0, role = 0;
      if (tiles::TileRoleOf(t, &e, &role)) {
        w.push_back(std::string("tile ") + (e == env ? "" : std::string(tiles::environments[e].name) + ".") +
                    tiles::roleNames[role]);
      } else {
        w.push_back("tile " + std::to_string(t));
      }
    }
  }
  if (s.flags & CELL_ITEM) {
    // A type past the name table, or one with an empty name, is written as its number, which
    // ParseSpec accepts for 0..255.
    const char* name = s.type < ITEM_NAMES ? itemNames[s.type] : "";
    w.push_back(std::string("item ") + (name[0] ? name : std::to_string(s.type)));
  }
  if (s.flags & CELL_ENEMY) {
    const char* name = s.type < KIND_NAMES ? kindNames[s.type] : "";
    w.push_back(std::string("enemy ") + (name[0] ? name : std::to_string(s.type)));
  }
  if (s.start) w.push_back("start");
  if (w.empty()) w.push_back("empty");
  std::string out;
  for (const std::string& x : w) out += (out.empty() ? "" : " ") + x;
  return out;
}

namespace {

// The legend entry a cell value was most likely written as.
CellSpec SpecOf(const Record& rec, int c, int r, int env) {
  // Raw covers what the words cannot say: the 0x800000 bit, an item and an enemy together, or a
  // type with neither flag.
  const int w = rec[MF_WIDTH], h = rec[MF_HEIGHT];
  auto cell = [&](int cc, int rr) { return rec[MAP_HEADER_INTS + static_cast<size_t>(rr) * w + cc]; };
  const int32_t v = cell(c, r);
  CellSpec s;
  const uint32_t u = static_cast<uint32_t>(v);
  const int type = static_cast<int>(u >> CELL_TYPE_SHIFT);
  const bool enemy = v & CELL_ENEMY, item = v & CELL_ITEM;
  if ((v & 0x800000) || (enemy && item) || (type != 0 && !enemy && !item)) {
    s.raw = true;
    s.rawValue = u;
    return s;
  }
  s.flags = v & kFlagMask;
  s.type = type;
  s.tile = v & CELL_TILE_MASK;
  const int32_t above = r > 0 ? cell(c, r - 1) : 0;
  // A wall or fake counts as auto only when its tile equals what auto-tiling would pick from its
  // real neighbours' looks. That is the same neighbourhood Resolve builds from specs, so such a
  // cell compiles back to the same tile.
  if (env >= 0 && (v & (CELL_WALL | CELL_FAKE)) && !(v & CELL_BREAK) &&
      s.tile == tiles::AutoTile(env, Neighbours(c, r, w, h, [&](int cc, int rr) { return CellLooksSolid(cell(cc, rr)); }))) {
    s.mode = CellSpec::AUTO_SOLID;
  } else if (env >= 0 && (v & CELL_BREAK) && (v & (CELL_WALL | CELL_FAKE)) &&
             s.tile == tiles::environments[env].tile[tiles::ROLE_CRACKED]) {
    s.mode = CellSpec::AUTO_CRACKED;
  } else if ((v & CELL_TINTED) && s.tile == AutoWaterTile(above)) {
    s.mode = CellSpec::AUTO_WATER;
  } else if ((v & CELL_DAMAGE) && s.tile == AutoLavaTile(above)) {
    s.mode = CellSpec::AUTO_LAVA;
  }
  // Auto modes forget their tile, so every auto wall of one kind compares equal and shares one
  // legend character.
  if (s.mode != CellSpec::EXPLICIT) s.tile = 0;
  return s;
}

// Characters for new legend entries, by what they mean, then in order.
char PreferredChar(const CellSpec& s) {
  // Start is tested first because the start flag makes that cell's spec its own. Raw specs and
  // enemies get no preferred character and take one from the pool.
  if (s.start) return '@';
  if (s.raw) return 0;
  const int t = s.tile;
  if (s.flags & CELL_ENEMY) return 0;
  if (s.flags & CELL_ITEM) {
    switch (s.type) {
      case 1: return 'g';
      case 2: return 'h';
      case 3: return 'd';
      case 4: return 'o';
      case 6: return 'x';
      default: return 0;
    }
  }
  if (s.mode == CellSpec::AUTO_SOLID) return (s.flags & CELL_FAKE) ? '%' : '#';
  if (s.mode == CellSpec::AUTO_CRACKED) return 'b';
  if (s.mode == CellSpec::AUTO_WATER) return '~';
  if (s.mode == CellSpec::AUTO_LAVA) return 'L';
  // Tile numbers here are matched as they stand; a match only proposes a character, and assign
  // still checks that it is free.
  if (s.flags == 0 && t == 0) return '.';
  if (s.flags == CELL_WALL && t == 0) return '=';
  if (t == 63) return 'E';
  if (t == 7) return 'c';
  if (t == 1) return 't';
  if (t == tiles::TILE_FLOOR_SPIKES && (s.flags & CELL_DAMAGE)) return '^';
  if (t == tiles::TILE_PIT && (s.flags & CELL_DAMAGE)) return 'v';
  if (t >= TILE_KEY_LOW && t <= TILE_KEY_LOW + 3) return static_cast<char>('k' + 0);
  if (t >= TILE_DOOR_LOCKED && t <= TILE_DOOR_LOCKED + 6) return 'K';
  return 0;
}

}  // namespace

std::string Decompile(const Record& rec, int index, const MapSource* hint) {
  const int w = rec[MF_WIDTH], h = rec[MF_HEIGHT];
  int env = hint ? hint->env : -1;
  // Without a hint's tileset, each environment is tried and the one with the most AUTO_SOLID cells
  // wins. Ties keep the lower index because the comparison is strict; with no match at all, env
  // stays the first.
  if (env < 0) {
    // The environment whose auto-tiling explains the most walls.
    int best = -1;
    for (int e = 0; e < tiles::ENV_COUNT; ++e) {
      int n = 0;
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) n += SpecOf(rec, c, r, e).mode == CellSpec::AUTO_SOLID;
      if (n > best) {
        best = n;
        env = e;
      }
    }
  }
  const int startX = rec[MF_START_X], startY = rec[MF_START_Y];
  // True only for a start that Compile would derive from a cell, so that cell gets the start word
  // and no 'start' line is written; any other start is written out.
  const bool startInGrid = startX >= 0 && startY >= MAP_CELL_PX && startX % MAP_CELL_PX == 32 &&
                           startY % MAP_CELL_PX == 0 && startX / MAP_CELL_PX < w && startY / MAP_CELL_PX - 1 < h;
  const int startCol = startX / MAP_CELL_PX, startRow = startY / MAP_CELL_PX - 1;

  std::vector<char> order;
  std::map<char, CellSpec> legend;
  std::vector<std::string> grid(h, std::string(w, '?'));
  std::set<char> used;
  // Picks a character for a spec in this order: an existing one with an equal spec, then a free
  // hint character with the same meaning, then the preferred character if it is neither used nor a
  // hint character, then the pool. Hint characters are thus kept for their hint meanings.
  auto assign = [&](const CellSpec& s) -> char {
    for (char ch : order)
      if (legend[ch] == s) return ch;
    char ch = 0;
    if (hint)
      for (char hc : hint->legendOrder)
        if (hint->legend.at(hc) == s && !used.count(hc)) {
          ch = hc;
          break;
        }
    if (!ch) {
      const char p = PreferredChar(s);
      if (p && !used.count(p) && !(hint && hint->legend.count(p))) ch = p;
    }
    if (!ch) {
      static const char pool[] =
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$&*+-/:;<=>?[]^_{|}~()',\"`\\";
      for (const char* p = pool; *p; ++p)
        if (!used.count(*p) && !(hint && hint->legend.count(*p))) {
          ch = *p;
          break;
        }
    }
    if (!ch) ch = '?';  // more than 90 different cells: unreadable, but still a text
    used.insert(ch);
    order.push_back(ch);
    legend[ch] = s;
    return ch;
  };
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      CellSpec s = SpecOf(rec, c, r, env);
      // The start flag is part of the spec, so the start cell gets a legend entry of its own.
      s.start = startInGrid && c == startCol && r == startRow;
      grid[r][c] = assign(s);
    }

  std::ostringstream o;
  o << "# " << SlotName(index) << "\n";
  o << "map " << index << "\n";
  const int style = rec[MF_STYLE];
  o << "music " << (style & 0xFF) << "\n";
  const int theme = (style >> 8) & 0xFF;
  o << "theme " << (theme < THEME_NAMES && themeNames[theme][0] ? themeNames[theme] : std::to_string(theme)) << "\n";
  o << "tileset " << tiles::environments[env].name << "\n";
  int autoX = 0, autoY = 0;
  AutoCamera(w, h, startX, startY, 0, &autoX, &autoY);
  // Example: camera y 900 with no hint gives base 900 % 448 = 4; if AutoCamera from base 4
  // reproduces both coordinates, the source says 'camera auto 4'.
  const int base = hint && hint->cameraAuto ? hint->cameraBase : rec[MF_CAMERA_Y] % 448;
  int baseX = 0, baseY = 0;
  AutoCamera(w, h, startX, startY, base, &baseX, &baseY);
  // base >= 0 rules out a negative camera y, whose remainder is negative; a base of 0 that matches
  // the plain auto camera is written as just 'camera auto'.
  if (rec[MF_CAMERA_X] == autoX && rec[MF_CAMERA_Y] == autoY && base == 0) o << "camera auto\n";
  else if (rec[MF_CAMERA_X] == baseX && rec[MF_CAMERA_Y] == baseY && base >= 0) o << "camera auto " << base << "\n";
  else o << "camera " << rec[MF_CAMERA_X] << " " << rec[MF_CAMERA_Y] << "\n";
  if (!startInGrid) o << "start " << startX << " " << startY << "\n";
  // Header ints are written only when non-zero. Style bits above the low 16, which music and theme
  // cannot hold, go out as a header line carrying the whole style word.
  if (rec[MF_SPARE0] != 0) o << "header 0 " << rec[MF_SPARE0] << "\n";
  if ((style & ~0xFFFF) != 0) o << "header 1 " << style << "\n";
  // Every header int from MF_KEY_COUNT through MF_SHAKE_FRAMES is kept the same way.
  for (int i = MF_KEY_COUNT; i <= MF_SHAKE_FRAMES; ++i)
    if (rec[i] != 0) o << "header " << i << " " << rec[i] << "\n";
  o << "legend\n";
  for (char ch : order) o << "  " << ch << "  " << DescribeSpec(legend[ch], env) << "\n";
  o << "end\ngrid\n";
  for (const std::string& row : grid) o << row << "\n";
  return o.str();
}

}  // namespace mapc
