// The returning guard stepped through the real dispatcher over its arena
// (real floor top at y 320, its own floor held at y 266): the fight's hops
// and shots, the specials and their count, the eruption column, the
// rosette and arms, the rain, the guard's stall, and the walls that could
// hold it for ever.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/boss_guard.h"
#include "enemies/guard_fixture.h"
#include "shell/maths.h"
#include "shell/sprites.h"

using guardtest::Heard;
using guardtest::I_FLOOR;
using guardtest::O;
using guardtest::P;

namespace {

constexpr int M = SPR_MIRROR;
constexpr int FEET = I_FLOOR - 1;

class GuardReturnTest : public GuardTest {
 protected:
  void SetUp() override {
    GuardTest::SetUp();
    guardtest::SecondFightArena();
    Player(DIFF_NOCTURNE, 300, FEET);
  }

  static int Returning(int x, int y, int state = GR_FIGHT, int t = 0) {
    const int s = SpawnHigh(x, y, KIND_GUARD_BOSS_RETURN);
    O(OC_STATE, s) = state;
    O(OC_PARAM1, s) = t;
    O(OC_PARAM3, s) = ObjDirToPlayer(x);
    return s;
  }
};

// KNIGHTMARE cuts the five summonings to three on the first frame. After 600
// frames of fighting it summons while it has summonings left (voice 22),
// then turns to the rain with a jump (voice 23); sound 11 either way.
TEST_F(GuardReturnTest, SpecialsAndTheirCount) {
  struct Case {
    int difficulty, specials;
    int next, left, vy, voice;
  } const cases[] = {
      {DIFF_NOCTURNE, 5, GR_SUMMON, 4, 0, 22},
      {DIFF_KNIGHTMARE, 5, GR_SUMMON, 2, 0, 22},
      {DIFF_KNIGHTMARE, 1, GR_SUMMON, 0, 0, 22},
      {DIFF_NOCTURNE, 0, GR_RAIN, 0, -4, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.specials);
    Player(c.difficulty, 300, FEET);
    const int b = Returning(900, 266, GR_FIGHT, 600);
    O(OC_PARAM2, b) = c.specials;
    O(OC_AGE, b) = 1;  // no gravity step in these two frames
    Frame();
    EXPECT_EQ(O(OC_PARAM1, b), 601) << "t 600 is not yet above 600";
    Frame();
    EXPECT_EQ(O(OC_STATE, b), c.next);
    EXPECT_EQ(O(OC_PARAM1, b), 1);
    EXPECT_EQ(O(OC_PARAM2, b), c.left);
    EXPECT_EQ(O(OC_VY, b), c.vy);
    EXPECT_EQ(Sounds(), (std::vector<Heard>{{1, SOUND_REQ_VOICE, c.voice}, {1, SOUND_REQ_EFFECT, 11}}));
  }
  // The cut happens whatever the state, on the first frame.
  Player(DIFF_KNIGHTMARE, 300, FEET);
  const int b = SpawnHigh(900, 266, KIND_GUARD_BOSS_RETURN);
  EXPECT_EQ(O(OC_PARAM2, b), 5);
  Frame();
  EXPECT_EQ(O(OC_PARAM2, b), 3);
}

// On its floor it decides once every 6 frames: a close player gets a hop
// back with a shot (one that only pushes, or on KNIGHTMARE three that hurt),
// a distant one a high hop; at the apex of a low hop another shot, of a high
// one a lunge.
TEST_F(GuardReturnTest, FightHopsShotsAndLunges) {
  struct Case {
    const char* name;
    int difficulty, playerX, y, vy, age;
    int vx2, vy2;
    std::vector<std::pair<int, int>> bullets;  // (vx, vy) of the shots
    int ring, flags;
    std::vector<int> effects;
  };
  const Case cases[] = {
      {"close, on the floor", DIFF_NOCTURNE, 700, 270, 0, 1, 4, -2, {{-4, 0}}, 72,
       OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY, {10}},
      {"close, on the floor, KNIGHTMARE", DIFF_KNIGHTMARE, 700, 270, 0, 1, 4, -2, {{-6, -4}, {-6, 0}, {-6, 4}}, 72,
       OF_DIE_ON_WALL, {10}},
      {"distant, on the floor", DIFF_NOCTURNE, 300, 270, 0, 1, 0, -6, {}, 0, 0, {}},
      {"apex low: a shot", DIFF_NOCTURNE, 300, 200, -1, 6, 0, 0, {{-4, 0}}, 80, OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY,
       {10}},
      {"apex high: a lunge", DIFF_NOCTURNE, 300, 150, -1, 6, -10, 0, {}, 0, 0, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player(c.difficulty, c.playerX, FEET);
    P(OC_Y) = -1000;  // clear of its shots and body
    const int b = Returning(900, c.y);
    O(OC_VY, b) = c.vy;
    O(OC_AGE, b) = c.age;
    Frame();
    EXPECT_EQ(O(OC_VX, b), c.vx2);
    EXPECT_EQ(O(OC_VY, b), c.vy2);
    const auto shots = MadeOf(KIND_BULLET);
    ASSERT_EQ(shots.size(), c.bullets.size());
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_EQ(std::make_pair(shots[i].vx, shots[i].vy), c.bullets[i]);
      EXPECT_EQ(shots[i].x, 900 - 24);
      EXPECT_EQ(shots[i].flags, c.flags);
    }
    if (!shots.empty()) {
      EXPECT_EQ(O(OC_SPRITE, b), SPR_GUARD_WINDUP) << "the shooting pose";
      EXPECT_EQ(O(OC_WORK1, b), 11);
    }
    EXPECT_EQ(EffectsHeardAt(0), c.effects);
  }
}

// Its guard box covers the whole body while it is low (y above 240), so only
// hits high in a hop can land; a guarded hit stalls the game 160 ms once,
// on the ninth frame after it. A landed hit knocks it back for 13 frames
// before it brakes.
TEST_F(GuardReturnTest, GuardedLowAndKnockedBackHigh) {
  const int b = Returning(600, 266);
  O(OC_VY, b) = 0;
  ChainAt(600, 300);
  Frame();
  ChainIn();
  EXPECT_EQ(O(OC_GUARD_HITS, b), 1);
  EXPECT_EQ(O(OC_HP, b), 160);
  Frames(24);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(stalls_[i], i == 9 ? 160 : 0) << i;

  Player(DIFF_NOCTURNE, 300, FEET);
  const int c = Returning(600, 200, 9);  // a state that does nothing: only the recoil moves it
  O(OC_VY, c) = 0;
  O(OC_AGE, c) = 1;
  ChainAt(600, 200);
  Frame();
  ChainIn();
  EXPECT_EQ(O(OC_HP, c), 152);
  std::vector<int> vxs;
  for (int i = 0; i < 16; ++i) {
    Frame();
    vxs.push_back(O(OC_VX, c));
  }
  EXPECT_EQ(vxs, (std::vector<int>{8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 5}));
}

// --- eruption column -------------------------------------------------------------------

// A column starts on the second frame after an unguarded hit, by the hp the
// hit left: on KNIGHTMARE above 80; otherwise 120, 80, or below 64. Never
// after a guarded hit, and never while one runs.
TEST_F(GuardReturnTest, ColumnStartsByDifficultyAndHp) {
  struct Case {
    int difficulty, hp, cooldown, guardHits, running;
    bool starts;
  } const cases[] = {
      {DIFF_NOCTURNE, 120, 19, 0, 0, true},  {DIFF_NOCTURNE, 128, 19, 0, 0, false},
      {DIFF_NOCTURNE, 112, 19, 0, 0, false}, {DIFF_NOCTURNE, 80, 19, 0, 0, true},
      {DIFF_NOCTURNE, 72, 19, 0, 0, false},  {DIFF_NOCTURNE, 64, 19, 0, 0, false},
      {DIFF_NOCTURNE, 56, 19, 0, 0, true},   {DIFF_ETUDE, 124, 19, 0, 0, false},
      {DIFF_ETUDE, 64, 19, 0, 0, false},     {DIFF_ETUDE, 52, 19, 0, 0, true},
      {DIFF_KNIGHTMARE, 152, 19, 0, 0, true}, {DIFF_KNIGHTMARE, 88, 19, 0, 0, true},
      {DIFF_KNIGHTMARE, 80, 19, 0, 0, false}, {DIFF_NOCTURNE, 120, 18, 0, 0, false},
      {DIFF_NOCTURNE, 120, 19, 1, 0, false}, {DIFF_NOCTURNE, 120, 19, 0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " hp " << c.hp << " cool-down " << c.cooldown << " guard "
                                    << c.guardHits << " running " << c.running);
    Player(c.difficulty, 300, FEET);
    const int b = Returning(900, 266);
    O(OC_HP, b) = c.hp;
    O(OC_HIT_COOLDOWN, b) = c.cooldown;
    O(OC_GUARD_HITS, b) = c.guardHits;
    O(OC_WORK3, b) = c.running;
    O(OC_WORK4, b) = 1000;
    Frame();
    if (c.running > 0) {
      EXPECT_EQ(O(OC_WORK3, b), c.running + 1);
      EXPECT_EQ(O(OC_WORK4, b), 1000);
      continue;
    }
    EXPECT_EQ(O(OC_WORK3, b), c.starts ? 1 : 0);
    EXPECT_EQ(O(OC_WORK4, b), c.starts ? 4 * 64 + 32 : 1000) << "the centre of her cell column";
    EXPECT_EQ(EffectsHeardAt(0), c.starts ? std::vector<int>{4} : std::vector<int>{});
  }
}

// The column glows at y 440 for 43 frames, then shoots up ever faster,
// emptying every wall cell its point passes (the two floor rows under her,
// not the one below), pushes the player away without hurting her, and ends
// after its 76th frame.
TEST_F(GuardReturnTest, ColumnBreaksWallsPushesAndEnds) {
  const int b = Returning(900, 266);
  O(OC_WORK3, b) = 1;
  O(OC_WORK4, b) = 4 * 64 + 32;
  int frames = 0;
  int pushedAt = -1;
  while (O(OC_WORK3, b) != 0 && frames < 200) {
    Frame();
    ++frames;
    if (pushedAt < 0 && P(OC_STATE) == PS_HURT) pushedAt = frames;
  }
  EXPECT_EQ(frames, 76);
  EXPECT_EQ(testmaps::Cell(4, 6), 0);
  EXPECT_EQ(testmaps::Cell(4, 5), 0);
  EXPECT_EQ(testmaps::Cell(4, 7), guardtest::WALL);
  EXPECT_EQ(testmaps::Cell(3, 5), guardtest::WALL);
  EXPECT_EQ(checkpointMap[MAP_HEADER_INTS + 5 * 20 + 4], guardtest::WALL) << "only the live map";
  int breaks = 0;
  for (const Heard& h : Sounds()) breaks += h.kind == SOUND_REQ_EFFECT && h.id == 2;
  EXPECT_EQ(breaks, 2);
  // Its square reaches her feet once the point is above y 343: at n 52.
  EXPECT_EQ(pushedAt, 52);
  EXPECT_EQ(P(OC_LIFE), 20);
  EXPECT_EQ(P(OC_FACING), 1) << "turned toward the boss on her right";
  EXPECT_EQ(P(OC_VX), -6) << "knocked away from it";
  EXPECT_EQ(O(OC_WORK4, b), 4 * 64 + 32);
}

// --- summoning --------------------------------------------------------------------------

// The summoning's centre follows her until t 31 and is then fixed 32 px above
// her feet: the rosette's eight points take one life each per frame they
// touch her, the arms' four points likewise; a player who has moved away
// from the centre is not touched.
TEST_F(GuardReturnTest, RosetteAndArmsHurtAroundTheCentre) {
  struct Case {
    const char* name;
    int t;       // the state's frame the test looks at
    int moveTo;  // where she stands by then
    int lost;
  } const cases[] = {
      {"rosette at its smallest", 97, 300, 8},
      {"rosette, moved away", 97, 700, 0},
      {"arms at the centre", 176, 300, 4},
      {"one arm reaches her", 180, 300 + 96, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player(DIFF_NOCTURNE, 300, FEET);
    const int b = Returning(900, 266, GR_SUMMON, 0);
    Frames(32);
    EXPECT_EQ(O(OC_WORK5, b), 300);
    EXPECT_EQ(O(OC_WORK6, b), FEET - 32);
    P(OC_X) = c.moveTo;
    while (O(OC_PARAM1, b) < c.t) {
      P(OC_LIFE) = 20;
      Frame();
    }
    EXPECT_EQ(O(OC_WORK5, b), 300);
    P(OC_LIFE) = 20;
    P(OC_STATE) = PS_STAND;
    Frame();
    EXPECT_EQ(P(OC_LIFE), 20 - c.lost);
  }
}

// The sounds of a summoning, and the halo's columns the drawing reads; it
// ends after t 208.
TEST_F(GuardReturnTest, SummoningRunsItsCourse) {
  const int b = Returning(900, 266, GR_SUMMON, 0);
  Frames(209);
  EXPECT_EQ(O(OC_STATE, b), GR_SUMMON);
  Frame();
  EXPECT_EQ(O(OC_STATE, b), GR_FIGHT);
  std::vector<std::pair<int, int>> effects;
  for (const Heard& h : Sounds()) {
    if (h.kind == SOUND_REQ_EFFECT && (h.id == 15 || h.id == 18 || h.id == 21)) effects.emplace_back(h.frame, h.id);
  }
  EXPECT_EQ(effects, (std::vector<std::pair<int, int>>{{32, 21}, {96, 18}, {176, 15}})) << "its first frame reads t 0";
  EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], 30);
}

// --- rain ---------------------------------------------------------------------------

// The rain falls from map y 0 at fixed x, whatever the camera: every 32nd
// frame eleven pushing shots 160 px apart, shifted by 80 and drifting right
// or left by the boss's age. At the apex of its jump a fan of fifteen.
TEST_F(GuardReturnTest, RainAtFixedMapXAndTheFanAtTheApex) {
  P(OC_Y) = -1000;
  liveMap[MF_CAMERA_X] = 600;
  const int b = Returning(900, 266, GR_RAIN, 1);  // as entered from the fight
  O(OC_VY, b) = -4;
  O(OC_AGE, b) = 1;
  std::vector<int> sprites;
  for (int i = 0; i < 200; ++i) {
    Frame();
    sprites.push_back(O(OC_SPRITE, b));
  }
  std::vector<guardtest::Made> volleys, fan;
  for (const auto& m : MadeOf(KIND_BULLET)) (m.y == 0 ? volleys : fan).push_back(m);
  ASSERT_EQ(volleys.size(), 6u * 11u);
  for (size_t v = 0; v < 6; ++v) {
    const int age = 1 + 32 * (static_cast<int>(v) + 1) - 1;
    const int s = (age / 32) % 2;
    for (int i = 0; i < 11; ++i) {
      const auto& m = volleys[v * 11 + i];
      EXPECT_EQ(m.frame, 32 * (static_cast<int>(v) + 1) - 1);
      EXPECT_EQ(m.x, 80 * s + 160 * i);
      EXPECT_EQ(m.vx, 2 * s - 1);
      EXPECT_EQ(m.vy, 5);
      EXPECT_EQ(m.flags, OF_BOUNCE | OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY);
    }
  }
  ASSERT_EQ(fan.size(), 15u);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(fan[i].frame, 23) << "the apex at t 24";
    EXPECT_EQ(fan[i].vx, 3 * (i - 7));
    EXPECT_EQ(fan[i].vy, -4);
    EXPECT_EQ(fan[i].param1, 1);
  }
  // High in the jump it holds the charge pose, mirrored like the rest when it
  // faces right.
  EXPECT_EQ(sprites[23], SPR_GUARD_CHARGE);
  P(OC_X) = 1100;
  Frame();
  Frame();
  EXPECT_EQ(O(OC_STATE, b), GR_FIGHT) << "t above 200";
}

TEST_F(GuardReturnTest, ChargePoseIsMirroredWhenFacingRight) {
  Player(DIFF_NOCTURNE, 1100, FEET);
  P(OC_Y) = -1000;
  const int b = Returning(900, 200, GR_RAIN, 10);
  O(OC_VY, b) = 0;
  Frame();
  Frame();
  EXPECT_EQ(O(OC_SPRITE, b), SPR_GUARD_CHARGE | M);
}

// --- mended loops --------------------------------------------------------------------

// Walls everywhere, inside the map and out: the two wall walks give up and
// the frame goes on.
TEST_F(GuardReturnTest, WallsGiveUpAgainstTheMapsOutside) {
  testmaps::MakeMap(20, 8);
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 20; ++col) testmaps::Cell(col, row) = guardtest::WALL;
  }
  testmaps::CommitCopies();
  const int b = Returning(600, 200);
  O(OC_VX, b) = -3;
  Frame();
  EXPECT_EQ(O(OC_X, b), 597);
  EXPECT_EQ(O(OC_AGE, b), 1);
}

}  // namespace
