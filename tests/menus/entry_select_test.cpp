// The entry select: playing, registering, renaming and erasing entries
// under scripted keys, the name entry, when the settings file is written,
// the draws of its jittered boxes at 60 and 30 frames per second, and its
// pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "actors/effects.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "shell/frame.h"
#include "shell/save.h"
#include "support/menu_fixture.h"

namespace {

constexpr int kFadeIn = 32;  // frames before input counts
constexpr int kFadeOut = 32;  // frames from the one that starts leaving to the end
constexpr int kVoice = 100 + VOICE_DIALOG;

using Entry = std::array<int32_t, 10>;  // eight letters, progress, play count

Entry EntryOf(int e) {
  Entry out;
  for (int i = 0; i < 10; ++i) out[static_cast<size_t>(i)] = saveRecord[SLOT_ENTRY_NAME + SLOT_ENTRY_STRIDE * e + i];
  return out;
}

void SetEntry(int e, const Entry& v) {
  for (int i = 0; i < 10; ++i) saveRecord[SLOT_ENTRY_NAME + SLOT_ENTRY_STRIDE * e + i] = v[static_cast<size_t>(i)];
}

constexpr Entry kEmpty = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0};
// "AB" on NOCTURNE, map 30 reached (area 3), seven runs.
constexpr Entry kAb = {0, 1, -1, -1, -1, -1, -1, -1, 0x11E, 7};

class EntrySelectTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    for (int e = 0; e < ENTRY_COUNT; ++e) SetEntry(e, kEmpty);
  }
  static KeyScript AfterFadeIn() { return KeyScript().Idle(kFadeIn); }
  // Counts the frames in which the settings file existed before the screen
  // returned.
  void WatchForEarlyWrites() {
    earlyWrites = 0;
    host->onFrame = [this](kit::HeadlessHost&) {
      if (SettingsFileExists()) ++earlyWrites;
    };
  }
  int earlyWrites = 0;
};

struct EntryCase {
  const char* what;
  int32_t clearedBits, gems;
  Entry before;  // entry 1; 0 and 2 are empty
  KeyScript keys;
  int result;
  int leaveFrame;  // the frame that starts the fade-out
  int entry;       // the entry to look at afterwards
  Entry after;
  std::vector<int> sounds;
};

TEST_F(EntrySelectTest, ChooseRegisterRenameAndBack) {
  const int C = SE_CURSOR, K = SE_CONFIRM, L = SE_LETTER, E = SE_ERASE;
  const EntryCase cases[] = {
      {"START on a missing entry stays", 0, 0, kEmpty,
       AfterFadeIn().Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_X).Tap(KEY_X), ENTRY_BACK, 39, 0, kEmpty, {K, K, K, K}},
      {"START on an entry", 0, 0, kAb, AfterFadeIn().Tap(KEY_Z).Tap(KEY_DOWN).Tap(KEY_Z), 1, 37, 1, kAb, {K, C, K}},
      {"register, delete, END", 0, 0, kEmpty,
       AfterFadeIn()
           .Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_Z)                                    // REGIST on entry 0
           .Tap(KEY_DOWN).Tap(KEY_Z)                                               // NOCTURNE
           .Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_UP).Tap(KEY_RIGHT).Tap(KEY_RIGHT).Tap(KEY_Z)  // B
           .Tap(KEY_LEFT).Tap(KEY_Z)                                               // A
           .Tap(KEY_X)                                                             // attack deletes A
           .Tap(KEY_RIGHT).Tap(KEY_RIGHT).Tap(KEY_Z)                               // C
           .Tap(KEY_UP).Tap(KEY_RIGHT).Tap(KEY_RIGHT).Tap(KEY_RIGHT).Tap(KEY_Z)    // the delete cell
           .Tap(KEY_RIGHT).Tap(KEY_Z)                                              // END
           .Tap(KEY_X),
       ENTRY_BACK, 81, 0, {1, -1, -1, -1, -1, -1, -1, -1, 0x101, 0},
       {C, K, K, C, C, C, C, C, C, L, C, L, K, E, C, C, L, C, C, C, C, E, C, K, K}},
      {"eight letters, then the cursor is on END and letters do nothing", 0, 0, kEmpty,
       AfterFadeIn()
           .Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_DOWN).Tap(KEY_DOWN).Tap(KEY_Z)  // REGIST on entry 2
           .Tap(KEY_Z)                                                       // ETUDE
           .Tap(KEY_DOWN).Tap(KEY_RIGHT)                                     // A
           .Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_Z)
           .Tap(KEY_DOWN).Tap(KEY_Z)                                         // G: nothing
           .Tap(KEY_UP).Tap(KEY_Z)                                           // END
           .Tap(KEY_X),
       ENTRY_BACK, 73, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0x001, 0},
       {C, K, C, C, K, C, C, L, L, L, L, L, L, L, L, C, C, K, K}},
      {"an empty name is NAMELESS", 0, 0, kEmpty,
       AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_X), ENTRY_BACK, 43, 0,
       {13, 0, 12, 4, 11, 4, 18, 18, 0x001, 0}, {C, K, K, K, K}},
      {"two difficulties: up picks NOCTURNE", 1022, 9998, kEmpty,
       AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_UP).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_X), ENTRY_BACK, 45,
       0, {13, 0, 12, 4, 11, 4, 18, 18, 0x101, 0}, {C, K, K, C, K, K}},
      {"all areas completed: KNIGHTMARE", 1023, 0, kEmpty,
       AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_UP).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_X), ENTRY_BACK, 45,
       0, {13, 0, 12, 4, 11, 4, 18, 18, 0x200, 0}, {C, K, K, C, K, K}},
      {"9999 gems: KNIGHTMARE", 0, 9999, kEmpty,
       AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_UP).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_X), ENTRY_BACK, 45,
       0, {13, 0, 12, 4, 11, 4, 18, 18, 0x200, 0}, {C, K, K, C, K, K}},
      {"a rename keeps difficulty, progress and play count", 0, 0, kAb,
       AfterFadeIn()
           .Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_DOWN).Tap(KEY_Z)  // REGIST on entry 1: straight to the name
           .Tap(KEY_DOWN).Tap(KEY_Z)                           // G after "AB"
           .Tap(KEY_UP).Tap(KEY_Z)                             // END
           .Tap(KEY_X),
       ENTRY_BACK, 49, 1, {0, 1, 6, -1, -1, -1, -1, -1, 0x11E, 7}, {C, K, C, K, C, L, C, K, K}},
      {"attack in the difficulty choice creates nothing", 0, 0, kEmpty,
       AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_X).Tap(KEY_X), ENTRY_BACK, 41, 0, kEmpty,
       {C, K, K, K, K}},
      {"keys during the fades do nothing", 0, 0, kAb,
       KeyScript().Tap(KEY_Z).Tap(KEY_DOWN).Idle(kFadeIn - 4).Tap(KEY_Z).Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_X).Tap(KEY_DOWN),
       1, 37, 1, kAb, {K, C, K}},
  };
  LoadMenuSounds();
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("vkconfig.cfg");
    for (int e = 0; e < ENTRY_COUNT; ++e) SetEntry(e, e == 1 ? c.before : kEmpty);
    saveRecord[SLOT_CLEARED_BITS] = c.clearedBits;
    saveRecord[SLOT_TOTAL_GEMS] = c.gems;
    Played();
    Keys(c.keys);
    WatchForEarlyWrites();
    const int result = MenuEntrySelect();
    host->onFrame = nullptr;
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(FramesRun(), c.leaveFrame + kFadeOut);
    EXPECT_EQ(EntryOf(c.entry), c.after);
    EXPECT_EQ(Played(), c.sounds);
    // Written once, on leaving.
    EXPECT_EQ(earlyWrites, 0);
    std::vector<int32_t> expected(saveRecord, saveRecord + SAVE_SLOTS);
    expected[SLOT_SCRAMBLE_SEED] = 0;
    EXPECT_EQ(SavedRecord(), expected);
  }
}

TEST_F(EntrySelectTest, EraseAsksFirst) {
  struct Case {
    const char* what;
    uint32_t answer;
    Entry after;
    std::vector<int> sounds;
  };
  const int C = SE_CURSOR, K = SE_CONFIRM;
  const Case cases[] = {
      {"yes: all ten slots are 0", KEY_UP, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {C, C, K, C, K, kVoice, C, K, K}},
      {"no: kept", KEY_DOWN, kAb, {C, C, K, C, K, kVoice, C, K, K}},
  };
  LoadMenuSounds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetEntry(1, kAb);
    Played();
    // EXPUNGE on entry 1; the dialog runs from the frame of that release
    // (41) on; after it the select reads keys again two frames later.
    Keys(AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_DOWN).Tap(KEY_Z)
             .Tap(c.answer).Tap(KEY_Z).Idle(2).Tap(KEY_X));
    EXPECT_EQ(MenuEntrySelect(), ENTRY_BACK);
    EXPECT_EQ(EntryOf(1), c.after);
    EXPECT_EQ(Played(), c.sounds);
    EXPECT_EQ(SavedRecord()[SLOT_ENTRY_PROGRESS + SLOT_ENTRY_STRIDE], c.after[8]);
  }
  // An erased entry shows NO ENTRY and can be registered again, which first
  // clears its letters.
  SetEntry(1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Keys(AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_Z)  // REGIST, ETUDE
           .Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_UP).Tap(KEY_Z)                        // G, END
           .Tap(KEY_X));
  EXPECT_EQ(MenuEntrySelect(), ENTRY_BACK);
  EXPECT_EQ(EntryOf(1), (Entry{6, -1, -1, -1, -1, -1, -1, -1, 0x001, 0}));
}

TEST_F(EntrySelectTest, AWindowClosedInTheQuestionErasesNothing) {
  SetEntry(1, kAb);
  Keys(AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_UP).Hold(KEY_Z, 10));
  CloseAtFrame(44);  // in the dialog, YES chosen
  EXPECT_EQ(MenuEntrySelect(), -1);
  EXPECT_EQ(EntryOf(1), kAb);
  EXPECT_FALSE(SettingsFileExists());
}

TEST_F(EntrySelectTest, AClosedWindowWritesNothing) {
  // A new entry made and named, then the window closes: it stays in memory.
  Keys(AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_Z).Tap(KEY_Z).Idle(10));
  CloseAtFrame(kFadeIn + 12);
  EXPECT_EQ(MenuEntrySelect(), -1);
  EXPECT_EQ(FramesRun(), kFadeIn + 12);
  EXPECT_EQ(EntryOf(0)[8], 0x001);
  EXPECT_FALSE(SettingsFileExists());
}

// The generator's numbers used by a run of the screen up to a closed window.
int DrawsUntilClosed(uint32_t seed) {
  const int next1 = KitRandom(0x7FFFFFFE);
  const int next2 = KitRandom(0x7FFFFFFE);
  for (int n = 0; n < 20000; ++n) {
    KitSeedRandom(seed);
    for (int i = 0; i < n; ++i) KitRandom(0);
    if (KitRandom(0x7FFFFFFE) == next1 && KitRandom(0x7FFFFFFE) == next2) return n;
  }
  return -1;
}

struct DrawCase {
  const char* what;
  int frameRate;
  int frames;  // run until the window closes in this frame
  int draws;
};

TEST_F(EntrySelectTest, BoxesDrawOnlyOnDrawnFramesAndSparksEveryFrame) {
  // On drawn frames: frames 0..34 show the top items (four draws for the
  // item box, four for each of the three entry boxes), 35 and 36 the entry
  // choice (the entry boxes), 37 and 38 the difficulty choice (the entry
  // boxes and a box for each of the two difficulties). From frame 39 on the
  // name entry: the entry boxes, and on every frame the rising spark's two
  // (its spread, its turn); the letter at 47 a burst of 16 sparks, four each.
  const DrawCase cases[] = {
      {"60FPS, top items", 0, 30, 31 * 16},
      {"30FPS, top items", 1, 30, 16 * 16},
      {"60FPS, name entry", 0, 50, 35 * 16 + 2 * 12 + 2 * 20 + 12 * 12 + 12 * 2 + 64},
      {"30FPS, name entry", 1, 50, 18 * 16 + 1 * 12 + 1 * 20 + 6 * 12 + 12 * 2 + 64},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A closed window stays closed: every case on a fresh kit.
    TearDown();
    SetUp();
    saveRecord[SLOT_FRAME_CONTROL] = 1;  // every frame presented
    saveRecord[SLOT_FRAME_RATE] = c.frameRate;
    FrameStatsReset();  // frame 0 is a drawn frame
    // Every release comes on an odd frame: skipped at 30FPS, acted on all
    // the same.
    Keys(AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_Z).Hold(KEY_Z, 1).Idle(3).Tap(KEY_RIGHT).Tap(KEY_DOWN).Hold(KEY_Z, 1).Idle(10));
    CloseAtFrame(c.frames);
    KitSeedRandom(1234);
    EXPECT_EQ(MenuEntrySelect(), -1);
    EXPECT_EQ(DrawsUntilClosed(1234), c.draws);
  }
}

TEST_F(EntrySelectTest, At30FpsSkippedFramesShowThePictureBefore) {
  LoadGameGraphics();
  saveRecord[SLOT_FRAME_RATE] = 1;
  saveRecord[SLOT_FRAME_CONTROL] = 1;  // every frame presented
  FrameStatsReset();
  host->keepAllFrames(true);
  Keys(AfterFadeIn().Idle(1).Tap(KEY_DOWN).Idle(6).Tap(KEY_X));
  EXPECT_EQ(MenuEntrySelect(), ENTRY_BACK);
  host->keepAllFrames(false);
  int drawnDifferent = 0;
  for (int n = 1; n < 40; n += 2) {
    EXPECT_EQ(KeptFrame(n), KeptFrame(n - 1)) << n;
    if (n > 1 && KeptFrame(n - 1) != KeptFrame(n - 3)) ++drawnDifferent;
  }
  EXPECT_GT(drawnDifferent, 15) << "drawn frames change (the fade, the tint, the jitter)";
}

TEST_F(EntrySelectTest, PictureOfTheEntries) {
  LoadGameGraphics();
  SetEntry(0, {21, 4, 11, 12, 14, 17, 0, -1, 0x10A, 12});    // VELMORA, NOCTURNE area 3
  SetEntry(2, {10, 13, 8, 6, 7, 19, 25, 25, 0x22E, 345});  // KNIGHTMARE map 46: area 2, map C
  Keys(AfterFadeIn().Tap(KEY_DOWN).Idle(20).Tap(KEY_X));
  KeepFrame(kFadeIn + 6);
  EXPECT_EQ(MenuEntrySelect(), ENTRY_BACK);
  ExpectGolden("entry_select", KeptFrame(kFadeIn + 6));
}

TEST_F(EntrySelectTest, PictureOfTheNameEntry) {
  LoadGameGraphics();
  saveRecord[SLOT_CLEARED_BITS] = 1023;
  SetEntry(0, {21, 4, 11, 12, 14, 17, 0, -1, 0x101, 2});
  // REGIST on entry 1, KNIGHTMARE, then "AB" typed: the sparks of B still fly.
  Keys(AfterFadeIn().Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_DOWN).Tap(KEY_Z).Tap(KEY_UP).Tap(KEY_Z)
           .Tap(KEY_DOWN).Tap(KEY_RIGHT).Tap(KEY_Z).Tap(KEY_RIGHT).Tap(KEY_Z).Idle(30)
           .Tap(KEY_UP).Tap(KEY_LEFT).Tap(KEY_LEFT).Tap(KEY_Z).Tap(KEY_X));  // END, back
  KeepFrame(kFadeIn + 28);
  EXPECT_EQ(MenuEntrySelect(), ENTRY_BACK);
  ExpectGolden("entry_select_name", KeptFrame(kFadeIn + 28));
}

}  // namespace
