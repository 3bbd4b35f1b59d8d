// The configuration screen: the item cursor from the title and in game, the
// values each item offers, the key assignment (capture, swap, defaults),
// the restart result, the fades, what it writes, and its pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "menus/menus.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/save.h"
#include "shell/sprites.h"
#include "support/menu_fixture.h"

namespace {

constexpr int kFadeIn = 32;  // frames from the title before input counts

class ConfigTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Timer control presents every frame: scripted keys keep their frames
    // when a case switches to 30FPS.
    saveRecord[SLOT_FRAME_CONTROL] = 1;
  }
  // From the title the screen takes input from frame 32 on.
  static KeyScript FromTitle() { return KeyScript().Idle(kFadeIn); }
  // Back to EXIT with a release of attack, then leave with a jump release.
  static KeyScript& Leave(KeyScript& k) { return k.Tap(KEY_X).Tap(KEY_Z); }

  int Run(const KeyScript& keys, int inGame) {
    Keys(keys);
    return MenuConfig(inGame);
  }
  std::array<int32_t, 3> KeyRows() const {
    return {saveRecord[SLOT_KEY_JUMP], saveRecord[SLOT_KEY_ATTACK], saveRecord[SLOT_KEY_PAUSE]};
  }
};

struct ItemCase {
  const char* what;
  int inGame;
  KeyScript keys;  // moves the cursor and presses right or left on an item
  int slot;
  int32_t before, after;
};

TEST_F(ConfigTest, TheCursorReachesItemsFromTheTitleAndInGame) {
  const ItemCase cases[] = {
      {"title: up twice is SE VOLUME", 0, FromTitle().Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_LEFT), SLOT_SE_VOLUME, 90, 89},
      {"title: down from EXIT wraps to PLAYER REST", 0, FromTitle().Tap(KEY_DOWN).Tap(KEY_RIGHT), SLOT_LIVES_CHOICE, 1, 2},
      {"title: down four times is FRAME RATE", 0,
       FromTitle().Tap(KEY_DOWN).Tap(KEY_DOWN).Tap(KEY_DOWN).Tap(KEY_DOWN).Tap(KEY_RIGHT), SLOT_FRAME_RATE, 0, 1},
      // The first up comes while the fade-in is still on: with it taken the
      // cursor would end on BGM VOLUME.
      {"title: input waits for the fade-in", 0, KeyScript().Idle(kFadeIn - 2).Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_LEFT),
       SLOT_SE_VOLUME, 90, 89},
      {"in game: down from EXIT is PLAY VOICE", 1, KeyScript().Tap(KEY_DOWN).Tap(KEY_RIGHT), SLOT_VOICE_OFF, 0, 1},
      {"in game: up from PLAY VOICE is EXIT", 1, KeyScript().Tap(KEY_DOWN).Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_RIGHT),
       SLOT_SE_VOLUME, 90, 91},
      {"in game: up four times is PLAY VOICE", 1, KeyScript().Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_RIGHT),
       SLOT_VOICE_OFF, 0, 1},
      {"in game: no way to FRAME CONTROL", 1, KeyScript().Tap(KEY_DOWN).Tap(KEY_UP).Tap(KEY_DOWN).Tap(KEY_LEFT),
       SLOT_VOICE_OFF, 1, 0},
      {"a held key blocks the next press", 0, FromTitle().Hold(KEY_DOWN, 3).Hold(KEY_DOWN | KEY_RIGHT, 3).Idle().Tap(KEY_RIGHT),
       SLOT_LIVES_CHOICE, 1, 2},
      {"attack sends the cursor to EXIT", 0, FromTitle().Tap(KEY_DOWN).Tap(KEY_X).Tap(KEY_DOWN).Tap(KEY_RIGHT),
       SLOT_LIVES_CHOICE, 1, 2},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.what);
    saveRecord[c.slot] = c.before;
    KeyScript keys = c.keys;
    EXPECT_EQ(Run(Leave(keys), c.inGame), 0);
    EXPECT_EQ(saveRecord[c.slot], c.after);
    saveRecord[c.slot] = c.before;
  }
}

struct ValueCase {
  const char* what;
  int gems;
  int slot;
  int downs;  // from EXIT to the item
  int32_t before;
  uint32_t key;
  int taps;
  int32_t after;
};

TEST_F(ConfigTest, ValuesStopAtTheirEnds) {
  const ValueCase cases[] = {
      {"0 gems: lives 1, 3 and 5", 0, SLOT_LIVES_CHOICE, 1, 0, KEY_RIGHT, 5, 2},
      {"49 gems: still three", 49, SLOT_LIVES_CHOICE, 1, 0, KEY_RIGHT, 5, 2},
      {"50 gems: four", 50, SLOT_LIVES_CHOICE, 1, 0, KEY_RIGHT, 5, 3},
      {"5000 gems: all nine", 5000, SLOT_LIVES_CHOICE, 1, 0, KEY_RIGHT, 12, 8},
      {"a choice above what the gems offer can only go down", 0, SLOT_LIVES_CHOICE, 1, 8, KEY_RIGHT, 2, 8},
      {"lives stop at the first", 5000, SLOT_LIVES_CHOICE, 1, 2, KEY_LEFT, 4, 0},
      {"BGM at 100", 0, SLOT_BGM_VOLUME, 7, 100, KEY_RIGHT, 2, 100},
      {"BGM at 0", 0, SLOT_BGM_VOLUME, 7, 0, KEY_LEFT, 2, 0},
      {"SE down", 0, SLOT_SE_VOLUME, 8, 3, KEY_LEFT, 5, 0},
      {"right and left at once", 0, SLOT_BGM_VOLUME, 7, 50, KEY_RIGHT | KEY_LEFT, 3, 50},
      {"at 100, right and left at once", 0, SLOT_BGM_VOLUME, 7, 100, KEY_RIGHT | KEY_LEFT, 1, 99},
      {"two values: no wrap", 0, SLOT_FRAME_RATE, 4, 0, KEY_RIGHT, 3, 1},
      {"two values: no wrap left", 0, SLOT_VOICE_OFF, 6, 1, KEY_LEFT, 3, 0},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    saveRecord[SLOT_TOTAL_GEMS] = c.gems;
    saveRecord[c.slot] = c.before;
    KeyScript keys = FromTitle();
    for (int i = 0; i < c.downs; ++i) keys.Tap(KEY_DOWN);
    for (int i = 0; i < c.taps; ++i) keys.Tap(c.key);
    Run(Leave(keys), 0);
    EXPECT_EQ(saveRecord[c.slot], c.after);
  }
}

TEST_F(ConfigTest, KeyAssignCaptureTable) {
  struct Case {
    const char* what;
    std::array<int32_t, 3> before;
    int row;
    int32_t raw;
    bool stored;
    std::array<int32_t, 3> after;
  };
  const std::array<int32_t, 3> defaults = {0x10, 0x20, 0x1000};
  const Case cases[] = {
      {"a free button", defaults, 0, 0x40, true, {0x40, 0x20, 0x1000}},
      {"attack's button on jump: they swap", defaults, 0, 0x20, true, {0x20, 0x10, 0x1000}},
      {"jump's button on pause: they swap", defaults, 2, 0x10, true, {0x1000, 0x20, 0x10}},
      {"its own button", defaults, 1, 0x20, true, defaults},
      {"pad button 10", defaults, 1, 0x4000, true, {0x10, 0x4000, 0x1000}},
      {"pad button 11, the highest", defaults, 2, 0x8000, true, {0x10, 0x20, 0x8000}},
      {"one of several buttons of another row", {0x10, 0x2020, 0x1000}, 0, 0x20, true, {0x20, 0x10, 0x1000}},
      {"two buttons", defaults, 0, 0x30, false, defaults},
      {"a button with a direction", defaults, 0, 0x11, false, defaults},
      {"a direction", defaults, 0, 0x08, false, defaults},
      {"above the pad buttons", defaults, 0, 0x10000, false, defaults},
      {"nothing", defaults, 0, 0, false, defaults},
      {"the top bit", defaults, 0, INT32_MIN, false, defaults},
      {"not a button row", defaults, 3, 0x40, false, defaults},
      {"no row", defaults, -1, 0x40, false, defaults},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    saveRecord[SLOT_KEY_JUMP] = c.before[0];
    saveRecord[SLOT_KEY_ATTACK] = c.before[1];
    saveRecord[SLOT_KEY_PAUSE] = c.before[2];
    saveRecord[SLOT_KEY_AUX1] = 0x20;
    saveRecord[SLOT_KEY_AUX6] = 0x1000;
    EXPECT_EQ(KeyAssignCapture(c.row, c.raw), c.stored);
    EXPECT_EQ(KeyRows(), c.after);
    EXPECT_EQ(saveRecord[SLOT_KEY_AUX1], 0x20);
    EXPECT_EQ(saveRecord[SLOT_KEY_AUX6], 0x1000);
  }
}

TEST_F(ConfigTest, KeyAssignSubMenu) {
  LoadMenuSounds();
  saveRecord[SLOT_KEY_AUX1] = 0x2000;  // Space: touched by nothing here
  KeyScript keys = FromTitle();
  keys.Tap(KEY_UP).Tap(KEY_Z);                                   // KEY ASSIGN, opened on its EXIT row
  keys.Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_UP);          // up to JUMP; directions store nothing
  keys.Tap(KEY_X);                                               // X on JUMP: swaps with attack
  const int afterCapture = keys.Next();
  keys.Tap(KEY_X | KEY_C).Tap(KEY_C | KEY_RIGHT).Tap(KEY_RIGHT);  // refused
  const int afterRefused = keys.Next();
  keys.Tap(KEY_DOWN).Tap(KEY_DOWN).Tap(KEY_DOWN);                // to DEFAULT SETTING
  keys.Tap(KEY_C);                                               // no game meaning: nothing
  const int beforeDefault = keys.Next();
  keys.Tap(KEY_Z);                                               // Z is attack now: defaults
  keys.Tap(KEY_DOWN).Tap(KEY_X);                                 // EXIT row: closes the sub-menu
  Leave(keys);
  std::vector<std::array<int32_t, 3>> seen;
  host->onFrame = [&](kit::HeadlessHost& h) {
    for (int f : {afterCapture, afterRefused, beforeDefault})
      if (h.frameCount() == HostFrame(f)) seen.push_back(KeyRows());
  };
  EXPECT_EQ(Run(keys, 0), 0);
  host->onFrame = nullptr;
  ASSERT_EQ(seen.size(), 3u);
  const std::array<int32_t, 3> swapped = {0x20, 0x10, 0x1000};
  EXPECT_EQ(seen[0], swapped);
  EXPECT_EQ(seen[1], swapped);
  EXPECT_EQ(seen[2], swapped);
  EXPECT_EQ(KeyRows(), (std::array<int32_t, 3>{0x10, 0x20, 0x1000}));
  EXPECT_EQ(saveRecord[SLOT_KEY_AUX1], 0x2000);
  EXPECT_EQ(Played(), (std::vector<int>{SE_CURSOR, SE_CONFIRM,                                   // open
                                        SE_CURSOR, SE_CURSOR, SE_CURSOR, SE_CURSOR, SE_CONFIRM,  // capture
                                        SE_CURSOR, SE_CURSOR, SE_CURSOR, SE_CONFIRM,             // defaults
                                        SE_CURSOR, SE_CONFIRM,                                   // close
                                        SE_CURSOR, SE_CONFIRM}));                                // leave
  std::vector<int32_t> expected(saveRecord, saveRecord + SAVE_SLOTS);
  expected[SLOT_SCRAMBLE_SEED] = 0;
  EXPECT_EQ(SavedRecord(), expected);
}

struct RestartCase {
  const char* what;
  int inGame;
  std::vector<uint32_t> taps;  // after the fade-in
  int result;
};

TEST_F(ConfigTest, RestartOnlyForScreenModeColourModeOrFrameControl) {
  const RestartCase cases[] = {
      {"nothing changed", 0, {}, 0},
      {"frame rate alone", 0, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT}, 0},
      {"screen mode", 0, {KEY_DOWN, KEY_DOWN, KEY_LEFT}, 1},
      {"screen mode and back", 0, {KEY_DOWN, KEY_DOWN, KEY_LEFT, KEY_RIGHT}, 0},
      {"colour mode", 0, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT}, 1},
      {"frame control", 0, {KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_LEFT}, 1},
      {"volumes, voice and lives", 0, {KEY_UP, KEY_UP, KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_DOWN,
                                       KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT}, 0},
      {"in game nothing of it can change", 1, {KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_LEFT, KEY_RIGHT}, 0},
  };
  for (const RestartCase& c : cases) {
    SCOPED_TRACE(c.what);
    saveRecord[SLOT_SCREEN_MODE] = 1;
    saveRecord[SLOT_COLOUR_MODE] = 0;
    saveRecord[SLOT_FRAME_RATE] = 0;
    saveRecord[SLOT_FRAME_CONTROL] = 1;  // every frame presented, also at 30FPS
    KeyScript keys = c.inGame ? KeyScript() : FromTitle();
    for (uint32_t k : c.taps) keys.Tap(k);
    EXPECT_EQ(Run(Leave(keys), c.inGame), c.result);
  }
}

TEST_F(ConfigTest, LeavingFadesFromTheTitleAndEndsAtOnceInGame) {
  // From the title: the frame of the EXIT release already draws the fade at
  // 2, so 30 more frames reach 32.
  Keys(FromTitle().Tap(KEY_Z));
  EXPECT_EQ(MenuConfig(0), 0);
  EXPECT_EQ(FramesRun(), kFadeIn + 2 + 30);
  // In game: no fade-in, and the frame of the release is the last, drawn
  // fully covered (only the frame-rate meter shows through). The box is
  // drawn under the green tint the item list leaves: navy 31 times 127/255.
  SpriteTable[SPR_CAPTURE] = KitMakeImage(640, 480);
  Keys(KeyScript().Idle(3).Tap(KEY_Z));
  KeepFrame(4);
  EXPECT_EQ(MenuConfig(1), 0);
  EXPECT_EQ(FramesRun(), 5);
  const std::vector<uint32_t>& last = KeptFrame(4);
  for (int y = 0; y < 460; y += 7)
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(last[static_cast<size_t>(y * 640 + x)], 0x00000Fu) << x << ", " << y;
}

TEST_F(ConfigTest, SeVolumeSamplesTheNewVolume) {
  LoadMenuSounds();
  // The cursor reaches SE VOLUME in frame 34 (the second up); the sample
  // plays whenever the frame count is a multiple of 30 meanwhile.
  Keys(FromTitle().Tap(KEY_UP).Tap(KEY_UP).Idle(60).Tap(KEY_X).Tap(KEY_Z));
  EXPECT_EQ(MenuConfig(0), 0);
  EXPECT_EQ(Played(), (std::vector<int>{SE_CURSOR, SE_CURSOR, SE_CONFIRM, SE_CONFIRM, SE_CURSOR, SE_CONFIRM}));
}

TEST_F(ConfigTest, AClosedWindowReturnsMinusOneAndWritesNothing) {
  Keys(FromTitle().Tap(KEY_DOWN).Tap(KEY_DOWN).Tap(KEY_LEFT).Idle(5));
  CloseAtFrame(kFadeIn + 8);
  EXPECT_EQ(MenuConfig(0), -1);
  EXPECT_EQ(saveRecord[SLOT_SCREEN_MODE], 0) << "the change stays in memory";
  EXPECT_FALSE(SettingsFileExists());
}

TEST_F(ConfigTest, PictureFromTheTitle) {
  LoadGameGraphics();
  saveRecord[SLOT_TOTAL_GEMS] = 600;  // six PLAYER REST choices
  saveRecord[SLOT_LIVES_CHOICE] = 4;
  saveRecord[SLOT_BGM_VOLUME] = 37;
  saveRecord[SLOT_FRAME_RATE] = 1;
  Keys(FromTitle().Tap(KEY_UP).Tap(KEY_UP).Idle(8).Tap(KEY_X).Tap(KEY_Z));
  KeepFrame(kFadeIn + 6);  // on SE VOLUME
  EXPECT_EQ(MenuConfig(0), 0);
  ExpectGolden("config_title", KeptFrame(kFadeIn + 6));
}

TEST_F(ConfigTest, PictureInGameWithTheKeyAssignment) {
  LoadGameGraphics();
  // The still of the paused game: a stage background.
  SetBlend(BLEND_NONE, 255);
  DrawSprite(0, 0, 1806);
  CaptureScreen();
  saveRecord[SLOT_KEY_PAUSE] = 0x4000;  // pad button 10 shows as 6384
  saveRecord[SLOT_VOICE_OFF] = 1;
  Keys(KeyScript().Tap(KEY_UP).Tap(KEY_Z).Tap(KEY_UP).Tap(KEY_UP).Idle(4).Tap(KEY_DOWN).Tap(KEY_DOWN).Tap(KEY_X).Tap(KEY_X).Tap(KEY_Z));
  KeepFrame(8);  // KEY ASSIGN open, on PAUSE
  EXPECT_EQ(MenuConfig(1), 0);
  ExpectGolden("config_in_game", KeptFrame(8));
}

}  // namespace
