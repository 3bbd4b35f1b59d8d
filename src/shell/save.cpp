// The saved-data record, its scrambled file and the whole-file writer.
#include "shell/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/kit.h"
#include "platform/winapi.h"

// The file holds little-endian words and is written straight from the slots.
static_assert(std::endian::native == std::endian::little, "the settings file is little-endian");

int32_t saveRecord[SAVE_SLOTS];
int32_t saveScrambleBuffer[SAVE_SLOTS];
int32_t lastTickMs;
int32_t playStartMs;
bool saveFileWritesOff = false;

namespace {

const char kSettingsFile[] = "vkconfig.cfg";

// Every keystream value lies in 0..SAVE_KEYSTREAM_BOUND, so the top four bits
// of each scrambled word stay as they are. Changing it makes every existing
// settings file unreadable.
constexpr int SAVE_KEYSTREAM_BOUND = 0x0FFFFFFF;
static_assert(SAVE_KEYSTREAM_BOUND < (1 << 28));

// Default values of the first run; the screen mode comes from the question.
struct SlotDefault {
  int slot;
  int32_t value;
};
constexpr SlotDefault kDefaults[] = {
    {SLOT_PAD_TYPE_MAIN, 0x1001}, {SLOT_PAD_TYPE_SECOND, 2},
    {SLOT_KEY_JUMP, 0x10},        {SLOT_KEY_ATTACK, 0x20},
    {SLOT_KEY_PAUSE, 0x1000},     {SLOT_KEY_AUX1, 0x80},
    {SLOT_KEY_AUX2, 0x100},       {SLOT_KEY_AUX3, 0},
    {SLOT_KEY_AUX5, 0x800},       {SLOT_KEY_AUX4, 0x400},
    {SLOT_KEY_AUX6, 0x1000},      {SLOT_FRAME_RATE, 0},
    {SLOT_FRAME_CONTROL, 0},      {SLOT_COLOUR_MODE, 1},
    {SLOT_VOICE_OFF, 0},          {SLOT_BGM_VOLUME, 100},
    {SLOT_SE_VOLUME, 90},         {SLOT_CLEARED_BITS, 0},
    {SLOT_TOTAL_MISSES, 1},       {SLOT_LIVES_CHOICE, 1},
    {SLOT_RESERVED63, 106},
};

int32_t DefaultOf(int slot) {
  for (const SlotDefault& d : kDefaults)
    if (d.slot == slot) return d.value;
  return 0;
}

// A clock value that is 0 or negative would be read back as "not scrambled";
// fold it onto a positive seed instead (the same clock always gives the same
// seed, so nothing here depends on anything but the clock).
int32_t SeedFromClock(int32_t clock) {
  if (clock > 0) return clock;
  const int32_t folded = static_cast<int32_t>(static_cast<uint32_t>(clock) & 0x7FFFFFFFu);
  return folded > 0 ? folded : 1;
}

// Values that would later index a table or lock the player out of the menus
// fall back to their defaults; everything else is taken as stored.
void CheckLoadedValues() {
  for (int slot = SLOT_SCREEN_MODE; slot <= SLOT_VOICE_OFF; ++slot) {
    if (saveRecord[slot] == 0 || saveRecord[slot] == 1) continue;
    // The screen mode has no default of its own: a window is always safe.
    saveRecord[slot] = slot == SLOT_SCREEN_MODE ? 1 : DefaultOf(slot);
  }
  for (int slot : {SLOT_BGM_VOLUME, SLOT_SE_VOLUME}) {
    if (saveRecord[slot] < 0) saveRecord[slot] = 0;
    if (saveRecord[slot] > 100) saveRecord[slot] = 100;
  }
  if (saveRecord[SLOT_LIVES_CHOICE] < 0 || saveRecord[SLOT_LIVES_CHOICE] > 8)
    saveRecord[SLOT_LIVES_CHOICE] = DefaultOf(SLOT_LIVES_CHOICE);
  // Jump, attack and pause must each answer to some button the key
  // assignment can capture, or the menus could never be confirmed or left.
  for (int slot = SLOT_KEY_JUMP; slot <= SLOT_KEY_PAUSE; ++slot)
    if ((static_cast<uint32_t>(saveRecord[slot]) & 0xFFF0u) == 0) saveRecord[slot] = DefaultOf(slot);
  // Nor may two of them share a button: one press would confirm and cancel
  // at once. The key assignment never stores such rows, so all three go back
  // to the defaults.
  const uint32_t jump = static_cast<uint32_t>(saveRecord[SLOT_KEY_JUMP]);
  const uint32_t attack = static_cast<uint32_t>(saveRecord[SLOT_KEY_ATTACK]);
  const uint32_t pause = static_cast<uint32_t>(saveRecord[SLOT_KEY_PAUSE]);
  if ((jump & attack) != 0 || (jump & pause) != 0 || (attack & pause) != 0)
    for (int slot = SLOT_KEY_JUMP; slot <= SLOT_KEY_PAUSE; ++slot) saveRecord[slot] = DefaultOf(slot);
  for (int e = 0; e < 3; ++e) {
    const int base = e * SLOT_ENTRY_STRIDE;
    for (int letter = 0; letter < 8; ++letter) {
      int32_t& v = saveRecord[SLOT_ENTRY_NAME + base + letter];
      if (v < -1 || v > 25) v = -1;
    }
    int32_t& progress = saveRecord[SLOT_ENTRY_PROGRESS + base];
    const int32_t difficulty = progress >> 8;
    if (difficulty < 0 || difficulty > 2) progress = 0;
  }
}

// Reads the settings file. 1: a 640-byte file was read into the record;
// 0: there is no file; -1: a file is there but unusable.
int ReadSettingsFile() {
  FILE* f = std::fopen(kSettingsFile, "rb");
  if (!f) return errno == ENOENT ? 0 : -1;
  // One byte more than the record, so that a longer file shows itself.
  unsigned char bytes[SAVE_FILE_BYTES + 1];
  const size_t got = std::fread(bytes, 1, sizeof bytes, f);
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError || got != SAVE_FILE_BYTES) return -1;
  std::memcpy(saveRecord, bytes, SAVE_FILE_BYTES);
  return 1;
}

// Keeps an unusable settings file aside rather than overwriting it: the first
// free name of vkconfig.cfg.bad, vkconfig.cfg.bad2, ... (the last is reused).
void SetBadFileAside() {
  char name[32];
  for (int n = 1; n <= 9; ++n) {
    if (n == 1)
      std::snprintf(name, sizeof name, "%s.bad", kSettingsFile);
    else
      std::snprintf(name, sizeof name, "%s.bad%d", kSettingsFile, n);
    struct stat st{};
    if (lstat(name, &st) != 0 && errno == ENOENT) break;
  }
  if (std::rename(kSettingsFile, name) != 0)
    std::fprintf(stderr, "tolbrisk: cannot move the damaged %s aside\n", kSettingsFile);
}

// Adds elapsed clock time to a total, stopping at the largest int32.
void AddSaturating(int slot, int32_t now, int32_t since) {
  // A stamp ahead of the clock (it wrapped, or was never set right) adds
  // nothing rather than a huge jump.
  int64_t elapsed = static_cast<int64_t>(now) - since;
  if (elapsed < 0) elapsed = 0;
  const int64_t sum = static_cast<int64_t>(saveRecord[slot]) + elapsed;
  saveRecord[slot] = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

bool WriteFully(int fd, const unsigned char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// A game folder the settings file cannot be written to (read-only, full, not
// ours) loses settings and progress at the end of every run and asks the
// first-run question at every start: the player is told, once per run (the
// game never changes folders while it runs).
void ReportUnwritableFolder() {
  static std::string told;
  char folder[4096];
  if (!getcwd(folder, sizeof folder)) std::snprintf(folder, sizeof folder, "the game folder");
  if (told == folder) return;
  told = folder;
  std::fprintf(stderr, "tolbrisk: %s cannot be written in %s: settings and progress will not be saved\n",
               kSettingsFile, folder);
}

}  // namespace

int32_t SaveGet(int slot) {
  if (slot < 0 || slot >= SAVE_SLOTS) return 0;
  return saveRecord[slot];
}

int SaveSet(int slot, int32_t value) {
  if (slot >= 0 && slot < SAVE_SLOTS) saveRecord[slot] = value;
  return slot;
}

void SaveDefaults() {
  for (const SlotDefault& d : kDefaults) saveRecord[d.slot] = d.value;
}

void SaveScrambleWithClock(int32_t clock) {
  const int32_t seed = SeedFromClock(clock);
  KitSeedRandom(static_cast<uint32_t>(seed));
  for (int i = 0; i < SAVE_SLOTS; ++i) {
    const int32_t k = KitRandom(SAVE_KEYSTREAM_BOUND);
    saveScrambleBuffer[i] = saveRecord[i] ^ k;
  }
  saveScrambleBuffer[SLOT_SCRAMBLE_SEED] = seed;
}

void SaveScramble() { SaveScrambleWithClock(KitMillis(0)); }

void SaveDescramble() {
  const int32_t seed = saveRecord[SLOT_SCRAMBLE_SEED];
  if (seed <= 0) return;  // a plain file: taken as stored, slot 57 included
  KitSeedRandom(static_cast<uint32_t>(seed));
  for (int i = 0; i < SAVE_SLOTS; ++i) {
    const int32_t k = KitRandom(SAVE_KEYSTREAM_BOUND);
    saveRecord[i] ^= k;
  }
  saveRecord[SLOT_SCRAMBLE_SEED] = 0;
}

int SaveWrite() {
  // The scramble reseeds the shared generator: it happens with the writes
  // off too, so a headless play goes on exactly as in the game.
  SaveScramble();
  if (saveFileWritesOff) return -1;
  const int written = FileWriteAll(kSettingsFile, saveScrambleBuffer, SAVE_FILE_BYTES);
  if (written < 0) ReportUnwritableFolder();
  return written;
}

int SaveLoad() {
  const int read = ReadSettingsFile();
  if (read > 0) {
    SaveDescramble();
    CheckLoadedValues();
  } else {
    // Only a missing file is a first run; a damaged one is kept for the
    // player and the question is asked as on a first run.
    if (read < 0) SetBadFileAside();
    const int answer = MessageBoxA(KitMainWindow(), "ふるすくりーんできどーしまスカ？", "画面望度選択",
                                   MB_YESNOCANCEL | MB_TOPMOST);
    if (answer == IDCANCEL) {
      PostQuitMessage(0);
      return -1;
    }
    std::memset(saveRecord, 0, sizeof saveRecord);
    SaveDefaults();
    // Only a clear Yes starts in full screen; a box that could not be shown
    // at all gives a window.
    saveRecord[SLOT_SCREEN_MODE] = answer == IDYES ? 0 : 1;
  }
  SaveWrite();
  return SAVE_FILE_BYTES;
}

int FileWriteAll(const char* fileName, const void* buffer, int size) {
  if (!fileName || size < 0 || (size > 0 && !buffer)) return -1;
  // The new contents go to a temporary file beside the old one, which is
  // replaced only once every byte is safely on disk; a failure anywhere
  // leaves the old file as it was.
  static unsigned counter = 0;
  char temp[4096];
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    const int n = std::snprintf(temp, sizeof temp, "%s.tmp%ld.%u", fileName,
                                static_cast<long>(getpid()), counter++);
    if (n < 0 || static_cast<size_t>(n) >= sizeof temp) return -1;
    fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return -1;
  }
  if (fd < 0) return -1;
  bool ok = WriteFully(fd, static_cast<const unsigned char*>(buffer), static_cast<size_t>(size));
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temp, fileName) != 0) ok = false;
  if (!ok) {
    ::unlink(temp);
    return -1;
  }
  return size;
}

void PlayTimerStart() { playStartMs = KitMillis(0); }

void PlayTimeAccumulate() {
  const int32_t now = KitMillis(0);
  AddSaturating(SLOT_RUN_TIME_MS, now, lastTickMs);
  lastTickMs = now;
  if (playStartMs > 0) {
    AddSaturating(SLOT_PLAY_TIME_MS, now, playStartMs);
    playStartMs = 0;
  }
}
