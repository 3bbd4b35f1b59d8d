// The front-end menus: the yes/no dialog, the entry select with its name
// entry, the configuration screen with the key assignment, the time-attack
// map select and the game-result screen. Each runs its own frame loop over
// the live input word and returns when it is left; -1 always stands for a
// closed window (for the time-attack select also for leaving it).
#pragma once

#include <cstdint>

// --- Yes/no dialog -----------------------------------------------------------

enum : int {
  ANSWER_YES = -1,
  ANSWER_NO = 1,
};

// Asks one question over the capture image (SPR_CAPTURE), which the caller
// fills first. ANSWER_YES, ANSWER_NO, or -1 when the window was closed: that
// is the value of ANSWER_YES, so every caller tests KitProcessMessages() == -1
// right after the call, before it acts on the answer.
int MenuYesNo(int questionTextId, int helpTextId);

// --- Entry select --------------------------------------------------------------

enum : int {
  ENTRY_START = 0,     // "START GAME"
  ENTRY_REGISTER = 1,  // "REGIST NEU ENTRY"
  ENTRY_ERASE = 2,     // "EXPURGATE ENTRY"
  ENTRY_BACK = 3,      // the result for going back to the title
  ENTRY_COUNT = 3,     // save entries 0..2
  ENTRY_NAME_LETTERS = 8,
};

// NAMELESS, the name given to one finished without letters.
extern const int32_t DefaultEntryName[ENTRY_NAME_LETTERS];

// The entry 0..2 to play, ENTRY_BACK, or -1 when the window was closed (then
// nothing is written). Writes the settings file when it is left normally.
int MenuEntrySelect();

// --- Configuration -------------------------------------------------------------

enum : int {
  CFG_PLAYER_REST = 0,
  CFG_SCREEN_MODE = 1,
  CFG_COLOUR_MODE = 2,
  CFG_FRAME_RATE = 3,
  CFG_FRAME_CONTROL = 4,
  CFG_PLAY_VOICE = 5,
  CFG_BGM_VOLUME = 6,
  CFG_SE_VOLUME = 7,
  CFG_KEY_ASSIGN = 8,
  CFG_EXIT = 9,
  CFG_ITEMS = 10,
  CFG_VALUE_ITEMS = 8,  // items 0..7 edit a slot
};

enum : int {
  KEYCFG_JUMP = 0,
  KEYCFG_ATTACK = 1,
  KEYCFG_PAUSE = 2,
  KEYCFG_DEFAULT = 3,
  KEYCFG_EXIT = 4,
  KEYCFG_ROWS = 5,
};

// The slot edited by items 0..7.
extern const int32_t ConfigItemSlotTable[CFG_VALUE_ITEMS];
// The number of values of each item; entry 0 is set from the gems collected
// each time the screen opens.
extern int32_t ConfigItemCountTable[CFG_ITEMS];

// Stores a captured button on KEY ASSIGN row 0..2. A button that another of
// the three rows holds moves there in exchange for this row's old one, so the
// rows never share a button and none is left without one. False (nothing
// stored) unless raw is exactly one button bit from 0x10 to 0x8000.
bool KeyAssignCapture(int row, int32_t raw);

// inGame 0 from the title, 1 from the pause menu (the five options that need
// a restart or a new map are then out of reach). 1 when the screen mode, the
// colour mode or the frame control changed (the program must restart), 0
// otherwise, -1 when the window was closed (nothing written).
int MenuConfig(int inGame);

// --- Time-attack select --------------------------------------------------------

enum : int {
  TA_WATCH_OFFSET = 100,  // added to the map index to watch its stored replay
  TA_AREA_NAMES = 18,
};

// The highlighted column (difficulty) and row, kept from one opening to the
// next; the start-up sets both to 0.
extern int timeAttackCursorDifficulty;
extern int timeAttackCursorMap;

extern const char* const AreaNameTable[TA_AREA_NAMES];

// Whether row r of difficulty d may be played, by the cleared bits of the
// saved record.
bool TimeAttackUnlocked(int difficulty, int row);

// The map index to play, the map index + TA_WATCH_OFFSET to watch its stored
// replay (which is then in the replay buffer), or -1 when left or the window
// was closed.
int MenuTimeAttackSelect();

// --- Game result ---------------------------------------------------------------

// 0, or -1 when the window was closed (nothing written).
int MenuGameResult();
