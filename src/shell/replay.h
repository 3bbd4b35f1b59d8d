// Input recording and playback: one input word per map-loop frame, the
// time-attack replay files and the demo files of the title screen.
#pragma once

#include <cstdint>

enum : int32_t {
  REPLAY_WORDS = 36000,              // ten minutes at 60 frames per second
  REPLAY_END_TAG = 0x50455245,       // replaces the word of the last frame in a file
  REPLAY_MAX_FILE_BYTES = REPLAY_WORDS * 4,
};

// Word 0 the map index, word 1 the lap time in ms, word 2 always 0, word 2 + k
// the input word of frame k.
struct ReplayBufferT {
  int32_t words[REPLAY_WORDS];
  int32_t index;  // the word of the current frame; 2 right after a reset
  bool wrapped;   // the index ran past the last word: never saved
};
extern ReplayBufferT ReplayBuffer;

void ReplayAdvance();
void ReplayPush(int32_t word);
void ReplayReset(int mapIndex);
// Once per map-loop frame: advance, and unless the player's run is a playback
// (its mode has the playback flag) store a fresh reading of the devices.
void ReplayRecordFrame();
int32_t ReplayCurrent();
// Writes replay/tolrpyNN.rpy (the folder is made when missing). false when
// the recording cannot be saved or the write failed.
bool ReplaySave(int mapIndex, int32_t lapMs);
// Whether the recording can be saved: not wrapped, at least one frame, and
// room for the end tag and the two zero words.
bool ReplayCanSave();
// The writer of ReplaySave, to any file name (the headless runner's
// --record): the end tag, the lap word, the file replaced safely.
bool ReplayWriteFile(const char* name, int32_t lapMs);
// The one bounded reader of replay and demo files: the buffer cleared, then
// at most a full buffer of the file read into it; the index is 2. false
// (buffer cleared) when the file cannot be read.
bool ReplayLoadFile(const char* name);
// The lap time of the map's stored replay, or -1 (buffer cleared).
int32_t ReplayLoad(int mapIndex);
// The map index of demo n (0..3), or -1 when it is missing or unusable.
int DemoLoad(int demo);
// The same for a demo file of any name.
int DemoLoadFile(const char* name);
