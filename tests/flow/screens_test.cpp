// The logo, the title menu, the pause menu and the ending, driven by scripted
// input through the headless host.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/flow.h"
#include "flow/flow_support.h"
#include "shell/startup.h"

using namespace flowtest;

namespace {

class ScreensTest : public FlowTest {};

// --- logo --------------------------------------------------------------------

TEST_F(ScreensTest, LogoRuns64FramesEachPresentedTwice) {
  Start();
  const int presentsBefore = host->presents();
  EXPECT_EQ(SceneLogo(), 0);
  EXPECT_EQ(Frames(), 64);
  EXPECT_EQ(host->presents() - presentsBefore, 128);
}

TEST_F(ScreensTest, LogoReturnsMinusOneInTheFrameTheWindowCloses) {
  Start({}, 10);
  EXPECT_EQ(SceneLogo(), -1);
  EXPECT_EQ(Frames(), 9);
}

TEST_F(ScreensTest, LogoPictureFadesInClearsAndFadesOut) {
  MakeFlowSprites();
  for (int f : {1, 32, 64}) KeepPictureAt(f);
  Start();
  ASSERT_EQ(SceneLogo(), 0);
  // The logo's centre: dark at the first frame, itself at the 32nd (j = 0).
  const size_t centre = 240 * 640 + 320;
  const uint32_t clear = PictureAt(32)[centre] & 0xFFFFFF;
  EXPECT_EQ(clear, (Rgb(200, 104, 72) & 0xFFFFFF));
  for (int f : {1, 64}) {
    const uint32_t p = PictureAt(f)[centre];
    EXPECT_LT((p >> 16) & 255, 20u) << "frame " << f;
  }
}

// --- title menu ----------------------------------------------------------------

struct TitleCase {
  const char* what;
  std::map<int, uint32_t> bits;
  int result;
  int frames;
};

TEST_F(ScreensTest, TitleChoicesAndTheirFades) {
  // The fade-in ends in frame 32; input is read from frame 33 on, a press
  // only after a frame with nothing held.
  const TitleCase cases[] = {
      {"down then jump: 32-frame fade-out from the press", {{40, kDown}, {41, 0}, {45, kJump}}, TITLE_TIME_ATTACK, 76},
      {"jump and attack in one frame leave on QUIT GAME", {{40, kJump | kAttack}}, TITLE_QUIT, 71},
      {"up and down together do not move", {{40, kUp | kDown}, {41, 0}, {45, kJump}}, TITLE_START_GAME, 76},
      {"a key held from the start blocks every press", {{1, kAttack}, {60, 0}, {61, kJump}}, TITLE_START_GAME, 92},
      {"input during the fade-in is ignored", {{5, kDown}, {6, 0}, {7, kJump}, {8, 0}, {40, kJump}}, TITLE_START_GAME, 71},
      {"up wraps to QUIT GAME", {{40, kUp}, {41, 0}, {42, kJump}}, TITLE_QUIT, 73},
      {"left idle: demo, the counter passes 600 in frame 602, 16-frame fade", {}, TITLE_DEMO, 618},
      {"idle count restarts at a cursor move; the demo wins over a choice", {{40, kDown}, {41, 0}, {615, kJump}},
       TITLE_DEMO, 643},
      {"a choice that ends before the count passes 600", {{40, kDown}, {41, 0}, {600, kJump}}, TITLE_TIME_ATTACK, 631},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.bits);
    EXPECT_EQ(MenuTitle(), c.result);
    EXPECT_EQ(Frames(), c.frames);
    EXPECT_EQ(MusicState.current, BGM_TITLE);
  }
}

TEST_F(ScreensTest, TitleReturnsMinusOneInTheFrameTheWindowCloses) {
  Start({}, 50);
  EXPECT_EQ(MenuTitle(), -1);
  EXPECT_EQ(Frames(), 49);
}

TEST_F(ScreensTest, TitlePicture) {
  MakeFlowSprites();
  KeepPictureAt(45);
  Start({{40, kDown}, {41, 0}}, 46);
  EXPECT_EQ(MenuTitle(), -1);
  ExpectGolden("title", PictureAt(45));
}

// --- pause menu ----------------------------------------------------------------

TEST_F(ScreensTest, PauseContinuesOnlyOnAConfirmedItem) {
  // Pause held from the map, then attack and pause presses do nothing; the
  // release of jump on CONTINUE GAME leaves.
  Start({{1, kPause}, {3, 0}, {5, kAttack}, {6, 0}, {8, kPause}, {9, 0}, {11, kJump}, {12, 0}});
  EXPECT_EQ(MenuPause(), PAUSE_CONTINUE);
  EXPECT_EQ(Frames(), 12);
}

TEST_F(ScreensTest, PauseQuitAndRetryAskAreYouSure) {
  // Up: QUIT GAME; down: AREA RETRY; the release of jump (5) opens the
  // question, whose answer is chosen at 6 and released at 9.
  struct Case {
    const char* what;
    uint32_t item, answer;
    int closeAt;
    int result;
  } const cases[] = {
      {"quit, yes", kUp, kUp, -1, PAUSE_QUIT},
      {"quit, no", kUp, kDown, -1, PAUSE_CONTINUE},
      {"retry, yes", kDown, kUp, -1, PAUSE_RETRY},
      {"retry, no", kDown, kDown, -1, PAUSE_CONTINUE},
      {"a window closed in the question chooses nothing", kUp, kUp, 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();  // a fresh kit: the closed state is sticky
    SetUp();
    Start({{2, c.item}, {3, 0}, {4, kJump}, {5, 0}, {6, c.answer}, {7, 0}, {8, kJump}, {9, 0}}, c.closeAt);
    EXPECT_EQ(MenuPause(), c.result);
    if (c.closeAt < 0) {
      EXPECT_EQ(Frames(), 9);
    }
  }
}

TEST_F(ScreensTest, PauseConfigOpensTheInGameConfigurationAndComesBackOnConfig) {
  // Down twice: CONFIG; its release (7) opens the configuration in its
  // in-game form, where down from EXIT skips the first five items and lands
  // on PLAY VOICE (8); right turns voices off (10); up goes back to EXIT (12)
  // and its release (15) leaves. The pause menu is still on CONFIG: up twice
  // reaches CONTINUE GAME, whose release (22) ends it.
  const int32_t lives = saveRecord[SLOT_LIVES_CHOICE];
  const int32_t screenMode = saveRecord[SLOT_SCREEN_MODE];
  Start({{2, kDown}, {3, 0}, {4, kDown}, {5, 0}, {6, kJump}, {7, 0},
         {8, kDown}, {9, 0}, {10, kRight}, {11, 0}, {12, kUp}, {13, 0}, {14, kJump}, {15, 0},
         {17, kUp}, {18, 0}, {19, kUp}, {20, 0}, {21, kJump}, {22, 0}});
  EXPECT_EQ(MenuPause(), PAUSE_CONTINUE);
  EXPECT_EQ(Frames(), 22);
  EXPECT_EQ(saveRecord[SLOT_VOICE_OFF], 1) << "PLAY VOICE was reached and changed";
  EXPECT_EQ(saveRecord[SLOT_LIVES_CHOICE], lives) << "the in-game form skips PLAYER REST";
  EXPECT_EQ(saveRecord[SLOT_SCREEN_MODE], screenMode);
  EXPECT_TRUE(std::filesystem::exists("vkconfig.cfg")) << "the configuration saves on leaving";
}

TEST_F(ScreensTest, PausePicture) {
  MakeFlowSprites();
  KeepPictureAt(4);
  Start({{2, kDown}, {3, 0}}, 5);
  EXPECT_EQ(MenuPause(), -1);
  ExpectGolden("pause", PictureAt(4));
}

// --- ending ----------------------------------------------------------------------

// Frames of the ending without input up to its closing screen: the
// letterbox, pages 10 to 16, the final animation and the darkening.
constexpr int kEndingToClosing = 180 + (361 * 4 + 121 + 301 * 2) + 1120 + 32;

TEST_F(ScreensTest, EndingClosingScreenWaitsForAReleaseThenTheLogo) {
  MakePlayer(MODE_STORY, 16, DIFF_ETUDE);
  const int release = kEndingToClosing + 40;
  Start({{release - 1, kJump}, {release, 0}});
  EXPECT_EQ(SceneEnding(), 0);
  // 30 darkening frames after the release, then the 64 of the logo.
  EXPECT_EQ(Frames(), release + 30 + 64);
  EXPECT_EQ(MusicState.current, 1) << "the finale music";
}

TEST_F(ScreensTest, EndingFastForwardCanStepOverTheFinaleMusic) {
  MakePlayer(MODE_STORY, 37, DIFF_NOCTURNE);
  // Jump held from the start: the letterbox and the pages run out their
  // time, the final animation fast-forwards past b = 100 (101, 103, 106,
  // 110, 115, 121: never 120), and the release ends the closing screen.
  const int closing = 180 + (361 * 4 + 121 + 301 * 2);
  Start({{1, kJump}, {closing + 1300, 0}});
  EXPECT_EQ(SceneEnding(), 0);
  EXPECT_NE(MusicState.current, 1);
}

TEST_F(ScreensTest, EndingReturnsMinusOneWhenClosedInEachStage) {
  // The letterbox, a page, the final animation, the closing screen.
  for (int closeAt : {10, 180 + 5, 180 + 2167 + 50, kEndingToClosing + 3}) {
    SCOPED_TRACE(closeAt);
    TearDown();  // the kit's closed state is sticky until the next KitInit
    SetUp();
    MakePlayer(MODE_STORY, 16, DIFF_ETUDE);
    Start({}, closeAt);
    EXPECT_EQ(SceneEnding(), -1);
    // Its stages end their frames before or after the pump.
    EXPECT_GE(Frames(), closeAt - 1);
    EXPECT_LE(Frames(), closeAt);
  }
}

}  // namespace
