// Putting compiled maps into the game folder: a player's edit there is kept.
#include "place.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Each case gets its own folder under the test temp dir: shipped holds the compiled map, game/dat
// the player's copy, and placed is only passed to PlaceMap as the record path, so PlaceMap must
// create it.
class MapPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart, and remove_all clears a folder left by a
    // run that died before TearDown.
    dir = fs::path(::testing::TempDir()) / ("map_place_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "game" / "dat");
    fs::create_directories(dir / "shipped");
  }
  void TearDown() override { fs::remove_all(dir); }

  static void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A build of the map with these bytes.
  mapc::Placed Build(const std::string& bytes) {
    Write(compiled(), bytes);
    std::string error;
    const mapc::Placed r = mapc::PlaceMap(compiled().string(), game().string(), record().string(), &error);
    // An error message comes with Failed and only with it, so Written, Unchanged and Kept must
    // leave error empty.
    EXPECT_EQ(error.empty(), r != mapc::Placed::Failed) << error;
    return r;
  }
  fs::path compiled() const { return dir / "shipped" / "ch20.dat"; }
  fs::path game() const { return dir / "game" / "dat" / "ch20.dat"; }
  fs::path record() const { return dir / "placed" / "ch20.dat"; }

  fs::path dir;
};

TEST_F(MapPlace, AnEditInTheGameFolderSurvivesRebuilds) {
  EXPECT_EQ(Build("shipped 1"), mapc::Placed::Written) << "a fresh game folder";
  EXPECT_EQ(Read(game()), "shipped 1");
  EXPECT_EQ(Build("shipped 1"), mapc::Placed::Unchanged);
  EXPECT_EQ(Build("shipped 2"), mapc::Placed::Written) << "the map's source changed, the file was not edited";
  EXPECT_EQ(Read(game()), "shipped 2");

  Write(game(), "edited in the map editor");
  // The game file now differs from the record of what was last placed, so even a build with
  // unchanged bytes leaves it alone.
  EXPECT_EQ(Build("shipped 2"), mapc::Placed::Kept);
  EXPECT_EQ(Build("shipped 3"), mapc::Placed::Kept) << "the map's source changed too";
  EXPECT_EQ(Read(game()), "edited in the map editor");

  // The player restores the shipped map (or edits it back to it): the build
  // owns the file again.
  Write(game(), "shipped 3");
  // The game file matches the record again, so this build is Unchanged and the next changed build
  // is Written.
  EXPECT_EQ(Build("shipped 3"), mapc::Placed::Unchanged);
  EXPECT_EQ(Build("shipped 4"), mapc::Placed::Written);
  EXPECT_EQ(Read(game()), "shipped 4");

  // Deleted: the next build puts it back.
  fs::remove(game());
  EXPECT_EQ(Build("shipped 5"), mapc::Placed::Written);
  EXPECT_EQ(Read(game()), "shipped 5");
  // A write goes through a temporary file beside the target, and that file must not remain
  // afterwards.
  EXPECT_FALSE(fs::exists(game().string() + ".mapc-tmp"));
}

TEST_F(MapPlace, WithoutARecordTheFileIsTheBuilds) {
  // A game folder from before the record was kept.
  Write(game(), "an older build's map");
  // With no record, an existing game file is overwritten and the record is created holding the
  // placed bytes.
  EXPECT_EQ(Build("shipped"), mapc::Placed::Written);
  EXPECT_EQ(Read(game()), "shipped");
  EXPECT_EQ(Read(record()), "shipped");
}

TEST_F(MapPlace, FailuresAreSaidAndLeaveTheGameFolderAsItWas) {
  std::string error;
  EXPECT_EQ(mapc::PlaceMap((dir / "missing.dat").string(), game().string(), record().string(), &error),
            mapc::Placed::Failed);
  EXPECT_NE(error.find("missing.dat"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(game()));
  Write(compiled(), "shipped");
  error.clear();
  // The target's folder does not exist, so placing fails with a write error.
  EXPECT_EQ(mapc::PlaceMap(compiled().string(), (dir / "no" / "such" / "ch20.dat").string(), record().string(), &error),
            mapc::Placed::Failed);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
