// The guard boss's first fight stepped through the real dispatcher over its
// arena (floor top at y 384), with the player placed by hand: the intro, the
// guard and its stall, the phases with their banners, the dash, the special,
// the shots in the air, the pillars, the runners, the orb and the teleport,
// and the walls and floor that could hold it for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemies/boss_guard.h"
#include "enemies/guard_fixture.h"
#include "shell/maths.h"
#include "shell/sprites.h"

using guardtest::H_FLOOR;
using guardtest::H_STANDING_Y;
using guardtest::Heard;
using guardtest::O;
using guardtest::P;
using testmaps::DrawsMadeBy;

namespace {

constexpr int M = SPR_MIRROR;
constexpr int NO_STEP = 9;  // a state whose step does nothing: only the frame's common parts run

// The frames (indices) on which the player's result was set, cleared after
// each frame so that a repeat would show.
template <typename Step>
std::vector<std::pair<int, int>> ResultsDuring(int frames, Step step) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < frames; ++i) {
    step();
    if (P(OC_RESULT) != RESULT_RUNNING) out.emplace_back(i, P(OC_RESULT));
    P(OC_RESULT) = RESULT_RUNNING;
  }
  return out;
}

class BossGuardTest : public GuardTest {};

// --- intro ------------------------------------------------------------------------

// Held at y 328 and counting only the frames on which it is near the screen:
// the intro event on the second, the fight and a hit box on the eighth, so
// that it can be touched and hit from the ninth.
TEST_F(BossGuardTest, IntroCountsNearFramesOnlyAndOpensTheHitBoxOnTheEighth) {
  struct Case {
    bool touching;  // the player stands in it, chain in
    bool chain;     // the player stands aside, chain on its body
  } const cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.touching ? "touch" : "chain");
    Player(DIFF_NOCTURNE, c.touching ? 1000 : 900, H_FLOOR - 1);
    const int b = SpawnHigh(1000, 300, KIND_GUARD_BOSS);
    ASSERT_EQ(O(OC_HIT_W, b), 0);
    // Near the screen when the camera is at 300 (1000 - 300 < 768), away at 0.
    const bool near[] = {false, false, true, false, false, true, true, true, false, true, true, true, true};
    std::vector<std::pair<int, int>> events;
    int nearCount = 0;
    for (int i = 0; i < static_cast<int>(std::size(near)); ++i) {
      liveMap[MF_CAMERA_X] = near[i] ? 300 : 0;
      if (c.chain) ChainAt(1000, 320);
      Frame();
      nearCount += near[i];
      EXPECT_EQ(O(OC_PARAM1, b), nearCount < 8 ? nearCount : 0) << i;
      if (nearCount < 8) {
        EXPECT_EQ(O(OC_Y, b), 328) << i;
        EXPECT_EQ(O(OC_STATE, b), GB_INTRO) << i;
      }
      if (P(OC_RESULT) != RESULT_RUNNING) events.emplace_back(nearCount, P(OC_RESULT));
      P(OC_RESULT) = RESULT_RUNNING;
      if (nearCount == 8 && near[i]) {
        EXPECT_EQ(O(OC_STATE, b), GB_FIGHT);
        EXPECT_EQ(O(OC_VY, b), -8);
        EXPECT_EQ(O(OC_HIT_W, b), 64);
        // Untouched and unhit so far.
        EXPECT_EQ(P(OC_LIFE), 20);
        EXPECT_EQ(O(OC_HIT_COOLDOWN, b), 0);
        // The next frame tests with the new width.
        Frame();
        if (c.touching) {
          EXPECT_EQ(P(OC_LIFE), 18);
        } else {
          EXPECT_EQ(O(OC_HIT_COOLDOWN, b), 20);
          EXPECT_EQ(O(OC_GUARD_HITS, b), 1) << "the standing guard box covers its chest";
        }
        break;
      }
    }
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{2, RESULT_EVENT | EVENT_BOSS_INTRO}}));
  }
}

// --- guard ------------------------------------------------------------------------

// A guarded hit stalls the whole game for 160 ms once, on the ninth frame
// after it; an unguarded one stalls nothing. The guard pose shows while the
// guard is counted, but a running pose keeps its sprite.
TEST_F(BossGuardTest, GuardedHitStallsOnceAndPosesOutlastTheGuardSprite) {
  struct Case {
    const char* name;
    int chainY;
    int work1;  // a pose running when the hit comes
    int stallFrame;
    int hp;
    std::vector<int> sprites;  // frames 0..22
  };
  std::vector<int> guarded(23, SPR_GUARD_GUARDING);
  guarded[0] = SPR_GUARD_INTRO;
  guarded[21] = guarded[22] = SPR_GUARD_INTRO;
  std::vector<int> posed = guarded;
  std::fill(posed.begin(), posed.begin() + 10, SPR_GUARD_SHOOT1);
  const Case cases[] = {
      {"guarded", 300, 0, 9, 160, guarded},
      {"unguarded", 372, 0, -1, 152, std::vector<int>(23, SPR_GUARD_INTRO)},
      {"posed", 300, 10, 9, 160, posed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player(DIFF_NOCTURNE, 500, H_FLOOR - 1);
    const int b = Guard(600, H_STANDING_Y, NO_STEP);
    O(OC_BOX_H, b) = 80;
    O(OC_WORK1, b) = c.work1;
    O(OC_SPRITE, b) = SPR_GUARD_SHOOT1;
    std::vector<int> sprites;
    for (int i = 0; i < 23; ++i) {
      if (i == 0)
        ChainAt(600, c.chainY);
      else
        ChainIn();
      Frame();
      sprites.push_back(O(OC_SPRITE, b));
    }
    EXPECT_EQ(O(OC_HP, b), c.hp);
    EXPECT_EQ(sprites, c.sprites);
    for (int i = 0; i < 23; ++i) EXPECT_EQ(stalls_[i], i == c.stallFrame ? 160 : 0) << "frame " << i;
    EXPECT_EQ(O(OC_GUARD_HITS, b), 0) << "cleared once the cool-down is over";
  }
}

// --- phases -------------------------------------------------------------------------

// Each threshold is tested at its moment only: on the ground in the fight,
// at the landing after a leap, standing after a runner call. The phase's
// entry frame raises its banner once and sets bossPhase.
TEST_F(BossGuardTest, PhasesChangeAtTheirMomentsWithOneBannerEach) {
  struct Case {
    const char* name;
    int state, t, y, vy, vx, hp, phaseBefore;
    int next;          // the state after one frame
    int event;         // the banner raised on the frame after, or -1
    int phaseAfter;    // bossPhase after the second frame
    std::vector<Heard> entrySounds;  // of the second frame, phase entries only
  };
  const Case cases[] = {
      {"fight on the ground, hp 121", GB_FIGHT, 0, H_STANDING_Y + 1, 0, 0, 121, 0, GB_FIGHT, -1, 0, {}},
      {"fight on the ground, hp 120", GB_FIGHT, 0, H_STANDING_Y + 1, 0, 0, 120, 0, GB_PILLARS, RESULT_EVENT | 0, 1,
       {{1, SOUND_REQ_EFFECT, 21}, {1, SOUND_REQ_VOICE, 24}}},
      {"fight in the air, hp 100", GB_FIGHT, 0, 250, 0, 0, 100, 0, GB_FIGHT, -1, 0, {}},
      {"pillar run, hp 60", GB_PILLARS, 100, 200, 0, 0, 60, 1, GB_PILLARS, -1, 1, {}},
      {"landing, hp 81", GB_PILLARS, 199, H_STANDING_Y, 2, 0, 81, 1, GB_PILLARS, -1, 1, {}},
      {"landing, hp 80", GB_PILLARS, 199, H_STANDING_Y, 2, 0, 80, 1, GB_RUNNERS, RESULT_EVENT | 1, 2,
       {{1, SOUND_REQ_EFFECT, 21}, {1, SOUND_REQ_VOICE, 25}}},
      {"runner call, hp 30", GB_RUNNERS, 10, H_STANDING_Y, 0, 0, 30, 2, GB_RUNNERS, -1, 2, {}},
      {"standing after the call, hp 41", GB_RUNNERS, 100, H_STANDING_Y, 0, 0, 41, 2, GB_RUNNERS, -1, 2, {}},
      {"standing after the call, hp 40", GB_RUNNERS, 100, H_STANDING_Y, 0, 0, 40, 2, GB_ORB, RESULT_EVENT | 2, 3,
       {{1, SOUND_REQ_EFFECT, 21}, {1, SOUND_REQ_VOICE, 26}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player(DIFF_NOCTURNE, 100, H_FLOOR - 1);  // far away: no dash, no special
    bossPhase = c.phaseBefore;
    const int b = Guard(800, c.y, c.state, c.t);
    O(OC_HP, b) = c.hp;
    O(OC_VY, b) = c.vy;
    O(OC_VX, b) = c.vx;
    Frame();
    EXPECT_EQ(O(OC_STATE, b), c.next);
    EXPECT_EQ(P(OC_RESULT), RESULT_RUNNING) << "no banner before the phase's own step";
    SoundRecordReset();
    if (c.next == GB_ORB) O(OC_VY, b) = 5;  // the entry stops it
    Frame();
    EXPECT_EQ(P(OC_RESULT), c.event);
    EXPECT_EQ(bossPhase, c.phaseAfter);
    std::vector<Heard> entry;
    for (const Heard& h : Sounds()) {
      if ((h.kind == SOUND_REQ_EFFECT && h.id == 21) ||
          (h.kind == SOUND_REQ_VOICE && h.id >= 24 && h.id <= 26))
        entry.push_back(h);
    }
    EXPECT_EQ(entry, c.entrySounds);
    if (c.next == GB_ORB) {
      EXPECT_EQ(O(OC_VY, b), 0);
    }
    // Never again while the phase lasts.
    if (c.event != -1) {
      P(OC_RESULT) = RESULT_RUNNING;
      EXPECT_TRUE(ResultsDuring(60, [&] { Frame(); }).empty());
    }
  }
}

// --- fight ------------------------------------------------------------------------

// On the ground: a close player makes it dash 128 px beyond her (a hop when
// that point is outside 96..1216, a leaping fan in phase 3), a middling one
// a special (the orb in phase 3), a distant one a hop in place.
TEST_F(BossGuardTest, FightDecidesOnTheGroundByDistance) {
  struct Case {
    const char* name;
    int bossX, playerX, phase;
    int next, vx, vy, target;
    std::vector<int> effects;
    int bullets;
  };
  const Case cases[] = {
      {"close: dash", 600, 500, 0, GB_DASH, 4, 0, 372, {4}, 0},
      {"close, target below 96: hop", 300, 200, 0, GB_FIGHT, 0, -7, 0, {3}, 0},
      {"close, target above 1216: hop", 1000, 1100, 0, GB_FIGHT, 0, -7, 0, {3}, 0},
      {"close in phase 3: a fan while leaping away", 600, 500, 3, GB_FIGHT, 8, -2, 0, {3, 10}, 9},
      {"middling: special", 600, 400, 0, GB_SPECIAL, 0, 0, 0, {}, 0},
      {"middling in phase 3: orb", 600, 400, 3, GB_ORB, 0, 0, 0, {}, 0},
      {"distant: hop", 600, 200, 0, GB_FIGHT, 0, -7, 0, {3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player(DIFF_NOCTURNE, c.playerX, H_FLOOR - 1);
    bossPhase = c.phase;
    const int b = Guard(c.bossX, H_STANDING_Y + 3, GB_FIGHT);
    Frame();
    EXPECT_EQ(O(OC_Y, b), H_STANDING_Y) << "lifted onto the floor";
    EXPECT_EQ(O(OC_STATE, b), c.next);
    EXPECT_EQ(O(OC_VX, b), c.vx);
    EXPECT_EQ(O(OC_VY, b), c.vy);
    EXPECT_EQ(O(OC_PARAM2, b), c.target);
    EXPECT_EQ(EffectsHeardAt(0), c.effects);
    const auto bullets = MadeOf(KIND_BULLET);
    ASSERT_EQ(static_cast<int>(bullets.size()), c.bullets);
    for (int j = 0; j < c.bullets; ++j) {
      EXPECT_EQ(bullets[j].vx, -(2 * (j - 3) + 1)) << "toward the player, who is on the left";
      EXPECT_EQ(bullets[j].vy, -12);
      EXPECT_EQ(bullets[j].param1, 1) << "gravity";
    }
    if (c.next == GB_DASH) {
      EXPECT_EQ(Sounds().back(), (Heard{0, SOUND_REQ_VOICE, 22}));
    }
  }
}

// The dash: it backs off, runs at the target and brakes; untouchable while
// faster than 4 px per frame, except on KNIGHTMARE, where the guard box
// covers it all and a shock pair ends the dash.
TEST_F(BossGuardTest, DashByDifficulty) {
  for (int difficulty : {DIFF_NOCTURNE, DIFF_KNIGHTMARE}) {
    SCOPED_TRACE(difficulty);
    const bool kn = difficulty == DIFF_KNIGHTMARE;
    Player(difficulty, 500, H_FLOOR - 1);
    const int b = Guard(600, H_STANDING_Y + 1, GB_FIGHT);
    O(OC_BOX_H, b) = 80;
    Frame();
    ASSERT_EQ(O(OC_STATE, b), GB_DASH);
    bool untouchable = false, fullGuard = false;
    int maxSpeed = 0;
    int frames = 0;
    while (O(OC_STATE, b) == GB_DASH && frames < 300) {
      // The player stays clear of the boss's way: above it.
      P(OC_Y) = 100;
      Frame();
      ++frames;
      maxSpeed = std::max(maxSpeed, std::abs(O(OC_VX, b)));
      untouchable |= O(OC_HIT_W, b) == 0;
      fullGuard |= O(OC_BOX_H, b) == 112;
    }
    EXPECT_EQ(frames, 180);
    EXPECT_EQ(maxSpeed, 8);
    EXPECT_EQ(untouchable, !kn);
    EXPECT_EQ(fullGuard, kn);
    EXPECT_EQ(O(OC_HIT_W, b), 64);
    EXPECT_EQ(O(OC_BOX_H, b), 80);
    EXPECT_EQ(O(OC_VY, b), -4);
    EXPECT_EQ(O(OC_VX, b), 0);
    EXPECT_EQ(EffectsHeardAt(frame_ - 1), std::vector<int>{3});
    const auto waves = MadeOf(KIND_SHOCKWAVE);
    if (kn) {
      ASSERT_EQ(waves.size(), 2u);
      EXPECT_EQ(waves[0].x, O(OC_X, b) - 32);
      EXPECT_EQ(waves[1].x, O(OC_X, b) + 32);
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(waves[i].y, H_STANDING_Y + 38);
        EXPECT_EQ(waves[i].param1, i == 0 ? -1 : 1);
        EXPECT_EQ(waves[i].param2, 1029) << "the beam over the wave";
      }
      EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], 20);
    } else {
      EXPECT_TRUE(waves.empty());
    }
  }
}

// The special: wind-up, a shock pair at t 24, then a volley from t 90 to
// 149 (KNIGHTMARE: two heavy bullets, then a double helix every frame); it
// backs away at t 150, and a hit breaks it off with a leap on the 17th frame
// after it, the volley stopping meanwhile.
TEST_F(BossGuardTest, SpecialVolleysByDifficultyAndItsInterruption) {
  for (int difficulty : {DIFF_ETUDE, DIFF_KNIGHTMARE}) {
    SCOPED_TRACE(difficulty);
    const bool kn = difficulty == DIFF_KNIGHTMARE;
    Player(difficulty, 350, H_FLOOR - 1);
    const int b = Guard(600, H_STANDING_Y, GB_SPECIAL);
    std::vector<int> sprites;
    for (int i = 0; i < 150; ++i) {
      P(OC_X) = i < 50 ? 350 : 900;  // she runs behind it: it keeps its direction
      Frame();
      sprites.push_back(O(OC_SPRITE, b));
    }
    EXPECT_EQ(O(OC_STATE, b), GB_FIGHT);
    EXPECT_EQ(O(OC_VX, b), 4) << "backing away from where it attacked";
    EXPECT_EQ(sprites[0], SPR_GUARD_WINDUP);
    EXPECT_EQ(sprites[23], SPR_GUARD_WINDUP);
    EXPECT_EQ(sprites[24], SPR_GUARD_WINDUP);
    EXPECT_EQ(sprites[25], SPR_GUARD_RELEASE);
    EXPECT_EQ(sprites[148], SPR_GUARD_RELEASE) << "facing frozen: never mirrored";
    EXPECT_EQ(MadeOf(KIND_SHOCKWAVE).size(), 2u);
    const auto bullets = MadeOf(KIND_BULLET);
    std::vector<int> frames;
    for (const auto& s : bullets) {
      frames.push_back(s.frame);
      EXPECT_EQ(s.vx, -16);
      EXPECT_EQ(s.x, 600 - 32);
      EXPECT_EQ(s.flags, 0) << "through walls";
    }
    if (kn) {
      ASSERT_EQ(bullets.size(), 2u + 2u * 58u);
      EXPECT_EQ(bullets[0].frame, 89);
      EXPECT_EQ(bullets[1].frame, 90);
      EXPECT_EQ(bullets[0].param2, 80);
      EXPECT_EQ(bullets[0].param3, 480);
      // t 92: trunc(sin(92 pi / 13) * 48) = -11.
      EXPECT_EQ(bullets[2].y, H_STANDING_Y - 11);
      EXPECT_EQ(bullets[3].y, H_STANDING_Y + 11);
      EXPECT_EQ(bullets[2].param2, 64);
      EXPECT_EQ(bullets[3].param2, 72);
    } else {
      std::vector<int> expected;
      for (int t = 92; t < 150; t += 4) expected.push_back(t - 1);
      EXPECT_EQ(frames, expected);
    }
    int shots = 0;
    for (const Heard& h : Sounds()) shots += h.kind == SOUND_REQ_EFFECT && h.id == 10;
    EXPECT_EQ(shots, 15);
  }

  // A hit at t 100: no bullet while the cool-down runs, the leap at 4.
  Player(DIFF_NOCTURNE, 350, H_FLOOR - 1);
  const int b = Guard(600, H_STANDING_Y, GB_SPECIAL, 99);
  O(OC_HIT_COOLDOWN, b) = 20;
  Frames(16);
  EXPECT_TRUE(MadeOf(KIND_BULLET).empty());
  EXPECT_EQ(O(OC_STATE, b), GB_SPECIAL);
  Frame();
  EXPECT_EQ(O(OC_STATE, b), GB_FIGHT);
  EXPECT_EQ(O(OC_VY, b), -8);
  EXPECT_EQ(EffectsHeardAt(16), std::vector<int>{4});
}

// High in the air it drops a shot every 40 frames (KNIGHTMARE 20) and holds
// the shooting poses 1050, 1051, 1050 for 7, 6 and 7 frames.
TEST_F(BossGuardTest, DropShotsAndThePoseAnimation) {
  for (int difficulty : {DIFF_NOCTURNE, DIFF_KNIGHTMARE}) {
    SCOPED_TRACE(difficulty);
    Player(difficulty, 400, H_FLOOR - 1);
    const int b = Guard(600, 100, GB_FIGHT);
    O(OC_AGE, b) = 40;
    std::vector<int> sprites;
    for (int i = 0; i < 21; ++i) {
      O(OC_VY, b) = 0;  // it hangs where it is
      Frame();
      sprites.push_back(O(OC_SPRITE, b));
    }
    std::vector<int> expected(7, SPR_GUARD_SHOOT1);
    expected.insert(expected.end(), 6, SPR_GUARD_SHOOT2);
    expected.insert(expected.end(), 7, SPR_GUARD_SHOOT1);
    expected.push_back(SPR_GUARD_WALK + 1 + 4);  // age 60: walk frame 1, airborne
    if (difficulty == DIFF_KNIGHTMARE) expected[20] = SPR_GUARD_SHOOT1;  // the next shot at age 60
    EXPECT_EQ(sprites, expected);
    const auto bullets = MadeOf(KIND_BULLET);
    ASSERT_EQ(bullets.size(), difficulty == DIFF_KNIGHTMARE ? 2u : 1u);
    EXPECT_EQ(bullets[0].x, 600 - 24);
    EXPECT_EQ(bullets[0].y, 140);
    EXPECT_EQ(bullets[0].vx, -3);
    EXPECT_EQ(bullets[0].vy, 5);
  }
}

// In phase 3 the shot bounces and only pushes; on KNIGHTMARE its speeds are
// drawn, the fall speed first.
TEST_F(BossGuardTest, PhaseThreeDropShotDrawsItsFallSpeedFirst) {
  Player(DIFF_KNIGHTMARE, 400, H_FLOOR - 1);
  bossPhase = 3;
  const int b = Guard(600, 150, GB_FIGHT);
  O(OC_AGE, b) = 40;
  O(OC_VY, b) = 0;
  const int draws = DrawsMadeBy([&] { Frame(); });
  EXPECT_EQ(draws, 2 + 32) << "two speeds, then a spark rotation per ring spark";
  KitSeedRandom(37564);
  const int ry = KitRandom(2);
  const int rx = KitRandom(2);
  const auto bullets = MadeOf(KIND_BULLET);
  ASSERT_EQ(bullets.size(), 1u);
  EXPECT_EQ(bullets[0].vx, -(4 + rx));
  EXPECT_EQ(bullets[0].vy, 4 + ry);
  EXPECT_EQ(bullets[0].x, 600 - 32);
  EXPECT_EQ(bullets[0].flags, OF_BOUNCE | OF_DIE_ON_WALL | OF_KNOCKBACK_ONLY);
  EXPECT_EQ(O(OC_SPRITE, b), SPR_GUARD_SHOOT3);
  EXPECT_EQ(O(OC_WORK1, b), 5);
  EXPECT_EQ(O(OC_BOX_H, b), 112) << "phase 3 guards the whole body";
}

// --- pillars ------------------------------------------------------------------------

// Pillars every 16 frames, the first under the boss (16 px ahead on
// KNIGHTMARE), each 48 px (64) further toward where it faces; the run ends
// where a step leaves 0..1240; a player more than 480 px away gets one fast
// pillar under her own feet and the leap comes at once.
TEST_F(BossGuardTest, PillarRunStepsEndsAndChasesADistantPlayer) {
  struct Case {
    const char* name;
    int difficulty, bossX, playerX;
    int first, step, count, vy;
    int leapFrame;  // the frame the leap starts (t 192)
  };
  const Case cases[] = {
      {"facing left", DIFF_NOCTURNE, 800, 500, 800, -48, 12, -8, 191},
      {"facing left, KNIGHTMARE", DIFF_KNIGHTMARE, 800, 500, 784, -64, 12, -8, 191},
      {"toward the right end", DIFF_NOCTURNE, 800, 1100, 800, 48, 10, -8, 175},
      {"toward the left end, KNIGHTMARE", DIFF_KNIGHTMARE, 300, 100, 284, -64, 5, -8, 95},
      {"distant player", DIFF_NOCTURNE, 800, 200, 200, 0, 1, -16, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player(c.difficulty, c.playerX, H_FLOOR - 1);
    bossPhase = 1;
    const int b = Guard(c.bossX, H_STANDING_Y, GB_PILLARS);
    const int facing = c.playerX > c.bossX ? 1 : -1;
    int leap = -1;
    for (int i = 0; i < 200 && leap < 0; ++i) {
      P(OC_STATE) = PS_STAND;  // pillars that touch her do not change her place
      Frame();
      if (O(OC_PARAM1, b) == 192) leap = i;
    }
    EXPECT_EQ(leap, c.leapFrame);
    EXPECT_EQ(O(OC_VX, b), 8 * facing);
    const auto pillars = MadeOf(KIND_GUARD_PILLAR);
    ASSERT_EQ(static_cast<int>(pillars.size()), c.count);
    for (int k = 0; k < c.count; ++k) {
      EXPECT_EQ(pillars[k].frame, 14 + 16 * k);
      EXPECT_EQ(pillars[k].x, c.first + c.step * k);
      EXPECT_EQ(pillars[k].y, 736);
      EXPECT_EQ(pillars[k].vy, c.vy);
      EXPECT_EQ(pillars[k].param1, facing);
    }
  }
}

// The pillar run counts on through a hit but skips the pillar steps while
// the cool-down runs; it stands calling for 63 frames, then rises and hovers
// about y 200 with its whole body guarded.
TEST_F(BossGuardTest, PillarRunCallsThenHovers) {
  Player(DIFF_NOCTURNE, 500, H_FLOOR - 1);
  bossPhase = 1;
  const int b = Guard(800, H_STANDING_Y, GB_PILLARS);
  Frames(14);
  O(OC_HIT_COOLDOWN, b) = 3;  // the step of t 15 falls in it
  Frame();
  EXPECT_TRUE(MadeOf(KIND_GUARD_PILLAR).empty());
  Frames(48);
  EXPECT_EQ(O(OC_PARAM1, b), 63);
  EXPECT_EQ(O(OC_SPRITE, b), SPR_GUARD_RELEASE);
  EXPECT_EQ(O(OC_BOX_H, b), 80);
  EXPECT_EQ(O(OC_Y, b), H_STANDING_Y);
  int lowest = 1000, highest = -1000;
  for (int i = 0; i < 120; ++i) {
    Frame();
    EXPECT_EQ(O(OC_BOX_H, b), 112);
    if (i > 60) {
      lowest = std::min(lowest, O(OC_Y, b));
      highest = std::max(highest, O(OC_Y, b));
    }
  }
  EXPECT_GT(lowest, 150);
  EXPECT_LT(highest, 250);
}

// The leap: gravity is one capped step per 8th frame of t while it does not
// move sideways; the landing is tested on every frame.
TEST_F(BossGuardTest, LeapFallsOneCappedStepPerTickAndLandsOnAnyFrame) {
  Player(DIFF_NOCTURNE, 500, H_FLOOR - 1);
  bossPhase = 1;
  const int b = Guard(800, H_STANDING_Y - 40, GB_PILLARS, 199);
  O(OC_HP, b) = 100;
  std::vector<int> vys;
  while (O(OC_PARAM1, b) != 0 && vys.size() < 40) {
    Frame();
    vys.push_back(O(OC_VY, b));
  }
  // One step at t 200, 208 and 216; the 40 px are covered on the frame of
  // t 222, between two ticks.
  std::vector<int> expected(8, 1);
  expected.insert(expected.end(), 8, 2);
  expected.insert(expected.end(), 6, 3);
  expected.push_back(0);
  EXPECT_EQ(vys, expected);
  EXPECT_EQ(O(OC_Y, b), H_STANDING_Y);
  EXPECT_EQ(O(OC_STATE, b), GB_PILLARS);
}

// --- runners ------------------------------------------------------------------------

// 23 runners, one on every even t from 2 to 46, from the side the player
// faces: at 704 px right of the camera when she faces left, 64 px left of it
// otherwise, 32 px either way. ETUDE chooses the side once per wave; the
// others at every runner. Speeds cycle 4, 3, 2 (KNIGHTMARE 6, 5, 4).
TEST_F(BossGuardTest, RunnerWaveSidesAndSpeeds) {
  for (int difficulty : {DIFF_ETUDE, DIFF_NOCTURNE, DIFF_KNIGHTMARE}) {
    SCOPED_TRACE(difficulty);
    Player(difficulty, 500, H_FLOOR - 1);
    liveMap[MF_CAMERA_X] = 200;
    bossPhase = 2;
    const int b = Guard(900, H_STANDING_Y, GB_RUNNERS);
    for (int i = 0; i < 48; ++i) {
      P(OC_FACING) = i < 2 ? -1 : 1;  // she turns right after the first runner
      P(OC_STATE) = PS_STAND;
      Frame();
    }
    const auto runners = MadeOf(KIND_GUARD_RUNNER);
    ASSERT_EQ(runners.size(), 23u);
    const int base = difficulty == DIFF_KNIGHTMARE ? 4 : 2;
    for (int k = 0; k < 23; ++k) {
      const int t = 2 + 2 * k;
      EXPECT_EQ(runners[k].frame, t - 1);
      EXPECT_EQ(runners[k].y, 352);
      const bool fromRight = k == 0 || difficulty == DIFF_ETUDE;
      if (fromRight) {
        EXPECT_GE(runners[k].x, 200 + 704 - 32) << k;
        EXPECT_LE(runners[k].x, 200 + 704 + 32) << k;
        EXPECT_EQ(runners[k].vx, -(t % 3 + base)) << k;
      } else {
        EXPECT_GE(runners[k].x, 200 - 64 - 32) << k;
        EXPECT_LE(runners[k].x, 200 - 64 + 32) << k;
        EXPECT_EQ(runners[k].vx, t % 3 + base) << k;
      }
    }
    EXPECT_EQ(O(OC_STATE, b), GB_RUNNERS);
  }
}

// Each runner draws its offset before it is spawned: a full table makes no
// runner but the draw is the same.
TEST_F(BossGuardTest, RunnerDrawComesBeforeItsSpawn) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full);
    Player(DIFF_NOCTURNE, 500, H_FLOOR - 1);
    bossPhase = 2;
    const int b = Guard(900, H_STANDING_Y, GB_RUNNERS, 1);
    if (full) {
      for (int s = OBJ_FIRST_SLOT; s <= OBJ_LAST_SLOT; ++s) {
        if (O(OC_KIND, s) == 0) O(OC_KIND, s) = 1;  // taken, not an enemy
      }
    }
    EXPECT_EQ(DrawsMadeBy([&] { Frame(); }), 1);
    EXPECT_EQ(MadeOf(KIND_GUARD_RUNNER).size(), full ? 0u : 1u);
    EXPECT_EQ(O(OC_PARAM1, b), 2);
  }
}

// While runners exist the arena shakes and rumbles; the boss calls, then
// jumps at t 63 and hangs at its apex until the call ends.
TEST_F(BossGuardTest, RunnerCallJumpAndShake) {
  Player(DIFF_NOCTURNE, 500, H_FLOOR - 1);
  bossPhase = 2;
  const int b = Guard(900, H_STANDING_Y, GB_RUNNERS);
  Frames(2);
  EXPECT_EQ(O(OC_SPRITE, b), SPR_GUARD_SHOOT3);
  Frames(60);
  EXPECT_EQ(O(OC_VX, b), 0);
  Frame();  // t 63
  EXPECT_EQ(O(OC_VX, b), -4);
  EXPECT_EQ(O(OC_VY, b), -7);
  EXPECT_EQ(O(OC_BOX_H, b), 112);
  EXPECT_EQ(liveMap[MF_SHAKE_FRAMES], 20);
  int rumbles = 0;
  for (const Heard& h : Sounds()) rumbles += h.kind == SOUND_REQ_EFFECT && h.id == 2;
  EXPECT_EQ(rumbles, 7) << "every 8th frame of age once a runner exists: ages 8 to 56";
}

// --- orb and teleport ---------------------------------------------------------------

// At t 64 of the charge the orb appears 64 px above the boss, drifting down
// at 1 px per frame, keeping the boss's slot in boxW; from t 17 the boss
// holds the charge pose, never mirrored.
TEST_F(BossGuardTest, OrbChargeSpawnsTheOrb) {
  Player(DIFF_NOCTURNE, 900, H_FLOOR - 1);
  bossPhase = 3;
  const int b = Guard(600, H_STANDING_Y, GB_ORB);
  Frames(16);
  EXPECT_EQ(O(OC_SPRITE, b), (SPR_GUARD_WALK + PingPongFrame(15, 12)) | M);
  Frame();
  EXPECT_EQ(O(OC_SPRITE, b), SPR_GUARD_CHARGE);
  Frames(46);
  EXPECT_TRUE(MadeOf(KIND_GUARD_ORB).empty());
  Frame();  // t 64
  const auto orbs = MadeOf(KIND_GUARD_ORB);
  ASSERT_EQ(orbs.size(), 1u);
  EXPECT_EQ(orbs[0].x, 600);
  EXPECT_EQ(orbs[0].y, H_STANDING_Y - 64);
  EXPECT_EQ(orbs[0].vy, 1);
  EXPECT_EQ(O(OC_BOX_W, orbs[0].slot), b);
  EXPECT_EQ(EffectsHeardAt(63), std::vector<int>{10});
}

// The jump at t 80 puts it at y 160, 200 px beyond the player, never
// outside x 128..1120, moving away from her.
TEST_F(BossGuardTest, OrbJumpIsClampedTo128Through1120) {
  struct Case {
    int bossX, playerX, x, vx;
  } const cases[] = {
      {300, 500, 700, 3},
      {300, 1000, 1120, 3},
      {600, 50, 128, 3},
      {600, 100, 128, 3},
      {900, 400, 200, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerX);
    Player(DIFF_NOCTURNE, c.playerX, H_FLOOR - 1);
    bossPhase = 3;
    const int b = Guard(c.bossX, H_STANDING_Y, GB_ORB, 79);
    Frame();
    EXPECT_EQ(O(OC_X, b), c.x);
    EXPECT_EQ(O(OC_Y, b), 160);
    EXPECT_EQ(O(OC_VX, b), c.vx);
    EXPECT_EQ(O(OC_VY, b), -2);
    EXPECT_EQ(O(OC_STATE, b), GB_FIGHT);
    EXPECT_EQ(EffectsHeardAt(0), std::vector<int>{4});
  }
}

// A destroyed orb hits its boss and staggers it for 41 frames: it hangs
// when rising, bounces when falling onto the floor, and reels back to the
// fight.
TEST_F(BossGuardTest, DestroyedOrbStaggersTheBoss) {
  Player(DIFF_NOCTURNE, 400, H_FLOOR - 1);
  bossPhase = 3;
  const int b = Guard(600, H_STANDING_Y - 20, NO_STEP);
  O(OC_VY, b) = 5;
  const int orb = SpawnHigh(600, 200, KIND_GUARD_ORB, 450);
  O(OC_BOX_W, orb) = b;
  O(OC_HP, orb) = 0;
  Frame();
  EXPECT_EQ(O(OC_KIND, orb), 0);
  EXPECT_EQ(O(OC_STATE, b), GB_STAGGER);
  EXPECT_EQ(O(OC_HP, b), 152);
  std::vector<int> vys;
  int frames = 0;
  while (O(OC_STATE, b) == GB_STAGGER && frames < 100) {
    Frame();
    ++frames;
    vys.push_back(O(OC_VY, b));
    if (frames < 41) {
      EXPECT_EQ(O(OC_SPRITE, b), SPR_GUARD_REELING);
    }
  }
  EXPECT_EQ(frames, 41);
  EXPECT_EQ(*std::min_element(vys.begin(), vys.end()), -5) << "one bounce at the speed of the fall";
  EXPECT_EQ(vys.front(), 5);
  EXPECT_EQ(vys.back(), 0) << "risen to a stop, hanging";
  EXPECT_EQ(EffectsHeardAt(20), std::vector<int>{24});
}

// --- mended loops --------------------------------------------------------------------

// Walls and floor everywhere, inside the map and out: the two wall walks and
// the lift give up instead of running for ever, and the frame goes on.
TEST_F(BossGuardTest, WallsAndLiftGiveUpAgainstTheMapsOutside) {
  testmaps::MakeMap(20, 8);
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 20; ++col) testmaps::Cell(col, row) = guardtest::WALL;
  }
  testmaps::CommitCopies();
  const int b = Guard(600, 300, GB_FIGHT);
  O(OC_VX, b) = 2;
  Frame();
  EXPECT_EQ(O(OC_X, b), 602);
  EXPECT_EQ(O(OC_Y, b), 300);
  EXPECT_EQ(O(OC_AGE, b), 1);

  // The orb's jump into a row of wall as wide as the map.
  guardtest::FirstFightArena();
  for (int col = 0; col < 20; ++col) testmaps::Cell(col, 2) = guardtest::WALL;
  Player(DIFF_NOCTURNE, 500, H_FLOOR - 1);
  bossPhase = 3;
  const int c = Guard(300, H_STANDING_Y, GB_ORB, 79);
  Frame();
  ASSERT_EQ(O(OC_Y, c), 160);
  Frame();
  EXPECT_EQ(O(OC_X, c), 703) << "its move of 3, and no push out of the row";
}

}  // namespace
