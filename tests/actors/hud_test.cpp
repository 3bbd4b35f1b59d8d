// The in-play HUD: golden pictures of a few states, the boss bar's pips in
// every phase, and the key row's bounds.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "actors/fake_sprites.h"
#include "actors/hud.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "support/golden.h"
#include "support/sound_requests.h"

namespace {

struct HudState {
  int age = 10;
  int life = 13, maxLife = 20, lives = 3, gems = 42, timeLeft = 100;
  int difficulty = DIFF_ETUDE;
  int result = RESULT_RUNNING;
  int areaFrames = 12345;
  int map = 5;
  int keys[7] = {};
  int pips = 0, pipsMax = 0, phase = 0;
};

class HudTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    testmaps::ResetTables();
    fakesprites::ClearSprites();
    fakesprites::MakeFonts();
    fakesprites::MakeHudSprites();
    testmaps::MakeMap(20, 10);
    playerSlot = ObjAlloc();
    ObjectTable[OC_KIND][playerSlot] = OBJ_PLAYER;
  }
  void TearDown() override {
    currentMapIndex = -1;
    SetBlend(BLEND_NONE, 255);
    ResetTint();
    fakesprites::ClearSprites();
    HeadlessTest::TearDown();
  }

  void Apply(const HudState& s) {
    const int p = playerSlot;
    ObjectTable[OC_AGE][p] = s.age;
    ObjectTable[OC_LIFE][p] = s.life;
    ObjectTable[OC_MAX_LIFE][p] = s.maxLife;
    ObjectTable[OC_LIVES][p] = s.lives;
    ObjectTable[OC_GEMS][p] = s.gems;
    ObjectTable[OC_TIME_LEFT][p] = s.timeLeft;
    ObjectTable[OC_DIFFICULTY][p] = s.difficulty;
    ObjectTable[OC_RESULT][p] = s.result;
    ObjectTable[OC_AREA_FRAMES][p] = s.areaFrames;
    currentMapIndex = s.map;
    for (int k = 0; k < 7; ++k) liveMap[MF_KEY_COUNT + k] = s.keys[k];
    bossPips = s.pips;
    bossPipsMax = s.pipsMax;
    bossPhase = s.phase;
  }

  // A game picture underneath: grey steps, so the half-transparent key
  // panel shows.
  void DrawHud(const HudState& s) {
    Apply(s);
    SetBlend(BLEND_NONE, 255);
    ResetTint();
    for (int i = 0; i < 12; ++i) KitDrawRect(0, 40 * i, 640, 40 * i + 40, KitMakeColour(20 + 15 * i, 60, 90), 1);
    HudDraw();
    KitPresent();
  }

  uint32_t Pixel(int x, int y) const { return host->lastFrame()[y * 640 + x] & 0xFFFFFF; }
};

TEST_F(HudTest, Plain) {
  DrawHud(HudState{});
  EXPECT_TRUE(golden::Matches(host->lastFrame(), golden::Path("actors", "hud_plain")));
}

// HURRY UP shown (20 s left, age 64: the first half of a 32-frame period)
// with the warning clock, a boss in phase 1 with its name, and keys of
// three kinds bobbing in kind order.
TEST_F(HudTest, WarningBossAndKeys) {
  HudState s;
  s.age = 64;
  s.timeLeft = 20;
  s.difficulty = DIFF_NOCTURNE;
  s.map = 23;
  s.life = 20;
  s.gems = 7;
  s.lives = 99;
  s.keys[0] = 2;
  s.keys[3] = 1;
  s.keys[6] = 3;
  s.pips = 15;
  s.pipsMax = 20;
  s.phase = 1;
  DrawHud(s);
  EXPECT_TRUE(golden::Matches(host->lastFrame(), golden::Path("actors", "hud_warning")));
}

// GAME OVER and TIME UP, a dying boss (negative pips: all empty) whose
// phase name is hidden once the result is no longer "running", area 5 with
// no map letter, and a key count far too large for the row.
TEST_F(HudTest, GameOverTimeUpAndAFullKeyRow) {
  HudState s;
  s.age = 33;
  s.lives = 0;
  s.life = 0;
  s.timeLeft = 0;
  s.difficulty = DIFF_KNIGHTMARE;
  s.result = RESULT_GAME_OVER;
  s.map = 56;
  s.keys[1] = INT_MAX;
  s.keys[2] = 4;
  s.pips = -3;
  s.pipsMax = 20;
  s.phase = 2;
  DrawHud(s);
  EXPECT_TRUE(golden::Matches(host->lastFrame(), golden::Path("actors", "hud_game_over")));
}

// The warning's rhythm: the text and the warning clock during the first
// half of each period, the tick at its start; none with 31 or more seconds
// left, none at 0.
TEST_F(HudTest, WarningRhythmAndTick) {
  struct Case {
    int timeLeft, period;
  } const cases[] = {{31, 0}, {30, 32}, {20, 32}, {16, 32}, {15, 16}, {10, 16}, {6, 16}, {5, 8}, {3, 8}, {1, 8}, {0, 0}};
  constexpr uint32_t WARNING_CLOCK = 0xFF3C1Eu;
  for (const Case& c : cases) {
    for (int age = 0; age < 70; ++age) {
      HudState s;
      s.timeLeft = c.timeLeft;
      s.age = age;
      SoundRecordReset();
      DrawHud(s);
      const bool on = c.period > 0 && age % c.period < c.period / 2;
      const bool tick = c.period > 0 && age % c.period == 0;
      EXPECT_EQ(Pixel(214, 12) == WARNING_CLOCK, on) << c.timeLeft << " s, age " << age;
      EXPECT_EQ(Pixel(224 + 2 + 1, 4 + 3 + 1) == 0xFAFAFAu, on) << "the H of HURRY UP";
      EXPECT_EQ(sounds::Made(), tick ? std::vector<sounds::Request>{sounds::Fx(23)} : std::vector<sounds::Request>{})
          << c.timeLeft << " s, age " << age;
    }
  }
}

TEST_F(HudTest, BossPipsByPhase) {
  constexpr uint32_t FULL = 0xE63C3Cu, EMPTY = 0x28283Cu, PHASE = 0xF0C828u;
  struct Case {
    int phase, pips;
    int firstPhasePip;  // the first filled pip drawn in the phase colour, or -1
  } const cases[] = {
      {0, 20, -1}, {1, 20, 10}, {2, 20, 5}, {3, 20, 0}, {1, 8, -1}, {2, 12, 5}, {3, -4, -1}, {0, 0, -1},
  };
  for (const Case& c : cases) {
    HudState s;
    s.pips = c.pips;
    s.pipsMax = 20;
    s.phase = c.phase;
    DrawHud(s);
    for (int i = 0; i < 20; ++i) {
      uint32_t want = FULL;
      if (i >= c.pips)
        want = EMPTY;
      else if (c.firstPhasePip >= 0 && i >= c.firstPhasePip)
        want = PHASE;
      EXPECT_EQ(Pixel(84 + 6 * i + 3, 28), want) << "phase " << c.phase << " pips " << c.pips << " pip " << i;
    }
  }
  HudState none;
  none.pips = 5;  // no capacity: no bar at all
  DrawHud(none);
  EXPECT_NE(Pixel(84 + 3, 28), FULL);
}

}  // namespace
