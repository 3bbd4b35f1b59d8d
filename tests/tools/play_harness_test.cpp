// The play harness: the run's set-up, input delivered to the frame it was
// scripted for, the sound record's frame numbers, and how a map ends.
#include "play_harness.h"

#include <gtest/gtest.h>

#include <cstring>

#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "map/playground.h"
#include "map/test_maps.h"
#include "shell/input.h"
#include "shell/save.h"
#include "shell/sound.h"

namespace {

constexpr uint32_t kRight = 0x04, kZ = 0x10, kX = 0x20, kEsc = 0x1000;

class HarnessTest : public MapFolderTest {
 protected:
  void SetUp() override {
    MapFolderTest::SetUp();
    InitKit();
    std::memset(saveRecord, 0, sizeof saveRecord);
    SaveDefaults();
    ASSERT_TRUE(playground::Build());
    ASSERT_TRUE(MapSave(0));
    h.host = host.get();
    h.input = [this](int frame) {
      kit::InputState s;
      auto it = script.upper_bound(frame);
      if (it != script.begin()) s.keyboard = std::prev(it)->second;
      return s;
    };
  }
  void TearDown() override {
    currentMapIndex = -1;
    MapFolderTest::TearDown();
  }
  std::map<int, uint32_t> script;  // frame -> raw keys, held from that frame on
  play::Harness h;
};

TEST_F(HarnessTest, SetsUpATimeAttackRunAtTheMapStart) {
  ASSERT_TRUE(play::Start(h, play::Options{}));
  EXPECT_EQ(PlayerGet(OC_MODE), MODE_TIME_ATTACK);
  EXPECT_EQ(PlayerGet(OC_LIVES), 1);
  EXPECT_EQ(PlayerGet(OC_LIFE), 20);
  EXPECT_EQ(PlayerGet(OC_TIME_LEFT), 180);
  EXPECT_EQ(PlayerGet(OC_X), playground::kStartX);
  EXPECT_EQ(PlayerGet(OC_RESULT), RESULT_RUNNING);
  EXPECT_EQ(MapGetField(MF_CURRENT_MAP), 0);
  EXPECT_EQ(h.frame, 0);
  // The map's music was asked for by the map start.
  SoundRequestT r;
  ASSERT_TRUE(SoundRecordGet(0, &r));
  EXPECT_EQ(r.kind, SOUND_REQ_MUSIC);
  EXPECT_EQ(r.frame, 0);
}

TEST_F(HarnessTest, StoryRunsAndDifficulty) {
  saveRecord[SLOT_LIVES_CHOICE] = 2;
  play::Options o;
  o.story = true;
  o.difficulty = DIFF_KNIGHTMARE;
  ASSERT_TRUE(play::Start(h, o));
  EXPECT_EQ(PlayerGet(OC_MODE), MODE_STORY);
  EXPECT_EQ(PlayerGet(OC_LIVES), 5);
  EXPECT_EQ(PlayerGet(OC_DIFFICULTY), DIFF_KNIGHTMARE);
  // The entry's progress follows the difficulty chosen.
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PROGRESS), 0x200);
}

TEST_F(HarnessTest, AMissingMapIsRefused) {
  play::Options o;
  o.map = 5;
  EXPECT_FALSE(play::Start(h, o));
}

TEST_F(HarnessTest, EachFrameSeesTheInputScriptedForIt) {
  script[3] = kRight;
  script[5] = 0;
  ASSERT_TRUE(play::Start(h, play::Options{}));
  const int xs[] = {160, 160, 163, 166, 168};  // released in 5: the speed runs out
  for (int f = 1; f <= 5; ++f) {
    EXPECT_EQ(play::Frame(h), play::End::Running);
    EXPECT_EQ(h.frame, f);
    EXPECT_EQ(PlayerGet(OC_X), xs[f - 1]) << f;
    EXPECT_EQ(h.word, f == 3 || f == 4 ? IN_RIGHT : 0) << f;
  }
  // A throw in frame 7: its sound is stamped with that frame.
  script[7] = kX;
  play::Frame(h);
  SoundRecordReset();
  play::Frame(h);
  SoundRequestT r;
  ASSERT_TRUE(SoundRecordGet(0, &r));
  EXPECT_EQ(r.frame, 7);
  EXPECT_EQ(r.kind, SOUND_REQ_EFFECT);
  EXPECT_EQ(r.id, 1);
}

TEST_F(HarnessTest, PauseLeavesATimeAttackRunButNotAStoryRun) {
  script[4] = kEsc;
  ASSERT_TRUE(play::Start(h, play::Options{}));
  for (int f = 1; f < 4; ++f) EXPECT_EQ(play::Frame(h), play::End::Running);
  EXPECT_EQ(play::Frame(h), play::End::Left);

  play::Options story;
  story.story = true;
  ASSERT_TRUE(play::Start(h, story));
  for (int f = 1; f <= 6; ++f) EXPECT_EQ(play::Frame(h), play::End::Running) << f;
  // With jump and attack held, pause leaves a story run too.
  script[10] = kEsc | kZ | kX;
  script[8] = kZ | kX;
  play::Frame(h);
  play::Frame(h);
  play::Frame(h);
  EXPECT_EQ(play::Frame(h), play::End::Left);
}

TEST_F(HarnessTest, EventsAreAnsweredAsTheirScreensWould) {
  ASSERT_TRUE(play::Start(h, play::Options{}));
  PlayerSetResult(RESULT_EVENT + EVENT_PHASE1_BANNER);
  EXPECT_EQ(play::Frame(h), play::End::Running);
  EXPECT_EQ(PlayerGet(OC_RESULT), RESULT_RUNNING);
  EXPECT_EQ(play::Frame(h), play::End::Running);
  PlayerSetResult(RESULT_EVENT + EVENT_AREA_COMPLETED);
  EXPECT_EQ(play::Frame(h), play::End::Cleared);
  EXPECT_EQ(h.result, RESULT_CLEARED);
}

TEST_F(HarnessTest, AClosedWindowEndsTheFrame) {
  ASSERT_TRUE(play::Start(h, play::Options{}));
  play::Frame(h);
  host->requestClose();
  EXPECT_EQ(play::Frame(h), play::End::Closed);
}

}  // namespace
