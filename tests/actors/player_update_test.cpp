// The heroine's controller on small maps, one scenario per verb: walking,
// jumping, falling, crouching and sliding, the chain, breaking blocks, keys
// and doors, checkpoints, the clock, death and respawn, the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/input.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "support/headless_fixture.h"

using testmaps::Cell;
using testmaps::CountEffects;
using testmaps::DrawsMadeBy;

namespace {

constexpr int32_t R = IN_RIGHT;
constexpr int32_t L = IN_LEFT;
constexpr int32_t D = IN_DOWN;
constexpr int32_t J = IN_JUMP;
constexpr int32_t A = IN_ATTACK;

constexpr int kFloorRow = 8;
constexpr int kFloorY = kFloorRow * 64;  // the floor's top edge
constexpr int kStandY = kFloorY - 1;     // her feet standing on it

int32_t& P(int column) { return ObjectTable[column][playerSlot]; }

bool Requested(int kind, int id) {
  SoundRequestT r;
  for (uint32_t n = 0; SoundRecordGet(n, &r); ++n) {
    if (r.kind == kind && r.id == id) return true;
  }
  return false;
}

int CountRequests(int kind, int id) {
  int count = 0;
  SoundRequestT r;
  for (uint32_t n = 0; SoundRecordGet(n, &r); ++n) count += r.kind == kind && r.id == id;
  return count;
}

class ControllerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::memset(saveRecord, 0, sizeof saveRecord);
    SaveDefaults();
    MakeRoom(30, 10);
    StartPlayer(false);
  }
  void TearDown() override {
    currentMapIndex = -1;
    HeadlessTest::TearDown();
  }

  // A room of width x height cells with a floor in rows 8 and 9 and the
  // start at cell 2 of row 7.
  static void MakeRoom(int width, int height, int mapIndex = 0) {
    testmaps::ResetTables();
    testmaps::MakeMap(width, height);
    for (int col = 0; col < width; ++col) {
      for (int row = kFloorRow; row < height; ++row) Cell(col, row) = CELL_WALL | 64;
    }
    liveMap[MF_START_X] = 2 * 64 + 32;
    liveMap[MF_START_Y] = kFloorY;
    testmaps::CommitCopies();
    currentMapIndex = mapIndex;
  }

  // The run's set-up and the map start, as the map loop does them.
  static void StartPlayer(bool story, int lives = 0) {
    ObjClearAll();
    FxClearAll();
    ASSERT_TRUE(story ? PlayerNewStory(0) : PlayerNewTimeAttack(currentMapIndex));
    if (lives > 0) P(OC_LIVES) = lives;
    PlayerStartArea();
    KitSeedRandom(37564);
    PlayerPlaceAtMapStart();
    SoundRecordReset();
  }

  // Keeps the map's current cells as its checkpoint copy (what a respawn
  // restores).
  static void Commit() { testmaps::CommitCopies(); }

  static int Step(int32_t input) { return PlayerUpdate(input); }
  static void Steps(int n, int32_t input) {
    for (int i = 0; i < n; ++i) PlayerUpdate(input);
  }
  // Puts her standing at x on the floor, at rest, nothing held, the chain
  // home.
  static void StandAt(int x, int facing = 1) {
    P(OC_PREV_INPUT) = 0;
    P(OC_WEAPON_TIMER) = 0;
    P(OC_WEAPON_OUT) = 0;
    P(OC_X) = x;
    P(OC_Y) = kStandY;
    P(OC_VX) = 0;
    P(OC_VY) = 0;
    P(OC_FACING) = facing;
    P(OC_STATE) = PS_STAND;
    P(OC_STATE_TIMER) = 0;
  }
};

// --- walking ----------------------------------------------------------------------

TEST_F(ControllerTest, WalkFrictionAndLeftBeatsRight) {
  Step(0);  // lifted onto the floor
  EXPECT_EQ(P(OC_Y), kStandY);
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  const int x0 = P(OC_X);
  Steps(10, R);
  EXPECT_EQ(P(OC_X), x0 + 30);
  EXPECT_EQ(P(OC_STATE), PS_WALK);
  EXPECT_EQ(P(OC_FACING), 1);
  const int t = P(OC_STATE_TIMER);
  // Released: the speed runs out one step a frame, then she stands, the
  // timer running on.
  const int vxs[] = {2, 1, 0};
  const int states[] = {PS_WALK, PS_WALK, PS_STAND};
  for (int i = 0; i < 3; ++i) {
    Step(0);
    EXPECT_EQ(P(OC_VX), vxs[i]);
    EXPECT_EQ(P(OC_STATE), states[i]);
  }
  EXPECT_EQ(P(OC_STATE_TIMER), t + 3);
  EXPECT_EQ(P(OC_X), x0 + 30 + 2 + 1);
  // Both directions: left wins; down holds her still.
  Step(L | R);
  EXPECT_EQ(P(OC_VX), -3);
  EXPECT_EQ(P(OC_FACING), -1);
  StandAt(P(OC_X));
  Steps(3, R | D);
  EXPECT_EQ(P(OC_STATE), PS_CROUCH);
  EXPECT_EQ(P(OC_VX), 0);
  EXPECT_EQ(P(OC_FACING), 1);
}

TEST_F(ControllerTest, FrictionWhileHeldOnlyOnEveryFourthFrame) {
  // A held key that is not a direction leaves friction to every 4th frame
  // of age; with nothing held it comes every frame.
  StandAt(100);
  P(OC_VX) = 6;
  P(OC_AGE) = 9;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    Step(IN_UP);
    seen.push_back(P(OC_VX));
  }
  EXPECT_EQ(seen, (std::vector<int>{6, 6, 6, 5}));  // oldAge 9, 10, 11, 12
  Steps(3, 0);
  EXPECT_EQ(P(OC_VX), 2);
}

TEST_F(ControllerTest, WallPushHoldsHerOutOfWalls) {
  Cell(6, 7) = CELL_WALL | 64;  // a one-cell wall at x 384..447
  Cell(6, 6) = CELL_WALL | 64;
  StandAt(300);
  Steps(40, R);
  EXPECT_EQ(P(OC_X), 384 - 17);
  EXPECT_EQ(P(OC_STATE), PS_WALK);
  // Put into the wall, she is pushed out by up to 16 px a frame.
  StandAt(384 - 10);
  Step(0);
  EXPECT_EQ(P(OC_X), 384 - 17);
}

// --- jumping and falling -------------------------------------------------------------

TEST_F(ControllerTest, FullJumpRises136AndReleaseCutsIt) {
  Step(0);
  int top = P(OC_Y);
  int fallAt = -1;
  for (int f = 0; f < 80; ++f) {
    const int before = P(OC_STATE);
    Step(J);
    if (f == 0) {
      EXPECT_EQ(P(OC_STATE), PS_JUMP);
      EXPECT_EQ(P(OC_STATE_TIMER), 0);
    }
    if (P(OC_Y) < top) top = P(OC_Y);
    if (before == PS_JUMP && P(OC_STATE) == PS_FALL && fallAt < 0) fallAt = f;
  }
  EXPECT_EQ(kStandY - top, 136);
  EXPECT_EQ(fallAt, 36);  // T = 36 after the press
  EXPECT_EQ(CountRequests(SOUND_REQ_EFFECT, 6), 1);
  EXPECT_EQ(CountRequests(SOUND_REQ_EFFECT, 5), 1);  // she landed
  EXPECT_EQ(P(OC_Y), kStandY);
  EXPECT_EQ(P(OC_STATE), PS_STAND);

  // Released at T = 10: the rise ends with vy 0.
  StandAt(200);
  Step(J);
  Steps(9, J);
  EXPECT_EQ(P(OC_STATE), PS_JUMP);
  Step(0);
  EXPECT_EQ(P(OC_STATE), PS_FALL);
  EXPECT_EQ(P(OC_VY), 0);
  EXPECT_EQ(P(OC_STATE_TIMER), 0);
  // A running jump keeps 3 px a frame; a jump from standing with both
  // directions held goes right.
  StandAt(200);
  Step(J | L | R);
  EXPECT_EQ(P(OC_VX), 3);
}

TEST_F(ControllerTest, AHeadHitPushesHerDownOutOfTheCeiling) {
  // A ceiling whose underside is at y 384: the rise stops under it.
  for (int col = 0; col < 10; ++col) Cell(col, 5) = CELL_WALL | 64;
  StandAt(200);
  Step(J);
  for (int f = 0; f < 30 && P(OC_STATE) == PS_JUMP; ++f) Step(J);
  EXPECT_EQ(P(OC_STATE), PS_FALL);
  EXPECT_EQ(P(OC_Y) - 48, 384);
}

TEST_F(ControllerTest, FallingAcceleratesFasterWithDown) {
  struct Case {
    int32_t input;
    std::vector<int> vy;
  };
  const Case cases[] = {
      // T 1, 2, 3, ...: +1 on even T, and +1 more every frame with down.
      {0, {0, 1, 1, 2, 2, 3, 3, 4}},
      {D, {1, 3, 4, 6, 7, 9, 10, 12}},
  };
  for (const Case& c : cases) {
    StandAt(200);
    P(OC_Y) = 100;
    P(OC_STATE) = PS_FALL;
    std::vector<int> seen;
    for (size_t i = 0; i < c.vy.size(); ++i) {
      Step(c.input);
      seen.push_back(P(OC_VY));
    }
    EXPECT_EQ(seen, c.vy) << c.input;
  }
  // Stored no faster than 12.
  Steps(10, D);
  EXPECT_EQ(P(OC_VY), 12);
}

TEST_F(ControllerTest, WalkingOffAnEdgeFallsAndLandsKeepingTheTimer) {
  Cell(10, kFloorRow) = 0;  // a hole
  Cell(10, kFloorRow + 1) = 0;
  StandAt(10 * 64 - 4);
  P(OC_STATE_TIMER) = 20;
  Step(R);
  Step(R);
  Step(R);
  EXPECT_EQ(P(OC_STATE), PS_FALL);
  Steps(40, 0);  // down to the map's bottom edge, which is solid
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  EXPECT_EQ(P(OC_Y), 10 * 64 - 1);
}

// --- crouch, slide, stand up ------------------------------------------------------------

TEST_F(ControllerTest, CrouchAndStandUpTakeEighteenFrames) {
  StandAt(200);
  Step(D);
  EXPECT_EQ(P(OC_STATE), PS_CROUCH);
  Steps(10, D);
  Step(0);
  EXPECT_EQ(P(OC_STATE), PS_STAND_UP);
  EXPECT_EQ(P(OC_STATE_TIMER), 0);
  Steps(17, 0);
  EXPECT_EQ(P(OC_STATE), PS_STAND_UP);
  Step(0);
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  EXPECT_EQ(P(OC_STATE_TIMER), 18);
}

TEST_F(ControllerTest, SlideCovers160PxInTwentyFourFramesWithAfterimages) {
  StandAt(200);
  Steps(3, D);
  Step(D | J);  // the press is seen by the next frame
  EXPECT_EQ(P(OC_STATE), PS_CROUCH);
  const int x0 = P(OC_X);
  int frames = 0;
  std::vector<int> steps;
  int last = x0;
  while (P(OC_STATE) != PS_STAND_UP && frames < 100) {
    Step(0);
    ++frames;
    steps.push_back(P(OC_X) - last);
    last = P(OC_X);
  }
  EXPECT_EQ(frames, 25);  // its first frame and 24 more
  EXPECT_EQ(P(OC_X) - x0, 160);
  EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 5), (std::vector<int>{16, 12, 11, 11, 10}));
  EXPECT_TRUE(Requested(SOUND_REQ_EFFECT, 3));
  // An after-image on every even T, mirrored because she faces right, in the
  // back layer, at the slide frame's place.
  EXPECT_EQ(CountEffects(FX_AFTERIMAGE), 12);
  const int s = FX_FIRST_SLOT;
  EXPECT_EQ(EffectPool[EC_GRAPHIC][s], 266 | FX_BACK_LAYER | SPR_MIRROR);
  EXPECT_EQ(EffectPool[EC_X][s], x0 + 16 + 12 - 24);  // at T 2
  EXPECT_EQ(EffectPool[EC_Y][s], kStandY - 64 + 2);

  // Holding jump and pressing down slides on the frame after the crouch
  // begins; a slide over a gap keeps its height, then falls.
  Cell(8, kFloorRow) = 0;
  Cell(8, kFloorRow + 1) = 0;
  Cell(9, kFloorRow) = 0;
  Cell(9, kFloorRow + 1) = 0;
  StandAt(8 * 64 - 60);
  P(OC_PREV_INPUT) = J;
  Step(J | D);  // jump held from before: down crouches
  EXPECT_EQ(P(OC_STATE), PS_CROUCH);
  Step(J | D);
  EXPECT_EQ(P(OC_STATE), PS_SLIDE);
  Steps(6, 0);
  EXPECT_EQ(P(OC_Y), kStandY);
  EXPECT_GT(P(OC_X), 8 * 64);
  EXPECT_EQ(P(OC_STATE), PS_SLIDE);
  Steps(30, 0);
  EXPECT_NE(P(OC_STATE), PS_SLIDE);
}

// --- the chain -----------------------------------------------------------------------------

// Throws from a state at a speed and reports the head's farthest reach.
struct ThrowCase {
  const char* what;
  int state, vx;
  int32_t input;
  int farthest, speed, stateAfter;
};

TEST_F(ControllerTest, ThrowsReachByTheirSpeed) {
  const ThrowCase cases[] = {
      {"standing", PS_STAND, 0, 0, 104, 6, PS_ATTACK},
      {"walking", PS_WALK, 3, R, 164, 9, PS_ATTACK},
      {"sliding", PS_SLIDE, 16, 0, 224, 12, PS_ATTACK},
      {"crouching", PS_CROUCH, 0, D, 104, 6, PS_ATTACK_CROUCH},
  };
  for (const ThrowCase& c : cases) {
    StandAt(300);
    P(OC_STATE) = c.state;
    P(OC_VX) = c.vx;
    P(OC_PREV_INPUT) = c.input;
    Step(c.input | A);
    EXPECT_EQ(P(OC_STATE), c.stateAfter) << c.what;
    EXPECT_EQ(P(OC_WEAPON_SPEED), c.speed) << c.what;
    EXPECT_EQ(P(OC_WEAPON_TIMER), 2) << c.what;
    EXPECT_EQ(P(OC_WEAPON_OUT), 1) << c.what;
    EXPECT_EQ(P(OC_CHAIN_ANCHOR_X), 40) << c.what;
    EXPECT_EQ(P(OC_CHAIN_ANCHOR_Y), c.state == PS_CROUCH ? -16 : -40) << c.what;
    EXPECT_EQ(P(OC_WEAPON_Y), c.state == PS_CROUCH ? -16 : -40) << c.what;
    EXPECT_EQ(P(OC_WEAPON_RETURN_SPEED), -16) << c.what;
    int farthest = -1000;
    int frames = 0;
    while (P(OC_WEAPON_OUT) != 0 && frames < 100) {
      Step(c.input);
      farthest = std::max(farthest, P(OC_WEAPON_X));
      ++frames;
      // A second throw is refused while the chain is out.
      if (frames == 10) {
        Step(c.input | A);
        Step(c.input);
        frames += 2;
      }
    }
    EXPECT_EQ(farthest, c.farthest) << c.what;
    EXPECT_EQ(P(OC_WEAPON_TIMER), 0) << c.what;
    EXPECT_EQ(CountRequests(SOUND_REQ_EFFECT, 1), 1) << c.what;
    SoundRecordReset();
  }
}

TEST_F(ControllerTest, ThrowVoicesAndTheirDraws) {
  // A slow throw draws r = KitRandom(4) and, when r < 2, the voice 0 or 1;
  // a fast one plays voice 2 and draws nothing.
  for (uint32_t seed = 1; seed < 40; ++seed) {
    StandAt(300);
    P(OC_PREV_INPUT) = 0;
    P(OC_WEAPON_OUT) = 0;
    P(OC_WEAPON_TIMER) = 0;
    KitSeedRandom(seed);
    const int r = KitRandom(4);
    const int voice = r < 2 ? KitRandom(1) : -1;
    SoundRecordReset();
    const int draws = DrawsMadeBy([] { PlayerUpdate(A); }, seed);
    EXPECT_EQ(draws, r < 2 ? 2 : 1) << seed;
    if (voice >= 0) {
      EXPECT_TRUE(Requested(SOUND_REQ_VOICE, voice)) << seed;
    } else {
      EXPECT_FALSE(Requested(SOUND_REQ_VOICE, 0) || Requested(SOUND_REQ_VOICE, 1)) << seed;
    }
  }
  saveRecord[SLOT_VOICE_OFF] = 1;  // the draws happen with voices off too
  StandAt(300);
  KitSeedRandom(5);
  EXPECT_GE(DrawsMadeBy([] { PlayerUpdate(A); }, 5), 1);
  StandAt(300);
  P(OC_STATE) = PS_SLIDE;
  P(OC_VX) = 16;
  P(OC_WEAPON_OUT) = 0;
  P(OC_WEAPON_TIMER) = 0;
  SoundRecordReset();
  EXPECT_EQ(DrawsMadeBy([] { PlayerUpdate(A); }), 0);
  EXPECT_TRUE(Requested(SOUND_REQ_VOICE, 2));
  EXPECT_EQ(P(OC_WEAPON_SPEED), 12);
  EXPECT_EQ(P(OC_VX), 5);  // cut to 6 by the throw, then the attack's friction
}

TEST_F(ControllerTest, AirThrowsAndTheTakeOffThrow) {
  // A throw while falling passes through the ground attack into the air
  // attack in its own frame; one during the take-off cancels the jump.
  StandAt(300);
  P(OC_Y) = 200;
  P(OC_STATE) = PS_FALL;
  Step(A);
  EXPECT_EQ(P(OC_STATE), PS_ATTACK_AIR);
  EXPECT_EQ(P(OC_STATE_TIMER), 0);
  // In the take-off: the air attack for one frame, 1 px down, then on the
  // ground; the rise never comes.
  StandAt(300);
  Step(J);
  Step(J | A);
  EXPECT_EQ(P(OC_STATE), PS_ATTACK_AIR);
  EXPECT_EQ(P(OC_Y), kStandY + 1);
  Step(J);
  EXPECT_EQ(P(OC_STATE), PS_ATTACK);
  EXPECT_EQ(P(OC_Y), kStandY);
  // The attack ends at T 44 into standing, keeping its count.
  while (P(OC_STATE) == PS_ATTACK && P(OC_STATE_TIMER) < 100) Step(0);
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  EXPECT_EQ(P(OC_STATE_TIMER), 44);
}

struct RubbleCase {
  const char* what;
  bool left, right, above;
  int tile;
  int32_t expected;
};

TEST_F(ControllerTest, TheHeadBreaksCellsIntoShapedRubble) {
  const RubbleCase cases[] = {
      {"wall above only", false, false, true, 20, TILE_RUBBLE},
      {"wall left, wall above", true, false, true, 20, TILE_RUBBLE_WALL_LEFT},
      {"wall left, open above", true, false, false, 20, TILE_RUBBLE_OPEN_TOP},
      {"walls both sides and above", true, true, true, 8, TILE_RUBBLE_WALL_RIGHT},
      {"a fake cell counts as wall", false, true, true, 55, TILE_RUBBLE_WALL_RIGHT},
      {"tile outside the range", true, true, true, 60, 0},
      {"tile 0", false, false, false, 0, 0},
  };
  // The block in row 7 at column 7, hit by a standing throw from x 300.
  for (const RubbleCase& c : cases) {
    MakeRoom(30, 10);
    StartPlayer(false);
    Cell(7, 7) = CELL_BREAK | CELL_WALL | c.tile;
    Cell(7, 6) = c.above ? CELL_WALL | 64 : 0;
    Cell(6, 7) = c.left ? CELL_WALL | 64 : 0;
    Cell(8, 7) = c.right ? (std::strstr(c.what, "fake") ? CELL_FAKE | 64 : CELL_WALL | 64) : 0;
    StandAt(360);  // the head reaches x 464
    Step(A);
    // Only the breaking frame draws: its 16-spark burst.
    int breakDraws = -1;
    for (int frames = 0; frames < 30 && (Cell(7, 7) & CELL_BREAK); ++frames) {
      const int n = DrawsMadeBy([] { PlayerUpdate(0); });
      if (Cell(7, 7) & CELL_BREAK) {
        EXPECT_EQ(n, 0) << c.what;
      } else {
        breakDraws = n;
      }
    }
    EXPECT_EQ(breakDraws, 16 * 4) << c.what;
    EXPECT_EQ(Cell(7, 7), c.expected) << c.what;
    EXPECT_TRUE(Requested(SOUND_REQ_EFFECT, 2)) << c.what;
    EXPECT_EQ(CountEffects(FX_ITEM), 0) << c.what;
  }
}

TEST_F(ControllerTest, ABrokenItemCellDropsItsItem) {
  struct Case {
    int type, items;
  };
  for (const Case c : {Case{ITEM_GEM, 1}, Case{ITEM_DIAMOND, 1}, Case{0, 0}, Case{-3, 0}}) {
    MakeRoom(30, 10);
    StartPlayer(false);
    Cell(7, 7) = CELL_BREAK | CELL_WALL | CELL_ITEM | static_cast<int32_t>(static_cast<uint32_t>(c.type) << 24) | 20;
    StandAt(360);
    Step(A);
    for (int i = 0; i < 30 && (Cell(7, 7) & CELL_BREAK); ++i) Step(0);
    ASSERT_EQ(Cell(7, 7) & CELL_BREAK, 0) << c.type;
    EXPECT_EQ(CountEffects(FX_ITEM), c.items) << c.type;
    if (c.items) {
      const int s = FX_FIRST_SLOT + 16;  // after the burst's sparks
      EXPECT_EQ(EffectPool[EC_KIND][s], FX_ITEM);
      EXPECT_EQ(EffectPool[EC_X][s], 7 * 64 + 32 - 16);
      EXPECT_EQ(EffectPool[EC_Y][s], 7 * 64 + 32 - 32);
      EXPECT_EQ(EffectPool[EC_PARAM][s], c.type);
    }
  }
}

// --- keys, doors, checkpoints -------------------------------------------------------------

TEST_F(ControllerTest, KeysOpenDoorsOfTheirKind) {
  Cell(5, 7) = TILE_KEY_LOW + 2;                // a key of kind 2
  Cell(6, 7) = TILE_KEY_HIGH + 1;               // a key of kind 5
  Cell(9, 7) = CELL_WALL | (TILE_DOOR_LOCKED + 2);
  Cell(14, 7) = CELL_WALL | (TILE_DOOR_LOCKED + 3);  // no key of kind 3
  StandAt(4 * 64 + 32);
  for (int i = 0; i < 200 && P(OC_X) < 12 * 64; ++i) Step(R);
  EXPECT_EQ(Cell(5, 7), 0);
  EXPECT_EQ(Cell(6, 7), 0);
  EXPECT_EQ(MapGetField(MF_KEY_COUNT + 2), 0);  // taken, then spent on the door
  EXPECT_EQ(MapGetField(MF_KEY_COUNT + 5), 1);
  EXPECT_EQ(Cell(9, 7), TILE_DOOR_OPEN);
  EXPECT_EQ(CountRequests(SOUND_REQ_EFFECT, 7), 1);
  EXPECT_EQ(CountRequests(SOUND_REQ_VOICE, 8), 2);
  // The door without a key stays shut and holds her back.
  Steps(150, R);
  EXPECT_EQ(Cell(14, 7), CELL_WALL | (TILE_DOOR_LOCKED + 3));
  EXPECT_EQ(P(OC_X), 14 * 64 - 17);
}

TEST_F(ControllerTest, ACheckpointIsTakenOnceEachVisit) {
  Cell(6, 7) = TILE_CHECKPOINT;
  Cell(4, 7) = TILE_KEY_LOW;
  StandAt(4 * 64 + 32);
  Step(0);  // the key
  P(OC_X) = 6 * 64 + 10;
  Step(0);
  EXPECT_EQ(P(OC_RESPAWN_X), 6 * 64 + 32);
  EXPECT_EQ(P(OC_RESPAWN_Y), kStandY);
  EXPECT_EQ(CountRequests(SOUND_REQ_VOICE, 3), 1);
  EXPECT_EQ(CountEffects(FX_POPUP), 1);
  EXPECT_EQ(EffectPool[EC_PARAM][FX_FIRST_SLOT + 2], 3);  // after the two sparks
  // The key is now kept by the checkpoint copy.
  EXPECT_EQ(checkpointMap[MAP_HEADER_INTS + 7 * 30 + 4], 0);
  EXPECT_EQ(checkpointMap[MF_KEY_COUNT], 1);
  // Two sparks every frame in it, and no second take.
  Steps(5, 0);
  EXPECT_EQ(CountRequests(SOUND_REQ_VOICE, 3), 1);
  EXPECT_EQ(CountEffects(FX_SPARK), 12);
  // Out and back in: taken again.
  P(OC_X) = 8 * 64;
  Step(0);
  P(OC_X) = 6 * 64 + 40;
  Step(0);
  EXPECT_EQ(CountRequests(SOUND_REQ_VOICE, 3), 2);
  EXPECT_EQ(P(OC_RESPAWN_X), 6 * 64 + 32);
}

TEST_F(ControllerTest, CheckpointSparksCircleTheCell) {
  Cell(6, 7) = TILE_CHECKPOINT;
  StandAt(6 * 64 + 20);
  for (int age : {0, 13, 40, 77}) {
    FxClearAll();
    P(OC_AGE) = age;
    KitSeedRandom(1);
    Step(0);
    const double pi = 3.1415927f;
    const int r = static_cast<int>(16 * std::sin(age * pi / 128)) + 48;
    for (int k = 0; k < 2; ++k) {
      const int w = age * 19 + 512 * k;
      const int s = FX_FIRST_SLOT + k;
      EXPECT_EQ(EffectPool[EC_X][s], 6 * 64 + 32 + static_cast<int>(std::cos(w * pi / 512) * r)) << age;
      EXPECT_EQ(EffectPool[EC_Y][s], 7 * 64 + 32 + static_cast<int>(std::sin(w * pi / 512) * r / 2)) << age;
      EXPECT_EQ(EffectPool[EC_GRAPHIC][s], 72 | (w % 1024 > 512 ? FX_BACK_LAYER : 0)) << age;
      EXPECT_EQ(EffectPool[EC_ANGLE][s], 768);
      EXPECT_EQ(EffectPool[EC_SPEED][s], 128);
    }
  }
  EXPECT_EQ(DrawsMadeBy([] { PlayerUpdate(0); }), 2);
}

// --- the clock, death, respawn, game over ---------------------------------------------------

TEST_F(ControllerTest, TheClockLosesASecondEverySixtyFramesFromTheFirst) {
  Step(0);
  EXPECT_EQ(P(OC_TIME_LEFT), 179);
  Steps(59, 0);
  EXPECT_EQ(P(OC_TIME_LEFT), 179);
  Step(0);
  EXPECT_EQ(P(OC_TIME_LEFT), 178);
  EXPECT_EQ(P(OC_AREA_FRAMES), 61);
}

TEST_F(ControllerTest, TimeUpKillsAndARespawnRestoresTheClock) {
  StartPlayer(true, 3);
  Step(0);
  P(OC_TIME_LEFT) = 1;
  P(OC_AGE) = 120;
  Step(0);
  EXPECT_EQ(P(OC_TIME_LEFT), 0);
  EXPECT_EQ(P(OC_STATE), PS_DEAD);
  EXPECT_EQ(P(OC_LIFE), 20);
  EXPECT_TRUE(Requested(SOUND_REQ_MUSIC, -1));
  EXPECT_TRUE(Requested(SOUND_REQ_VOICE, 7));
  EXPECT_EQ(P(OC_MISSES_TOTAL), 1);
  // Dead with life left: nothing hurts her (the dispatcher's test) and the
  // damage cells are not taken again.
  EXPECT_FALSE(PlayerHurtBoxHits(-10000, -10000, 10000, 10000));
  Steps(59, 0);
  EXPECT_EQ(P(OC_STATE), PS_DEAD);
  EXPECT_EQ(P(OC_MISSES_TOTAL), 1);
  Step(0);
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  EXPECT_EQ(P(OC_TIME_LEFT), 180);
  EXPECT_EQ(P(OC_LIVES), 2);
  EXPECT_EQ(P(OC_AGE), 0);
}

TEST_F(ControllerTest, DamageCellsKillAndTheRespawnRestartsFromTheCheckpoint) {
  StartPlayer(true, 2);
  Cell(10, 7) = CELL_DAMAGE | 104;
  Cell(5, 7) = TILE_KEY_LOW;  // taken after no checkpoint: back after the death
  Commit();
  StandAt(4 * 64 + 32);
  P(OC_LAST_BODY_CELL) = 0;
  for (int i = 0; i < 200 && P(OC_STATE) != PS_DEAD; ++i) Step(R);
  ASSERT_EQ(P(OC_STATE), PS_DEAD);
  EXPECT_LT(P(OC_LIFE), 1);
  EXPECT_EQ(MapGetField(MF_KEY_COUNT), 1);
  EXPECT_EQ(P(OC_LIVES), 2);
  const int deadX = P(OC_X);
  Steps(59, 0);
  EXPECT_EQ(P(OC_X), deadX);  // the body does not move
  Step(0);
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  EXPECT_EQ(P(OC_X), 2 * 64 + 32);  // no checkpoint: the start
  EXPECT_EQ(P(OC_LIFE), 20);
  EXPECT_EQ(P(OC_LIVES), 1);
  EXPECT_EQ(Cell(5, 7), TILE_KEY_LOW);
  EXPECT_EQ(MapGetField(MF_KEY_COUNT), 0);
  EXPECT_EQ(P(OC_CAMERA_X), 0);
  // 99 lives stay 99.
  StartPlayer(true, 99);
  P(OC_LIFE) = 0;
  Step(0);
  Steps(60, 0);
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  EXPECT_EQ(P(OC_LIVES), 99);
}

TEST_F(ControllerTest, TheLastLifeEndsOnAPressFromFrameSixty) {
  Step(0);
  P(OC_LIFE) = 0;
  EXPECT_EQ(Step(0), RESULT_RUNNING);
  EXPECT_EQ(P(OC_STATE), PS_DEAD);
  EXPECT_EQ(P(OC_LIVES), 1);
  Step(0);
  EXPECT_EQ(P(OC_LIVES), 0);  // the HUD's game over
  for (int t = 2; t < 60; ++t) {
    EXPECT_EQ(Step(t % 2 ? J : IN_PAUSE), RESULT_RUNNING) << t;
  }
  EXPECT_EQ(Step(J), RESULT_RUNNING);  // T 60, but jump is held from T 59
  EXPECT_EQ(Step(0), RESULT_RUNNING);
  EXPECT_EQ(Step(IN_PAUSE), RESULT_GAME_OVER);
  EXPECT_EQ(P(OC_RESULT), RESULT_RUNNING);  // returned, never stored
  EXPECT_EQ(P(OC_STATE), PS_DEAD);
}

TEST_F(ControllerTest, TheExitClearsOnlyOnTheGroundAndWinsOverAGameOver) {
  Cell(6, 7) = TILE_EXIT;
  Cell(6, 6) = TILE_EXIT;
  StandAt(6 * 64 + 10);
  P(OC_Y) = 7 * 64 - 10;  // in the air with the body centre in the exit
  P(OC_STATE) = PS_FALL;
  EXPECT_EQ(Step(0), RESULT_RUNNING);
  StandAt(6 * 64 + 10);
  EXPECT_EQ(Step(0), RESULT_CLEARED);
  EXPECT_EQ(P(OC_GOAL_TICK), KitMillis(0));
  // Dead on the exit with a game over pending: the exit wins.
  StandAt(6 * 64 + 10);
  P(OC_STATE) = PS_DEAD;
  P(OC_STATE_TIMER) = 70;
  P(OC_LIVES) = 0;
  P(OC_PREV_INPUT) = 0;
  EXPECT_EQ(Step(J), RESULT_CLEARED);
  // What another routine wrote into the result is handed on.
  StandAt(3 * 64);
  P(OC_RESULT) = RESULT_EVENT + EVENT_AREA_COMPLETED;
  EXPECT_EQ(Step(0), RESULT_EVENT + EVENT_AREA_COMPLETED);
}

TEST_F(ControllerTest, KnightmareExitSetsTheClearedBitOutsideTimeAttack) {
  StartPlayer(true);
  P(OC_DIFFICULTY) = DIFF_KNIGHTMARE;
  P(OC_MAP_INDEX) = 45;
  saveRecord[SLOT_CLEARED_BITS] = 0;
  Cell(6, 7) = TILE_EXIT;
  StandAt(6 * 64 + 10);
  EXPECT_EQ(Step(0), RESULT_CLEARED);
  EXPECT_EQ(saveRecord[SLOT_CLEARED_BITS], 1 << 15);
}

// --- hurt -----------------------------------------------------------------------------------

TEST_F(ControllerTest, HurtRecoversWithAJumpOnceTheCountPassesFifteen) {
  StandAt(300);
  P(OC_STATE_TIMER) = 20;
  P(OC_DIFFICULTY) = DIFF_NOCTURNE;
  PlayerDamage(5);
  ASSERT_EQ(P(OC_STATE), PS_HURT);
  SoundRecordReset();
  FxClearAll();
  KitSeedRandom(3);
  const int draws = DrawsMadeBy([] { PlayerUpdate(J); }, 3);
  EXPECT_EQ(draws, 32);
  EXPECT_EQ(P(OC_STATE), PS_JUMP);
  EXPECT_EQ(P(OC_STATE_TIMER), 6);
  EXPECT_EQ(P(OC_VX), -3);  // half of the knock-back
  EXPECT_EQ(P(OC_VY), -4);
  EXPECT_TRUE(Requested(SOUND_REQ_VOICE, 1));
  EXPECT_TRUE(Requested(SOUND_REQ_EFFECT, 6));
  EXPECT_EQ(CountEffects(FX_SPARK), 32);

  // Hurt in the frame after a throw (count 0): no recovery before 16.
  StandAt(300);
  P(OC_STATE_TIMER) = 0;
  PlayerDamage(5);
  Step(J);
  EXPECT_EQ(P(OC_STATE), PS_HURT);
  // A hurt player who lands stands, keeping the knock-back speed.
  StandAt(300);
  P(OC_STATE_TIMER) = 3;
  PlayerDamage(5);
  for (int i = 0; i < 30 && P(OC_STATE) == PS_HURT; ++i) Step(0);
  EXPECT_EQ(P(OC_STATE), PS_STAND);
}

TEST_F(ControllerTest, ADamageCellsChainCancelIsUndoneByTheWriteBack) {
  StartPlayer(true, 3);
  Cell(6, 7) = CELL_DAMAGE | 104;
  StandAt(6 * 64 - 40);
  Step(A);
  ASSERT_EQ(P(OC_WEAPON_OUT), 1);
  P(OC_X) = 6 * 64 + 10;
  EXPECT_EQ(DrawsMadeBy([] { PlayerUpdate(0); }), 16 * 4);  // the hit's burst
  EXPECT_EQ(P(OC_STATE), PS_DEAD);
  EXPECT_EQ(P(OC_WEAPON_OUT), 1);
  EXPECT_EQ(P(OC_WEAPON_TIMER), 3);
}

// --- bounded walks ---------------------------------------------------------------------------

TEST_F(ControllerTest, ABodyInAWallToTheMapsEdgeNeverHangsTheFrame) {
  for (int row = 0; row < 10; ++row) Cell(12, row) = CELL_WALL | 64;
  StandAt(12 * 64 + 32);
  P(OC_Y) = 300;
  Step(0);  // standing in a wall up to the top: the lift gives up
  EXPECT_LE(P(OC_Y), 312);
  // Jumping with the head probes in it: the push-down gives up too.
  P(OC_STATE) = PS_JUMP;
  P(OC_STATE_TIMER) = 10;
  P(OC_VY) = -5;
  Step(J);
  EXPECT_EQ(P(OC_STATE), PS_FALL);
}

// --- the camera ------------------------------------------------------------------------------

TEST_F(ControllerTest, TheCameraKeepsHerBetween240And400) {
  StandAt(2 * 64 + 32);
  Steps(100, R);
  EXPECT_EQ(P(OC_X) - P(OC_CAMERA_X), 400);
  EXPECT_EQ(MapGetField(MF_CAMERA_X), P(OC_CAMERA_X));
  Steps(70, L);
  EXPECT_EQ(P(OC_X) - P(OC_CAMERA_X), 240);
  Steps(100, L);
  EXPECT_EQ(P(OC_CAMERA_X), 0);  // clamped at the map's edge
  EXPECT_LT(P(OC_X), 240);
}

TEST_F(ControllerTest, ScreenFlipsRestartTheObjectsOnlyWhenFar) {
  // A map 12 wide and 30 high: floors every 7 rows, a hole to fall through.
  MakeRoom(12, 30);
  for (int col = 0; col < 12; ++col) {
    for (int row = 0; row < 30; ++row) Cell(col, row) = 0;
    Cell(col, 6) = CELL_WALL | 64;
    Cell(col, 29) = CELL_WALL | 64;
  }
  Cell(5, 6) = 0;
  Cell(1, 20) = CELL_ENEMY | (KIND_CRUSHER << 24);
  liveMap[MF_START_Y] = 6 * 64;
  Commit();
  StartPlayer(false);
  MapSpawnObjects();
  const int enemy = ObjFindKind(OBJ_ENEMY + KIND_CRUSHER);
  ASSERT_GE(enemy, 0);
  ObjectTable[OC_AGE][enemy] = 50;
  StandAt(5 * 64 + 32);
  P(OC_Y) = 5 * 64;
  P(OC_STATE) = PS_FALL;
  std::vector<int> moves;
  int last = P(OC_CAMERA_Y);
  for (int i = 0; i < 200; ++i) {
    Step(0);
    if (P(OC_CAMERA_Y) != last) {
      moves.push_back(P(OC_CAMERA_Y) - last);
      last = P(OC_CAMERA_Y);
      // A flip comes when her feet are 481 px below the camera's top.
      EXPECT_LE(P(OC_Y) - P(OC_CAMERA_Y), 480);
    }
  }
  // Down to the bottom floor: three flips and the last one clamped to the
  // map's height (1920 - 480).
  EXPECT_EQ(moves, (std::vector<int>{448, 448, 448, 96}));
  // Each far flip brought the crusher back fresh.
  const int again = ObjFindKind(OBJ_ENEMY + KIND_CRUSHER);
  ASSERT_GE(again, 0);
  EXPECT_EQ(ObjectTable[OC_AGE][again], 0);
}

TEST_F(ControllerTest, AShortFlipKeepsTheObjects) {
  // 9 rows: the camera can move 96 px at most.
  MakeRoom(12, 9);
  for (int col = 0; col < 12; ++col) Cell(col, kFloorRow) = CELL_WALL | 64;
  Cell(5, kFloorRow) = CELL_DAMAGE | 104;
  Cell(1, 2) = CELL_ENEMY | (KIND_CRUSHER << 24);
  Commit();
  StartPlayer(false);
  MapSpawnObjects();
  const int enemy = ObjFindKind(OBJ_ENEMY + KIND_CRUSHER);
  ObjectTable[OC_AGE][enemy] = 50;
  StandAt(5 * 64 + 32);
  P(OC_STATE) = PS_FALL;
  for (int i = 0; i < 40 && P(OC_CAMERA_Y) == 0; ++i) Step(0);
  EXPECT_EQ(P(OC_CAMERA_Y), 96);
  EXPECT_EQ(ObjectTable[OC_AGE][enemy], 50);
}

TEST_F(ControllerTest, MapFiftyThreeScrollsRightAndPushesHer) {
  MakeRoom(40, 10, MAP_SCROLL_RIGHT);
  StartPlayer(false);
  StandAt(200);
  Steps(30, 0);
  EXPECT_EQ(P(OC_CAMERA_X), 0);
  Step(0);  // oldAge 30
  EXPECT_EQ(P(OC_CAMERA_X), 1);
  // Left behind: pushed to 16 px from the left edge and shown walking.
  P(OC_X) = P(OC_CAMERA_X) + 5;
  P(OC_VX) = -3;
  Step(L);
  EXPECT_EQ(P(OC_X), P(OC_CAMERA_X) + 16);
  EXPECT_EQ(P(OC_VX), 0);
  P(OC_STATE) = PS_STAND;
  P(OC_X) = P(OC_CAMERA_X) + 10;
  Step(0);
  EXPECT_EQ(P(OC_STATE), PS_WALK);
  // Beyond screen x 624: pulled back 1 px a frame.
  StandAt(P(OC_CAMERA_X) + 700);
  const int x = P(OC_X);
  Step(0);
  EXPECT_EQ(P(OC_X), x - 1);
  // Dead, the screen stops.
  P(OC_LIFE) = 0;
  const int cam = P(OC_CAMERA_X);
  Step(0);
  Step(0);
  EXPECT_EQ(P(OC_CAMERA_X), cam);
}

TEST_F(ControllerTest, MapFiftyFiveRisesAndKillsBelowTheScreen) {
  // A floor in row 28 under the camera's first screen at 1344.
  MakeRoom(10, 40, MAP_SCROLL_UP);
  for (int col = 0; col < 10; ++col) {
    for (int row = 0; row < 40; ++row) Cell(col, row) = row == 28 ? CELL_WALL | 64 : 0;
  }
  liveMap[MF_START_Y] = 28 * 64;
  liveMap[MF_CAMERA_Y] = 1344;
  Commit();
  StartPlayer(true, 3);
  EXPECT_EQ(P(OC_CAMERA_Y), 1344);
  Steps(90, 0);
  EXPECT_EQ(P(OC_CAMERA_Y), 1344);
  std::vector<int> cams;
  for (int i = 0; i < 6; ++i) {
    Step(0);
    cams.push_back(P(OC_CAMERA_Y));
  }
  // oldAge 90..95, every third frame while the top is at 480 or lower.
  EXPECT_EQ(cams, (std::vector<int>{1343, 1343, 1343, 1342, 1342, 1342}));
  // Carried by the top edge.
  P(OC_Y) = P(OC_CAMERA_Y) - 50;
  P(OC_STATE) = PS_FALL;
  Step(0);
  EXPECT_EQ(P(OC_Y), P(OC_CAMERA_Y));
  // More than 512 px below the top: 20 life a frame, then death.
  StandAt(300);
  P(OC_Y) = P(OC_CAMERA_Y) + 600;
  Step(0);
  EXPECT_EQ(P(OC_LIFE), 0);
  Step(0);
  EXPECT_EQ(P(OC_STATE), PS_DEAD);
  // The respawn puts the camera top back at 1344; the frame's own rise may
  // follow at once.
  Steps(60, 0);
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  EXPECT_GE(P(OC_CAMERA_Y), 1343);
  EXPECT_LE(P(OC_CAMERA_Y), 1344);
  EXPECT_EQ(P(OC_Y), 28 * 64 - 1);  // the start point, lifted onto the floor
}

}  // namespace
