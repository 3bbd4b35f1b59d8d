// A fixture for the boss routines: the real dispatcher stepped frame by
// frame over a small arena, the player placed by hand (her own update does
// not run), with the sounds each frame asked for and the bullets it made.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <cstdint>
#include <vector>

#include "actors/effects.h"
#include "actors/enemy_dispatch.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "support/chain.h"
#include "support/headless_fixture.h"

namespace bosstest {

inline int& O(int column, int slot) { return ObjectTable[column][slot]; }
inline int& P(int column) { return ObjectTable[column][playerSlot]; }

// A sound request with the frame that made it.
struct Heard {
  int frame;
  int kind;  // SOUND_REQ_*
  int id;
  bool operator==(const Heard&) const = default;
};

// A bullet made in the frame just run, as its columns stand after the frame:
// as spawned when it lies below its maker in the table (see SpawnHigh),
// moved once when above.
struct Shot {
  int frame, x, y, vx, vy, gravity, graphic, scale, flags;
  bool operator==(const Shot&) const = default;
};

constexpr int WALL = CELL_WALL | 2;

}  // namespace bosstest

class BossTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::memset(saveRecord, 0, sizeof saveRecord);
    ColossusArena();
    Player(DIFF_NOCTURNE, 224);
  }

  // The colossus arena: 20 x 8, the floor's top at y 448 (row 7), walls in
  // columns 0 and 19 from row 1 down, open air above.
  static void ColossusArena() {
    testmaps::MakeMap(20, 8);
    for (int col = 0; col < 20; ++col) testmaps::Cell(col, 7) = bosstest::WALL;
    for (int row = 1; row < 7; ++row) {
      testmaps::Cell(0, row) = bosstest::WALL;
      testmaps::Cell(19, row) = bosstest::WALL;
    }
    liveMap[MF_CAMERA_X] = 0;
    testmaps::CommitCopies();
  }

  // The arm-boss and twins arena: the top-left 11 x 8 cells, floor row 7,
  // a wall in column 10 (rows 0-6) and in column 0 from row 3 down.
  static void ArmArena() {
    testmaps::MakeMap(11, 8);
    for (int col = 0; col < 11; ++col) testmaps::Cell(col, 7) = bosstest::WALL;
    for (int row = 0; row < 7; ++row) testmaps::Cell(10, row) = bosstest::WALL;
    for (int row = 3; row < 7; ++row) testmaps::Cell(0, row) = bosstest::WALL;
    liveMap[MF_CAMERA_X] = 32;
    testmaps::CommitCopies();
  }

  // A standing player, feet at (x, feetY), chain in; a fresh table and
  // effect pool, no sounds heard, frame 0.
  void Player(int difficulty, int x, int feetY = 447) {
    testmaps::ResetTables();
    ASSERT_TRUE(PlayerNewStory(0));
    bosstest::P(OC_MODE) = MODE_STORY;
    bosstest::P(OC_DIFFICULTY) = difficulty;
    bosstest::P(OC_X) = x;
    bosstest::P(OC_Y) = feetY;
    bosstest::P(OC_FACING) = -1;
    bosstest::P(OC_LIFE) = 20;
    bosstest::P(OC_LIVES) = 3;
    bosstest::P(OC_RESULT) = RESULT_RUNNING;
    frame_ = 0;
    shots_.clear();
    SoundRecordReset();
  }

  // Keeps her out of every fight: far above the arena, hurt boxes miss.
  void PlayerAway(int x) {
    bosstest::P(OC_X) = x;
    bosstest::P(OC_Y) = -4000;
  }

  // A boss in a slot high in the table; what it spawns then takes the slots
  // below it and waits for the next frame, so bullets are seen as spawned.
  static int SpawnHigh(int x, int y, int kind, int slot = 400) {
    objAllocCursor = slot;
    const int s = ObjSpawn(x, y, kind);
    objAllocCursor = OBJ_FIRST_SLOT;
    return s;
  }

  // One dispatcher frame; sounds carry the frame number.
  void Frame() {
    SoundRecord.frame = frame_;
    bool before[OBJ_SLOTS];
    for (int s = 0; s < OBJ_SLOTS; ++s) before[s] = bosstest::O(OC_KIND, s) != 0;
    EnemyUpdateAll();
    using bosstest::O;
    for (int s = 0; s < OBJ_SLOTS; ++s) {
      if (O(OC_KIND, s) != OBJ_ENEMY + KIND_BULLET) continue;
      // New: not there before, or in a slot a bullet left during the frame
      // (then it has not run yet).
      if (before[s] && O(OC_AGE, s) != 0) continue;
      shots_.push_back({frame_, O(OC_X, s), O(OC_Y, s), O(OC_VX, s), O(OC_VY, s), O(OC_PARAM1, s),
                        O(OC_PARAM2, s), O(OC_PARAM3, s), O(OC_FLAGS, s)});
    }
    ++frame_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  static void ChainAt(int hx, int hy) { chaintest::ChainAt(hx, hy); }
  static void ChainIn() { chaintest::ChainIn(); }

  // Every sound request since the last reset, with its frame.
  static std::vector<bosstest::Heard> Sounds() {
    std::vector<bosstest::Heard> out;
    SoundRequestT r;
    for (uint32_t n = 0; SoundRecordGet(n, &r); ++n) out.push_back({r.frame, r.kind, r.id});
    return out;
  }
  // The frames that asked for effect id (or voice id).
  static std::vector<int> FramesOf(int id, int kind = SOUND_REQ_EFFECT) {
    std::vector<int> out;
    for (const bosstest::Heard& h : Sounds()) {
      if (h.kind == kind && h.id == id) out.push_back(h.frame);
    }
    return out;
  }

  std::vector<int> ShotFrames() const {
    std::vector<int> out;
    for (const bosstest::Shot& s : shots_) out.push_back(s.frame);
    return out;
  }

  int frame_ = 0;
  std::vector<bosstest::Shot> shots_;
};
