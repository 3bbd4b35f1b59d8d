// The runs: the time-attack run through its select, result and replay
// question, the demo, and the story run from an entry's progress to the
// ending, driven through the real menus by scripted input.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/flow.h"
#include "flow/flow_support.h"
#include "map/test_maps.h"
#include "menus/menus.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "support/files.h"

using namespace flowtest;
namespace fs = std::filesystem;

namespace {

std::vector<int> mapsStarted;
void RecordStart(int mapIndex) { mapsStarted.push_back(mapIndex); }

class RunsTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    mapsStarted.clear();
    areaStartObserver = &RecordStart;
    timeAttackCursorDifficulty = 0;
    timeAttackCursorMap = 0;
    // Area 1 of ETUDE completed: its maps can be played in time attack.
    saveRecord[SLOT_CLEARED_BITS] = 1;
  }
  void TearDown() override {
    areaStartObserver = nullptr;
    FlowTest::TearDown();
  }
  // The floor map written as map file mapIndex.
  static void WriteFloorMap(int mapIndex) {
    MakeFloorMap(mapIndex);
    ASSERT_TRUE(MapSave(mapIndex));
  }
  static void SetResultAt(int frame, int result) {
    At(frame, [result] { ObjectTable[OC_RESULT][playerSlot] = result; });
  }
};

// --- time attack ---------------------------------------------------------------

// Frames of one attempt on map 0 from the select: the select opens the choice
// (1) and confirms PLAY (4), its leave tail ends at 35; the map clears at its
// frame 40 (75) and fades out to 90; the result is released at p = 60 (151).
constexpr int kSelectDone = 35;
constexpr int kResultReleased = 151;
const std::map<int, uint32_t> kPlayMap0 = {{1, kJump}, {2, 0}, {4, kJump}, {5, 0},
                                           {150, kJump}, {151, 0}};

TEST_F(RunsTest, TimeAttackClearShowsTheResultAndSavesTheReplayOnYes) {
  WriteFloorMap(0);
  std::map<int, uint32_t> bits = kPlayMap0;
  // The question: YES (152), its release (155); then the select is left (156).
  bits[152] = kUp;
  bits[153] = 0;
  bits[154] = kJump;
  bits[155] = 0;
  bits[156] = kAttack;
  bits[157] = 0;
  SetResultAt(kSelectDone + 40, RESULT_CLEARED);
  Start(bits);
  EXPECT_EQ(SceneTimeAttackRun(), 0);
  EXPECT_EQ(Frames(), 156 + 31);
  EXPECT_EQ(mapsStarted, std::vector<int>{0});
  const int32_t lap = TimeAttackLapMs(PlayerGet(OC_AGE));
  EXPECT_GT(lap, 0);
  EXPECT_EQ(SaveGet(SLOT_TIME_ATTACK_BEST_MS), lap);
  const Bytes replay = ReadFile("replay/tolrpy00.rpy");
  ASSERT_EQ(replay.size(), (55u + 5u) * 4u) << "55 frames, the fade-out included";
  int32_t words[3];
  std::memcpy(words, replay.data(), sizeof words);
  EXPECT_EQ(words[0], 0);
  EXPECT_EQ(words[1], lap);
  EXPECT_TRUE(fs::exists("vkconfig.cfg")) << "the settings are written after every attempt";
  EXPECT_EQ(MusicState.current, BGM_TITLE);
}

TEST_F(RunsTest, TimeAttackNoKeepsTheOldReplayByteIdentical) {
  WriteFloorMap(0);
  fs::create_directory("replay");
  const Bytes old = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  WriteFile("replay/tolrpy00.rpy", old);
  std::map<int, uint32_t> bits = kPlayMap0;
  bits[152] = kDown;
  bits[153] = 0;
  bits[154] = kJump;
  bits[155] = 0;
  bits[156] = kAttack;
  bits[157] = 0;
  SetResultAt(kSelectDone + 40, RESULT_CLEARED);
  Start(bits);
  EXPECT_EQ(SceneTimeAttackRun(), 0);
  EXPECT_EQ(ReadFile("replay/tolrpy00.rpy"), old);
  EXPECT_GT(SaveGet(SLOT_TIME_ATTACK_BEST_MS), 0) << "the record is kept either way";
}

TEST_F(RunsTest, WatchingAReplayStoresNothingAndAsksNothing) {
  WriteFloorMap(0);
  // A stored replay of map 0: 50 frames walking right, lap 2000 ms.
  fs::create_directory("replay");
  std::vector<int32_t> words = {0, 2000, 0};
  for (int i = 0; i < 49; ++i) words.push_back(IN_RIGHT);
  words.push_back(REPLAY_END_TAG);
  words.push_back(0);
  words.push_back(0);
  Bytes file(words.size() * 4);
  std::memcpy(file.data(), words.data(), file.size());
  WriteFile("replay/tolrpy00.rpy", file);
  saveRecord[SLOT_TIME_ATTACK_BEST_MS] = 5000;
  // Choice (1), watch (3), confirm (5): the select ends at 36; the watch
  // clears at its frame 40 (76) and fades out to 91; the result is released
  // at p = 60 (152); no question: the select is left at once (153).
  SetResultAt(36 + 40, RESULT_CLEARED);
  Start({{1, kJump}, {2, 0}, {3, kRight}, {4, 0}, {5, kJump}, {6, 0}, {151, kJump}, {152, 0}, {153, kAttack},
         {154, 0}});
  EXPECT_EQ(SceneTimeAttackRun(), 0);
  EXPECT_EQ(Frames(), 153 + 31);
  EXPECT_EQ(PlayerGet(OC_MODE), MODE_TIME_ATTACK | MODE_PLAYBACK);
  EXPECT_EQ(saveRecord[SLOT_TIME_ATTACK_BEST_MS], 5000);
  EXPECT_EQ(ReadFile("replay/tolrpy00.rpy"), file);
  EXPECT_GT(PlayerGet(OC_X), 320) << "the recording walked her right";
}

TEST_F(RunsTest, AWindowClosedInTheTimeAttackResultStillSavesTheAttempt) {
  WriteFloorMap(0);
  SetResultAt(kSelectDone + 40, RESULT_CLEARED);
  Start(kPlayMap0, 120);
  // The attempt finishes (play time, settings, title music); the select
  // then leaves at once and the run returns 0.
  EXPECT_EQ(SceneTimeAttackRun(), 0);
  EXPECT_TRUE(fs::exists("vkconfig.cfg"));
  EXPECT_FALSE(fs::exists("replay/tolrpy00.rpy"));
  EXPECT_EQ(MusicState.current, BGM_TITLE);
}

TEST_F(RunsTest, TimeAttackOnAMissingMapFileEndsTheProgram) {
  Start(kPlayMap0);
  EXPECT_EQ(SceneTimeAttackRun(), -1);
  EXPECT_TRUE(mapsStarted.empty());
}

// --- demo ----------------------------------------------------------------------

TEST_F(RunsTest, AMissingDemoReturnsAtOnce) {
  Start();
  EXPECT_EQ(SceneDemo(0), 0);
  EXPECT_EQ(Frames(), 0);
}

TEST_F(RunsTest, ADemoPlaysItsMapOnceAndWritesNothing) {
  WriteFloorMap(2);
  std::vector<int32_t> words = {2, 0, 0};
  for (int i = 0; i < 30; ++i) words.push_back(IN_LEFT);
  words.push_back(REPLAY_END_TAG);
  words.push_back(0);
  words.push_back(0);
  Bytes file(words.size() * 4);
  std::memcpy(file.data(), words.data(), file.size());
  WriteFile("dat/toldemo3.rpy", file);
  // The viewer's pause ends it (30-frame fade). A tap: the edge is tested
  // against the previous recorded word, which never holds the viewer's key,
  // so a held pause would count again in every frame.
  Start({{50, kPause}, {51, 0}});
  EXPECT_EQ(SceneDemo(3), 0);
  EXPECT_EQ(Frames(), 79);
  EXPECT_EQ(mapsStarted, std::vector<int>{2});
  EXPECT_LT(PlayerGet(OC_X), 320);
  EXPECT_FALSE(fs::exists("vkconfig.cfg"));
  EXPECT_FALSE(fs::exists("replay"));
  EXPECT_EQ(MusicState.current, BGM_TITLE);
}

TEST_F(RunsTest, ADemoOnAMissingMapFileEndsTheProgram) {
  std::vector<int32_t> words = {5, 0, 0, REPLAY_END_TAG, 0, 0};
  Bytes file(words.size() * 4);
  std::memcpy(file.data(), words.data(), file.size());
  WriteFile("dat/toldemo1.rpy", file);
  Start();
  EXPECT_EQ(SceneDemo(1), -1);
}

}  // namespace
