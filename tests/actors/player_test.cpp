// The player's run state: creation, map and area starts with the saved slots
// they touch, retries and misses, the hurt and weapon boxes, items and damage.
#include "actors/player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "support/headless_fixture.h"

using testmaps::CountEffects;
using testmaps::DrawsMadeBy;

namespace {

// Returns a writable reference into the table row of the slot chosen by the last successful
// creation, so each use has to follow a passing PlayerNewStory or PlayerNewTimeAttack.
int32_t& P(int column) { return ObjectTable[column][playerSlot]; }

// The sound requests made since the last SoundRecordReset, as (kind, id).
std::vector<std::pair<int, int>> Sounds() {
  // Reads entries from index 0 upward until SoundRecordGet reports none, keeping their order so
  // tests can compare exact sequences.
  std::vector<std::pair<int, int>> out;
  SoundRequestT r;
  for (uint32_t n = 0; SoundRecordGet(n, &r); ++n) out.emplace_back(r.kind, r.id);
  return out;
}

// Build the same (kind, id) pairs that Sounds returns, so an expected list reads as Fx(9), Vo(9).
std::pair<int, int> Fx(int id) { return {SOUND_REQ_EFFECT, id}; }
std::pair<int, int> Vo(int id) { return {SOUND_REQ_VOICE, id}; }

// Each test starts from cleared tables and a zeroed save record, a 30 by 12 map whose start point
// is (160, 447) and whose camera is (0, 64), and current map 7. The place and progress
// expectations below depend on these values.
class PlayerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    testmaps::ResetTables();
    // Zeroing the whole record means any slot a test reads back without setting it starts at 0.
    std::memset(saveRecord, 0, sizeof saveRecord);
    testmaps::MakeMap(30, 12);
    liveMap[MF_START_X] = 160;
    liveMap[MF_START_Y] = 447;
    liveMap[MF_CAMERA_X] = 0;
    liveMap[MF_CAMERA_Y] = 64;
    currentMapIndex = 7;
    // Cleared last, so requests made during set-up are not counted by Sounds.
    SoundRecordReset();
  }
  void TearDown() override {
    // Reset so that a later test does not inherit map 7 as the current map.
    currentMapIndex = -1;
    HeadlessTest::TearDown();
  }

  // A standing story player at (100, 200) with full life, facing right.
  void StandingStoryPlayer(int difficulty = DIFF_NOCTURNE) {
    // ASSERT_TRUE inside a helper aborts only the helper, not the calling test. The assignments
    // that follow override what creation set, and the final reset drops any sounds made on the
    // way.
    ASSERT_TRUE(PlayerNewStory(0));
    P(OC_DIFFICULTY) = difficulty;
    P(OC_X) = 100;
    P(OC_Y) = 200;
    P(OC_FACING) = 1;
    P(OC_LIFE) = 20;
    P(OC_LIVES) = 3;
    P(OC_TIME_LEFT) = 100;
    SoundRecordReset();
  }
};

// --- creation -----------------------------------------------------------------

TEST_F(PlayerTest, StoryCreationReadsTheEntryAndCountsAPlay) {
  // Lives come from livesByOption indexed by this choice, and choice 3 gives the 7 expected below.
  SaveSet(SLOT_LIVES_CHOICE, 3);
  // Entry slots sit 10 apart, so entry 1 reads offset 10 for both its progress and its play count.
  SaveSet(SLOT_ENTRY_PROGRESS + 10, 0x0215);  // entry 1: KNIGHTMARE, map 21
  SaveSet(SLOT_ENTRY_PLAY_COUNT + 10, 4);
  ObjectTable[OC_GEMS][OBJ_FIRST_SLOT] = 55;  // stale values are cleared
  ASSERT_TRUE(PlayerNewStory(1));
  EXPECT_EQ(playerSlot, OBJ_FIRST_SLOT);
  EXPECT_EQ(P(OC_KIND), OBJ_PLAYER);
  EXPECT_EQ(P(OC_LIVES), 7);
  EXPECT_EQ(P(OC_MAX_LIFE), PLAYER_MAX_LIFE);
  EXPECT_EQ(P(OC_ENTRY), 1);
  EXPECT_EQ(P(OC_DIFFICULTY), DIFF_KNIGHTMARE);
  EXPECT_EQ(P(OC_MAP_INDEX), 21);
  EXPECT_EQ(P(OC_MODE), MODE_STORY);
  EXPECT_EQ(P(OC_GEMS), 0);
  // Life stays 0 at creation, and the area start is what fills it.
  EXPECT_EQ(P(OC_LIFE), 0);
  // Only entry 1's play count rises, from 4 to 5. Entry 0's slot is not touched.
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PLAY_COUNT + 10), 5);
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PLAY_COUNT), 0);

  // Checks every option from 0 to 8, resetting the tables each time so that each creation takes
  // the first slot again.
  for (int choice = 0; choice < 9; ++choice) {
    testmaps::ResetTables();
    SaveSet(SLOT_LIVES_CHOICE, choice);
    ASSERT_TRUE(PlayerNewStory(0));
    EXPECT_EQ(P(OC_LIVES), livesByOption[choice]);
  }
  // The top option gives 99, the value the other tests treat as a cap that neither drops nor
  // rises.
  EXPECT_EQ(livesByOption[8], 99);
}

TEST_F(PlayerTest, TimeAttackCreationFromTheSelection) {
  struct Case {
    int selection, difficulty, map, mode;
  };
  // Each selection is paired with the difficulty, map and mode it must yield. The two selections
  // of 100 and above also carry MODE_PLAYBACK.
  const Case cases[] = {
      {153, DIFF_KNIGHTMARE, 53, MODE_TIME_ATTACK | MODE_PLAYBACK},
      {7, DIFF_ETUDE, 7, MODE_TIME_ATTACK},
      {36, DIFF_NOCTURNE, 36, MODE_TIME_ATTACK},
      {100, DIFF_ETUDE, 0, MODE_TIME_ATTACK | MODE_PLAYBACK},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    ASSERT_TRUE(PlayerNewTimeAttack(c.selection));
    EXPECT_EQ(P(OC_KIND), OBJ_PLAYER);
    // In every case here, time attack starts with one life and a life cap of 20.
    EXPECT_EQ(P(OC_LIVES), 1);
    EXPECT_EQ(P(OC_MAX_LIFE), 20);
    EXPECT_EQ(P(OC_DIFFICULTY), c.difficulty) << c.selection;
    EXPECT_EQ(P(OC_MAP_INDEX), c.map) << c.selection;
    EXPECT_EQ(P(OC_MODE), c.mode) << c.selection;
  }
  // No time-attack creation counts a play in the entry 0 slot.
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PLAY_COUNT), 0);
}

TEST_F(PlayerTest, CreationFailsWithAFullTable) {
  // Giving every slot from first to last a non-player kind leaves no room for the player.
  for (int s = OBJ_FIRST_SLOT; s <= OBJ_LAST_SLOT; ++s) ObjectTable[OC_KIND][s] = OBJ_ENEMY + 1;
  EXPECT_FALSE(PlayerNewStory(0));
  // A failed creation leaves playerSlot at -1, and the calls below must cope with that.
  EXPECT_EQ(playerSlot, -1);
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PLAY_COUNT), 0);
  EXPECT_FALSE(PlayerNewTimeAttack(3));
  EXPECT_EQ(playerSlot, -1);
  // Nothing that reads or writes the player touches memory without one.
  EXPECT_EQ(PlayerGet(OC_X), 0);
  // Even a box that covers everything misses when there is no player.
  EXPECT_FALSE(PlayerHurtBoxHits(-1000, -1000, 1000, 1000));
  PlayerDamage(5);
  PlayerApplyItem(ITEM_GEM);
  PlayerPlaceAtMapStart();
  // Retry reports false when there is no player.
  EXPECT_FALSE(PlayerPayRetry());
}

// --- map and area starts --------------------------------------------------------

TEST_F(PlayerTest, MapStartPlacesHerAndRaisesStoryProgressOnly) {
  SaveSet(SLOT_ENTRY_PROGRESS, 0x0103);  // NOCTURNE, map 3
  ASSERT_TRUE(PlayerNewStory(0));
  P(OC_DIFFICULTY) = DIFF_NOCTURNE;
  P(OC_X) = 9;
  P(OC_VX) = 5;
  P(OC_VY) = -3;
  P(OC_FACING) = -1;
  P(OC_AGE) = 77;
  // The stale result, age, speeds and left facing set here are all reset by the map start.
  P(OC_RESULT) = RESULT_CLEARED;
  // What a living player carries from the previous map.
  P(OC_LIFE) = 13;
  P(OC_LIVES) = 4;
  P(OC_TIME_LEFT) = 91;
  P(OC_STATE) = PS_FALL;
  P(OC_STATE_TIMER) = 17;
  P(OC_PREV_INPUT) = 0x10;
  P(OC_WEAPON_TIMER) = 5;
  P(OC_WEAPON_OUT) = 1;
  // Puts her at the map's start point (160, 447), which also becomes the respawn point, and copies
  // the map's camera into her columns.
  PlayerPlaceAtMapStart();
  EXPECT_EQ(P(OC_AGE), 0);
  EXPECT_EQ(P(OC_X), 160);
  EXPECT_EQ(P(OC_Y), 447);
  EXPECT_EQ(P(OC_RESPAWN_X), 160);
  EXPECT_EQ(P(OC_RESPAWN_Y), 447);
  EXPECT_EQ(P(OC_VX), 0);
  EXPECT_EQ(P(OC_VY), 0);
  EXPECT_EQ(P(OC_FACING), 1);
  EXPECT_EQ(P(OC_CAMERA_X), 0);
  EXPECT_EQ(P(OC_CAMERA_Y), 64);
  EXPECT_EQ(P(OC_RESULT), RESULT_RUNNING);
  // The map index follows currentMapIndex (7), and the entry's progress takes it as well: 0x0103
  // becomes 0x0107.
  EXPECT_EQ(P(OC_MAP_INDEX), 7);
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PROGRESS), 0x0107);
  // The carried columns must survive untouched, because a living player keeps them across maps.
  for (auto [column, value] : {std::pair{OC_LIFE, 13}, {OC_LIVES, 4}, {OC_TIME_LEFT, 91},
                               {OC_STATE, PS_FALL}, {OC_STATE_TIMER, 17}, {OC_PREV_INPUT, 0x10},
                               {OC_WEAPON_TIMER, 5}, {OC_WEAPON_OUT, 1}}) {
    EXPECT_EQ(P(column), value) << "column " << column;
  }

  // Progress only grows.
  currentMapIndex = 2;
  // Map 2 is below the stored 7, so the slot keeps 0x0107.
  PlayerPlaceAtMapStart();
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PROGRESS), 0x0107);

  // Time attack and playback never touch the entry.
  testmaps::ResetTables();
  SaveSet(SLOT_ENTRY_PROGRESS, 0);
  currentMapIndex = 53;
  // Selection 153 is a time-attack playback. Neither the map start nor the area start writes
  // progress, even though map 53 is above the stored 0.
  ASSERT_TRUE(PlayerNewTimeAttack(153));
  PlayerPlaceAtMapStart();
  PlayerStartArea();
  EXPECT_EQ(P(OC_MAP_INDEX), 53);
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PROGRESS), 0);
}

TEST_F(PlayerTest, StoryMapStartNeverCarriesADeath) {
  // An exit reached in the frame of a time-up death.
  ASSERT_TRUE(PlayerNewStory(0));
  P(OC_STATE) = PS_DEAD;
  P(OC_STATE_TIMER) = 0;
  P(OC_LIFE) = 0;
  P(OC_TIME_LEFT) = 0;
  P(OC_LIVES) = 3;
  // With PS_DEAD and zero life, the map start revives her: she stands, with full life and the
  // starting clock, and her lives are unchanged.
  PlayerPlaceAtMapStart();
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  EXPECT_EQ(P(OC_STATE_TIMER), 0);
  EXPECT_EQ(P(OC_LIFE), PLAYER_MAX_LIFE);
  EXPECT_EQ(P(OC_TIME_LEFT), TIME_LIMIT_START);
  EXPECT_EQ(P(OC_LIVES), 3);

  // A time-up death keeps its life; only the clock is restored.
  P(OC_STATE) = PS_DEAD;
  P(OC_STATE_TIMER) = 4;
  P(OC_LIFE) = 12;
  P(OC_TIME_LEFT) = 0;
  // Life 12 is above zero, so it is kept. Only the zero clock is refilled.
  PlayerPlaceAtMapStart();
  EXPECT_EQ(P(OC_STATE), PS_STAND);
  EXPECT_EQ(P(OC_LIFE), 12);
  EXPECT_EQ(P(OC_TIME_LEFT), TIME_LIMIT_START);
}

TEST_F(PlayerTest, AreaStartRefillsAndClearsTheAreaCounters) {
  // Entry 2's progress, at offset 20, starts at map 5.
  SaveSet(SLOT_ENTRY_PROGRESS + 20, 0x0105);
  ASSERT_TRUE(PlayerNewStory(2));
  P(OC_VX) = 4;
  P(OC_VY) = 7;
  P(OC_AGE) = 99;
  P(OC_LIFE) = 3;
  P(OC_TIME_LEFT) = 12;
  P(OC_GEMS) = 40;
  P(OC_GEMS_AREA) = 8;
  P(OC_DIAMONDS_AREA) = 2;
  P(OC_HEARTS_AREA) = 1;
  P(OC_MISSES_AREA) = 3;
  P(OC_MISSES_TOTAL) = 5;
  P(OC_AREA_FRAMES) = 600;
  currentMapIndex = 28;
  // The current map 28 is written to the player and, because it is above 5, also to entry 2's
  // progress as 0x011C.
  PlayerStartArea();
  EXPECT_EQ(P(OC_VX), 0);
  EXPECT_EQ(P(OC_VY), 0);
  EXPECT_EQ(P(OC_AGE), 0);
  // Life refills from 3 to 20 and the clock from 12 to 180.
  EXPECT_EQ(P(OC_LIFE), 20);
  EXPECT_EQ(P(OC_TIME_LEFT), 180);
  EXPECT_EQ(P(OC_MAP_INDEX), 28);
  EXPECT_EQ(SaveGet(SLOT_ENTRY_PROGRESS + 20), 0x011C);
  EXPECT_EQ(P(OC_GEMS_AREA), 0);
  EXPECT_EQ(P(OC_DIAMONDS_AREA), 0);
  EXPECT_EQ(P(OC_HEARTS_AREA), 0);
  EXPECT_EQ(P(OC_MISSES_AREA), 0);
  EXPECT_EQ(P(OC_AREA_FRAMES), 0);
  // The start tick is the kit's millisecond clock as read by KitMillis(0), and it must also be
  // positive.
  EXPECT_EQ(P(OC_START_TICK), KitMillis(0));
  EXPECT_GT(P(OC_START_TICK), 0);
  // Run-wide totals, gems and total misses, survive the area start.
  EXPECT_EQ(P(OC_GEMS), 40);
  EXPECT_EQ(P(OC_MISSES_TOTAL), 5);
}

TEST_F(PlayerTest, KnightmareClearSetsTheMapsBitOutsideTimeAttack) {
  struct Case {
    int map;
    uint32_t bit;
  };
  // A map below 30 (the runner can pair one with KNIGHTMARE) shifts by the
  // non-negative residue.
  const Case cases[] = {{45, 1u << 15}, {40, 1u << 10}, {59, 1u << 29}, {5, 1u << 7}, {30, 1u}};
  for (const Case& c : cases) {
    testmaps::ResetTables();
    // Bit 0 is preset so that each case shows the new bit is ORed in rather than stored over the
    // old value.
    SaveSet(SLOT_CLEARED_BITS, 0x1);
    ASSERT_TRUE(PlayerNewStory(0));
    P(OC_MAP_INDEX) = c.map;
    PlayerSetKnightmareCleared();
    EXPECT_EQ(static_cast<uint32_t>(SaveGet(SLOT_CLEARED_BITS)), 0x1u | c.bit) << c.map;
  }
  testmaps::ResetTables();
  SaveSet(SLOT_CLEARED_BITS, 0);
  // In time attack (selection 45), the cleared bits stay 0.
  ASSERT_TRUE(PlayerNewTimeAttack(45));
  PlayerSetKnightmareCleared();
  EXPECT_EQ(SaveGet(SLOT_CLEARED_BITS), 0);
}

// --- misses and retries -----------------------------------------------------------

TEST_F(PlayerTest, RetryCostsALifeAndAMissUnlessItCannotBePaid) {
  struct Case {
    const char* what;
    int lives, state;
    bool paid;
    int livesAfter;
  };
  // A retry is paid only with at least two lives and a state other than PS_DEAD. At 99 lives it is
  // paid without spending one.
  const Case cases[] = {
      {"two lives", 2, PS_STAND, true, 1},
      {"99 lives never drop", 99, PS_WALK, true, 99},
      {"the last life", 1, PS_STAND, false, 1},
      {"no life", 0, PS_STAND, false, 0},
      {"dead, with lives to pay", 5, PS_DEAD, false, 5},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    // The saved total starts at 10, so a paid retry shows as 11.
    SaveSet(SLOT_TOTAL_MISSES, 10);
    ASSERT_TRUE(PlayerNewStory(0));
    P(OC_LIVES) = c.lives;
    P(OC_STATE) = c.state;
    P(OC_LIFE) = 4;
    // A zero clock and x 321 let the test show that a retry refills only life and leaves the clock
    // and position alone.
    P(OC_TIME_LEFT) = 0;
    P(OC_X) = 321;
    EXPECT_EQ(PlayerPayRetry(), c.paid) << c.what;
    EXPECT_EQ(P(OC_LIVES), c.livesAfter) << c.what;
    // A paid retry refills life to 20 and counts one miss in the run, in the area and in the saved
    // total. A refused retry changes none of these.
    EXPECT_EQ(P(OC_LIFE), c.paid ? 20 : 4) << c.what;
    EXPECT_EQ(P(OC_MISSES_TOTAL), c.paid ? 1 : 0) << c.what;
    EXPECT_EQ(P(OC_MISSES_AREA), c.paid ? 1 : 0) << c.what;
    EXPECT_EQ(SaveGet(SLOT_TOTAL_MISSES), c.paid ? 11 : 10) << c.what;
    EXPECT_EQ(P(OC_STATE), c.state) << c.what;
    EXPECT_EQ(P(OC_TIME_LEFT), 0) << c.what;
    EXPECT_EQ(P(OC_X), 321) << c.what;
  }
}

TEST_F(PlayerTest, MissesCountInEveryModeAndAccessorsWrite) {
  ASSERT_TRUE(PlayerNewTimeAttack(112));  // a watched replay counts too
  // Each miss adds one to both counters and to the saved total, even during a playback time
  // attack.
  PlayerCountMiss();
  PlayerCountMiss();
  EXPECT_EQ(P(OC_MISSES_TOTAL), 2);
  EXPECT_EQ(P(OC_MISSES_AREA), 2);
  EXPECT_EQ(SaveGet(SLOT_TOTAL_MISSES), 2);
  // The event result is stored as given and read back through PlayerGet.
  PlayerSetResult(RESULT_EVENT + EVENT_BOSS_INTRO);
  EXPECT_EQ(PlayerGet(OC_RESULT), 0x8004);
  PlayerSetCameraX(448);
  EXPECT_EQ(PlayerGet(OC_CAMERA_X), 448);
  // Columns outside the table, here 64 and -1, read as 0.
  EXPECT_EQ(PlayerGet(64), 0);
  EXPECT_EQ(PlayerGet(-1), 0);
}

// --- hurt and weapon boxes -----------------------------------------------------------

TEST_F(PlayerTest, HurtBoxEdgesAreStrict) {
  // The box comes from x 100 and y 200: from x - 16 to x + 16, and from 72 above the feet down to
  // the feet.
  StandingStoryPlayer();
  // Standing: the box spans x 84..116, y 128..200.
  struct Case {
    int x1, y1, x2, y2;
    bool hits;
  };
  // Each pair shows that the overlap test is strict: a query box that only touches an edge misses,
  // and one that crosses it by a pixel hits.
  const Case cases[] = {
      {116, 150, 130, 160, false},  // starts at the right edge
      {115, 150, 130, 160, true},
      {60, 150, 84, 160, false},  // ends at the left edge
      {60, 150, 85, 160, true},
      {90, 100, 95, 128, false},  // ends at the top edge
      {90, 100, 95, 129, true},
      {90, 200, 95, 260, false},  // starts at the bottom edge
      {90, 199, 95, 260, true},
      {0, 0, 1000, 1000, true},  // around it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerHurtBoxHits(c.x1, c.y1, c.x2, c.y2), c.hits)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  // The held crouch frame: 44 wide from x - 16, 60 high.
  P(OC_STATE) = PS_CROUCH;
  // With the crouch timer held at 30, the box is x 84..128 and y 140..200. So x1 127 hits and 128
  // misses, and y2 141 hits while 140 misses.
  P(OC_STATE_TIMER) = 30;
  EXPECT_TRUE(PlayerHurtBoxHits(127, 141, 200, 150));
  EXPECT_FALSE(PlayerHurtBoxHits(128, 141, 200, 150));
  EXPECT_FALSE(PlayerHurtBoxHits(90, 100, 95, 140));
  EXPECT_TRUE(PlayerHurtBoxHits(90, 100, 95, 141));
  // The same box facing left: it does not mirror.
  P(OC_FACING) = -1;
  EXPECT_TRUE(PlayerHurtBoxHits(127, 141, 200, 150));
}

TEST_F(PlayerTest, NoHurtBoxWhileHurtOrDead) {
  StandingStoryPlayer();
  const int whole[4] = {0, 0, 1000, 1000};
  // The query box covers the whole area, so only state and life decide the answer.
  auto hits = [&] { return PlayerHurtBoxHits(whole[0], whole[1], whole[2], whole[3]); };
  EXPECT_TRUE(hits());
  P(OC_STATE) = PS_HURT;
  // PS_HURT removes the hurt box.
  EXPECT_FALSE(hits());
  P(OC_STATE) = PS_STAND;
  P(OC_LIFE) = 0;
  // Zero life removes the box as well, even while standing.
  EXPECT_FALSE(hits());
  // Dead with life left (a time-up death): still never touched again.
  P(OC_LIFE) = 20;
  P(OC_STATE) = PS_DEAD;
  EXPECT_FALSE(hits());
  // PlayerTouchesSquare follows the same rule: the square at (100, 180) is missed while she is
  // dead and touched once she stands.
  EXPECT_FALSE(PlayerTouchesSquare(100, 180, 50));
  P(OC_STATE) = PS_STAND;
  EXPECT_TRUE(PlayerTouchesSquare(100, 180, 50));
}

TEST_F(PlayerTest, WeaponHeadIsA24PixelSquareWhileTheTimerIsOneToThirty) {
  StandingStoryPlayer();
  // The head sits at her position plus these offsets: (100 + 60, 200 - 40) gives (160, 160).
  P(OC_WEAPON_X) = 60;
  P(OC_WEAPON_Y) = -40;
  // The head at (160, 160): box 148..172 x 148..172.
  struct Case {
    int timer, x1, y1, x2, y2;
    bool hits;
  };
  // The timer cases bracket the range 1..30. The other cases put a query box on each edge of
  // 148..172, under the same strict rule as the hurt box.
  const Case cases[] = {
      {0, 150, 150, 170, 170, false},   {1, 150, 150, 170, 170, true},
      {30, 150, 150, 170, 170, true},   {31, 150, 150, 170, 170, false},
      {10, 172, 150, 190, 170, false},  {10, 171, 150, 190, 170, true},
      {10, 100, 150, 148, 170, false},  {10, 100, 150, 149, 170, true},
      {10, 150, 100, 170, 148, false},  {10, 150, 172, 170, 190, false},
  };
  for (const Case& c : cases) {
    P(OC_WEAPON_TIMER) = c.timer;
    EXPECT_EQ(PlayerWeaponHits(c.x1, c.y1, c.x2, c.y2), c.hits) << c.timer << " " << c.x1 << "," << c.y1;
  }
  // The chain hurts whatever her state or life.
  P(OC_WEAPON_TIMER) = 20;
  P(OC_STATE) = PS_DEAD;
  P(OC_LIFE) = 0;
  EXPECT_TRUE(PlayerWeaponHits(150, 150, 170, 170));
  P(OC_WEAPON_OUT) = 1;
  // Cancelling zeroes both the timer and the out flag.
  PlayerCancelWeapon();
  EXPECT_EQ(P(OC_WEAPON_TIMER), 0);
  EXPECT_EQ(P(OC_WEAPON_OUT), 0);
}

// --- items ---------------------------------------------------------------------------

TEST_F(PlayerTest, GemsCountTowardALife) {
  StandingStoryPlayer();
  SaveSet(SLOT_TOTAL_GEMS, 500);
  P(OC_GEMS) = 5;
  // One gem adds to the run, to the area and to the saved total, and plays only effect 9.
  PlayerApplyItem(ITEM_GEM);
  EXPECT_EQ(P(OC_GEMS), 6);
  EXPECT_EQ(P(OC_GEMS_AREA), 1);
  EXPECT_EQ(SaveGet(SLOT_TOTAL_GEMS), 501);
  EXPECT_EQ(Sounds(), (std::vector{Fx(9)}));

  struct Case {
    int lives, livesAfter;
  };
  // With 99 gems, the next one wraps the count to 0 and grants a life, held at 99. Voice 9 plays
  // even when lives are already 99.
  for (const Case c : {Case{3, 4}, Case{98, 99}, Case{99, 99}}) {
    P(OC_GEMS) = 99;
    P(OC_LIVES) = c.lives;
    SoundRecordReset();
    PlayerApplyItem(ITEM_GEM);
    EXPECT_EQ(P(OC_GEMS), 0);
    EXPECT_EQ(P(OC_LIVES), c.livesAfter);
    EXPECT_EQ(Sounds(), (std::vector{Fx(9), Vo(9)}));
  }

  // Watching a replay, the gems count for the area but not in the record.
  P(OC_MODE) = MODE_TIME_ATTACK | MODE_PLAYBACK;
  const int total = SaveGet(SLOT_TOTAL_GEMS);
  PlayerApplyItem(ITEM_GEM);
  EXPECT_EQ(SaveGet(SLOT_TOTAL_GEMS), total);
  // The area count reaches 5 because this player collected four gems earlier: one at first, then
  // three in the loop.
  EXPECT_EQ(P(OC_GEMS_AREA), 5);
  // No gem case here makes a popup.
  EXPECT_EQ(CountEffects(FX_POPUP), 0);
}

TEST_F(PlayerTest, HeartHealsTenOrTwentyAndAlwaysShowsLifeUp) {
  struct Case {
    int difficulty, life, lifeAfter;
  };
  // Hearts heal 10 on ETUDE and NOCTURNE and 20 on KNIGHTMARE, capped at 20. So 14 + 10 gives 20,
  // not 24.
  const Case cases[] = {{DIFF_ETUDE, 5, 15},      {DIFF_NOCTURNE, 5, 15}, {DIFF_KNIGHTMARE, 5, 20},
                        {DIFF_NOCTURNE, 20, 20}, {DIFF_ETUDE, 14, 20},   {DIFF_KNIGHTMARE, 0, 20}};
  for (const Case& c : cases) {
    testmaps::ResetTables();
    StandingStoryPlayer(c.difficulty);
    P(OC_LIFE) = c.life;
    PlayerApplyItem(ITEM_HEART);
    EXPECT_EQ(P(OC_LIFE), c.lifeAfter) << c.difficulty << " " << c.life;
    EXPECT_EQ(P(OC_HEARTS_AREA), 1);
    // Voice 18 plays even at full life, and one popup with parameter 0 appears at her position.
    EXPECT_EQ(Sounds(), (std::vector{Fx(9), Vo(18)}));
    ASSERT_EQ(CountEffects(FX_POPUP), 1);
    EXPECT_EQ(EffectPool[EC_X][FX_FIRST_SLOT], 100);
    EXPECT_EQ(EffectPool[EC_Y][FX_FIRST_SLOT], 200);
    EXPECT_EQ(EffectPool[EC_PARAM][FX_FIRST_SLOT], 0);
  }
}

TEST_F(PlayerTest, DiamondGivesALifeInStoryOnly) {
  struct Case {
    const char* what;
    int mode, lives, livesAfter;
    std::vector<std::pair<int, int>> sounds;
    int popups;
  };
  // A diamond adds a life and a popup with parameter 1 only in story mode below 99 lives. At 99
  // the voice changes from 9 to 8 and no popup shows, and time attack keeps its single life.
  const Case cases[] = {
      {"story", MODE_STORY, 3, 4, {Fx(9), Vo(9)}, 1},
      {"time attack", MODE_TIME_ATTACK, 1, 1, {Fx(9), Vo(9)}, 0},
      {"99 lives", MODE_STORY, 99, 99, {Fx(9), Vo(8)}, 0},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    StandingStoryPlayer();
    P(OC_MODE) = c.mode;
    P(OC_LIVES) = c.lives;
    PlayerApplyItem(ITEM_DIAMOND);
    EXPECT_EQ(P(OC_LIVES), c.livesAfter) << c.what;
    EXPECT_EQ(P(OC_DIAMONDS_AREA), 1) << c.what;
    EXPECT_EQ(Sounds(), c.sounds) << c.what;
    EXPECT_EQ(CountEffects(FX_POPUP), c.popups) << c.what;
    if (c.popups) {
      EXPECT_EQ(EffectPool[EC_PARAM][FX_FIRST_SLOT], 1);
    }
  }
}

TEST_F(PlayerTest, ClockAddsUpToThirtySecondsBelowTheCap) {
  StandingStoryPlayer();
  // The clock adds 30 seconds, capped at 300: 290 gives 300, 300 stays 300, and 0 gives 30.
  for (auto [before, after] : {std::pair{290, 300}, {100, 130}, {300, 300}, {0, 30}}) {
    // Clearing effects each round keeps the popup in the first slot, where parameter 2 is checked.
    FxClearAll();
    SoundRecordReset();
    P(OC_TIME_LEFT) = before;
    PlayerApplyItem(ITEM_CLOCK);
    EXPECT_EQ(P(OC_TIME_LEFT), after) << before;
    EXPECT_EQ(Sounds(), (std::vector{Fx(9), Vo(8)}));
    EXPECT_EQ(EffectPool[EC_PARAM][FX_FIRST_SLOT], 2);
  }
}

TEST_F(PlayerTest, GoalEndsTheMapWithOneDraw) {
  for (int mode : {MODE_TIME_ATTACK, MODE_STORY}) {
    testmaps::ResetTables();
    StandingStoryPlayer();
    P(OC_MODE) = mode;
    P(OC_RESULT) = RESULT_RUNNING;
    // Seeding, drawing once and then seeding again lets the test predict the voice the goal picks:
    // 36 plus KitRandom(1).
    KitSeedRandom(37564);
    const int voice = 36 + KitRandom(1);
    KitSeedRandom(37564);
    PlayerApplyItem(ITEM_GOAL);
    // Time attack stores RESULT_CLEARED, while story stores the other result value expected here.
    EXPECT_EQ(P(OC_RESULT), mode == MODE_TIME_ATTACK ? RESULT_CLEARED : 0x8009);
    EXPECT_EQ(P(OC_GOAL_TICK), KitMillis(0));
    EXPECT_EQ(Sounds(), (std::vector{Fx(22), Vo(voice)}));
    EXPECT_EQ(CountEffects(FX_POPUP), 0);
  }
  // The goal makes exactly one random draw, and a heart makes none.
  EXPECT_EQ(DrawsMadeBy([] { PlayerApplyItem(ITEM_GOAL); }), 1);
  EXPECT_EQ(DrawsMadeBy([] { PlayerApplyItem(ITEM_HEART); }), 0);
}

TEST_F(PlayerTest, PoisonRankBonusAndUnknownTypes) {
  StandingStoryPlayer();
  // Poison drops life to 0 and shows a popup with parameter 4.
  PlayerApplyItem(ITEM_POISON);
  EXPECT_EQ(P(OC_LIFE), 0);
  EXPECT_EQ(Sounds(), (std::vector{Fx(9)}));
  EXPECT_EQ(EffectPool[EC_PARAM][FX_FIRST_SLOT], 4);

  // The rank bonus adds a life up to 99. Its voice plays only when a life was actually added.
  for (auto [lives, after] : {std::pair{98, 99}, {99, 99}}) {
    SoundRecordReset();
    P(OC_LIVES) = lives;
    PlayerApplyItem(ITEM_RANK_BONUS);
    EXPECT_EQ(P(OC_LIVES), after);
    EXPECT_EQ(Sounds(), lives < 99 ? (std::vector{Fx(9), Vo(9)}) : (std::vector{Fx(9)}));
  }

  // A snapshot of every column shows that the unknown types below change nothing, play nothing and
  // show nothing. These include ITEM_NONE, negative numbers and out-of-range numbers.
  int32_t before[OBJ_COLUMNS];
  for (int c = 0; c < OBJ_COLUMNS; ++c) before[c] = P(c);
  FxClearAll();
  SoundRecordReset();
  for (int type : {ITEM_NONE, 7, -1, 98, 100}) PlayerApplyItem(type);
  for (int c = 0; c < OBJ_COLUMNS; ++c) EXPECT_EQ(P(c), before[c]) << c;
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(CountEffects(FX_POPUP), 0);
}

// --- damage --------------------------------------------------------------------------

TEST_F(PlayerTest, DamageIsHalvedOnEtudeBelowTwenty) {
  struct Case {
    int difficulty, amount, taken;
  };
  // ETUDE halves amounts below 20, rounding down but never below 1 for a non-zero amount. So 3
  // gives 1, 5 gives 2 and 19 gives 9, while 20 stays 20 and 0 stays 0.
  const Case cases[] = {
      {DIFF_ETUDE, 1, 1},      {DIFF_ETUDE, 2, 1},      {DIFF_ETUDE, 3, 1},
      {DIFF_ETUDE, 5, 2},      {DIFF_ETUDE, 19, 9},     {DIFF_ETUDE, 20, 20},
      {DIFF_ETUDE, 0, 0},      {DIFF_NOCTURNE, 1, 1},   {DIFF_NOCTURNE, 3, 3},
      {DIFF_NOCTURNE, 19, 19}, {DIFF_KNIGHTMARE, 5, 5}, {DIFF_KNIGHTMARE, 0, 0},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    StandingStoryPlayer(c.difficulty);
    P(OC_LIFE) = 20;
    PlayerDamage(c.amount);
    EXPECT_EQ(P(OC_LIFE), 20 - c.taken) << c.difficulty << " " << c.amount;
  }
}

TEST_F(PlayerTest, AHitKnocksBackCancelsTheChainAndSpeaks) {
  struct Case {
    const char* what;
    int difficulty, facing, life, amount;
    int voice, vx, vy;
  };
  // The knock-back pushes against her facing. The light ETUDE hit gives (2, -6), and the other
  // cases give a push of 6 at vy -4. The voice is 4, 5 or 6 depending on the case.
  const Case cases[] = {
      {"knock-back only", DIFF_NOCTURNE, 1, 20, 0, 4, -6, -4},
      {"a light hit on ETUDE", DIFF_ETUDE, -1, 20, 4, 4, 2, -6},
      {"a heavy hit", DIFF_KNIGHTMARE, -1, 20, 5, 5, 6, -4},
      {"low life", DIFF_NOCTURNE, 1, 8, 4, 6, -6, -4},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    StandingStoryPlayer(c.difficulty);
    P(OC_FACING) = c.facing;
    P(OC_LIFE) = c.life;
    P(OC_STATE) = PS_WALK;
    P(OC_STATE_TIMER) = 23;
    P(OC_WEAPON_TIMER) = 9;
    P(OC_WEAPON_OUT) = 1;
    PlayerDamage(c.amount);
    EXPECT_EQ(P(OC_STATE), PS_HURT) << c.what;
    // The state timer keeps its 23 rather than being reset.
    EXPECT_EQ(P(OC_STATE_TIMER), 23) << c.what;
    EXPECT_EQ(P(OC_VX), c.vx) << c.what;
    EXPECT_EQ(P(OC_VY), c.vy) << c.what;
    EXPECT_EQ(P(OC_WEAPON_TIMER), 0) << c.what;
    EXPECT_EQ(P(OC_WEAPON_OUT), 0) << c.what;
    EXPECT_EQ(Sounds(), (std::vector{Fx(8), Vo(c.voice)})) << c.what;
    EXPECT_EQ(CountEffects(FX_SPARK), 16) << c.what;
    // Sparks start at y 168, which is 32 above the feet at 200.
    EXPECT_EQ(EffectPool[EC_Y][FX_FIRST_SLOT], 168) << c.what;
  }
  // A hit draws sixteen sparks, each taking four random draws.
  EXPECT_EQ(DrawsMadeBy([] { PlayerDamage(0); }), 16 * 4);
}

TEST_F(PlayerTest, ALethalHitOnlySparksSoundsAndCancels) {
  StandingStoryPlayer();
  P(OC_LIFE) = 3;
  P(OC_VX) = 2;
  P(OC_STATE) = PS_JUMP;
  P(OC_WEAPON_TIMER) = 9;
  P(OC_WEAPON_OUT) = 1;
  // Life 3 minus 20 goes to -17 with no clamp.
  PlayerDamage(20);
  EXPECT_EQ(P(OC_LIFE), -17);
  EXPECT_EQ(P(OC_STATE), PS_JUMP);
  EXPECT_EQ(P(OC_VX), 2);
  EXPECT_EQ(P(OC_VY), 0);
  EXPECT_EQ(P(OC_WEAPON_TIMER), 0);
  // A lethal hit leaves state and speed alone, but it still cancels the chain and makes the spark
  // burst, with the effect sound and no voice.
  EXPECT_EQ(Sounds(), (std::vector{Fx(8)}));
  EXPECT_EQ(CountEffects(FX_SPARK), 16);
}

TEST_F(PlayerTest, LightDamageSoundsEveryFourthFrameAndKeepsTheChain) {
  StandingStoryPlayer();
  P(OC_STATE) = PS_WALK;
  P(OC_WEAPON_TIMER) = 9;
  P(OC_WEAPON_OUT) = 1;
  for (int age = 0; age < 8; ++age) {
    SoundRecordReset();
    P(OC_AGE) = age;
    // Damage of 1 on NOCTURNE takes a full point on each of the eight frames, bringing life from
    // 20 to 12. A sound plays only when age is a multiple of 4.
    PlayerDamage(1);
    EXPECT_EQ(Sounds().size(), age % 4 == 0 ? 1u : 0u) << age;
  }
  EXPECT_EQ(P(OC_LIFE), 12);
  EXPECT_EQ(P(OC_STATE), PS_WALK);
  EXPECT_EQ(P(OC_VX), 0);
  EXPECT_EQ(P(OC_WEAPON_TIMER), 9);
  EXPECT_EQ(P(OC_WEAPON_OUT), 1);
  EXPECT_EQ(CountEffects(FX_SPARK), 16);
  // Each light hit adds two sparks of four draws each, which is how eight frames yield the 16
  // sparks counted above.
  EXPECT_EQ(DrawsMadeBy([] { PlayerDamage(1); }), 2 * 4);
}

}  // namespace
