// The game frame as the map loop steps it: enemies and effects before the
// player, and the HUD's warning tick belonging to drawn frames only.
#include "headless_play.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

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
    s.host = host.get();
  }
  void TearDown() override {
    currentMapIndex = -1;
    saveRecord[SLOT_FRAME_RATE] = 0;
    MapFolderTest::TearDown();
  }
  // Map 0 in time attack, until the window closes in frame closeAt.
  headless::PlayEnd PlayUntil(int closeAt) {
    s.closeAt = closeAt;
    headless::PlayOptions o;
    o.map = 0;
    return headless::Play(s, o);
  }
  headless::PlaySession s;
};

// With 20 seconds left the tick comes at every age that is a multiple of 32,
// but only when that frame is drawn.
TEST_F(PlayFrameTest, WarningTickOnDrawnFramesOnly) {
  for (int rate : {0, 1}) {
    if (rate == 1) {
      TearDown();  // a fresh host and kit: the first run closed the window
      SetUp();
    }
    saveRecord[SLOT_FRAME_RATE] = rate;
    std::set<int> want, drawn;
    // The clock stands still at 20 seconds: set at the map start and after
    // every frame's update.
    s.input = [](int frame) {
      if (frame == 1) ObjectTable[OC_TIME_LEFT][playerSlot] = 20;
      return kit::InputState{};
    };
    s.onLoopFrame = [&](int f, int) {
      const bool draws = !SkipDrawThisFrame();  // the parity flips at the frame's end
      if (draws) drawn.insert(f);
      if (draws && PlayerGet(OC_AGE) % 32 == 0) want.insert(f);
      ObjectTable[OC_TIME_LEFT][playerSlot] = 20;
    };
    ASSERT_EQ(PlayUntil(201), headless::PlayEnd::Closed);
    drawn.erase(201);
    want.erase(201);
    std::set<int> ticks;
    SoundRequestT r;
    for (uint32_t n = 0; SoundRecordGet(n, &r); ++n) {
      if (r.kind == SOUND_REQ_EFFECT && r.id == 23 && r.frame <= 200) ticks.insert(r.frame);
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
  s.input = [](int frame) {
    kit::InputState in;
    in.keyboard = frame >= 20 && frame < 40 ? 0x02 : 0;
    return in;
  };
  int bullet = -1;
  struct After {
    int x, state, life, vx, bulletKind, bulletHp, bulletCooldown;
  };
  std::vector<After> after(1);  // after[f]: the columns after frame f; after[0] the map start's x
  s.onLoopFrame = [&](int, int) {
    if (bullet < 0) bullet = ObjFindKind(OBJ_ENEMY + KIND_BULLET);
    after.push_back({PlayerGet(OC_X), PlayerGet(OC_STATE), PlayerGet(OC_LIFE), PlayerGet(OC_VX),
                     ObjectTable[OC_KIND][bullet], ObjectTable[OC_HP][bullet], ObjectTable[OC_HIT_COOLDOWN][bullet]});
  };
  PlayUntil(110);
  ASSERT_GE(bullet, 0);
  after[0].x = after[1].x;  // she stands in frame 1
  int touch = 0;
  for (int f = 1; f < static_cast<int>(after.size()) && touch == 0; ++f)
    if (after[f].state == PS_HURT) touch = f;
  ASSERT_GT(touch, 0);
  ASSERT_LT(touch + 21, static_cast<int>(after.size()));
  EXPECT_LT(after[touch - 1].x - 16, 96 + 12) << "her box reached the bullet's in the frame before";
  EXPECT_EQ(after[touch].life, 19) << "2 points, halved on ETUDE";
  EXPECT_GT(after[touch].vx, 0) << "knocked back away from it";
  EXPECT_EQ(after[touch].bulletHp, 0);
  EXPECT_EQ(after[touch].bulletCooldown, 20);
  EXPECT_EQ(after[touch + 20].bulletKind, OBJ_ENEMY + KIND_BULLET);
  EXPECT_EQ(after[touch + 20].bulletCooldown, 0);
  EXPECT_EQ(after[touch + 21].bulletKind, 0);
}

}  // namespace
