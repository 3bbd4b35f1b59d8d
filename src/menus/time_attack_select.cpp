// The "TIME ATTACK MODE" screen: a grid of the maps of each difficulty with
// their unlocks and the records that beat their qualify time, a panel with
// the highlighted map's qualify, record and replay times, and a small choice
// between playing the map and watching its stored replay.
#include "menus/menus.h"

#include "flow/par_times.h"
#include "menus/menu_common.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/startup.h"
#include "shell/text_table.h"

int timeAttackCursorDifficulty = 0;
int timeAttackCursorMap = 0;

const char* const AreaNameTable[TA_AREA_NAMES] = {
    "AREA 1A", "AREA 1B", "AREA 1C", "AREA 1BOSS", "AREA 2A", "AREA 2B", "AREA 2C", "AREA 2BOSS", "AREA 3A",
    "AREA 3B", "AREA 3C", "AREA 3BOSS", "AREA 4A", "AREA 4B", "AREA 4C", "AREA 4BOSS", "AREA 5", "AREA 5DEPTH",
};

namespace {

constexpr int kPointer = 190;
constexpr int kLeaveFrames = 32;  // the leave counter ends the screen here

int RowsOf(int difficulty) { return difficulty == 0 ? 17 : 18; }

int MapOf(int d, int r) { return 20 * d + r; }

int RecordOf(int d, int r) { return saveRecord[SLOT_TIME_ATTACK_BEST_MS + 18 * d + r]; }

int QualifyMs(int d, int r) { return ParSeconds(MapOf(d, r)) * 1000; }

// One opening of the screen.
struct SelectState {
  int columns;     // 2, or 3 with KNIGHTMARE
  int choice = 0;  // 0 play, 1 watch
  bool choiceOpen = false;
  bool keep = true;  // cleared by leaving without a choice
  bool reload = true;
  int replayMs = -1;  // the highlighted map's stored replay, or -1
  int leave = 0;      // frames since leaving began, 0 while not leaving
  bool unlocked = false;  // of the highlighted map, as the panel last drew it
  int frame = 0;
};

void ChoiceInput(SelectState& s, int32_t in) {
  if (in & IN_LEFT) {
    s.choice = 0;
    PlayEffect(SE_CURSOR);
  }
  if (in & IN_RIGHT) {
    s.choice = 1;
    PlayEffect(SE_CURSOR);
  }
  // A locked map can only be watched, and only a stored replay can be.
  if (s.choice == 0 && !s.unlocked) s.choice = 1;
  if (s.choice == 1 && s.replayMs < 1) s.choice = 0;
  if (!s.unlocked && s.replayMs < 1) {
    s.choiceOpen = false;  // nothing to offer: closes without a sound
  } else if (in & IN_JUMP) {
    PlayEffect(SE_CONFIRM);
    s.leave = 1;
  }
  if (in & IN_ATTACK) {
    s.choiceOpen = false;
    PlayEffect(SE_CONFIRM);
  }
}

void GridInput(SelectState& s, int32_t in) {
  int& d = timeAttackCursorDifficulty;
  int& r = timeAttackCursorMap;
  const struct {
    int32_t bit;
    int* cursor;
    int step;
  } moves[] = {{IN_UP, &r, -1}, {IN_DOWN, &r, 1}, {IN_LEFT, &d, -1}, {IN_RIGHT, &d, 1}};
  for (const auto& m : moves) {
    if (!(in & m.bit)) continue;
    *m.cursor += m.step;
    PlayEffect(SE_CURSOR);
    s.reload = true;
  }
  if (d < 0) d = s.columns - 1;
  if (d >= s.columns) d = 0;
  // The row wraps by the rows of the column it is now in.
  if (r < 0) r = RowsOf(d) - 1;
  if (r >= RowsOf(d)) r = 0;
  if (in & IN_JUMP) {
    // Also for a locked map without a replay: the choice closes again on the
    // next frame with nothing held.
    PlayEffect(SE_CONFIRM);
    s.choiceOpen = true;
  }
  if (in & IN_ATTACK) {
    PlayEffect(SE_CONFIRM);
    s.keep = false;
    s.leave = 1;
  }
}

void DrawGrid(const SelectState& s) {
  const int d = timeAttackCursorDifficulty;
  const int r = timeAttackCursorMap;
  for (int j = 0; j < s.columns; ++j) {
    const int x = 200 * j + 40;
    KitSetTint(127, 255, 255);
    SetBlend(BLEND_ALPHA, j == d ? 255 : 95);
    DrawSmallTextIdx(x, 76, TXT_DIFFICULTY + j);
    for (int k = 0; k < RowsOf(j); ++k) {
      SetBlend(BLEND_ALPHA, j == d && k == r ? 255 : 95);
      ResetTint();
      KitDrawRect(x, 20 * k + 96, x + 160, 20 * k + 112, textColour, 0);
      if (!TimeAttackUnlocked(j, k)) continue;  // a locked cell shows only its box
      const int record = RecordOf(j, k);
      if (record > 0 && record < QualifyMs(j, k)) KitSetTint(127, 255, 255);
      DrawSmallText(x, 20 * k + 96, AreaNameTable[k]);
    }
  }
}

void DrawPanel(SelectState& s) {
  const int d = timeAttackCursorDifficulty;
  const int r = timeAttackCursorMap;
  SetBlend(BLEND_NONE, 255);
  KitSetTint(127, 255, 255);
  // The flag the next frame's input reads is taken here.
  s.unlocked = TimeAttackUnlocked(d, r);
  DrawSmallText(320, 8, s.unlocked ? AreaNameTable[r] : "??????????");
  DrawSmallTextIdx(480, 8, TXT_DIFFICULTY + d);
  ResetTint();
  DrawSmallText(320, 24, "QUALIFY TIME");
  DrawSmallText(320, 40, "RECORD TIME");
  DrawSmallText(320, 56, "REPLAY TIME");
  KitSetTint(255, 255, 127);
  DrawTimeMs(480, 24, QualifyMs(d, r));
  const int record = RecordOf(d, r);
  if (record > 0) {
    DrawTimeMs(480, 40, record);
  } else {
    SetBlend(BLEND_ALPHA, 95);
    DrawSmallText(480, 40, "NO RECORDS");
  }
  if (s.replayMs > 0) {
    SetBlend(BLEND_NONE, 255);
    DrawTimeMs(480, 56, s.replayMs);
  } else {
    SetBlend(BLEND_ALPHA, 95);
    DrawSmallText(480, 56, "NO RECORDS");
  }
}

void DrawSelect(SelectState& s) {
  SetBlend(BLEND_NONE, 255);
  KitSetTint(159 + MenuWaveSin(s.frame), 95, 191 - MenuWaveCos(s.frame));
  DrawSprite(0, 0, SPR_MENU_BG);
  KitSetTint(255, 255, 127);
  DrawBigText(8, 8, "TIME ATTACK MODE");
  ResetTint();
  if (s.choiceOpen) {
    // The pointer stands at "PLAY" or at the "REPLAY TIME" label.
    DrawSmallText(200, 56, "PLAY");
    DrawSprite(s.choice == 0 ? 184 : 304, 56, kPointer);
  }
  DrawGrid(s);
  DrawPanel(s);
}

}  // namespace

bool TimeAttackUnlocked(int difficulty, int row) {
  if (row < 0 || row >= TA_AREA_NAMES) return false;
  const uint32_t cleared = static_cast<uint32_t>(saveRecord[SLOT_CLEARED_BITS]);
  if (difficulty == 0 || difficulty == 1) {
    // The story area of the map, completed on that difficulty; rows 16 and
    // 17 both belong to area 5.
    return (cleared >> (row / 4 + 5 * difficulty)) & 1u;
  }
  if (difficulty == 2) {
    // That KNIGHTMARE map cleared; its area 5 opens with either of its maps.
    return ((cleared >> (row + 10)) & 1u) || (row == 16 && ((cleared >> 27) & 1u));
  }
  return false;
}

int MenuTimeAttackSelect() {
  SelectState s;
  s.columns = MenuKnightmareOffered() ? 3 : 2;
  int32_t cur = 0;
  int& d = timeAttackCursorDifficulty;
  int& r = timeAttackCursorMap;
  while (s.leave < kLeaveFrames) {
    const int32_t last = cur;
    cur = ReadInput();
    if (s.leave >= 1) {
      s.leave += 1;  // the leave tail draws on and takes no input
    } else if (MenuPressFrame(last)) {
      // A button already held when the screen opens acts on the first frame.
      if (s.choiceOpen)
        ChoiceInput(s, cur);
      else
        GridInput(s, cur);
    }
    if (s.reload) {
      s.replayMs = ReplayLoad(MapOf(d, r));
      s.reload = false;
    }
    DrawSelect(s);
    if (KitProcessMessages() == -1) return -1;
    EndFrame();
    s.frame = MenuCount(s.frame);
  }
  return s.keep ? MapOf(d, r) + TA_WATCH_OFFSET * s.choice : -1;
}
