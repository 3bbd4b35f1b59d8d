// The title's four demos (dat/toldemo0..3.rpy, recorded by the build from
// content/demos/): each names its map, lasts 30 to 80 seconds, and played
// by the title's own demo routine reaches "cleared" after exactly its
// recorded frames, at 60 frames per second and at the 30 fps setting (the
// demo maps have nothing that draws on the generator for its moves).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "actors/player.h"
#include "flow/flow.h"
#include "platform/kit.h"
#include "route_run.h"
#include "shell/replay.h"

namespace {

namespace fs = std::filesystem;

struct DemoCase {
  int demo;
  int map;
};

// What the title's demo did: its map-loop frames and the last result.
int loopFrames = 0;
int lastResult = RESULT_RUNNING;
void CountFrame(int result) {
  ++loopFrames;
  lastResult = result;
}

void PrintTo(const DemoCase& c, std::ostream* os) { *os << "demo " << c.demo << " on map " << c.map; }

class DemoTest : public ::testing::TestWithParam<DemoCase> {};

TEST_P(DemoTest, PlaysToTheExitAfterItsRecordedFramesAtBothFrameRates) {
  const DemoCase c = GetParam();
  char name[32];
  std::snprintf(name, sizeof name, "dat/toldemo%d.rpy", c.demo);
  const fs::path file = fs::path(VELMORA_GAME_DIR) / name;
  ASSERT_TRUE(fs::exists(file)) << file.string();
  const int recorded = route::RecordedFrames(file.string());
  EXPECT_GE(recorded, 30 * 60) << "a demo shows at least 30 s of play";
  EXPECT_LE(recorded, 80 * 60) << "a demo lasts at most 80 s";
  int32_t first = -1;
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(&first), sizeof first);
  EXPECT_EQ(first, c.map);

  route::Game g(VELMORA_GAME_DIR, VELMORA_SHIPPED_MAPS);
  ASSERT_TRUE(g.ok()) << g.error();
  g.SetPixels(true);
  for (int rate : {0, 1}) {
    SCOPED_TRACE(rate == 0 ? "60 fps" : "30 fps");
    g.SetFrameRate(rate);
    loopFrames = 0;
    lastResult = RESULT_RUNNING;
    areaFrameObserver = &CountFrame;
    // A demo that drifts from its run never ends by itself: the window
    // closes well after its recorded end.
    g.host().closeAtFrame(g.host().frameCount() + recorded + 600);
    const int r = SceneDemo(c.demo);
    g.host().closeAtFrame(-1);
    areaFrameObserver = nullptr;
    ASSERT_EQ(r, 0) << "the demo did not end by itself";
    EXPECT_EQ(lastResult, RESULT_CLEARED) << "she ends at " << route::Describe(route::Probe::Sample(loopFrames));
    EXPECT_EQ(loopFrames, recorded);
  }
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoTest, ::testing::Values(DemoCase{0, 0}, DemoCase{1, 8}, DemoCase{2, 24}, DemoCase{3, 53}),
                         [](const ::testing::TestParamInfo<DemoCase>& info) {
                           return "demo" + std::to_string(info.param.demo);
                         });

}  // namespace
