// The saved-data record: every option and all progress in 160 signed 32-bit
// slots, kept in the scrambled 640-byte file vkconfig.cfg.
#pragma once

#include <cstdint>

enum : int {
  SAVE_SLOTS = 160,
  SAVE_FILE_BYTES = 640,
};

// Slot numbers (they are part of the file format).
enum : int {
  SLOT_PAD_TYPE_MAIN = 1,
  SLOT_PAD_TYPE_SECOND = 2,
  SLOT_KEY_JUMP = 3,
  SLOT_KEY_ATTACK = 4,
  SLOT_KEY_PAUSE = 5,
  SLOT_KEY_AUX1 = 6,
  SLOT_KEY_AUX2 = 7,
  SLOT_KEY_AUX3 = 8,
  SLOT_KEY_AUX5 = 9,
  SLOT_KEY_AUX4 = 10,
  SLOT_KEY_AUX6 = 11,
  SLOT_ENTRY_NAME = 16,      // + 10 * entry + letter (0..7)
  SLOT_ENTRY_PROGRESS = 24,  // + 10 * entry
  SLOT_ENTRY_PLAY_COUNT = 25,  // + 10 * entry
  SLOT_ENTRY_STRIDE = 10,
  SLOT_SCREEN_MODE = 48,
  SLOT_FRAME_RATE = 49,
  SLOT_FRAME_CONTROL = 50,
  SLOT_COLOUR_MODE = 51,
  SLOT_VOICE_OFF = 52,
  SLOT_BGM_VOLUME = 53,
  SLOT_SE_VOLUME = 54,
  SLOT_TOTAL_GEMS = 56,
  SLOT_SCRAMBLE_SEED = 57,
  SLOT_CLEARED_BITS = 58,
  SLOT_TOTAL_MISSES = 59,
  SLOT_LIVES_CHOICE = 60,
  SLOT_PLAY_TIME_MS = 61,
  SLOT_RUN_TIME_MS = 62,
  SLOT_RESERVED63 = 63,
  SLOT_STORY_BEST_MS = 64,      // + 2 * (difficulty * 5 + area)
  SLOT_STORY_BEST_POINTS = 65,  // + 2 * (difficulty * 5 + area)
  SLOT_TIME_ATTACK_BEST_MS = 94,  // + 18 * difficulty + map
};

extern int32_t saveRecord[SAVE_SLOTS];
extern int32_t saveScrambleBuffer[SAVE_SLOTS];
// Clocks of PlayTimeAccumulate (set by the start-up).
extern int32_t lastTickMs;
extern int32_t playStartMs;
// Set only by the headless runner's play modes: SaveWrite then writes no
// file (the record stays in memory). Never set in the game.
extern bool saveFileWritesOff;

// Slot accessors; a slot outside 0..159 reads 0 and writes nothing.
int32_t SaveGet(int slot);
int SaveSet(int slot, int32_t value);  // returns the slot number

void SaveDefaults();
int SaveLoad();   // -1: the first-run question was cancelled; else 640
int SaveWrite();  // the writer's result
void SaveScramble();
// The scramble with the seed taken from a given clock value (SaveScramble
// passes KitMillis); a value that is 0 or negative gives another positive seed.
void SaveScrambleWithClock(int32_t clock);
void SaveDescramble();

// Replaces a whole file safely (temporary file, then rename). size, or -1.
int FileWriteAll(const char* fileName, const void* buffer, int size);

void PlayTimerStart();
void PlayTimeAccumulate();
