// The object table: allocation, spawning from the templates, the shared
// queries, the generic bullet and the bounded walk out of solid ground.
#include <gtest/gtest.h>

#include <vector>

#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/kit.h"

using testmaps::Cell;
using testmaps::DrawsMadeBy;
using testmaps::MakeMap;

namespace {

class ObjectTest : public ::testing::Test {
 protected:
  // Each test starts from reset tables and a fresh 40 by 20 cell map. Tests that need a different
  // world call ResetTables or MakeMap again themselves.
  void SetUp() override {
    testmaps::ResetTables();
    MakeMap(40, 20);
  }
};

// --- allocation -----------------------------------------------------------

TEST_F(ObjectTest, AllocationFillsUpwardWrapsAndReportsAFullTable) {
  // Fills the whole allocator range in ascending order. Each slot gets a nonzero kind as soon as
  // it is handed out, and the next call must return the next number.
  for (int want = OBJ_FIRST_SLOT; want <= OBJ_LAST_SLOT; ++want) {
    const int slot = ObjAlloc();
    ASSERT_EQ(slot, want);
    ObjectTable[OC_KIND][slot] = OBJ_ENEMY + 1;
  }
  // After the fill, the cursor rests on the last slot it handed out, not one past it.
  EXPECT_EQ(objAllocCursor, OBJ_LAST_SLOT);
  // Slot 100 is freed before slot 7. From the cursor at OBJ_LAST_SLOT the scan wraps and finds 7
  // first, then 100.
  ObjFree(100);
  ObjFree(7);
  EXPECT_EQ(ObjAlloc(), 7) << "wraps and takes the lowest free slot from 4 up";
  ObjectTable[OC_KIND][7] = OBJ_ENEMY + 1;
  EXPECT_EQ(ObjAlloc(), 100);
  ObjectTable[OC_KIND][100] = OBJ_ENEMY + 1;

  // Only the slot just below the cursor is free: the scan still finds it.
  objAllocCursor = 300;
  // With the cursor at 300 and only 299 free, the scan has to wrap the whole table to reach the
  // slot just behind where it started.
  ObjFree(299);
  EXPECT_EQ(ObjAlloc(), 299);
  ObjectTable[OC_KIND][299] = OBJ_ENEMY + 1;

  // With the table now full, ObjAlloc reports -1 and leaves the cursor alone. ObjSpawn,
  // BulletSpawn and BulletSpawnAngled all pass that -1 through.
  const int cursor = objAllocCursor;
  EXPECT_EQ(ObjAlloc(), -1);
  EXPECT_EQ(objAllocCursor, cursor);
  EXPECT_EQ(ObjSpawn(0, 0, KIND_LOBBER), -1);
  EXPECT_EQ(BulletSpawn(0, 0, 1, 1, 0, 64, 50, 0), -1);
  EXPECT_EQ(BulletSpawnAngled(0, 0, 0, 256, 0, 64, 50, 0), -1);
  // Slots 0 to 3, 510 and 511 are never handed out. Even with every allocatable slot taken, their
  // kind stays 0.
  for (int s : {0, 1, 2, 3, 510, 511}) EXPECT_EQ(ObjectTable[OC_KIND][s], 0) << s;
}

TEST_F(ObjectTest, FreeZeroesEveryColumnAndRemoveEnemiesKeepsThePlayer) {
  playerSlot = ObjAlloc();
  ObjectTable[OC_KIND][playerSlot] = OBJ_PLAYER;
  ObjectTable[OC_LIVES][playerSlot] = 3;
  // Column 63 is set by hand on the boulder, so the check below proves that freeing clears columns
  // the template never touches.
  const int a = ObjSpawn(50, 60, KIND_BOULDER);
  ObjectTable[63][a] = 9;
  ObjRemoveEnemies();
  for (int c = 0; c < OBJ_COLUMNS; ++c) ASSERT_EQ(ObjectTable[c][a], 0) << c;
  EXPECT_EQ(ObjectTable[OC_LIVES][playerSlot], 3);
  EXPECT_EQ(ObjFindKind(OBJ_PLAYER), playerSlot);
  // ObjClearAll also removes the player. The cursor restarts, so the next allocation is slot 4
  // again.
  ObjClearAll();
  EXPECT_EQ(ObjFindKind(OBJ_PLAYER), -1);
  EXPECT_EQ(ObjAlloc(), 4);
}

// --- spawning -------------------------------------------------------------

TEST_F(ObjectTest, SpawnCopiesTheTemplateRowOfEveryKind) {
  // Resetting the tables on each pass puts every kind's spawn in OBJ_FIRST_SLOT, so one row index
  // serves all the checks.
  for (int kind = 1; kind < KIND_COUNT; ++kind) {
    testmaps::ResetTables();
    // 77 is a marker. A non-boss spawn must leave bossPips and bossPipsMax untouched. A kind with
    // OF_BOSS in its row sets both to 20 and adds exactly one FX_BOSS_TAG effect.
    bossPips = bossPipsMax = 77;
    const int slot = ObjSpawn(123, -45, kind);
    ASSERT_EQ(slot, OBJ_FIRST_SLOT) << kind;
    const int32_t* row = KindTemplate[kind];
    EXPECT_EQ(ObjectTable[OC_KIND][slot], OBJ_ENEMY + kind);
    EXPECT_EQ(ObjectTable[OC_X][slot], 123);
    EXPECT_EQ(ObjectTable[OC_Y][slot], -45);
    // The home position is the spawn point itself, here (123, -45).
    EXPECT_EQ(ObjectTable[OC_HOME_X][slot], 123);
    EXPECT_EQ(ObjectTable[OC_HOME_Y][slot], -45);
    EXPECT_EQ(ObjectTable[OC_SPRITE][slot], row[KT_SPRITE]);
    EXPECT_EQ(ObjectTable[OC_PARAM1][slot], row[KT_PARAM1]);
    EXPECT_EQ(ObjectTable[OC_PARAM2][slot], row[KT_PARAM2]);
    EXPECT_EQ(ObjectTable[OC_FLAGS][slot], row[KT_FLAGS]);
    EXPECT_EQ(ObjectTable[OC_HIT_W][slot], row[KT_HIT_W]);
    EXPECT_EQ(ObjectTable[OC_HP][slot], row[KT_HP]);
    EXPECT_EQ(ObjectTable[OC_DEATH_SOUND][slot], row[KT_DEATH_SOUND]);
    EXPECT_EQ(ObjectTable[OC_ANCHOR_Y][slot], row[KT_ANCHOR_Y]);
    EXPECT_EQ(ObjectTable[OC_BOX_H][slot], row[KT_BOX_H]);
    EXPECT_EQ(ObjectTable[OC_WORK1][slot], row[KT_WORK1]);
    // These columns start at zero for every kind, whatever the template row holds.
    for (int c : {3, 4, 7, 8, 10, 11, 12, 13, 14, 15, 30, 31, 32, 36, 63}) {
      EXPECT_EQ(ObjectTable[c][slot], 0) << "kind " << kind << " column " << c;
    }
    const bool boss = row[KT_FLAGS] & OF_BOSS;
    EXPECT_EQ(bossPipsMax, boss ? 20 : 77) << kind;
    EXPECT_EQ(bossPips, boss ? 20 : 77) << kind;
    EXPECT_EQ(testmaps::CountEffects(FX_BOSS_TAG), boss ? 1 : 0) << kind;
  }
}

TEST_F(ObjectTest, TemplateSpotChecks) {
  struct Row {
    int kind, sprite, flags, hp, boxW;
  };
  const Row rows[] = {
      {KIND_BULLET, 0, OF_DIE_ON_WALL | OF_BOUNCE, 1, 0},
      {KIND_TURRET_LEFT, 789, OF_SOLID, 8, 64},
      {KIND_GUARD_BOSS_RETURN, 1037, OF_BOSS | OF_KNOCKBACK_ONLY | OF_GUARD | OF_WALL_PUSH, 160, 64},
      {KIND_WALL_CANNON, 17439, OF_NO_KNOCKBACK, 56, 0},
      {KIND_TWIN_BOSS_B, 17416, OF_NO_KNOCKBACK | OF_WALL_PUSH, 64, 0},
      {KIND_TURRET_UP_ARMORED, 789, OF_SOLID, 99999, 64},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(KindTemplate[r.kind][KT_SPRITE], r.sprite) << r.kind;
    EXPECT_EQ(KindTemplate[r.kind][KT_FLAGS], r.flags) << r.kind;
    EXPECT_EQ(KindTemplate[r.kind][KT_HP], r.hp) << r.kind;
    EXPECT_EQ(KindTemplate[r.kind][KT_BOX_W], r.boxW) << r.kind;
  }
  EXPECT_EQ(KindTemplate[KIND_DOOR_BOSS][KT_WORK1], 240);
  // Row 0 is all zero up to KT_SERIAL.
  for (int c = 0; c < KT_SERIAL; ++c) EXPECT_EQ(KindTemplate[0][c], 0);
  int bosses = 0;
  // Exactly 8 template rows carry OF_BOSS.
  for (int k = 0; k < KIND_COUNT; ++k) bosses += (KindTemplate[k][KT_FLAGS] & OF_BOSS) != 0;
  EXPECT_EQ(bosses, 8);
}

TEST_F(ObjectTest, SpawnRefusesKindsOutsideTheTable) {
  // Kind 0, negative kinds, and values at or past the table's end (50, 127, 0x2003) are all
  // refused.
  for (int kind : {0, -1, -5, -128, 50, 127, 0x2003}) {
    EXPECT_EQ(ObjSpawn(10, 10, kind), -1) << kind;
  }
  // A refused spawn takes no slot and does not move the cursor.
  EXPECT_EQ(objAllocCursor, OBJ_FIRST_SLOT);
  EXPECT_EQ(ObjAlloc(), OBJ_FIRST_SLOT) << "no slot was taken";
}

// --- queries --------------------------------------------------------------

TEST_F(ObjectTest, NearScreenBounds) {
  struct Case {
    int x, y;
    bool near;
  };
  // With the camera at (0, 0), the near-screen window is x from -127 to 767 and y from -31 to 511,
  // both ends included. That is 128 pixels beyond a 640-wide screen on each side and 32 beyond a
  // 480-high one. Values near 2^30 fall far outside.
  const Case cases[] = {{-127, 0, true},  {767, 0, true},   {-128, 0, false}, {768, 0, false},
                        {0, -31, true},   {0, 511, true},   {0, -32, false},  {0, 512, false},
                        {1 << 30, 0, false}, {-(1 << 30), 0, false}};
  for (const Case& c : cases) EXPECT_EQ(ObjNearScreen(c.x, c.y), c.near) << c.x << "," << c.y;
  // The same window, shifted by the camera: (1000 - 127, -200 + 511) is its lower-left corner.
  MapSetField(MF_CAMERA_X, 1000);
  MapSetField(MF_CAMERA_Y, -200);
  EXPECT_TRUE(ObjNearScreen(1000 - 127, -200 + 511));
  EXPECT_FALSE(ObjNearScreen(1000 + 768, -200));
}

TEST_F(ObjectTest, DirectionToPlayer) {
  playerSlot = ObjAlloc();
  ObjectTable[OC_KIND][playerSlot] = OBJ_PLAYER;
  ObjectTable[OC_X][playerSlot] = 500;
  // ObjDirToPlayer gives 1 only when x is strictly left of the player at 500. Equal or to the
  // right gives -1.
  EXPECT_EQ(ObjDirToPlayer(499), 1);
  EXPECT_EQ(ObjDirToPlayer(500), -1);
  EXPECT_EQ(ObjDirToPlayer(501), -1);
}

TEST_F(ObjectTest, SolidBoxesCountAsWallsInsideTheirEdges) {
  // A turret's 64x64 solid box, anchored 32 up and left: pixels 64..128.
  ObjSpawn(96, 96, KIND_TURRET_UP);
  ObjSpawn(600, 96, KIND_LOBBER);  // not solid
  struct Case {
    int x, y;
    bool solid;
  };
  // Only points strictly inside the box count. The edge lines at 64 and 128 are open on either
  // axis. MapIsSolid must give the same answers as ObjSolidAt.
  const Case cases[] = {{65, 65, true}, {127, 127, true}, {64, 80, false}, {128, 80, false},
                        {80, 64, false}, {80, 128, false}, {600, 96, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ObjSolidAt(c.x, c.y), c.solid) << c.x << "," << c.y;
    EXPECT_EQ(MapIsSolid(c.x, c.y), c.solid) << c.x << "," << c.y;
  }
  // The player's slot is never solid, whatever its columns hold.
  const int p = ObjAlloc();
  ObjectTable[OC_KIND][p] = OBJ_PLAYER;
  ObjectTable[OC_FLAGS][p] = OF_SOLID;
  ObjectTable[OC_BOX_W][p] = 1000;
  ObjectTable[OC_BOX_H][p] = 1000;
  EXPECT_FALSE(ObjSolidAt(300, 300));
}

TEST_F(ObjectTest, WeaponHitSparksAtTheChainHeadAndSparesTheUnhurtable) {
  playerSlot = ObjAlloc();
  ObjectTable[OC_KIND][playerSlot] = OBJ_PLAYER;
  ObjectTable[OC_X][playerSlot] = 300;
  ObjectTable[OC_Y][playerSlot] = 400;
  ObjectTable[OC_WEAPON_X][playerSlot] = -70;
  ObjectTable[OC_WEAPON_Y][playerSlot] = -40;
  struct Case {
    int hp, damage, wantHp;
  };
  // HP below 100000 is reduced, and may go negative (1 - 2 gives -1). At 100000 or more it is left
  // unchanged, while 99999 still takes damage.
  const Case cases[] = {{8, 3, 5},           {1, 2, -1},          {99999, 4, 99995},
                        {100000, 4, 100000}, {999999, 1, 999999}, {2000000, 9, 2000000}};
  for (const Case& c : cases) {
    FxClearAll();
    const int slot = ObjSpawn(200, 300, KIND_LOBBER);
    ObjectTable[OC_HP][slot] = c.hp;
    int result = -1;
    // Each hit makes 16 sparks with 4 random draws per spark, so 64 draws in all. The return value
    // is the hit slot.
    EXPECT_EQ(DrawsMadeBy([&] { result = EnemyTakeWeaponHit(slot, c.damage); }), 16 * 4) << c.hp;
    EXPECT_EQ(result, slot);
    EXPECT_EQ(ObjectTable[OC_HP][slot], c.wantHp) << c.hp;
    ASSERT_EQ(testmaps::CountEffects(FX_SPARK), 16) << c.hp;
    for (int s = FX_FIRST_SLOT; s < FX_FIRST_SLOT + 16; ++s) {
      // Sparks start at the chain head, which is the player position plus the weapon offset: (300
      // - 70, 400 - 40) = (230, 360).
      EXPECT_EQ(EffectPool[EC_X][s], 230);
      EXPECT_EQ(EffectPool[EC_Y][s], 360);
      EXPECT_EQ(EffectPool[EC_GRAPHIC][s], 64);
      EXPECT_GE(EffectPool[EC_SPEED][s], 640);
      EXPECT_LE(EffectPool[EC_SPEED][s], 1280);
    }
    ObjFree(slot);
  }
  // With no room for sparks the hit still lands and still draws 3 per spark.
  const int slot = ObjSpawn(200, 300, KIND_LOBBER);
  // With the effect pool full, no spark is stored, but 3 draws per spark still happen (48). The
  // lobber's HP still drops to 5 after 3 damage.
  testmaps::FillEffectPool();
  EXPECT_EQ(DrawsMadeBy([&] { EnemyTakeWeaponHit(slot, 3); }), 48);
  EXPECT_EQ(ObjectTable[OC_HP][slot], 5);
}

// --- the generic bullet -----------------------------------------------------

// Runs the bullet's routine and then raises its age, as the dispatcher does.
void BulletFrame(int slot) {
  // The age is raised only if the bullet survived its frame, so a freed slot stays all zero.
  EnemyBullet(slot);
  if (ObjectTable[OC_KIND][slot] != 0) ObjectTable[OC_AGE][slot] += 1;
}

TEST_F(ObjectTest, BulletGainsGravityEveryFourthFrameUpToEight) {
  // The bullet moves 2 in x each frame and starts with vy 0. The trailing 64 and 50 reappear below
  // as each trail spark's graphic and scale.
  const int slot = BulletSpawn(100, 50, 2, 0, 1, 64, 50, 0);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(ObjectTable[OC_PARAM1][slot], 1);
  EXPECT_EQ(ObjectTable[OC_FLAGS][slot], 0) << "the spawner's flags replace the row's";
  EXPECT_EQ(ObjectTable[OC_CONTACT_DAMAGE][slot], 2);
  // vy gains 1 on the frames whose age is a multiple of 4 (ages 0, 4, 8), after y has moved by the
  // old vy. Trace: frame 1 leaves y at 50 and vy at 1; frame 2 takes y to 51.
  const int wantVy[] = {1, 1, 1, 1, 2, 2, 2, 2, 3};
  int y = 50;
  for (int f = 0; f < 9; ++f) {
    const int vyBefore = ObjectTable[OC_VY][slot];
    BulletFrame(slot);
    y += vyBefore;
    EXPECT_EQ(ObjectTable[OC_VY][slot], wantVy[f]) << "frame " << f + 1;
    EXPECT_EQ(ObjectTable[OC_Y][slot], y) << "frame " << f + 1;
    EXPECT_EQ(ObjectTable[OC_X][slot], 100 + 2 * (f + 1));
  }
  // One trail spark per frame at the bullet's new position.
  EXPECT_EQ(testmaps::CountEffects(FX_SPARK), 9);
  // The first spark sits at the position after frame 1: x 100 + 2 = 102.
  EXPECT_EQ(EffectPool[EC_X][FX_FIRST_SLOT], 102);
  EXPECT_EQ(EffectPool[EC_GRAPHIC][FX_FIRST_SLOT], 64);
  EXPECT_EQ(EffectPool[EC_SCALE][FX_FIRST_SLOT], 50);
  EXPECT_EQ(EffectPool[EC_VX][FX_FIRST_SLOT], 0);

  // A bullet already falling at 8 gains no more: 8 is the cap.
  const int fast = BulletSpawn(100, 50, 0, 8, 1, 64, 50, 0);
  for (int f = 0; f < 8; ++f) BulletFrame(fast);
  EXPECT_EQ(ObjectTable[OC_VY][fast], 8);
}

TEST_F(ObjectTest, BulletBouncesOffTheFloor) {
  // Row 3 is wall across the map, so the floor spans y 192 to 255. Each case starts at age 1,
  // which keeps its one frame off the gravity step.
  for (int col = 0; col < 40; ++col) Cell(col, 3) = CELL_WALL;  // floor from y 192
  struct Case {
    int y0, vy, wantY, wantVy;
  };
  // Trace of the first case: 185 + 5 = 190. Then 194 is in the floor, so the bullet rises until y
  // + 4 is open, reaching 187 (191 is free), and vy flips to -5. A flipped speed slower than 3
  // leaves at -3. A bullet sunk deep is lifted at most 8 pixels (240 to 232).
  const Case cases[] = {
      {185, 5, 187, -5},  // lands at 190, lifted until y + 4 is free
      {187, 2, 187, -3},  // a slow bounce leaves at -3
      {150, 5, 155, 5},   // no floor yet
      {240, 0, 232, -3},  // deep in the floor: the lift stops after 8 pixels
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    const int slot = BulletSpawn(100, c.y0, 0, c.vy, 0, 64, 50, OF_BOUNCE);
    ObjectTable[OC_AGE][slot] = 1;
    EnemyBullet(slot);
    EXPECT_EQ(ObjectTable[OC_Y][slot], c.wantY) << c.y0;
    EXPECT_EQ(ObjectTable[OC_VY][slot], c.wantVy) << c.y0;
  }
}

TEST_F(ObjectTest, BulletDiesAtAWallOnlyWithItsFlag) {
  // Column 5 is wall from top to bottom, covering x 320 to 383.
  for (int row = 0; row < 20; ++row) Cell(5, row) = CELL_WALL;  // x 320..383
  const int dies = BulletSpawn(300, 100, 10, 3, 0, 72, 40, OF_DIE_ON_WALL);
  // Reseeding to 5 before the frame and again before KitRandom(40) reproduces the random extra
  // that the wall death adds to the spark's scale.
  KitSeedRandom(5);
  BulletFrame(dies);
  EXPECT_EQ(ObjectTable[OC_KIND][dies], 0);
  for (int c = 0; c < OBJ_COLUMNS; ++c) ASSERT_EQ(ObjectTable[c][dies], 0) << c;
  ASSERT_EQ(testmaps::CountEffects(FX_SPARK), 1);
  KitSeedRandom(5);
  const int extra = KitRandom(40);
  EXPECT_EQ(EffectPool[EC_X][FX_FIRST_SLOT], 310) << "at the bullet's current position";
  // The death spark takes the bullet's vx (10) as its angle and its vy (3) as its speed.
  EXPECT_EQ(EffectPool[EC_ANGLE][FX_FIRST_SLOT], 10) << "the bullet's vx as the angle";
  EXPECT_EQ(EffectPool[EC_SPEED][FX_FIRST_SLOT], 3);
  EXPECT_EQ(EffectPool[EC_SCALE][FX_FIRST_SLOT], 40 + extra);

  testmaps::ResetTables();
  const int passes = BulletSpawn(300, 100, 10, 0, 0, 72, 40, 0);
  for (int f = 0; f < 5; ++f) BulletFrame(passes);
  // Without OF_DIE_ON_WALL the bullet keeps going: five frames of 10 take it from 300 to 350,
  // inside the wall.
  EXPECT_EQ(ObjectTable[OC_X][passes], 350) << "flies through the wall";

  // A wall death draws the extra scale, then the spark's rotation.
  testmaps::ResetTables();
  const int again = BulletSpawn(300, 100, 10, 0, 0, 72, 40, OF_DIE_ON_WALL);
  // A wall death makes two random draws: the extra scale, then the spark's rotation.
  EXPECT_EQ(DrawsMadeBy([&] { EnemyBullet(again); }), 2);
  // With the pool full only the extra scale is drawn.
  const int full = BulletSpawn(300, 100, 10, 0, 0, 72, 40, OF_DIE_ON_WALL);
  testmaps::FillEffectPool();
  // With no room for the spark, only the scale draw happens.
  EXPECT_EQ(DrawsMadeBy([&] { EnemyBullet(full); }), 1);
}

TEST_F(ObjectTest, BulletLeavingTheScreenSurroundingsIsFreed) {
  // After one step x is 770, past the window's right limit of 767. The bullet is freed with no
  // draws and no spark.
  const int slot = BulletSpawn(760, 100, 10, 0, 0, 64, 50, 0);
  EXPECT_EQ(DrawsMadeBy([&] { EnemyBullet(slot); }), 0);
  EXPECT_EQ(ObjectTable[OC_KIND][slot], 0);
  EXPECT_EQ(testmaps::CountEffects(FX_SPARK), 0);
}

TEST_F(ObjectTest, AngledBulletMovesInFixedPoint) {
  struct Case {
    int angle, speed, work1, work2, vx, vy;
  };
  // Angles run with 0 pointing right, 256 down, 512 left and 128 down-right. work1 and work2 hold
  // the per-frame motion scaled by 256: for 128 at speed 1024 that is about 1024 times 0.707,
  // giving 724. vx and vy are those divided by 256 and truncated, so -639 gives -2.
  const Case cases[] = {{256, 640, 0, 639, 0, 2}, {0, 640, 640, 0, 2, 0}, {512, 640, -639, 0, -2, 0},
                        {128, 1024, 724, 724, 2, 2}};
  for (const Case& c : cases) {
    testmaps::ResetTables();
    const int slot = BulletSpawnAngled(200, 100, c.angle, c.speed, 5, 64, 50, OF_BOUNCE);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(ObjectTable[OC_WORK1][slot], c.work1) << c.angle;
    EXPECT_EQ(ObjectTable[OC_WORK2][slot], c.work2) << c.angle;
    EXPECT_EQ(ObjectTable[OC_VX][slot], c.vx) << c.angle;
    EXPECT_EQ(ObjectTable[OC_VY][slot], c.vy) << c.angle;
    EXPECT_EQ(ObjectTable[OC_FLAGS][slot], OF_BOUNCE | OF_FIXED_POINT);
    // OC_BOX_W holds the start x scaled by 256 for this kind of bullet.
    EXPECT_EQ(ObjectTable[OC_BOX_W][slot], 200 * 256);
    for (int f = 1; f <= 4; ++f) {
      BulletFrame(slot);
      // Position is the scaled start plus f steps of work, divided by 256. Trace for angle 128,
      // frame 4: (51200 + 2896) / 256 = 211.
      EXPECT_EQ(ObjectTable[OC_X][slot], (200 * 256 + f * c.work1) / 256) << c.angle;
      EXPECT_EQ(ObjectTable[OC_Y][slot], (100 * 256 + f * c.work2) / 256) << c.angle;
      EXPECT_EQ(ObjectTable[OC_VY][slot], c.vy) << "gravity is ignored";
    }
  }
}

// --- the bounded walk out of solid ground ----------------------------------

// The plain loop, for maps where it is known to stop.
int PlainLift(int x, int y, int foot) {
  while (MapIsSolid(x, y + foot)) y -= 1;
  // Stops only once y + foot is open, so this loop is only for maps where that point surely
  // exists.
  return y;
}

TEST_F(ObjectTest, MoveWhileSolidMatchesThePlainLoopOnSoundMaps) {
  // A two-row floor at rows 10 and 11, a bump at cell (3, 9), and a turret's solid box sitting on
  // the floor in column 10.
  for (int col = 0; col < 40; ++col) {
    Cell(col, 10) = CELL_WALL;
    Cell(col, 11) = CELL_WALL;
  }
  Cell(3, 9) = CELL_WALL;
  ObjSpawn(10 * 64 + 32, 9 * 64 + 32, KIND_TURRET_UP);  // a solid box on the floor
  const int starts[][2] = {{100, 700}, {100, 650}, {230, 700}, {10 * 64 + 40, 700}, {100, 500}};
  for (const auto& s : starts) {
    int x = s[0], y = s[1];
    const int want = PlainLift(x, y, 30);
    // MoveWhileSolid returns the number of steps taken and leaves the point where the probe at (x,
    // y + 30) first comes free.
    EXPECT_EQ(MoveWhileSolid(&x, &y, 0, -1, 0, 30), s[1] - want) << s[0] << "," << s[1];
    EXPECT_EQ(y, want);
    EXPECT_EQ(x, s[0]);
  }
  // A horizontal push, as out of a wall to the left.
  int x = 3 * 64 + 30, y = 9 * 64 + 5;
  // Trace: x starts at 222, so the probe at x - 20 = 202 is in wall cell 3. The point moves right
  // until x - 20 reaches 256, giving x 276 after 54 steps.
  EXPECT_EQ(MoveWhileSolid(&x, &y, 1, 0, -20, 0), 54);
  EXPECT_EQ(x, 4 * 64 + 20);
}

TEST_F(ObjectTest, MoveWhileSolidGivesUpWhereThePlainLoopWouldNeverStop) {
  // Column 7 is wall up to the map's top. Outside the map counts as wall, so lifting inside it
  // never frees.
  for (int row = 0; row < 20; ++row) Cell(7, row) = CELL_WALL;  // a wall to the top of the map
  struct Case {
    const char* what;
    int x, y, dx, dy;
  };
  const Case cases[] = {
      {"a wall column up to the top", 7 * 64 + 10, 500, 0, -1},
      {"below the map, sinking", 100, 20 * 64 + 100, 0, 1},
      {"left of the map, moving left", -200, 100, -1, 0},
      {"beside the map, lifting", -200, 300, 0, -1},
      {"no motion at all", -200, 300, 0, 0},
      {"near the int range", 100, -2147483000, 0, -1},
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    // Each hopeless walk returns -1 and restores x and y exactly.
    EXPECT_EQ(MoveWhileSolid(&x, &y, c.dx, c.dy, 0, 0), -1) << c.what;
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
  }
  // Below the map, lifting, it finds the free cells above the bottom edge.
  int x = 100, y = 20 * 64 + 100;
  // From y 1380, below the 1280-pixel-high map, lifting reaches 1279, the map's last row, after
  // 101 steps.
  EXPECT_EQ(MoveWhileSolid(&x, &y, 0, -1, 0, 0), 101);
  EXPECT_EQ(y, 20 * 64 - 1);
  // On a map with no cells every point is outside.
  MakeMap(0, 0);
  x = 5;
  y = 5;
  // With a 0 by 0 map every point lies outside, so the walk gives up at once.
  EXPECT_EQ(MoveWhileSolid(&x, &y, 0, -1, 0, 0), -1);
}

TEST_F(ObjectTest, MoveWhileSolidWithTwoProbesWalksUntilBothAreFree) {
  // A ceiling of two cells, the right one a row deeper: pushed down under it,
  // a body with probes 8 px left and right stops once both are below it.
  Cell(4, 3) = CELL_WALL;
  Cell(5, 3) = CELL_WALL;
  Cell(5, 4) = CELL_WALL;
  // The probes sit at x 308 (column 4) and 324 (column 5), both 48 above y. Column 4 frees once y
  // - 48 reaches 256, but column 5 needs 320. The walk runs on until both are free: y 368, 126
  // steps from 242.
  int x = 5 * 64 - 4, y = 3 * 64 + 50;
  EXPECT_EQ(MoveWhileSolid(&x, &y, 0, 1, -8, -48, 8, -48), 5 * 64 + 48 - (3 * 64 + 50));
  EXPECT_EQ(y, 5 * 64 + 48);
  // Both probes free from the start: no step; one free is not enough.
  x = 3 * 64 + 40;
  y = 3 * 64 + 50;
  EXPECT_EQ(MoveWhileSolid(&x, &y, 0, 1, -8, -48, 8, -48), 0);
  // A probe at x + 40 = 272 is in column 4 at y - 48 = 194. It frees at y 304, after 62 steps,
  // even though the left probe was free from the start.
  EXPECT_EQ(MoveWhileSolid(&x, &y, 0, 1, -8, -48, 40, -48), 4 * 64 - (3 * 64 + 2));
  // A probe that stays in a wall reaching the map's bottom edge never frees:
  // the walk gives up and leaves the point alone.
  for (int row = 0; row < 20; ++row) Cell(12, row) = CELL_WALL;
  x = 12 * 64 + 4;
  y = 300;
  EXPECT_EQ(MoveWhileSolid(&x, &y, 0, 1, -8, -48, 8, -48), -1);
  EXPECT_EQ(y, 300);
  EXPECT_EQ(x, 12 * 64 + 4);
}

TEST_F(ObjectTest, MoveWhileSolidTestsWallsFakesOrBoth) {
  Cell(2, 5) = CELL_FAKE;
  Cell(2, 4) = CELL_WALL;
  ObjSpawn(2 * 64 + 32, 3 * 64 + 32, KIND_TURRET_UP);  // a solid box in row 3
  struct Case {
    const char* what;
    int test, y;
  };
  // Lifting from the fake cell: which rows count as blocked decides where
  // the walk ends.
  const Case cases[] = {
      {"solid: a fake cell is open", MOVE_WHILE_SOLID, 5 * 64 + 10},
      {"wall or fake: the object is open", MOVE_WHILE_WALL_OR_FAKE, 4 * 64 - 1},
      {"either (the box's top edge is outside it)", MOVE_WHILE_EITHER, 3 * 64},
  };
  for (const Case& c : cases) {
    int x = 2 * 64 + 32, y = 5 * 64 + 10;
    EXPECT_GE(MoveWhileSolid(&x, &y, 0, -1, 0, 0, c.test), 0) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
  }
  // Outside the map is a wall cell too: the bounded walk gives up there.
  int x = -200, y = 100;
  // Outside the map counts as a wall cell, so moving further out never frees and the walk returns
  // -1.
  EXPECT_EQ(MoveWhileSolid(&x, &y, -1, 0, 0, 0, MOVE_WHILE_WALL_OR_FAKE), -1);
  EXPECT_EQ(x, -200);
}

}  // namespace
