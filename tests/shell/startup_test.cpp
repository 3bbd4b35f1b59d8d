// Start-up over the headless host: the first-run question, the window it
// opens, the loading screen and the end of the program.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "menus/menus.h"
#include "platform/kit.h"
#include "platform/winapi.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "support/headless_fixture.h"

namespace fs = std::filesystem;

namespace {

class StartupTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::memset(saveRecord, 0, sizeof saveRecord);
    UseTempWorkingDir();
  }
  static bool Exists(const char* name) { return fs::exists(name); }
};

TEST_F(StartupTest, FirstRunQuestionChoosesTheWindowModeOrEndsTheProgram) {
  struct Case {
    kit::MessageAnswer answer;
    int result;
    bool windowOpened;
    bool windowed;
  };
  const Case cases[] = {
      {kit::MessageAnswer::Yes, 0, true, false},
      {kit::MessageAnswer::No, 0, true, true},
      {kit::MessageAnswer::Cancel, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    TearDown();
    SetUp();
    host->queueAnswer(c.answer);
    host->closeAtFrame(30);
    EXPECT_EQ(WinMain(), c.result);
    ASSERT_GE(host->boxes().size(), 1u);
    const auto& box = host->boxes()[0];
    EXPECT_EQ(box.text, "ふるすくりーんできどーしまスカ？");
    EXPECT_EQ(box.caption, "画面望度選択");
    EXPECT_FALSE(box.hadWindow);  // asked before any window exists
    EXPECT_EQ(host->videoOpenCount() > 0, c.windowOpened);
    EXPECT_EQ(Exists("vkconfig.cfg"), c.windowOpened);
    if (c.windowOpened) {
      EXPECT_EQ(host->videoSettings().windowed, c.windowed);
      EXPECT_EQ(fs::file_size("vkconfig.cfg"), 640u);
      EXPECT_FALSE(host->videoOpen());  // KitEnd closed it
      EXPECT_EQ(host->videoSettings().title, "Velmora");
      EXPECT_EQ(host->videoSettings().colourBits, 16);  // the default colour mode
    }
  }
}

TEST_F(StartupTest, LoadingScreenIsPurpleWithoutItsPictureAndTheGameEndsOnClose) {
  host->queueAnswer(kit::MessageAnswer::No);
  host->keepFrame(0);
  host->closeAtFrame(40);
  EXPECT_EQ(WinMain(), 0);
  ASSERT_EQ(host->keptFrames().count(0), 1u);
  const auto& first = host->keptFrames().at(0);
  EXPECT_EQ(first[100 * 640 + 320], 0x3F007Fu);  // loadingFillColour
  // The loading text in the bottom-left corner puts some white on it.
  int white = 0;
  for (int y = 460; y < 480; ++y)
    for (int x = 0; x < 300; ++x)
      if (first[static_cast<size_t>(y * 640 + x)] == 0xFFFFFFu) ++white;
  EXPECT_GT(white, 20);
  EXPECT_FALSE(host->relaunchRequested());
}

TEST_F(StartupTest, KitFailureShowsItsBoxAndEndsWithoutTheKit) {
  host->queueAnswer(kit::MessageAnswer::No);
  host->failVideoOpens(2);
  EXPECT_EQ(WinMain(), -1);
  ASSERT_EQ(host->boxes().size(), 2u);
  EXPECT_EQ(host->boxes()[1].text, "DirectX初期化に失敗しました");
  EXPECT_EQ(host->boxes()[1].caption, "だめぽ");
  EXPECT_FALSE(host->videoOpen());
}

// The kit set-up starts the state other screens keep for the whole run: the
// music, the play clock and the time-attack select's remembered cursor.
TEST_F(StartupTest, KitSetUpResetsTheRunState) {
  timeAttackCursorDifficulty = 2;
  timeAttackCursorMap = 17;
  MusicState.current = 4;
  playStartMs = 1234;
  saveRecord[SLOT_SCREEN_MODE] = 1;
  ASSERT_EQ(InitWindowAndKit(), 0);
  EXPECT_EQ(timeAttackCursorDifficulty, 0);
  EXPECT_EQ(timeAttackCursorMap, 0);
  EXPECT_EQ(MusicState.current, -1);
  EXPECT_EQ(playStartMs, 0);
  EXPECT_EQ(lastTickMs, KitMillis(0));
}

}  // namespace
