// The route script language: what a script says becomes the keys of each
// frame, the guards read the state before the frame, loops end, and every
// mistake is refused with its line.
#include "route_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using route::KEY_ATTACK;
using route::KEY_JUMP;
using route::KEY_LEFT;
using route::KEY_RIGHT;

route::Script Parse(const std::string& text) {
  route::Script s;
  std::string error;
  EXPECT_TRUE(route::ParseText(text, "t.route", &s, &error)) << error;
  return s;
}

// Runs a driver over a made-up world: x grows by vx each frame, and the
// probe of frame n is what the step function left.
struct World {
  route::Probe p;
  std::vector<uint32_t> keys;
  void Run(route::Driver& d, int frames) {
    for (int f = 1; f <= frames && !d.finished() && !d.stuck(); ++f) {
      p.frame = f;
      const uint32_t k = d.Next(p);
      if (d.finished() || d.stuck()) break;
      keys.push_back(k);
      if (k & KEY_RIGHT) p.x += 3;
    }
  }
};

TEST(RouteScript, CountsGuardsAndKeptKeys) {
  const route::Script s = Parse(
      "# comment\n"
      "map 0\n"
      "hold right,jump 2   # two frames\n"
      "wait 1\n"
      "hold right until x >= 9\n"
      "until x >= 15\n"
      "tap attack\n");
  route::Driver d(s);
  World w;
  w.Run(d, 100);
  EXPECT_TRUE(d.finished());
  const std::vector<uint32_t> want = {KEY_RIGHT | KEY_JUMP, KEY_RIGHT | KEY_JUMP, 0,
                                      // x 6 after the first two frames: one more step to 9
                                      KEY_RIGHT,
                                      // the kept keys: right until 15
                                      KEY_RIGHT, KEY_RIGHT, KEY_ATTACK};
  EXPECT_EQ(w.keys, want);
}

TEST(RouteScript, AGuardAlreadyTrueTakesNoFrame) {
  const route::Script s = Parse("map 3\nhold right until x >= 0\ntap jump\n");
  EXPECT_EQ(s.map, 3);
  route::Driver d(s);
  World w;
  w.Run(d, 10);
  EXPECT_EQ(w.keys, std::vector<uint32_t>{KEY_JUMP});
}

// "toward" and "away" follow the boss (or the nearest enemy without one)
// frame by frame, also through a step that keeps the keys before it.
TEST(RouteScript, TowardAndAwayTurnWithTheTarget) {
  const route::Script s = Parse("map 0\nhold toward,attack 1\nhold away 1\nuntil t >= 3\nhold toward 1\n");
  route::Driver d(s);
  struct Frame {
    int bossX, enemySdx;
    uint32_t want;
  };
  // Her x is 100 throughout; the boss is -1 when there is none.
  const Frame frames[] = {
      {300, 1000000, KEY_RIGHT | KEY_ATTACK},  // toward the boss on her right
      {300, -50, KEY_LEFT},                    // away from it: the boss wins over the enemy
      {-1, -50, KEY_RIGHT},                    // no boss: away from the enemy on her left
      {-1, 1000000, 0},                        // nothing to face: neither key
      {100, 1000000, 0},                       // the boss on her own x
      {40, 1000000, KEY_LEFT},                 // toward the boss now on her left
  };
  int f = 0;
  for (const Frame& fr : frames) {
    route::Probe p;
    p.frame = ++f;
    p.x = 100;
    p.bossX = fr.bossX;
    p.bossDx = fr.bossX >= 0 ? fr.bossX - p.x : 1000000;
    p.enemySdx = fr.enemySdx;
    EXPECT_EQ(d.Next(p), fr.want) << "frame " << f;
  }
}

TEST(RouteScript, LoopsByCountAndByCondition) {
  const route::Script s = Parse(
      "map 0\n"
      "repeat 2\n  tap attack\n  wait 1\nend\n"
      "repeat until x >= 6 or frame > 50\n  hold right 1\n  wait 1\nend\n");
  route::Driver d(s);
  World w;
  w.Run(d, 100);
  EXPECT_TRUE(d.finished());
  const std::vector<uint32_t> want = {KEY_ATTACK, 0, KEY_ATTACK, 0, KEY_RIGHT, 0, KEY_RIGHT, 0};
  EXPECT_EQ(w.keys, want);
}

TEST(RouteScript, AGuardThatNeverHoldsIsStuckWithItsLine) {
  const route::Script s = Parse("map 0\nwait 2\nhold right until x >= 100 and on-ground max 5\n");
  route::Driver d(s);
  World w;
  w.p.state = 4;  // jumping: never on the ground
  w.Run(d, 100);
  ASSERT_TRUE(d.stuck());
  EXPECT_NE(d.failure().find("t.route:3:"), std::string::npos) << d.failure();
  EXPECT_NE(d.failure().find("within 5 frames"), std::string::npos) << d.failure();
  EXPECT_EQ(w.keys.size(), 7u);  // two waits, five frames of trying
}

TEST(RouteScript, ALoopWithoutFramesIsStuckNotEndless) {
  const route::Script s = Parse("map 0\nrepeat until x >= 1\n  wait until x >= 0\nend\n");
  route::Driver d(s);
  World w;
  w.Run(d, 5);
  EXPECT_TRUE(d.stuck());
}

TEST(RouteScript, MistakesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"hold right 3\n", "t.route:1: a script starts with 'map N'"},
      {"map 60\n", "t.route:1: a script starts with 'map N'"},
      {"map 0\nhold sideways 3\n", "t.route:2: unknown key 'sideways'"},
      {"map 0\nhold right\n", "t.route:2: expected a frame count"},
      {"map 0\nwait until x >=\n", "t.route:2: expected a test"},
      {"map 0\nwait until x => 3\n", "t.route:2: unknown comparison"},
      {"map 0\nwait until on-ground and\n", "t.route:2: the condition is incomplete"},
      {"map 0\nwait until on-ground max 0\n", "t.route:2: expected 'and', 'or' or 'max N'"},
      {"map 0\nrepeat 2\ntap jump\n", "t.route:2: 'repeat' without 'end'"},
      {"map 0\nend\n", "t.route:2: 'end' without 'repeat'"},
      {"map 0\njump 3\n", "t.route:2: unknown step 'jump'"},
      {"", "t.route:0: no 'map N' line"},
  };
  for (const Case& c : cases) {
    route::Script s;
    std::string error;
    EXPECT_FALSE(route::ParseText(c.text, "t.route", &s, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " -> " << error;
  }
}

}  // namespace
