#include "shell/replay.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "actors/objects.h"
#include "actors/player.h"
#include "shell/input.h"
#include "shell/save.h"

// Replay files are the buffer's words as they lie in memory: little-endian.
static_assert(std::endian::native == std::endian::little, "replay files are little-endian");

ReplayBufferT ReplayBuffer;

namespace {

const char kReplayFolder[] = "replay";

bool MapIndexValid(int mapIndex) { return mapIndex >= 0 && mapIndex < 60; }

// Maps the game really plays: per difficulty, 18 maps (17 on ETUDE) from
// the first of its 20 numbers.
bool DemoMapPlayable(int32_t m) {
  return (m >= 0 && m <= 16) || (m >= 20 && m <= 37) || (m >= 40 && m <= 57);
}

}  // namespace

void ReplayAdvance() {
  ++ReplayBuffer.index;
  if (ReplayBuffer.index >= REPLAY_WORDS) {
    ReplayBuffer.index = 0;
    ReplayBuffer.wrapped = true;
  }
}

void ReplayPush(int32_t word) {
  ReplayBuffer.words[ReplayBuffer.index] = word;
  ReplayAdvance();
}

void ReplayReset(int mapIndex) {
  std::memset(ReplayBuffer.words, 0, sizeof ReplayBuffer.words);
  ReplayBuffer.index = 0;
  ReplayBuffer.wrapped = false;
  ReplayPush(mapIndex);
  ReplayPush(0);
}

void ReplayRecordFrame() {
  ReplayAdvance();
  // Playback is known from the player's own mode, so the recorder follows
  // the run that is really being played.
  if (PlayerGet(OC_MODE) & MODE_PLAYBACK) return;
  ReplayBuffer.words[ReplayBuffer.index] = TranslateInput(ReadRawInput());
}

int32_t ReplayCurrent() {
  const int32_t i = ReplayBuffer.index;
  return i >= 0 && i < REPLAY_WORDS ? ReplayBuffer.words[i] : 0;
}

bool ReplayCanSave() {
  // A wrapped recording has lost its start; one without a frame has nothing
  // to play; one whose end tag and two zero words would not fit is full.
  const int32_t last = ReplayBuffer.index;
  return !ReplayBuffer.wrapped && last >= 3 && last < REPLAY_WORDS - 2;
}

bool ReplayWriteFile(const char* name, int32_t lapMs) {
  if (!ReplayCanSave()) return false;
  ReplayPush(REPLAY_END_TAG);
  ReplayBuffer.words[1] = lapMs;
  return FileWriteAll(name, ReplayBuffer.words, (ReplayBuffer.index + 2) * 4) >= 0;
}

bool ReplaySave(int mapIndex, int32_t lapMs) {
  if (!MapIndexValid(mapIndex) || !ReplayCanSave()) return false;
  // The game brings no replay folder with it: a player who asks for the
  // replay must still get it.
  if (::mkdir(kReplayFolder, 0777) != 0 && errno != EEXIST) return false;
  char name[32];
  std::snprintf(name, sizeof name, "%s/tolrpy%02d.rpy", kReplayFolder, mapIndex);
  return ReplayWriteFile(name, lapMs);
}

// Clears the buffer and reads at most a full buffer of the file into it, in
// one bounded read: a huge or growing file is never sized or read further.
bool ReplayLoadFile(const char* name) {
  ReplayReset(0);
  if (name == nullptr) return false;
  FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  std::fread(ReplayBuffer.words, 1, REPLAY_MAX_FILE_BYTES, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) ReplayReset(0);  // e.g. a folder in place of the file
  return !failed;
}

int32_t ReplayLoad(int mapIndex) {
  if (!MapIndexValid(mapIndex)) {
    ReplayReset(0);
    return -1;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%s/tolrpy%02d.rpy", kReplayFolder, mapIndex);
  if (!ReplayLoadFile(name)) return -1;
  return ReplayBuffer.words[1];
}

int DemoLoad(int demo) {
  if (demo < 0 || demo > 3) {
    ReplayReset(0);
    return -1;
  }
  char name[32];
  std::snprintf(name, sizeof name, "dat/toldemo%01d.rpy", demo);
  return DemoLoadFile(name);
}

int DemoLoadFile(const char* name) {
  if (!ReplayLoadFile(name)) return -1;
  // A demo on a map the game never plays would start a map with no file or
  // no par time: it counts as missing.
  if (!DemoMapPlayable(ReplayBuffer.words[0])) {
    ReplayReset(0);
    return -1;
  }
  return ReplayBuffer.words[0];
}
