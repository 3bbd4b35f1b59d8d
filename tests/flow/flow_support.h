// Driving the flow's screens headless: a scratch game folder, the kit and
// the saved record at their first-run defaults, and input scripted by frame
// the way the runner counts frames (frame n ends with the n-th EndFrame from
// the start of the script, nested screens included).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "actors/objects.h"
#include "actors/player.h"
#include "map/test_maps.h"
#include "platform/image_store.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/startup.h"
#include "support/golden.h"
#include "support/pictures.h"

namespace flowtest {

// Raw kit bits with the default key assignment.
constexpr uint32_t kDown = 0x01;
constexpr uint32_t kLeft = 0x02;
constexpr uint32_t kRight = 0x04;
constexpr uint32_t kUp = 0x08;
constexpr uint32_t kJump = 0x10;    // Z
constexpr uint32_t kAttack = 0x20;  // X
constexpr uint32_t kPause = 0x1000; // Esc

// The scripted input and the frame count; one per test (the observer is a
// plain function).
struct Script {
  kit::HeadlessHost* host = nullptr;
  std::map<int, uint32_t> bits;  // from frame n on
  int frame = 0;                 // EndFrames since Start
  int closeAt = -1;              // the window closes during this frame
  std::vector<int> picturesAt;   // frames whose picture is kept
  std::map<int, std::vector<uint32_t>> pictures;
  std::map<int, std::function<void()>> actions;  // run at the start of frame n
  std::function<uint32_t(int)> bitsFn;           // when set, the bits of frame n

  uint32_t BitsFor(int n) const {
    if (bitsFn) return bitsFn(n);
    auto it = bits.upper_bound(n);
    if (it == bits.begin()) return 0;
    return std::prev(it)->second;
  }
  // What the devices hold from the start of frame n: the game's next reads
  // see it (a pump takes the host's state into the kit).
  void Apply(int n) {
    auto action = actions.find(n);
    if (action != actions.end()) action->second();
    kit::InputState s;
    s.keyboard = BitsFor(n);
    host->setInput(s);
    if (closeAt >= 0 && n >= closeAt) host->requestClose();
    KitProcessMessages();
  }
};

inline Script script;

inline void OnEndFrame() {
  script.frame += 1;
  for (int f : script.picturesAt)
    if (f == script.frame) script.pictures[f] = script.host->lastFrame();
  script.Apply(script.frame + 1);
}

using testpictures::MakePicture;
using testpictures::Rgb;

// Made-up pictures for the sprites the flow's screens draw, each with a shape
// that shows its place, size and blending: the bitmap fonts (a block per
// glyph, shaded by its code), the pictures, captions, halo, banner, title
// and logo. The capture holds a diagonal pattern.
inline void MakeFlowSprites() {
  // The small font holds codes 33..95 (ids 161..223), the big one the
  // capitals (ids 224..249).
  for (int c = 33; c < 96; ++c) {
    SpriteTable[SPR_SMALL_FONT + c] = MakePicture(10, 14, [c](int x, int y) {
      return (x == 0 || y == 13 || (x + y + c) % 5 == 0) ? Rgb(250, 4 * (c - 32), 120) : 0u;
    });
  }
  for (int c = 'A'; c <= 'Z'; ++c) {
    SpriteTable[SPR_BIG_FONT + c] = MakePicture(18, 28, [c](int x, int y) {
      return (x < 3 || y > 24 || (x * y + c) % 7 == 0) ? Rgb(120, 250, 6 * (c - 64)) : 0u;
    });
  }
  for (int id : {26, 28, 29})
    SpriteTable[id] = MakePicture(480, 400, [id](int x, int y) { return Rgb(x / 2, y / 2, id * 8); });
  SpriteTable[27] = MakePicture(320, 120, [](int x, int y) { return (x / 16 + y / 16) % 2 ? Rgb(200, 40, 40) : 0u; });
  SpriteTable[16] = MakePicture(640, 480, [](int x, int y) { return Rgb(x / 3, 60, y / 2); });
  SpriteTable[30] = MakePicture(16, 16, [](int x, int y) { return x > 5 && x < 10 && y > 10 ? Rgb(255, 255, 255) : 0u; });
  SpriteTable[1796] = MakePicture(128, 128, [](int x, int y) {
    const int dx = x - 64, dy = y - 64;
    return dx * dx + dy * dy < 3600 && (dx > 0 || dy > 0) ? Rgb(250, 250, 200) : 0u;
  });
  for (int id = 1797; id <= 1817; ++id)
    SpriteTable[id] = MakePicture(400, 32, [id](int x, int y) { return y % 8 < 4 ? Rgb(id & 255, x / 2, 200) : 0u; });
  SpriteTable[1805] = MakePicture(208, 144, [](int x, int y) { return Rgb(200, x, y); });
  for (int id : {53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63})
    SpriteTable[id] = MakePicture(96, 48, [id](int x, int y) { return (x + y) % 9 < 6 ? Rgb(id * 4, 220, x) : 0u; });
  const int capture = SpriteTable[SPR_CAPTURE];
  kit::Image* img = kit::findImage(capture);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) img->row(y)[x] = Rgb((x + y) / 5, x / 3, y / 2);
}

// Compares a picture with tests/flow/fixtures/NAME.png, pixel-exact; with
// VELMORA_UPDATE_GOLDEN set it writes the file instead.
inline void ExpectGolden(const std::string& name, const std::vector<uint32_t>& frame) {
  EXPECT_TRUE(golden::Matches(frame, golden::Path("flow", name))) << name;
}

}  // namespace flowtest

class FlowTest : public MapFolderTest {
 protected:
  static constexpr int kSafetyCloseFrame = 20000;

  void SetUp() override {
    MapFolderTest::SetUp();
    InitKit();
    std::memset(saveRecord, 0, sizeof saveRecord);
    SaveDefaults();
    saveRecord[SLOT_SCREEN_MODE] = 1;
    FrameStatsReset();
    MusicState = {};
    MusicState.current = -1;
    for (int& h : SpriteTable) h = 0;
    SpriteTable[SPR_CAPTURE] = KitMakeImage(640, 480);
    textColour = KitMakeColour(255, 255, 255);
    textEdgeColour = KitMakeColour(0, 0, 0);
    flowtest::script = {};
    flowtest::script.host = host.get();
  }
  void TearDown() override {
    endFrameObserver = nullptr;
    flowtest::script = {};
    for (int& h : SpriteTable) h = 0;
    MapFolderTest::TearDown();
  }

  // Starts counting frames and feeding the script from frame 1. Without a
  // close the window still closes at a frame no screen under test reaches,
  // so a screen that waits for ever fails instead of hanging.
  void Start(std::map<int, uint32_t> bits = {}, int closeAt = -1) {
    flowtest::script.bits = std::move(bits);
    flowtest::script.closeAt = closeAt >= 0 ? closeAt : kSafetyCloseFrame;
    flowtest::script.frame = 0;
    endFrameObserver = &flowtest::OnEndFrame;
    flowtest::script.Apply(1);
  }
  void KeepPictureAt(int frame) { flowtest::script.picturesAt.push_back(frame); }
  // fn runs at the start of frame n (before its input is read); set before Start.
  static void At(int frame, std::function<void()> fn) { flowtest::script.actions[frame] = std::move(fn); }
  const std::vector<uint32_t>& PictureAt(int frame) { return flowtest::script.pictures[frame]; }
  static int Frames() { return flowtest::script.frame; }

  // A story or time-attack player in a fresh table, with columns set by the
  // test.
  static void MakePlayer(int mode, int mapIndex, int difficulty) {
    testmaps::ResetTables();
    playerSlot = ObjAlloc();
    for (int c = 0; c < OBJ_COLUMNS; ++c) ObjectTable[c][playerSlot] = 0;
    ObjectTable[OC_KIND][playerSlot] = OBJ_PLAYER;
    ObjectTable[OC_MODE][playerSlot] = mode;
    ObjectTable[OC_MAP_INDEX][playerSlot] = mapIndex;
    ObjectTable[OC_DIFFICULTY][playerSlot] = difficulty;
    ObjectTable[OC_LIVES][playerSlot] = 3;
    ObjectTable[OC_LIFE][playerSlot] = 20;
    ObjectTable[OC_MAX_LIFE][playerSlot] = 20;
    ObjectTable[OC_RESULT][playerSlot] = RESULT_RUNNING;
  }
  static int32_t& Column(int c) { return ObjectTable[c][playerSlot]; }

  // A 20 x 10 floor with walls at both ends; the player starts standing on
  // it. No background theme, so pictures show the tiles and the HUD only.
  static void MakeFloorMap(int mapIndex) {
    testmaps::MakeMap(20, 10, 5 << 8);
    for (int col = 0; col < 20; ++col) testmaps::Cell(col, 8) = CELL_WALL | 2;
    for (int row = 0; row < 10; ++row) {
      testmaps::Cell(0, row) = CELL_WALL | 2;
      testmaps::Cell(19, row) = CELL_WALL | 2;
    }
    liveMap[MF_START_X] = 320;
    liveMap[MF_START_Y] = 8 * 64;
    testmaps::CommitCopies();
    currentMapIndex = mapIndex;
    // A bright floor tile, so that pictures show the veil.
    if (SpriteTable[SPR_TILE0 + 2] == 0)
      SpriteTable[SPR_TILE0 + 2] = flowtest::MakePicture(64, 64, [](int x, int y) { return flowtest::Rgb(200, 180 + y, 100 + x); });
  }

};
