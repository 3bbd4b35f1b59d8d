// The game frame as the harness steps it: enemies and effects before the
// player, and the HUD's warning tick belonging to drawn frames only.
#include "play_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "map/playground.h"
#include "map/test_maps.h"
#include "shell/frame.h"
#include "shell/save.h"
#include "shell/sound.h"

namespace {

class PlayFrameTest : public MapFolderTest {
 protected:
  void SetUp() override {
    MapFolderTest::SetUp();
    InitKit();
    std::memset(saveRecord, 0, sizeof saveRecord);
    SaveDefaults();
    ASSERT_TRUE(playground::Build());
    ASSERT_TRUE(MapSave(0));
    h.host = host.get();
  }
  void TearDown() override {
    currentMapIndex = -1;
    saveRecord[SLOT_FRAME_RATE] = 0;
    MapFolderTest::TearDown();
  }
  play::Harness h;
};

// With 20 seconds left the tick comes at every age that is a multiple of 32,
// but only when that frame is drawn.
TEST_F(PlayFrameTest, WarningTickOnDrawnFramesOnly) {
  for (int rate : {0, 1}) {
    saveRecord[SLOT_FRAME_RATE] = rate;
    ASSERT_TRUE(play::Start(h, play::Options{}));
    ObjectTable[OC_TIME_LEFT][playerSlot] = 20;
    std::set<int> want, drawn;
    for (int f = 1; f <= 200; ++f) {
      const bool draws = !SkipDrawThisFrame();
      play::Frame(h);
      if (draws) drawn.insert(f);
      if (draws && PlayerGet(OC_AGE) % 32 == 0) want.insert(f);
      ObjectTable[OC_TIME_LEFT][playerSlot] = 20;  // the clock stands still
    }
    std::set<int> ticks;
    SoundRequestT r;
    for (uint32_t n = 0; SoundRecordGet(n, &r); ++n) {
      if (r.kind == SOUND_REQ_EFFECT && r.id == 23) ticks.insert(r.frame);
    }
    EXPECT_EQ(ticks, want) << "frame rate setting " << rate;
    EXPECT_EQ(drawn.size(), rate ? 100u : 200u);
    // Ages 32, 64, ... 192. At 30 frames per second the map's first frame
    // (age 1) is drawn, so drawn frames have odd ages and never tick.
    EXPECT_EQ(ticks.size(), rate ? 0u : 6u);
  }
}

// The bullet left of the start: walking into it hurts her in the frame after
// her box reaches it (the dispatcher runs before her update), and the spent
// bullet is removed 21 frames later.
TEST_F(PlayFrameTest, WalkingIntoTheBullet) {
  h.input = [](int frame) {
    kit::InputState s;
    s.keyboard = frame >= 20 && frame < 40 ? 0x02 : 0;
    return s;
  };
  ASSERT_TRUE(play::Start(h, play::Options{}));
  const int bullet = ObjFindKind(OBJ_ENEMY + KIND_BULLET);
  ASSERT_GE(bullet, 0);
  int touch = 0;
  for (int f = 1; f <= 80 && touch == 0; ++f) {
    const int x = PlayerGet(OC_X);  // before this frame
    play::Frame(h);
    if (PlayerGet(OC_STATE) == PS_HURT) {
      touch = f;
      EXPECT_LT(x - 16, 96 + 12) << "her box reached the bullet's in the frame before";
    }
  }
  ASSERT_GT(touch, 0);
  EXPECT_EQ(PlayerGet(OC_LIFE), 19) << "2 points, halved on ETUDE";
  EXPECT_GT(PlayerGet(OC_VX), 0) << "knocked back away from it";
  EXPECT_EQ(ObjectTable[OC_HP][bullet], 0);
  EXPECT_EQ(ObjectTable[OC_HIT_COOLDOWN][bullet], 20);
  for (int k = 1; k <= 20; ++k) play::Frame(h);
  EXPECT_EQ(ObjectTable[OC_KIND][bullet], OBJ_ENEMY + KIND_BULLET);
  EXPECT_EQ(ObjectTable[OC_HIT_COOLDOWN][bullet], 0);
  play::Frame(h);
  EXPECT_EQ(ObjectTable[OC_KIND][bullet], 0);
}

}  // namespace
