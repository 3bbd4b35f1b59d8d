// The map loop: its fades, the pause and leave edge, the title card, the
// event hand-off, 30 fps drawing, a closed window, and the same script
// giving the same recording and trace, live and played back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "actors/effects.h"
#include "flow/flow.h"
#include "flow/flow_support.h"
#include "map/test_maps.h"
#include "shell/input.h"
#include "shell/replay.h"

using namespace flowtest;
using testmaps::Cell;

namespace {

// One line of what a map-loop frame leaves behind.
struct TraceLine {
  int endFrames;  // EndFrames so far (nested screens included)
  int x, y, vx, vy, state, life, lives, result;
  bool operator==(const TraceLine&) const = default;
};

std::vector<TraceLine> trace;

uint64_t Brightness(const std::vector<uint32_t>& picture) {
  uint64_t sum = 0;
  for (uint32_t p : picture) sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
  return sum;
}

void RecordLine(int result) {
  trace.push_back({flowtest::script.frame, PlayerGet(OC_X), PlayerGet(OC_Y), PlayerGet(OC_VX), PlayerGet(OC_VY),
                   PlayerGet(OC_STATE), PlayerGet(OC_LIFE), PlayerGet(OC_LIVES), result});
}

class AreaLoopTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    trace.clear();
    areaFrameObserver = &RecordLine;
  }
  void TearDown() override {
    areaFrameObserver = nullptr;
    FlowTest::TearDown();
  }
  void Restart() {
    TearDown();
    SetUp();
  }

  // The set-up of a run on the floor map: a story player on entry 0 or a
  // time-attack player.
  static void SetUpRun(bool story, int mapIndex) {
    testmaps::ResetTables();
    MakeFloorMap(mapIndex);
    if (story) {
      SaveSet(SLOT_ENTRY_PROGRESS, (mapIndex / 20) << 8 | mapIndex);
      ASSERT_TRUE(PlayerNewStory(0));
    } else {
      ASSERT_TRUE(PlayerNewTimeAttack(mapIndex));
    }
    PlayerStartArea();
  }

  static void SetResultAt(int frame, int result) {
    At(frame, [result] { ObjectTable[OC_RESULT][playerSlot] = result; });
  }
};

// --- fades and results ------------------------------------------------------------

struct EndCase {
  const char* what;
  bool story;
  std::map<int, uint32_t> bits;
  std::vector<std::pair<int, int>> results;  // (frame, result column written)
  int returned;
  int mapFrames;
  int endFrames;
};

TEST_F(AreaLoopTest, HowTheMapEndsAndTheFadeOutLengths) {
  const EndCase cases[] = {
      {"cleared: 16-frame fade-out", false, {}, {{40, RESULT_CLEARED}}, RESULT_CLEARED, 55, 55},
      {"game over: 16-frame fade-out", true, {}, {{40, RESULT_GAME_OVER}}, RESULT_GAME_OVER, 55, 55},
      {"time attack: pause leaves, 30-frame fade", false, {{40, kPause}}, {}, RESULT_RUNNING, 69, 69},
      {"story: pause with jump and attack held leaves", true, {{40, kPause | kJump | kAttack}}, {}, RESULT_RUNNING,
       69, 69},
      {"a leave in the fade-in only advances it", false, {{10, kPause}}, {{40, RESULT_CLEARED}}, RESULT_CLEARED, 55,
       55},
      {"a result in the leave's fade-out wins", false, {{40, kPause}}, {{50, RESULT_CLEARED}}, RESULT_CLEARED, 59,
       59},
      {"a banner runs inside a frame; play goes on", true, {}, {{40, RESULT_EVENT + EVENT_PHASE1_BANNER},
                                                               {40 + 121 + 10, RESULT_CLEARED}},
       RESULT_CLEARED, 65, 65 + 121},
      {"an event without a screen is refused", true, {}, {{40, RESULT_EVENT + 200}, {50, RESULT_CLEARED}},
       RESULT_CLEARED, 65, 65},
      {"AREA COMPLETED ends the map cleared", true, {{39 + 250, kJump}, {39 + 251, 0}},
       {{40, RESULT_EVENT + EVENT_AREA_COMPLETED}}, RESULT_CLEARED, 55, 55 + 251},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    SetUpRun(c.story, 4);
    for (const auto& [frame, result] : c.results) SetResultAt(frame, result);
    Start(c.bits);
    EXPECT_EQ(SceneAreaLoop(4), c.returned);
    EXPECT_EQ(static_cast<int>(trace.size()), c.mapFrames);
    EXPECT_EQ(Frames(), c.endFrames);
    EXPECT_EQ(PlayerGet(OC_RESULT), c.returned > 0 ? c.returned : RESULT_RUNNING);
  }
}

TEST_F(AreaLoopTest, FadeInAndFadeOutVeil) {
  // The veil's darkness over the floor: frame 1 is nearly black (alpha 248),
  // frames 33 to 39 are clear, the fade-out from the result in frame 40
  // darkens again.
  SetUpRun(false, 4);
  SetResultAt(40, RESULT_CLEARED);
  for (int f : {1, 16, 33, 39, 47, 55}) KeepPictureAt(f);
  Start();
  ASSERT_EQ(SceneAreaLoop(4), RESULT_CLEARED);
  auto brightness = [&](int f) { return Brightness(PictureAt(f)); };
  EXPECT_LT(brightness(1) * 4, brightness(16));
  EXPECT_LT(brightness(16), brightness(33));
  EXPECT_EQ(brightness(39), brightness(33)) << "no veil while playing";
  EXPECT_LT(brightness(47), brightness(39));
  EXPECT_LT(brightness(55) * 4, brightness(47));
}

TEST_F(AreaLoopTest, PauseHeldIntoTheFirstFrameIsAnEdge) {
  // The previous recorded word starts at 0: a pause held from before the
  // map opens the menu in frame 1 of a story map. The menu's frames come
  // first; continuing goes back to the map.
  SetUpRun(true, 4);
  SetResultAt(60, RESULT_CLEARED);
  Start({{1, kPause}, {3, 0}, {5, kJump}, {6, 0}});
  EXPECT_EQ(SceneAreaLoop(4), RESULT_CLEARED);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace[0].endFrames, 6) << "the menu's six frames ran inside map frame 1";
}

TEST_F(AreaLoopTest, PauseMenuQuitRetryAndAnUnpaidRetry) {
  // The pause at 40 opens the menu inside map frame 40: up or down picks
  // the item (42), the release of jump (45) ends the menu, YES (46) is
  // confirmed by a release at 49; map frame 40 then ends at frame 50.
  struct Case {
    const char* what;
    uint32_t item;
    int lives;
    int returned;
    int livesAfter;
    int mapFrames;
  } const cases[] = {
      {"quit: a 30-frame fade", kUp, 3, RESULT_RUNNING, 3, 69},
      {"retry paid: a life, then the 16-frame fade", kDown, 3, RESULT_RETRY, 2, 55},
      {"retry with one life: play goes on", kDown, 1, RESULT_CLEARED, 1, 90 + 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    SetUpRun(true, 4);
    ObjectTable[OC_LIVES][playerSlot] = c.lives;
    SetResultAt(100, RESULT_CLEARED);
    Start({{40, kPause}, {41, 0}, {42, c.item}, {43, 0}, {44, kJump}, {45, 0}, {46, kUp}, {47, 0}, {48, kJump},
           {49, 0}});
    EXPECT_EQ(SceneAreaLoop(4), c.returned);
    EXPECT_EQ(PlayerGet(OC_LIVES), c.livesAfter);
    EXPECT_EQ(static_cast<int>(trace.size()), c.mapFrames);
    ASSERT_GE(trace.size(), 40u);
    EXPECT_EQ(trace[39].endFrames, 49) << "the menu and the question ran in map frame 40";
  }
}

TEST_F(AreaLoopTest, AWindowClosedInThePauseMenuEndsTheLoopAtOnce) {
  SetUpRun(true, 4);
  const int lives = PlayerGet(OC_LIVES);
  Start({{40, kPause}}, 45);
  EXPECT_EQ(SceneAreaLoop(4), -1);
  EXPECT_EQ(static_cast<int>(trace.size()), 39) << "no line for the frame that opened the menu";
  EXPECT_EQ(PlayerGet(OC_LIVES), lives);
}

TEST_F(AreaLoopTest, AWindowClosedInAnEventScreenEndsTheLoopAtOnce) {
  SetUpRun(true, 4);
  SetResultAt(40, RESULT_EVENT + EVENT_AREA_COMPLETED);
  Start({}, 100);
  EXPECT_EQ(SceneAreaLoop(4), -1);
  EXPECT_EQ(static_cast<int>(trace.size()), 39);
  EXPECT_EQ(SaveGet(SLOT_CLEARED_BITS), 0);
}

// --- title card ---------------------------------------------------------------------

TEST_F(AreaLoopTest, TitleCardOnTheFirstMapOfEachAreaInStoryOnly) {
  struct Case {
    bool story;
    int map;
    bool card;
  } const cases[] = {{true, 16, true}, {true, 17, false}, {false, 16, false}, {true, 36, true}, {true, 37, false}};
  // Frame 100 shows card counter 67: the card fully in, its box dimming the
  // screen by half (alpha 120).
  std::vector<uint64_t> sums;
  for (const Case& c : cases) {
    Restart();
    SetUpRun(c.story, c.map);
    KeepPictureAt(100);
    Start({}, 101);
    EXPECT_EQ(SceneAreaLoop(c.map), -1);
    sums.push_back(Brightness(PictureAt(100)));
  }
  const uint64_t plain = sums[1];
  for (size_t i = 0; i < sums.size(); ++i) {
    SCOPED_TRACE(cases[i].map);
    if (cases[i].card)
      EXPECT_LT(sums[i] * 10, plain * 7);
    else
      EXPECT_GT(sums[i] * 10, plain * 9);
  }
}

// --- 30 fps -------------------------------------------------------------------------------

TEST_F(AreaLoopTest, ThirtyFpsDrawsAndVeilsOnDrawnFramesOnly) {
  // Under timer control every frame is presented: a skipped frame shows the
  // back buffer as the drawn frame before it left it.
  saveRecord[SLOT_FRAME_RATE] = 1;
  saveRecord[SLOT_FRAME_CONTROL] = 1;
  SetUpRun(false, 4);
  for (int f = 1; f <= 6; ++f) KeepPictureAt(f);
  Start({}, 7);
  EXPECT_EQ(SceneAreaLoop(4), -1);
  EXPECT_TRUE(PictureAt(2) == PictureAt(1));
  EXPECT_TRUE(PictureAt(4) == PictureAt(3));
  EXPECT_TRUE(PictureAt(6) == PictureAt(5));
  EXPECT_FALSE(PictureAt(3) == PictureAt(1)) << "the fade moved on";
  EXPECT_EQ(trace.size(), 7u) << "logic runs every frame, the closing one's too";
}

// --- determinism -----------------------------------------------------------------------

TEST_F(AreaLoopTest, TheSameScriptGivesTheSameRecordingAndTrace) {
  const std::map<int, uint32_t> walk = {{1, kRight}, {30, kRight | kJump}, {36, kRight}, {70, kLeft},
                                        {90, kAttack},  {92, 0},  {100, kDown}, {120, 0}};
  std::vector<TraceLine> first;
  std::vector<int32_t> recording;
  for (int run = 0; run < 2; ++run) {
    Restart();
    SetUpRun(false, 4);
    Start(walk, 150);
    EXPECT_EQ(SceneAreaLoop(4), -1);
    if (run == 0) {
      first = trace;
      recording.assign(ReplayBuffer.words, ReplayBuffer.words + 160);
    }
  }
  EXPECT_EQ(trace, first);
  EXPECT_TRUE(std::equal(recording.begin(), recording.end(), ReplayBuffer.words));
  EXPECT_EQ(ReplayBuffer.words[0], 4);
  EXPECT_EQ(ReplayBuffer.words[3], static_cast<int32_t>(IN_RIGHT));
}

TEST_F(AreaLoopTest, APlaybackOfARecordingGivesTheSameTraceAndResult) {
  // A live attempt that walks, jumps, throws and leaves with a pause; its
  // recording (129 frames, the fade-out included) is then watched.
  const std::map<int, uint32_t> walk = {{1, kRight}, {30, kRight | kJump}, {36, kRight}, {70, kLeft},
                                        {90, kAttack}, {92, 0}, {100, kPause}};
  SetUpRun(false, 4);
  Start(walk);
  EXPECT_EQ(SceneAreaLoop(4), RESULT_RUNNING);
  const std::vector<TraceLine> liveTrace = trace;
  ASSERT_EQ(liveTrace.size(), 129u);
  const std::vector<int32_t> words(ReplayBuffer.words, ReplayBuffer.words + REPLAY_WORDS);

  Restart();
  testmaps::ResetTables();
  MakeFloorMap(4);
  ASSERT_TRUE(PlayerNewTimeAttack(104));
  PlayerStartArea();
  std::memcpy(ReplayBuffer.words, words.data(), sizeof ReplayBuffer.words);
  ReplayBuffer.index = 2;
  ReplayBuffer.wrapped = false;
  // The recorded pause is not the viewer's: the watch goes on after it, on
  // zero words, until a result.
  SetResultAt(150, RESULT_CLEARED);
  Start();
  EXPECT_EQ(SceneAreaLoop(4), RESULT_CLEARED);
  ASSERT_EQ(trace.size(), 165u);
  for (size_t i = 0; i < liveTrace.size(); ++i) EXPECT_EQ(trace[i], liveTrace[i]) << "frame " << i + 1;
  EXPECT_TRUE(std::equal(words.begin(), words.end(), ReplayBuffer.words)) << "a playback records nothing";
}

}  // namespace
