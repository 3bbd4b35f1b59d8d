// The saved record, its scrambled settings file and the safe file writer.
#include "shell/save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/headless_fixture.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {


Bytes WordsToBytes(const int32_t* w, int n) {
  Bytes b(static_cast<size_t>(n) * 4);
  for (int i = 0; i < n; ++i) {
    const uint32_t v = static_cast<uint32_t>(w[i]);
    for (int j = 0; j < 4; ++j) b[static_cast<size_t>(i * 4 + j)] = static_cast<unsigned char>(v >> (8 * j));
  }
  return b;
}

std::vector<int32_t> BytesToWords(const Bytes& b) {
  std::vector<int32_t> w(b.size() / 4);
  for (size_t i = 0; i < w.size(); ++i) {
    uint32_t v = 0;
    for (int j = 0; j < 4; ++j) v |= static_cast<uint32_t>(b[i * 4 + static_cast<size_t>(j)]) << (8 * j);
    w[i] = static_cast<int32_t>(v);
  }
  return w;
}

// Every default of a first run, besides the screen mode.
struct Expected {
  int slot;
  int32_t value;
};
const Expected kFirstRunDefaults[] = {
    {1, 0x1001}, {2, 2},     {3, 0x10},   {4, 0x20},  {5, 0x1000}, {6, 0x80},  {7, 0x100},
    {8, 0},      {9, 0x800}, {10, 0x400}, {11, 0x1000}, {49, 0},   {50, 0},    {51, 1},
    {52, 0},     {53, 100},  {54, 90},    {58, 0},    {59, 1},     {60, 1},    {63, 106},
};

std::vector<int32_t> DefaultRecord(int screenMode) {
  std::vector<int32_t> r(SAVE_SLOTS, 0);
  for (const Expected& e : kFirstRunDefaults) r[static_cast<size_t>(e.slot)] = e.value;
  r[SLOT_SCREEN_MODE] = screenMode;
  return r;
}

std::vector<int32_t> Record() { return std::vector<int32_t>(saveRecord, saveRecord + SAVE_SLOTS); }

void SetRecord(const std::vector<int32_t>& r) { std::memcpy(saveRecord, r.data(), sizeof saveRecord); }

// A record full of plausible progress: valid everywhere the loader checks.
std::vector<int32_t> SampleRecord() {
  std::vector<int32_t> r = DefaultRecord(0);
  for (int e = 0; e < 3; ++e)
    for (int l = 0; l < 8; ++l) r[static_cast<size_t>(16 + 10 * e + l)] = (e * 8 + l) % 27 - 1;
  r[24] = 0x10C;
  r[25] = 17;
  r[34] = 0x201;
  r[56] = 123456;
  r[58] = 0x7FFF;
  r[61] = 987654321;
  r[62] = INT32_MAX;
  for (int s = 64; s < 84; ++s) r[static_cast<size_t>(s)] = s * 1001;
  for (int s = 94; s < 148; ++s) r[static_cast<size_t>(s)] = -s * 77777;  // also negative words
  r[150] = static_cast<int32_t>(0xF0000001u);
  return r;
}

// Runs each test in a fresh empty folder (the settings file lives in the
// working folder).
class SaveTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    UseTempWorkingDir();
    std::memset(saveRecord, 0, sizeof saveRecord);
    std::memset(saveScrambleBuffer, 0, sizeof saveScrambleBuffer);
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SaveTest, FirstRunAsksAndWritesTheDefaults) {
  struct Case {
    kit::MessageAnswer answer;
    int result;
    int screenMode;
  };
  for (const Case c : {Case{kit::MessageAnswer::Yes, 640, 0}, Case{kit::MessageAnswer::No, 640, 1},
                       Case{kit::MessageAnswer::Cancel, -1, -1}}) {
    SCOPED_TRACE(c.screenMode);
    fs::remove("vkconfig.cfg");
    host->queueAnswer(c.answer);
    const size_t boxesBefore = host->boxes().size();
    std::memset(saveRecord, 0x55, sizeof saveRecord);  // leftovers must not survive a first run
    EXPECT_EQ(SaveLoad(), c.result);
    ASSERT_EQ(host->boxes().size(), boxesBefore + 1);
    const auto& box = host->boxes().back();
    EXPECT_EQ(box.text, "ふるすくりーんできどーしまスカ？");
    EXPECT_EQ(box.caption, "画面望度選択");
    EXPECT_EQ(box.buttons, kit::MessageButtons::YesNoCancel);
    if (c.result < 0) {
      EXPECT_FALSE(fs::exists("vkconfig.cfg"));
      continue;
    }
    EXPECT_EQ(Record(), DefaultRecord(c.screenMode));
    ASSERT_EQ(fs::file_size("vkconfig.cfg"), 640u);
    // Read back on the next start, the slots are the defaults again.
    std::memset(saveRecord, 0x55, sizeof saveRecord);
    EXPECT_EQ(SaveLoad(), 640);
    EXPECT_EQ(Record(), DefaultRecord(c.screenMode));
    EXPECT_EQ(host->boxes().size(), boxesBefore + 1);  // no question the second time
  }
  // The last answer was Cancel: nothing at all was left behind.
  EXPECT_TRUE(Entries().empty());
}

TEST_F(SaveTest, LoadThenWriteBackKeepsTheRecordUnderANewSeed) {
  SetRecord(SampleRecord());
  SaveWrite();
  const Bytes first = ReadFile("vkconfig.cfg");
  ASSERT_EQ(first.size(), 640u);
  const int32_t firstSeed = BytesToWords(first)[57];
  EXPECT_EQ(firstSeed, KitMillis(0));

  host->sleepMicros(2'500'000);
  std::memset(saveRecord, 0, sizeof saveRecord);
  ASSERT_EQ(SaveLoad(), 640);
  std::vector<int32_t> expected = SampleRecord();
  expected[57] = 0;  // the seed stays in the file
  EXPECT_EQ(Record(), expected);

  const std::vector<int32_t> second = BytesToWords(ReadFile("vkconfig.cfg"));
  EXPECT_EQ(second[57], KitMillis(0));
  EXPECT_EQ(second[57], firstSeed + 2500);
  int same = 0;
  for (int i = 0; i < SAVE_SLOTS; ++i) same += second[static_cast<size_t>(i)] == BytesToWords(first)[static_cast<size_t>(i)];
  EXPECT_LT(same, 5);
  EXPECT_TRUE(host->boxes().empty());
}

TEST_F(SaveTest, FileWithoutSeedIsReadPlain) {
  for (const int32_t seed : {0, -1, INT_MIN}) {
    SCOPED_TRACE(seed);
    std::vector<int32_t> plain = SampleRecord();
    plain[57] = seed;
    WriteFile("vkconfig.cfg", WordsToBytes(plain.data(), SAVE_SLOTS));
    std::memset(saveRecord, 0, sizeof saveRecord);
    ASSERT_EQ(SaveLoad(), 640);
    EXPECT_EQ(Record(), plain);  // slot 57 included
    // The file written back is scrambled, with a real seed.
    EXPECT_GT(BytesToWords(ReadFile("vkconfig.cfg"))[57], 0);
  }
  EXPECT_TRUE(host->boxes().empty());
}

TEST_F(SaveTest, ScrambleKeepsTheTopFourBitsOfEveryWord) {
  std::vector<int32_t> r = SampleRecord();
  for (int i = 0; i < SAVE_SLOTS; i += 3) r[static_cast<size_t>(i)] = static_cast<int32_t>(0xA0000000u + static_cast<uint32_t>(i));
  SetRecord(r);
  SaveScrambleWithClock(424242);
  uint32_t keyBits = 0;
  for (int i = 0; i < SAVE_SLOTS; ++i) {
    if (i == 57) continue;
    const uint32_t k = static_cast<uint32_t>(saveScrambleBuffer[i] ^ r[static_cast<size_t>(i)]);
    EXPECT_EQ(k >> 28, 0u) << "word " << i;
    keyBits |= k;
  }
  // The keystream reaches right up to its bound: the lower 28 bits are all
  // scrambled somewhere.
  EXPECT_EQ(keyBits, 0x0FFFFFFFu);
  EXPECT_EQ(saveScrambleBuffer[57], 424242);
  EXPECT_EQ(Record(), r);  // the record itself is untouched
}

TEST_F(SaveTest, EveryClockValueGivesAPositiveSeedThatRoundTrips) {
  for (const int32_t clock : {0, -1, INT_MIN, -123456, 1, 99999, INT_MAX}) {
    SCOPED_TRACE(clock);
    const std::vector<int32_t> r = SampleRecord();
    SetRecord(r);
    SaveScrambleWithClock(clock);
    const int32_t seed = saveScrambleBuffer[57];
    EXPECT_GT(seed, 0);
    if (clock > 0) {
      EXPECT_EQ(seed, clock);
    }
    std::memcpy(saveRecord, saveScrambleBuffer, sizeof saveRecord);
    SaveDescramble();
    std::vector<int32_t> expected = r;
    expected[57] = 0;
    EXPECT_EQ(Record(), expected);
  }
}

TEST_F(SaveTest, DamagedFileIsKeptAsideAndTheQuestionAsked) {
  struct Case {
    const char* what;
    int bytes;  // -1: a folder in place of the file
  };
  const Case cases[] = {{"short", 639}, {"long", 641}, {"empty", 0}, {"folder", -1}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("vkconfig.cfg");
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    Bytes content;
    if (c.bytes < 0) {
      fs::create_directory("vkconfig.cfg");
    } else {
      for (int i = 0; i < c.bytes; ++i) content.push_back(static_cast<unsigned char>(i * 7 + 1));
      WriteFile("vkconfig.cfg", content);
    }
    host->queueAnswer(kit::MessageAnswer::No);
    EXPECT_EQ(SaveLoad(), 640);
    EXPECT_EQ(host->boxes().size(), static_cast<size_t>(++n));
    EXPECT_EQ(Record(), DefaultRecord(1));
    EXPECT_EQ(fs::file_size("vkconfig.cfg"), 640u);
    if (c.bytes >= 0) EXPECT_EQ(ReadFile("vkconfig.cfg.bad"), content);
    else EXPECT_TRUE(fs::is_directory("vkconfig.cfg.bad"));
  }
  // A second damaged file does not replace the first one kept aside.
  WriteFile("vkconfig.cfg", Bytes(100, 9));
  host->queueAnswer(kit::MessageAnswer::Yes);
  EXPECT_EQ(SaveLoad(), 640);
  EXPECT_TRUE(fs::is_directory("vkconfig.cfg.bad"));
  EXPECT_EQ(ReadFile("vkconfig.cfg.bad2"), Bytes(100, 9));
  EXPECT_EQ(saveRecord[SLOT_SCREEN_MODE], 0);
}

TEST_F(SaveTest, CancelOnADamagedFileWritesNothing) {
  WriteFile("vkconfig.cfg", Bytes(10, 1));
  host->queueAnswer(kit::MessageAnswer::Cancel);
  EXPECT_EQ(SaveLoad(), -1);
  EXPECT_FALSE(fs::exists("vkconfig.cfg"));
  EXPECT_EQ(ReadFile("vkconfig.cfg.bad"), Bytes(10, 1));
}

TEST_F(SaveTest, LoadedValuesThatWouldBreakTheGameTakeTheirDefaults) {
  struct Case {
    int slot;
    int32_t stored, loaded;
  };
  const Case cases[] = {
      {48, 2, 1},          {48, -1, 1},          {48, 1, 1},          {49, 7, 0},
      {50, -3, 0},         {51, 2, 1},           {51, 0, 0},          {52, 99, 0},
      {53, 101, 100},      {53, -5, 0},          {53, 37, 37},        {54, INT_MAX, 100},
      {54, INT_MIN, 0},    {60, 9, 1},           {60, -1, 1},         {60, 8, 8},
      {3, 0, 0x10},        {3, 0x0F, 0x10},      {4, 0x10000, 0x20},  {5, -65536, 0x1000},
      {5, 0x8001, 0x8001}, {3, 0x2011, 0x2011},  {6, 0, 0},           {16, 26, -1},
      {23, -2, -1},        {43, 1000, -1},       {36, 25, 25},        {38, -1, -1},
      {24, 0x300, 0},      {34, -1, 0},          {44, 0x7FFFFFFF, 0}, {24, 0x213, 0x213},
      {61, -7, -7},        {150, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " stored " << c.stored);
    std::vector<int32_t> plain = SampleRecord();
    plain[57] = 0;
    plain[static_cast<size_t>(c.slot)] = c.stored;
    WriteFile("vkconfig.cfg", WordsToBytes(plain.data(), SAVE_SLOTS));
    ASSERT_EQ(SaveLoad(), 640);
    std::vector<int32_t> expected = plain;
    expected[static_cast<size_t>(c.slot)] = c.loaded;
    EXPECT_EQ(Record(), expected);
  }
}

// Jump, attack and pause that share a button are all three set back: one
// press must never confirm and cancel at once. A row without a button of its
// own is mended first, so it can make a shared row too.
TEST_F(SaveTest, LoadedKeyRowsThatShareAButtonAllTakeTheDefaults) {
  struct Case {
    int32_t jump, attack, pause;
    int32_t wantJump, wantAttack, wantPause;
  };
  const Case cases[] = {
      {0x10, 0x20, 0x1000, 0x10, 0x20, 0x1000},      // the defaults
      {0x40, 0x80, 0x4000, 0x40, 0x80, 0x4000},      // reassigned, apart
      {0x2030, 0x80, 0x100, 0x2030, 0x80, 0x100},    // several buttons on one row
      {0x20, 0x20, 0x1000, 0x10, 0x20, 0x1000},      // jump and attack on X
      {0x10, 0x40, 0x50, 0x10, 0x20, 0x1000},        // pause overlaps jump and attack
      {0x2030, 0x80, 0x2000, 0x10, 0x20, 0x1000},    // one shared bit of many
      {0x30, 0x0F, 0x1000, 0x10, 0x20, 0x1000},      // attack mended to 0x20, then shared
      {0x11, 0x20, 0x1001, 0x10, 0x20, 0x1000},      // a shared direction bit counts too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.jump << " " << c.attack << " " << c.pause);
    std::vector<int32_t> plain = SampleRecord();
    plain[57] = 0;
    plain[SLOT_KEY_JUMP] = c.jump;
    plain[SLOT_KEY_ATTACK] = c.attack;
    plain[SLOT_KEY_PAUSE] = c.pause;
    plain[SLOT_KEY_AUX1] = 0x10;  // the auxiliary rows may share with anything
    WriteFile("vkconfig.cfg", WordsToBytes(plain.data(), SAVE_SLOTS));
    ASSERT_EQ(SaveLoad(), 640);
    EXPECT_EQ(saveRecord[SLOT_KEY_JUMP], c.wantJump);
    EXPECT_EQ(saveRecord[SLOT_KEY_ATTACK], c.wantAttack);
    EXPECT_EQ(saveRecord[SLOT_KEY_PAUSE], c.wantPause);
    EXPECT_EQ(saveRecord[SLOT_KEY_AUX1], 0x10);
    EXPECT_EQ(saveRecord[SLOT_KEY_AUX6], 0x1000);
  }
}

TEST_F(SaveTest, SlotAccessorsIgnoreSlotsOutsideTheRecord) {
  SetRecord(SampleRecord());
  EXPECT_EQ(SaveSet(159, 77), 159);
  EXPECT_EQ(SaveGet(159), 77);
  EXPECT_EQ(SaveSet(0, -5), 0);
  EXPECT_EQ(SaveGet(0), -5);
  const std::vector<int32_t> before = Record();
  const int32_t guard = saveScrambleBuffer[0];
  for (const int slot : {-1, 160, 161, INT_MIN, INT_MAX}) {
    EXPECT_EQ(SaveSet(slot, 12345), slot);
    EXPECT_EQ(SaveGet(slot), 0);
  }
  EXPECT_EQ(Record(), before);
  EXPECT_EQ(saveScrambleBuffer[0], guard);
}

TEST_F(SaveTest, FileWriteAllReplacesTheWholeFile) {
  const Bytes old(5000, 0xEE);
  WriteFile("data.bin", old);
  const char small[] = "abcdef";
  EXPECT_EQ(FileWriteAll("data.bin", small, 6), 6);
  EXPECT_EQ(ReadFile("data.bin"), Bytes(small, small + 6));
  // A read-only file is replaced all the same.
  ASSERT_EQ(chmod("data.bin", 0444), 0);
  EXPECT_EQ(FileWriteAll("data.bin", small, 3), 3);
  EXPECT_EQ(ReadFile("data.bin"), Bytes(small, small + 3));
  EXPECT_EQ(FileWriteAll("empty.bin", small, 0), 0);
  EXPECT_EQ(fs::file_size("empty.bin"), 0u);
  fs::create_directory("sub");
  EXPECT_EQ(FileWriteAll("sub/x.bin", small, 2), 2);
  EXPECT_EQ(ReadFile("sub/x.bin"), Bytes(small, small + 2));
  EXPECT_EQ(FileWriteAll("bad.bin", small, -1), -1);
  EXPECT_EQ(FileWriteAll("bad.bin", nullptr, 4), -1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"data.bin", "empty.bin", "sub"}));
}

TEST_F(SaveTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  const Bytes old(640, 0x5A);
  WriteFile("vkconfig.cfg", old);
  fs::create_directory("folder-in-the-way");
  fs::create_directory("folder-in-the-way/inside");
  const Bytes data(640, 0x11);

  // The folder does not exist.
  EXPECT_EQ(FileWriteAll("missing/vkconfig.cfg", data.data(), 640), -1);
  // A folder stands where the file would go: the final rename fails.
  EXPECT_EQ(FileWriteAll("folder-in-the-way", data.data(), 640), -1);
  EXPECT_TRUE(fs::is_directory("folder-in-the-way/inside"));

  // The disk fills up in the middle of the write (a file-size limit makes the
  // write itself fail, root or not).
  struct sigaction ignore{}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
  const int result = FileWriteAll("vkconfig.cfg", data.data(), 640);
  SetRecord(SampleRecord());
  const int saveResult = SaveWrite();
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(saveResult, -1);
  EXPECT_EQ(ReadFile("vkconfig.cfg"), old);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder-in-the-way", "vkconfig.cfg"}));
}

TEST_F(SaveTest, AFolderTheSettingsCannotBeWrittenInIsNamedOnce) {
  // A folder where the settings file should be: no write can replace it,
  // root or not (a read-only folder does the same to other users).
  fs::create_directories("vkconfig.cfg/inside");
  SetRecord(SampleRecord());
  ::testing::internal::CaptureStderr();
  const int first = SaveWrite();
  const int second = SaveWrite();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(said, "tolbrisk: vkconfig.cfg cannot be written in " + fs::current_path().string() +
                      ": settings and progress will not be saved\n");
  // Written fine: nothing said.
  fs::remove_all("vkconfig.cfg");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SaveWrite(), SAVE_FILE_BYTES);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SaveTest, PlayTimeAddsUpAndSaturates) {
  lastTickMs = KitMillis(0);
  playStartMs = 0;
  saveRecord[SLOT_RUN_TIME_MS] = 1000;
  saveRecord[SLOT_PLAY_TIME_MS] = 50;
  host->sleepMicros(1'500'000);
  PlayTimeAccumulate();  // no run being timed
  EXPECT_EQ(saveRecord[SLOT_RUN_TIME_MS], 2500);
  EXPECT_EQ(saveRecord[SLOT_PLAY_TIME_MS], 50);
  EXPECT_EQ(lastTickMs, KitMillis(0));

  host->sleepMicros(200'000);
  PlayTimerStart();
  EXPECT_EQ(playStartMs, KitMillis(0));
  host->sleepMicros(3'000'000);
  PlayTimeAccumulate();
  EXPECT_EQ(saveRecord[SLOT_RUN_TIME_MS], 5700);
  EXPECT_EQ(saveRecord[SLOT_PLAY_TIME_MS], 3050);
  EXPECT_EQ(playStartMs, 0);
  PlayTimeAccumulate();  // the run is counted once
  EXPECT_EQ(saveRecord[SLOT_PLAY_TIME_MS], 3050);

  saveRecord[SLOT_RUN_TIME_MS] = INT32_MAX - 10;
  saveRecord[SLOT_PLAY_TIME_MS] = INT32_MAX;
  PlayTimerStart();
  host->sleepMicros(1'000'000);
  PlayTimeAccumulate();
  EXPECT_EQ(saveRecord[SLOT_RUN_TIME_MS], INT32_MAX);
  EXPECT_EQ(saveRecord[SLOT_PLAY_TIME_MS], INT32_MAX);

  // A stamp ahead of the clock adds nothing (and never wraps the total).
  saveRecord[SLOT_RUN_TIME_MS] = 10;
  saveRecord[SLOT_PLAY_TIME_MS] = 20;
  lastTickMs = INT32_MAX;
  playStartMs = INT32_MAX;
  PlayTimeAccumulate();
  EXPECT_EQ(saveRecord[SLOT_RUN_TIME_MS], 10);
  EXPECT_EQ(saveRecord[SLOT_PLAY_TIME_MS], 20);
  EXPECT_EQ(lastTickMs, KitMillis(0));
}

}  // namespace
