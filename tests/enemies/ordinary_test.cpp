// The ordinary enemies stepped through the real dispatcher over small maps,
// with the player placed by hand (her own update does not run): columns,
// bullets, effects and the sounds each frame asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "actors/effects.h"
#include "actors/enemy_dispatch.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "support/chain.h"
#include "support/sound_requests.h"

using testmaps::Cell;
using testmaps::CountEffects;
using testmaps::DrawsMadeBy;

namespace {

constexpr int FLOOR_ROW = 8;                 // the floor's top is y 512
constexpr int FEET_Y = FLOOR_ROW * 64 - 1;  // 511
constexpr int PX = 200;                      // her hurt box: 184..216 x 439..511
constexpr int M = SPR_MIRROR;

int& O(int column, int slot) { return ObjectTable[column][slot]; }
int& P(int column) { return ObjectTable[column][playerSlot]; }

// A sound request with the frame that made it.
struct Heard {
  int frame;
  int id;
  bool operator==(const Heard&) const = default;
};

// The effects requested since the last reset, with their frames.
std::vector<Heard> EffectsHeard() {
  std::vector<Heard> out;
  SoundRequestT r;
  for (uint32_t n = 0; SoundRecordGet(n, &r); ++n) {
    if (r.kind == SOUND_REQ_EFFECT) out.push_back({r.frame, r.id});
  }
  return out;
}

std::vector<Heard> Only(int id) {
  std::vector<Heard> out;
  for (const Heard& h : EffectsHeard()) {
    if (h.id == id) out.push_back(h);
  }
  return out;
}

// A bullet made in the frame just run: its routine ran once (it lies above
// its maker in the table).
struct Shot {
  int frame, x, y, vx, vy, flags;
  bool operator==(const Shot&) const = default;
};

class OrdinaryTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::memset(saveRecord, 0, sizeof saveRecord);
    testmaps::MakeMap(30, 12);
    for (int col = 0; col < 30; ++col) Cell(col, FLOOR_ROW) = CELL_WALL | 2;
    testmaps::CommitCopies();
    Player(DIFF_NOCTURNE);
  }

  // A standing player, feet at (x, FEET_Y), chain in; a fresh table.
  void Player(int difficulty, int x = PX) {
    testmaps::ResetTables();
    ASSERT_TRUE(PlayerNewStory(0));
    P(OC_MODE) = MODE_STORY;
    P(OC_DIFFICULTY) = difficulty;
    P(OC_X) = x;
    P(OC_Y) = FEET_Y;
    P(OC_FACING) = -1;
    P(OC_LIFE) = 20;
    P(OC_LIVES) = 3;
    P(OC_RESULT) = RESULT_RUNNING;
    frame_ = 0;
    shots_.clear();
    SoundRecordReset();
  }

  // One dispatcher frame; sounds carry the frame number, which is also the
  // age the enemies spawned before it saw.
  void Frame() {
    SoundRecord.frame = frame_;
    EnemyUpdateAll();
    for (int s = 0; s < OBJ_SLOTS; ++s) {
      if (O(OC_KIND, s) == OBJ_ENEMY + KIND_BULLET && O(OC_AGE, s) == 1) {
        // Its position was moved once already: give the spawn point.
        shots_.push_back({frame_, O(OC_X, s) - O(OC_VX, s), 0, O(OC_VX, s), O(OC_VY, s), O(OC_FLAGS, s)});
      }
    }
    ++frame_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  static void ChainAt(int hx, int hy) { chaintest::ChainAt(hx, hy); }
  static void ChainIn() { chaintest::ChainIn(); }

  std::vector<int> ShotFrames() const {
    std::vector<int> out;
    for (const Shot& s : shots_) out.push_back(s.frame);
    return out;
  }

  int frame_ = 0;
  std::vector<Shot> shots_;
};

// --- lobber -------------------------------------------------------------------------

// Lobs toward her every 128 frames (36 on KNIGHTMARE) from age 32, sideways
// at 2 and 3 px per frame in turn, 16 px out on her side.
TEST_F(OrdinaryTest, LobberFiresByDifficulty) {
  struct Case {
    int difficulty;
    int playerX;
    std::vector<int> frames;
  } cases[] = {
      {DIFF_ETUDE, PX, {32, 160, 288}},
      {DIFF_NOCTURNE, 900, {32, 160, 288}},
      {DIFF_KNIGHTMARE, PX, {32, 68, 104, 140, 176, 212, 248, 284}},
  };
  for (const Case& c : cases) {
    Player(c.difficulty, c.playerX);
    const int lob = ObjSpawn(480, 224, KIND_LOBBER);
    Frames(300);
    SCOPED_TRACE(c.difficulty);
    ASSERT_EQ(ShotFrames(), c.frames);
    const int d = c.playerX > 480 ? 1 : -1;
    for (size_t i = 0; i < shots_.size(); ++i) {
      EXPECT_EQ(shots_[i].x, 480 + 16 * d);
      EXPECT_EQ(shots_[i].vx, d * (i % 2 == 0 ? 2 : 3)) << i;
      EXPECT_EQ(shots_[i].flags, OF_BOUNCE | OF_DIE_ON_WALL);
    }
    EXPECT_EQ(Only(10).size(), c.frames.size());
    EXPECT_EQ(O(OC_X, lob), 480) << "it hovers";
  }
}

// Knocked back (set by hand: any weapon hit kills its 8 points), it slows by
// 1 every 4 frames, but only near the screen.
TEST_F(OrdinaryTest, LobberBrakesOnlyNearTheScreen) {
  const int lob = ObjSpawn(480, 224, KIND_LOBBER);
  O(OC_VX, lob) = 8;
  Frames(32);
  EXPECT_EQ(O(OC_VX, lob), 0);
  EXPECT_EQ(O(OC_X, lob), 480 + 4 * (7 + 6 + 5 + 4 + 3 + 2 + 1));

  const int far = ObjSpawn(480 + 2000, 224, KIND_LOBBER);
  O(OC_VX, far) = 8;
  Frames(40);
  EXPECT_EQ(O(OC_VX, far), 8);
  EXPECT_EQ(O(OC_X, far), 2480);
}

// --- walker -------------------------------------------------------------------------

// Spawned at a cell centre it settles on the floor, then walks 8 px every
// 8 frames with the frames 0 1 2 3 2 1, mirrored while walking right.
TEST_F(OrdinaryTest, WalkerSettlesAndWalks) {
  const int w = ObjSpawn(352, 480, KIND_WALKER);
  for (int age = 0; age < 96; ++age) {
    Frame();
    const int cycle[6] = {0, 1, 2, 3, 2, 1};
    ASSERT_EQ(O(OC_SPRITE, w), (782 + cycle[(age / 8) % 6]) | M) << age;
    ASSERT_EQ(O(OC_X, w), 352 + 8 * (age / 8 + 1)) << age;
    ASSERT_EQ(O(OC_Y, w), 465) << "feet probe y + 47 on the floor's top";
  }
  EXPECT_TRUE(shots_.empty()) << "no walking shots below KNIGHTMARE";
}

// A wall at body height or a ledge 24 px ahead turns it, and it steps the
// other way in the same frame.
TEST_F(OrdinaryTest, WalkerTurnsAtLedgesAndWalls) {
  struct Case {
    bool wall, ledge;
    int x, step;
  } cases[] = {{false, false, 368, 8}, {true, false, 352, -8}, {false, true, 352, -8}, {true, true, 352, -8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wall " << c.wall << " ledge " << c.ledge);
    Player(DIFF_NOCTURNE);
    Cell(6, 7) = c.wall ? CELL_WALL | 2 : 0;
    Cell(6, FLOOR_ROW) = c.ledge ? 0 : CELL_WALL | 2;
    const int w = ObjSpawn(360, 465, KIND_WALKER);  // probes at x 384, the next cell
    Frame();
    EXPECT_EQ(O(OC_X, w), c.x);
    EXPECT_EQ(O(OC_PARAM1, w), c.step);
    EXPECT_EQ(O(OC_SPRITE, w), c.step > 0 ? 782 | M : 782);
  }
}

// Every 192 frames from age 96: 31 frames of sparks, 8 shots, then back to
// walking; it stands still meanwhile.
TEST_F(OrdinaryTest, WalkerChargeTimeline) {
  const int w = ObjSpawn(352, 465, KIND_WALKER);
  Frames(97);
  EXPECT_EQ(O(OC_STATE, w), 1);
  const int x = O(OC_X, w);
  EXPECT_EQ(x, 352 + 13 * 8);
  EXPECT_EQ(Only(11), (std::vector<Heard>{{96, 11}}));

  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 4) << "four sparks a frame";
  EXPECT_EQ(O(OC_SPRITE, w), 790 | M);
  Frames(30);  // through age 127
  EXPECT_EQ(O(OC_STATE, w), 32);
  EXPECT_EQ(CountEffects(FX_SPARK), 31 * 4) << "effects are not updated here";
  EXPECT_TRUE(shots_.empty());

  Frames(32);  // ages 128..159
  EXPECT_EQ(ShotFrames(), (std::vector<int>{128, 132, 136, 140, 144, 148, 152, 156}));
  for (const Shot& s : shots_) {
    EXPECT_EQ(s.x, x + 16);
    EXPECT_EQ(s.vx, 8);
    EXPECT_EQ(s.vy, 0);
  }
  EXPECT_EQ(O(OC_SPRITE, w), 791 | M);
  EXPECT_EQ(O(OC_STATE, w), 64);
  Frame();  // age 160
  EXPECT_EQ(O(OC_STATE, w), 0);
  Frames(7);
  EXPECT_EQ(O(OC_X, w), x) << "still until the walk's next step";
  Frame();  // age 168
  EXPECT_EQ(O(OC_X, w), x + 8);
  EXPECT_EQ(Only(10).size(), 8u);
}

// A hit drops the charge at once; it drifts away from her, and the next
// charge waits for age 288.
TEST_F(OrdinaryTest, WalkerChargeDroppedByAHit) {
  const int w = ObjSpawn(352, 465, KIND_WALKER);
  Frames(110);
  ASSERT_EQ(O(OC_STATE, w), 14);
  const int x = O(OC_X, w);
  ChainAt(x, 440);
  Frame();  // age 110: the routine charges on, then the hit lands
  ChainIn();
  EXPECT_EQ(O(OC_HP, w), 12);
  EXPECT_EQ(O(OC_VX, w), 8) << "away from her";
  EXPECT_EQ(O(OC_STATE, w), 15);
  Frame();  // age 111, stunned
  EXPECT_EQ(O(OC_STATE, w), 0);
  EXPECT_EQ(O(OC_X, w), x + 8);
  Frames(19);  // the rest of the cool-down
  EXPECT_EQ(O(OC_HIT_COOLDOWN, w), 0);
  // Braking from age 112 on: 7 7 7 7 6 6 6 6 5 ... over ages 112..130.
  EXPECT_EQ(O(OC_VX, w), 3);
  for (int age = 131; age < 288; ++age) {
    Frame();
    ASSERT_EQ(O(OC_STATE, w), 0) << age;
  }
  Frame();
  EXPECT_EQ(O(OC_STATE, w), 1);
  EXPECT_EQ(Only(11), (std::vector<Heard>{{96, 11}, {288, 11}}));
}

// On KNIGHTMARE it fires a straight shot every 32 frames while walking.
TEST_F(OrdinaryTest, WalkerShootsOnKnightmare) {
  Player(DIFF_KNIGHTMARE, 900);
  const int w = ObjSpawn(352, 465, KIND_WALKER);
  Frames(96);
  EXPECT_EQ(ShotFrames(), (std::vector<int>{0, 32, 64}));
  EXPECT_EQ(shots_[1].x, 352 + 5 * 8 + 16) << "from the stepped position";
  EXPECT_EQ(shots_[1].vx, 8);
  EXPECT_EQ(shots_[1].flags, OF_BOUNCE | OF_DIE_ON_WALL);
  EXPECT_EQ(O(OC_X, w), 352 + 12 * 8);
}

// It falls at most 8 px a frame; and in a column solid up to the top of the
// map it cannot be lifted out, stays where it is and the frame goes on.
TEST_F(OrdinaryTest, WalkerFallsAndGivesUpAnEndlessLift) {
  const int w = ObjSpawn(352, 300, KIND_WALKER);
  Frame();
  EXPECT_EQ(O(OC_Y, w), 308);
  Frames(30);
  EXPECT_EQ(O(OC_Y, w), 465);

  for (int row = 0; row <= FLOOR_ROW; ++row) Cell(10, row) = CELL_WALL | 2;
  const int stuck = ObjSpawn(10 * 64 + 32, 200, KIND_WALKER);
  const int p = ObjSpawn(10 * 64 + 32, 200, KIND_PATROLLER);
  Frame();
  EXPECT_EQ(O(OC_Y, stuck), 200);
  EXPECT_EQ(O(OC_Y, p), 200);
}

// --- patroller ----------------------------------------------------------------------

// ETUDE and NOCTURNE: a fresh one starts at 4 px per frame from the
// template's dir of 2 and walks at 2 after its first turn; NOCTURNE lobs
// with its walking speed every 64 frames, the first one straight up.
TEST_F(OrdinaryTest, PatrollerStartSpeedAndLobs) {
  for (int difficulty : {DIFF_ETUDE, DIFF_NOCTURNE}) {
    SCOPED_TRACE(difficulty);
    Player(difficulty);
    Cell(16, FLOOR_ROW) = 0;  // a ledge from x 1024
    liveMap[MF_CAMERA_X] = 400;  // near the screen all the way
    const int p = ObjSpawn(672, 480, KIND_PATROLLER);
    Frame();
    EXPECT_EQ(O(OC_X, p), 672);
    EXPECT_EQ(O(OC_VX, p), 4);
    EXPECT_EQ(O(OC_SPRITE, p), 793 | M);
    std::vector<int> xs;
    for (int i = 0; i < 100; ++i) {
      Frame();
      xs.push_back(O(OC_X, p));
    }
    // x + 64 reaches the ledge at x 960: the 72nd step.
    for (int i = 0; i < 100; ++i) {
      const int expected = i < 72 ? 672 + 4 * (i + 1) : 960 - 2 * (i - 71);
      ASSERT_EQ(xs[i], expected) << i;
    }
    EXPECT_EQ(O(OC_PARAM1, p), -1);
    EXPECT_EQ(O(OC_SPRITE, p), 793);
    EXPECT_EQ(O(OC_Y, p), 480);
    EXPECT_EQ(O(OC_VY, p), 0);
    if (difficulty == DIFF_ETUDE) {
      EXPECT_TRUE(shots_.empty());
    } else {
      ASSERT_EQ(ShotFrames(), (std::vector<int>{0, 64}));
      EXPECT_EQ(shots_[0].vx, 0) << "its first lob goes straight up";
      EXPECT_EQ(shots_[0].vy, -4 + 1) << "gravity after its first move";
      EXPECT_EQ(shots_[0].x, 672);
      EXPECT_EQ(shots_[1].vx, 4);
      EXPECT_EQ(shots_[1].x, 672 + 4 * 64 + 8);
      EXPECT_EQ(shots_[1].flags, 0);
    }
  }
}

// KNIGHTMARE: it stands and faces her, firing four shots in the first 16
// frames of every 64; the very first still from the template's dir of 2.
TEST_F(OrdinaryTest, PatrollerStanceOnKnightmare) {
  Player(DIFF_KNIGHTMARE);
  const int p = ObjSpawn(672, 480, KIND_PATROLLER);
  Frames(70);
  EXPECT_EQ(ShotFrames(), (std::vector<int>{0, 4, 8, 12, 64, 68}));
  EXPECT_EQ(shots_[0].x, 680);
  EXPECT_EQ(shots_[0].vx, 8);
  EXPECT_EQ(shots_[1].x, 668);
  EXPECT_EQ(shots_[1].vx, -4);
  EXPECT_EQ(shots_[1].flags, OF_BOUNCE | OF_DIE_ON_WALL);
  EXPECT_EQ(O(OC_X, p), 672);
  EXPECT_EQ(O(OC_SPRITE, p), 793);
  P(OC_X) = 900;
  Frame();
  EXPECT_EQ(O(OC_PARAM1, p), 1);
  EXPECT_EQ(O(OC_SPRITE, p), 793 | M);
  EXPECT_EQ(O(OC_X, p), 672);
}

// A touch is no stun: the dispatcher sets vx to 4 away from her, and it walks
// on at that speed until its next turn sets it back to 2.
TEST_F(OrdinaryTest, PatrollerTouchedWalksOnAtFour) {
  Player(DIFF_ETUDE);
  Cell(9, FLOOR_ROW) = 0;  // a ledge from x 576
  const int p = ObjSpawn(PX + 40, 480, KIND_PATROLLER);
  O(OC_PARAM1, p) = -1;
  O(OC_VX, p) = -2;
  Frames(4);  // boxes 220..260, 218..258, 216..256, then 214..254 touches her
  EXPECT_EQ(P(OC_LIFE), 18);
  EXPECT_EQ(O(OC_VX, p), 4);
  EXPECT_EQ(O(OC_HIT_COOLDOWN, p), 0);
  int x = O(OC_X, p);
  for (int i = 0; i < 20; ++i) {
    Frame();
    x += 4;
    ASSERT_EQ(O(OC_X, p), x);
  }
  EXPECT_EQ(O(OC_PARAM1, p), -1) << "still facing left";
  Frames(60);
  EXPECT_EQ(O(OC_VX, p), 2) << "turned at the ledge, the other way than it faced";
  EXPECT_EQ(O(OC_PARAM1, p), 1);
}

// --- caster -------------------------------------------------------------------------

class CasterTest : public OrdinaryTest {
 protected:
  static constexpr int CX = 600, CY = 300;
  void SetUp() override {
    OrdinaryTest::SetUp();
    c_ = ObjSpawn(CX, CY, KIND_CASTER);
  }
  int c_ = -1;
};

// Wait 31 frames, aim (the line is free), charge 31, blast 31, then straight
// back to aiming with sound 13 again.
TEST_F(CasterTest, Timeline) {
  Frames(30);
  EXPECT_EQ(O(OC_STATE, c_), 0);
  EXPECT_EQ(O(OC_SPRITE, c_), 795);
  Frame();  // age 30
  EXPECT_EQ(O(OC_STATE, c_), 1);
  EXPECT_EQ(O(OC_SPRITE, c_), 794);
  Frame();  // age 31: aimed
  EXPECT_EQ(O(OC_STATE, c_), 2);
  EXPECT_EQ(O(OC_BOX_W, c_), PX);
  EXPECT_EQ(O(OC_BOX_H, c_), FEET_Y - 40);
  EXPECT_EQ(O(OC_WORK1, c_), 0);

  const int before = CountEffects(FX_AFTERIMAGE);
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 4) << "age 32: the ring's four sparks";
  EXPECT_EQ(CountEffects(FX_AFTERIMAGE), before + 1);
  Frames(29);  // ages 33..61
  EXPECT_EQ(O(OC_STATE, c_), 2);
  Frame();  // age 62
  EXPECT_EQ(O(OC_STATE, c_), 3);
  EXPECT_EQ(O(OC_SPRITE, c_), 795);
  EXPECT_EQ(MapGetField(MF_SHAKE_FRAMES), 4);
  Frames(30);  // ages 63..92
  EXPECT_EQ(O(OC_STATE, c_), 3);
  Frame();  // age 93
  EXPECT_EQ(O(OC_STATE, c_), 1);
  EXPECT_EQ(O(OC_SPRITE, c_), 794);
  Frame();
  EXPECT_EQ(O(OC_STATE, c_), 2);
  EXPECT_EQ(EffectsHeard(),
            (std::vector<Heard>{{30, 13}, {31, 11}, {62, 10}, {71, 8}, {93, 13}, {94, 11}}));
  EXPECT_EQ(O(OC_X, c_), CX);
  EXPECT_EQ(O(OC_Y, c_), CY);
}

// The blast hurts from its 9th frame, only inside 80 x 32 around the target.
TEST_F(CasterTest, BlastHurtsOnlyInsideItsBox) {
  for (int shift : {0, 50, 60, -60}) {
    SCOPED_TRACE(shift);
    Player(DIFF_NOCTURNE);
    c_ = ObjSpawn(CX, CY, KIND_CASTER);
    Frames(63);  // aimed at her, the blast's first frame next
    P(OC_X) = PX + shift;
    Frames(8);  // t = 0..7
    EXPECT_EQ(P(OC_LIFE), 20);
    Frame();  // t = 8
    const bool inside = shift > -56 && shift < 56;
    EXPECT_EQ(P(OC_LIFE), inside ? 16 : 20);
    if (inside) {
      EXPECT_EQ(P(OC_FACING), shift <= 0 ? 1 : -1) << "facing the blast";
      EXPECT_EQ(P(OC_STATE), PS_HURT);
    }
  }
}

// Behind a wall it aims for as long as the line is blocked.
TEST_F(CasterTest, StaysAimingBehindAWall) {
  for (int row = 0; row < FLOOR_ROW; ++row) Cell(6, row) = CELL_WALL | 2;
  Frames(300);
  EXPECT_EQ(O(OC_STATE, c_), 1);
  EXPECT_EQ(Only(11).size(), 0u);
  for (int row = 0; row < FLOOR_ROW; ++row) Cell(6, row) = 0;
  Frame();
  EXPECT_EQ(O(OC_STATE, c_), 2);
}

// Off screen it is back to the wait at once; the counter and the target
// stay, and the wait goes on from the counter.
TEST_F(CasterTest, LeavingTheScreenMidChargeGoesBackToTheWait) {
  Frames(41);  // charging, counter 9
  ASSERT_EQ(O(OC_STATE, c_), 2);
  ASSERT_EQ(O(OC_WORK1, c_), 9);
  liveMap[MF_CAMERA_X] = 1000;
  Frames(5);
  EXPECT_EQ(O(OC_STATE, c_), 0);
  EXPECT_EQ(O(OC_WORK1, c_), 9);
  EXPECT_EQ(O(OC_BOX_W, c_), PX);
  liveMap[MF_CAMERA_X] = 0;
  Frames(21);  // counter 9..29
  EXPECT_EQ(O(OC_STATE, c_), 0);
  Frame();
  EXPECT_EQ(O(OC_STATE, c_), 1);

  // Leaving with the counter at 30 (the last frame of the charge's sparks):
  // back on screen it leaves the wait at once.
  Frames(1 + 30);
  ASSERT_EQ(O(OC_STATE, c_), 2);
  ASSERT_EQ(O(OC_WORK1, c_), 30);
  liveMap[MF_CAMERA_X] = 1000;
  Frame();
  liveMap[MF_CAMERA_X] = 0;
  SoundRecordReset();
  Frame();
  EXPECT_EQ(O(OC_STATE, c_), 1);
  EXPECT_EQ(Only(13).size(), 1u);
}

// --- bobber -------------------------------------------------------------------------

// It fires at once, brakes for 31 frames after each shot, and swings between
// the heights 64 and 384 at up to 4 px per frame.
TEST_F(OrdinaryTest, BobberBandAndShots) {
  const int b = ObjSpawn(560, 224, KIND_BOBBER);
  Frame();
  ASSERT_EQ(ShotFrames(), (std::vector<int>{0}));
  EXPECT_EQ(shots_[0].x, 552);
  EXPECT_EQ(shots_[0].vx, -4);
  EXPECT_EQ(shots_[0].flags, OF_DIE_ON_WALL);
  EXPECT_EQ(O(OC_PARAM1, b), 120);
  EXPECT_EQ(O(OC_VY, b), 1);
  EXPECT_EQ(CountEffects(FX_SPARK), 32 + 1) << "the ring and the bullet's trail";
  Frame();
  EXPECT_EQ(O(OC_VY, b), 0) << "braking";
  int lo = INT_MAX, hi = INT_MIN, turnsUp = 0, turnsDown = 0;
  int dir = O(OC_PARAM2, b);
  for (int i = 0; i < 718; ++i) {
    Frame();
    ASSERT_LE(std::abs(O(OC_VY, b)), 4);
    lo = std::min(lo, O(OC_Y, b));
    hi = std::max(hi, O(OC_Y, b));
    if (O(OC_PARAM2, b) != dir) (O(OC_PARAM2, b) < 0 ? turnsUp : turnsDown) += 1;
    dir = O(OC_PARAM2, b);
  }
  EXPECT_GE(turnsUp, 2);
  EXPECT_GE(turnsDown, 1);
  EXPECT_GT(hi, 384);
  EXPECT_LT(hi, 384 + 16);
  EXPECT_LT(lo, 64);
  EXPECT_GT(lo, 64 - 16);
  EXPECT_EQ(ShotFrames(), (std::vector<int>{0, 120, 240, 360, 480, 600}));
  EXPECT_EQ(O(OC_X, b), 560);
}

// Off screen it bobs on without firing; it fires as soon as it is near.
TEST_F(OrdinaryTest, BobberOffScreenWaitsToFire) {
  liveMap[MF_CAMERA_X] = 1200;
  const int b = ObjSpawn(560, 224, KIND_BOBBER);
  Frames(200);
  EXPECT_TRUE(shots_.empty());
  EXPECT_EQ(O(OC_PARAM1, b), 0);
  EXPECT_NE(O(OC_Y, b), 224);
  liveMap[MF_CAMERA_X] = 0;
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 32 + 1) << "the ring, then the bullet's trail";
  EXPECT_EQ(ShotFrames(), (std::vector<int>{200}));
}

// --- flyers -------------------------------------------------------------------------

// One flyer at a time from all spawners, from beyond the edge away from her,
// at least 121 frames after the spawner's last one.
TEST_F(OrdinaryTest, OneFlyerAtATimeFromSeveralSpawners) {
  ObjSpawn(100, 100, KIND_FLYER_SPAWNER);
  ObjSpawn(500, 100, KIND_FLYER_SPAWNER);
  int flyers = 0;
  int homeX = 0, homeY = 0;
  for (int i = 0; i < 600; ++i) {
    Frame();
    int alive = 0;
    for (int s = 0; s < OBJ_SLOTS; ++s) {
      if (O(OC_KIND, s) == OBJ_ENEMY + KIND_FLYER) {
        ++alive;
        if (O(OC_AGE, s) == 1 && ++flyers == 1) {
          homeX = O(OC_HOME_X, s);
          homeY = O(OC_HOME_Y, s);
        }
      }
    }
    ASSERT_LE(alive, 1) << i;
  }
  EXPECT_GE(flyers, 3);
  const std::vector<Heard> comes = Only(18);
  ASSERT_GE(comes.size(), 2u);
  EXPECT_EQ(comes[0].frame, 121);
  EXPECT_EQ(static_cast<int>(comes.size()), flyers);
  // She stands in the left half: they come from the right, flying left.
  EXPECT_EQ(homeX, 672);
  EXPECT_EQ(homeY, FEET_Y - 96);
}

// The spawn point by her place on screen; the flyer's angle leads its flight.
TEST_F(OrdinaryTest, FlyerSpawnPoint) {
  struct Case {
    int px, py, sx, sy, speed;
  } cases[] = {{319, 300, 672, 204, -4}, {320, 300, -32, 204, 4}, {600, 95, -32, 63, 4}, {100, 96, 672, 0, -4}};
  for (const Case& c : cases) {
    Player(DIFF_NOCTURNE, c.px);
    P(OC_Y) = c.py;
    const int sp = ObjSpawn(300, 200, KIND_FLYER_SPAWNER);
    O(OC_AGE, sp) = 121;
    Frame();
    const int f = ObjFindKind(OBJ_ENEMY + KIND_FLYER);
    ASSERT_GE(f, 0);
    EXPECT_EQ(O(OC_HOME_X, f), c.sx) << c.px;
    EXPECT_EQ(O(OC_HOME_Y, f), c.sy) << c.py;
    EXPECT_EQ(O(OC_VX, f), c.speed);
    EXPECT_EQ(O(OC_ANGLE, f), 64 * c.speed);
    EXPECT_EQ(O(OC_AGE, sp), 1) << "its age starts over";
  }
}

// A flyer that has left the screen is removed, still leaves its trail spark
// in that frame, and its slot is all zero.
TEST_F(OrdinaryTest, FlyerLeavingTheScreen) {
  const int f = ObjSpawn(764, 200, KIND_FLYER);
  O(OC_VX, f) = 4;
  O(OC_ANGLE, f) = 256;
  O(OC_AGE, f) = 40;
  Frame();  // still near at 764
  EXPECT_EQ(O(OC_X, f), 768);
  int spark = -1;
  for (int s = 0; s < FX_SLOTS; ++s) {
    if (EffectPool[EC_KIND][s] == FX_SPARK) spark = s;
  }
  ASSERT_GE(spark, 0);
  EXPECT_EQ(EffectPool[EC_GRAPHIC][spark], 64 | FX_BACK_LAYER);
  EXPECT_EQ(EffectPool[EC_ANGLE][spark], 512) << "shooting backward";
  EXPECT_EQ(EffectPool[EC_X][spark], 768 - 24) << "24 px behind it";
  EXPECT_EQ(EffectPool[EC_Y][spark], 200 + 7) << "8 sin(40 pi / 64) = 7.39";

  ASSERT_EQ(DrawsMadeBy([this] { Frame(); }), 1) << "the trail spark of its last frame";
  for (int c = 0; c < OBJ_COLUMNS; ++c) ASSERT_EQ(O(c, f), 0) << "column " << c;
  EXPECT_EQ(CountEffects(FX_SPARK), 2);
}

// --- spiked ball --------------------------------------------------------------------

// Dormant it drops a bullet every 24 frames, every 12 once it has a sideways
// speed; awake likewise, moving.
TEST_F(OrdinaryTest, SpikedBallDropsBullets) {
  struct Case {
    int awake, vx, vy;
    std::vector<int> frames;
  } cases[] = {{0, 0, 0, {0, 24, 48}}, {0, 8, 0, {0, 12, 24, 36, 48}}, {1, -2, 0, {0, 12, 24, 36, 48}}};
  for (const Case& c : cases) {
    Player(DIFF_NOCTURNE);
    const int b = ObjSpawn(500, 200, KIND_SPIKED_BALL);
    O(OC_PARAM1, b) = c.awake;
    O(OC_VX, b) = c.vx;
    Frames(60);
    EXPECT_EQ(ShotFrames(), c.frames);
    for (const Shot& s : shots_) EXPECT_EQ(s.flags, OF_DIE_ON_WALL);
    EXPECT_EQ(O(OC_X, b), c.awake ? 500 - 120 : 500);
    EXPECT_EQ(O(OC_ANGLE, b), 180);
    EXPECT_EQ(O(OC_PARAM1, b), c.awake ? 61 : 0);
  }
}

// Meeting the left wall and the floor in one frame: both speeds turn, one
// thud, one shake, and a bullet left at the wall.
TEST_F(OrdinaryTest, SpikedBallBouncesOnTwoAxesOnce) {
  Player(DIFF_NOCTURNE, 1000);
  for (int row = 0; row < FLOOR_ROW; ++row) Cell(0, row) = CELL_WALL | 2;
  const int b = ObjSpawn(124, 449, KIND_SPIKED_BALL);
  O(OC_PARAM1, b) = 80;  // full grown: its probes at 60 px, as far as the wall push
  O(OC_VX, b) = -2;
  O(OC_VY, b) = 3;
  Frame();
  EXPECT_EQ(O(OC_VX, b), 2);
  EXPECT_EQ(O(OC_VY, b), -3);
  EXPECT_EQ(O(OC_Y, b), 452);
  EXPECT_EQ(O(OC_X, b), 124) << "pushed back out of the wall";
  EXPECT_EQ(Only(2), (std::vector<Heard>{{0, 2}}));
  EXPECT_EQ(MapGetField(MF_SHAKE_FRAMES), 4);
  ASSERT_EQ(shots_.size(), 2u);
  EXPECT_EQ(shots_[0].x, 122 - 40) << "left at the wall";
  EXPECT_EQ(shots_[1].x, 122) << "the dropped one";
  Frame();
  EXPECT_EQ(O(OC_X, b), 126);
  EXPECT_EQ(O(OC_Y, b), 449);
  EXPECT_EQ(Only(2).size(), 1u);
}

// Woken small, it grows to a radius of 60; the wall push keeps it 60 px
// from a side wall, so it presses on the wall until its own probe reaches
// it; the angle wraps.
TEST_F(OrdinaryTest, SpikedBallGrowsUntilItsProbesReachTheWall) {
  for (int row = 0; row < FLOOR_ROW; ++row) Cell(0, row) = CELL_WALL | 2;
  const int b = ObjSpawn(124, 300, KIND_SPIKED_BALL);
  O(OC_PARAM1, b) = 1;
  O(OC_VX, b) = -2;
  O(OC_ANGLE, b) = INT32_MAX - 1;
  Frame();
  EXPECT_EQ(O(OC_ANGLE, b), INT32_MIN + 1);
  EXPECT_EQ(O(OC_PARAM1, b), 2);
  int bounceAt = -1;
  for (int i = 1; i < 100 && bounceAt < 0; ++i) {
    Frame();
    if (O(OC_VX, b) > 0) bounceAt = i;
    ASSERT_EQ(O(OC_X, b), 124);
  }
  EXPECT_EQ(bounceAt, 76) << "size 78: radius 59 reaches x 63";
}

}  // namespace
