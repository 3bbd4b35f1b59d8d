// The mid-bosses stepped through the real dispatcher in a mid-boss room
// (floor top at y 512, camera at y 64): the sleeping wall cannon, its cycle
// with the double eruption of even cycles, and the column caster's settling,
// strikes and sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemies/boss_fixture.h"
#include "enemies/enemies.h"

using bosstest::O;
using bosstest::P;

namespace {

constexpr int MX = 11 * 64 + 32;  // both stand at cell (11, 6)
constexpr int MY = 6 * 64 + 32;
constexpr int FEET = 511;

class MidBossTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    MidRoom();
    Player(DIFF_NOCTURNE, 600, FEET);
  }

  // 16 x 9 cells, the floor in row 8 (top y 512), a wall at the left end,
  // row 7 free across the room.
  static void MidRoom() {
    testmaps::MakeMap(16, 9);
    for (int col = 0; col < 16; ++col) testmaps::Cell(col, 8) = bosstest::WALL;
    for (int row = 0; row < 8; ++row) testmaps::Cell(0, row) = bosstest::WALL;
    liveMap[MF_CAMERA_X] = 0;
    liveMap[MF_CAMERA_Y] = 64;
    testmaps::CommitCopies();
  }
};

TEST_F(MidBossTest, UnhitWallCannonNeverChanges) {
  const int c = SpawnHigh(MX, MY, KIND_WALL_CANNON);
  Frames(700);
  EXPECT_EQ(O(OC_X, c), MX);
  EXPECT_EQ(O(OC_Y, c), MY);
  EXPECT_EQ(O(OC_VY, c), 0);
  EXPECT_EQ(O(OC_PARAM1, c), 0);
  EXPECT_EQ(O(OC_WORK2, c), MY);
  EXPECT_TRUE(shots_.empty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(testmaps::CountEffects(FX_SPARK), 0);
}

// Woken by a hit, it runs from d = 0 in the next frame: charge at f 30, the
// stream of f 61..119, the jump at f 150; a cycle with d / 300 even lands at
// f 211 and again at f 217, an odd one once at f 219. Each landing shakes the
// screen and makes the floor erupt from x 64 to 784.
TEST_F(MidBossTest, WallCannonCycleEruptsTwiceInEvenCycles) {
  const int c = SpawnHigh(MX, MY, KIND_WALL_CANNON);
  ChainAt(MX, MY);
  Frame();
  ChainIn();
  ASSERT_EQ(O(OC_HP, c), 48);
  PlayerAway(100);
  SoundRecordReset();
  shots_.clear();

  std::vector<int> shakes;
  for (int d = 0; d < 700; ++d) {
    liveMap[MF_SHAKE_FRAMES] = 0;
    Frame();
    if (liveMap[MF_SHAKE_FRAMES] == 30) {
      shakes.push_back(d);
      // The eruption of this frame: new bullets (not yet moved) on y 480.
      std::vector<int> xs;
      for (int s = 0; s < OBJ_SLOTS; ++s) {
        if (O(OC_KIND, s) != OBJ_ENEMY + KIND_BULLET || O(OC_AGE, s) != 0 || O(OC_Y, s) != 480) continue;
        EXPECT_EQ(O(OC_VX, s), 0);
        EXPECT_EQ(O(OC_VY, s), -16);
        EXPECT_EQ(O(OC_PARAM1, s), 1);
        EXPECT_EQ(O(OC_FLAGS, s), OF_DIE_ON_WALL);
        xs.push_back(O(OC_X, s));
      }
      std::sort(xs.begin(), xs.end());
      std::vector<int> want;
      for (int x = 64; x <= 784; x += 16) want.push_back(x);
      EXPECT_EQ(xs, want) << "landing at d " << d;
    }
    EXPECT_EQ(O(OC_PARAM1, c), d + 1);
    // The stream: one new pushing shot a frame for f 61..119.
    int stream = 0;
    for (int s = 0; s < OBJ_SLOTS; ++s) {
      stream += O(OC_KIND, s) == OBJ_ENEMY + KIND_BULLET && O(OC_AGE, s) == 0 &&
                O(OC_FLAGS, s) == (OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY | OF_FIXED_POINT);
    }
    EXPECT_EQ(stream, d % 300 > 60 && d % 300 < 120 ? 1 : 0) << d;
  }
  // Frame d + 1 ran with d.
  auto ds = [](std::vector<int> frames) {
    for (int& f : frames) f -= 1;
    return frames;
  };
  EXPECT_EQ(ds(FramesOf(11)), (std::vector<int>{30, 330, 630}));
  EXPECT_EQ(ds(FramesOf(4)), (std::vector<int>{60, 360, 660}));
  EXPECT_EQ(ds(FramesOf(2)), (std::vector<int>{211, 217, 519}));
  EXPECT_EQ(shakes, (std::vector<int>{211, 217, 519}));
  EXPECT_EQ(O(OC_X, c), MX - 32) << "it edged 32 px out over its first 256 frames";
  EXPECT_EQ(O(OC_WORK2, c), MY) << "its floor stays the height it slept at";

}

// The caster settles onto the floor 1 px a frame, then strikes three times
// at the cell column she stood in 25 frames before (announced by warning
// columns), then sweeps rising bullets from 224 px right of it to 704 px
// left. None of them dies on walls.
TEST_F(MidBossTest, ColumnCasterStrikesHerColumnThenSweeps) {
  struct Case {
    int playerX, column;
  } const cases[] = {{40, 32}, {200, 224}, {700, 672}};
  for (const Case& k : cases) {
    Player(DIFF_NOCTURNE, k.playerX, FEET);
    PlayerAway(k.playerX);
    const int c = SpawnHigh(MX, MY, KIND_COLUMN_CASTER);
    Frames(30);
    EXPECT_EQ(O(OC_Y, c), MY + 8) << "settled with its foot probe on the floor";
    EXPECT_EQ(O(OC_PARAM1, c), k.column);
    EXPECT_EQ(testmaps::CountEffects(FX_AFTERIMAGE), 3 * 15);
    for (int s = 0; s < FX_SLOTS; ++s) {
      if (EffectPool[EC_KIND][s] == FX_AFTERIMAGE) {
        EXPECT_EQ(EffectPool[EC_X][s], k.column - 16);
      }
    }
    Frames(270);
    std::vector<bosstest::Shot> want;
    for (int a : {30, 70, 110}) want.push_back({a, k.column, 480, 0, -16, 1, 80, 160, 0});
    for (int a = 182; a < 300; a += 2) want.push_back({a, MX + 1680 - 8 * a, 480, 0, -9, 1, 72, 200, 0});
    EXPECT_EQ(shots_, want) << "player at " << k.playerX;
    EXPECT_EQ(FramesOf(11), (std::vector<int>{5, 45, 85}));
    EXPECT_EQ(FramesOf(10), (std::vector<int>{30, 70, 110}));
    EXPECT_EQ(FramesOf(4), std::vector<int>{180});
    EXPECT_EQ(O(OC_PARAM1, c), 0);
  }
}

// Away from the screen it still settles but neither strikes nor sweeps.
TEST_F(MidBossTest, ColumnCasterAwayFromTheScreenOnlySettles) {
  liveMap[MF_CAMERA_X] = 2000;
  const int c = SpawnHigh(MX, MY, KIND_COLUMN_CASTER);
  Frames(300);
  EXPECT_EQ(O(OC_Y, c), MY + 8);
  EXPECT_TRUE(shots_.empty());
  EXPECT_TRUE(Sounds().empty());
}

}  // namespace
