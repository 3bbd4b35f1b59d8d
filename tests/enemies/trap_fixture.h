// The fixture of the trap and shooter tests: a small map with a floor, the
// player placed by hand (her own update does not run), the real dispatcher
// stepped frame by frame, and the sounds each frame asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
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

namespace traptest {

constexpr int FLOOR_ROW = 8;                 // the floor's top is y 512
constexpr int FLOOR_Y = FLOOR_ROW * 64;      // 512
constexpr int FEET_Y = FLOOR_Y - 1;          // 511
constexpr int PX = 200;                      // her hurt box: 184..216 x 439..511
constexpr int FLOOR = CELL_WALL | 2;

inline int& O(int column, int slot) { return ObjectTable[column][slot]; }
inline int& P(int column) { return ObjectTable[column][playerSlot]; }

// A sound request with the frame that made it.
struct Heard {
  int frame;
  int id;
  bool operator==(const Heard&) const = default;
};

// The effects requested since the last reset (optionally only one id).
inline std::vector<Heard> EffectsHeard(int only = -1) {
  std::vector<Heard> out;
  SoundRequestT r;
  for (uint32_t n = 0; SoundRecordGet(n, &r); ++n) {
    if (r.kind == SOUND_REQ_EFFECT && (only < 0 || r.id == only)) out.push_back({r.frame, r.id});
  }
  return out;
}

// Effect slots of one kind, in slot order.
inline std::vector<int> EffectSlots(int kind) {
  std::vector<int> out;
  for (int s = 0; s < FX_SLOTS; ++s) {
    if (EffectPool[EC_KIND][s] == kind) out.push_back(s);
  }
  return out;
}

// Bullets (kind 3) in slot order.
inline std::vector<int> Bullets() {
  std::vector<int> out;
  for (int s = 0; s < OBJ_SLOTS; ++s) {
    if (ObjectTable[OC_KIND][s] == OBJ_ENEMY + KIND_BULLET) out.push_back(s);
  }
  return out;
}

class TrapTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::memset(saveRecord, 0, sizeof saveRecord);
    Map(40, 12);
    Player(DIFF_NOCTURNE);
  }

  // A cleared map with a floor row; the camera at the top-left.
  static void Map(int width, int height) {
    testmaps::MakeMap(width, height);
    for (int col = 0; col < width; ++col) testmaps::Cell(col, FLOOR_ROW) = FLOOR;
    testmaps::CommitCopies();
  }

  // A standing player, feet at (x, y), chain in; a fresh table and effect
  // pool, no sounds heard, frame 0 next.
  void Player(int difficulty, int x = PX, int y = FEET_Y) {
    testmaps::ResetTables();
    ASSERT_TRUE(PlayerNewStory(0));
    P(OC_MODE) = MODE_STORY;
    P(OC_DIFFICULTY) = difficulty;
    P(OC_MAP_INDEX) = difficulty * 20;
    P(OC_X) = x;
    P(OC_Y) = y;
    P(OC_FACING) = -1;
    P(OC_LIFE) = 20;
    P(OC_LIVES) = 3;
    P(OC_TIME_LEFT) = 100;
    P(OC_RESULT) = RESULT_RUNNING;
    liveMap[MF_CAMERA_X] = 0;
    liveMap[MF_CAMERA_Y] = 0;
    liveMap[MF_SHAKE_FRAMES] = 0;
    frame_ = 0;
    SoundRecordReset();
  }

  static void Camera(int x, int y) {
    liveMap[MF_CAMERA_X] = x;
    liveMap[MF_CAMERA_Y] = y;
  }

  static int Put(int kind, int x, int y) {
    const int s = ObjSpawn(x, y, kind);
    EXPECT_GE(s, 0) << "kind " << kind;
    return s;
  }

  // One dispatcher frame; sounds carry the frame number, which is also the
  // age the objects spawned before it saw.
  void Frame() {
    SoundRecord.frame = frame_;
    EnemyUpdateAll();
    ++frame_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  static void ChainAt(int hx, int hy) { chaintest::ChainAt(hx, hy); }
  static void ChainIn() { chaintest::ChainIn(); }

  int frame_ = 0;
};

}  // namespace traptest
