// The guard boss's arenas and a fixture that steps the real dispatcher over
// them frame by frame, with the player placed by hand (her own update does
// not run): the sounds each frame asked for, the objects it made and the
// milliseconds it stalled.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "actors/effects.h"
#include "actors/enemy_dispatch.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "enemies/boss_guard.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "support/headless_fixture.h"

namespace guardtest {

inline int& O(int column, int slot) { return ObjectTable[column][slot]; }
inline int& P(int column) { return ObjectTable[column][playerSlot]; }

constexpr int WALL = CELL_WALL | 2;
// The first fight's floor top (arena H), and where the boss stands on it:
// lifted until the point 54 px below its centre is free.
constexpr int H_FLOOR = 384;
constexpr int H_STANDING_Y = H_FLOOR - 55;
// The second fight's real floor top (arena I).
constexpr int I_FLOOR = 320;

// A sound request with the frame that made it.
struct Heard {
  int frame;
  int kind;  // SOUND_REQ_*
  int id;
  bool operator==(const Heard&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << "{frame " << h.frame << ", kind " << h.kind << ", id " << h.id << "}";
}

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

class GuardTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::memset(saveRecord, 0, sizeof saveRecord);
    guardtest::FirstFightArena();
    Player(DIFF_NOCTURNE, 300, guardtest::H_FLOOR - 1);
  }

  // A standing player, feet at (x, feetY), chain in, facing left; a fresh
  // table, effect pool and boss bar, no sounds heard, frame 0, camera at 0.
  void Player(int difficulty, int x, int feetY, int mode = MODE_STORY) {
    testmaps::ResetTables();
    ASSERT_TRUE(PlayerNewStory(0));
    guardtest::P(OC_MODE) = mode;
    guardtest::P(OC_DIFFICULTY) = difficulty;
    guardtest::P(OC_X) = x;
    guardtest::P(OC_Y) = feetY;
    guardtest::P(OC_FACING) = -1;
    guardtest::P(OC_LIFE) = 20;
    guardtest::P(OC_LIVES) = 3;
    guardtest::P(OC_RESULT) = RESULT_RUNNING;
    liveMap[MF_CAMERA_X] = 0;
    liveMap[MF_CAMERA_Y] = 0;
    liveMap[MF_SHAKE_FRAMES] = 0;
    frame_ = 0;
    made_.clear();
    stalls_.clear();
    SoundRecordReset();
  }

  // An object high in the table; what it spawns then takes the slots below
  // it and is seen as spawned (it waits for the next frame).
  static int SpawnHigh(int x, int y, int kind, int slot = 400) {
    objAllocCursor = slot;
    const int s = ObjSpawn(x, y, kind);
    objAllocCursor = OBJ_FIRST_SLOT;
    return s;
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

  // One dispatcher frame: sounds carry the frame number; objects that were
  // not there before are listed, and the milliseconds the frame stalled.
  void Frame() {
    SoundRecord.frame = frame_;
    static bool before[OBJ_SLOTS];
    for (int s = 0; s < OBJ_SLOTS; ++s) before[s] = guardtest::O(OC_KIND, s) != 0;
    const unsigned start = static_cast<unsigned>(KitMillis(0));
    EnemyUpdateAll();
    stalls_.push_back(static_cast<int>(static_cast<unsigned>(KitMillis(0)) - start));
    for (int s = 0; s < OBJ_SLOTS; ++s) {
      using guardtest::O;
      if (!before[s] && O(OC_KIND, s) != 0 && s != playerSlot) {
        made_.push_back({frame_, s, O(OC_KIND, s) - OBJ_ENEMY, O(OC_X, s), O(OC_Y, s), O(OC_VX, s), O(OC_VY, s),
                         O(OC_PARAM1, s), O(OC_PARAM2, s), O(OC_PARAM3, s), O(OC_FLAGS, s),
                         O(OC_WORK1, s), O(OC_WORK2, s)});
      }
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

  static std::vector<guardtest::Heard> Sounds() {
    std::vector<guardtest::Heard> out;
    SoundRequestT r;
    for (uint32_t n = 0; SoundRecordGet(n, &r); ++n) out.push_back({r.frame, r.kind, r.id});
    return out;
  }
  static std::vector<int> EffectsHeardAt(int frame) {
    std::vector<int> out;
    for (const auto& h : Sounds()) {
      if (h.frame == frame && h.kind == SOUND_REQ_EFFECT) out.push_back(h.id);
    }
    return out;
  }

  // The chain head over (hx, hy) for the next frame, and back in.
  static void ChainAt(int hx, int hy) {
    guardtest::P(OC_WEAPON_TIMER) = 5;
    guardtest::P(OC_WEAPON_OUT) = 1;
    guardtest::P(OC_WEAPON_X) = hx - guardtest::P(OC_X);
    guardtest::P(OC_WEAPON_Y) = hy - guardtest::P(OC_Y);
  }
  static void ChainIn() {
    guardtest::P(OC_WEAPON_TIMER) = 0;
    guardtest::P(OC_WEAPON_OUT) = 0;
  }

  int frame_ = 0;
  std::vector<guardtest::Made> made_;
  std::vector<int> stalls_;  // milliseconds each frame took on the virtual clock
};
