// The game-result screen: how it is left, when it writes the settings file,
// the clocks it advances, and its pictures of a fresh and a played record.
#include <gtest/gtest.h>

#include <vector>

#include "menus/menus.h"
#include "platform/kit.h"
#include "shell/save.h"
#include "support/menu_fixture.h"

namespace {

class GameResultTest : public MenuTest {
 protected:
  // Fails the test if the settings file appears before the screen returns.
  void WatchForEarlyWrites() {
    host->onFrame = [this](kit::HeadlessHost&) {
      if (SettingsFileExists()) ++earlyWrites;
    };
  }
  int earlyWrites = 0;
};

struct LeaveCase {
  const char* what;
  KeyScript keys;
  int frames;
  std::vector<int> sounds;
};

TEST_F(GameResultTest, LeavesOnAReleaseAndWritesTheFileOnce) {
  const LeaveCase cases[] = {
      {"jump", KeyScript().Idle(5).Tap(KEY_Z), 7, {SE_CONFIRM}},
      {"attack", KeyScript().Idle(2).Tap(KEY_X), 4, {SE_CONFIRM}},
      {"both in one frame sound twice", KeyScript().Idle().Tap(KEY_Z | KEY_X), 3, {SE_CONFIRM, SE_CONFIRM}},
      {"held on entry, the release counts", KeyScript().Hold(KEY_Z, 4).Idle(), 5, {SE_CONFIRM}},
      {"other keys do nothing", KeyScript().Tap(KEY_UP).Tap(KEY_C).Tap(KEY_ESC).Tap(KEY_X), 8, {SE_CONFIRM}},
  };
  LoadMenuSounds();
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("vkconfig.cfg");
    Played();
    earlyWrites = 0;
    Keys(c.keys);
    WatchForEarlyWrites();
    EXPECT_EQ(MenuGameResult(), 0);
    host->onFrame = nullptr;
    EXPECT_EQ(FramesRun(), c.frames);
    EXPECT_EQ(Played(), c.sounds);
    EXPECT_EQ(earlyWrites, 0);
    std::vector<int32_t> expected(saveRecord, saveRecord + SAVE_SLOTS);
    expected[SLOT_SCRAMBLE_SEED] = 0;
    EXPECT_EQ(SavedRecord(), expected);
  }
}

TEST_F(GameResultTest, RunningTimeAdvancesWhileOpenButPlayTimeDoesNot) {
  saveRecord[SLOT_RUN_TIME_MS] = 5000;
  saveRecord[SLOT_PLAY_TIME_MS] = 7000;
  Keys(KeyScript().Idle(119).Tap(KEY_Z));
  lastTickMs = KitMillis(0);
  playStartMs = 0;  // no run is being timed
  EXPECT_EQ(MenuGameResult(), 0);
  ASSERT_EQ(FramesRun(), 121);
  // 121 frames of 1/60 s; the first ends at the clock's next boundary.
  EXPECT_GE(saveRecord[SLOT_RUN_TIME_MS], 5000 + 2000);
  EXPECT_LE(saveRecord[SLOT_RUN_TIME_MS], 5000 + 2017);
  EXPECT_EQ(saveRecord[SLOT_PLAY_TIME_MS], 7000);
  EXPECT_EQ(SavedRecord()[SLOT_RUN_TIME_MS], saveRecord[SLOT_RUN_TIME_MS]);
}

TEST_F(GameResultTest, AClosedWindowWritesNothingAndKeepsTheTimeInMemory) {
  saveRecord[SLOT_RUN_TIME_MS] = 0;
  lastTickMs = KitMillis(0);
  Keys(KeyScript().Idle(10).Hold(KEY_Z, 5).Idle());
  CloseAtFrame(12);
  EXPECT_EQ(MenuGameResult(), -1);
  EXPECT_EQ(FramesRun(), 12);
  EXPECT_FALSE(SettingsFileExists());
  EXPECT_GT(saveRecord[SLOT_RUN_TIME_MS], 150);
}

TEST_F(GameResultTest, PictureOfAFreshRecord) {
  LoadGameGraphics();
  Keys(KeyScript().Idle(3).Tap(KEY_Z));
  KeepFrame(0);
  EXPECT_EQ(MenuGameResult(), 0);
  // One miss (the default), no gems with 50 to go, no time yet, and NO
  // RECORD in all ten area cells.
  ExpectGolden("game_result_fresh", KeptFrame(0));
}

TEST_F(GameResultTest, PictureOfAPlayedRecord) {
  LoadGameGraphics();
  saveRecord[SLOT_TOTAL_MISSES] = 1234;
  saveRecord[SLOT_TOTAL_GEMS] = 12345;                  // shows 9999; the goal past 5000 shows 9999
  saveRecord[SLOT_RUN_TIME_MS] = 3725 * 1000 + 999;     // 1:02:05
  saveRecord[SLOT_PLAY_TIME_MS] = 360000 * 1000 + 10;   // 100:00:00
  const struct {
    int area;  // difficulty * 5 + area
    int ms, points;
  } bests[] = {
      {0, 61234, 6},   // 1:01:234 SS
      {1, 95000, 0},   // E
      {2, 125500, 5},  // S
      {4, 3599999, 3}, // B
      {5, 45678, 4},   // A
      {6, 1, 2},       // C
      {7, 70000, 9},   // a damaged rank: no letter
      {8, 80000, -1},  // nor here
      {9, 0, 6},       // no time: NO RECORD whatever the points
  };
  for (const auto& b : bests) {
    saveRecord[SLOT_STORY_BEST_MS + 2 * b.area] = b.ms;
    saveRecord[SLOT_STORY_BEST_POINTS + 2 * b.area] = b.points;
  }
  lastTickMs = KitMillis(0);
  Keys(KeyScript().Idle(70).Tap(KEY_X));
  KeepFrame(64);  // the background a quarter turn on in its colour cycle
  EXPECT_EQ(MenuGameResult(), 0);
  ExpectGolden("game_result_played", KeptFrame(64));
}

TEST_F(GameResultTest, TheGoalAfterFiveThousandGemsIsShownInFourDigits) {
  // The goal field draws its value right-aligned in four digits: 99999999
  // shows as 9999, exactly where a four-digit goal stands.
  LoadGameGraphics();
  std::vector<uint32_t> pictures[2];
  const int gems[2] = {4999, 5000};
  for (int i = 0; i < 2; ++i) {
    saveRecord[SLOT_TOTAL_GEMS] = gems[i];
    Keys(KeyScript().Tap(KEY_Z));
    KeepFrame(0);
    ASSERT_EQ(MenuGameResult(), 0);
    pictures[i] = KeptFrame(0);
  }
  // 4999 with the goal 5000 against 5000 with the goal 9999: only the
  // count's digits (x 208..259) and the goal's (268..319) differ.
  int differing = 0;
  for (int y = 64; y < 80; ++y)
    for (int x = 0; x < 640; ++x)
      if (pictures[0][static_cast<size_t>(y * 640 + x)] != pictures[1][static_cast<size_t>(y * 640 + x)]) {
        ++differing;
        EXPECT_TRUE((x >= 208 && x < 260) || (x >= 268 && x < 320)) << x << ", " << y;
      }
  EXPECT_GT(differing, 0);
}

}  // namespace
