// The guard boss's summons and the fallen guard stepped through the real
// dispatcher: a pillar's rise and fall, a runner's crossing, the orb's
// drift and spiral streams, the boss's death by difficulty and mode, and the
// fallen guard's bounce, slow motion, result and draws.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/boss_guard.h"
#include "enemies/guard_fixture.h"
#include "shell/maths.h"
#include "shell/sprites.h"

using guardtest::H_FLOOR;
using guardtest::Heard;
using guardtest::O;
using guardtest::P;
using testmaps::DrawsMadeBy;

namespace {

constexpr int M = SPR_MIRROR;

class GuardSummonsTest : public GuardTest {};

// --- pillar -----------------------------------------------------------------------

// A pillar rises from y 736 to its top at 500 (sound 12 and a short shake
// there, once), sinks back at 8 px per frame and is gone on the 30th frame of
// its fall; sound 4 on its first frame only. Mirrored when called by a boss
// facing left.
TEST_F(GuardSummonsTest, PillarRisesTopsOutAndSinks) {
  struct Case {
    int vy, facing;
    int topFrame;  // the frame it reaches y 500
  } const cases[] = {{-8, 1, 29}, {-16, -1, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vy);
    Player(DIFF_NOCTURNE, 100, H_FLOOR - 1);
    P(OC_Y) = -1000;  // out of its way
    const int p = SpawnHigh(640, 736, KIND_GUARD_PILLAR);
    O(OC_VY, p) = c.vy;
    O(OC_PARAM1, p) = c.facing;
    std::vector<int> ys;
    int frames = 0;
    while (O(OC_KIND, p) != 0 && frames < 200) {
      Frame();
      ++frames;
      if (O(OC_KIND, p) == 0) break;
      ys.push_back(O(OC_Y, p));
      EXPECT_EQ(O(OC_X, p), 640);
      EXPECT_EQ(O(OC_SPRITE, p), c.facing < 0 ? SPR_GUARD_PILLAR | M : SPR_GUARD_PILLAR);
      if (frames - 1 == c.topFrame) {
        EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], 4);
      }
    }
    ASSERT_EQ(static_cast<int>(ys.size()), c.topFrame + 30);
    EXPECT_EQ(ys[c.topFrame], 500);
    EXPECT_GT(ys[c.topFrame - 1], 500);
    EXPECT_EQ(ys.back(), 732);
    EXPECT_EQ(Sounds(), (std::vector<Heard>{{0, SOUND_REQ_EFFECT, 4}, {c.topFrame, SOUND_REQ_EFFECT, 12}}));
  }
}

// --- runner ------------------------------------------------------------------------

// A runner runs straight at its speed, shaking the screen while near it; it
// leaves the table only once it has been near the screen for more than 15
// frames and is then away from it. Its frames ping-pong every 6, mirrored
// when it runs right.
TEST_F(GuardSummonsTest, RunnerCrossesAndLeaves) {
  Player(DIFF_NOCTURNE, 300, H_FLOOR - 1);
  P(OC_Y) = -1000;
  // Coming in from the left, never near the screen long enough: it stays.
  const int early = SpawnHigh(-300, 352, KIND_GUARD_RUNNER, 300);
  O(OC_VX, early) = -2;
  O(OC_PARAM2, early) = 15;
  const int r = SpawnHigh(-100, 352, KIND_GUARD_RUNNER);
  O(OC_VX, r) = 4;
  std::vector<int> sprites;
  int frames = 0;
  while (O(OC_KIND, r) != 0 && frames < 400) {
    liveMap[MF_SHAKE_FRAMES] = 0;
    Frame();
    ++frames;
    if (O(OC_KIND, r) == 0) break;
    sprites.push_back(O(OC_SPRITE, r));
    EXPECT_EQ(O(OC_Y, r), 352);
    const bool near = O(OC_X, r) > -128 && O(OC_X, r) < 768;
    EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], near ? 4 : 0) << "x " << O(OC_X, r);
  }
  // Near from x -96 to 764; freed on the frame it reaches 768.
  EXPECT_EQ(frames, (768 + 100) / 4);
  EXPECT_EQ(sprites[0], SPR_GUARD_RUNNER | M);
  const int cycle[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(sprites[i], (SPR_GUARD_RUNNER + cycle[i]) | M) << i;
  EXPECT_NE(O(OC_KIND, early), 0);
  EXPECT_EQ(O(OC_PARAM2, early), 15);
  EXPECT_EQ(O(OC_SPRITE, early) & M, 0);
}

// One weapon hit kills a runner on every difficulty.
TEST_F(GuardSummonsTest, RunnerDiesOfOneHit) {
  for (int difficulty : {DIFF_ETUDE, DIFF_KNIGHTMARE}) {
    Player(difficulty, 300, H_FLOOR - 1);
    const int r = SpawnHigh(400, 352, KIND_GUARD_RUNNER);
    ChainAt(400, 352);
    Frame();
    EXPECT_LE(O(OC_HP, r), 0) << difficulty;
  }
}

// --- orb ---------------------------------------------------------------------------

// The orb drifts down at 1 px per frame, stops at age 96 and rises ever
// faster up to 12 px per frame; it leaves above y -64 without hurting the
// boss. Every 4th frame two streams leave it from straight up, turning apart
// by 4 angle units per frame of age (KNIGHTMARE 7); none while a knock-back
// runs, during which it drifts at the knock-back speed, braking by 1.
TEST_F(GuardSummonsTest, OrbDriftsShootsSpiralsAndLeaves) {
  for (int difficulty : {DIFF_NOCTURNE, DIFF_KNIGHTMARE}) {
    SCOPED_TRACE(difficulty);
    const int k = difficulty == DIFF_KNIGHTMARE ? 7 : 4;
    Player(difficulty, 100, H_FLOOR - 1);
    P(OC_Y) = -1000;
    const int boss = SpawnHigh(600, 329, KIND_GUARD_BOSS, 300);
    O(OC_STATE, boss) = 9;  // a state that does nothing
    const int orb = SpawnHigh(600, 265, KIND_GUARD_ORB);
    O(OC_VY, orb) = 1;
    O(OC_BOX_W, orb) = boss;
    std::vector<int> vys;
    int frames = 0;
    while (O(OC_KIND, orb) != 0 && frames < 400) {
      Frame();
      ++frames;
      if (O(OC_KIND, orb) != 0) vys.push_back(O(OC_VY, orb));
    }
    EXPECT_EQ(vys[95], 1);
    EXPECT_EQ(vys[96], 0);
    EXPECT_EQ(vys.back(), -12);
    EXPECT_EQ(O(OC_STATE, boss), 9) << "no stagger";
    EXPECT_EQ(O(OC_HP, boss), 160);
    const auto bullets = MadeOf(KIND_BULLET);
    ASSERT_EQ(static_cast<int>(bullets.size()), 2 * ((frames + 3) / 4));
    for (size_t i = 0; i + 1 < bullets.size(); i += 2) {
      const int age = bullets[i].frame;
      EXPECT_EQ(age, static_cast<int>(2 * i));
      EXPECT_EQ(bullets[i].work1, AngleCos(768 + k * age, 768)) << age;
      EXPECT_EQ(bullets[i].work2, AngleSin(768 + k * age, 768)) << age;
      EXPECT_EQ(bullets[i + 1].work1, AngleCos(768 - k * age, 768)) << age;
      EXPECT_EQ(bullets[i + 1].work2, AngleSin(768 - k * age, 768)) << age;
      EXPECT_EQ(bullets[i].flags, OF_DIE_ON_WALL | OF_FIXED_POINT);
    }
  }

  // Knocked back: no shots, a drift that slows by 1 px per frame.
  Player(DIFF_NOCTURNE, 100, H_FLOOR - 1);
  P(OC_Y) = -1000;
  const int orb = SpawnHigh(600, 265, KIND_GUARD_ORB);
  O(OC_VX, orb) = 8;
  O(OC_HIT_COOLDOWN, orb) = 12;
  std::vector<int> xs;
  for (int i = 0; i < 12; ++i) {
    Frame();
    xs.push_back(O(OC_X, orb));
  }
  EXPECT_TRUE(MadeOf(KIND_BULLET).empty());
  EXPECT_EQ(xs, (std::vector<int>{608, 615, 621, 626, 630, 633, 635, 636, 636, 636, 636, 636}));
}

// --- deaths and the fallen guard -------------------------------------------------------

// The first fight's boss becomes the fallen guard on ETUDE and in time
// attack, and ends the map with the boss-beaten page in a story run on the
// other difficulties; the returning guard always falls. The fallen guard
// sets its result once, at age 128: the area's end in a story run, cleared
// in time attack, with the music fading and the clear time taken.
TEST_F(GuardSummonsTest, DeathsByDifficultyAndModeAndTheFallenGuardsResult) {
  struct Case {
    int kind, difficulty, mode;
    bool falls;
    int result;
  } const cases[] = {
      {KIND_GUARD_BOSS, DIFF_ETUDE, MODE_STORY, true, RESULT_EVENT | EVENT_AREA_COMPLETED},
      {KIND_GUARD_BOSS, DIFF_NOCTURNE, MODE_STORY, false, RESULT_EVENT | EVENT_BOSS_BEATEN},
      {KIND_GUARD_BOSS, DIFF_KNIGHTMARE, MODE_STORY, false, RESULT_EVENT | EVENT_BOSS_BEATEN},
      {KIND_GUARD_BOSS, DIFF_ETUDE, MODE_TIME_ATTACK, true, RESULT_CLEARED},
      {KIND_GUARD_BOSS, DIFF_KNIGHTMARE, MODE_TIME_ATTACK, true, RESULT_CLEARED},
      {KIND_GUARD_BOSS_RETURN, DIFF_KNIGHTMARE, MODE_STORY, true, RESULT_EVENT | EVENT_AREA_COMPLETED},
      {KIND_GUARD_BOSS_RETURN, DIFF_NOCTURNE, MODE_TIME_ATTACK, true, RESULT_CLEARED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " difficulty " << c.difficulty << " mode " << c.mode);
    Player(c.difficulty, 300, H_FLOOR - 1, c.mode);
    P(OC_TIME_LEFT) = 40;
    const int b = SpawnHigh(600, 250, c.kind);
    O(OC_HP, b) = 0;  // the killing hit's cool-down is over
    Frame();
    const int fallen = ObjFindKind(OBJ_ENEMY + KIND_GUARD_FALLEN);
    if (!c.falls) {
      EXPECT_EQ(fallen, -1);
      EXPECT_EQ(O(OC_KIND, b), OBJ_ENEMY + c.kind) << "it stays until the map ends";
      EXPECT_EQ(P(OC_RESULT), c.result);
      EXPECT_EQ(P(OC_TIME_LEFT), 180);
      continue;
    }
    ASSERT_GE(fallen, 0);
    EXPECT_EQ(O(OC_KIND, b), 0);
    EXPECT_EQ(O(OC_VX, fallen), 2);
    EXPECT_EQ(O(OC_VY, fallen), -3);
    P(OC_GOAL_TICK) = 0;
    SoundRecordReset();
    std::vector<std::pair<int, int>> results;
    std::vector<int> ages;
    for (int i = 0; i < 200; ++i) {
      Frame();
      if (P(OC_RESULT) != RESULT_RUNNING) {
        results.emplace_back(O(OC_AGE, fallen) - 1, P(OC_RESULT));
        EXPECT_EQ(P(OC_GOAL_TICK), KitMillis(0) - 30) << "taken before the frame's stall";
      }
      P(OC_RESULT) = RESULT_RUNNING;
      EXPECT_EQ(stalls_.back(), 30) << i;
    }
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{128, c.result}}));
    int music = 0;
    for (const Heard& h : Sounds()) music += h.kind == SOUND_REQ_MUSIC && h.id == -1;
    EXPECT_EQ(music, 1);
    EXPECT_EQ(O(OC_KIND, fallen), OBJ_ENEMY + KIND_GUARD_FALLEN) << "never freed by its routine";
  }
}

// The fallen guard drifts, turns by 3 per frame, falls with a step of speed
// every 8th frame and bounces on y 280 without losing speed (sound 2).
TEST_F(GuardSummonsTest, FallenGuardBouncesOnAFixedHeight) {
  Player(DIFF_ETUDE, 300, H_FLOOR - 1);
  const int f = SpawnHigh(600, 250, KIND_GUARD_FALLEN);
  O(OC_VX, f) = -2;
  O(OC_VY, f) = -3;
  std::vector<int> bounces;
  int lowest = 0;
  for (int i = 0; i < 300; ++i) {
    const int vyBefore = O(OC_VY, f);
    Frame();
    lowest = std::max(lowest, O(OC_Y, f));
    if (O(OC_VY, f) < 0 && vyBefore > 0) bounces.push_back(-O(OC_VY, f) - vyBefore);
  }
  EXPECT_EQ(lowest, 280);
  EXPECT_FALSE(bounces.empty());
  for (int d : bounces) EXPECT_GE(d, 0) << "no speed lost";
  EXPECT_EQ(O(OC_X, f), 600 - 2 * 300);
  EXPECT_EQ(O(OC_ANGLE, f), 900);
  int thuds = 0;
  for (const Heard& h : Sounds()) thuds += h.kind == SOUND_REQ_EFFECT && h.id == 2;
  EXPECT_EQ(thuds, static_cast<int>(bounces.size()));
}

// On every 8th frame: ry, rx, the first burst (800, sparks 64) around
// (x + rx - 48, y + ry - 48), then ry', rx' and the second (720, sparks 72).
// Nothing is drawn on the other frames.
TEST_F(GuardSummonsTest, FallenGuardDrawsTheYOffsetFirst) {
  Player(DIFF_ETUDE, 300, H_FLOOR - 1);
  const int f = SpawnHigh(600, 200, KIND_GUARD_FALLEN);
  O(OC_AGE, f) = 7;
  O(OC_VY, f) = 0;
  EXPECT_EQ(DrawsMadeBy([&] { Frame(); }), 0);
  FxClearAll();
  EXPECT_EQ(DrawsMadeBy([&] { Frame(); }), 2 + 16 + 2 + 16) << "a burst draws 3 per spark and 1 per spark made";
  KitSeedRandom(37564);
  const int ry = KitRandom(96);
  const int rx = KitRandom(96);
  for (int i = 0; i < 16; ++i) KitRandom(1);
  const int ry2 = KitRandom(96);
  const int rx2 = KitRandom(96);
  std::vector<std::pair<int, int>> first, second;
  for (int s = 0; s < FX_SLOTS; ++s) {
    if (EffectPool[EC_KIND][s] != FX_SPARK) continue;
    const auto at = std::make_pair(EffectPool[EC_X][s], EffectPool[EC_Y][s]);
    (EffectPool[EC_GRAPHIC][s] == 64 ? first : second).push_back(at);
  }
  ASSERT_EQ(first.size(), 4u);
  ASSERT_EQ(second.size(), 4u);
  // It has not moved yet: its new speed counts from the next frame.
  for (const auto& at : first) EXPECT_EQ(at, std::make_pair(600 + rx - 48, 200 + ry - 48));
  for (const auto& at : second) EXPECT_EQ(at, std::make_pair(600 + rx2 - 48, 200 + ry2 - 48));
}

}  // namespace
