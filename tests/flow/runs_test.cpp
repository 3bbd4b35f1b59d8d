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

// kPlayMap0 with the save question answered: the choice (kUp: YES, kDown: NO)
// at 152, confirmed at 154, each released; then the select is left (156).
std::map<int, uint32_t> PlayMap0Answering(uint32_t choice) {
  std::map<int, uint32_t> bits = kPlayMap0;
  bits[152] = choice;
  bits[153] = 0;
  bits[154] = kJump;
  bits[155] = 0;
  bits[156] = kAttack;
  bits[157] = 0;
  return bits;
}

TEST_F(RunsTest, TimeAttackClearShowsTheResultAndSavesTheReplayOnYes) {
  WriteFloorMap(0);
  SetResultAt(kSelectDone + 40, RESULT_CLEARED);
  Start(PlayMap0Answering(kUp));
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
  SetResultAt(kSelectDone + 40, RESULT_CLEARED);
  Start(PlayMap0Answering(kDown));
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


// --- story run -------------------------------------------------------------------

// The entry select: its fade-in ends at 32; START GAME (33, released 34),
// entry 0 (35, released 36); the fade-out ends at 67: the first map's first
// frame is 68.
const std::map<int, uint32_t> kPickEntry0 = {{33, kJump}, {34, 0}, {35, kJump}, {36, 0}};
constexpr int kFirstMapFrame = 68;

// What the run showed at each map start (before the map's first frame).
struct MapStart {
  int map, frame, life, state, timeLeft, startTick;
};
std::vector<MapStart> starts;

class StoryRunTest : public RunsTest {
 protected:
  void SetUp() override {
    RunsTest::SetUp();
    starts.clear();
    areaStartObserver = &OnStart;
    saveRecord[SLOT_ENTRY_PROGRESS] = 0;
  }
  // Every map start is recorded, and the map it starts is cleared in its
  // frame 40 unless the test says otherwise.
  static void OnStart(int mapIndex) {
    RecordStart(mapIndex);
    starts.push_back({mapIndex, flowtest::script.frame + 1, PlayerGet(OC_LIFE), PlayerGet(OC_STATE),
                      PlayerGet(OC_TIME_LEFT), PlayerGet(OC_START_TICK)});
    if (clearEachMap) {
      const int at = flowtest::script.frame + 40;
      flowtest::script.actions[at] = [] { ObjectTable[OC_RESULT][playerSlot] = RESULT_CLEARED; };
    }
  }
  static inline bool clearEachMap = true;
  static void WriteMaps(std::initializer_list<int> maps) {
    for (int m : maps) WriteFloorMap(m);
  }
};

TEST_F(StoryRunTest, StartsAtTheAreaReachedOrAtTheMapOnKnightmare) {
  struct Case {
    int progress, first;
  } const cases[] = {{0x001, 0}, {0x003, 0}, {0x006, 4}, {0x101, 20}, {0x11E, 28}, {0x200, 40}, {0x22E, 46}};
  clearEachMap = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    TearDown();
    SetUp();
    WriteMaps({c.first});
    saveRecord[SLOT_ENTRY_PROGRESS] = c.progress;
    // The window closes in the first map's frame 5.
    Start(kPickEntry0, kFirstMapFrame + 4);
    EXPECT_EQ(SceneStoryRun(), -1);
    EXPECT_EQ(mapsStarted, std::vector<int>{c.first});
    EXPECT_EQ(starts[0].frame, kFirstMapFrame);
  }
  clearEachMap = true;
}

TEST_F(StoryRunTest, LeavingTheEntrySelectGoesBack) {
  Start({{33, kAttack}, {34, 0}});
  EXPECT_EQ(SceneStoryRun(), 0);
  EXPECT_TRUE(mapsStarted.empty());
}

TEST_F(StoryRunTest, AreasStartOnlyAtTheRunsStartAndOnTheirFirstMap) {
  // Progress at ETUDE map 6: the run starts at map 4, the area's first.
  // Life taken in map 4 is still short at the starts of maps 5 to 7 and
  // full again at map 8's, the next area. The window closes in map 8.
  WriteMaps({4, 5, 6, 7, 8});
  saveRecord[SLOT_ENTRY_PROGRESS] = 0x006;
  At(kFirstMapFrame + 10, [] { ObjectTable[OC_LIFE][playerSlot] = 7; });
  Start(kPickEntry0, 4 * 55 + kFirstMapFrame + 10);
  EXPECT_EQ(SceneStoryRun(), -1);
  ASSERT_EQ(mapsStarted, (std::vector<int>{4, 5, 6, 7, 8}));
  EXPECT_EQ(starts[0].life, 20);
  EXPECT_EQ(starts[1].life, 7) << "map 5 carries the life of map 4";
  EXPECT_EQ(starts[3].life, 7);
  EXPECT_EQ(starts[3].startTick, starts[0].startTick) << "the lap clock runs over the whole area";
  EXPECT_EQ(starts[4].life, 20) << "map 8 starts area 2";
  EXPECT_GT(starts[4].startTick, starts[0].startTick);
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PROGRESS), 0x008) << "the progress grows with every map start";
}

TEST_F(StoryRunTest, TheLastMapOfEachDifficultyEndsInTheEndingWithNothingFurtherLoaded) {
  // Map 16, 37 or 57 cleared: the ending (jump released every other frame
  // hurries it), then the run saves and returns. Maps 17, 38 and 58 have no
  // file here: loading one would end the run with -1.
  for (int last : {16, 37, 57}) {
    SCOPED_TRACE(last);
    TearDown();
    SetUp();
    // NOCTURNE's progress at map 37 restarts at 36, its area's first map.
    WriteMaps({last == 37 ? 36 : last, last});
    saveRecord[SLOT_ENTRY_PROGRESS] = ((last / 20) << 8) | last;
    flowtest::script.bitsFn = [](int f) -> uint32_t {
      if (f < kFirstMapFrame) return f == 33 || f == 35 ? kJump : 0;
      if (f < kFirstMapFrame + 120) return 0;  // the maps, cleared in their frame 40
      return f % 2 ? kJump : 0;
    };
    Start();
    EXPECT_EQ(SceneStoryRun(), 0);
    ASSERT_FALSE(mapsStarted.empty());
    EXPECT_EQ(mapsStarted.back(), last);
    EXPECT_TRUE(MusicState.current == 1 || MusicState.current == 6) << "the ending's music";
    EXPECT_TRUE(std::filesystem::exists("vkconfig.cfg"));
  }
}

TEST_F(StoryRunTest, ARetryReplaysTheMapFromItsPristineCopyWithoutTheFile) {
  // Map 4: a cell broken, the file removed, then the pause menu's AREA
  // RETRY paid (down, jump released, YES): the map starts again as it was.
  clearEachMap = false;
  WriteMaps({4});
  saveRecord[SLOT_ENTRY_PROGRESS] = 0x004;
  const int pause = kFirstMapFrame + 40;
  At(pause - 1, [] {
    std::filesystem::remove("dat/ch24.dat");
    testmaps::Cell(5, 8) = 0;
  });
  Start({{33, kJump}, {34, 0}, {35, kJump}, {36, 0}, {pause, kPause}, {pause + 1, 0}, {pause + 2, kDown},
         {pause + 3, 0}, {pause + 4, kJump}, {pause + 5, 0}, {pause + 6, kUp}, {pause + 7, 0}, {pause + 8, kJump},
         {pause + 9, 0}},
        pause + 9 + 16 + 10);
  EXPECT_EQ(SceneStoryRun(), -1);
  clearEachMap = true;
  EXPECT_EQ(mapsStarted, (std::vector<int>{4, 4}));
  EXPECT_EQ(starts[1].life, 20) << "the retry refills life";
  EXPECT_EQ(PlayerGet(OC_LIVES), 2);
  EXPECT_EQ(testmaps::Cell(5, 8), CELL_WALL | 2) << "the broken cell is back";
}

TEST_F(StoryRunTest, TheNextMapNeverStartsWithThePlayerDead) {
  // Map 4 cleared in the frame of a death: map 5 starts with her standing.
  clearEachMap = false;
  WriteMaps({4, 5});
  saveRecord[SLOT_ENTRY_PROGRESS] = 0x004;
  At(kFirstMapFrame + 40, [] {
    ObjectTable[OC_STATE][playerSlot] = PS_DEAD;
    ObjectTable[OC_LIFE][playerSlot] = 0;
    ObjectTable[OC_RESULT][playerSlot] = RESULT_CLEARED;
  });
  Start(kPickEntry0, kFirstMapFrame + 55 + 3);
  EXPECT_EQ(SceneStoryRun(), -1);
  clearEachMap = true;
  ASSERT_EQ(mapsStarted, (std::vector<int>{4, 5}));
  EXPECT_EQ(starts[1].state, PS_STAND);
  EXPECT_EQ(starts[1].life, 20);
}

TEST_F(StoryRunTest, AClosedWindowEndsTheRunWithoutSaving) {
  WriteMaps({0, 1});
  saveRecord[SLOT_ENTRY_PROGRESS] = 0x001;
  // The entry select wrote the settings; the run would write them again at
  // its end.
  At(kFirstMapFrame + 1, [] { std::filesystem::remove("vkconfig.cfg"); });
  Start(kPickEntry0, kFirstMapFrame + 70);
  EXPECT_EQ(SceneStoryRun(), -1);
  EXPECT_EQ(mapsStarted, (std::vector<int>{0, 1}));
  EXPECT_FALSE(std::filesystem::exists("vkconfig.cfg"));
}

}  // namespace
