// The "GAME CONFIG" screen: starting lives, screen and colour mode, frame
// rate and frame control, voices, music and effect volumes, and the KEY
// ASSIGN sub-menu for jump, attack and pause. Changes act on the record at
// once; the file is written when the screen is left, and the caller learns
// whether the program must restart for the screen mode, the colour mode or
// the frame control.
#include "menus/menus.h"

#include <bit>

#include "actors/player.h"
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

const int32_t ConfigItemSlotTable[CFG_VALUE_ITEMS] = {
    SLOT_LIVES_CHOICE, SLOT_SCREEN_MODE, SLOT_COLOUR_MODE, SLOT_FRAME_RATE,
    SLOT_FRAME_CONTROL, SLOT_VOICE_OFF, SLOT_BGM_VOLUME, SLOT_SE_VOLUME,
};

int32_t ConfigItemCountTable[CFG_ITEMS] = {3, 2, 2, 2, 2, 2, 101, 101, 0, 0};

namespace {

constexpr int kKeyRowSlots[3] = {SLOT_KEY_JUMP, SLOT_KEY_ATTACK, SLOT_KEY_PAUSE};
constexpr int32_t kKeyRowDefaults[3] = {0x10, 0x20, 0x1000};
constexpr int kRestartItems = 5;  // items 0..4 are out of reach in game

// One visit of the screen.
struct ConfigState {
  bool inGame;
  int item = CFG_EXIT;
  int keyRow = KEYCFG_EXIT;  // kept while the sub-menu closes and opens again
  bool keyMenuOpen = false;
  int fade;
  int frame = 0;
};

void KeyMenuInput(ConfigState& s, int32_t prev, int32_t cur) {
  if (MenuPressFrame(prev)) {
    if (cur & IN_UP) {
      s.keyRow += KEYCFG_ROWS - 1;
      PlayEffect(SE_CURSOR);
    }
    if (cur & IN_DOWN) {
      s.keyRow += 1;
      PlayEffect(SE_CURSOR);
    }
    s.keyRow %= KEYCFG_ROWS;
    if (s.keyRow <= KEYCFG_PAUSE && KeyAssignCapture(s.keyRow, ReadRawInput())) PlayEffect(SE_CONFIRM);
    return;
  }
  // Rows 3 and 4 act when every button with a game meaning is let go (the
  // input word, so an unassigned button does not count).
  if (s.keyRow < KEYCFG_DEFAULT || prev <= 15 || cur >= 16) return;
  if (s.keyRow == KEYCFG_DEFAULT) {
    for (int row = 0; row < 3; ++row) saveRecord[kKeyRowSlots[row]] = kKeyRowDefaults[row];
  } else {
    s.keyMenuOpen = false;
  }
  PlayEffect(SE_CONFIRM);
}

void ItemInput(ConfigState& s, int32_t prev, int32_t cur) {
  if (MenuPressFrame(prev)) {
    if (cur & IN_UP) {
      s.item += CFG_ITEMS - 1;
      PlayEffect(SE_CURSOR);
    }
    if (cur & IN_DOWN) {
      s.item += 1;
      PlayEffect(SE_CURSOR);
    }
    s.item %= CFG_ITEMS;
    if (s.inGame && s.item < kRestartItems) {
      // Skipped in both directions.
      if (s.item == 0) s.item = 5;
      if (s.item == 4) s.item = 9;
    }
    if (s.item < CFG_VALUE_ITEMS) {
      // No wrap-around and no repeat while held.
      int32_t& v = saveRecord[ConfigItemSlotTable[s.item]];
      if ((cur & IN_RIGHT) && v < ConfigItemCountTable[s.item] - 1) {
        v += 1;
        PlayEffect(SE_CURSOR);
      }
      if ((cur & IN_LEFT) && v > 0) {
        v -= 1;
        PlayEffect(SE_CURSOR);
      }
    }
    return;
  }
  if (MenuReleased(prev, cur, IN_JUMP) && (s.item == CFG_KEY_ASSIGN || s.item == CFG_EXIT)) {
    PlayEffect(SE_CONFIRM);
    if (s.item == CFG_KEY_ASSIGN)
      s.keyMenuOpen = true;
    else
      s.fade = s.inGame ? 32 : 1;  // in game the screen ends after this frame
  }
  if (MenuReleased(prev, cur, IN_ATTACK)) {
    s.item = CFG_EXIT;
    PlayEffect(SE_CURSOR);
  }
}

// Opacity of a value or label: 255 highlighted, 95 not; halved in game for
// what cannot be changed there.
int Opacity(const ConfigState& s, bool highlighted, int item) {
  const int a = highlighted ? 255 : 95;
  return s.inGame && item < kRestartItems ? a / 2 : a;
}

void DrawVolume(const ConfigState& s, int y, int item) {
  const int v = saveRecord[ConfigItemSlotTable[item]];
  SetBlend(BLEND_ALPHA, 255);
  DrawNumber(448, y, v, 3, false);
  // One-pixel strokes two pixels apart, tinted like the number.
  for (int m = 0; m < v; ++m) KitDrawRect(240 + 2 * m, y + 4, 241 + 2 * m, y + 12, textColour, 1);
  ResetTint();
  KitDrawRect(238, y + 2, 441, y + 14, textColour, 0);
  if (item == CFG_SE_VOLUME && s.item == CFG_SE_VOLUME) {
    // The new volume is heard at once, with a sample twice a second.
    ApplyEffectVolumes();
    if (s.frame % 30 == 0) PlayEffect(SE_CONFIRM);
  }
}

void DrawItems(const ConfigState& s) {
  for (int k = 0; k < CFG_ITEMS; ++k) {
    const int y = 128 + 24 * k;
    SetBlend(BLEND_ALPHA, Opacity(s, k == s.item, k));
    ResetTint();
    DrawSmallTextIdx(48, y, TXT_CONFIG_ITEM + k);
    KitSetTint(127, 255, 127);
    if (k == CFG_PLAYER_REST) {
      const int chosen = saveRecord[SLOT_LIVES_CHOICE];
      for (int m = 0; m < ConfigItemCountTable[k] && m < 9; ++m) {
        SetBlend(BLEND_ALPHA, Opacity(s, m == chosen, k));
        DrawNumber(240 + 40 * m, y, livesByOption[m], 2, false);
      }
    } else if (k <= CFG_PLAY_VOICE) {
      const int chosen = saveRecord[ConfigItemSlotTable[k]];
      for (int l = 0; l < 2; ++l) {
        SetBlend(BLEND_ALPHA, Opacity(s, l == chosen, k));
        DrawSmallTextIdx(240 + 80 * l, y, TXT_CONFIG_VALUE - 2 + 2 * k + l);
      }
    } else if (k <= CFG_SE_VOLUME) {
      DrawVolume(s, y, k);
    }
  }
}

void DrawKeyMenu(const ConfigState& s) {
  ResetTint();
  SetBlend(BLEND_ALPHA, 63);
  KitDrawRect(192, 320, 480, 448, KitMakeColour(0, 127, 127), 1);
  KitDrawRect(192, 320, 480, 448, textColour, 0);
  for (int r = 0; r < KEYCFG_ROWS; ++r) {
    const int y = 328 + 24 * r;
    SetBlend(BLEND_ALPHA, r == s.keyRow ? 255 : 95);
    ResetTint();
    DrawSmallTextIdx(240, y, TXT_KEY_ASSIGN_ROW + r);
    if (r <= KEYCFG_PAUSE) {
      // The raw button bit in decimal, its four lowest digits.
      KitSetTint(127, 255, 127);
      DrawNumber(360, y, saveRecord[kKeyRowSlots[r]], 4, true);
    }
  }
}

void DrawConfig(const ConfigState& s) {
  SetBlend(BLEND_NONE, 255);
  KitSetTint(63, 63, 95);
  DrawSprite(0, 0, s.inGame ? SPR_CAPTURE : SPR_TITLE_BG);
  ResetTint();
  SetBlend(BLEND_NONE, 255);
  DrawSmallText(16, 80, "GAME CONFIG");
  DrawTextLine(192, 104, TXT_HELP_CONFIG + s.item);
  if (!s.keyMenuOpen) {
    SetBlend(BLEND_ALPHA, 63);
    KitDrawRect(24, 128 + 24 * s.item, 616, 144 + 24 * s.item, textColour, 0);
  } else {
    DrawTextLine(192, 456, TXT_HELP_KEY_ASSIGN + s.keyRow);
  }
  DrawItems(s);
  if (s.keyMenuOpen) DrawKeyMenu(s);
  FadeBox(8 * s.fade);
}

}  // namespace

bool KeyAssignCapture(int row, int32_t raw) {
  if (row < 0 || row > KEYCFG_PAUSE) return false;
  // Exactly one button bit from 0x10 to 0x8000; no direction with it.
  const uint32_t bit = static_cast<uint32_t>(raw);
  if (bit < 0x10u || bit > 0x8000u || !std::has_single_bit(bit)) return false;
  const int32_t old = saveRecord[kKeyRowSlots[row]];
  for (int other = 0; other < 3; ++other) {
    if (other == row) continue;
    int32_t& slot = saveRecord[kKeyRowSlots[other]];
    if (static_cast<uint32_t>(slot) & bit) slot = old;
  }
  saveRecord[kKeyRowSlots[row]] = raw;
  return true;
}

int MenuConfig(int inGame) {
  ConfigState s;
  s.inGame = inGame != 0;
  s.fade = s.inGame ? 0 : -32;
  ConfigItemCountTable[CFG_PLAYER_REST] = UnlockTier(saveRecord[SLOT_TOTAL_GEMS]);
  const int32_t screenMode = saveRecord[SLOT_SCREEN_MODE];
  const int32_t colourMode = saveRecord[SLOT_COLOUR_MODE];
  const int32_t frameControl = saveRecord[SLOT_FRAME_CONTROL];
  int32_t cur = 0;
  while (s.fade < 32) {
    const int32_t prev = cur;
    cur = ReadInput();
    if (s.fade == 0) {
      if (s.keyMenuOpen)
        KeyMenuInput(s, prev, cur);
      else
        ItemInput(s, prev, cur);
    }
    // Before this frame's drawing: from the title the frame of the EXIT
    // release already shows 2, in game 33 (fully covered).
    if (s.fade != 0) s.fade += 1;
    DrawConfig(s);
    if (KitProcessMessages() == -1) return -1;
    EndFrame();
    s.frame = MenuCount(s.frame);
  }
  // Also reseeds the shared generator from the clock, in the middle of a map
  // when opened from the pause menu; story runs are never replays.
  SaveWrite();
  const bool restart = saveRecord[SLOT_SCREEN_MODE] != screenMode || saveRecord[SLOT_COLOUR_MODE] != colourMode ||
                       saveRecord[SLOT_FRAME_CONTROL] != frameControl;
  return restart ? 1 : 0;
}
