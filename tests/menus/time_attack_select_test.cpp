// The time-attack map select: its unlock table, the grid cursor and its
// wrap, the play/watch choice with and without a stored replay, the leave
// tail, the remembered cursor, the replay buffer it leaves, and its picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/menus.h"
#include "platform/kit.h"
#include "shell/replay.h"
#include "shell/save.h"
#include "support/menu_fixture.h"

namespace {

constexpr int kLeaveTail = 31;  // frames after the frame that starts leaving

class TimeAttackSelectTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    timeAttackCursorDifficulty = 0;
    timeAttackCursorMap = 0;
    std::filesystem::create_directory("replay");
  }

  // A stored replay of the map: n frames of input, as the game writes them.
  static void WriteReplay(int map, int lapMs, int frames) {
    std::vector<int32_t> words = {map, lapMs, 0};
    for (int k = 1; k < frames; ++k) words.push_back(k * 7 + map);
    words.push_back(REPLAY_END_TAG);
    words.push_back(0);
    words.push_back(0);
    char name[32];
    std::snprintf(name, sizeof name, "replay/tolrpy%02d.rpy", map);
    Bytes bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    WriteFile(name, bytes);
  }

  int Run(const KeyScript& keys) {
    Keys(keys);
    return MenuTimeAttackSelect();
  }
};

TEST_F(TimeAttackSelectTest, UnlockTable) {
  struct Case {
    int32_t cleared;
    int d, r;
    bool unlocked;
  };
  const Case cases[] = {
      {0, 0, 0, false},
      {1 << 0, 0, 0, true},        {1 << 0, 0, 3, true},   {1 << 0, 0, 4, false},
      {1 << 1, 0, 7, true},        {1 << 3, 0, 15, true},  {1 << 4, 0, 16, true},
      {1 << 4, 1, 16, false},      {1 << 5, 1, 0, true},   {1 << 5, 0, 0, false},
      {1 << 9, 1, 16, true},       {1 << 9, 1, 17, true},  {1 << 8, 1, 15, true},
      {1 << 10, 2, 0, true},       {1 << 10, 2, 1, false}, {1 << 25, 2, 15, true},
      {1 << 26, 2, 16, true},      {1 << 26, 2, 17, false},  // KNIGHTMARE area 5: either map
      {1 << 27, 2, 16, true},      {1 << 27, 2, 17, true},
      {1023, 2, 0, false},         {-1, 2, 17, true},      {-1, 0, 16, true},
      {-1, 3, 0, false},           {-1, 0, -1, false},     {-1, 2, 18, false},
  };
  for (const Case& c : cases) {
    saveRecord[SLOT_CLEARED_BITS] = c.cleared;
    EXPECT_EQ(TimeAttackUnlocked(c.d, c.r), c.unlocked) << std::hex << c.cleared << std::dec << " " << c.d << " " << c.r;
  }
}

struct GridCase {
  const char* what;
  bool knightmare;
  int startD, startR;
  KeyScript keys;  // ends with a tap of attack: the select is left with -1
  int d, r;        // the cursor afterwards
};

TEST_F(TimeAttackSelectTest, GridCursorWrapsByColumnAndRow) {
  const GridCase cases[] = {
      {"down", false, 0, 0, KeyScript().Tap(KEY_DOWN).Tap(KEY_DOWN), 0, 2},
      {"up from the first row wraps to ETUDE's last", false, 0, 0, KeyScript().Tap(KEY_UP), 0, 16},
      {"down from ETUDE's last row wraps to the first", false, 0, 16, KeyScript().Tap(KEY_DOWN), 0, 0},
      {"NOCTURNE has 18 rows", false, 1, 0, KeyScript().Tap(KEY_UP), 1, 17},
      {"row 17 of NOCTURNE wraps to 0 in ETUDE", false, 1, 17, KeyScript().Tap(KEY_LEFT), 0, 0},
      {"row 16 stays row 16", false, 1, 16, KeyScript().Tap(KEY_LEFT), 0, 16},
      {"right from NOCTURNE goes to ETUDE", false, 1, 5, KeyScript().Tap(KEY_RIGHT), 0, 5},
      {"with KNIGHTMARE it goes on to it", true, 1, 5, KeyScript().Tap(KEY_RIGHT), 2, 5},
      {"left from ETUDE goes to the last column", true, 0, 3, KeyScript().Tap(KEY_LEFT), 2, 3},
      {"left from ETUDE without KNIGHTMARE", false, 0, 3, KeyScript().Tap(KEY_LEFT), 1, 3},
      {"all four at once", false, 0, 4, KeyScript().Tap(KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT), 0, 4},
      {"a held key blocks the next press", false, 0, 0, KeyScript().Hold(KEY_DOWN, 3).Hold(KEY_DOWN | KEY_RIGHT, 2).Idle(), 0, 1},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    saveRecord[SLOT_CLEARED_BITS] = c.knightmare ? 1023 : 0;
    timeAttackCursorDifficulty = c.startD;
    timeAttackCursorMap = c.startR;
    KeyScript keys = c.keys;
    EXPECT_EQ(Run(keys.Tap(KEY_X)), -1);
    EXPECT_EQ(timeAttackCursorDifficulty, c.d);
    EXPECT_EQ(timeAttackCursorMap, c.r);
  }
}

struct ChoiceCase {
  const char* what;
  bool unlocked;
  bool replay;
  KeyScript keys;
  int result;
  int leaveFrame;  // the frame that starts leaving
  std::vector<int> sounds;
};

TEST_F(TimeAttackSelectTest, PlayOrWatch) {
  // The highlighted map: NOCTURNE row 5, map 25.
  const ChoiceCase cases[] = {
      {"play", true, true, KeyScript().Tap(KEY_Z).Tap(KEY_Z), 25, 2, {SE_CONFIRM, SE_CONFIRM}},
      {"watch", true, true, KeyScript().Tap(KEY_Z).Tap(KEY_RIGHT).Tap(KEY_Z), 125, 4,
       {SE_CONFIRM, SE_CURSOR, SE_CONFIRM}},
      {"watch, then back to play", true, true, KeyScript().Tap(KEY_Z).Tap(KEY_RIGHT).Tap(KEY_LEFT).Tap(KEY_Z), 25, 6,
       {SE_CONFIRM, SE_CURSOR, SE_CURSOR, SE_CONFIRM}},
      {"no replay: watch falls back to play", true, false, KeyScript().Tap(KEY_Z).Tap(KEY_RIGHT).Tap(KEY_Z), 25, 4,
       {SE_CONFIRM, SE_CURSOR, SE_CONFIRM}},
      {"locked with a replay: only watch", false, true, KeyScript().Tap(KEY_Z).Tap(KEY_LEFT).Tap(KEY_Z), 125, 4,
       {SE_CONFIRM, SE_CURSOR, SE_CONFIRM}},
      {"locked without a replay: the choice closes on its own", false, false,
       KeyScript().Tap(KEY_Z).Idle().Tap(KEY_X), -1, 3, {SE_CONFIRM, SE_CONFIRM}},
      {"attack closes the choice; a second leaves", true, true, KeyScript().Tap(KEY_Z).Tap(KEY_X).Tap(KEY_X), -1, 4,
       {SE_CONFIRM, SE_CONFIRM, SE_CONFIRM}},
      {"jump and attack at once in the grid", true, true, KeyScript().Tap(KEY_Z | KEY_X), -1, 0,
       {SE_CONFIRM, SE_CONFIRM}},
      // In the choice, jump leaves with it and attack closes it: the choice stands.
      {"jump and attack at once in the choice", true, true, KeyScript().Tap(KEY_Z).Tap(KEY_Z | KEY_X), 25, 2,
       {SE_CONFIRM, SE_CONFIRM, SE_CONFIRM}},
      {"held on entry: acts on the first frame", true, false, KeyScript().Hold(KEY_Z, 3).Idle().Tap(KEY_Z), 25, 4,
       {SE_CONFIRM, SE_CONFIRM}},
  };
  LoadMenuSounds();
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    timeAttackCursorDifficulty = 1;
    timeAttackCursorMap = 5;
    saveRecord[SLOT_CLEARED_BITS] = c.unlocked ? 1 << 6 : 1 << 5;
    std::filesystem::remove("replay/tolrpy25.rpy");
    if (c.replay) WriteReplay(25, 43210, 50);
    Played();
    KeyScript keys = c.keys;
    // Keys during the tail do nothing.
    EXPECT_EQ(Run(keys.Tap(KEY_DOWN).Tap(KEY_LEFT).Tap(KEY_Z)), c.result);
    EXPECT_EQ(FramesRun(), c.leaveFrame + 1 + kLeaveTail);
    EXPECT_EQ(Played(), c.sounds);
    EXPECT_EQ(timeAttackCursorMap, 5);
  }
}

TEST_F(TimeAttackSelectTest, TheBufferHoldsTheHighlightedMapsReplay) {
  saveRecord[SLOT_CLEARED_BITS] = 1023 | 1 << 11;  // KNIGHTMARE offered, its map 41 cleared
  WriteReplay(40, 11111, 30);
  WriteReplay(41, 22222, 60);
  timeAttackCursorDifficulty = 2;
  timeAttackCursorMap = 0;
  // Down to map 41 and up again: watch map 40.
  EXPECT_EQ(Run(KeyScript().Tap(KEY_DOWN).Tap(KEY_UP).Tap(KEY_Z).Tap(KEY_RIGHT).Tap(KEY_Z)), 140);
  EXPECT_EQ(ReplayBuffer.words[0], 40);
  EXPECT_EQ(ReplayBuffer.words[1], 11111);
  EXPECT_EQ(ReplayBuffer.words[3], 7 + 40);
  EXPECT_EQ(ReplayBuffer.index, 2);
  // The cursor is kept for the next opening, which loads that map again.
  ReplayReset(0);
  EXPECT_EQ(Run(KeyScript().Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_RIGHT).Tap(KEY_Z)), 141);
  EXPECT_EQ(ReplayBuffer.words[1], 22222);
  // The play/watch choice is not kept: a new opening starts on play.
  EXPECT_EQ(Run(KeyScript().Tap(KEY_Z).Tap(KEY_Z)), 41);
}

TEST_F(TimeAttackSelectTest, AClosedWindowGivesMinusOne) {
  saveRecord[SLOT_CLEARED_BITS] = 1;
  Keys(KeyScript().Tap(KEY_Z).Hold(KEY_Z, 1).Idle(40));
  CloseAtFrame(5);  // inside the leave tail
  EXPECT_EQ(MenuTimeAttackSelect(), -1);
  EXPECT_EQ(FramesRun(), 5);
  EXPECT_FALSE(SettingsFileExists());
}

TEST_F(TimeAttackSelectTest, Picture) {
  LoadGameGraphics();
  // ETUDE areas 1 and 3, NOCTURNE areas 1 to 5, KNIGHTMARE maps 0, 3 and 17.
  saveRecord[SLOT_CLEARED_BITS] = (1 << 0) | (1 << 2) | (0x1F << 5) | (1 << 10) | (1 << 13) | (1 << 27);
  saveRecord[SLOT_TOTAL_GEMS] = 9999;
  // Records: map 1 below its par (tinted), map 2 exactly at it (not tinted),
  // NOCTURNE map 7 below, KNIGHTMARE map 16 (unlocked by map 17) below.
  saveRecord[SLOT_TIME_ATTACK_BEST_MS + 1] = 41999;
  saveRecord[SLOT_TIME_ATTACK_BEST_MS + 2] = 70000;
  saveRecord[SLOT_TIME_ATTACK_BEST_MS + 18 + 7] = 20500;
  saveRecord[SLOT_TIME_ATTACK_BEST_MS + 36 + 16] = 99999;
  WriteReplay(27, 20500, 40);
  timeAttackCursorDifficulty = 1;
  timeAttackCursorMap = 7;
  // The choice open, the pointer on watch.
  Keys(KeyScript().Tap(KEY_Z).Tap(KEY_RIGHT).Idle(4).Tap(KEY_X).Tap(KEY_X));
  KeepFrame(5);
  EXPECT_EQ(MenuTimeAttackSelect(), -1);
  ExpectGolden("time_attack_select", KeptFrame(5));
}

}  // namespace
