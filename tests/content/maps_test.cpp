// The game's maps as the build makes them from content/maps/: exactly the 53
// map files the game loads, one per source; every map
// passing the checker; every file loading through the game's own loader
// with the header and cells of its source; and every source surviving
// text -> binary -> text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checker.h"
#include "map/map.h"
#include "mapfile.h"
#include "mapsource.h"
#include "names.h"

namespace {

namespace fs = std::filesystem;

std::string SourcePath(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "/ch%02d.map", index + MAP_FILE_FIRST);
  return std::string(VELMORA_MAP_SOURCES) + name;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<int> MapsWithSources() {
  std::vector<int> out;
  for (int i = 0; i < MAP_COUNT; ++i)
    if (fs::exists(SourcePath(i))) out.push_back(i);
  return out;
}

std::string Messages(const std::string& file, const std::vector<mapc::Diagnostic>& diags) {
  std::string s;
  for (const auto& d : diags) s += mapc::FormatDiagnostic(file, d) + "\n";
  return s;
}

// Parses and compiles the source of a map; fails the test on any error.
void CompileSource(int index, mapc::MapSource* src, mapc::Record* rec) {
  const std::string path = SourcePath(index);
  std::vector<mapc::Diagnostic> diags;
  ASSERT_TRUE(mapc::ParseSource(ReadText(path), src, &diags)) << Messages(path, diags);
  ASSERT_EQ(src->index, index) << path << " names another map";
  ASSERT_TRUE(mapc::Compile(*src, rec, &diags)) << Messages(path, diags);
}

TEST(MapFiles, ExactlyTheFiftyThreeMapsTheGameLoads) {
  // Every index the game asks for (0-16, 20-37, 40-57) has its source.
  const std::vector<int> sources = MapsWithSources();
  EXPECT_EQ(sources.size(), 53u);
  for (int i = 0; i < MAP_COUNT; ++i) EXPECT_EQ(fs::exists(SourcePath(i)), mapc::MapIndexUsed(i)) << SourcePath(i);
  for (int i = 0; i < MAP_COUNT; ++i) {
    const bool source = fs::exists(SourcePath(i));
    const bool file = fs::exists(fs::path(VELMORA_SHIPPED_MAPS) / mapFileNames[i]);
    EXPECT_EQ(file, source) << mapFileNames[i];
    if (!mapc::MapIndexUsed(i)) {
      EXPECT_FALSE(source) << "map " << i << " is never loaded: " << SourcePath(i);
    }
  }
  // Nothing else beside the map sources and their description.
  for (const auto& e : fs::directory_iterator(VELMORA_MAP_SOURCES)) {
    const std::string name = e.path().filename().string();
    if (name == "README.md") continue;
    int n = 0;
    char tail = 0;
    EXPECT_TRUE(std::sscanf(name.c_str(), "ch%d.ma%c", &n, &tail) == 2 && tail == 'p' && n >= MAP_FILE_FIRST &&
                mapc::MapIndexUsed(n - MAP_FILE_FIRST))
        << "stray file in content/maps: " << name;
  }
}

class MapContent : public ::testing::TestWithParam<int> {};

TEST_P(MapContent, SourcePassesTheChecker) {
  mapc::MapSource src;
  mapc::Record rec;
  ASSERT_NO_FATAL_FAILURE(CompileSource(GetParam(), &src, &rec));
  const auto diags = mapc::CheckMap(rec, GetParam(), &src, -1, true, nullptr);
  EXPECT_FALSE(mapc::HasErrors(diags)) << Messages(SourcePath(GetParam()), diags);
}

TEST_P(MapContent, BuiltFileLoadsThroughTheGameWithItsSourcesHeaderAndCells) {
  const int index = GetParam();
  mapc::MapSource src;
  mapc::Record want;
  ASSERT_NO_FATAL_FAILURE(CompileSource(index, &src, &want));
  mapc::Record got;
  long long bytes = 0;
  bool tag = false;
  ASSERT_TRUE(mapc::ReadMapFile(VELMORA_SHIPPED_MAPS, index, &got, &bytes, &tag)) << mapFileNames[index];
  EXPECT_EQ(currentMapIndex, index);
  EXPECT_EQ(bytes, 68 + 4LL * want[MF_WIDTH] * want[MF_HEIGHT]);
  EXPECT_TRUE(tag);
  // The header as the source says: music and theme, size, start, camera,
  // and zero key counters and shake.
  EXPECT_EQ(got[MF_STYLE], (src.music & 0xFF) | (src.theme << 8));
  EXPECT_EQ(got[MF_WIDTH], src.width());
  EXPECT_EQ(got[MF_HEIGHT], src.height());
  for (int i = MF_KEY_COUNT; i <= MF_SHAKE_FRAMES; ++i) EXPECT_EQ(got[i], 0) << "header int " << i;
  EXPECT_EQ(got, want) << "the built file differs from its source: rebuild";
  // The checker agrees on the file itself, its size and tag included.
  const auto diags = mapc::CheckMap(got, index, nullptr, bytes, tag, nullptr);
  EXPECT_FALSE(mapc::HasErrors(diags)) << Messages(mapFileNames[index], diags);
}

TEST_P(MapContent, TextToBinaryToTextIsLossless) {
  const int index = GetParam();
  mapc::MapSource src;
  mapc::Record rec;
  ASSERT_NO_FATAL_FAILURE(CompileSource(index, &src, &rec));
  // With the source as a hint the decompiler gives back the source's grid,
  // character for character; without one, a text of its own that compiles
  // to the same map.
  for (const bool hinted : {true, false}) {
    const std::string text = mapc::Decompile(rec, index, hinted ? &src : nullptr);
    mapc::MapSource back;
    std::vector<mapc::Diagnostic> diags;
    ASSERT_TRUE(mapc::ParseSource(text, &back, &diags)) << Messages("decompiled", diags) << text;
    mapc::Record again;
    ASSERT_TRUE(mapc::Compile(back, &again, &diags)) << Messages("decompiled", diags) << text;
    EXPECT_EQ(again, rec) << (hinted ? "hinted" : "plain") << " round trip changed the map:\n" << text;
    if (hinted) {
      EXPECT_EQ(back.grid, src.grid) << text;
    }
    EXPECT_EQ(mapc::Decompile(again, index, hinted ? &src : nullptr), text) << "a second round trip differs";
  }
}

std::string Name(const ::testing::TestParamInfo<int>& info) {
  char name[16];
  std::snprintf(name, sizeof name, "ch%02d", info.param + MAP_FILE_FIRST);
  return name;
}

INSTANTIATE_TEST_SUITE_P(Maps, MapContent, ::testing::ValuesIn(MapsWithSources()), Name);

}  // namespace
