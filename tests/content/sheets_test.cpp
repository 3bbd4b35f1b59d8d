// The image sheets the content builder writes into the game folder: they
// must decode through the game's own loader at their exact sizes, keep the
// key colour for transparency only, carry art wherever the game draws, give
// the bitmap fonts every character the game prints, and repeat without
// seams where the game tiles them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/image_store.h"
#include "platform/kit.h"
#include "shell/sprite_rects.h"
#include "shell/sprites.h"
#include "shell/text_table.h"
#include "support/headless_fixture.h"
#include "tileset.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string sheetPath(int sheet) { return std::string(VELMORA_GAME_DIR) + "/" + SheetFileTable[sheet]; }

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// A decoded sheet: 0xAARRGGBB pixels, keyed pixels with alpha 0.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  bool opaque(int x, int y) const { return (px[static_cast<size_t>(y) * w + x] >> 24) != 0; }
  uint32_t rgb(int x, int y) const { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFFu; }
};

class SheetTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    KitSetColourKey(0, 255, 0);
  }

  // Loads a sheet the way the game does: signature restored in memory only.
  bool load(int sheet, Picture& out) {
    std::vector<uint8_t> bytes = readFile(sheetPath(sheet));
    if (bytes.size() < 8) return false;
    std::memcpy(bytes.data(), PNG_SIGNATURE_HEAD, 4);
    int handle = KitLoadImageFromMemory(bytes.data(), static_cast<int>(bytes.size()));
    kit::Image* img = kit::findImage(handle);
    if (!img) return false;
    out.w = img->width;
    out.h = img->height;
    out.px.clear();
    for (int y = 0; y < out.h; ++y) out.px.insert(out.px.end(), img->row(y), img->row(y) + out.w);
    return true;
  }

  const Picture& sheet(int s) {
    auto it = cache.find(s);
    if (it == cache.end()) {
      Picture p;
      load(s, p);
      it = cache.emplace(s, std::move(p)).first;
    }
    return it->second;
  }

  std::map<int, Picture> cache;
};

struct Rect {
  int sheet, x, y, w, h;
};

// Where a sprite id lives, from the game's own tables.
bool findRect(int id, Rect& r) {
  for (int row = 0; row < SMALL_GLYPH_ROWS; ++row)
    for (int col = 0; col < SMALL_GLYPH_COLS; ++col)
      if (SmallGlyphId(row, col) == id) {
        r = {GLYPH_SHEET, SmallGlyphX(row, col), SmallGlyphY(row, col), SMALL_GLYPH_W, SMALL_GLYPH_H};
        return true;
      }
  for (int row = 0; row < BIG_GLYPH_ROWS; ++row)
    for (int col = 0; col < BIG_GLYPH_COLS; ++col)
      if (BigGlyphId(row, col) == id) {
        r = {GLYPH_SHEET, BigGlyphX(row, col), BigGlyphY(row, col), BIG_GLYPH_W, BIG_GLYPH_H};
        return true;
      }
  for (int i = 0; i < SPRITE_RECT_READ_LIMIT && SpriteRectTable[i].sheet >= 0; ++i)
    if (SpriteRectTable[i].id == id) {
      const SpriteRect& s = SpriteRectTable[i];
      r = {s.sheet, s.x, s.y, s.width, s.height};
      return true;
    }
  if (id >= TILE_FIRST_ID && id < TILE_FIRST_ID + 2 * TILES_PER_SHEET) {
    int t = id - TILE_FIRST_ID, s = t / TILES_PER_SHEET, cell = t % TILES_PER_SHEET;
    r = {s == 0 ? TILE_SHEET_FIRST : TILE_SHEET_SECOND, TileX(cell / TILE_GRID, cell % TILE_GRID),
         TileY(cell / TILE_GRID, cell % TILE_GRID), TILE_SIZE, TILE_SIZE};
    return true;
  }
  return false;
}

TEST_F(SheetTest, EverySheetIsAFilledPngOfItsExactSizeWithoutAlphaOrDangerPixels) {
  for (int i = 0; i < SHEET_LOAD_COUNT; ++i) {
    const int s = SheetLoadOrder[i];
    SCOPED_TRACE(SheetFileTable[s]);
    std::vector<uint8_t> bytes = readFile(sheetPath(s));
    ASSERT_GT(bytes.size(), 33u) << "missing or empty";
    EXPECT_EQ(0, std::memcmp(bytes.data(), SHEET_FILLER, 4)) << "the filler must replace the signature";
    static const uint8_t rest[4] = {0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_EQ(0, std::memcmp(bytes.data() + 4, rest, 4)) << "bytes 4..7 stay PNG";
    // Walk the chunks: 8-bit palette or RGB, never a tRNS chunk.
    ASSERT_EQ(0, std::memcmp(bytes.data() + 12, "IHDR", 4));
    const uint8_t depth = bytes[24], type = bytes[25];
    EXPECT_EQ(8, depth);
    EXPECT_TRUE(type == 2 || type == 3) << "colour type " << int{type};
    for (size_t at = 8; at + 12 <= bytes.size();) {
      uint32_t len = be32(&bytes[at]);
      EXPECT_NE(0, std::memcmp(&bytes[at + 4], "tRNS", 4));
      at += 12 + static_cast<size_t>(len);
    }
    Picture p;
    ASSERT_TRUE(load(s, p)) << "the game's loader rejects it";
    EXPECT_EQ(SheetSizeTable[s].width, p.w);
    EXPECT_EQ(SheetSizeTable[s].height, p.h);
    int danger = 0;
    for (uint32_t v : p.px) {
      if ((v >> 24) == 0) continue;
      uint32_t r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
      if (r < 8 && g >= 252 && b < 8) ++danger;
    }
    EXPECT_EQ(0, danger) << "opaque pixels that turn into the key in 16-bit mode";
  }
}

double opaqueShare(const Picture& p, const Rect& r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += p.opaque(x, y) ? 1 : 0;
  return static_cast<double>(n) / (r.w * r.h);
}

struct Family {
  const char* name;
  std::vector<int> ids;
  double minShare;
};

std::vector<int> range(int a, int b) {
  std::vector<int> v;
  for (int i = a; i <= b; ++i) v.push_back(i);
  return v;
}

TEST_F(SheetTest, EveryDrawnSpriteHasArt) {
  std::vector<int> tilesUsed = range(TILE_FIRST_ID + 1, TILE_FIRST_ID + 127);
  tilesUsed.erase(std::remove_if(tilesUsed.begin(), tilesUsed.end(),
                                 [](int id) { return id == TILE_FIRST_ID + 118 || id == TILE_FIRST_ID + 126; }),
                  tilesUsed.end());
  const std::vector<Family> families = {
      {"opaque pictures", {16, 50, 1810, 1806, 1807, 1808, 1809, 25}, 1.0},
      {"small glyphs", range(176, 223), 0.02},
      {"big glyphs", range(224, 251), 0.10},
      {"heroine", {256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 272, 273, 274, 280, 281, 288, 289, 290,
                   291, 292, 293, 294, 295, 296},
       0.15},
      {"items and keys", {39, 40, 42, 43, 44, 46, 32, 33, 34, 35, 36, 37, 38}, 0.20},
      {"hud", {1, 2, 3, 5, 6, 7, 9, 10, 45, 47, 51, 52}, 0.10},
      {"sparks (first frames)", {64, 65, 66, 72, 73, 74, 80, 81, 82}, 0.08},
      {"sparks (faint frames)", {71, 79, 87}, 0.001},
      {"effects", {8, 14, 15, 17, 18, 19, 20, 21, 22, 23, 30, 41, 512, 513, 514}, 0.01},
      {"enemies", {768, 769, 772, 776, 777, 778, 779, 780, 781, 782, 785, 786, 788, 790, 791, 792, 793, 794, 795,
                   796, 1056, 1058, 1059, 1062, 1063, 1070, 1072, 1084, 1085},
       0.08},
      {"bosses", {1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1036, 1037, 1038, 1041, 1046, 1050,
                  1053, 1054, 1055, 1064, 1067, 1068, 1069, 1073, 1078, 1081, 1082, 1086},
       0.08},
      {"lettering", {53, 54, 58, 59, 63, 1797, 1799, 1801, 1805, 1811, 1812, 1818, 1819, 1820, 1821, 1796, 26, 27,
                     28, 29},
       0.03},
      {"background rows", {1792, 1793, 1794, 1795}, 0.2},
      {"tiles", tilesUsed, 0.01},
  };
  for (const Family& f : families)
    for (int id : f.ids) {
      Rect r;
      ASSERT_TRUE(findRect(id, r)) << id;
      const double share = opaqueShare(sheet(r.sheet), r);
      EXPECT_GE(share, f.minShare) << f.name << ": sprite " << id;
    }
}

// Lowest opaque row of a picture, -1 if empty.
int lowestRow(const Picture& p, const Rect& r) {
  for (int y = r.y + r.h - 1; y >= r.y; --y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (p.opaque(x, y)) return y - r.y;
  return -1;
}

TEST_F(SheetTest, FeetRestOnTheRowsTheGameDrawsThemAt) {
  struct Feet {
    int id, row;
  };
  // The heroine's soles rest exactly on the row above the floor: a row
  // higher and she floats, a row lower and she sinks into it.
  const Feet heroine[] = {
      {256, 78}, {257, 78}, {258, 78}, {259, 78}, {260, 78}, {261, 78}, {262, 78}, {263, 78}, {264, 78},
      {265, 78}, {281, 78}, {288, 78}, {289, 78}, {290, 78}, {294, 78}, {266, 62}, {295, 62}, {296, 62}, {280, 46},
  };
  for (const Feet& f : heroine) {
    Rect r;
    ASSERT_TRUE(findRect(f.id, r));
    EXPECT_EQ(f.row, lowestRow(sheet(r.sheet), r)) << "sprite " << f.id;
  }
  const Feet others[] = {
      {782, 94}, {783, 94}, {784, 94}, {785, 94}, {1073, 79}, {1075, 79}, {1078, 79}, {1038, 110},
      {1039, 110}, {1040, 110}, {1041, 110}, {1050, 110}, {1086, 111}, {39, 30}, {40, 30}, {42, 30}, {43, 30},
      {46, 30}, {44, 62},
  };
  for (const Feet& f : others) {
    Rect r;
    ASSERT_TRUE(findRect(f.id, r));
    EXPECT_NEAR(f.row, lowestRow(sheet(r.sheet), r), 1) << "sprite " << f.id;
  }
}

// The colours of content/palettes/families.pal, by palette name.
std::map<std::string, std::set<uint32_t>> familyColours() {
  std::map<std::string, std::set<uint32_t>> out;
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/content/palettes/families.pal");
  std::string line, current;
  while (std::getline(in, line)) {
    std::istringstream ss(line);
    std::string a, b;
    ss >> a >> b;
    if (a.empty() || a[0] == '#') continue;  // blank or a comment
    if (a == "palette") current = b;
    else if (a.size() == 1 && b.size() == 7 && b[0] == '#' && !current.empty())
      out[current].insert(static_cast<uint32_t>(std::stoul(b.substr(1), nullptr, 16)));
  }
  return out;
}

// Characters, creatures and machines are drawn only in their family's
// colours, so shading falls into the shared ramps across the whole cast.
TEST_F(SheetTest, TheCastKeepsToItsFamilysColours) {
  const auto families = familyColours();
  const std::vector<std::pair<std::string, std::vector<int>>> cast = {
      {"people", {256, 259, 266, 272, 280, 290, 296, 1038, 1046, 1073, 1081, 782, 790}},
      {"creatures", {769, 793, 794, 1033, 1036, 1070, 1072, 1084, 1085}},
      {"machines", {768, 789, 792, 1024, 1025, 1028, 1030, 1032, 1055, 1064, 512}},
      {"stone", {796, 1068, 1086}},
  };
  for (const auto& [family, ids] : cast) {
    ASSERT_TRUE(families.count(family)) << "no palette " << family;
    const std::set<uint32_t>& allowed = families.at(family);
    for (int id : ids) {
      Rect r;
      ASSERT_TRUE(findRect(id, r));
      const Picture& p = sheet(r.sheet);
      int strays = 0;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) strays += p.opaque(x, y) && !allowed.count(p.rgb(x, y)) ? 1 : 0;
      EXPECT_EQ(0, strays) << "sprite " << id << " has colours outside the " << family << " palette";
    }
  }
}

// The shock-wave beam is drawn in additive copies: it must fade to black at
// its sides and its ends, brightest along its centre line, or the copies
// pile up into a box.
TEST_F(SheetTest, TheShockBeamFadesOutAtItsSidesAndEnds) {
  Rect r;
  ASSERT_TRUE(findRect(1029, r));
  const Picture& p = sheet(r.sheet);
  auto level = [&](int x, int y) {
    const uint32_t v = p.rgb(r.x + x, r.y + y);
    return static_cast<int>(std::max({(v >> 16) & 255, (v >> 8) & 255, v & 255}));
  };
  int centre = 0;
  for (int y = 0; y < r.h; ++y) centre = std::max(centre, level(r.w / 2, y));
  EXPECT_GE(centre, 200);
  for (int x = 0; x < r.w; ++x) {
    EXPECT_LE(level(x, 0), 8) << "top edge at " << x;
    EXPECT_LE(level(x, r.h - 1), 8) << "bottom edge at " << x;
  }
  for (int y = 0; y < r.h; ++y) {
    EXPECT_LE(level(0, y), 8) << "left end at " << y;
    EXPECT_LE(level(r.w - 1, y), 8) << "right end at " << y;
    EXPECT_LE(level(8, y), centre / 4) << "the left end starts bright at " << y;
  }
}

// Pieces the enemy drawing puts together at fixed offsets must meet there.
TEST_F(SheetTest, PartsMeetWhereTheEnemyDrawingPutsThem) {
  auto opaqueAt = [&](int id, int x, int y) {
    Rect r;
    EXPECT_TRUE(findRect(id, r));
    return sheet(r.sheet).opaque(r.x + x, r.y + y);
  };
  // Arm boss: the head (x+8, y-118; mirrored x-18) is drawn before the
  // resting arm (x-19, y-163), inside the arm's picture at columns 27..43
  // (20..36 mirrored), rows 45..68: the arm must leave that window clear.
  for (int id : {1030, 1031}) {
    for (int y = 47; y < 68; ++y)
      for (int x = 20; x <= 43; ++x) ASSERT_FALSE(opaqueAt(id, x, y)) << "arm " << id << " hides the head at " << x << "," << y;
    Rect r;
    ASSERT_TRUE(findRect(id, r));
    EXPECT_NEAR(lowestRow(sheet(r.sheet), r), 67, 2) << "the arm rests on the body and lands on its lowest row";
  }
  // The body (x-64, y-101) reaches up to meet the arm (columns 45..109) and
  // the head (columns 72..88, or 65..81 mirrored) by row 7.
  for (int x : {50, 66, 72, 80, 88, 104}) {
    bool met = false;
    for (int y = 0; y <= 7; ++y) met = met || opaqueAt(1032, x, y);
    EXPECT_TRUE(met) << "the arm boss's body is open under column " << x;
  }
  // Each head frame reaches down to the body's top (its bottom at body row 7).
  for (int id = 1064; id <= 1067; ++id) {
    Rect r;
    ASSERT_TRUE(findRect(id, r));
    EXPECT_GE(lowestRow(sheet(r.sheet), r), 20) << "head " << id << " floats above the body";
  }
  // The firing walker's shots leave at (x - 16, y - 16): the muzzle at (16, 32).
  EXPECT_TRUE(opaqueAt(791, 17, 32));
  EXPECT_FALSE(opaqueAt(791, 12, 32)) << "the gun reaches past the point its shots leave from";
}

bool asciiOnly(const char* s) {
  for (; *s; ++s)
    if (static_cast<unsigned char>(*s) >= 0x80) return false;
  return true;
}

// Ink columns of a glyph cell: [first, last], or {-1, -1} when empty.
std::pair<int, int> inkColumns(const Picture& p, const Rect& r) {
  int first = -1, last = -1;
  for (int x = r.x; x < r.x + r.w; ++x)
    for (int y = r.y; y < r.y + r.h; ++y)
      if (p.opaque(x, y)) {
        if (first < 0) first = x - r.x;
        last = x - r.x;
        break;
      }
  return {first, last};
}

TEST_F(SheetTest, BitmapFontsCoverEveryPrintedCharacterWithinThePenAdvance) {
  std::vector<std::string> small, big;
  for (int i = 0; i < TEXT_COUNT; ++i)
    if (TextTable[i] && *TextTable[i] && asciiOnly(TextTable[i])) small.push_back(TextTable[i]);
  // Literals the screens print besides the table, and every digit.
  for (const char* s : {"VER107", "PAUSE", "CONTINUE GAME", "CONFIG", "GAME CONFIG", "NO ENTRY", "RANK", "NIKUGETS",
                        "GAME OVER", "TIME UP", "PLAY", "QUALIFY TIME", "RECORD TIME", "REPLAY TIME", "NO RECORDS",
                        "AREA 4BOSS", "AREA 5DEPTH", "??????????", "SAVE", "WALL", "DAMAGE", "FAKE", "ENEMY", "ITEM",
                        "BREAK", "0123456789:?"})
    small.push_back(s);
  for (const char* s : {"START GAME", "TIME ATTACK", "GAME RESULT", "CONFIG", "QUIT GAME", "TIME ATTACK MODE", "YES",
                        "NO", "ESDCBA", "SS", "LIFE UP", "LIFE EXTEND", "TIME EXTEND", "CHECK POINT", "POISON",
                        "AREA COMPLETED", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"})
    big.push_back(s);
  big.push_back(TextTable[TXT_AREA_COMPLETED]);

  const Picture& p = sheet(GLYPH_SHEET);
  for (const std::string& s : small)
    for (char ch : s) {
      if (ch == ' ') continue;
      ASSERT_TRUE(ch >= 0x30 && ch <= 0x5F) << "'" << ch << "' in \"" << s << "\" has no small glyph";
      Rect r;
      ASSERT_TRUE(findRect(SPR_SMALL_FONT + ch, r));
      auto [first, last] = inkColumns(p, r);
      EXPECT_GE(first, 0) << "small '" << ch << "' is empty";
      EXPECT_LE(last, 11) << "small '" << ch << "' spills past its 12-px advance";
    }
  for (const std::string& s : big)
    for (char ch : s) {
      if (ch == ' ') continue;
      ASSERT_TRUE(ch >= 0x41 && ch <= 0x5C) << "'" << ch << "' in \"" << s << "\" has no big glyph";
      Rect r;
      ASSERT_TRUE(findRect(SPR_BIG_FONT + ch, r));
      auto [first, last] = inkColumns(p, r);
      EXPECT_GE(first, 2) << "big '" << ch << "' is empty or starts left of its ink box";
      EXPECT_LE(last, 21) << "big '" << ch << "' spills past its ink box";
    }
  // The delete and end cells of the name entry.
  for (int code : {0x5B, 0x5C}) {
    Rect r;
    ASSERT_TRUE(findRect(SPR_BIG_FONT + code, r));
    EXPECT_GT(opaqueShare(p, r), 0.03) << "big cell " << code;
  }
}

// Difference across the wrap seam against the typical difference between
// neighbouring columns (or rows) inside the picture.
int channelDiff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) d += std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255));
  return d;
}

double columnDiff(const Picture& p, const Rect& r, int xa, int xb) {
  double sum = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    bool oa = p.opaque(r.x + xa, y), ob = p.opaque(r.x + xb, y);
    sum += (oa != ob) ? 765 : (oa ? channelDiff(p.rgb(r.x + xa, y), p.rgb(r.x + xb, y)) : 0);
  }
  return sum / r.h;
}

double rowDiff(const Picture& p, const Rect& r, int ya, int yb) {
  double sum = 0;
  for (int x = r.x; x < r.x + r.w; ++x) {
    bool oa = p.opaque(x, r.y + ya), ob = p.opaque(x, r.y + yb);
    sum += (oa != ob) ? 765 : (oa ? channelDiff(p.rgb(x, r.y + ya), p.rgb(x, r.y + yb)) : 0);
  }
  return sum / r.w;
}

TEST_F(SheetTest, RepeatedRowsAndFillTilesJoinWithoutSeams) {
  struct Repeat {
    int id;
    bool across, down;
  };
  std::vector<Repeat> repeats = {{1792, true, false}, {1793, true, true}, {1794, true, false}, {1795, true, false}};
  // Every environment's pieces join their neighbours: fills and background
  // walls both ways, surfaces across, faces down.
  for (const tiles::Environment& env : tiles::environments) {
    const std::pair<int, Repeat> pieces[] = {
        {tiles::ROLE_FILL, {0, true, true}},  {tiles::ROLE_BACKGROUND, {0, true, true}},
        {tiles::ROLE_TOP, {0, true, false}},  {tiles::ROLE_BOTTOM, {0, true, false}},
        {tiles::ROLE_PLATFORM, {0, true, false}}, {tiles::ROLE_LEFT, {0, false, true}},
        {tiles::ROLE_RIGHT, {0, false, true}},
    };
    for (auto [role, rep] : pieces)
      if (env.tile[role] >= 0) repeats.push_back({TILE_FIRST_ID + env.tile[role], rep.across, rep.down});
  }
  for (int t : {110, 113}) repeats.push_back({TILE_FIRST_ID + t, true, true});  // lava and water bodies
  for (const Repeat& rep : repeats) {
    Rect r;
    ASSERT_TRUE(findRect(rep.id, r));
    const Picture& p = sheet(r.sheet);
    if (rep.across) {
      double inside = 0;
      for (int x = 0; x + 1 < r.w; ++x) inside = std::max(inside, columnDiff(p, r, x, x + 1));
      EXPECT_LE(columnDiff(p, r, r.w - 1, 0), inside + 8) << "sprite " << rep.id << " left/right seam";
    }
    if (rep.down) {
      double inside = 0;
      for (int y = 0; y + 1 < r.h; ++y) inside = std::max(inside, rowDiff(p, r, y, y + 1));
      EXPECT_LE(rowDiff(p, r, r.h - 1, 0), inside + 8) << "sprite " << rep.id << " top/bottom seam";
    }
  }
}

// The builder gives byte-identical sheets from the same sources.
TEST(ContentBuilder, RebuildsTheSameBytes) {
  namespace fs = std::filesystem;
  fs::path tool = fs::path(VELMORA_GAME_DIR).parent_path() / "tools" / "contentgen" / "contentgen";
  if (!fs::exists(tool)) GTEST_SKIP() << "contentgen not built in this tree";
  fs::path out = fs::temp_directory_path() / ("velmora-content-" + std::to_string(::getpid()));
  fs::remove_all(out);
  std::string cmd = tool.string() + " --content " + std::string(VELMORA_SOURCE_DIR) + "/content --out " +
                    out.string() + " > /dev/null";
  ASSERT_EQ(0, std::system(cmd.c_str()));
  for (int i = 0; i < SHEET_LOAD_COUNT; ++i) {
    const int s = SheetLoadOrder[i];
    EXPECT_EQ(readFile(sheetPath(s)), readFile((out / SheetFileTable[s]).string())) << SheetFileTable[s];
  }
  fs::remove_all(out);
}

}  // namespace
