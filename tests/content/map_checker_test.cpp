// The map compiler and checker on small maps written in the source format:
// auto-tiling picks each wall's piece from its neighbours, the checker stops
// what the game cannot play (naming the rule and the cell), and the movement
// search knows what the heroine can and cannot jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "checker.h"
#include "density.h"
#include "map/map.h"
#include "mapsource.h"
#include "tileset.h"

namespace {

const char* kLegend =
    "  .  empty\n"
    "  #  wall auto\n"
    "  @  start\n"
    "  E  exit\n"
    "  ^  spikes\n"
    "  k  key 0\n"
    "  K  door 0\n"
    "  c  checkpoint\n"
    "  d  wall break auto item diamond\n"
    "  g  break tile bubble item gem\n";

std::string Source(int index, const std::vector<std::string>& grid, const std::string& legend = "",
                   const std::string& header = "theme parallax\n") {
  std::string s = "map " + std::to_string(index) + "\nmusic 2\n" + header + "tileset garden\ncamera auto\nlegend\n";
  s += kLegend + legend + "end\ngrid\n";
  for (const auto& row : grid) s += row + "\n";
  return s;
}

struct Built {
  bool compiled = false;
  mapc::Record rec;
  std::vector<mapc::Diagnostic> diags;
  std::string text;
};

Built Build(int index, const std::vector<std::string>& grid, const std::string& legend = "",
            const std::string& header = "theme parallax\n") {
  Built b;
  mapc::MapSource src;
  if (!mapc::ParseSource(Source(index, grid, legend, header), &src, &b.diags)) return b;
  if (!mapc::Compile(src, &b.rec, &b.diags)) return b;
  b.compiled = true;
  b.diags = mapc::CheckMap(b.rec, index, &src, -1, true, nullptr);
  for (const auto& d : b.diags) b.text += mapc::FormatDiagnostic("test.map", d) + "\n";
  return b;
}

// A 12 x 8 strip: start on the left, exit on the right, `middle` replacing
// columns 4..7 of rows 3..7.
std::vector<std::string> Strip(const std::vector<std::string>& middle) {
  std::vector<std::string> g = {"............", "............", "............", "............",
                                "............", ".@........E.", "############", "############"};
  for (size_t r = 0; r < middle.size(); ++r) g[3 + r].replace(4, middle[r].size(), middle[r]);
  return g;
}

struct Case {
  const char* what;
  int index;
  std::vector<std::string> grid;
  std::string legend, header;
  int rule;  // 0: the map must pass
  int col, row;  // the cell the error names (-1: none)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class CheckerCase : public ::testing::TestWithParam<Case> {};

TEST_P(CheckerCase, FindsTheFault) {
  const Case& c = GetParam();
  Built b = Build(c.index, c.grid, c.legend, c.header.empty() ? "theme parallax\n" : c.header);
  ASSERT_TRUE(b.compiled) << c.what;
  if (c.rule == 0) {
    EXPECT_FALSE(mapc::HasErrors(b.diags)) << c.what << "\n" << b.text;
    return;
  }
  bool found = false;
  for (const auto& d : b.diags)
    if (!d.warning && d.rule == c.rule && (c.col < 0 || (d.cellCol == c.col && d.cellRow == c.row))) found = true;
  EXPECT_TRUE(found) << c.what << ": expected rule " << c.rule << " at (" << c.col << ", " << c.row << ")\n" << b.text;
}

const Case kCases[] = {
    {"a plain walk to the exit", 0, Strip({}), "", "", 0, -1, -1},
    {"a two-cell gap is jumped", 0, Strip({"", "", "", "..", "^^"}), "", "", 0, -1, -1},
    {"a three-cell gap is not", 0, Strip({"", "", "", "...", "^^^"}), "", "", 5, 10, 5},
    {"a two-cell step is climbed", 0, Strip({"", "", "####"}), "", "", 0, -1, -1},
    {"a three-cell step is not", 0, Strip({"####", "####", "####"}), "", "", 5, 10, 5},
    {"a pit without damage at its bottom", 0, Strip({"", "", "", "..", ".."}), "", "", 6, 4, 7},
    {"the start floats", 0,
     {"............", "............", "............", "............", ".@..........", "..........E.", "############",
      "############"},
     "", "", 2, 1, 5},
    {"a key before its door", 0, Strip({"", "", "k..K"}), "", "", 0, -1, -1},
    {"a key behind its own door", 0, Strip({"..#.", "..#.", "..Kk"}), "", "", 5, 6, 5},
    {"a diamond the chain reaches", 0, Strip({"", "", "..d."}), "", "", 0, -1, -1},
    {"a diamond out of the chain's reach", 0,
     {"....d.......", "....#.......", "............", "............", "............", ".@........E.", "############",
      "############"},
     "", "", 5, 4, 0},
    {"an exit on a boss map", 3, Strip({}), "", "", 4, 10, 5},
    {"no exit on a map that needs one", 1,
     {"............", "............", "............", "............", "............", ".@..........", "############",
      "############"},
     "", "", 4, -1, -1},
    {"a crusher inside a wall", 0, Strip({"", "", "", "x"}), "  x  wall enemy crusher tile 43\n", "", 7, 4, 6},
    {"a walker in the air", 0, Strip({"", "x"}), "  x  enemy walker\n", "", 7, 4, 4},
    {"a spiked ball with no gate", 0, Strip({"", "", "x"}), "  x  enemy spiked-ball\n", "", 7, 4, 5},
    {"a boss outside a boss map", 0, Strip({"", "", "x"}), "  x  enemy colossus\n", "", 3, 4, 5},
    {"a type byte without an object or item", 0, Strip({"", "", "x"}), "  x  raw 0x05000000\n", "", 3, 4, 5},
    {"an item outside a breakable cell", 0, Strip({"", "", "x"}), "  x  raw 0x01200000\n", "", 3, 4, 5},
    {"a theme that draws nothing", 0, Strip({}), "", "theme 5\n", 1, -1, -1},
    {"a slide crosses two cells where no jump fits", 0,
     {"............", "............", "............", "............", "..##########", ".@........E.",
      "####..######", "####^^######"},
     "", "", 0, -1, -1},
    {"but not three", 0,
     {"............", "............", "............", "............", "..##########", ".@........E.",
      "####...#####", "####^^^#####"},
     "", "", 5, 10, 5},
    // The twins may stand one row higher, where their last form stays in a
    // jump throw's reach; the arm boss's room keeps its floor.
    {"the twins over a floor one row up", 31,
     {"..........#", "..........#", "..........#", "#W......A.#", "#.........#", "#....@....#", "###########",
      "###########"},
     "  A  enemy twin-a\n  W  enemy twin-b\n", "", 0, -1, -1},
    {"the arm boss over a floor one row up", 11,
     {"..........#", "..........#", "..........#", "#.......A.#", "#.........#", "#....@....#", "###########",
      "###########"},
     "  A  enemy arm-boss\n", "", 8, 8, 3},
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string n;
  for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Checker, CheckerCase, ::testing::ValuesIn(kCases), CaseName);

TEST(Checker, DoorBossArenaNeedsEveryWarpDoor) {
  // The warp grid and the floors under it are fixed; gaps between the
  // levels are the designer's and left out here.
  std::vector<std::string> g = {"..6.6.6.6.", "##########", ".6.6.6.6.6", "##########",
                                "..6.6.6.6.", "##########", ".6.6@6.6B6", "##########"};
  const std::string legend = "  6  tile warp-door\n  B  enemy door-boss\n";
  Built good = Build(15, g, legend);
  ASSERT_TRUE(good.compiled);
  for (const auto& d : good.diags) EXPECT_NE(d.rule, 8) << good.text;
  g[2][1] = '.';
  Built bad = Build(15, g, legend);
  bool found = false;
  for (const auto& d : bad.diags) found = found || (d.rule == 8 && d.cellCol == 1 && d.cellRow == 2);
  EXPECT_TRUE(found) << bad.text;
}

TEST(Checker, ErrorsNameTheSourceLineAndColumn) {
  Built b = Build(0, Strip({"", "", "", "...", "^^^"}));
  ASSERT_TRUE(b.compiled);
  // The grid's row 5 is line 24 of the generated source, the cell column 11.
  EXPECT_NE(b.text.find("test.map:24:11: error: cell (10, 5): rule 5:"), std::string::npos) << b.text;
  EXPECT_NE(b.text.find("cell (10, 5): rule 5:"), std::string::npos) << b.text;
}

TEST(Density, CountsFoesAndRepeatedScreens) {
  // Three screens side by side over a solid base: the third screen's walls
  // repeat the first's. Ten rows give two bands of screens, from the top and
  // flush with the bottom.
  std::vector<std::string> g(10, std::string(30, '#'));
  for (int r = 0; r < 6; ++r) g[r] = std::string(30, '.');
  g[2].replace(7, 2, "##");
  g[2].replace(27, 2, "##");
  g[4] = "....W.....G........T.....S...B";
  g[5][1] = '@';
  g[6][14] = '.';
  mapc::MapSource src;
  std::vector<mapc::Diagnostic> diags;
  const std::string legend = "  W  enemy walker\n  G  enemy gate\n  T  enemy turret-up\n"
                             "  S  enemy sinking-block\n  B  enemy colossus\n";
  ASSERT_TRUE(mapc::ParseSource(Source(0, g, legend), &src, &diags));
  mapc::Record rec;
  ASSERT_TRUE(mapc::Compile(src, &rec, &diags));
  // The walker and the turret fight her; the gate, the sinking block and the
  // boss are no foes of the walk.
  EXPECT_EQ(mapc::CountFoes(rec), 2);
  EXPECT_DOUBLE_EQ(mapc::RepeatedScreenShare(rec), 2.0 / 6);
  rec[MAP_HEADER_INTS + 8 * 30 + 25] &= ~CELL_WALL;  // the third screen's base, seen only from the bottom
  EXPECT_DOUBLE_EQ(mapc::RepeatedScreenShare(rec), 1.0 / 6);
  rec[MAP_HEADER_INTS + 2 * 30 + 25] |= CELL_WALL;  // and its top
  EXPECT_DOUBLE_EQ(mapc::RepeatedScreenShare(rec), 0.0);
}

struct TileCase {
  const char* what;
  int col, row, role;
};

TEST(AutoTiling, PicksEachPieceFromItsNeighbours) {
  // A block with a one-row ledge beside it, a floating single block and a
  // floor meeting a wall.
  const std::vector<std::string> g = {"............", "..###..#....", "..###.......", "..###.####..",
                                      "...........#", ".@........E#", "############", "############"};
  Built b = Build(0, g);
  ASSERT_TRUE(b.compiled) << b.text;
  const TileCase cases[] = {
      {"outer top-left", 2, 1, tiles::ROLE_TOP_LEFT},      {"top", 3, 1, tiles::ROLE_TOP},
      {"outer top-right", 4, 1, tiles::ROLE_TOP_RIGHT},    {"left", 2, 2, tiles::ROLE_LEFT},
      {"fill", 3, 2, tiles::ROLE_FILL},                    {"right", 4, 2, tiles::ROLE_RIGHT},
      {"bottom-left", 2, 3, tiles::ROLE_BOTTOM_LEFT},      {"bottom", 3, 3, tiles::ROLE_BOTTOM},
      {"bottom-right", 4, 3, tiles::ROLE_BOTTOM_RIGHT},    {"single", 7, 1, tiles::ROLE_SINGLE},
      {"platform's left end", 6, 3, tiles::ROLE_PLATFORM_LEFT}, {"platform", 7, 3, tiles::ROLE_PLATFORM},
      {"platform's right end", 9, 3, tiles::ROLE_PLATFORM_RIGHT},
      {"floor meeting a wall on its right", 11, 6, tiles::ROLE_INNER_TOP_LEFT},
      {"floor top", 5, 6, tiles::ROLE_TOP},                {"deep fill", 5, 7, tiles::ROLE_FILL},
  };
  for (const TileCase& c : cases) {
    const int32_t v = b.rec[MAP_HEADER_INTS + c.row * 12 + c.col];
    EXPECT_EQ(v & CELL_WALL, CELL_WALL) << c.what;
    EXPECT_EQ(v & CELL_TILE_MASK, tiles::environments[0].tile[c.role]) << c.what;
  }
}

// One cell wide, open on both sides: the cloister's brick columns join into
// one shaft with a capped top and a rounded lower end; a tile set without
// column pieces keeps stacking single blocks.
TEST(AutoTiling, OneWideColumnsTakeColumnPiecesWhereTheTileSetHasThem) {
  const int cloister = tiles::FindEnvironment("cloister"), garden = tiles::FindEnvironment("garden");
  ASSERT_GE(cloister, 0);
  ASSERT_GE(garden, 0);
  struct {
    const char* what;
    int nb, role;
  } cases[] = {
      {"shaft", tiles::NB_N | tiles::NB_S, tiles::ROLE_COLUMN},
      {"shaft beside diagonal walls", tiles::NB_N | tiles::NB_S | tiles::NB_NE | tiles::NB_SW, tiles::ROLE_COLUMN},
      {"top standing on something", tiles::NB_S, tiles::ROLE_COLUMN_TOP},
      {"end hanging from a ceiling", tiles::NB_N, tiles::ROLE_COLUMN_BOTTOM},
      {"a lone block", 0, tiles::ROLE_SINGLE},
  };
  for (const auto& c : cases) {
    const int piece = tiles::environments[cloister].tile[c.role];
    EXPECT_GE(piece, 0) << c.what;
    EXPECT_EQ(tiles::AutoTile(cloister, c.nb), piece) << c.what;
    EXPECT_EQ(tiles::AutoTile(garden, c.nb), tiles::environments[garden].tile[tiles::ROLE_SINGLE]) << c.what;
  }
}

TEST(AutoTiling, EveryEnvironmentHasEveryPieceOrANearOne) {
  for (int e = 0; e < tiles::ENV_COUNT; ++e)
    for (int nb = 0; nb < 256; ++nb) {
      const int t = tiles::AutoTile(e, nb);
      int env = -1, role = -1;
      ASSERT_TRUE(tiles::TileRoleOf(t, &env, &role)) << tiles::environments[e].name << " neighbours " << nb;
      EXPECT_EQ(env, e);
      EXPECT_TRUE(tiles::LooksSolid(t));
    }
  // No piece number is used twice, and none is a tile the game gives a
  // meaning to.
  std::vector<int> seen;
  for (const auto& env : tiles::environments)
    for (int t : env.tile) {
      if (t < 0) continue;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), t), 0) << "tile " << t << " used twice";
      seen.push_back(t);
      EXPECT_FALSE(t == 0 || t == 1 || t == 3 || t == 4 || t == 5 || t == 6 || t == 7 || t == 11 || t == 27 ||
                   t == 28 || (t >= 36 && t <= 39) || t == 43 || (t >= 44 && t <= 53) || (t >= 56 && t <= 63) ||
                   t == 118 || t == 126)
          << "tile " << t << " has a meaning in the game";
    }
}

}  // namespace

namespace {

TEST(Decompiler, AnyRecordSurvivesTextAndBack) {
  // A map as the built-in editor might save it: camera and key counters set,
  // a start off the cell grid, and cells no source would write (bit 23, a
  // type byte without its flag, an unknown kind, a tile past 127, both an
  // object and an item).
  mapc::Record rec(MAP_HEADER_INTS + 12 * 8, 0);
  rec[MF_STYLE] = 3 | (1 << 8) | (5 << 16);
  rec[MF_WIDTH] = 12;
  rec[MF_HEIGHT] = 8;
  rec[MF_START_X] = 77;
  rec[MF_START_Y] = 300;
  rec[MF_CAMERA_X] = 64;
  rec[MF_CAMERA_Y] = 32;
  rec[MF_KEY_COUNT + 2] = 1;
  rec[MF_SHAKE_FRAMES] = 9;
  auto cell = [&](int c, int r) -> int32_t& { return rec[MAP_HEADER_INTS + r * 12 + c]; };
  for (int c = 0; c < 12; ++c) cell(c, 7) = CELL_WALL | 65;
  cell(1, 1) = 0x800000 | 5;
  cell(2, 1) = 0x07000000;
  cell(3, 1) = CELL_ENEMY | (60 << CELL_TYPE_SHIFT);
  cell(4, 1) = CELL_WALL | 200;
  cell(5, 1) = CELL_ENEMY | CELL_ITEM | (2 << CELL_TYPE_SHIFT);
  cell(6, 1) = static_cast<int32_t>(0xFF000000u | CELL_ITEM | CELL_BREAK);
  cell(7, 2) = CELL_TINTED | CELL_FAKE | 113;
  cell(8, 3) = CELL_WALL | (TILE_DOOR_LOCKED + 6);
  cell(9, 3) = TILE_KEY_HIGH + 2;
  const std::string text = mapc::Decompile(rec, 21, nullptr);
  mapc::MapSource src;
  std::vector<mapc::Diagnostic> diags;
  ASSERT_TRUE(mapc::ParseSource(text, &src, &diags)) << text;
  mapc::Record back;
  ASSERT_TRUE(mapc::Compile(src, &back, &diags)) << text;
  EXPECT_EQ(back, rec) << text;
  // ...and the checker says what is wrong with it.
  const auto found = mapc::CheckMap(back, 21, nullptr, -1, true, nullptr);
  int rule1 = 0, rule3 = 0;
  for (const auto& d : found) {
    rule1 += !d.warning && d.rule == 1;
    rule3 += !d.warning && d.rule == 3;
  }
  EXPECT_GE(rule1, 3) << "key counter, shake, style bits";
  EXPECT_GE(rule3, 5) << "bit 23, type byte, kind, tile, object and item";
}

}  // namespace
