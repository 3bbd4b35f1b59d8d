// Recording, saving and loading replays, and the demo files.
#include "shell/replay.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actors/objects.h"
#include "platform/host.h"
#include "shell/input.h"
#include "shell/save.h"
#include "support/headless_fixture.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {


// Tests how replays are recorded, saved and loaded, and how demo files are loaded. Each test runs
// in a fresh temporary working directory with default saves, a started kit and one player object.
// The player's mode flags decide whether a frame records the live keys or only steps through words
// already in the buffer. Frame is the path a map-loop frame takes: it sets the keyboard snapshot,
// pumps messages and calls ReplayRecordFrame. Files are written and read as little-endian 32-bit
// words, so expected contents can be checked word by word. ReplayReset or a load must come before
// any frames, because they set the index to 2 and clear the wrapped flag.
void WriteWords(const fs::path& p, const std::vector<int32_t>& words) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  for (int32_t w : words) {
    const uint32_t v = static_cast<uint32_t>(w);
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
  }
}

// Reads only whole words, so one to three trailing bytes are dropped by the division; a 6-byte
// file gives one word.
std::vector<int32_t> Words(const Bytes& b) {
  std::vector<int32_t> w(b.size() / 4);
  for (size_t i = 0; i < w.size(); ++i)
    w[i] = static_cast<int32_t>(b[i * 4] | b[i * 4 + 1] << 8 | b[i * 4 + 2] << 16 |
                                static_cast<uint32_t>(b[i * 4 + 3]) << 24);
  return w;
}

// The raw keys held in frame k of the scripted run: directions, and Z or X
// on some frames, so that every frame's word tells which frame it was.
uint32_t RawOfFrame(int k) { return static_cast<uint32_t>(k % 16) | (k % 3 == 0 ? 0x10u : 0u) | (k % 5 == 0 ? 0x20u : 0u); }

class ReplayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Comes first so the relative replay and dat paths land in an empty folder; the 420-byte test
    // relies on "replay" not existing yet.
    UseTempWorkingDir();
    std::memset(saveRecord, 0, sizeof saveRecord);
    SaveDefaults();
    SetPlayerMode(0);
    InitKit();
  }
  void TearDown() override {
    // Resets the player slot to -1 so no later test sees this test's player.
    ObjClearAll();
    playerSlot = -1;
    HeadlessTest::TearDown();
  }
  // A fresh player whose run has these mode flags (0x80: fed from a replay).
  void SetPlayerMode(int mode) {
    // Clears every object first, so the new player is the only object and its mode alone decides
    // recording.
    ObjClearAll();
    playerSlot = ObjAlloc();
    ObjectTable[OC_KIND][playerSlot] = OBJ_PLAYER;
    ObjectTable[OC_MODE][playerSlot] = mode;
  }
  // One map-loop frame with these keys held.
  void Frame(uint32_t raw) {
    kit::InputState s;
    s.keyboard = raw;
    host->setInput(s);
    // The pump takes the snapshot that ReplayRecordFrame then reads; without it the frame would
    // see the previous keys.
    ASSERT_EQ(KitProcessMessages(), 0);
    ReplayRecordFrame();
  }
  void FillWithJunk() {
    // The pattern i * 31 + 7 is never zero for these i, so any word a load or reset fails to clear
    // shows up. The index and wrapped values also have to be reset.
    for (int i = 0; i < REPLAY_WORDS; ++i) ReplayBuffer.words[i] = i * 31 + 7;
    ReplayBuffer.index = 1234;
    ReplayBuffer.wrapped = true;
  }
  void ExpectCleared() {
    for (int i = 0; i < REPLAY_WORDS; ++i) ASSERT_EQ(ReplayBuffer.words[i], 0) << "word " << i;
    EXPECT_EQ(ReplayBuffer.index, 2);
    EXPECT_FALSE(ReplayBuffer.wrapped);
  }
};

TEST_F(ReplayTest, ResetStartsTheRecordingAtWordThree) {
  FillWithJunk();
  // The argument goes into word 0 and words 1 and 2 stay zero. The index starts at 2, so the first
  // frame advances to word 3 and writes there.
  ReplayReset(7);
  EXPECT_EQ(ReplayBuffer.words[0], 7);
  EXPECT_EQ(ReplayBuffer.words[1], 0);
  EXPECT_EQ(ReplayBuffer.words[2], 0);
  EXPECT_EQ(ReplayBuffer.words[REPLAY_WORDS - 1], 0);
  EXPECT_EQ(ReplayBuffer.index, 2);
  EXPECT_FALSE(ReplayBuffer.wrapped);
  Frame(0x1010);  // Z and Esc
  EXPECT_EQ(ReplayBuffer.index, 3);
  EXPECT_EQ(ReplayBuffer.words[3], IN_JUMP | IN_PAUSE | IN_AUX6);
  EXPECT_EQ(ReplayCurrent(), IN_JUMP | IN_PAUSE | IN_AUX6);
}

TEST_F(ReplayTest, OnlyAPlaybackRunKeepsTheLoadedWords) {
  // The player's mode decides: story and time-attack runs record the
  // devices, a run with the playback flag only steps through the buffer.
  struct Case {
    int mode;
    bool records;
  };
  // Any mode that includes 0x80 keeps the preloaded 0x44, whatever other flags are set.
  const Case cases[] = {{0x1, true}, {0x2, true}, {0x80, false}, {0x2 | 0x80, false}, {0x1 | 0x80, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetPlayerMode(c.mode);
    ReplayReset(9);
    ReplayBuffer.words[3] = 0x44;
    Frame(0x20);  // X
    // Both kinds of run advance to word 3; they differ only in whether the live word overwrites
    // it.
    EXPECT_EQ(ReplayBuffer.index, 3);
    EXPECT_EQ(ReplayCurrent(), c.records ? IN_ATTACK : 0x44);
  }
}

TEST_F(ReplayTest, AdvanceWrapsAfterTheLastWord) {
  ReplayReset(0);
  ReplayBuffer.index = REPLAY_WORDS - 2;
  ReplayAdvance();
  EXPECT_EQ(ReplayBuffer.index, REPLAY_WORDS - 1);
  EXPECT_FALSE(ReplayBuffer.wrapped);
  // The push writes into the last word and then wraps the index to 0.
  ReplayPush(99);
  EXPECT_EQ(ReplayBuffer.words[REPLAY_WORDS - 1], 99);
  EXPECT_EQ(ReplayBuffer.index, 0);
  EXPECT_TRUE(ReplayBuffer.wrapped);
  ReplayAdvance();
  EXPECT_EQ(ReplayBuffer.index, 1);
  EXPECT_TRUE(ReplayBuffer.wrapped);  // stays set
}

TEST_F(ReplayTest, HundredFramesSaveAs420BytesAndPlayBack) {
  ASSERT_FALSE(fs::exists("replay"));  // the folder is made on demand
  ReplayReset(7);
  // Frame k writes word 2 + k, so after 100 frames the index is 102.
  for (int k = 1; k <= 100; ++k) Frame(RawOfFrame(k));
  ASSERT_TRUE(ReplaySave(7, 12345));

  const Bytes file = ReadFile("replay/tolrpy07.rpy");
  // The save puts the end tag at the index, over frame 100's word, and adds two zero words: 103 +
  // 2 = 105 words, or 420 bytes.
  ASSERT_EQ(file.size(), 420u);
  const std::vector<int32_t> w = Words(file);
  EXPECT_EQ(w[0], 7);
  EXPECT_EQ(w[1], 12345);
  EXPECT_EQ(w[2], 0);
  for (int k = 1; k <= 99; ++k) EXPECT_EQ(w[static_cast<size_t>(2 + k)], TranslateInput(static_cast<int32_t>(RawOfFrame(k)))) << k;
  EXPECT_EQ(w[102], REPLAY_END_TAG);
  // Bytes 408 to 411 are word 102, which is the tag stored low byte first.
  EXPECT_EQ(Bytes(file.begin() + 408, file.begin() + 412), (Bytes{0x45, 0x52, 0x45, 0x50}));
  EXPECT_EQ(w[103], 0);
  EXPECT_EQ(w[104], 0);

  // Watched again: the live devices no longer matter.
  FillWithJunk();
  EXPECT_EQ(ReplayLoad(7), 12345);
  EXPECT_EQ(ReplayBuffer.index, 2);
  EXPECT_FALSE(ReplayBuffer.wrapped);
  SetPlayerMode(0x2 | 0x80);  // a time-attack run played back
  for (int k = 1; k <= 103; ++k) {
    // Every key held with 0x2FFF is ignored because the mode has 0x80. Frame 100 reads the tag and
    // frames 101 to 103 read the zeros after it.
    Frame(0x2FFF);
    int32_t expected = TranslateInput(static_cast<int32_t>(RawOfFrame(k)));
    if (k == 100) expected = REPLAY_END_TAG;
    if (k > 100) expected = 0;
    ASSERT_EQ(ReplayCurrent(), expected) << "frame " << k;
  }
  EXPECT_EQ(ReplayBuffer.words[REPLAY_WORDS - 1], 0);  // nothing beyond the file
}

TEST_F(ReplayTest, RecordingsThatCannotBeSavedAreRefused) {
  struct Case {
    const char* what;
    int32_t lastFrameWord;
    bool wrapped;
    bool saved;
  };
  // A save succeeds only when the index is past 2, the buffer has not wrapped, and the tag plus
  // two zero words fit after it. So REPLAY_WORDS - 3 is the largest index that can be saved.
  const Case cases[] = {
      {"wrapped", 500, true, false},
      {"end tag would not fit", REPLAY_WORDS - 2, false, false},
      {"last word", REPLAY_WORDS - 1, false, false},
      {"nothing recorded", 2, false, false},
      {"fills the buffer exactly", REPLAY_WORDS - 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("replay");
    ReplayReset(3);
    // Words up to the last frame word hold 0x11 and the rest are zero, so an index past them is
    // caught.
    for (int i = 3; i < REPLAY_WORDS; ++i) ReplayBuffer.words[i] = i <= c.lastFrameWord ? 0x11 : 0;
    ReplayBuffer.index = c.lastFrameWord;
    ReplayBuffer.wrapped = c.wrapped;
    EXPECT_EQ(ReplaySave(3, 777), c.saved);
    EXPECT_EQ(fs::exists("replay/tolrpy03.rpy"), c.saved);
    if (c.saved) {
      const std::vector<int32_t> w = Words(ReadFile("replay/tolrpy03.rpy"));
      ASSERT_EQ(w.size(), static_cast<size_t>(REPLAY_WORDS));
      EXPECT_EQ(w[static_cast<size_t>(REPLAY_WORDS - 3)], REPLAY_END_TAG);
      EXPECT_EQ(w[static_cast<size_t>(REPLAY_WORDS - 2)], 0);
      EXPECT_EQ(w[static_cast<size_t>(REPLAY_WORDS - 1)], 0);
      EXPECT_EQ(ReplayLoad(3), 777);
    }
  }
  ReplayReset(3);
  ReplayPush(1);
  // These slot numbers are refused even though one frame is recorded.
  EXPECT_FALSE(ReplaySave(60, 1));
  EXPECT_FALSE(ReplaySave(-1, 1));
}

TEST_F(ReplayTest, AFailedWriteIsReportedAndKeepsTheOldReplay) {
  // A folder stands where the file goes.
  fs::create_directories("replay/tolrpy04.rpy");
  ReplayReset(4);
  for (int k = 1; k <= 10; ++k) Frame(RawOfFrame(k));
  EXPECT_FALSE(ReplaySave(4, 1000));
  EXPECT_TRUE(fs::is_directory("replay/tolrpy04.rpy"));

  // A file stands where the folder goes.
  fs::remove_all("replay");
  { std::ofstream("replay") << "x"; }
  ReplayReset(4);
  Frame(1);
  EXPECT_FALSE(ReplaySave(4, 1000));
  EXPECT_EQ(fs::file_size("replay"), 1u);
}

TEST_F(ReplayTest, MissingOrUnreadableReplayLeavesTheBufferCleared) {
  FillWithJunk();
  // A missing file, a directory in the file's place and an unaccepted slot each return -1 and
  // leave the cleared state.
  EXPECT_EQ(ReplayLoad(12), -1);
  ExpectCleared();
  fs::create_directories("replay/tolrpy12.rpy");
  FillWithJunk();
  EXPECT_EQ(ReplayLoad(12), -1);
  ExpectCleared();
  FillWithJunk();
  EXPECT_EQ(ReplayLoad(60), -1);
  ExpectCleared();
}

TEST_F(ReplayTest, ShortFilesLeaveTheMissingWordsZero) {
  fs::create_directory("replay");
  WriteWords("replay/tolrpy01.rpy", {21});
  FillWithJunk();
  // The one-word file has no word 1, so the return reads as 0 while word 0 still loads as 21.
  EXPECT_EQ(ReplayLoad(1), 0);
  EXPECT_EQ(ReplayBuffer.words[0], 21);
  EXPECT_EQ(ReplayBuffer.words[3], 0);
  { std::ofstream("replay/tolrpy01.rpy", std::ios::trunc); }
  // An empty file also returns 0 and leaves the buffer in the cleared state.
  EXPECT_EQ(ReplayLoad(1), 0);
  ExpectCleared();
}

TEST_F(ReplayTest, HugeSparseFileLoadsOnlyItsFirstWords) {
  fs::create_directory("replay");
  // 36000 words then some more, and then 2.5 GiB of holes.
  std::vector<int32_t> words(REPLAY_WORDS + 16);
  // The multiplier makes every word differ, so a shifted or partial copy would be caught.
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<int32_t>(i * 2654435761u);
  words[0] = 5;
  words[1] = 60000;
  WriteWords("replay/tolrpy05.rpy", words);
  const int fd = ::open("replay/tolrpy05.rpy", O_WRONLY);
  ASSERT_GE(fd, 0);
  // Extending the file to 2560 MiB adds holes after the written words; only the first REPLAY_WORDS
  // words are loaded.
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(2560) * 1024 * 1024), 0);
  ::close(fd);

  EXPECT_EQ(ReplayLoad(5), 60000);
  for (int i = 0; i < REPLAY_WORDS; ++i) ASSERT_EQ(ReplayBuffer.words[i], words[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(ReplayBuffer.index, 2);
  EXPECT_FALSE(ReplayBuffer.wrapped);
}

TEST_F(ReplayTest, DemoOnAMapTheGameNeverPlaysIsMissing) {
  fs::create_directory("dat");
  struct Case {
    int32_t map;
    int result;
  };
  // These cases accept map words 0 to 16, 20 to 37 and 40 to 57, and reject 17, 19, 38, 58, 59,
  // 75, -1 and the largest int. The return value is the map word itself.
  const Case cases[] = {{0, 0},   {16, 16}, {17, -1}, {19, -1}, {20, 20}, {37, 37}, {38, -1},
                        {40, 40}, {57, 57}, {58, -1}, {59, -1}, {75, -1}, {-1, -1}, {0x7FFFFFFF, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // DemoLoad(2) reads dat/toldemo2.rpy. Word 4 holds 0x14, so a load that succeeded can be told
    // from the junk.
    WriteWords("dat/toldemo2.rpy", {c.map, 4321, 0, 0x10, 0x14, REPLAY_END_TAG, 0, 0});
    FillWithJunk();
    EXPECT_EQ(DemoLoad(2), c.result);
    if (c.result < 0) {
      ExpectCleared();
    } else {
      EXPECT_EQ(ReplayBuffer.words[4], 0x14);
      EXPECT_EQ(ReplayBuffer.index, 2);
    }
  }
  FillWithJunk();
  EXPECT_EQ(DemoLoad(3), -1);  // no such file
  ExpectCleared();
  // Slot 4 has no demo file, and slot -1 is refused.
  EXPECT_EQ(DemoLoad(4), -1);
  EXPECT_EQ(DemoLoad(-1), -1);
}

}  // namespace
