// The map editor driven like a user drives it: the time-attack select picks
// the map with the keys, then mouse scripts paint, pick from the palette,
// scroll, set the start point and save, on a small map in a scratch folder.
// Also the new-map dialog, the kind icons and pictures of both views.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "map/editor.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "menus/menus.h"
#include "actors/objects.h"
#include "platform/image_store.h"
#include "platform/kit.h"
#include "shell/replay.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "support/files.h"
#include "support/golden.h"
#include "support/menu_fixture.h"

using testmaps::Cell;

namespace {

enum : int { LEFT = 1, RIGHT = 2 };

// Frames the select runs for "jump, jump" (open the choice, play): the
// leaving frame 2, then its 31 frames of tail.
constexpr int kSelectFrames = 34;

// Map 0's file as the tests write it: 24 x 14 cells, no background (the grid
// shows), ground from row 6 down, a block with a gem at (4, 3), a walker, a
// checkpoint and the exit.
constexpr int kMapW = 24;
constexpr int kMapH = 14;
constexpr int32_t kBlock = CELL_WALL | CELL_BREAK | CELL_ITEM | (1 << CELL_TYPE_SHIFT) | 13;
constexpr int32_t kWalker = CELL_ENEMY | (KIND_WALKER << CELL_TYPE_SHIFT);

// The centre of flag button s (0 WALL .. 6 BREAK, 7 EXIT).
int FlagY(int s) { return 292 + 24 * s; }

// Input by the screen frames of one MapEditor call: frame 0 is the select's
// first frame. Each step holds the keys and the mouse for n frames.
class Script {
 public:
  Script& Keys(uint32_t bits, int n = 1) {
    s_.keyboard = bits;
    return Push(n);
  }
  Script& Idle(int n = 1) {
    s_.keyboard = 0;
    s_.mouseButtons = 0;
    return Push(n);
  }
  Script& TapKey(uint32_t bits) { return Keys(bits).Keys(0); }
  Script& Mouse(int x, int y, int buttons, int n = 1) {
    s_.mouseX = x;
    s_.mouseY = y;
    s_.mouseButtons = buttons;
    return Push(n);
  }
  // Pressed for one frame, released in the next.
  Script& Click(int x, int y, int buttons = LEFT) { return Mouse(x, y, buttons).Mouse(x, y, 0); }
  // Map 0 picked in the select; the editor's first frame comes next.
  Script& PickMap0() { return TapKey(KEY_Z).TapKey(KEY_Z).Idle(kSelectFrames - 4); }
  Script& Exit() { return Click(20, FlagY(7)); }
  Script& Flag(int s) { return Click(20, FlagY(s)); }
  Script& OpenPalette() { return Click(200, 200, RIGHT); }
  // Picks tile t of the open palette's page (which closes it).
  Script& Tile(int t) { return Click(32 * (t % 8) + 5, 32 * (t / 8) + 5); }
  Script& Item(int t) { return Click(320 + 32 * (t % 8) + 5, 32 * (t / 8) + 5); }
  // The enemy stepper: -1, +1, -16, +16.
  Script& Step(int delta) {
    switch (delta) {
      case -1: return Click(312, 360);
      case 1: return Click(408, 360);
      case -16: return Click(360, 312);
      default: return Click(360, 408);
    }
  }
  // The screen position of map cell (col, row) while the camera is at 0, 0.
  Script& ClickCell(int col, int row, int buttons = LEFT) { return Click(64 * col + 20, 64 * row + 20, buttons); }
  int Next() const { return next_; }
  const std::vector<std::pair<int, kit::InputState>>& Steps() const { return steps_; }

 private:
  Script& Push(int n) {
    steps_.push_back({next_, s_});
    next_ += n;
    return *this;
  }
  kit::InputState s_;
  std::vector<std::pair<int, kit::InputState>> steps_;
  int next_ = 0;
};

class EditorTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    std::filesystem::create_directory("dat");
    std::filesystem::create_directory("replay");
    testmaps::ResetTables();
    timeAttackCursorDifficulty = 0;
    timeAttackCursorMap = 0;
    saveRecord[SLOT_CLEARED_BITS] = 1;  // ETUDE area 1: maps 0..3
    host->showCursor(false);
    WriteFixtureMap();
  }

  static void WriteFixtureMap() {
    testmaps::MakeMap(kMapW, kMapH, 5 << 8);
    for (int col = 0; col < kMapW; ++col) {
      Cell(col, 6) = CELL_WALL | 65;
      for (int row = 7; row < kMapH; ++row) Cell(col, row) = CELL_WALL | 64;
    }
    Cell(4, 3) = kBlock;
    Cell(7, 5) = kWalker;
    Cell(2, 5) = TILE_CHECKPOINT;
    Cell(22, 5) = TILE_EXIT;
    liveMap[MF_START_X] = 96;
    liveMap[MF_START_Y] = 384;
    liveMap[MF_CAMERA_X] = 128;  // the editor starts at 0, 0 whatever the file says
    liveMap[MF_CAMERA_Y] = 64;
    ASSERT_TRUE(MapSave(0));
    MapClearAll();
  }

  // Schedules the script and runs the editor.
  int Run(const Script& script) {
    kit::InputState first;
    for (const auto& [frame, s] : script.Steps())
      if (frame == 0) first = s;
    // The select's first ReadInput sees the pump before it.
    host->scriptInput(host->frameCount(), first);
    KitProcessMessages();
    host->waitVBlank();
    start_ = host->frameCount();
    host->closeAtFrame(start_ + script.Next() + 200);  // a watchdog, not a test
    for (const auto& [frame, s] : script.Steps()) {
      if (frame > 0) host->scriptInput(start_ + frame - 1, s);
    }
    for (int n : keep_) host->keepFrame(start_ + n);
    return MapEditor();
  }

  int FramesRun() const { return host->frameCount() - start_; }
  // Keeps the picture of screen frame n of the next Run.
  void Keep(int n) { keep_.push_back(n); }
  const std::vector<uint32_t>& Kept(int frame) { return host->keptFrames().at(start_ + frame); }
  // Runs fn at the start of the screen frame n (after the frame before it ended).
  void At(int n, std::function<void()> fn) {
    host->onFrame = [this, n, fn](kit::HeadlessHost& h) {
      if (h.frameCount() == start_ + n) fn();
    };
  }

  static uint32_t Pixel(const std::vector<uint32_t>& f, int x, int y) { return f[y * 640 + x] & 0xFFFFFF; }

  // A square picture of one colour for a sprite id.
  static void SolidSprite(int id, uint32_t rgb, int size = 64) {
    const int h = KitMakeImage(size, size);
    kit::Image* img = kit::findImage(h);
    ASSERT_NE(img, nullptr);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) img->row(y)[x] = 0xFF000000u | rgb;
    SpriteTable[id] = h;
  }

  int start_ = 0;
  std::vector<int> keep_;
};

// --- painting ----------------------------------------------------------------

struct PaintCase {
  const char* what;
  std::function<void(Script&)> edit;  // after the map is picked, before EXIT
  int col, row;
  int32_t cell;
};

TEST_F(EditorTest, PaintsTheCellUnderTheMouse) {
  const PaintCase cases[] = {
      {"tile 0, no flags, type 0", [](Script& s) { s.ClickCell(1, 1); }, 1, 1, 0},
      {"mask, tile and item type; the type even without ITEM",
       [](Script& s) { s.Flag(0).Flag(6).OpenPalette().Item(3).Tile(5).ClickCell(2, 2); }, 2, 2,
       CELL_WALL | CELL_BREAK | (3 << CELL_TYPE_SHIFT) | 5},
      {"the flag buttons toggle", [](Script& s) { s.Flag(1).Flag(2).Flag(3).Flag(5).Flag(1).ClickCell(4, 4); }, 4, 4,
       CELL_FAKE | CELL_TINTED | CELL_ITEM},
      {"enemy mode with a type: the cell's tile and the kind",
       [](Script& s) { s.OpenPalette().Step(16).Step(1).Tile(9).Flag(4).ClickCell(4, 3); }, 4, 3,
       13 | CELL_ENEMY | (17 << CELL_TYPE_SHIFT)},
      {"enemy mode with type 0 strips the cell to its tile", [](Script& s) { s.Flag(0).Flag(4).ClickCell(4, 3); }, 4, 3,
       13},
      {"a held button paints once",
       [](Script& s) { s.Mouse(130, 70, LEFT, 3).Mouse(200, 70, LEFT, 3).Mouse(260, 70, LEFT | RIGHT, 2).Idle(); }, 2,
       1, 0},
      {"SAVE while clean is no button: it paints", [](Script& s) { s.Flag(0).Click(560, 25); }, 8, 0, CELL_WALL},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Marks on the cells, so that a paint shows.
    ASSERT_TRUE(MapLoad(0));
    for (int col = 0; col < kMapW; ++col)
      for (int row = 0; row < 5; ++row)
        if (Cell(col, row) == 0) Cell(col, row) = 77;
    ASSERT_TRUE(MapSave(0));
    std::vector<int32_t> before(liveMap, liveMap + MAP_RECORD_INTS);
    Script s;
    s.PickMap0();
    c.edit(s);
    EXPECT_EQ(Run(s.Exit()), 0);
    EXPECT_EQ(Cell(c.col, c.row), c.cell);
    // Nothing else changed.
    before[16 + c.row * kMapW + c.col] = c.cell;
    before[MF_CAMERA_X] = before[MF_CAMERA_Y] = 0;
    for (int i = 0; i < MAP_RECORD_INTS; ++i) ASSERT_EQ(liveMap[i], before[i]) << "int " << i;
  }
}

TEST_F(EditorTest, StartPointFromTheScreenCellAndItsMarker) {
  SolidSprite(256, 0xFF00FF);
  Script s;
  s.PickMap0().Click(620, 56).Click(200, 150);
  const int shown = s.Next();
  s.Mouse(20, FlagY(2), 0);  // over a button: no preview
  s.Click(620, 240);         // scrolled away: no marker
  const int away = s.Next();
  s.Idle().Exit();
  Keep(shown);
  Keep(away);
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(liveMap[MF_START_X], 3 * 64 + 8);
  EXPECT_EQ(liveMap[MF_START_Y], 2 * 64 + 64);
  // The marker at the cell's (16, -16).
  EXPECT_EQ(Pixel(Kept(shown), 208, 112), 0xFF00FFu);
  EXPECT_EQ(Pixel(Kept(shown), 271, 175), 0xFF00FFu);
  EXPECT_NE(Pixel(Kept(shown), 207, 112), 0xFF00FFu);
  EXPECT_NE(Pixel(Kept(shown), 208, 111), 0xFF00FFu);
  for (uint32_t p : Kept(away)) ASSERT_NE(p & 0xFFFFFF, 0xFF00FFu);
}

struct ScrollCase {
  const char* what;
  std::vector<int> buttons;  // 0 up, 1 down, 2 right, 3 left
  int camX, camY;
};

TEST_F(EditorTest, ScrollsByTheFourButtonsWithinTheMap) {
  const int at[4][2] = {{320, 20}, {320, 460}, {620, 240}, {20, 240}};
  const ScrollCase cases[] = {
      {"right", {2}, 576, 0},
      {"right to the end", {2, 2, 2}, 24 * 64 - 640, 0},
      {"and back", {2, 2, 3}, 24 * 64 - 640 - 576, 0},
      {"down to the end", {1}, 0, 14 * 64 - 480},
      {"down and up", {1, 0}, 0, 0},
      {"nothing beyond the top-left", {0, 3}, 0, 0},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script s;
    s.PickMap0().Flag(0);
    for (int b : c.buttons) s.Click(at[b][0], at[b][1]);
    // The paint lands through the editor's camera.
    s.Click(100, 100).Exit();
    EXPECT_EQ(Run(s), 0);
    EXPECT_EQ(liveMap[MF_CAMERA_X], c.camX);
    EXPECT_EQ(liveMap[MF_CAMERA_Y], c.camY);
    EXPECT_EQ(MapCellAt(100 + c.camX, 100 + c.camY), CELL_WALL);
  }
}

TEST_F(EditorTest, TheOverviewPaintsNothingButItsButtonsWork) {
  Script s;
  s.PickMap0().Flag(0).Click(620, 20).ClickCell(3, 1).Click(100, 100).Click(620, 240).Flag(5);
  s.Click(620, 20).Click(100, 70).Exit();
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(liveMap[MF_CAMERA_X], 576);
  EXPECT_EQ(Cell(3, 1), 0);
  EXPECT_EQ(Cell(1, 1), 0);
  EXPECT_EQ(Cell(10, 1), CELL_WALL | CELL_ITEM) << "after the overview, the mask of both clicks";
}

// --- palette -------------------------------------------------------------------

struct PaletteCase {
  const char* what;
  std::function<void(Script&)> pick;  // with the palette open; ends with a tile pick
  int32_t cell;                        // what cell (1, 1) then gets
};

TEST_F(EditorTest, PalettePicksTilesOnBothPagesAndItemTypes) {
  const PaletteCase cases[] = {
      {"tile on page 0", [](Script& s) { s.Tile(10); }, 10},
      {"tile on page 1", [](Script& s) { s.Click(144, 336).Tile(10); }, 64 + 10},
      {"the page button wraps", [](Script& s) { s.Click(144, 336).Click(150, 350).Tile(63); }, 63},
      {"the sixth icon of the first row is type 5", [](Script& s) { s.Item(5).Tile(2); },
       (5 << CELL_TYPE_SHIFT) | 2},
      {"the last type of the table", [](Script& s) { s.Item(6).Tile(0); }, 6 << CELL_TYPE_SHIFT},
      {"an empty icon cell keeps the type", [](Script& s) { s.Item(5).Item(7).Item(8).Item(63).Tile(0); },
       5 << CELL_TYPE_SHIFT},
      {"a click beside both grids picks nothing", [](Script& s) { s.Item(4).Click(290, 100).Click(600, 100).Tile(1); },
       (4 << CELL_TYPE_SHIFT) | 1},
  };
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script s;
    s.PickMap0().OpenPalette();
    c.pick(s);
    // The tile pick closed the palette: this click paints.
    s.ClickCell(1, 1).Exit();
    EXPECT_EQ(Run(s), 0);
    EXPECT_EQ(Cell(1, 1), c.cell);
  }
}

struct StepperCase {
  std::vector<int> steps;
  int type;
};

TEST_F(EditorTest, TheEnemyStepperWraps) {
  const StepperCase cases[] = {
      {{1}, 1},
      {{16, 16, 1}, 33},
      {{-1}, 255},
      {{-1, 1}, 0},
      {{-16}, 255},
      {{-1, -1, -1, -1, -1, -1, 16}, 0},  // 250 + 16 is 0
      {{-1, -16}, 239},
      {{-1, -1, 16}, 0},
  };
  for (const StepperCase& c : cases) {
    Script s;
    s.PickMap0().OpenPalette();
    for (int d : c.steps) s.Step(d);
    s.Tile(9).Flag(4).ClickCell(4, 3).Exit();
    EXPECT_EQ(Run(s), 0);
    const int32_t want = c.type == 0 ? 13
                                     : static_cast<int32_t>(13u | static_cast<uint32_t>(CELL_ENEMY) |
                                                            static_cast<uint32_t>(c.type) << CELL_TYPE_SHIFT);
    EXPECT_EQ(Cell(4, 3), want) << "type " << c.type;
  }
}

// --- mouse positions off the screen -------------------------------------------

TEST_F(EditorTest, AMouseOffTheScreenActsOnNothing) {
  const int off[][2] = {{-40, 100}, {-1, 100}, {640, 100}, {100, -1}, {100, 480}, {-40, -40}};
  for (const auto& p : off) {
    SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
    Script s;
    s.PickMap0().Flag(0);
    s.Click(p[0], p[1]);         // no paint
    s.Click(p[0], p[1], RIGHT);  // no palette
    s.Mouse(p[0], p[1], LEFT).Mouse(200, 70, LEFT).Idle();  // held from off the screen: still nothing
    s.ClickCell(1, 2);  // paints: the palette is closed
    s.OpenPalette().Click(p[0], p[1]).Item(2).Tile(3);  // no pick: the palette stays open
    s.ClickCell(1, 1).Exit();
    EXPECT_EQ(Run(s), 0);
    for (int row = 0; row < 6; ++row) {
      for (int col = 0; col < kMapW; ++col) {
        const int32_t want = (col == 1 && row == 2) ? CELL_WALL
                             : (col == 1 && row == 1) ? CELL_WALL | 3 | (2 << CELL_TYPE_SHIFT)
                                                      : pristineMap[16 + row * kMapW + col];
        ASSERT_EQ(Cell(col, row), want) << col << ", " << row;
      }
    }
  }
}

// --- the map select --------------------------------------------------------------

TEST_F(EditorTest, TheWatchChoiceEditsItsMap) {
  // A stored replay of map 0, so that the select offers to watch it.
  const int32_t words[] = {0, 1234, 0, 5, 6, REPLAY_END_TAG, 0, 0};
  WriteFile("replay/tolrpy00.rpy", Bytes(reinterpret_cast<const uint8_t*>(words),
                                         reinterpret_cast<const uint8_t*>(words) + sizeof words));
  Script s;
  s.TapKey(KEY_Z).TapKey(KEY_RIGHT).TapKey(KEY_Z).Idle(31);
  s.Flag(0).ClickCell(1, 1).Click(560, 25).Exit();
  EXPECT_EQ(Run(s), 0);
  ASSERT_TRUE(MapLoad(0));
  EXPECT_EQ(liveMap[MF_WIDTH], kMapW) << "the map's own file, loaded and saved";
  EXPECT_EQ(Cell(1, 1), CELL_WALL);
  EXPECT_EQ(Cell(4, 3), kBlock);
}

TEST_F(EditorTest, LeavingTheSelectLeavesTheEditor) {
  Script s;
  s.TapKey(KEY_X).Idle(40);
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(FramesRun(), 32);
  EXPECT_FALSE(host->cursorShown());
}

// --- saving ------------------------------------------------------------------------

TEST_F(EditorTest, SaveWritesTheMapWithTheStartPointAndTheEditorsCamera) {
  Script s;
  s.PickMap0().Flag(0).ClickCell(1, 1).Click(620, 56).ClickCell(3, 2).Click(620, 240).Click(560, 25).Exit();
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(std::filesystem::file_size("dat/ch20.dat"), 68u + 4u * kMapW * kMapH);
  const std::vector<int32_t> edited(liveMap, liveMap + MAP_RECORD_INTS);
  MapClearAll();
  ASSERT_TRUE(MapLoad(0));
  EXPECT_EQ(Cell(1, 1), CELL_WALL);
  EXPECT_EQ(Cell(4, 3), kBlock);
  EXPECT_EQ(Cell(7, 5), kWalker);
  EXPECT_EQ(liveMap[MF_START_X], 200);
  EXPECT_EQ(liveMap[MF_START_Y], 192);
  EXPECT_EQ(liveMap[MF_CAMERA_X], 576);
  EXPECT_EQ(liveMap[MF_CAMERA_Y], 0);
  EXPECT_EQ(liveMap[MF_STYLE], 5 << 8);
  for (int i = 0; i < MAP_HEADER_INTS + kMapW * kMapH; ++i) ASSERT_EQ(liveMap[i], edited[i]) << i;
}

TEST_F(EditorTest, ExitWritesNothingAndLeavesTheCursorShownAndTheMusicStopped) {
  const Bytes before = ReadFile("dat/ch20.dat");
  MusicState.current = 3;
  Script s;
  s.PickMap0().Flag(0).ClickCell(1, 1).ClickCell(2, 1).Exit();
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(Cell(1, 1), CELL_WALL) << "the edits stay in memory";
  EXPECT_EQ(ReadFile("dat/ch20.dat"), before);
  EXPECT_TRUE(host->cursorShown());
  EXPECT_EQ(MusicState.current, -1);
  EXPECT_EQ(std::filesystem::directory_iterator("dat")->path().filename(), "ch20.dat") << "no temporary files";
}

TEST_F(EditorTest, AFailedSaveKeepsSaveLit) {
  const uint32_t lit = 0x7F7FFFu;
  Script s;
  s.PickMap0().Flag(0).ClickCell(1, 1);
  const int failing = s.Next();
  s.Click(560, 25);
  const int retry = s.Next();
  s.Click(560, 25).Exit();
  Keep(failing);
  Keep(retry);
  // The folder is gone while the first SAVE is clicked, and back for the second.
  host->onFrame = [this, failing, retry](kit::HeadlessHost& h) {
    if (h.frameCount() == start_ + failing) std::filesystem::rename("dat", "gone");
    if (h.frameCount() == start_ + retry) std::filesystem::rename("gone", "dat");
  };
  EXPECT_EQ(Run(s), 0);
  host->onFrame = nullptr;
  EXPECT_EQ(Pixel(Kept(failing), 570, 30), lit);
  EXPECT_NE(Pixel(Kept(retry), 570, 30), lit);
  ASSERT_TRUE(MapLoad(0));
  EXPECT_EQ(Cell(1, 1), CELL_WALL);
}

// --- a new map --------------------------------------------------------------------

TEST_F(EditorTest, AMissingMapIsMadeInTheDialogAndSaved) {
  std::filesystem::remove("dat/ch20.dat");
  Script s;
  s.PickMap0().TapKey(KEY_RIGHT).TapKey(KEY_DOWN).TapKey(KEY_Z);
  s.Flag(0).ClickCell(1, 1).Click(560, 25).Exit();
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(std::filesystem::file_size("dat/ch20.dat"), 68u + 4u * 20 * 15);
  ASSERT_TRUE(MapLoad(0));
  EXPECT_EQ(liveMap[MF_WIDTH], 20);
  EXPECT_EQ(liveMap[MF_HEIGHT], 15);
  for (int i = 0; i < MAP_HEADER_INTS + 20 * 15; ++i) {
    if (i == MF_WIDTH || i == MF_HEIGHT) continue;
    ASSERT_EQ(liveMap[i], i == 16 + 20 + 1 ? CELL_WALL : 0) << i;
  }
}

TEST_F(EditorTest, AWindowClosedInTheDialogEndsTheEditorsFirstFrame) {
  std::filesystem::remove("dat/ch20.dat");
  Script s;
  s.PickMap0().TapKey(KEY_RIGHT).Idle(10);
  const int close = kSelectFrames + 3;
  host->onFrame = [this, close](kit::HeadlessHost& h) {
    if (h.frameCount() == start_ + 1) h.closeAtFrame(start_ + close);
  };
  EXPECT_EQ(Run(s), -1);
  host->onFrame = nullptr;
  EXPECT_EQ(FramesRun(), close);
  EXPECT_FALSE(std::filesystem::exists("dat/ch20.dat"));
}

struct DialogCase {
  const char* what;
  KeyScript keys;  // ends before the jump
  int width, height;
};

TEST_F(EditorTest, NewMapDialogSizes) {
  auto taps = [](KeyScript k, uint32_t key, int n) {
    for (int i = 0; i < n; ++i) k.Tap(key);
    return k;
  };
  const DialogCase cases[] = {
      {"the smallest", KeyScript(), 11, 8},
      {"no step below one screen", KeyScript().Tap(KEY_LEFT).Tap(KEY_UP), 11, 8},
      {"across and down", taps(taps(KeyScript(), KEY_RIGHT, 3), KEY_DOWN, 2), 38, 22},
      {"and back", taps(taps(KeyScript(), KEY_RIGHT, 3), KEY_LEFT, 1).Tap(KEY_DOWN).Tap(KEY_UP), 29, 8},
      {"32 across at most", taps(KeyScript(), KEY_RIGHT, 40), 290, 8},
      {"25 down at most", taps(KeyScript(), KEY_DOWN, 30), 11, 176},
      {"down refused at 32 across", taps(taps(KeyScript(), KEY_RIGHT, 31), KEY_DOWN, 5), 290, 22},
      {"across refused at 25 down", taps(taps(KeyScript(), KEY_DOWN, 24), KEY_RIGHT, 10), 38, 176},
      {"a held key steps once", KeyScript().Hold(KEY_RIGHT, 5).Idle(), 20, 8},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.what);
    testmaps::MakeMap(5, 5, 0x0907);
    liveMap[MF_START_X] = 40;
    testmaps::CommitCopies();
    KeyScript keys = c.keys;
    const int jump = keys.Next();
    Keys(keys.Tap(KEY_Z).Idle(5));
    EXPECT_EQ(EditorNewMapDialog(), 0);
    EXPECT_EQ(MenuTest::FramesRun(), jump + 1) << "it leaves after the jump's frame";
    EXPECT_EQ(liveMap[MF_WIDTH], c.width);
    EXPECT_EQ(liveMap[MF_HEIGHT], c.height);
    EXPECT_LE(c.width * c.height, MAP_MAX_CELLS);
    for (int i = 0; i < MAP_RECORD_INTS; ++i) {
      if (i == MF_WIDTH || i == MF_HEIGHT) continue;
      ASSERT_EQ(liveMap[i] | checkpointMap[i] | pristineMap[i], 0) << i;
    }
  }
}

TEST_F(EditorTest, NewMapDialogClosedWindow) {
  testmaps::MakeMap(5, 5);
  Keys(KeyScript().Tap(KEY_RIGHT).Idle(20));
  CloseAtFrame(4);
  EXPECT_EQ(EditorNewMapDialog(), -1);
  EXPECT_EQ(MenuTest::FramesRun(), 4);
  EXPECT_EQ(liveMap[MF_WIDTH], 5) << "no map made";
}

// --- small pieces ----------------------------------------------------------------

TEST(EditorHitTest, StrictSquare) {
  struct Case {
    int x, y;
    bool hit;
  } const cases[] = {
      {312, 360, true}, {297, 360, true},  {296, 360, false}, {327, 360, true},  {328, 360, false},
      {312, 345, true}, {312, 344, false}, {312, 375, true},  {312, 376, false}, {327, 375, true},
      {296, 344, false},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorHitTest(c.x, c.y, 312, 360, 16), c.hit) << c.x << ", " << c.y;
  EXPECT_FALSE(EditorHitTest(0, 0, 0, 0, 0));
  EXPECT_TRUE(EditorHitTest(0, 0, 0, 0, 1));
  EXPECT_FALSE(EditorHitTest(-0x7FFFFFFF - 1, 0, 0x7FFFFFFF, 0, 16)) << "no overflow";
}

TEST_F(EditorTest, KindIconsDrawTheTemplateSpriteOnlyForKinds1To49) {
  // Every template sprite a solid square: the icon's centre shows whether
  // one was drawn.
  for (int k = 1; k < KIND_COUNT; ++k) {
    const int id = KindTemplate[k][KT_SPRITE] & SPR_ID_MASK;
    if (id > 0 && SpriteTable[id] == 0) SolidSprite(id, 0x00FF00, 16);
  }
  struct Case {
    int kind;
    bool sprite;
  } const cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {43, true}, {47, true},
                     {49, true}, {50, false}, {200, false}, {255, false}, {-3, false}};
  for (const Case& c : cases) {
    KitDrawRect(0, 0, 640, 480, 0, 1);
    EditorDrawKindIcon(200, 200, c.kind);
    KitPresent();
    const std::vector<uint32_t>& f = host->lastFrame();
    EXPECT_EQ(Pixel(f, 200, 200) == 0x00FF00u, c.sprite) << "kind " << c.kind;
    EXPECT_EQ(Pixel(f, 168, 220), 0xFFFFFFu) << "the box, kind " << c.kind;
  }
}

// --- pictures ---------------------------------------------------------------------

// A map with the things the editor shows: ground, a block with a gem, a
// walker, a checkpoint, the exit and the start point.
TEST_F(EditorTest, PictureOfTheMapView) {
  LoadGameGraphics();
  Script s;
  s.PickMap0().Flag(0).Flag(5).Mouse(330, 150, 0, 2);
  const int frame = s.Next() - 1;
  s.Exit();
  Keep(frame);
  EXPECT_EQ(Run(s), 0);
  EXPECT_TRUE(golden::Matches(Kept(frame), golden::Path("map", "editor_view")));
}

TEST_F(EditorTest, PictureOfTheEnemyOverlayInTheOverview) {
  LoadGameGraphics();
  Script s;
  s.PickMap0().Flag(4).Click(620, 20).Mouse(200, 200, 0, 2);
  const int frame = s.Next() - 1;
  s.Exit();
  Keep(frame);
  EXPECT_EQ(Run(s), 0);
  EXPECT_TRUE(golden::Matches(Kept(frame), golden::Path("map", "editor_overview")));
}

TEST_F(EditorTest, PictureOfThePalette) {
  LoadGameGraphics();
  Script s;
  s.PickMap0().OpenPalette().Item(5).Step(1).Step(1).Step(1).Step(1).Mouse(100, 70, 0, 2);
  const int frame = s.Next() - 1;
  s.Tile(0).Exit();
  Keep(frame);
  EXPECT_EQ(Run(s), 0);
  EXPECT_TRUE(golden::Matches(Kept(frame), golden::Path("map", "editor_palette")));
}

}  // namespace
