// The traps and moving blocks stepped through the real dispatcher over small
// maps: crushers and slabs, the falling block, the dropping spike, the
// ramming block, the boulder, the sinking block, the rings, the cannon block
// and the gate block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "enemies/enemies.h"
#include "enemies/trap_fixture.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/kit.h"

using testmaps::Cell;
using testmaps::DrawsMadeBy;
using namespace traptest;

namespace {

// --- crushers and slabs ---------------------------------------------------------

// What one crusher did over a stretch of frames, read from its columns after
// each frame.
struct CrusherRun {
  std::vector<int> landings;   // frames that ended in state 1 from state 0
  std::vector<int> landedY;
  std::vector<int> rests;      // lengths of the runs of state 1
  std::vector<int> waits;      // lengths of the runs of state 3
  std::vector<int> riseEnds;   // y on the frame a rise ended
  std::vector<int> riseSteps;  // y changes on the frames of state 2 after the first
};

class CrusherTest : public TrapTest {
 protected:
  CrusherRun Watch(int c, int frames) {
    CrusherRun run;
    int state = O(OC_STATE, c);
    int y = O(OC_Y, c);
    int length = 0;
    for (int f = 0; f < frames; ++f) {
      Frame();
      const int s = O(OC_STATE, c);
      const int ny = O(OC_Y, c);
      if (s == state) {
        ++length;
        if (s == 2) run.riseSteps.push_back(ny - y);
      } else {
        if (state == 1) run.rests.push_back(length);
        if (state == 3) run.waits.push_back(length);
        if (state == 2) run.riseEnds.push_back(ny);
        if (s == 1) {
          run.landings.push_back(f);
          run.landedY.push_back(ny);
        }
        length = 1;
      }
      state = s;
      y = ny;
    }
    return run;
  }
};

// The kind table: rise speed, rest after landing, where the rise ends, the
// wait at the top. A kind-37 crusher 100 px above its floor ends each rise
// between homeY - 5 and homeY + 1 and never waits.
TEST_F(CrusherTest, KindTable) {
  constexpr int X = 300;
  struct Case {
    int kind, homeY;
    int speed;  // 0: the slab's jitter
    int rest, wait;
    int riseEnd;  // -1: jittered
  } cases[] = {
      {KIND_CRUSHER, 160, 1, 41, 21, 161},
      {KIND_RUMBLING_SLAB, 160, 0, 41, 0, -1},
      {KIND_FAST_CRUSHER, 160, 7, 1, 1, 161},
      {KIND_FAST_CRUSHER, FLOOR_Y - 100, 7, 1, 1, -2},
      {KIND_FAST_SLAB, 160, 5, 1, 1, 158},
      {KIND_BREAKABLE_SLAB, 160, 5, 1, 1, 158},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << k.kind << " home " << k.homeY);
    Player(DIFF_NOCTURNE, 1000);
    const int c = Put(k.kind, X, k.homeY);
    const CrusherRun run = Watch(c, 1200);

    ASSERT_GE(run.landings.size(), 2u);
    for (int y : run.landedY) EXPECT_EQ(y, FLOOR_Y - 29) << "(x, y+28) free, (x, y+29) floor";
    for (size_t i = 0; i + 1 < run.rests.size(); ++i) EXPECT_EQ(run.rests[i], k.rest);
    if (k.wait == 0) {
      EXPECT_TRUE(run.waits.empty()) << "the slab falls again at once";
    } else {
      for (int w : run.waits) EXPECT_EQ(w, k.wait);
    }
    ASSERT_FALSE(run.riseEnds.empty());
    for (int y : run.riseEnds) {
      if (k.riseEnd >= 0) {
        EXPECT_EQ(y, k.riseEnd);
      } else if (k.speed == 0) {
        EXPECT_TRUE(y == k.homeY + 6 || y == k.homeY + 7) << y;
      } else {
        EXPECT_GE(y, k.homeY - 5);
        EXPECT_LE(y, k.homeY + 1);
      }
    }
    for (int d : run.riseSteps) {
      if (k.speed == 0) {
        EXPECT_TRUE(d >= -2 && d <= 0) << d;
      } else {
        EXPECT_EQ(d, -k.speed);
      }
    }
    // One thud per landing, and the slab's rumble on its rising beats only.
    EXPECT_EQ(EffectsHeard(2).size(), run.landings.size());
    const std::vector<Heard> rumble = EffectsHeard(18);
    EXPECT_EQ(rumble.empty(), k.kind != KIND_RUMBLING_SLAB);
    for (const Heard& h : rumble) EXPECT_EQ(h.frame % 32, 0);
  }
}

// The landing frame: the thud, and a burst of 16 sparks 32 px under the
// centre; every spark draws four numbers.
TEST_F(CrusherTest, LandingBurst) {
  const int c = Put(KIND_CRUSHER, 300, FLOOR_Y - 29);
  O(OC_VY, c) = 1;
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 64);
  EXPECT_EQ(O(OC_STATE, c), 1);
  EXPECT_EQ(O(OC_Y, c), FLOOR_Y - 29);
  EXPECT_EQ(O(OC_VY, c), 0);
  int at = 0;
  for (int s : EffectSlots(FX_SPARK)) at += EffectPool[EC_X][s] == 300 && EffectPool[EC_Y][s] == FLOOR_Y + 3;
  EXPECT_EQ(at, 16);
  EXPECT_EQ(EffectsHeard(), (std::vector<Heard>{{0, 2}}));
}

// A rising slab: its two back-layer sparks are drawn before its jitter.
TEST_F(CrusherTest, SlabSparksBeforeItsJitter) {
  const int c = Put(KIND_RUMBLING_SLAB, 300, 160);
  O(OC_Y, c) = 400;
  O(OC_STATE, c) = 2;
  O(OC_VY, c) = -1;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    O(OC_Y, c) = 400;
    KitSeedRandom(seed);
    KitRandom(1024);
    KitRandom(1024);
    const int jitter = KitRandom(2) - 1;
    KitSeedRandom(seed);
    Frame();
    EXPECT_EQ(O(OC_Y, c), 400 - 1 + jitter) << seed;
  }
  const std::vector<int> sparks = EffectSlots(FX_SPARK);
  ASSERT_EQ(sparks.size(), 10u);
  EXPECT_EQ(EffectPool[EC_X][sparks[0]], 300);
  EXPECT_EQ(EffectPool[EC_X][sparks[1]], 364);
  EXPECT_EQ(EffectPool[EC_GRAPHIC][sparks[1]], 64 | FX_BACK_LAYER);
  EXPECT_EQ(EffectPool[EC_VY][sparks[1]], 1023) << "trunc(1024 sin 256)";
  // With no room for the sparks, the jitter is the only draw.
  testmaps::FillEffectPool();
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 1);
}

// Away from the screen a crusher does nothing at all.
TEST_F(CrusherTest, NothingAwayFromTheScreen) {
  const int c = Put(KIND_CRUSHER, 300, 160);
  O(OC_VY, c) = 5;
  Camera(2000, 0);
  EXPECT_EQ(DrawsMadeBy([this] { Frames(50); }), 0);
  EXPECT_EQ(O(OC_Y, c), 160);
  EXPECT_EQ(O(OC_VY, c), 5);
  EXPECT_EQ(O(OC_STATE, c), 0);
}

// What holds the falling things: the crusher lands on fake cells and solid
// objects, the falling block on fake cells only (it passes through solid
// objects), the spike on solid objects only (a fake cell is no wall).
TEST_F(TrapTest, LandingsOnFakeCellsAndSolidObjects) {
  constexpr int X = 300;
  enum Below { FAKE_CELL, SOLID_OBJECT };
  struct Case {
    int kind;
    Below below;
    int y;
  } cases[] = {
      {KIND_CRUSHER, FAKE_CELL, 5 * 64 - 29},   {KIND_CRUSHER, SOLID_OBJECT, 449 - 28},
      {KIND_FALLING_BLOCK, FAKE_CELL, 5 * 64 - 31}, {KIND_FALLING_BLOCK, SOLID_OBJECT, FLOOR_Y - 31},
      {KIND_DROP_SPIKE, FAKE_CELL, FLOOR_Y - 17}, {KIND_DROP_SPIKE, SOLID_OBJECT, 449 - 16},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << k.kind << (k.below == FAKE_CELL ? " fake" : " object"));
    Map(40, 12);
    Player(DIFF_NOCTURNE, X);  // under the spike
    if (k.below == FAKE_CELL) {
      Cell(X / 64, 5) = CELL_FAKE | 43;
    } else {
      // A falling block resting on the floor: solid from y 449 (exclusive) down.
      const int b = Put(KIND_FALLING_BLOCK, X, FLOOR_Y - 31);
      Frame();
      ASSERT_EQ(O(OC_Y, b), FLOOR_Y - 31);
    }
    const int o = Put(k.kind, X, 96);
    Frames(45);  // landed, and not yet rising again
    EXPECT_EQ(O(OC_Y, o), k.y);
    EXPECT_EQ(O(OC_VY, o), 0);
  }
}

// --- dropping spike -------------------------------------------------------------

// It drops when her x is within 63 px, sticks 41 frames, climbs at 2 px per
// frame, snaps to its spawn height and waits 60 frames before it can drop
// again.
TEST_F(TrapTest, DropSpikeCycle) {
  for (int dx : {63, -63, 64, -64}) {
    SCOPED_TRACE(dx);
    Player(DIFF_NOCTURNE, 300 + dx);
    const int s = Put(KIND_DROP_SPIKE, 300, 96);
    std::vector<int> drops;
    int landedAt = -1, risingAt = -1, snapAt = -1;
    int state = 0;
    for (int f = 0; f < 500; ++f) {
      Frame();
      const int st = O(OC_STATE, s);
      if (st == 1 && state != 1) drops.push_back(f);
      if (st == 2 && state != 2 && landedAt < 0) {
        landedAt = f;
        EXPECT_EQ(O(OC_Y, s), FLOOR_Y - 17);
      }
      if (st == 3 && state != 3 && risingAt < 0) risingAt = f;
      if (st == 3 && state == 3) {
        ASSERT_EQ(O(OC_VY, s), -2);
      }
      if (st == 0 && state == 3 && snapAt < 0) {
        snapAt = f;
        EXPECT_EQ(O(OC_Y, s), 96);
        EXPECT_EQ(O(OC_PARAM2, s), 60);
      }
      state = st;
    }
    if (dx == 64 || dx == -64) {
      EXPECT_TRUE(drops.empty());
      EXPECT_EQ(O(OC_Y, s), 96);
      continue;
    }
    ASSERT_GE(drops.size(), 2u);
    EXPECT_EQ(drops[0], 0);
    EXPECT_EQ(risingAt - landedAt, 41) << "stuck for 41 frames";
    EXPECT_EQ(drops[1], snapAt + 61) << "60 frames of re-arm delay";
    EXPECT_EQ(EffectsHeard(2)[0].frame, landedAt);
  }
}

// --- ramming block --------------------------------------------------------------

// A corridor with walls at columns 2 and 20 and the block between, heading
// left: it accelerates to 8 px per frame, crashes at age 71 (backed out
// until its probe is free), rests 61 frames and sets off to the right. Far
// off screen it does all that, trail sparks and their draws included, but
// without the crash's sound, shake and rubble.
TEST_F(TrapTest, RamBlockNearAndFarFromTheScreen) {
  for (bool near : {true, false}) {
    SCOPED_TRACE(near ? "near" : "far");
    Map(40, 12);
    for (int row = 0; row < FLOOR_ROW; ++row) {
      Cell(2, row) = FLOOR;
      Cell(20, row) = FLOOR;
    }
    Player(DIFF_NOCTURNE, 1000);
    if (!near) Camera(5000, 0);
    const int r = Put(KIND_RAM_BLOCK, 672, 352);
    for (int f = 0; f < 71; ++f) {
      const int sparks = static_cast<int>(EffectSlots(FX_SPARK).size());
      EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 1) << f;
      ASSERT_EQ(static_cast<int>(EffectSlots(FX_SPARK).size()), sparks + 1) << "the trail spark";
    }
    EXPECT_EQ(O(OC_VX, r), -8);
    EXPECT_EQ(O(OC_STATE, r), 0);
    const int draws = DrawsMadeBy([this] { Frame(); });  // age 71: the crash
    EXPECT_EQ(O(OC_STATE, r), 1);
    EXPECT_EQ(O(OC_X, r), 224) << "probe x - 64 + 32 free at 192";
    EXPECT_EQ(O(OC_VX, r), 0);
    EXPECT_EQ(O(OC_PARAM1, r), 1);
    const int trail = EffectSlots(FX_SPARK).back();
    EXPECT_EQ(EffectPool[EC_X][trail], 224 + 32 - 64) << "trailing edge of the new direction";
    EXPECT_EQ(EffectPool[EC_ANGLE][trail], 512);
    int rest = 1;
    while (O(OC_STATE, r) == 1 && rest < 100) {
      Frame();
      rest += O(OC_STATE, r) == 1;
    }
    EXPECT_EQ(rest, 61);
    Frames(40);
    EXPECT_GT(O(OC_X, r), 224);
    EXPECT_EQ(O(OC_PARAM1, r), 1);
    if (near) {
      EXPECT_EQ(draws, 1 + 4 * 6 + 16 * 4 + 16 * 5);
      EXPECT_EQ(EffectsHeard(), (std::vector<Heard>{{71, 2}, {132, 18}}));
      EXPECT_EQ(MapGetField(MF_SHAKE_FRAMES), 30);
      EXPECT_EQ(EffectSlots(FX_DEBRIS).size(), 20u);
    } else {
      EXPECT_EQ(draws, 1);
      EXPECT_TRUE(EffectsHeard().empty());
      EXPECT_EQ(MapGetField(MF_SHAKE_FRAMES), 0);
      EXPECT_TRUE(EffectSlots(FX_DEBRIS).empty());
    }
  }
}

// Mended: a block whose probe can never come free (a row of walls to the
// map's edges), or that crashes standing still, crashes where it stands;
// the frames go on.
TEST_F(TrapTest, RamBlockThatCannotBackOut) {
  Map(20, 12);
  for (int col = 0; col < 20; ++col) Cell(col, 5) = FLOOR;
  Player(DIFF_NOCTURNE, 1000);
  const int r = Put(KIND_RAM_BLOCK, 672, 352);
  Frames(600);
  EXPECT_EQ(O(OC_X, r), 672);
  EXPECT_EQ(EffectsHeard(2).size(), 10u) << "a crash every 62 frames, each at a standstill";

  // vx 0 with its probe in a wall: no step back, the crash goes on.
  Map(20, 12);
  Player(DIFF_NOCTURNE, 1000);
  const int q = Put(KIND_RAM_BLOCK, 300, 352);
  Cell((300 + 32) / 64, 5) = FLOOR;
  O(OC_AGE, q) = 1;
  Frame();
  EXPECT_EQ(O(OC_X, q), 300);
  EXPECT_EQ(O(OC_STATE, q), 1);
  EXPECT_EQ(O(OC_PARAM1, q), 1);
}

// --- boulder --------------------------------------------------------------------

class BoulderTest : public TrapTest {
 protected:
  // A wide map: the boulder's speed caps and stop limit lie far to the right.
  void SetUp() override {
    TrapTest::SetUp();
    Map(120, 12);
    Player(DIFF_NOCTURNE, 100);
  }
};

// It wakes when her x is more than 240 px right of its own, or at once on
// KNIGHTMARE; the waking frame does not roll yet.
TEST_F(BoulderTest, WakingByDifficulty) {
  struct Case {
    int difficulty, playerDx;
    bool awake;
  } cases[] = {
      {DIFF_NOCTURNE, 240, false}, {DIFF_NOCTURNE, 241, true}, {DIFF_ETUDE, 241, true},
      {DIFF_ETUDE, -500, false},   {DIFF_KNIGHTMARE, -500, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.difficulty << " " << k.playerDx);
    Player(k.difficulty, 600 + k.playerDx);
    Camera(5000, 0);  // wherever it is
    const int b = Put(KIND_BOULDER, 600, FEET_Y);
    Frame();
    EXPECT_EQ(O(OC_STATE, b), k.awake ? 1 : 0);
    EXPECT_EQ(O(OC_CONTACT_DAMAGE, b), k.awake ? 20 : 0);
    EXPECT_EQ(O(OC_VX, b), 0);
    EXPECT_TRUE(EffectsHeard().empty());
    Frame();  // age 1: rolling but no thump yet
    EXPECT_EQ(O(OC_X, b), 600);
    Frames(63);  // age 64: the first thump
    EXPECT_EQ(O(OC_VX, b), k.awake ? 1 : 0);
    EXPECT_EQ(EffectsHeard(2).size(), k.awake ? 1u : 0u);
  }
}

// Thumps come every 64, 32 or 16 frames by the speed cap of where it
// rolls, and each one under the cap adds 1 px per frame.
TEST_F(BoulderTest, ThumpsAndSpeedCaps) {
  struct Case {
    int difficulty, x, cap;
  } cases[] = {
      {DIFF_NOCTURNE, 640, 1},     {DIFF_NOCTURNE, 1344, 2},    {DIFF_ETUDE, 2624, 4},
      {DIFF_KNIGHTMARE, 1344, 1},  {DIFF_KNIGHTMARE, 2048, 2},  {DIFF_KNIGHTMARE, 4864, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.difficulty << " x " << k.x);
    Map(120, 12);
    Player(k.difficulty, 100);
    const int b = Put(KIND_BOULDER, k.x, FEET_Y);
    O(OC_STATE, b) = 1;
    std::vector<int> thumps;
    int top = 0;
    for (int f = 0; f < 200; ++f) {
      liveMap[MF_SHAKE_FRAMES] = 0;
      const int vx = O(OC_VX, b);
      Frame();
      // A thump's shake is the last one written in its frame.
      const bool thump = MapGetField(MF_SHAKE_FRAMES) == 8;
      if (thump) {
        thumps.push_back(f);
        EXPECT_EQ(O(OC_PARAM1, b), 7) << "8, and the same frame's count-down";
      }
      EXPECT_EQ(O(OC_VX, b), thump && vx < k.cap ? vx + 1 : vx) << f;
      top = std::max(top, O(OC_VX, b));
    }
    ASSERT_GE(thumps.size(), 3u);
    for (int f : thumps) EXPECT_EQ(f % (64 / k.cap), 0) << f;
    EXPECT_EQ(thumps[0], 0);
    EXPECT_EQ(top, k.cap);
  }
}

// Each frame on the ground it clears the column 48 px behind its centre:
// every solid point from just below it up to row 1, with rubble and a block
// after-image at the cell's top-left; tile 4 whether or not it is solid;
// and a tile 53 under the road becomes tile 52.
TEST_F(BoulderTest, SweepsTheColumnBehindIt) {
  constexpr int C = (600 - 48) / 64;  // 8
  Cell(C, 0) = FLOOR;
  Cell(C, 2) = 4;  // scenery, not a wall
  Cell(C, 3) = FLOOR;
  Cell(C, FLOOR_ROW + 1) = CELL_WALL | 53;
  Cell(C + 1, FLOOR_ROW + 1) = CELL_WALL | 53;
  Player(DIFF_NOCTURNE, 1000);
  const int b = Put(KIND_BOULDER, 600, FEET_Y);
  Frame();  // wakes
  EXPECT_EQ(Cell(C, FLOOR_ROW), FLOOR);
  // Two solid cells and the cracked beam: 16 sparks and 16 pieces each.
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 3 * (16 * 4 + 16 * 5));
  EXPECT_EQ(O(OC_X, b), 600);
  EXPECT_EQ(Cell(C, FLOOR_ROW), 0);
  EXPECT_EQ(Cell(C, 3), 0);
  EXPECT_EQ(Cell(C, 2), 0);
  EXPECT_EQ(Cell(C, 0), FLOOR) << "row 0 is above the sweep";
  EXPECT_EQ(Cell(C, FLOOR_ROW + 1), 52);
  EXPECT_EQ(Cell(C + 1, FLOOR_ROW), FLOOR) << "the road under its centre";
  EXPECT_EQ(Cell(C + 1, FLOOR_ROW + 1), CELL_WALL | 53);
  std::vector<std::pair<int, int>> images;
  for (int s : EffectSlots(FX_AFTERIMAGE)) {
    EXPECT_EQ(EffectPool[EC_GRAPHIC][s], 1579);
    EXPECT_EQ(EffectPool[EC_VY][s], 255) << "drifting down";
    images.emplace_back(EffectPool[EC_X][s], EffectPool[EC_Y][s]);
  }
  EXPECT_EQ(images, (std::vector<std::pair<int, int>>{{C * 64, FLOOR_ROW * 64}, {C * 64, 3 * 64}}));
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 0) << "nothing left to clear";
}

// Dropped from the air it falls, gaining 1 px per frame every 4 frames, and
// is lifted out of the floor with a shake of 30.
TEST_F(BoulderTest, FallsAndLandsWithAShake) {
  Player(DIFF_KNIGHTMARE, 100);
  const int b = Put(KIND_BOULDER, 600, 300);
  int landed = -1;
  for (int f = 0; f < 200 && landed < 0; ++f) {
    const int vy = O(OC_VY, b);
    Frame();
    if (f > 0 && f % 4 == 0) {
      EXPECT_EQ(O(OC_VY, b), landed < 0 && O(OC_Y, b) < FEET_Y ? vy + 1 : 0) << f;
    }
    if (O(OC_Y, b) == FEET_Y) landed = f;
  }
  ASSERT_GT(landed, 0);
  EXPECT_EQ(O(OC_VY, b), 0);
  EXPECT_EQ(MapGetField(MF_SHAKE_FRAMES), landed % 64 == 0 ? 8 : 30);
  EXPECT_EQ(EffectsHeard(2).front().frame, landed);
}

// Past its stop limit a wall 96 px ahead and 32 px up stops it for good;
// stopping on a thump frame it still thumps, but stays at vx 0.
TEST_F(BoulderTest, StopsForGoodPastItsLimit) {
  for (int row = 5; row < FLOOR_ROW; ++row) Cell(45, row) = FLOOR;  // x 2880..2943, rows 5..7
  Player(DIFF_NOCTURNE, 100);
  const int b = Put(KIND_BOULDER, 2780, FEET_Y);
  O(OC_STATE, b) = 1;
  O(OC_VX, b) = 4;
  O(OC_AGE, b) = 16 * 10;  // a thump frame at cap 4
  Frame();
  EXPECT_EQ(O(OC_X, b), 2784);
  EXPECT_EQ(O(OC_STATE, b), 2);
  EXPECT_EQ(O(OC_VX, b), 0);
  EXPECT_EQ(O(OC_PARAM1, b), 7) << "the thump of the stop frame (8, counted down once)";
  EXPECT_EQ(MapGetField(MF_SHAKE_FRAMES), 8) << "the thump's shake after the stop's 60";
  EXPECT_EQ(EffectsHeard(), (std::vector<Heard>{{0, 2}, {0, 2}}));
  Frames(100);
  EXPECT_EQ(O(OC_X, b), 2784);
  EXPECT_EQ(O(OC_STATE, b), 2);
  EXPECT_EQ(O(OC_PARAM1, b), 7) << "no longer counted down";
  EXPECT_EQ(EffectsHeard().size(), 2u);

  // Left of the limit the same wall does not stop it: it is lifted over it.
  Player(DIFF_KNIGHTMARE, 100);
  const int c = Put(KIND_BOULDER, 2780, FEET_Y);
  O(OC_STATE, c) = 1;
  O(OC_VX, c) = 4;
  Frames(40);
  EXPECT_EQ(O(OC_STATE, c), 1);
  EXPECT_GT(O(OC_X, c), 2880);
  EXPECT_EQ(O(OC_Y, c), 5 * 64 - 1) << "on top of the wall";
}

// Mended: past the map's right edge everything is solid and the lift gives
// up, so the boulder goes on rolling at the height the lift left it; the
// frames go on.
TEST_F(BoulderTest, RollsOffTheMapsRightEdgeWithoutHanging) {
  Map(20, 12);
  Player(DIFF_KNIGHTMARE, 100);
  const int b = Put(KIND_BOULDER, 1200, FEET_Y);
  O(OC_VX, b) = 2;
  int outsideY = -1;
  for (int f = 0; f < 600; ++f) {
    Frame();
    if (O(OC_X, b) >= 20 * 64 + 64) {
      if (outsideY < 0) outsideY = O(OC_Y, b);
      ASSERT_EQ(O(OC_Y, b), outsideY) << f;
      ASSERT_EQ(O(OC_VY, b), 0) << f;
    }
  }
  EXPECT_GT(O(OC_X, b), 20 * 64 + 500);
  EXPECT_EQ(O(OC_STATE, b), 1);
}

// --- sinking block --------------------------------------------------------------

// She rides it down only while her feet are exactly on its top edge and her
// x strictly within 40 px of its own; otherwise it climbs back toward home.
TEST_F(TrapTest, SinkingBlockUnderHerFeet) {
  struct Case {
    int dx, dy;
    bool sinks;
  } cases[] = {{0, 0, true},    {39, 0, true}, {-39, 0, true}, {40, 0, false},
               {-40, 0, false}, {0, 1, false}, {0, -1, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.dx << "," << k.dy);
    Player(DIFF_NOCTURNE);
    const int b = Put(KIND_SINKING_BLOCK, 300, 288);
    O(OC_Y, b) = 290;  // pressed 2 px down already
    P(OC_X) = 300 + k.dx;
    P(OC_Y) = 290 - 32 + k.dy;
    Frame();
    EXPECT_EQ(O(OC_Y, b), k.sinks ? 291 : 289);
    EXPECT_EQ(P(OC_Y), 258 + k.dy + (k.sinks ? 1 : 0));
  }
  // Left alone it stops at its spawn height; ridden it has no floor.
  Player(DIFF_NOCTURNE, 1000);
  const int b = Put(KIND_SINKING_BLOCK, 300, 288);
  O(OC_Y, b) = 290;
  Frames(5);
  EXPECT_EQ(O(OC_Y, b), 288);
  P(OC_X) = 300;
  P(OC_Y) = 256;
  Frames(400);
  EXPECT_EQ(O(OC_Y, b), 688);
  EXPECT_EQ(P(OC_Y), 656);
}

// --- rings ----------------------------------------------------------------------

class RingTest : public TrapTest {
 protected:
  // Two rings 100 px apart on one line; she stands where the lower crossing
  // point will first be (x 200, y about 470).
  void SetUp() override {
    TrapTest::SetUp();
    a_ = Put(KIND_RING_WAVE, 150, 460);
    b_ = Put(KIND_RING_WAVE, 250, 460);
  }
  // New sparks made in the frame just run.
  std::vector<int> NewSparks(int before) const {
    std::vector<int> out;
    for (int s : EffectSlots(FX_SPARK)) {
      if (s >= before) out.push_back(s);
    }
    return out;
  }
  int a_ = -1, b_ = -1;
};

// Equal rings cross from the frame on which 2r > 100: the higher ring sees
// the lower one already grown (age 16, r 51); from age 18 both show their
// point, one on each side of the line between the centres.
TEST_F(RingTest, CrossingPoints) {
  P(OC_X) = 1000;
  Frames(16);
  EXPECT_TRUE(EffectSlots(FX_SPARK).empty());
  Frame();  // age 16
  std::vector<int> s = EffectSlots(FX_SPARK);
  ASSERT_EQ(s.size(), 1u);
  auto onBoth = [](int slot, int r1, int r2) {
    const double x = EffectPool[EC_X][slot], y = EffectPool[EC_Y][slot];
    EXPECT_NEAR(std::hypot(x - 150, y - 460), r1, 1.5);
    EXPECT_NEAR(std::hypot(x - 250, y - 460), r2, 1.5);
  };
  onBoth(s[0], 51, 51);
  EXPECT_GT(EffectPool[EC_Y][s[0]], 460) << "the higher ring's point is below the line";
  EXPECT_EQ(EffectPool[EC_GRAPHIC][s[0]], 72);
  EXPECT_EQ(EffectPool[EC_SCALE][s[0]], 100);
  EXPECT_EQ(EffectPool[EC_VX][s[0]], 0);
  Frame();  // age 17: odd, no test
  EXPECT_EQ(EffectSlots(FX_SPARK).size(), 1u);
  EXPECT_EQ(DrawsMadeBy([this] { Frame(); }), 2);  // age 18
  s = EffectSlots(FX_SPARK);
  ASSERT_EQ(s.size(), 3u);
  onBoth(s[1], 57, 54);
  onBoth(s[2], 57, 57);
  EXPECT_LT(EffectPool[EC_Y][s[1]], 460) << "the lower ring's point is above";
  EXPECT_GT(EffectPool[EC_Y][s[2]], 460);
  EXPECT_EQ(P(OC_LIFE), 20);
}

// A crossing point on her hurts her for 2 and removes the ring that found
// it; she turns to face its centre. While she cannot be hurt nothing
// happens, and off the screen a point neither shows nor hurts.
TEST_F(RingTest, HurtsOnlyWhereItCanBeSeenAndSheCanBeHurt) {
  Frames(17);  // ages 0..16: the higher ring's point at (200, 470)
  EXPECT_EQ(P(OC_LIFE), 18);
  EXPECT_EQ(O(OC_KIND, b_), 0) << "the ring that hurt her is gone";
  EXPECT_EQ(O(OC_KIND, a_), OBJ_ENEMY + KIND_RING_WAVE);
  EXPECT_EQ(P(OC_STATE), PS_HURT);

  for (bool hurtState : {true, false}) {
    Player(DIFF_NOCTURNE);
    a_ = Put(KIND_RING_WAVE, 150, 460);
    b_ = Put(KIND_RING_WAVE, 250, 460);
    if (hurtState) {
      P(OC_STATE) = PS_HURT;
    } else {
      Camera(0, 700);  // the points are above the screen's top
    }
    Frames(30);
    EXPECT_EQ(P(OC_LIFE), 20);
    EXPECT_EQ(O(OC_KIND, b_), OBJ_ENEMY + KIND_RING_WAVE);
    EXPECT_EQ(EffectSlots(FX_SPARK).empty(), !hurtState);
  }
}

// A ring alone never meets itself: it grows 3 px a frame for 256 frames
// (last radius 768) and is removed on its 257th.
TEST_F(RingTest, ALoneRingRunsOutAt256) {
  ObjFree(b_);
  P(OC_X) = 150;
  P(OC_Y) = 460;
  Frames(256);
  EXPECT_EQ(O(OC_PARAM1, a_), 768);
  EXPECT_TRUE(EffectSlots(FX_SPARK).empty());
  EXPECT_EQ(P(OC_LIFE), 20);
  Frame();
  EXPECT_EQ(O(OC_KIND, a_), 0);
}

// --- cannon block ---------------------------------------------------------------

// A lob up and to the right from (x + 32, y - 48) every 4 frames near the
// screen; on ETUDE it first shifts 8 px left on each of its first four
// frames, near the screen or not.
TEST_F(TrapTest, CannonBlockShiftAndLobs) {
  for (int difficulty : {DIFF_ETUDE, DIFF_NOCTURNE}) {
    SCOPED_TRACE(difficulty);
    Player(difficulty, 1000);
    Camera(3000, 0);
    const int c = Put(KIND_CANNON_BLOCK, 400, 416);
    Frames(4);
    EXPECT_EQ(O(OC_X, c), difficulty == DIFF_ETUDE ? 368 : 400);
    EXPECT_TRUE(Bullets().empty());
    Camera(0, 0);
    Frames(8);  // ages 4..11: lobs at 4 and 8
    EXPECT_EQ(O(OC_X, c), difficulty == DIFF_ETUDE ? 368 : 400);
    const std::vector<int> b = Bullets();
    ASSERT_EQ(b.size(), 2u);
    const int x = O(OC_X, c);
    // The newest has moved once: from (x + 32, y - 48) by (3, -3).
    EXPECT_EQ(O(OC_X, b[1]), x + 32 + 3 * 4);
    EXPECT_EQ(O(OC_X, b[0]) - O(OC_X, b[1]), 3 * 4);
    EXPECT_EQ(O(OC_FLAGS, b[0]), OF_DIE_ON_WALL);
    EXPECT_EQ(O(OC_PARAM2, b[0]), 72);
    EXPECT_EQ(O(OC_PARAM3, b[0]), 150);
  }
}

// --- gate block -----------------------------------------------------------------

class GateTest : public TrapTest {
 protected:
  static constexpr int GX = 608, GY = 480;  // cell (9, 7)
  void SetUp() override {
    TrapTest::SetUp();
    Cell(GX / 64, GY / 64) = CELL_ENEMY | CELL_WALL | 43;
    testmaps::CommitCopies();
    Player(DIFF_NOCTURNE, GX - 150);
  }
};

// With no spiked ball on the map it opens on its first frame: its cell is
// emptied and the dispatcher frees it with its death sound.
TEST_F(GateTest, OpensAtOnceWithoutBalls) {
  const int g = Put(KIND_GATE_BLOCK, GX, GY);
  Frame();
  EXPECT_EQ(O(OC_KIND, g), 0);
  EXPECT_EQ(Cell(GX / 64, GY / 64), 0);
  EXPECT_EQ(EffectsHeard(), (std::vector<Heard>{{0, 2}}));
}

// Her coming within 100 px wakes every ball at once (down and to the left),
// while the highest ball sleeps and is in view; the gate opens on the frame
// after the last ball is gone.
TEST_F(GateTest, WakesTheBallsTogetherAndOpensWhenTheyAreGone) {
  const int low = Put(KIND_SPIKED_BALL, 400, 200);
  const int g = Put(KIND_GATE_BLOCK, GX, GY);
  const int high = Put(KIND_SPIKED_BALL, 500, 200);
  Frame();
  EXPECT_EQ(O(OC_PARAM1, low), 0) << "she is 150 px away";
  P(OC_X) = GX - 99;
  P(OC_Y) = GY;
  Frame();
  // The lower ball ran before the gate woke it; the higher one after, so it
  // has moved and grown once already.
  EXPECT_EQ(O(OC_PARAM1, low), 1);
  EXPECT_EQ(O(OC_X, low), 400);
  EXPECT_EQ(O(OC_PARAM1, high), 2);
  EXPECT_EQ(O(OC_X, high), 498);
  EXPECT_EQ(O(OC_Y, high), 203);
  Frame();
  EXPECT_EQ(O(OC_PARAM1, low), 2) << "woken once: the highest ball is awake now";
  EXPECT_EQ(O(OC_X, low), 398);
  ObjFree(low);
  Frame();
  EXPECT_EQ(O(OC_HP, g), HP_IMMUNE);
  ObjFree(high);
  Frame();
  EXPECT_EQ(O(OC_KIND, g), 0);
  EXPECT_EQ(Cell(GX / 64, GY / 64), 0);
}

// The highest ball decides: awake already, or out of view, nothing wakes.
TEST_F(GateTest, TheHighestBallDecides) {
  for (bool awake : {true, false}) {
    SCOPED_TRACE(awake ? "awake" : "out of view");
    Player(DIFF_NOCTURNE, GX - 50);
    const int low = Put(KIND_SPIKED_BALL, 400, 200);
    Put(KIND_GATE_BLOCK, GX, GY);
    const int high = Put(KIND_SPIKED_BALL, awake ? 500 : 2000, 200);
    if (awake) {
      O(OC_PARAM1, high) = 1;
      O(OC_VX, high) = 0;
    }
    Frames(3);
    EXPECT_EQ(O(OC_PARAM1, low), 0);
    EXPECT_EQ(O(OC_VX, low), 0);
  }
}

// On map 54 the gates wait for the door boss only: they open as soon as
// none exists, and their cells keep their value.
TEST_F(GateTest, OnTheDoorBossMap) {
  P(OC_MAP_INDEX) = 54;
  const int boss = Put(KIND_DOOR_BOSS, 300, 400);
  const int g = Put(KIND_GATE_BLOCK, GX, GY);
  Frames(3);
  EXPECT_EQ(O(OC_HP, g), HP_IMMUNE);
  ObjFree(boss);
  Frame();
  EXPECT_EQ(O(OC_KIND, g), 0);
  EXPECT_EQ(Cell(GX / 64, GY / 64), CELL_ENEMY | CELL_WALL | 43);
}

// --- lifts that can never end (mended) ------------------------------------------

// A crusher, a falling block and a spike inside a column of walls up to the
// map's top: the lift gives up and leaves y where it was, the landing goes
// on as written, and the frames go on.
TEST_F(TrapTest, EndlessLiftsGiveUp) {
  for (int kind : {KIND_CRUSHER, KIND_FALLING_BLOCK, KIND_DROP_SPIKE}) {
    SCOPED_TRACE(kind);
    Map(20, 12);
    for (int row = 0; row < FLOOR_ROW; ++row) Cell(4, row) = FLOOR;
    Player(DIFF_NOCTURNE, 288);
    const int o = Put(kind, 288, 224);
    Frame();
    EXPECT_EQ(O(OC_Y, o), 224);
    EXPECT_EQ(O(OC_VY, o), 0);
    Frames(400);
    // Each rise ends at once; the crusher's next fall starts from there and
    // its landing lift gives up again, so it creeps up 1 px per cycle.
    EXPECT_GE(O(OC_Y, o), 224 - 8);
    EXPECT_LE(O(OC_Y, o), 224);
  }
}

}  // namespace
