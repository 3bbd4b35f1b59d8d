// Playing one map headless on the game's map loop: the run's set-up, input
// delivered to the frame it was scripted for, frames counted through nested
// screens, the sound record's frame numbers, and how a map ends.
#include "headless_play.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "map/playground.h"
#include "map/test_maps.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "shell/save.h"
#include "shell/sound.h"

namespace {

constexpr uint32_t kRight = 0x04, kZ = 0x10, kX = 0x20, kEsc = 0x1000;

class HeadlessPlayTest : public MapFolderTest {
 protected:
  void SetUp() override {
    MapFolderTest::SetUp();
    InitKit();
    std::memset(saveRecord, 0, sizeof saveRecord);
    SaveDefaults();
    saveRecord[SLOT_SCREEN_MODE] = 1;
    ASSERT_TRUE(playground::Build());
    ASSERT_TRUE(MapSave(0));
    s.host = host.get();
    s.input = [this](int frame) {
      auto action = actions.find(frame);
      if (action != actions.end()) action->second();
      kit::InputState in;
      auto it = script.upper_bound(frame);
      if (it != script.begin()) in.keyboard = std::prev(it)->second;
      return in;
    };
    // No case runs this long: a map that never ends fails instead of hanging.
    s.closeAt = 5000;
    s.onLoopFrame = [this](int frame, int result) {
      frames.push_back(frame);
      results.push_back(result);
      xs.push_back(PlayerGet(OC_X));
    };
  }
  void TearDown() override {
    currentMapIndex = -1;
    MapFolderTest::TearDown();
  }
  std::map<int, uint32_t> script;                 // frame -> raw keys, held from that frame on
  std::map<int, std::function<void()>> actions;   // run at the start of a frame
  std::vector<int> frames, results, xs;           // per map-loop frame
  headless::PlaySession s;
};

TEST_F(HeadlessPlayTest, SetsUpATimeAttackRunAtTheMapStart) {
  // What the map start left, seen before frame 1.
  int column[OBJ_COLUMNS] = {};
  actions[1] = [&column] {
    for (int c = 0; c < OBJ_COLUMNS; ++c) column[c] = PlayerGet(c);
  };
  s.closeAt = 1;
  headless::PlayOptions o;
  o.map = 0;
  EXPECT_EQ(headless::Play(s, o), headless::PlayEnd::Closed);
  EXPECT_EQ(column[OC_MODE], MODE_TIME_ATTACK);
  EXPECT_EQ(column[OC_LIVES], 1);
  EXPECT_EQ(column[OC_LIFE], 20);
  EXPECT_EQ(column[OC_TIME_LEFT], 180);
  EXPECT_EQ(column[OC_X], playground::kStartX);
  EXPECT_EQ(column[OC_RESULT], RESULT_RUNNING);
  EXPECT_EQ(column[OC_MAP_INDEX], 0);
  EXPECT_EQ(frames, std::vector<int>{1}) << "the window closed in frame 1";
  // The set-up's voice and the map's music, both before the first frame.
  SoundRequestT r;
  ASSERT_TRUE(SoundRecordGet(0, &r));
  EXPECT_EQ(r.kind, SOUND_REQ_VOICE);
  EXPECT_EQ(r.id, 34);
  EXPECT_EQ(r.frame, 0);
  ASSERT_TRUE(SoundRecordGet(1, &r));
  EXPECT_EQ(r.kind, SOUND_REQ_MUSIC);
  EXPECT_EQ(r.frame, 0);
}

TEST_F(HeadlessPlayTest, StoryRunsAndDifficulty) {
  saveRecord[SLOT_LIVES_CHOICE] = 2;
  s.closeAt = 1;
  headless::PlayOptions o;
  o.map = 0;
  o.story = true;
  o.difficulty = DIFF_KNIGHTMARE;
  headless::Play(s, o);
  EXPECT_EQ(PlayerGet(OC_MODE), MODE_STORY);
  EXPECT_EQ(PlayerGet(OC_LIVES), 5);
  EXPECT_EQ(PlayerGet(OC_DIFFICULTY), DIFF_KNIGHTMARE);
  // The entry's progress follows the difficulty chosen.
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PROGRESS), 0x200);
}

TEST_F(HeadlessPlayTest, MissingMapsAndReplaysAreRefused) {
  headless::PlayOptions o;
  o.map = 5;
  EXPECT_EQ(headless::Play(s, o), headless::PlayEnd::Unloadable);
  o.map = 0;
  o.replay = "no-such.rpy";
  EXPECT_EQ(headless::Play(s, o), headless::PlayEnd::Unloadable);
  o.map = -1;
  EXPECT_EQ(headless::Play(s, o), headless::PlayEnd::Unloadable);
  EXPECT_TRUE(frames.empty());
}

TEST_F(HeadlessPlayTest, EachFrameSeesTheInputScriptedForIt) {
  script[3] = kRight;
  script[5] = 0;
  script[7] = kX;  // a throw
  s.closeAt = 8;
  headless::PlayOptions o;
  o.map = 0;
  headless::Play(s, o);
  const std::vector<int> want = {160, 160, 163, 166, 168};  // released in 5: the speed runs out
  ASSERT_GE(xs.size(), 5u);
  EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + 5), want);
  EXPECT_EQ(ReplayBuffer.words[2 + 3], IN_RIGHT) << "recorded in frame 3";
  // The throw's sound is stamped with its frame.
  bool thrown = false;
  for (uint32_t n = 0; n < SoundRecord.total; ++n) {
    SoundRequestT r;
    if (SoundRecordGet(n, &r) && r.kind == SOUND_REQ_EFFECT && r.id == 1) {
      EXPECT_EQ(r.frame, 7);
      thrown = true;
    }
  }
  EXPECT_TRUE(thrown);
}

TEST_F(HeadlessPlayTest, PauseLeavesATimeAttackRunAndOpensTheStoryPauseMenu) {
  // After the 32-frame fade-in (a leave during it only advances it).
  script[40] = kEsc;
  headless::PlayOptions o;
  o.map = 0;
  EXPECT_EQ(headless::Play(s, o), headless::PlayEnd::Left);
  EXPECT_EQ(frames.back(), 40 + 29) << "a 30-frame fade";

  // A story run opens the pause menu in map frame 40: the menu's frames
  // count too. Continue (a release of jump on CONTINUE GAME at 44), then
  // leave with pause, jump and attack held.
  frames.clear();
  script = {{40, kEsc}, {42, 0}, {43, kZ}, {44, 0}, {60, kZ | kX}, {62, kEsc | kZ | kX}};
  o.story = true;
  EXPECT_EQ(headless::Play(s, o), headless::PlayEnd::Left);
  ASSERT_GE(frames.size(), 41u);
  EXPECT_EQ(frames[39], 45) << "map frame 40 ran the menu's frames 40 to 44 and ends with frame 45";
  EXPECT_EQ(frames[40], 46);
}

TEST_F(HeadlessPlayTest, EventScreensRunInsideTheirFrame) {
  // A banner raised in frame 3 runs 121 frames inside it; AREA COMPLETED
  // raised later ends the map cleared on a release after its frame 241.
  actions[3] = [] { PlayerSetResult(RESULT_EVENT + EVENT_PHASE1_BANNER); };
  actions[130] = [] { PlayerSetResult(RESULT_EVENT + EVENT_AREA_COMPLETED); };
  script = {{130 + 250, kZ}, {130 + 251, 0}};
  headless::PlayOptions o;
  o.map = 0;
  o.story = true;
  EXPECT_EQ(headless::Play(s, o), headless::PlayEnd::Cleared);
  ASSERT_GE(frames.size(), 4u);
  EXPECT_EQ(frames[2], 3 + 121);
  EXPECT_EQ(results[2], RESULT_RUNNING);
  EXPECT_EQ(results.back(), RESULT_CLEARED);
}

TEST_F(HeadlessPlayTest, ARecordingWatchedGivesTheSameFrames) {
  script = {{1, kRight}, {40, kRight | kZ}, {46, kRight}, {90, kX}, {92, 0}, {100, kEsc}, {101, 0}};
  headless::PlayOptions o;
  o.map = 0;
  EXPECT_EQ(headless::Play(s, o), headless::PlayEnd::Left);
  const std::vector<int> liveXs = xs;
  ASSERT_TRUE(ReplayWriteFile("r.rpy", 1000));

  // The demo path: the map from the file; the viewer presses nothing, so the
  // watch goes on after the recording ends: the window closes it.
  xs.clear();
  frames.clear();
  script.clear();
  s.closeAt = static_cast<int>(liveXs.size()) + 20;
  o.map = -1;
  o.replay = "r.rpy";
  EXPECT_EQ(headless::Play(s, o), headless::PlayEnd::Closed);
  ASSERT_GT(xs.size(), liveXs.size());
  EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + static_cast<long>(liveXs.size())), liveXs);
  EXPECT_EQ(PlayerGet(OC_MODE), MODE_TIME_ATTACK | MODE_PLAYBACK);
}

TEST_F(HeadlessPlayTest, AClosedWindowEndsTheFrame) {
  s.closeAt = 2;
  headless::PlayOptions o;
  o.map = 0;
  EXPECT_EQ(headless::Play(s, o), headless::PlayEnd::Closed);
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.frame, 2);
}

}  // namespace
