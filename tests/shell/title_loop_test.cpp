// The title loop of the program: the logo after the start-up, then the title
// menu again and again with each choice dispatched, until a screen asks the
// program to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "flow/flow.h"
#include "flow/flow_support.h"
#include "menus/menus.h"
#include "shell/startup.h"
#include "shell/replay.h"
#include "support/files.h"

using namespace flowtest;

namespace {

std::vector<int> mapsStarted;
void RecordStart(int mapIndex) { mapsStarted.push_back(mapIndex); }

// The logo takes frames 1..64; title frame k is frame 64 + k, and its
// fade-in ends with frame 96.
constexpr int kTitle = 64;

class TitleLoopTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    mapsStarted.clear();
    areaStartObserver = &RecordStart;
  }
  void TearDown() override {
    areaStartObserver = nullptr;
    FlowTest::TearDown();
  }
};

TEST_F(TitleLoopTest, QuitGameEndsTheProgramWithZero) {
  Start({{kTitle + 36, kJump | kAttack}});
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(Frames(), kTitle + 36 + 31);
  EXPECT_FALSE(host->videoOpen()) << "KitEnd ran";
  EXPECT_FALSE(host->relaunchRequested());
}

TEST_F(TitleLoopTest, TimeAttackAndGameResultComeBackToTheTitle) {
  // TIME ATTACK (down, then jump at frame 103; the fade-out to 134); the
  // select from 135, left with attack at 140 (its tail to 171); the title
  // again from 172: GAME RESULT (two downs, jump at 214; the fade-out to
  // 245), left by a release of jump at 248; the title from 249: QUIT GAME
  // at 300.
  Start({{kTitle + 36, kDown}, {kTitle + 37, 0}, {kTitle + 39, kJump}, {kTitle + 40, 0},
         {140, kAttack}, {141, 0},
         {210, kDown}, {211, 0}, {212, kDown}, {213, 0}, {214, kJump}, {215, 0},
         {247, kJump}, {248, 0},
         {300, kJump | kAttack}});
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(Frames(), 300 + 31);
  EXPECT_TRUE(std::filesystem::exists("vkconfig.cfg"));
}

TEST_F(TitleLoopTest, IdleTitlesPlayTheDemosInTurnAndSkipMissingOnes) {
  // Demo 0 is missing; demo 1 plays map 2 until its viewer's pause.
  MakeFloorMap(2);
  ASSERT_TRUE(MapSave(2));
  const std::vector<int32_t> words = {2, 0, 0, 0, REPLAY_END_TAG, 0, 0};
  Bytes file(words.size() * 4);
  std::memcpy(file.data(), words.data(), file.size());
  WriteFile("dat/toldemo1.rpy", file);
  // Title 1: 65..682 (the demo after 618 frames); title 2: 683..1300; the
  // demo: 1301.., left at its frame 40 (30-frame fade) up to 1369; title 3
  // from 1370: the window closes in it.
  Start({{1300 + 40, kPause}, {1300 + 41, 0}}, 1400);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(mapsStarted, std::vector<int>{2});
  EXPECT_EQ(Frames(), 1399);
  EXPECT_FALSE(std::filesystem::exists("replay")) << "a demo writes nothing";
}

}  // namespace
