// The event screens: banners, picture pages and their chains, the boss-intro
// pan, AREA COMPLETED with its points and story bests, and the time-attack
// result with its record.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/flow.h"
#include "flow/flow_support.h"
#include "map/test_maps.h"
#include "shell/replay.h"
#include "support/sound_requests.h"

using namespace flowtest;

namespace {

// Each test starts from FlowTest's fresh kit, save record and script, plus its own 40 x 10 map;
// the story and time-attack players are built per test with MakePlayer.
class EventScreenTest : public FlowTest {
 protected:
  // The base set-up runs first, so the map is built on a cleared kit and save record and then
  // committed before any screen reads it.
  void SetUp() override {
    FlowTest::SetUp();
    // A map wide enough for the pan to move the camera all 40 steps.
    testmaps::MakeMap(40, 10);
    testmaps::CommitCopies();
  }
  // Restarts the kit: its closed state is sticky until the next KitInit.
  void Restart() {
    // Used inside case loops so that each case also starts with the save record at its defaults
    // and with no pictures or actions left from the one before.
    TearDown();
    SetUp();
  }
};

// --- page chains, banners, the pan and the refusal --------------------------

struct ChainCase {
  const char* what;
  // The player's mode bits, stored in OC_MODE; MODE_PLAYBACK marks a watched run.
  int mode;
  // The event number given to SceneEventScreen; the player's result column is preset to
  // RESULT_EVENT + n.
  int n;
  std::map<int, uint32_t> bits;
  // EndFrames counted from Start, nested screens included; 0 means the screen returned without
  // running a frame.
  int frames;
  // Both the return value and the result column left in the player's row.
  int result;
};

// First case: page 4, the 70-frame pan, then pages 5, 6 and 7 give 361 + 70 + 361 + 301 + 361 =
// 1454 frames. In the skip case the release at 2 ends page 4, the pan runs frames 3 to 72, and the
// releases at 74, 76 and 78 end pages 5 to 7.
TEST_F(EventScreenTest, ChainsRunTheirPagesAndEndWithTheirResults) {
  const ChainCase cases[] = {
      {"boss intro 4..7 run out: the pan before page 5", MODE_STORY, 4, {}, 361 + 70 + 361 + 301 + 361, RESULT_RUNNING},
      {"each page skipped by a release; the pan still runs",
       MODE_STORY, 4, {{1, kJump}, {2, 0}, {73, kJump}, {74, 0}, {75, kJump}, {76, 0}, {77, kJump}, {78, 0}},
       78, RESULT_RUNNING},
      {"a press alone does not skip", MODE_STORY, 8, {{1, kJump}}, 361, RESULT_CLEARED},
      {"the boss beaten page alone", MODE_STORY, 8, {{5, kJump}, {6, 0}}, 6, RESULT_CLEARED},
      {"ending pages 10..16", MODE_STORY, 10, {}, 361 * 4 + 121 + 301 * 2, RESULT_RUNNING},
      {"phase banner: 121 frames, input unused", MODE_STORY, 0, {{1, kJump}, {2, 0}}, 121, RESULT_RUNNING},
      {"banner with text 39", MODE_TIME_ATTACK, 3, {}, 121, RESULT_RUNNING},
      {"time attack: the boss intro is the pan alone", MODE_TIME_ATTACK, 4, {}, 70, RESULT_RUNNING},
      {"time attack: page 8 is skipped", MODE_TIME_ATTACK, 8, {}, 0, RESULT_RUNNING},
      {"time attack: AREA COMPLETED is skipped", MODE_TIME_ATTACK | MODE_PLAYBACK, 9, {}, 0, RESULT_RUNNING},
      {"no screen above 17", MODE_STORY, 18, {}, 0, RESULT_RUNNING},
      {"no screen for 255", MODE_STORY, 255, {}, 0, RESULT_RUNNING},
  };
  // No Restart here: MakePlayer rebuilds the tables and Start resets the frame count, bits and
  // close frame for each case.
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.what);
    MakePlayer(c.mode, 20, DIFF_NOCTURNE);
    // Preset so that the check below proves the screen itself wrote the result, RESULT_RUNNING
    // included for refused numbers.
    Column(OC_RESULT) = RESULT_EVENT + c.n;
    Start(c.bits);
    EXPECT_EQ(SceneEventScreen(c.n), c.result);
    EXPECT_EQ(Frames(), c.frames);
    EXPECT_EQ(Column(OC_RESULT), c.result) << "stored as the player's result";
  }
}

TEST_F(EventScreenTest, BossIntroPanMovesTheCameraAndPlaysTheBossMusicInTimeAttack) {
  MakePlayer(MODE_TIME_ATTACK, 23, DIFF_NOCTURNE);
  // The pan moves the camera 40 steps of 4 pixels: 100 + 160 = 260, in both the live map field and
  // the player's camera column.
  liveMap[MF_CAMERA_X] = 100;
  Start();
  EXPECT_EQ(SceneEventScreen(EVENT_BOSS_INTRO), RESULT_RUNNING);
  EXPECT_EQ(liveMap[MF_CAMERA_X], 100 + 40 * 4);
  EXPECT_EQ(Column(OC_CAMERA_X), 260);
  EXPECT_EQ(MusicState.current, 7);
  // 70 frame ends flip the parity an even number of times.
  EXPECT_EQ(FramePacing.parityCounter % 2, 0);
}

TEST_F(EventScreenTest, ABannerSwapsWhichFramesAreDrawn) {
  MakePlayer(MODE_STORY, 20, DIFF_NOCTURNE);
  // The frame-rate slot at 1 is what lets the banner's frame ends move skipParity; the banner must
  // leave it flipped.
  saveRecord[SLOT_FRAME_RATE] = 1;
  const int parity = FramePacing.skipParity;
  Start();
  SceneEventScreen(EVENT_PHASE1_BANNER);
  EXPECT_EQ(FramePacing.skipParity, 1 - parity);
}

TEST_F(EventScreenTest, LastPageStopsTheMusicAtFrame90) {
  // Closing during frame 90 leaves the music playing and the blow effect unplayed; closing during
  // 91 comes after p = 90, so the stop and effect 25 have both happened.
  for (int closeAt : {90, 91}) {
    SCOPED_TRACE(closeAt);
    Restart();
    MakePlayer(MODE_STORY, 16, DIFF_ETUDE);
    MusicPlay(6);
    // Clears the sound record so EffectCount sees only what this screen requests, not the
    // MusicPlay above.
    SoundRecordReset();
    Start({}, closeAt);
    EXPECT_EQ(SceneEventScreen(16), -1);
    EXPECT_EQ(sounds::EffectCount(25), closeAt == 91 ? 1 : 0) << "the blow comes with the stop";
    EXPECT_EQ(Column(OC_RESULT), RESULT_RUNNING) << "a closed screen stores nothing";
    // Frame 91 is p = 90.
    EXPECT_EQ(MusicState.current, closeAt == 91 ? -1 : 6);
  }
}

TEST_F(EventScreenTest, BannerPicture) {
  MakeFlowSprites();
  MakePlayer(MODE_STORY, 20, DIFF_NOCTURNE);
  // Closing at 62 makes the screen return -1 right after the kept frame, so the golden file holds
  // the picture at p = 60.
  KeepPictureAt(61);  // p = 60
  Start({}, 62);
  EXPECT_EQ(SceneEventScreen(EVENT_PHASE2_BANNER), -1);
  ExpectGolden("banner", PictureAt(61));
}

// --- AREA COMPLETED ------------------------------------------------------------

struct AreaCase {
  const char* what;
  int map;
  // The lap is OC_GOAL_TICK minus OC_START_TICK.
  int lapMs;
  int diamonds;  // hearts in area 5
  int misses;
  // Expected story best points: 1 for a lap under the qualify time, 0 to 2 for diamonds (hearts
  // count the other way in area 5), 3 for no miss. The first case gives 1 + 2 + 3 = 6.
  int points;
};

TEST_F(EventScreenTest, AreaCompletedPointsRankBonusAndFirstBest) {
  // Qualify times: area 1 of ETUDE (maps 4..7) 30 + 253 = 283 s; area 5 of
  // ETUDE (16..19) 30 + 90 = 120 s; area 3 of NOCTURNE (28..31) 30 + 295 = 325 s.
  const AreaCase cases[] = {
      {"lap, 6 diamonds, no miss: SS", 5, 282999, 6, 0, 6},
      {"lap at the qualify time gives no point", 5, 283000, 6, 0, 5},
      {"3 diamonds, no miss: A", 4, 300000, 3, 0, 4},
      {"lap only", 7, 1000, 2, 1, 1},
      {"nothing: E", 6, 400000, 0, 4, 0},
      {"lap, 5 diamonds, no miss: S", 6, 1000, 5, 0, 5},
      {"area 5, 1 heart: 2 points", 16, 119999, 1, 0, 6},
      {"area 5, 3 hearts: 1 point", 16, 119999, 3, 0, 5},
      {"area 5, 4 hearts: none", 16, 119999, 4, 0, 4},
      {"NOCTURNE area 3", 30, 324999, 6, 2, 3},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    // c.map / 20 gives difficulty 0 for maps 4..19 and 1 for map 30.
    MakePlayer(MODE_STORY, c.map, c.map / 20);
    Column(OC_START_TICK) = 1000;
    Column(OC_GOAL_TICK) = 1000 + c.lapMs;
    Column(OC_GEMS_AREA) = 17;
    // c.map % 20 / 4 is 4 only for maps 16..19 (16 / 4 = 4), so area 5 counts hearts; map 30 gives
    // 10 / 4 = 2 and counts diamonds.
    Column(c.map % 20 / 4 == 4 ? OC_HEARTS_AREA : OC_DIAMONDS_AREA) = c.diamonds;
    Column(OC_MISSES_AREA) = c.misses;
    const int lives = Column(OC_LIVES);
    // The release at 251 ends the screen, which is why exactly 251 frames run.
    Start({{250, kJump}, {251, 0}});
    EXPECT_EQ(SceneEventScreen(EVENT_AREA_COMPLETED), RESULT_CLEARED);
    EXPECT_EQ(Frames(), 251);
    EXPECT_EQ(Column(OC_RESULT), RESULT_CLEARED);
    // Four maps to an area and two save slots per area: map 30 is area 7, cleared bit 1 << 7 and
    // best slots at offset 14.
    const int area = c.map / 4;
    EXPECT_EQ(SaveGet(SLOT_CLEARED_BITS), 1 << area);
    EXPECT_EQ(SaveGet(SLOT_STORY_BEST_MS + 2 * area), c.lapMs) << "the first completion is stored";
    EXPECT_EQ(SaveGet(SLOT_STORY_BEST_POINTS + 2 * area), c.points);
    EXPECT_EQ(Column(OC_LIVES), lives + (c.points > 4 ? 1 : 0)) << "5 and 6 points give a life";
  }
}

// A stored best of 0 ms is always replaced; otherwise more points replace it, and equal points
// only with a strictly faster lap.
TEST_F(EventScreenTest, AreaCompletedReplacesTheBestOnlyWhenBetter) {
  struct Case {
    const char* what;
    int storedMs, storedPoints;
    int lapMs;
    int diamonds;  // points: 1 (lap) + diamonds' + 3 (no miss)
    bool replaced;
  } const cases[] = {
      {"no best yet: stored whatever its rank", 0, 0, 500000, 0, true},
      {"same points, faster", 100000, 4, 90000, 0, true},
      {"same points, slower", 100000, 4, 110000, 0, false},
      {"same points, same lap", 100000, 4, 100000, 0, false},
      {"more points, slower", 100000, 4, 200000, 3, true},
      {"fewer points, faster", 100000, 6, 1000, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    // Map 8 is area 2, hence the slot offset 2 * 2 = 4 used below.
    MakePlayer(MODE_STORY, 8, DIFF_ETUDE);
    SaveSet(SLOT_STORY_BEST_MS + 4, c.storedMs);
    SaveSet(SLOT_STORY_BEST_POINTS + 4, c.storedPoints);
    Column(OC_START_TICK) = 5000;
    Column(OC_GOAL_TICK) = 5000 + c.lapMs;
    Column(OC_DIAMONDS_AREA) = c.diamonds;
    Start({{242, kJump}, {243, 0}});
    ASSERT_EQ(SceneEventScreen(EVENT_AREA_COMPLETED), RESULT_CLEARED);
    // 30 + 60 + 80 + 40 + 25 = 235 s is the qualify time of this area; 200000 ms gives 200 < 235,
    // so the "more points, slower" case scores 1 + 1 + 3 = 5 against the stored 4.
    const int lapPoint = c.lapMs / 1000 < 30 + 60 + 80 + 40 + 25 ? 1 : 0;
    const int points = lapPoint + (c.diamonds > 2 ? 1 : 0) + 3;
    EXPECT_EQ(SaveGet(SLOT_STORY_BEST_MS + 4), c.replaced ? c.lapMs : c.storedMs);
    EXPECT_EQ(SaveGet(SLOT_STORY_BEST_POINTS + 4), c.replaced ? points : c.storedPoints);
  }
}

TEST_F(EventScreenTest, AreaCompletedOnKnightmareSetsTheMapBit40FramesIn) {
  for (int closeAt : {40, 41}) {
    SCOPED_TRACE(closeAt);
    Restart();
    // Map 45 on KNIGHTMARE sets bit 45 - 30 = 15; its area, 45 / 4 = 11, gets no story best.
    MakePlayer(MODE_STORY, 45, DIFF_KNIGHTMARE);
    Start({}, closeAt);
    EXPECT_EQ(SceneEventScreen(EVENT_AREA_COMPLETED), -1);
    EXPECT_EQ(Column(OC_RESULT), RESULT_RUNNING) << "a closed screen stores nothing";
    // Frame 1 jumps p to 200; p = 240 is frame 41.
    EXPECT_EQ(SaveGet(SLOT_CLEARED_BITS), closeAt == 41 ? 1 << 15 : 0);
    EXPECT_EQ(SaveGet(SLOT_STORY_BEST_MS + 2 * 11), 0) << "no story best on KNIGHTMARE";
  }
}

TEST_F(EventScreenTest, AreaCompletedKnightmareBitOfALowMapIsItsResidue) {
  // The runner can pair map 2 with KNIGHTMARE: 1 << (2 - 30) becomes 1 << 4.
  MakePlayer(MODE_STORY, 2, DIFF_KNIGHTMARE);
  Start({{45, kJump}, {46, 0}});
  EXPECT_EQ(SceneEventScreen(EVENT_AREA_COMPLETED), RESULT_CLEARED);
  EXPECT_EQ(SaveGet(SLOT_CLEARED_BITS), 1 << 4);
}

TEST_F(EventScreenTest, AreaCompletedClosedBeforeTheRankStoresNothing) {
  MakePlayer(MODE_STORY, 4, DIFF_ETUDE);
  Column(OC_GOAL_TICK) = 10000;
  Start({}, 100);
  EXPECT_EQ(SceneEventScreen(EVENT_AREA_COMPLETED), -1);
  // The window closes during frame 100, so only 99 EndFrames are counted and the screen has
  // written neither the cleared bit nor a best by then.
  EXPECT_EQ(Frames(), 99);
  EXPECT_EQ(SaveGet(SLOT_CLEARED_BITS), 0);
  EXPECT_EQ(SaveGet(SLOT_STORY_BEST_MS + 2), 0);
}

TEST_F(EventScreenTest, AreaCompletedPicture) {
  MakeFlowSprites();
  MakePlayer(MODE_STORY, 4, DIFF_ETUDE);
  Column(OC_START_TICK) = 1000;
  Column(OC_GOAL_TICK) = 1000 + 61234;
  Column(OC_GEMS_AREA) = 42;
  Column(OC_DIAMONDS_AREA) = 4;
  Column(OC_MISSES_AREA) = 0;
  KeepPictureAt(242);  // p = 241: every row shown
  Start({}, 243);
  EXPECT_EQ(SceneEventScreen(EVENT_AREA_COMPLETED), -1);
  ExpectGolden("area_completed", PictureAt(242));
}

// --- time-attack result --------------------------------------------------------

TEST_F(EventScreenTest, TimeAttackLapCountsThreeFramesAs50Ms) {
  // Whole groups of three frames give 50 ms each and a remainder of two gives 32: 95 = 31 × 3 + 2
  // gives 31 × 50 + 32 = 1582.
  EXPECT_EQ(TimeAttackLapMs(95), 1582);
  EXPECT_EQ(TimeAttackLapMs(60), 1000);
  EXPECT_EQ(TimeAttackLapMs(0), 0);
  EXPECT_EQ(TimeAttackLapMs(2), 32);
}

// OC_AGE 95 makes the lap 1582 ms; a stored 0 counts as no record, and an equal time does not
// replace the stored one.
TEST_F(EventScreenTest, TimeAttackRecordIsStoredAtFrame2WhenBetter) {
  struct Case {
    const char* what;
    int stored;
    int mode;
    int want;
  } const cases[] = {
      {"any time beats no record", 0, MODE_TIME_ATTACK, 1582},
      {"a faster time", 1583, MODE_TIME_ATTACK, 1582},
      {"an equal time is no record", 1582, MODE_TIME_ATTACK, 1582},
      {"a slower time", 1500, MODE_TIME_ATTACK, 1500},
      {"watching stores nothing", 0, MODE_TIME_ATTACK | MODE_PLAYBACK, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Closing during frame 2 must leave the slot untouched and closing during frame 3 must show
    // the write made at p = 2.
    for (int closeAt : {2, 3}) {
      Restart();
      MakePlayer(c.mode, 27, DIFF_NOCTURNE);
      Column(OC_AGE) = 95;
      const int slot = SLOT_TIME_ATTACK_BEST_MS + 18 + 7;
      SaveSet(slot, c.stored);
      Start({}, closeAt);
      EXPECT_EQ(SceneEventScreen(EVENT_TIME_ATTACK_RESULT), -1);
      EXPECT_EQ(SaveGet(slot), closeAt == 3 ? c.want : c.stored) << "stored in frame 3 (p = 2)";
    }
  }
}

TEST_F(EventScreenTest, TimeAttackQuestionClosedSavesNoReplay) {
  // Released at p = 60 (frame 61); YES chosen in the question (62) before
  // the window closes (63): a closed window is never read as YES.
  MakePlayer(MODE_TIME_ATTACK, 3, DIFF_ETUDE);
  // 300 frames are 100 groups of three, a 5000 ms lap.
  Column(OC_AGE) = 300;
  Column(OC_RESULT) = RESULT_CLEARED;
  ReplayReset(3);
  // Fills the replay buffer so that a YES would have frames to save.
  for (int i = 0; i < 300; ++i) ReplayRecordFrame();
  Start({{60, kJump}, {61, 0}, {62, kUp}, {63, 0}}, 63);
  EXPECT_EQ(SceneEventScreen(EVENT_TIME_ATTACK_RESULT), -1);
  EXPECT_EQ(Frames(), 62);
  EXPECT_FALSE(std::filesystem::exists("replay"));
  EXPECT_EQ(SaveGet(SLOT_TIME_ATTACK_BEST_MS + 3), 5000) << "the record was stored at p = 2";
}

TEST_F(EventScreenTest, TimeAttackAsksAfterAClearThatIsNoRecord) {
  // A lap of 5000 ms against a stored 4000: no record, yet the question
  // comes. A release before p = 60 (frame 31) does not end the screen; the
  // one at p = 60 (61) does; YES (62, released at 65) saves the replay.
  MakePlayer(MODE_TIME_ATTACK, 3, DIFF_ETUDE);
  Column(OC_AGE) = 300;
  SaveSet(SLOT_TIME_ATTACK_BEST_MS + 3, 4000);
  ReplayReset(3);
  for (int i = 0; i < 300; ++i) ReplayRecordFrame();
  Start({{30, kJump}, {31, 0}, {60, kJump}, {61, 0}, {62, kUp}, {63, 0}, {64, kJump}, {65, 0}});
  EXPECT_EQ(SceneEventScreen(EVENT_TIME_ATTACK_RESULT), RESULT_CLEARED);
  EXPECT_EQ(Frames(), 65);
  EXPECT_EQ(SaveGet(SLOT_TIME_ATTACK_BEST_MS + 3), 4000);
  std::ifstream in("replay/tolrpy03.rpy", std::ios::binary);
  int32_t head[2] = {};
  ASSERT_TRUE(in.read(reinterpret_cast<char*>(head), sizeof head));
  // The file starts with the map index and the lap in ms.
  EXPECT_EQ(head[0], 3);
  EXPECT_EQ(head[1], 5000);
}

TEST_F(EventScreenTest, NewRecordBlinks12FramesOnAnd4Off) {
  MakeFlowSprites();
  MakePlayer(MODE_TIME_ATTACK, 3, DIFF_ETUDE);
  // 600 frames make a 10000 ms lap.
  Column(OC_AGE) = 600;
  for (int f = 45; f <= 80; ++f) KeepPictureAt(f);
  Start({}, 81);
  EXPECT_EQ(SceneEventScreen(EVENT_TIME_ATTACK_RESULT), -1);
  // Frame f shows p = f - 1, after the still's flash and the fade-in; the
  // text lies right of x 320 on row 256. Frame 61 (p = 60, 60 mod 16 = 12)
  // is an "off" frame.
  auto shown = [&](int f) {
    // Frame 61 is an "off" frame, so any RGB difference from it inside the text box means the text
    // is drawn; the top byte is masked out.
    const std::vector<uint32_t>& pic = PictureAt(f);
    for (int y = 256; y < 270; ++y)
      for (int x = 320; x < 440; ++x)
        if ((pic[static_cast<size_t>(y * 640 + x)] & 0xFFFFFF) != (PictureAt(61)[static_cast<size_t>(y * 640 + x)] & 0xFFFFFF))
          return true;
    return false;
  };
  // Frame 45 shows p = 44, and 44 % 16 = 12 is off; frame 50 shows p = 49, and 49 % 16 = 1 is on.
  for (int f = 45; f <= 80; ++f) EXPECT_EQ(shown(f), (f - 1) % 16 < 12) << "frame " << f;
}

}  // namespace
