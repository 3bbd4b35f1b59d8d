// The ring boss and the door boss stepped through the real dispatcher: the
// ring and the hit sharing; the door boss's door entry, its warp and its
// draws, the clones it releases, a clone leaving through a door, its
// attack, and a lift that meets the map's outside.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "enemies/boss_fixture.h"
#include "enemies/enemies.h"
#include "shell/maths.h"
#include "shell/sprites.h"

using bosstest::O;
using bosstest::P;
using testmaps::DrawsMadeBy;

namespace {

constexpr int W = 240;  // the warp base of the template

// --- ring boss ---------------------------------------------------------------------

class RingTest : public BossTest {};

// Another enemy-class object whose cool-down reads 19 costs it 8, once per
// hit, from slots below it and above it alike; never a generic bullet, and
// never below 17 (the test is per slot: it stops once it is at 24 or below).
TEST_F(RingTest, HitSharingByHpAndHits) {
  struct Case {
    int hp, below, above, bullets, want;
  } const cases[] = {
      {160, 1, 0, 0, 152}, {160, 0, 1, 0, 152}, {160, 1, 1, 0, 144}, {160, 2, 1, 3, 136},
      {32, 2, 0, 0, 24},   {25, 1, 0, 0, 17},   {25, 1, 1, 0, 17},   {24, 1, 0, 0, 24},
      {160, 0, 0, 2, 160},
  };
  for (const Case& c : cases) {
    Player(DIFF_NOCTURNE, 224);
    PlayerAway(224);
    const int ring = SpawnHigh(300, 400, KIND_RING_BOSS, 300);
    O(OC_HP, ring) = c.hp;
    std::vector<int> hit;
    // Away from the screen, so that their own routines keep still.
    for (int i = 0; i < c.below; ++i) hit.push_back(SpawnHigh(1000 + 64 * i, 400, KIND_WALKER, 10 + i));
    for (int i = 0; i < c.above; ++i) hit.push_back(SpawnHigh(1000 + 64 * i, 400, KIND_WALKER, 350 + i));
    // Still bullets on the screen, so that they stay.
    for (int i = 0; i < c.bullets; ++i) hit.push_back(SpawnHigh(400 + 32 * i, 100, KIND_BULLET, 100 + i));
    for (int s : hit) O(OC_HIT_COOLDOWN, s) = 20;  // as a weapon hit leaves it
    O(OC_HIT_COOLDOWN, ring) = 20;                 // its own never counts
    Frames(25);
    EXPECT_EQ(O(OC_HP, ring), c.want) << c.hp << " hp, " << c.below << "+" << c.above << " hits, "
                                      << c.bullets << " bullets";
  }
}

// The ring: 64 bullets every 16 units from 8, at age % 120 == 80, only near
// the screen; away from it the sharing still runs.
TEST_F(RingTest, RingNearTheScreenSharingEverywhere) {
  const int ring = SpawnHigh(300, 400, KIND_RING_BOSS);
  Frames(81);
  ASSERT_EQ(shots_.size(), 64u);
  EXPECT_EQ(FramesOf(10), std::vector<int>{80});
  for (int i = 0; i < 64; ++i) {
    const int s = ObjFindKind(OBJ_ENEMY + KIND_BULLET) + i;
    EXPECT_EQ(O(OC_WORK1, s), AngleCos(8 + 16 * i, 2000)) << i;
    EXPECT_EQ(O(OC_WORK2, s), AngleSin(8 + 16 * i, 2000)) << i;
    EXPECT_EQ(O(OC_FLAGS, s), OF_DIE_ON_WALL | OF_FIXED_POINT);
    EXPECT_EQ(O(OC_BOX_H, s), (400 - 64) * 256);
  }

  Player(DIFF_NOCTURNE, 224);
  liveMap[MF_CAMERA_X] = 3000;
  const int ring2 = SpawnHigh(300, 400, KIND_RING_BOSS);
  const int other = SpawnHigh(1100, 400, KIND_WALKER, 10);
  O(OC_HIT_COOLDOWN, other) = 20;
  Frames(200);
  EXPECT_TRUE(shots_.empty());
  EXPECT_EQ(O(OC_HP, ring2), 152);
  (void)ring;
}

// In its arena the ring boss stands on the floor among enemies the chain can
// reach: each real weapon hit on one of them, from a slot below the boss's
// or above it, costs the boss 8, once.
TEST_F(RingTest, ChainHitsOnItsNeighboursCostIt) {
  Player(DIFF_NOCTURNE, 100);
  const int turret = SpawnHigh(160, 416, KIND_TURRET_UP, 100);
  const int ring = SpawnHigh(360, 448 - 56, KIND_RING_BOSS, 200);
  const int lobber = SpawnHigh(560, 320, KIND_LOBBER, 300);
  std::vector<int> hp;
  for (int target : {turret, lobber}) {
    ChainAt(O(OC_X, target), O(OC_Y, target));
    Frame();
    ChainIn();
    EXPECT_EQ(O(OC_HIT_COOLDOWN, target), 20);
    Frames(30);
    hp.push_back(O(OC_HP, ring));
  }
  EXPECT_EQ(hp, (std::vector<int>{152, 144}));
}

// --- door boss ---------------------------------------------------------------------

class DoorTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    DoorRoom();
    Player(DIFF_NOCTURNE, 224);
    PlayerAway(224);
  }

  // The door room: 10 x 8 cells, doors (value 6) at the grid points, floors
  // in rows 1, 3, 5 and 7 with a gap at alternate ends.
  static void DoorRoom() {
    static const char* const rows[] = {
        "..D.D.D.D.", "#########.", ".D.D.D.D.D", ".#########",
        "..D.D.D.D.", "#########.", ".D.D.D.D.D", "##########",
    };
    const testmaps::GridSymbol legend[] = {
        {'.', 0}, {'#', bosstest::WALL}, {'D', TILE_WARP_DOOR_SHUT}};
    testmaps::MakeMapFromGrid(rows, 8, legend, 3);
    liveMap[MF_CAMERA_X] = 0;
    testmaps::CommitCopies();
  }

  static int Door(int x, int y, int w, int kind = KIND_DOOR_BOSS, int slot = 400) {
    const int b = SpawnHigh(x, y, kind, slot);
    O(OC_STATE, b) = w;
    return b;
  }
};

// Standing for more than 5 frames on a door cell of whole value 6, it opens
// the door and steps in; a door cell carrying any flag is not entered.
TEST_F(DoorTest, EntersOnlyAPlainDoorCell) {
  struct Case {
    int32_t cell;
    bool enters;
  } const cases[] = {{TILE_WARP_DOOR_SHUT, true}, {TILE_WARP_DOOR_SHUT | CELL_TINTED, false},
                     {TILE_WARP_DOOR_SHUT | (KIND_WALKER << CELL_TYPE_SHIFT), false}, {0, false}};
  for (const Case& c : cases) {
    Player(DIFF_NOCTURNE, 224);
    PlayerAway(224);
    testmaps::Cell(1, 6) = c.cell;
    const int b = Door(96, 408, 0);
    O(OC_WORK2, b) = 5;
    O(OC_PARAM2, b) = 0;  // no attack running
    Frame();
    EXPECT_EQ(O(OC_STATE, b), c.enters ? W : 0) << std::hex << c.cell;
    EXPECT_EQ(testmaps::Cell(1, 6), c.enters ? TILE_WARP_DOOR_OPEN : c.cell);
    EXPECT_EQ(O(OC_HIT_W, b), c.enters ? 0 : 48);
    EXPECT_EQ(FramesOf(7), c.enters ? std::vector<int>{0} : std::vector<int>{});
  }
}

// Through the doors: hidden until W + 48; at W + 8 its door shuts and it
// moves to a grid point drawn row first, then column; at W + 48 that door
// opens; at W + 60 it shuts and the body can be touched again; the next roam
// starts at W - 1.
TEST_F(DoorTest, WarpThroughTheDoors) {
  const int b = Door(96, 408, W);
  O(OC_HIT_W, b) = 0;
  O(OC_HIT_H, b) = 0;
  testmaps::Cell(1, 6) = TILE_WARP_DOOR_OPEN;
  Frames(7);
  EXPECT_EQ(O(OC_SPRITE, b), 0);
  EXPECT_EQ(DrawsMadeBy([] { EnemyUpdateAll(); }, 4242), 2);
  KitSeedRandom(4242);
  const int m = KitRandom(3);
  const int wantX = m % 2 == 0 ? 160 + 128 * KitRandom(3) : 96 + 128 * KitRandom(4);
  const int wantY = 24 + 128 * m;
  EXPECT_EQ(O(OC_X, b), wantX);
  EXPECT_EQ(O(OC_Y, b), wantY);
  EXPECT_EQ(testmaps::Cell(1, 6), TILE_WARP_DOOR_SHUT);
  ++frame_;
  SoundRecordReset();
  for (int w = W + 9; w <= W + 60; ++w) {
    Frame();
    EXPECT_EQ(O(OC_SPRITE, b), w < W + 48 ? 0 : 1080) << w;
    if (w == W + 48) {
      EXPECT_EQ(MapCellAt(wantX, wantY), TILE_WARP_DOOR_OPEN);
    }
  }
  EXPECT_EQ(FramesOf(7).size(), 1u);
  EXPECT_EQ(MapCellAt(wantX, wantY), TILE_WARP_DOOR_SHUT);
  EXPECT_EQ(O(OC_STATE, b), W - 1);
  EXPECT_EQ(O(OC_HIT_W, b), 48);
  EXPECT_EQ(O(OC_HIT_H, b), 72);
  EXPECT_EQ(ObjFindKind(OBJ_ENEMY + KIND_DOOR_CLONE), -1) << "160 hp: no clones";
}

// Out of its door the boss releases (160 - hp) / 32 clones, / 24 on
// KNIGHTMARE: each from a drawn door, facing and counter drawn after the
// spawn, its clock 283 - 5 i and its door opened. With no free slot the
// draws and the doors are made all the same and no slot is written.
TEST_F(DoorTest, ClonesByHpAndDifficulty) {
  struct Case {
    int hp, difficulty, clones;
    bool tableFull;
  } const cases[] = {{160, DIFF_KNIGHTMARE, 0, false}, {100, DIFF_NOCTURNE, 1, false},
                     {100, DIFF_KNIGHTMARE, 2, false}, {1, DIFF_ETUDE, 4, false},
                     {1, DIFF_KNIGHTMARE, 6, false},   {100, DIFF_KNIGHTMARE, 2, true}};
  for (const Case& c : cases) {
    Player(c.difficulty, 224);
    PlayerAway(224);
    DoorRoom();
    const int b = Door(160, 24, W + 47);
    O(OC_HP, b) = c.hp;
    if (c.tableFull) {
      for (int s = OBJ_FIRST_SLOT; s <= OBJ_LAST_SLOT; ++s) {
        if (O(OC_KIND, s) == 0) O(OC_KIND, s) = OBJ_ENEMY + 99;
      }
    }
    static int32_t before[OBJ_COLUMNS][OBJ_SLOTS];
    std::memcpy(before, ObjectTable, sizeof before);
    const int n = c.tableFull ? 2 : c.clones;
    EXPECT_EQ(DrawsMadeBy([b] { BossDoor(b); }, 77), 4 * n) << c.hp << " " << c.difficulty;

    // The same frame again, seeded alike, to compare with the draws.
    std::memcpy(ObjectTable, before, sizeof before);
    DoorRoom();
    KitSeedRandom(77);
    std::vector<int> cx, cy, dir, climb;
    for (int i = 0; i < n; ++i) {
      const int m = KitRandom(3);
      cx.push_back(m % 2 == 0 ? 160 + 128 * KitRandom(3) : 96 + 128 * KitRandom(4));
      cy.push_back(24 + 128 * m);
      dir.push_back(2 * KitRandom(1) - 1);
      climb.push_back(KitRandom(120));
    }
    KitSeedRandom(77);
    BossDoor(b);
    int found = 0;
    for (int s = 0; s < OBJ_SLOTS; ++s) {
      if (O(OC_KIND, s) != OBJ_ENEMY + KIND_DOOR_CLONE) continue;
      ASSERT_LT(found, n);
      EXPECT_EQ(O(OC_X, s), cx[found]);
      EXPECT_EQ(O(OC_Y, s), cy[found]);
      EXPECT_EQ(O(OC_PARAM1, s), dir[found]);
      EXPECT_EQ(O(OC_PARAM3, s), climb[found]);
      EXPECT_EQ(O(OC_STATE, s), 283 - 5 * found);
      EXPECT_EQ(O(OC_HIT_W, s), 0);
      EXPECT_EQ(O(OC_HIT_H, s), 0);
      ++found;
    }
    EXPECT_EQ(found, c.tableFull ? 0 : c.clones);
    for (int i = 0; i < n; ++i) EXPECT_EQ(MapCellAt(cx[i], cy[i]), TILE_WARP_DOOR_OPEN) << i;
    if (c.tableFull) {
      for (int s = 0; s < OBJ_SLOTS; ++s) {
        if (s == b) continue;
        for (int col = 0; col < OBJ_COLUMNS; ++col) ASSERT_EQ(O(col, s), before[col][s]) << s << " " << col;
      }
    }
  }
}

// A clone that enters a door is removed when the door shuts, its slot all
// zero; a clone created when the boss bar is empty dies in its first frame.
TEST_F(DoorTest, CloneLeavesThroughItsDoorAndDiesWithTheBar) {
  bossPips = 5;
  testmaps::Cell(1, 6) = TILE_WARP_DOOR_OPEN;
  const int q = Door(96, 408, W + 7, KIND_DOOR_CLONE);
  SoundRecord.frame = 0;
  BossDoor(q);
  for (int col = 0; col < OBJ_COLUMNS; ++col) EXPECT_EQ(O(col, q), 0) << col;
  EXPECT_EQ(testmaps::Cell(1, 6), TILE_WARP_DOOR_SHUT);

  bossPips = 0;
  const int q2 = Door(96, 408, 283, KIND_DOOR_CLONE);
  BossDoor(q2);
  EXPECT_EQ(O(OC_HP, q2), 0);
  EXPECT_EQ(O(OC_STATE, q2), 284);
}

// The attack starts on the ground level with her; the shots follow 24, 28
// and 32 frames on (the boss on every difficulty, a clone only on
// KNIGHTMARE), and a hit at a shot frame cancels that shot.
TEST_F(DoorTest, AttackShotsByDifficultyAndKind) {
  struct Case {
    int kind, difficulty;
    bool hitAt28;
    std::vector<int> frames;
    int graphic, flags;
  } const cases[] = {
      {KIND_DOOR_BOSS, DIFF_ETUDE, false, {24, 28, 32}, 64, OF_DIE_ON_WALL},
      {KIND_DOOR_BOSS, DIFF_KNIGHTMARE, false, {24, 28, 32}, 80, OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY},
      {KIND_DOOR_BOSS, DIFF_NOCTURNE, true, {24, 32}, 64, OF_DIE_ON_WALL},
      {KIND_DOOR_CLONE, DIFF_NOCTURNE, false, {}, 0, 0},
      {KIND_DOOR_CLONE, DIFF_KNIGHTMARE, false, {24, 28, 32}, 72, OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY},
  };
  for (const Case& c : cases) {
    Player(c.difficulty, 100);
    const int b = Door(300, 408, 100, c.kind);
    O(OC_PARAM2, b) = 0;
    std::vector<int> frames;
    for (int i = 0; i < 40; ++i) {
      bossPips = 20;
      if (c.hitAt28 && i == 28) O(OC_HIT_COOLDOWN, b) = 3;
      const size_t n = shots_.size();
      Frame();
      if (shots_.size() > n) {
        const bosstest::Shot& s = shots_.back();
        frames.push_back(s.frame);
        EXPECT_EQ(s.x, O(OC_X, b) - 24);
        EXPECT_EQ(s.vx, -12);
        EXPECT_EQ(s.graphic, c.graphic);
        EXPECT_EQ(s.flags, c.flags);
      }
    }
    EXPECT_EQ(FramesOf(11), std::vector<int>{0});
    EXPECT_EQ(frames, c.frames) << c.kind << " " << c.difficulty;
    EXPECT_EQ(O(OC_PARAM1, b), -1);
  }
}

// Sunk into a wall column that reaches the map's top, the lift would never
// end: the frame returns with its height unchanged.
TEST_F(DoorTest, LiftMeetingTheMapsOutsideLeavesItsHeight) {
  for (int row = 0; row < 8; ++row) testmaps::Cell(5, row) = bosstest::WALL;
  const int b = Door(5 * 64 + 32, 300, 100);
  Frame();
  EXPECT_EQ(O(OC_Y, b), 300);
  EXPECT_EQ(O(OC_VY, b), 0);
}

}  // namespace
