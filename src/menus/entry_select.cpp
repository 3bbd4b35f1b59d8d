// The entry select that opens a story run: the three save entries and three
// actions (play an entry, register or rename one, erase one), with the
// difficulty choice of a new entry and the name entry on a grid of letters.
// Every change is made in memory and written when the screen is left.
#include "menus/menus.h"

#include "actors/effects.h"
#include "map/map.h"
#include "menus/menu_common.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/maths.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/startup.h"
#include "shell/text_table.h"

// N A M E L E S S
const int32_t DefaultEntryName[ENTRY_NAME_LETTERS] = {13, 0, 12, 4, 11, 4, 18, 18};

namespace {

enum : int {
  SUB_NONE = 0,
  SUB_DIFFICULTY = 1,
  SUB_NAME = 2,
};

enum : int {
  GRID_ROWS = 4,
  GRID_COLUMNS = 7,
  CELL_DELETE = 26,
  CELL_END = 27,
  LETTER_GLYPHS = 224,  // the big font's letters, then the delete and end symbols
  SMALL_LETTER_A = 193,
};

// One opening of the screen.
struct EntryState {
  int item = ENTRY_START;  // top cursor k
  bool choosing = false;   // an entry is being chosen for the top item
  int entry = 0;           // entry cursor i
  int sub = SUB_NONE;
  int difficulty = 0;      // difficulty cursor g
  int difficulties;        // offered, n
  int length = 0;          // name length d
  int row = 3;             // grid cursor e, f: on END
  int column = 6;
  int zoom = 0;            // h
  int fade = -32;
  int frame = 0;           // t
  int result = 0;
};

int32_t& Letter(int entry, int m) { return saveRecord[SLOT_ENTRY_NAME + SLOT_ENTRY_STRIDE * entry + m]; }
int32_t& Progress(int entry) { return saveRecord[SLOT_ENTRY_PROGRESS + SLOT_ENTRY_STRIDE * entry]; }
int32_t& PlayCount(int entry) { return saveRecord[SLOT_ENTRY_PLAY_COUNT + SLOT_ENTRY_STRIDE * entry]; }
bool Exists(int entry) { return Progress(entry) > 0; }

void DeleteLetter(EntryState& s) {
  PlayEffect(SE_ERASE);
  if (s.length > 0) s.length -= 1;
  Letter(s.entry, s.length) = -1;
}

void Presses(EntryState& s, int32_t in) {
  // One sound with every move.
  auto step = [&](int32_t bit, int& cursor, int by) {
    if (!(in & bit)) return false;
    cursor += by;
    PlayEffect(SE_CURSOR);
    return true;
  };
  if (s.sub == SUB_NAME) {
    step(IN_UP, s.row, GRID_ROWS - 1);
    step(IN_DOWN, s.row, 1);
    s.row %= GRID_ROWS;
    step(IN_LEFT, s.column, GRID_COLUMNS - 1);
    step(IN_RIGHT, s.column, 1);
    s.column %= GRID_COLUMNS;
  } else if (s.sub == SUB_DIFFICULTY) {
    step(IN_UP, s.difficulty, s.difficulties - 1);
    step(IN_DOWN, s.difficulty, 1);
    s.difficulty %= s.difficulties;
  } else if (s.choosing) {
    step(IN_UP, s.entry, ENTRY_COUNT - 1);
    step(IN_DOWN, s.entry, 1);
    s.entry %= ENTRY_COUNT;
  } else {
    if (step(IN_UP, s.item, ENTRY_COUNT - 1)) s.zoom = 20;
    if (step(IN_DOWN, s.item, 1)) s.zoom = 20;
    s.item %= ENTRY_COUNT;
  }
}

void NameEntryConfirm(EntryState& s) {
  const int cell = GRID_COLUMNS * s.row + s.column;
  if (cell < CELL_DELETE) {
    if (s.length >= ENTRY_NAME_LETTERS) return;  // full: the cursor already stands on END
    PlayEffect(SE_LETTER);
    Letter(s.entry, s.length) = cell;
    FxSparkBurst(128 + 24 * s.length, 64 + 64 * s.entry, 16, 256, 0x8040);
    s.length += 1;
    if (s.length == ENTRY_NAME_LETTERS) {
      s.row = 3;
      s.column = 6;
    }
  } else if (cell == CELL_DELETE) {
    DeleteLetter(s);
  } else {
    PlayEffect(SE_CONFIRM);
    if (s.length < 1)
      for (int m = 0; m < ENTRY_NAME_LETTERS; ++m) Letter(s.entry, m) = DefaultEntryName[m];
    s.sub = SUB_NONE;
    s.choosing = false;
  }
}

void RegisterConfirm(EntryState& s) {
  if (s.sub == SUB_NONE) {
    PlayEffect(SE_CONFIRM);
    if (Exists(s.entry)) {
      // A rename: the name goes on after its last letter; difficulty,
      // progress and play count stay.
      s.length = 0;
      while (s.length < ENTRY_NAME_LETTERS && Letter(s.entry, s.length) != -1) s.length += 1;
      s.sub = SUB_NAME;
    } else {
      s.sub = SUB_DIFFICULTY;
    }
  } else if (s.sub == SUB_DIFFICULTY) {
    // The entry exists from here on, before it is named.
    for (int m = 0; m < ENTRY_NAME_LETTERS; ++m) Letter(s.entry, m) = -1;
    // 0x001 ETUDE, 0x101 NOCTURNE, 0x200 KNIGHTMARE.
    Progress(s.entry) = (s.difficulty << 8) + 1 - (s.difficulty == 2 ? 1 : 0);
    PlayCount(s.entry) = 0;
    s.length = 0;
    s.sub = SUB_NAME;
  } else {
    NameEntryConfirm(s);
  }
}

// false: the window was closed in the erase question.
bool JumpRelease(EntryState& s) {
  if (!s.choosing) {
    PlayEffect(SE_CONFIRM);
    s.choosing = true;
  } else if (s.item == ENTRY_START) {
    PlayEffect(SE_CONFIRM);
    if (Exists(s.entry)) {
      s.result = s.entry;
      s.fade = 1;
    }
  } else if (s.item == ENTRY_REGISTER) {
    RegisterConfirm(s);
  } else {
    PlayEffect(SE_CONFIRM);
    CaptureScreen();
    const int answer = MenuYesNo(TXT_ARE_YOU_SURE, TXT_HELP_ARE_YOU_SURE);
    // A closed window answers -1 like YES: it must erase nothing.
    if (KitProcessMessages() == -1) return false;
    if (answer < 1)
      for (int slot = 0; slot < SLOT_ENTRY_STRIDE; ++slot) saveRecord[SLOT_ENTRY_NAME + SLOT_ENTRY_STRIDE * s.entry + slot] = 0;
    s.choosing = false;
  }
  return true;
}

void AttackRelease(EntryState& s) {
  PlayEffect(SE_CONFIRM);
  if (s.sub == SUB_NAME) {
    DeleteLetter(s);  // the name entry is left only by END
  } else if (s.choosing) {
    s.choosing = false;
    s.sub = SUB_NONE;
  } else {
    s.result = ENTRY_BACK;
    s.fade = 1;
  }
}

// r1..r4 of a jittered box, drawn in this order.
struct Jitter {
  int r1, r2, r3, r4;
};
Jitter DrawJitter() {
  Jitter j;
  j.r1 = RandSpread(2);
  j.r2 = RandSpread(2);
  j.r3 = RandSpread(2);
  j.r4 = RandSpread(2);
  return j;
}

void DrawEntries(const EntryState& s) {
  for (int l = 0; l < ENTRY_COUNT; ++l) {
    const int y = 64 + 64 * l;
    SetBlend(BLEND_ALPHA, s.choosing && l == s.entry ? 255 : 95);
    ResetTint();
    const Jitter j = DrawJitter();
    KitDrawRect(80 + j.r4, y - 24 + j.r3, 560 + j.r2, y + 24 + j.r1, textColour, 0);
    KitSetTint(255, 255, 127);
    if (!Exists(l)) {
      DrawSmallText(276, y - 4, "NO ENTRY");
      continue;
    }
    for (int m = 0; m < ENTRY_NAME_LETTERS; ++m)
      if (Letter(l, m) != -1) DrawSprite(112 + 24 * m, y - 16, LETTER_GLYPHS + Letter(l, m));
    ResetTint();
    DrawSmallText(464, y - 16, "AREA");
    const int progress = Progress(l);
    const int difficulty = progress >> 8;  // 0..2: the loader drops any other entry
    const int q = (progress & 0xFF) % 20;
    DrawNumber(512, y - 16, q / 4 + 1, 1, false);
    if (difficulty == 2) DrawSprite(528, y - 16, SMALL_LETTER_A + q % 4);
    DrawSmallTextIdx(336, y - 16, TXT_DIFFICULTY + difficulty);
    KitSetTint(255, 255, 127);
    DrawNumber(496, y, PlayCount(l), 3, true);
  }
}

void DrawDifficultyChoice(const EntryState& s) {
  for (int l = 0; l < s.difficulties; ++l) {
    // The cursor box is drawn once per offered difficulty, each time with
    // fresh draws.
    SetBlend(BLEND_ALPHA, 63);
    const Jitter j = DrawJitter();
    KitDrawRect(88 - s.zoom + j.r4, 320 + 24 * s.difficulty + s.zoom + j.r3, 280 + s.zoom + j.r2,
                336 + 24 * s.difficulty - s.zoom + j.r1, textColour, 0);
    SetBlend(BLEND_ALPHA, l == s.difficulty ? 255 : 95);
    ResetTint();
    DrawSmallTextIdx(112 + 12 * l, 320 + 24 * l, TXT_DIFFICULTY + l);
  }
  SetBlend(BLEND_NONE, 255);
  DrawTextLine(112, 400, TXT_HELP_DIFFICULTY + s.difficulty);
}

void DrawLetterGrid(const EntryState& s) {
  for (int row = 0; row < GRID_ROWS; ++row) {
    for (int column = 0; column < GRID_COLUMNS; ++column) {
      int a = 31;
      if (s.sub == SUB_NAME) a = 95 + (row == s.row && column == s.column ? 160 : 0);
      SetBlend(BLEND_ALPHA, a);
      ResetTint();
      DrawSprite(336 + 32 * column, 224 + 40 * row, LETTER_GLYPHS + GRID_COLUMNS * row + column);
    }
  }
}

// On drawn frames only: the boxes' jitter draws from the shared generator.
void DrawEntrySelect(const EntryState& s) {
  SetBlend(BLEND_NONE, 255);
  KitSetTint(95, 159 + MenuWaveSin(s.frame), 191 - MenuWaveCos(s.frame));
  DrawSprite(0, 0, SPR_MENU_BG);
  ResetTint();
  if (s.sub == SUB_NONE && !s.choosing) {
    DrawTextLine(96, 16, TXT_HELP_ENTRY + s.item);
    SetBlend(BLEND_ALPHA, 63);
    const Jitter j = DrawJitter();
    KitDrawRect(88 - s.zoom + j.r4, 224 + 24 * s.item + s.zoom + j.r3, 280 + s.zoom + j.r2,
                240 + 24 * s.item - s.zoom + j.r1, textColour, 0);
  }
  SetBlend(BLEND_NONE, 255);
  if (s.choosing) DrawTextLine(96, 16, TXT_PROMPT_ENTRY + (s.item == ENTRY_REGISTER ? s.sub : 0));
  for (int l = 0; l < ENTRY_COUNT; ++l) {
    SetBlend(BLEND_ALPHA, l == s.item ? 255 : 95);
    DrawSmallTextIdx(96, 224 + 24 * l, TXT_ENTRY_ITEM + l);
  }
  DrawEntries(s);
  if (s.sub == SUB_DIFFICULTY) DrawDifficultyChoice(s);
  DrawLetterGrid(s);
  FxDrawLayer(1);  // the sparks are back-layer effects
  FadeBox(8 * s.fade);
}

}  // namespace

int MenuEntrySelect() {
  MapClearAll();
  FxClearAll();
  EntryState s;
  s.difficulties = MenuKnightmareOffered() ? 3 : 2;
  int32_t cur = 0;
  while (s.fade < 32) {
    const int32_t prev = cur;
    cur = ReadInput();
    if (s.fade != 0) {
      s.fade += 1;  // fading in from -32 or out from 1; no input meanwhile
    } else {
      if (MenuPressFrame(prev)) Presses(s, cur);
      if (MenuReleased(prev, cur, IN_JUMP) && !JumpRelease(s)) return -1;
      if (MenuReleased(prev, cur, IN_ATTACK)) AttackRelease(s);
    }
    // Input, effects and the rising spark run on every frame, drawn or not.
    FxUpdateAll();
    if (s.sub == SUB_NAME && s.length < ENTRY_NAME_LETTERS) {
      const int spread = RandSpread(2);
      FxSpawnSpark(128 + 24 * s.length + spread, 80 + 64 * s.entry, 768, 512, 0x8048, 70);
    }
    if (!SkipDrawThisFrame()) DrawEntrySelect(s);
    if (KitProcessMessages() == -1) return -1;  // nothing is saved
    EndFrame();
    if (s.zoom > 0) s.zoom -= 1;
    s.frame = MenuCount(s.frame);
  }
  SaveWrite();
  return s.result;
}
