// Stage drawing: the numbers it takes from the generator on drawn and
// skipped frames, where the wrapped tile layer puts the cells (seen through
// the torch sparks it spawns), and golden pictures of a small map on every
// theme.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "map/stage.h"
#include "map/test_maps.h"
#include "platform/image_store.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/save.h"
#include "shell/sprites.h"
#include "support/golden.h"
#include "support/pictures.h"

using testmaps::Cell;
using testmaps::DrawsMadeBy;
using testmaps::MakeMap;

namespace {

class StageTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    testmaps::ResetTables();
    for (int& h : SpriteTable) h = 0;
    SetSkipped(false);
  }
  void TearDown() override {
    SetSkipped(false);
    for (int& h : SpriteTable) h = 0;
    HeadlessTest::TearDown();
  }

  static void SetSkipped(bool skipped) {
    saveRecord[SLOT_FRAME_RATE] = skipped ? 1 : 0;
    FramePacing.skipParity = skipped ? 1 : 0;
  }

  // The animation clock of the stage is the player's age.
  static void MakePlayer(int age) {
    playerSlot = ObjAlloc();
    ObjectTable[OC_KIND][playerSlot] = OBJ_PLAYER;
    ObjectTable[OC_AGE][playerSlot] = age;
  }
};

// --- random draws ------------------------------------------------------------

struct DrawCase {
  const char* what;
  bool skipped;
  int theme;
  bool shake;
  int torches;  // visible torches in the top row
  int age;
  int overview;
  int draws;
};

TEST_F(StageTest, RandomDrawsPerCall) {
  const DrawCase cases[] = {
      {"plain", false, 0, false, 0, 5, 0, 0},
      {"shake", false, 0, true, 0, 5, 0, 2},
      {"torches: flicker, spread, spark rotation", false, 5, true, 2, 5, 0, 2 + 2 * 3},
      {"theme 1 drift on age 0 mod 56", false, 1, false, 0, 112, 0, 2 + 4},
      {"theme 1 quiet frame", false, 1, false, 0, 113, 0, 0},
      {"theme 1 embers on age 1 mod 64", false, 1, false, 2, 65, 0, 2 * (3 + 4)},
      {"embers only on theme 1", false, 0, false, 2, 65, 0, 2 * 3},
      {"theme 9", false, 9, false, 0, 5, 0, 2 * (2 + 4) + 41 * 4},
      {"theme 9 with shake", false, 9, true, 0, 5, 0, 2 + 2 * (2 + 4) + 41 * 4},
      {"overview: no torch work", false, 5, true, 2, 5, 1, 2},
      {"skipped, no shake", true, 9, false, 0, 5, 0, 0},
      {"skipped, shake and two torches", true, 9, true, 2, 112, 0, 2 + 2 * (1 + 1)},
      {"skipped ignores the overview", true, 1, false, 2, 65, 1, 2 * (1 + 1)},
  };
  for (const DrawCase& c : cases) {
    testmaps::ResetTables();
    MakeMap(30, 20, c.theme << 8);
    liveMap[MF_CAMERA_X] = 128;
    liveMap[MF_CAMERA_Y] = 64;
    liveMap[MF_SHAKE_FRAMES] = c.shake ? 3 : 0;
    // Torches in row 2, two columns apart; one more far off the screen.
    for (int i = 0; i < c.torches; ++i) Cell(4 + 2 * i, 2) = TILE_TORCH;
    Cell(28, 18) = TILE_TORCH;
    MakePlayer(c.age);
    SetSkipped(c.skipped);
    EXPECT_EQ(DrawsMadeBy([&] { StageDraw(c.overview); }), c.draws) << c.what;
    EXPECT_EQ(liveMap[MF_CAMERA_X], 128) << "the shake moves only a copy";
  }
}

TEST_F(StageTest, SkippedFramesSpawnOneSparkPerVisibleTorchAndDrawNothing) {
  MakeMap(30, 20, THEME_CYCLING << 8);
  Cell(1, 1) = TILE_TORCH;
  Cell(3, 4) = TILE_TORCH | CELL_TINTED;
  MakePlayer(65);
  KitDrawRect(0, 0, 640, 480, KitMakeColour(10, 20, 30), 1);
  SetSkipped(true);
  StageDraw(0);
  EXPECT_EQ(testmaps::CountEffects(FX_SPARK), 2);
  EXPECT_EQ(testmaps::CountEffects(FX_DRIFT), 0) << "no theme work";
  KitPresent();
  for (uint32_t p : host->lastFrame()) ASSERT_EQ(p & 0xFFFFFF, 0x0A141Eu);
}

// --- where the tile layer puts the cells ----------------------------------

struct PlaceCase {
  const char* what;
  int width, height;
  int camX, camY;
  int col, row;   // the torch
  int px, py;     // where it shows on the screen
  bool visible;
};

TEST_F(StageTest, TilePositionsThroughTheCamera) {
  const PlaceCase cases[] = {
      {"origin", 20, 10, 0, 0, 3, 2, 192, 128, true},
      {"scrolled", 20, 10, 100, 70, 3, 2, 92, 58, true},
      {"right end: wrapped column 0 at x 640 is culled", 20, 10, 640, 0, 0, 0, 0, 0, false},
      {"three pixels further it shows at the edge", 20, 10, 643, 0, 0, 0, 637, 0, true},
      {"past the map's right end: column 0 again", 20, 10, 700, 0, 0, 3, 580, 192, true},
      {"9 wide: map starts at x 64", 9, 20, -64, 0, 0, 1, 64, 64, true},
      {"9 wide: last column wrapped to x 0", 9, 20, -64, 0, 8, 1, 0, 64, true},
      {"7 high: map starts at y 32", 20, 7, 0, -32, 2, 0, 128, 32, true},
      {"camera far left of the map", 9, 20, -100, 0, 8, 0, 36, 0, true},
      {"camera far left and above", 9, 7, -200, -150, 6, 5, 8, 22, true},
      {"off the screen", 30, 20, 0, 0, 20, 3, 0, 0, false},
  };
  for (const PlaceCase& c : cases) {
    testmaps::ResetTables();
    MakeMap(c.width, c.height);
    liveMap[MF_CAMERA_X] = c.camX;
    liveMap[MF_CAMERA_Y] = c.camY;
    Cell(c.col, c.row) = TILE_TORCH;
    SetSkipped(true);
    KitSeedRandom(123);
    const int spread = KitRandom(4) - 2;
    KitSeedRandom(123);
    StageDraw(0);
    const int sparks = testmaps::CountEffects(FX_SPARK);
    if (!c.visible) {
      EXPECT_EQ(sparks, 0) << c.what;
      continue;
    }
    ASSERT_EQ(sparks, 1) << c.what;
    EXPECT_EQ(EffectPool[EC_X][FX_FIRST_SLOT] - c.camX - 32 - spread, c.px) << c.what;
    EXPECT_EQ(EffectPool[EC_Y][FX_FIRST_SLOT] - c.camY - 28, c.py) << c.what;
    EXPECT_EQ(EffectPool[EC_ANGLE][FX_FIRST_SLOT], 768);
    EXPECT_EQ(EffectPool[EC_SPEED][FX_FIRST_SLOT], 512);
    EXPECT_EQ(EffectPool[EC_GRAPHIC][FX_FIRST_SLOT], 0x8040);
    EXPECT_EQ(EffectPool[EC_SCALE][FX_FIRST_SLOT], 50);
  }
}

TEST_F(StageTest, TorchesAreVisitedRowByRowOnTheScreen) {
  MakeMap(20, 10);
  Cell(9, 1) = TILE_TORCH;
  Cell(2, 3) = TILE_TORCH;
  Cell(5, 1) = TILE_TORCH;
  for (bool skipped : {true, false}) {
    testmaps::ResetTables();
    SetSkipped(skipped);
    StageDraw(0);
    ASSERT_EQ(testmaps::CountEffects(FX_SPARK), 3);
    const int wantX[] = {5 * 64, 9 * 64, 2 * 64};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(EffectPool[EC_X][FX_FIRST_SLOT + i], wantX[i] + 32, 2) << i;
    }
  }
}

TEST_F(StageTest, DamagedSizesDrawWithoutReadingOutsideTheRecord) {
  // The largest map, scrolled to its end, with a tinted last cell: its
  // record neighbour would lie beyond the record.
  MakeMap(16, 511);
  for (int i = MAP_RECORD_INTS - 40; i < MAP_RECORD_INTS; ++i) liveMap[i] = CELL_TINTED | 2;
  liveMap[MF_CAMERA_X] = 16 * 64 - 640;
  liveMap[MF_CAMERA_Y] = 511 * 64 - 480;
  StageDraw(0);
  // Sizes set by hand beyond the record, and a tile beyond the sprite table.
  MakeMap(4, 4);
  Cell(1, 1) = 0xFFFF;
  liveMap[MF_WIDTH] = 3000;
  liveMap[MF_HEIGHT] = 3000;
  liveMap[MF_CAMERA_X] = -0x7FFFFFFF;
  liveMap[MF_CAMERA_Y] = 0x7FFFFFFF;
  StageDraw(0);
  StageDraw(1);
  SetSkipped(true);
  StageDraw(0);
  MakeMap(-5, 0);
  StageDraw(0);
}

// --- golden pictures ---------------------------------------------------------

using testpictures::MakePicture;
using testpictures::Rgb;

// Small made-up pictures for every sprite the stage draws, each with a
// shape that shows its position and orientation.
void MakeStageSprites() {
  SpriteTable[1792] = MakePicture(128, 64, [](int x, int y) { return Rgb(40 + x, 90, y < 8 ? 250 : 120); });
  SpriteTable[1793] = MakePicture(128, 256, [](int x, int y) { return ((x / 32 + y / 32) % 2) ? Rgb(60, 70, 90) : Rgb(90, 60, 70); });
  SpriteTable[1794] = MakePicture(256, 120, [](int x, int y) { return y < 20 ? 0u : Rgb(x, 200 - y, 100); });
  SpriteTable[1795] = MakePicture(128, 480, [](int x, int y) { return Rgb(200, x, y / 2); });
  SpriteTable[1796] = MakePicture(64, 64, [](int x, int y) {
    const int dx = x - 32, dy = y - 32;
    return dx * dx + dy * dy < 900 && (dx > 0 || dy > 0) ? Rgb(250, 250, 200) : 0u;
  });
  SpriteTable[1806] = MakePicture(800, 480, [](int x, int y) { return Rgb(x / 4, y / 2, 150); });
  SpriteTable[1807] = MakePicture(800, 700, [](int x, int y) { return Rgb(150, x / 4, y / 3); });
  SpriteTable[1808] = MakePicture(800, 480, [](int x, int y) { return Rgb(y / 2, 150, x / 4); });
  SpriteTable[1809] = MakePicture(900, 480, [](int x, int y) { return Rgb((x + y) / 6, 220, 90); });
  SpriteTable[25] = MakePicture(640, 128, [](int x, int y) { return Rgb(x / 5, y, 60); });
  for (int i = 0; i < 8; ++i) {
    SpriteTable[64 + i] = MakePicture(8, 8, [i](int x, int y) { return (x == 3 || y == 3 + i % 2) ? Rgb(255, 30 * i, 90) : 0u; });
  }
  SpriteTable[1564] = MakePicture(64, 64, [](int x, int y) { return (y > 20 && x > 20 && x < 44) ? Rgb(255, 150 + y, 40) : 0u; });
  // Tiles: 1 torch holder, 2 and 3 wall stones with see-through corners.
  SpriteTable[1537] = MakePicture(64, 64, [](int x, int y) { return (x > 28 && x < 36 && y > 30) ? Rgb(120, 80, 40) : 0u; });
  SpriteTable[1538] = MakePicture(64, 64, [](int x, int y) {
    if (x + y < 10) return 0u;
    return (x % 32 == 0 || y % 16 == 0) ? Rgb(40, 40, 40) : Rgb(150, 140, 120);
  });
  SpriteTable[1539] = MakePicture(64, 64, [](int x, int y) { return x > y ? Rgb(30, 160, 60) : 0u; });
}

// The dark variant of theme 0 starts at camera y 400; the subtractive
// overlay of themes 2 and 4 only below 400. Probed at one pixel that the far
// layer (themes 2, 4) and the overlay both cover.
TEST_F(StageTest, DarkVariantAndOverlayThresholds) {
  SpriteTable[1807] = MakePicture(800, 700, [](int, int) { return Rgb(200, 200, 200); });
  SpriteTable[25] = MakePicture(640, 128, [](int, int) { return Rgb(100, 60, 20); });
  const uint32_t under = 0x461E5Au;  // (70, 30, 90): what the screen held
  struct Case {
    int theme, camY;
    uint32_t want;
  } const cases[] = {
      {THEME_PARALLAX, 399, under},       // no sprites of the light variant exist
      {THEME_PARALLAX, 400, 0x000000u},   // the dark variant's black box
      {THEME_DARK_SCROLL, 400, 0xC8C8C8u},
      {THEME_DARK_SCROLL, 401, 0x648CB4u},
      {THEME_DARK_FIXED, 400, 0xC8C8C8u},
      {THEME_DARK_FIXED, 401, 0x648CB4u},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    MakeMap(20, 20, c.theme << 8);
    liveMap[MF_CAMERA_Y] = c.camY;
    SetBlend(BLEND_NONE, 255);
    ResetTint();
    KitDrawRect(0, 0, 640, 480, KitMakeColour(70, 30, 90), 1);
    StageDraw(0);
    KitPresent();
    EXPECT_EQ(host->lastFrame()[250 * 640 + 10] & 0xFFFFFF, c.want) << "theme " << c.theme << " y " << c.camY;
  }
}

// The fixture map: 24 x 14 cells with a floor, walls, torches, a run of
// tinted cells (the middle ones turn bluish), a lone tinted torch, tinted
// cells across a row end and a tile beyond the sprite table.
void MakeFixtureMap(int theme) {
  MakeMap(24, 14, (theme << 8) | 3);
  for (int col = 0; col < 24; ++col) {
    Cell(col, 7) = CELL_WALL | 2;
    Cell(col, 13) = CELL_WALL | 2;
  }
  for (int row = 0; row < 14; ++row) Cell(0, row) = CELL_WALL | 2;
  Cell(5, 6) = CELL_WALL | 3;
  Cell(6, 6) = CELL_WALL | 3;
  Cell(3, 4) = TILE_TORCH;
  Cell(5, 3) = TILE_TORCH | CELL_TINTED;
  for (int col = 7; col < 11; ++col) Cell(col, 5) = CELL_TINTED | (col == 9 ? TILE_TORCH : 3);
  Cell(22, 4) = CELL_TINTED | 3;
  Cell(23, 4) = CELL_TINTED | 3;
  Cell(0, 5) = CELL_TINTED | CELL_WALL | 2;
  Cell(8, 2) = 600;  // beyond the sprite table: nothing
}

struct GoldenCase {
  const char* name;
  int theme;
  int camX, camY;
  int overview;
};

class StageGolden : public StageTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(StageGolden, MatchesThePicture) {
  const GoldenCase& c = GetParam();
  MakeStageSprites();
  MakeFixtureMap(c.theme);
  liveMap[MF_CAMERA_X] = c.camX;
  liveMap[MF_CAMERA_Y] = c.camY;
  MakePlayer(77);
  // A known screen underneath and known kit state.
  SetBlend(BLEND_ALPHA, 1);
  SetBlend(BLEND_NONE, 255);
  ResetTint();
  KitDrawRect(0, 0, 640, 480, KitMakeColour(70, 20, 90), 1);
  KitSeedRandom(37564);
  StageDraw(c.overview);
  KitPresent();
  const std::vector<uint32_t>& frame = host->lastFrame();
  EXPECT_TRUE(golden::Matches(frame, golden::Path("map", std::string("stage_") + c.name)));
}

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Themes, StageGolden,
    ::testing::Values(GoldenCase{"parallax", THEME_PARALLAX, 40, 100, 0},
                      GoldenCase{"parallax_low", THEME_PARALLAX, 200, 420, 0},
                      GoldenCase{"tiled", THEME_TILED, 40, 100, 0},
                      GoldenCase{"dark_scroll", THEME_DARK_SCROLL, 300, 416, 0},
                      GoldenCase{"tinted", THEME_TINTED, 40, 100, 0},
                      GoldenCase{"dark_fixed", THEME_DARK_FIXED, 40, 100, 0},
                      GoldenCase{"none", 5, 40, 100, 0},
                      GoldenCase{"bands", THEME_BANDS, 900, 100, 0},
                      GoldenCase{"cycling", THEME_CYCLING, 40, 100, 0},
                      GoldenCase{"overview", THEME_PARALLAX, 640, 0, 1}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
