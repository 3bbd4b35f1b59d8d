// The guard boss's arenas, and the boss fixture with what the guard's tests
// look at besides: every object a frame made (not only bullets) and the
// milliseconds each frame stalled on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "enemies/boss_fixture.h"
#include "enemies/boss_guard.h"
#include "platform/kit.h"

namespace guardtest {

using bosstest::Heard;
using bosstest::O;
using bosstest::P;
using bosstest::WALL;

// The first fight's floor top (arena H), and where the boss stands on it:
// lifted until the point 54 px below its centre is free.
constexpr int H_FLOOR = 384;
constexpr int H_STANDING_Y = H_FLOOR - 55;
// The second fight's real floor top (arena I).
constexpr int I_FLOOR = 320;

// An object made during a frame: its slot and its columns as the frame left
// them (objects made below their maker wait for the next frame untouched).
struct Made {
  int frame, slot, kind, x, y, vx, vy, param1, param2, param3, flags, work1, work2;
};

// Arena H: 20 x 8, floor rows 6-7 (top at y 384), walls in columns 0 and 19
// from row 0 to 5, open air above the floor.
inline void FirstFightArena() {
  testmaps::MakeMap(20, 8);
  for (int col = 0; col < 20; ++col) {
    testmaps::Cell(col, 6) = WALL;
    testmaps::Cell(col, 7) = WALL;
  }
  for (int row = 0; row < 6; ++row) {
    testmaps::Cell(0, row) = WALL;
    testmaps::Cell(19, row) = WALL;
  }
  testmaps::CommitCopies();
}

// Arena I: 20 x 8, floor rows 5-7 (top at y 320), walls in columns 0 and 19
// from row 0 to 4.
inline void SecondFightArena() {
  testmaps::MakeMap(20, 8);
  for (int col = 0; col < 20; ++col) {
    for (int row = 5; row < 8; ++row) testmaps::Cell(col, row) = WALL;
  }
  for (int row = 0; row < 5; ++row) {
    testmaps::Cell(0, row) = WALL;
    testmaps::Cell(19, row) = WALL;
  }
  testmaps::CommitCopies();
}

}  // namespace guardtest

class GuardTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    guardtest::FirstFightArena();
    Player(DIFF_NOCTURNE, 300, guardtest::H_FLOOR - 1);
  }

  // A standing player, feet at (x, feetY), chain in, facing left; a fresh
  // table, effect pool and boss bar, no sounds heard, frame 0, camera at 0.
  void Player(int difficulty, int x, int feetY, int mode = MODE_STORY) {
    BossTest::Player(difficulty, x, feetY);
    guardtest::P(OC_MODE) = mode;
    liveMap[MF_CAMERA_X] = 0;
    liveMap[MF_CAMERA_Y] = 0;
    liveMap[MF_SHAKE_FRAMES] = 0;
    made_.clear();
    stalls_.clear();
  }

  // A first-fight boss in the given state with its intro over (hit box 64
  // wide), facing the player.
  static int Guard(int x, int y, int state, int t = 0) {
    const int s = SpawnHigh(x, y, KIND_GUARD_BOSS);
    guardtest::O(OC_STATE, s) = state;
    guardtest::O(OC_PARAM1, s) = t;
    guardtest::O(OC_HIT_W, s) = 64;
    guardtest::O(OC_PARAM3, s) = ObjDirToPlayer(x);
    return s;
  }

  // One dispatcher frame: sounds carry the frame number; the objects made in
  // it are listed (a slot freed and taken again in the same frame too: what
  // was there before has aged, the newcomer below its maker has not), and
  // the milliseconds the frame stalled.
  void Frame() {
    using guardtest::O;
    SoundRecord.frame = frame_;
    static bool before[OBJ_SLOTS];
    for (int s = 0; s < OBJ_SLOTS; ++s) before[s] = O(OC_KIND, s) != 0;
    const unsigned start = static_cast<unsigned>(KitMillis(0));
    EnemyUpdateAll();
    stalls_.push_back(static_cast<int>(static_cast<unsigned>(KitMillis(0)) - start));
    for (int s = 0; s < OBJ_SLOTS; ++s) {
      if (O(OC_KIND, s) == 0 || s == playerSlot) continue;
      if (before[s] && O(OC_AGE, s) != 0) continue;
      made_.push_back({frame_, s, O(OC_KIND, s) - OBJ_ENEMY, O(OC_X, s), O(OC_Y, s), O(OC_VX, s), O(OC_VY, s),
                       O(OC_PARAM1, s), O(OC_PARAM2, s), O(OC_PARAM3, s), O(OC_FLAGS, s), O(OC_WORK1, s),
                       O(OC_WORK2, s)});
    }
    ++frame_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // The objects of one kind made so far.
  std::vector<guardtest::Made> MadeOf(int kind) const {
    std::vector<guardtest::Made> out;
    for (const auto& m : made_) {
      if (m.kind == kind) out.push_back(m);
    }
    return out;
  }

  static std::vector<int> EffectsHeardAt(int frame) {
    std::vector<int> out;
    for (const auto& h : Sounds()) {
      if (h.frame == frame && h.kind == SOUND_REQ_EFFECT) out.push_back(h.id);
    }
    return out;
  }

  std::vector<guardtest::Made> made_;
  std::vector<int> stalls_;  // milliseconds each frame took on the virtual clock
};
