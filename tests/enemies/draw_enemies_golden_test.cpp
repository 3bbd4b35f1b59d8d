// Golden pictures of the enemy drawing with the game's own sheets: small
// fixture scenes of every family (traps, turrets, ordinary enemies, each boss
// in parts, the ring, orb and halo blends) over a floor of real tiles, with
// the columns set as the behaviour routines leave them.
//
// A scene that changes on purpose (new art, say) is rewritten with
//   VELMORA_UPDATE_GOLDEN=1 build/tests/enemies_draw_enemies_golden_test
// and then looked at before it is committed.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include "actors/objects.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "map/stage.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/sprites.h"
#include "support/golden.h"

using testmaps::Cell;

namespace {

constexpr int THEME_NONE = 5;
constexpr int TILE_FILL = 64 | CELL_WALL;  // garden soil
constexpr int TILE_TOP = 65 | CELL_WALL;   // garden soil with grass
constexpr int TILE_STONE = 72 | CELL_WALL; // cloister wall
constexpr int M = SPR_MIRROR;

int32_t& At(int column, int slot) { return ObjectTable[column][slot]; }

// A map of the theme without a background: only tiles and objects show.
void Map(int width, int height) { testmaps::MakeMap(width, height, THEME_NONE << 8); }

void Camera(int x, int y) {
  liveMap[MF_CAMERA_X] = x;
  liveMap[MF_CAMERA_Y] = y;
}

// A floor whose top is the top of the row, filled down to the map's bottom.
void Floor(int row, int fromCol = 0, int toCol = -1) {
  if (toCol < 0) toCol = liveMap[MF_WIDTH] - 1;
  for (int col = fromCol; col <= toCol; ++col) {
    Cell(col, row) = TILE_TOP;
    for (int r = row + 1; r < liveMap[MF_HEIGHT]; ++r) Cell(col, r) = TILE_FILL;
  }
}

void Wall(int col, int fromRow, int toRow) {
  for (int r = fromRow; r <= toRow; ++r) Cell(col, r) = TILE_STONE;
}

int Put(int kind, int x, int y, int sprite = -1) {
  const int s = ObjSpawn(x, y, kind);
  EXPECT_GE(s, 0) << "kind " << kind;
  if (s >= 0 && sprite >= 0) At(OC_SPRITE, s) = sprite;
  return s;
}

// --- scenes -------------------------------------------------------------------
// Floors: the row whose top is y = 64 * row; objects stand as their routines
// settle them on it.

void Traps() {
  Map(10, 8);
  Floor(6);
  for (int col = 0; col < 8; ++col) Cell(col, 0) = TILE_FILL;
  // Crushers hang under the ceiling: one falling, one landed.
  At(OC_Y, Put(KIND_CRUSHER, 96, 96)) = 250;
  At(OC_Y, Put(KIND_FAST_CRUSHER, 224, 96)) = 384 - 29;
  Put(KIND_DROP_SPIKE, 352, 96);
  Put(KIND_RUMBLING_SLAB, 416, 96);
  Put(KIND_BREAKABLE_SLAB, 544, 224);
  Put(KIND_RAM_BLOCK, 96, 352);
  Put(KIND_SINKING_BLOCK, 288, 288);
  Put(KIND_FALLING_BLOCK, 416, 352);
  Put(KIND_GATE_BLOCK, 480, 352);
  Put(KIND_FAST_SLAB, 576, 352 - 64);
}

void Heavy() {
  Map(10, 8);
  Floor(6);
  // The boulder's point is on the ground, its picture centred 96 px above.
  const int boulder = Put(KIND_BOULDER, 160, 383);
  At(OC_ANGLE, boulder) = 60;
  // The cannon block two rows above the floor row; its lobs leave from
  // (x + 32, y - 48) up and to the right.
  Put(KIND_CANNON_BLOCK, 416, 288);
}

void Turrets() {
  Map(10, 8);
  Floor(6);
  Wall(0, 0, 5);
  Wall(9, 0, 5);
  for (int col = 1; col < 9; ++col) Cell(col, 0) = TILE_STONE;
  // Built into the walls and ceiling, each pointing where it fires.
  const int age = 5;
  At(OC_AGE, Put(KIND_TURRET_RIGHT, 32, 160, 1060)) = age;
  At(OC_AGE, Put(KIND_TURRET_LEFT, 608, 224, 1061)) = age;
  At(OC_AGE, Put(KIND_TURRET_DOWN, 224, 32, 1059)) = age;
  Put(KIND_TURRET_UP, 96, 352, 1062);
  Put(KIND_TURRET_UP_ARMORED, 160, 352, 1059);
  Put(KIND_VENT, 288, 353);
  Put(KIND_VENT, 352, 353, 788);
  Put(KIND_FOUNTAIN, 416, 368, 1057);
  const int emitter = Put(KIND_SPIRAL_EMITTER, 448, 192);
  At(OC_ANGLE, emitter) = 100;
  At(OC_AGE, emitter) = 9;
}

void Enemies() {
  Map(10, 8);
  Floor(6);
  At(OC_AGE, Put(KIND_LOBBER, 80, 96)) = 10;
  // Flyers: the head leads, whichever way they fly.
  int f = Put(KIND_FLYER, 240, 96);
  At(OC_VX, f) = -4;
  At(OC_ANGLE, f) = -256;
  f = Put(KIND_FLYER, 400, 96);
  At(OC_VX, f) = 4;
  At(OC_ANGLE, f) = 256;
  At(OC_AGE, f) = 40;
  Put(KIND_CASTER, 528, 160, 794);
  Put(KIND_CASTER, 600, 224, 795);
  // Walkers and patrollers face the way they walk (mirrored walking right).
  Put(KIND_WALKER, 64, 337, 782);
  Put(KIND_WALKER, 160, 337, 784 | M);
  Put(KIND_WALKER, 256, 337, 790);
  Put(KIND_WALKER, 352, 337, 791 | M);
  Put(KIND_PATROLLER, 448, 352, 793);
  Put(KIND_PATROLLER, 560, 352, 793 | M);
  // Seen only by their effects: nothing is drawn.
  Put(KIND_BULLET, 300, 200);
  Put(KIND_FLYER_SPAWNER, 320, 224);
  Put(KIND_SHOCKWAVE, 340, 383);
}

void Balls() {
  Map(10, 8);
  Floor(6);
  Wall(0, 0, 5);
  Wall(9, 0, 5);
  Put(KIND_SPIKED_BALL, 128, 160);  // asleep: natural size
  const int grown = Put(KIND_SPIKED_BALL, 300, 240);
  At(OC_PARAM1, grown) = 80;  // twice the size
  At(OC_ANGLE, grown) = 40;
  Put(KIND_BOBBER, 480, 200);
  // The bouncing ball resting on the floor, spun.
  At(OC_PARAM1, Put(KIND_BOUNCING_BALL, 560, 384 - 8)) = 100;
}

void Colossus() {
  Map(20, 8);
  Floor(7);
  const int x = 400, y = 448 - 159;
  const int c = Put(KIND_COLOSSUS_BOSS, x, y);
  At(OC_AGE, c) = 20;
  // Walking: the left limb stepped forward and lifted, the right at rest.
  At(OC_BOX_W, c) = x - 140;
  At(OC_BOX_H, c) = y - 24;
  At(OC_WORK1, c) = x + 32;
  At(OC_WORK2, c) = y - 16;
  At(OC_STATE, c) = 3;
}

// At rest, as it stands after a landing, and flashing red from a hit: the
// five parts must read as one machine here too.
void ColossusAtRest() {
  Map(20, 8);
  Floor(7);
  const int x = 352, y = 448 - 159;
  const int c = Put(KIND_COLOSSUS_BOSS, x, y);
  At(OC_BOX_W, c) = x - 128;
  At(OC_BOX_H, c) = y - 16;
  At(OC_WORK1, c) = x + 32;
  At(OC_WORK2, c) = y - 16;
  At(OC_STATE, c) = 1;
  At(OC_AGE, c) = 0;  // between two breaths
  At(OC_HIT_COOLDOWN, c) = 14;
}

void ArmBosses() {
  Map(11, 8);
  Floor(7);
  Wall(10, 0, 6);
  Camera(32, 0);
  const int y = 448 - 85;  // landed: the floor at y + 85
  const int boss = Put(KIND_ARM_BOSS, 544, y);
  At(OC_STATE, boss) = 1;
  At(OC_BOX_W, boss) = 1;
  At(OC_AGE, boss) = 8;
  // The brute has thrown its arm, which lies where it landed.
  const int brute = Put(KIND_ARM_BRUTE, 256, y);
  At(OC_STATE, brute) = 3;
  At(OC_PARAM2, brute) = 146;
  At(OC_PARAM3, brute) = 448 - 34;
  At(OC_AGE, brute) = 4;
}

void Twins() {
  Map(11, 8);
  Floor(7);
  Wall(10, 0, 6);
  Camera(32, 0);
  const int y = 448 - 85;
  // B on the left half faces right (mirrored), A on the right faces left.
  At(OC_AGE, Put(KIND_TWIN_BOSS_B, 160, y)) = 4;
  const int a = Put(KIND_TWIN_BOSS_A, 512 + 32, y);
  At(OC_STATE, a) = 1;
  At(OC_BOX_W, a) = 2;
  // A's last form, and a bouncing ball from its burst.
  const int ball = Put(KIND_TWIN_BOSS_A, 352, 200);
  At(OC_STATE, ball) = 7;
  At(OC_PARAM1, Put(KIND_BOUNCING_BALL, 240, 448 - 8)) = 40;
}

void FliersAndDoors() {
  Map(10, 8);
  Floor(7);
  At(OC_AGE, Put(KIND_FLYER_BOSS, 160, 150, 1033)) = 0;
  At(OC_AGE, Put(KIND_FLYER_BOSS, 400, 150, 1036 | M)) = 32;
  // Door boss and clones stand with their feet on the floor (y + 41).
  Put(KIND_DOOR_BOSS, 64, 448 - 41, 1074);
  Put(KIND_DOOR_CLONE, 160, 448 - 41, 1078 | M);
  Put(KIND_DOOR_CLONE, 256, 448 - 41, 1081);
  Put(KIND_DOOR_BOSS, 352, 448 - 41 - 40, 1079);
  // The ring idol's base on the floor (y + 32).
  Put(KIND_RING_BOSS, 560, 448 - 32);
}

void MidBosses() {
  Map(13, 9);
  Floor(8);
  Wall(0, 0, 7);
  Camera(0, 64);
  // The wall cannon two rows above the floor; its stream leaves from
  // (x - 16, y - 48) to the left.
  Put(KIND_WALL_CANNON, 544, 416);
  // The column caster settled: the floor at y + 88.
  Put(KIND_COLUMN_CASTER, 224, 512 - 88);
}

void Guard() {
  Map(10, 8);
  Floor(6);
  // First fight: feet at y + 54 on the floor at 384.
  Put(KIND_GUARD_BOSS, 64, 328);
  Put(KIND_GUARD_BOSS, 176, 328, 1046 | M);
  Put(KIND_GUARD_BOSS, 288, 200, 1082);  // charging the orb: drawn higher
  const int orb = Put(KIND_GUARD_ORB, 288 - 40, 60);
  At(OC_AGE, orb) = 30;
  // A pillar at the top of its rise, its upper piece coming down.
  Put(KIND_GUARD_PILLAR, 440, 500, 1068 | M);
  Put(KIND_GUARD_RUNNER, 580, 352, 1071 | M);
  At(OC_ANGLE, Put(KIND_GUARD_FALLEN, 560, 120)) = 100;
}

void GuardReturn() {
  Map(10, 8);
  Floor(5);
  // Second fight: the virtual floor holds it at y 266, feet on row 320.
  const int g = Put(KIND_GUARD_BOSS_RETURN, 200, 266, 1045 | M);
  At(OC_PARAM2, g) = 3;  // three specials left: three pips
  // High in the rain jump, mirrored (no lift in this fight); no specials.
  At(OC_PARAM2, Put(KIND_GUARD_BOSS_RETURN, 440, 160, 1082 | M)) = 0;
}

void Blends() {
  Map(10, 8);
  Floor(7);
  // Two rings crossing.
  int r = Put(KIND_RING_WAVE, 160, 220);
  At(OC_PARAM1, r) = 120;
  At(OC_AGE, r) = 40;
  r = Put(KIND_RING_WAVE, 300, 220);
  At(OC_PARAM1, r) = 60;
  At(OC_AGE, r) = 150;
  // The orb's faint jittered copies.
  At(OC_AGE, Put(KIND_GUARD_ORB, 560, 90)) = 12;
  // Summoning: two additive halos around where the player stood.
  const int g = Put(KIND_GUARD_BOSS_RETURN, 560, 266, 1037);
  At(OC_STATE, g) = 1;
  At(OC_PARAM1, g) = 40;
  At(OC_PARAM2, g) = 4;
  At(OC_AGE, g) = 50;
  At(OC_WORK5, g) = 420;
  At(OC_WORK6, g) = 330;
  // Hit flashes: red, then blue for a guarded hit, fading.
  int w = Put(KIND_WALKER, 64, 448 - 47, 782);
  At(OC_HIT_COOLDOWN, w) = 20;
  w = Put(KIND_WALKER, 160, 448 - 47, 782);
  At(OC_HIT_COOLDOWN, w) = 12;
  const int guard = Put(KIND_GUARD_BOSS, 272, 448 - 56, 1041);
  At(OC_HIT_COOLDOWN, guard) = 18;
  At(OC_GUARD_HITS, guard) = 1;
}

struct Scene {
  const char* name;
  void (*build)();
};

class EnemyGolden : public HeadlessTest, public ::testing::WithParamInterface<Scene> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    KitSetMakeImageAlpha(1);
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(VELMORA_GAME_DIR);
    LoadGraphics();
    ASSERT_GT(SpriteTable[782], 0) << "no sheets in the game folder; build the content first";
    testmaps::ResetTables();
  }
  void TearDown() override {
    std::filesystem::current_path(oldDir_);
    std::fill(std::begin(SpriteTable), std::end(SpriteTable), 0);
    HeadlessTest::TearDown();
  }

 private:
  std::filesystem::path oldDir_;
};

TEST_P(EnemyGolden, MatchesThePicture) {
  const Scene& scene = GetParam();
  Camera(0, 0);
  scene.build();
  SetBlend(BLEND_ALPHA, 1);
  SetBlend(BLEND_NONE, 255);
  ResetTint();
  KitDrawRect(0, 0, 640, 480, KitMakeColour(40, 48, 72), 1);
  StageDraw(0);
  KitSeedRandom(37564);
  DrawEnemies();
  KitPresent();
  EXPECT_TRUE(golden::Matches(host->lastFrame(), golden::Path("enemies", std::string("enemies_") + scene.name)));
}

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

INSTANTIATE_TEST_SUITE_P(Scenes, EnemyGolden,
                         ::testing::Values(Scene{"traps", Traps}, Scene{"heavy", Heavy}, Scene{"turrets", Turrets},
                                           Scene{"enemies", Enemies}, Scene{"balls", Balls},
                                           Scene{"colossus", Colossus},
                                           Scene{"colossus_rest", ColossusAtRest}, Scene{"arm_bosses", ArmBosses},
                                           Scene{"twins", Twins}, Scene{"fliers_doors", FliersAndDoors},
                                           Scene{"midbosses", MidBosses}, Scene{"guard", Guard},
                                           Scene{"guard_return", GuardReturn}, Scene{"blends", Blends}),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
