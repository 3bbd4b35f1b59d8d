// The map editor tried as a new user tries it, through the headless runner:
// in a game folder of their own where map 0 is unlocked and has no file yet,
// `tolbrisk-headless --editor` with a mouse script makes a new map, paints
// a floor, a block holding a gem and a walker, sets the start point and
// saves; the file then loads and plays with `--play 0`.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/objects.h"
#include "map/map.h"
#include "shell/save.h"
#include "support/headless_fixture.h"

namespace fs = std::filesystem;

namespace {

enum : int { LEFT = 1, RIGHT = 2 };
enum : uint32_t { KEY_Z = 0x10 };

// The runner's input script by its frames: frame 0 is the map select's
// first; each step holds the keys and the mouse for n frames.
class MouseScript {
 public:
  MouseScript& Keys(uint32_t bits, int n = 1) {
    keys_ = bits;
    return Push(n);
  }
  MouseScript& Mouse(int x, int y, int buttons, int n = 1) {
    keys_ = 0;
    x_ = x;
    y_ = y;
    buttons_ = buttons;
    return Push(n);
  }
  // Pressed in one frame, released in the next.
  MouseScript& Click(int x, int y, int buttons = LEFT) { return Mouse(x, y, buttons).Mouse(x, y, 0); }
  // The centre of map cell (col, row) while the camera is at 0, 0.
  MouseScript& Cell(int col, int row) { return Click(64 * col + 32, 64 * row + 32); }
  // Flag button s: 0 WALL, 4 ENEMY, 5 ITEM, 6 BREAK, 7 EXIT.
  MouseScript& Flag(int s) { return Click(20, 292 + 24 * s); }
  int Next() const { return next_; }
  std::string Text() const { return text_.str(); }

 private:
  MouseScript& Push(int n) {
    text_ << next_ << ' ' << keys_ << " 0 0 0 " << x_ << ' ' << y_ << ' ' << buttons_ << '\n';
    next_ += n;
    return *this;
  }
  std::ostringstream text_;
  uint32_t keys_ = 0;
  int x_ = 0, y_ = 0, buttons_ = 0;
  int next_ = 0;
};

class EditorRunnerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    UseTempWorkingDir();
    // The game's data, but no map 0.
    fs::create_directory("dat");
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(VELMORA_GAME_DIR) / "dat")) {
      if (e.path().filename() != "ch20.dat") fs::create_symlink(e.path(), fs::path("dat") / e.path().filename());
    }
    fs::create_directory_symlink(fs::path(VELMORA_GAME_DIR) / "se", "se");
    fs::create_directory("replay");
    // Settings of a player who finished ETUDE's first area: map 0 unlocked.
    SaveDefaults();
    saveRecord[SLOT_SCREEN_MODE] = 1;
    saveRecord[SLOT_CLEARED_BITS] = 1;
    ASSERT_EQ(SaveWrite(), SAVE_FILE_BYTES);
  }

  // The runner in this folder; its exit code, its output in out.
  int Runner(const std::string& args, std::string* out) {
    const std::string cmd = std::string("'") + VELMORA_GAME_DIR + "/tolbrisk-headless' --dir '" + dir.string() + "' " +
                            args + " > out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in("out.txt");
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::vector<std::vector<std::string>> Csv(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> row;
      std::istringstream fields(line);
      std::string f;
      while (std::getline(fields, f, ',')) row.push_back(f);
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(EditorRunnerTest, ANewMapPaintedSavedLoadedAndPlayed) {
  constexpr int kTileGrass = 65;
  constexpr int kTileBlock = 13;
  constexpr int kGem = 1;
  MouseScript s;
  // The select: map 0, play; 31 frames of its tail. Then the new-map dialog:
  // jump makes the smallest map, 11 x 8 cells.
  s.Keys(KEY_Z).Keys(0).Keys(KEY_Z).Keys(0, 31).Keys(KEY_Z).Keys(0);
  // A floor of grass walls along row 6.
  s.Click(200, 200, RIGHT).Click(144, 336).Click(32 * (kTileGrass % 8) + 5, 5).Flag(0);
  for (int col = 1; col <= 9; ++col) s.Cell(col, 6);
  // A breakable block holding a gem.
  s.Click(200, 200, RIGHT).Click(144, 336).Click(320 + 32 * kGem + 5, 5);
  s.Click(32 * (kTileBlock % 8) + 5, 32 * (kTileBlock / 8) + 5).Flag(5).Flag(6).Cell(5, 3);
  // A walker on the floor.
  s.Click(200, 200, RIGHT);
  for (int i = 0; i < KIND_WALKER; ++i) s.Click(408, 360);
  s.Click(5, 5).Flag(4).Cell(7, 5);
  // The start point, then SAVE and EXIT.
  s.Click(620, 56).Cell(2, 5);
  const int painted = s.Next();
  s.Mouse(400, 100, 0, 2).Click(570, 28).Flag(7).Mouse(0, 0, 0, 5);
  {
    std::ofstream script("editor.txt");
    script << s.Text();
  }
  std::string out;
  const std::string dump = "--dump " + std::to_string(painted + 1) + ":painted.png";
  EXPECT_EQ(Runner("--editor --input editor.txt " + dump, &out), 0) << out;
  EXPECT_NE(out.find("result: 0\n"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists("painted.png")) << out;

  ASSERT_TRUE(MapLoad(0)) << out;
  const int w = MapGetField(MF_WIDTH);
  ASSERT_EQ(w, 11);
  ASSERT_EQ(MapGetField(MF_HEIGHT), 8);
  EXPECT_EQ(fs::file_size("dat/ch20.dat"), 68u + 4u * 11 * 8);
  EXPECT_EQ(MapGetField(MF_START_X), 2 * 64 + 8);
  EXPECT_EQ(MapGetField(MF_START_Y), 6 * 64);
  EXPECT_EQ(MapGetField(MF_CAMERA_X), 0);
  EXPECT_EQ(MapGetField(MF_CAMERA_Y), 0);
  auto cell = [w](int col, int row) { return liveMap[MAP_HEADER_INTS + row * w + col]; };
  for (int col = 0; col < w; ++col) {
    EXPECT_EQ(cell(col, 6), col >= 1 && col <= 9 ? CELL_WALL | kTileGrass : 0) << col;
  }
  EXPECT_EQ(cell(5, 3), CELL_WALL | CELL_ITEM | CELL_BREAK | kTileBlock | kGem << CELL_TYPE_SHIFT);
  EXPECT_EQ(cell(7, 5), CELL_ENEMY | KIND_WALKER << CELL_TYPE_SHIFT);
  int painted_cells = 0;
  for (int i = MAP_HEADER_INTS; i < MAP_HEADER_INTS + w * 8; ++i) painted_cells += liveMap[i] != 0;
  EXPECT_EQ(painted_cells, 9 + 1 + 1);

  // Played: she lands on the painted floor at the start point, the walker is
  // there, and nothing ends the map in its first two seconds.
  const int code = Runner("--play 0 --frames 120 --trace trace.csv --state-log state.csv", &out);
  EXPECT_EQ(code, 12) << out;
  EXPECT_NE(out.find("map result: timeout"), std::string::npos) << out;
  const auto trace = Csv("trace.csv");
  ASSERT_EQ(trace.size(), 121u) << out;
  EXPECT_EQ(trace[1][1], "136") << "x at the start";
  EXPECT_EQ(trace[120][2], "383") << "standing on the floor";
  EXPECT_EQ(trace[120][5], "0") << "standing";
  bool walker = false;
  for (const auto& row : Csv("state.csv")) {
    if (row.size() > 3 && row[1] == "E" && row[3] == std::to_string(OBJ_ENEMY + KIND_WALKER)) walker = true;
  }
  EXPECT_TRUE(walker);
}

TEST_F(EditorRunnerTest, AWindowClosedInTheEditorEndsTheRunWithMinusOne) {
  // Map 0 picked, its new map made in frame 34, a paint in frame 35; the
  // window closes in frame 37.
  std::ofstream("editor.txt") << "0 0x10\n1 0\n2 0x10\n3 0\n34 0x10\n35 0 0 0 0 200 200 1\n";
  std::string out;
  EXPECT_EQ(Runner("--editor --input editor.txt --close-at 37", &out), 255) << out;
  EXPECT_NE(out.find("frames: 37 "), std::string::npos) << out;
  EXPECT_NE(out.find("result: -1\n"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists("dat/ch20.dat")) << "nothing saved";
}

}  // namespace
