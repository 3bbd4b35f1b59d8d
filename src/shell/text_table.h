// Every fixed text of the game, addressed by text id. Stored as UTF-8; the
// ASCII texts are drawn with the bitmap fonts, the Japanese ones (and the
// loading line) with the kit font.
#pragma once

enum : int {
  TEXT_COUNT = 105,  // entry 104 holds no string and ends the table
  TEXT_END = 104,

  TXT_CONFIG_ITEM = 0,        // 0..9: configuration items
  TXT_CONFIG_VALUE = 10,      // 10..19: two values per configuration item 1..5
  TXT_KEY_ASSIGN_ROW = 20,    // 20..24: key assignment rows
  TXT_ENTRY_ITEM = 25,        // 25..27: entry select items
  TXT_DIFFICULTY = 28,        // 28..30: difficulty names
  TXT_RECORD_REPLAY = 31,     // "RECORD REPLAY FILE?"
  TXT_YES = 32,
  TXT_QUIT_GAME = 33,
  TXT_NO = 34,
  TXT_ANSWER_BASE = 33,       // the yes/no dialog draws text 33 + answer
  TXT_AREA_RETRY = 35,
  TXT_BOSS_PHASE_BASE = 35,   // boss phase names are 35 + phase (1..3)
  TXT_ARE_YOU_SURE = 39,
  TXT_AREA_COMPLETED = 40,
  TXT_AREA_LAPTIME = 41,
  TXT_GET_GEMS = 42,
  TXT_GET_DIAMONDS = 43,
  TXT_MISSED_PLAYERS = 44,
  TXT_ESTIMATION = 45,
  TXT_NO_MISS = 46,
  TXT_HURRY_UP = 47,
  TXT_TOTAL_GET_GEMS = 48,
  TXT_TOTAL_TIME = 49,
  TXT_PLAY_TIME = 50,
  TXT_NEW_RECORD = 51,
  TXT_LOADING = 56,           // 56..63: the loading line, picked by the clock
  TXT_LOADING_COUNT = 8,
  TXT_HELP_CONFIG = 64,       // 64..73: help line of configuration item 0..9
  TXT_PROMPT_ENTRY = 74,
  TXT_PROMPT_DIFFICULTY = 75,
  TXT_PROMPT_NAME = 76,
  TXT_HELP_ARE_YOU_SURE = 77,
  TXT_HELP_PAUSE = 80,        // 80..83: pause items
  TXT_HELP_KEY_ASSIGN = 84,   // 84..88: key assignment rows
  TXT_HELP_ENTRY = 89,        // 89..91: entry select items
  TXT_HELP_DIFFICULTY = 92,   // 92..94: difficulty descriptions
  TXT_HELP_RECORD_REPLAY = 95,
  TXT_HELP_TITLE = 96,        // 96..100: title items (drawn by no screen)
  TXT_ENDING_MESSAGE = 101,   // 101..103: closing message, 101 + difficulty
};

// TextTable[TEXT_END] is null; every other entry is a string (some empty).
extern const char* const TextTable[TEXT_COUNT];
