// Every map proven clearable: the replay the build recorded from the map's
// route script (content/routes/chNN.route) is watched the way the time-attack
// select watches a stored replay, and must end "cleared" after exactly its
// recorded frames, within the map's par time. One case per map, so that
// CTest runs them side by side.
//
// The same playback checks what the player sees: her feet may come within
// 80 px of the screen's top (her head under the LIFE/REST/TIME lines, what
// lies above her out of sight) in at most 3 % of the route's frames. The
// climbing map, whose rising screen carries her with its top edge, is the
// one exception.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "flow/par_times.h"
#include "map/map.h"
#include "platform/image_store.h"
#include "route_run.h"
#include "route_script.h"

namespace {

namespace fs = std::filesystem;

std::string Name(int map) {
  char name[16];
  std::snprintf(name, sizeof name, "ch%02d", map + MAP_FILE_FIRST);
  return name;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool MapExists(int map) {
  const int m = map % 20;
  return map >= 0 && map < 60 && (m <= 16 || (m == 17 && map != 17));
}

class RouteTest : public ::testing::TestWithParam<int> {};

TEST_P(RouteTest, ClearsWithinPar) {
  const int map = GetParam();
  const fs::path script = fs::path(VELMORA_SOURCE_DIR) / "content" / "routes" / (Name(map) + ".route");
  if (!fs::exists(script)) GTEST_SKIP() << "map " << map << " has no route yet (" << script.string() << ")";

  route::Script s;
  std::string error;
  ASSERT_TRUE(route::ParseFile(script.string(), &s, &error)) << error;
  EXPECT_EQ(s.map, map) << script.string() << " names another map";

  // The build records every route and writes down why one did not clear.
  const fs::path result = fs::path(VELMORA_ROUTES_DIR) / (Name(map) + ".result");
  const fs::path replay = fs::path(VELMORA_ROUTES_DIR) / (Name(map) + ".rpy");
  ASSERT_TRUE(fs::exists(result)) << "the build did not record " << script.string();
  ASSERT_EQ(ReadText(result), "cleared\n") << "recording " << script.string() << ": " << ReadText(result);
  const int recorded = route::RecordedFrames(replay.string());
  ASSERT_GT(recorded, 0) << replay.string();

  route::Game g(VELMORA_GAME_DIR, VELMORA_SHIPPED_MAPS);
  ASSERT_TRUE(g.ok()) << g.error();
  int frames = 0, nearTop = 0;
  route::FrameHooks hooks;
  hooks.loop = [&](const route::Probe& p) {
    ++frames;
    if (static_cast<int64_t>(p.y) - p.cameraY < 80) ++nearTop;
  };
  const route::Outcome o = route::PlayReplay(g, replay.string(), map, &hooks);
  EXPECT_EQ(o.end, headless::PlayEnd::Cleared) << "the replay ends with her at " << route::Describe(o.last);
  EXPECT_EQ(o.frames, recorded);
  EXPECT_LE(o.lapMs, ParSeconds(map) * 1000) << "par " << ParSeconds(map) << " s";
  if (map != MAP_SCROLL_UP) {
    EXPECT_LE(nearTop * 100, frames * 3) << "her feet are within 80 px of the screen's top in " << nearTop << " of "
                                         << frames << " frames";
  }
}

std::vector<int> AllMaps() {
  std::vector<int> maps;
  for (int m = 0; m < 60; ++m)
    if (MapExists(m)) maps.push_back(m);
  return maps;
}

INSTANTIATE_TEST_SUITE_P(Maps, RouteTest, ::testing::ValuesIn(AllMaps()),
                         [](const ::testing::TestParamInfo<int>& info) { return Name(info.param); });

// A dump asked of a route run holds the picture presented at its frame, though
// the runs keep no copy of the pictures they do not dump.
TEST(RouteRun, ADumpHoldsThePicturePresented) {
  route::Script s;
  std::string error;
  ASSERT_TRUE(route::ParseText("map 0\nhold right 40\n", "walk.route", &s, &error)) << error;
  const fs::path png = fs::temp_directory_path() / ("velmora-route-dump-" + std::to_string(::getpid()) + ".png");
  route::Game g(VELMORA_GAME_DIR);
  ASSERT_TRUE(g.ok()) << g.error();
  g.SetPixels(true);
  route::Watch w;
  w.dumps[30] = png.string();
  w.afterScript = 0;
  route::RunScript(g, s, &w);
  const std::string file = ReadText(png);
  fs::remove(png);
  kit::DecodedImage picture;
  ASSERT_TRUE(kit::decodePng(reinterpret_cast<const uint8_t*>(file.data()), file.size(), picture)) << png;
  ASSERT_EQ(picture.width * picture.height, 640 * 480);
  int colours = 0;
  for (int i = 1; i < 640 * 480 && colours < 16; ++i) colours += picture.pixels[i] != picture.pixels[i - 1];
  EXPECT_GE(colours, 16) << "the dump shows no map";
}

// A route under a name the game never loads would never be played.
TEST(RouteFiles, EachBelongsToAMapTheGameLoads) {
  for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_SOURCE_DIR) / "content" / "routes")) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".route") continue;
    int number = -1;
    const bool named = std::sscanf(file.c_str(), "ch%d.route", &number) == 1;
    EXPECT_TRUE(named && MapExists(number - MAP_FILE_FIRST) && file == Name(number - MAP_FILE_FIRST) + ".route")
        << file;
  }
}

}  // namespace
