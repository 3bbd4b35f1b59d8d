// The colossus and its shock wave, stepped through the real dispatcher in
// the colossus arena (floor top at y 448: standing, the centre is at y 289).
#include <gtest/gtest.h>

#include <vector>

#include "enemies/boss_fixture.h"
#include "map/test_maps.h"
#include "shell/sound.h"
#include "support/sound_requests.h"

using bosstest::Heard;
using bosstest::O;
using bosstest::P;
using bosstest::Shot;
using testmaps::Cell;
using testmaps::CountEffects;
using testmaps::DrawsMadeBy;

namespace {

constexpr int STAND_Y = 448 - 159;
constexpr Heard Fx(int frame, int id) { return {frame, SOUND_REQ_EFFECT, id}; }

class ColossusTest : public BossTest {
 protected:
  // A colossus in the given state, t = 0, high in the table.
  int Colossus(int x, int y, int state, int vx = 0, int vy = 0) {
    const int c = SpawnHigh(x, y, KIND_COLOSSUS_BOSS);
    O(OC_STATE, c) = state;
    O(OC_VX, c) = vx;
    O(OC_VY, c) = vy;
    SetLimbs(c, x - 128, y - 16, x + 32, y - 16);
    return c;
  }
  static void SetLimbs(int c, int lx, int ly, int rx, int ry) {
    O(OC_BOX_W, c) = lx;
    O(OC_BOX_H, c) = ly;
    O(OC_WORK1, c) = rx;
    O(OC_WORK2, c) = ry;
  }
  static std::vector<int> Limbs(int c) { return {O(OC_BOX_W, c), O(OC_BOX_H, c), O(OC_WORK1, c), O(OC_WORK2, c)}; }
};

// Its first frame: the jump sound, the limbs at rest, a jump to the left;
// t is stored as 0 and the state is the air.
TEST_F(ColossusTest, FirstFrameJumpsLeft) {
  const int c = SpawnHigh(928, 288, KIND_COLOSSUS_BOSS);
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 0);
  EXPECT_EQ(O(OC_STATE, c), 10);
  EXPECT_EQ(O(OC_PARAM1, c), 0);
  EXPECT_EQ(O(OC_VX, c), -5);
  EXPECT_EQ(O(OC_VY, c), -8);
  EXPECT_EQ(O(OC_X, c), 923);
  EXPECT_EQ(O(OC_Y, c), 280);
  EXPECT_EQ(Limbs(c), (std::vector<int>{800, 272, 960, 272}));
  EXPECT_EQ(Sounds(), (std::vector<Heard>{Fx(0, 3)}));
}

// A landing: lifted onto the floor, limbs set down, the thud, eight debris
// rains, a shock wave each way at its feet, the shake and the blast sound.
// With the player on its right it takes off again in the same frame.
TEST_F(ColossusTest, LandingAndTheTakeOffToThePlayer) {
  struct Case {
    int playerX;
    int state, t, vx, vy, y;
  } const cases[] = {
      {224, 1, 0, -5, 0, STAND_Y},
      {1150, 10, 0, 4, -8, STAND_Y - 8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.playerX);
    Player(DIFF_NOCTURNE, k.playerX);
    const int c = Colossus(700, STAND_Y + 3, 10, -5, 6);
    O(OC_PARAM1, c) = 20;
    SetLimbs(c, 700 - 128, 250, 700 + 32, 250);
    liveMap[MF_SHAKE_FRAMES] = 0;
    EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 8 * 4 * 6);
    EXPECT_EQ(O(OC_STATE, c), k.state);
    EXPECT_EQ(O(OC_PARAM1, c), k.t);
    EXPECT_EQ(O(OC_VX, c), k.vx);
    EXPECT_EQ(O(OC_VY, c), k.vy);
    EXPECT_EQ(O(OC_Y, c), k.y);
    EXPECT_EQ(O(OC_X, c), 700 + k.vx);
    EXPECT_EQ(O(OC_BOX_H, c), STAND_Y - 16) << "the limbs set down with the body";
    EXPECT_EQ(O(OC_WORK2, c), STAND_Y - 16);
    EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], 30);
    EXPECT_EQ(Sounds(), (std::vector<Heard>{Fx(0, 2), Fx(0, 10)}));
    EXPECT_EQ(CountEffects(FX_DEBRIS), 32);
    // Both waves at its feet, below it in the table: they start next frame.
    std::vector<std::vector<int>> waves;
    for (int s = 0; s < OBJ_SLOTS; ++s) {
      if (O(OC_KIND, s) == OBJ_ENEMY + KIND_SHOCKWAVE)
        waves.push_back({O(OC_X, s), O(OC_Y, s), O(OC_PARAM1, s), O(OC_PARAM2, s), O(OC_AGE, s)});
    }
    EXPECT_EQ(waves, (std::vector<std::vector<int>>{{700, 447, -1, 1029, 0}, {700, 447, 1, 1029, 0}}));
  }
}

// A full table: the landing still shakes and sounds; the waves are skipped.
TEST_F(ColossusTest, LandingWithAFullTable) {
  const int c = Colossus(700, STAND_Y + 3, 10, 0, 6);
  for (int s = OBJ_FIRST_SLOT; s <= OBJ_LAST_SLOT; ++s) {
    if (O(OC_KIND, s) != 0) continue;
    O(OC_KIND, s) = OBJ_ENEMY + 77;  // inert: no routine, never hit
    O(OC_HP, s) = 1;
  }
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 8 * 4 * 6);
  EXPECT_EQ(O(OC_STATE, c), 1);
  EXPECT_EQ(ObjFindKind(OBJ_ENEMY + KIND_SHOCKWAVE), -1);
  EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], 30);
  EXPECT_EQ(Sounds(), (std::vector<Heard>{Fx(0, 2), Fx(0, 10)}));
}

// The stream: a bullet every 4th frame from the cannon mouth, t/4 px per
// frame leftward, t/2 px below the centre; ten of them, the state ending
// with the tenth. On KNIGHTMARE they only knock her back.
TEST_F(ColossusTest, StreamOfTenBullets) {
  for (int difficulty : {DIFF_ETUDE, DIFF_NOCTURNE, DIFF_KNIGHTMARE}) {
    SCOPED_TRACE(difficulty);
    Player(difficulty, 224);
    const int c = Colossus(928, STAND_Y, 5);
    std::vector<int> frames;
    for (int i = 0; i < 40; ++i) {
      ASSERT_EQ(O(OC_STATE, c), 5) << i;
      Frame();
    }
    EXPECT_EQ(O(OC_STATE, c), 6);
    EXPECT_EQ(O(OC_PARAM1, c), 0);
    const bool kn = difficulty == DIFF_KNIGHTMARE;
    std::vector<Shot> want;
    for (int t = 4; t <= 40; t += 4) {
      want.push_back({t - 1, 928 - 160, STAND_Y + t / 2, -(t / 4), -3, 1, kn ? 80 : 64, 320,
                      kn ? OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY : OF_DIE_ON_WALL});
    }
    EXPECT_EQ(shots_, want);
    EXPECT_EQ(FramesOf(10), (std::vector<int>{3, 7, 11, 15, 19, 23, 27, 31, 35, 39}));
  }
}

// The wait brakes in its first 7 frames, growls at t = 30 and ends after 60.
TEST_F(ColossusTest, WaitBrakesGrowlsAndEnds) {
  const int c = Colossus(800, STAND_Y, 4, 9, 0);
  Frames(7);
  EXPECT_EQ(O(OC_VX, c), 2);
  Frames(50);
  EXPECT_EQ(O(OC_VX, c), 2) << "no braking from t = 8";
  EXPECT_EQ(FramesOf(14), (std::vector<int>{29}));
  Frames(3);
  EXPECT_EQ(O(OC_STATE, c), 4);
  Frame();
  EXPECT_EQ(O(OC_STATE, c), 5) << "t = 61";
}

// The last walk (state 9) ends with a jump at t = 136: 4 px per frame toward
// a player near on its left, a long leap left when she is more than 320 px
// away; it lands into state 1.
TEST_F(ColossusTest, LastWalkEndsWithAJumpByTheDistanceRule) {
  for (const auto& [playerX, vx] : {std::pair{100, -5}, std::pair{400, 4}}) {
    SCOPED_TRACE(playerX);
    Player(DIFF_NOCTURNE, playerX);
    const int c = Colossus(1100, STAND_Y, 9);
    for (int i = 0; i < 135; ++i) {
      Frame();
      ASSERT_EQ(O(OC_STATE, c), 9) << i;
    }
    EXPECT_EQ(O(OC_VX, c), -4) << "sped up to 4 px per frame";
    SoundRecordReset();
    Frame();
    EXPECT_EQ(O(OC_STATE, c), 10);
    EXPECT_EQ(O(OC_VX, c), vx);
    EXPECT_EQ(O(OC_VY, c), -8);
    EXPECT_EQ(FramesOf(3), (std::vector<int>{135}));
    int frames = 0;
    while (O(OC_STATE, c) == 10 && frames < 200) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(O(OC_STATE, c), 1);
    EXPECT_EQ(O(OC_Y, c), STAND_Y);
    EXPECT_EQ(FramesOf(2).size(), 1u);
  }
}

// A wall 128 px ahead of its centre, or the player on its right, cuts a
// walk short with a jump at once.
TEST_F(ColossusTest, WallAheadOrPlayerBehindCutsTheWalk) {
  struct Case {
    bool wall;
    int playerX;
    int vx;
  } const cases[] = {{true, 224, -5}, {false, 1100, 4}, {false, 224, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.wall << " " << k.playerX);
    Player(DIFF_NOCTURNE, k.playerX);
    if (k.wall) Cell(12, 4) = bosstest::WALL;  // x 768..831 at the centre's height
    const int c = Colossus(928, STAND_Y, 3);
    O(OC_PARAM1, c) = 3;  // t = 4: the walk's speed step
    Frame();
    EXPECT_EQ(O(OC_STATE, c), k.vx == -1 ? 3 : 10);
    EXPECT_EQ(O(OC_VX, c), k.vx);
    Cell(12, 4) = 0;
  }
}

// During a hit's cool-down every 4th frame of age brakes it one step.
TEST_F(ColossusTest, HitSlowsItDown) {
  const int c = Colossus(928, STAND_Y, 1, -4);
  O(OC_PARAM1, c) = 10;  // past the wait's own braking
  O(OC_HIT_COOLDOWN, c) = 20;
  std::vector<int> vx;
  for (int i = 0; i < 14; ++i) {
    Frame();
    vx.push_back(O(OC_VX, c));
  }
  EXPECT_EQ(vx, (std::vector<int>{-3, -3, -3, -3, -2, -2, -2, -2, -1, -1, -1, -1, 0, 0}));
}

// The limbs while walking step in turn by age: the stepping one swings 8 px
// toward its rest place and lifts 2 px, the other settles up to 4 px toward
// the ground line; a step every 16 frames of age thumps. Otherwise both
// return toward rest. A trailing limb is dragged along 8 px a frame.
TEST_F(ColossusTest, LimbsStepInTurn) {
  const int x = 928, y = STAND_Y;  // rest: left x 800, right x 960, height 273
  struct Case {
    int state, age;
    std::vector<int> before, after;
    bool thump;
  } const cases[] = {
      {3, 0, {748, 259, 988, 259}, {756, 257, 988, 263}, true},
      {3, 16, {748, 259, 988, 259}, {748, 263, 980, 257}, true},
      {3, 21, {728, 270, 988, 259}, {736, 273, 980, 257}, false},
      {1, 21, {748, 259, 988, 290}, {756, 263, 980, 286}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "state " << k.state << " age " << k.age);
    Player(DIFF_NOCTURNE, 224);
    liveMap[MF_SHAKE_FRAMES] = 0;
    const int c = Colossus(x, y, k.state);
    O(OC_PARAM1, c) = 10;
    O(OC_AGE, c) = k.age;
    SetLimbs(c, k.before[0], k.before[1], k.before[2], k.before[3]);
    Frame();
    EXPECT_EQ(Limbs(c), k.after);
    EXPECT_EQ(FramesOf(12).size(), k.thump ? 1u : 0u);
    EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], k.thump ? 3 : 0);
  }
}

// A shock wave speeds up by 1 every 4 frames along the floor, shows its beam
// above it on the back and front layers in turn with 4 pieces of debris a
// frame, and ends where its next step would enter the wall.
TEST_F(ColossusTest, ShockwaveRunsToTheWall) {
  const int w = SpawnHigh(900, 447, KIND_SHOCKWAVE);
  O(OC_PARAM1, w) = 1;
  O(OC_PARAM2, w) = 1029;
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 4 * 5);
  EXPECT_EQ(O(OC_X, w), 901);
  EXPECT_EQ(O(OC_VX, w), 1);
  EXPECT_EQ(FramesOf(4), (std::vector<int>{0}));
  int flash = -1;
  for (int s = 0; s < FX_SLOTS; ++s) {
    if (EffectPool[EC_KIND][s] == FX_FLASH) flash = s;
  }
  ASSERT_GE(flash, 0);
  EXPECT_EQ(EffectPool[EC_X][flash], 901);
  EXPECT_EQ(EffectPool[EC_Y][flash], 447 - 128);
  EXPECT_EQ(EffectPool[EC_GRAPHIC][flash], 1029 | FX_BACK_LAYER);
  FxClearAll();
  Frame();
  EXPECT_EQ(O(OC_X, w), 902);
  EXPECT_EQ(EffectPool[EC_GRAPHIC][FX_FIRST_SLOT + 4], 1029) << "after its debris: the front layer";
  int x = 902, vx = 1, age = 2;
  while (O(OC_KIND, w) != 0) {
    if (age % 4 == 0) ++vx;
    x += vx;
    Frame();
    ++age;
    if (O(OC_KIND, w) != 0) {
      ASSERT_EQ(O(OC_X, w), x);
    }
  }
  EXPECT_GE(x + vx, 19 * 64) << "freed when its next step would enter the wall";
  EXPECT_LE(x, 19 * 64);
  EXPECT_EQ(FramesOf(4).size(), 1u);
}

// At a floor edge a wave follows the drop in one frame; a drop out of the
// screen's surroundings ends it.
TEST_F(ColossusTest, ShockwaveFollowsADrop) {
  for (const auto& [cameraY, lives] : {std::pair{0, true}, std::pair{-60, false}}) {
    SCOPED_TRACE(cameraY);
    Player(DIFF_NOCTURNE, 224);
    liveMap[MF_CAMERA_X] = 320;
    liveMap[MF_CAMERA_Y] = cameraY;
    Cell(12, 7) = 0;  // a gap at x 768..831: below it, the map's bottom edge at y 512
    const int w = SpawnHigh(766, 447, KIND_SHOCKWAVE);
    O(OC_PARAM1, w) = 1;
    O(OC_VX, w) = 1;
    Frame();  // age 0: vx 2, x 768, over the gap
    if (lives) {
      EXPECT_EQ(O(OC_X, w), 768);
      EXPECT_EQ(O(OC_Y, w), 511);
    } else {
      EXPECT_EQ(O(OC_KIND, w), 0);
    }
    Cell(12, 7) = bosstest::WALL;
  }
}

// The loops that could meet the map's outside give up there: the move's
// probe in a row above the map, and a landing lift in a column of wall up
// to the map's top. The frame returns with the coordinate unchanged.
TEST_F(ColossusTest, LoopsAtTheMapsOutsideGiveUp) {
  int c = Colossus(700, -40, 10, -3, 0);
  Frame();
  EXPECT_EQ(O(OC_X, c), 697) << "moved, then not pushed along a row that is all outside";

  Player(DIFF_NOCTURNE, 224);
  for (int row = 0; row < 7; ++row) Cell(10, row) = bosstest::WALL;  // x 640..703 up to the top
  c = Colossus(672, 300, 10, 0, 0);
  Frame();
  EXPECT_EQ(O(OC_Y, c), 300);
  EXPECT_EQ(O(OC_STATE, c), 1) << "the landing ran on";
  EXPECT_GE(ObjFindKind(OBJ_ENEMY + KIND_SHOCKWAVE), 0);
}

}  // namespace
