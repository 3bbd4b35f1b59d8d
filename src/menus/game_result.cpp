// The "GAME RESULT" screen: the progress kept in the saved record (lives
// lost, gems with the next unlock goal, running and play time, and the story
// best of every area of ETUDE and NOCTURNE with its rank letter). No cursor:
// a release of jump or attack leaves it. The running time keeps counting on
// the screen while it is open.
#include "menus/menus.h"

#include "flow/rank_letters.h"
#include "menus/menu_common.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/maths.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/text_table.h"

namespace {

constexpr int kMissEmblem = 280;  // 80x48; the miss count is drawn over its lower part
constexpr int kShownGemsMax = 9999;
constexpr int kResultDifficulties = 2;  // ETUDE and NOCTURNE keep story bests
constexpr int kResultAreas = 5;

void DrawTotals() {
  const char* const labels[] = {TextTable[TXT_TOTAL_GET_GEMS], TextTable[TXT_TOTAL_TIME], TextTable[TXT_PLAY_TIME]};
  for (int row = 0; row < 3; ++row) {
    const int y = 64 + 24 * row;
    KitSetTint(255, 255, 127);
    DrawSmallText(32, y, labels[row]);
    if (row == 0) {
      DrawSprite(256, y, SPR_GEM_ICON);
      ResetTint();
      const int gems = saveRecord[SLOT_TOTAL_GEMS] < kShownGemsMax ? saveRecord[SLOT_TOTAL_GEMS] : kShownGemsMax;
      DrawNumber(204, y, gems, 4, false);
      // The goal's first digit always stands at x 268, whatever its length.
      const int next = GemThresholdTable[UnlockTier(gems)];
      const int x = next >= 1000 ? 264 : next >= 100 ? 252 : 240;
      DrawNumber(x, y, next, 4, false);
    } else {
      ResetTint();
      const int ms = saveRecord[row == 1 ? SLOT_RUN_TIME_MS : SLOT_PLAY_TIME_MS];
      DrawTimeHMS(192, y, ms / 1000);
    }
  }
}

void DrawStoryBests() {
  KitSetTint(255, 255, 127);
  DrawSmallTextIdx(208, 160, TXT_DIFFICULTY + 0);
  DrawSmallTextIdx(384, 160, TXT_DIFFICULTY + 1);
  for (int a = 0; a < kResultAreas; ++a) {
    const int y = 200 + 48 * a;
    DrawSmallText(128, y, "AREA");
    DrawNumber(176, y, a + 1, 1, false);
  }
  for (int d = 0; d < kResultDifficulties; ++d) {
    const int x = 192 + 176 * d;
    for (int a = 0; a < kResultAreas; ++a) {
      const int y = 200 + 48 * a;
      const int k = 5 * d + a;
      ResetTint();
      const int ms = saveRecord[SLOT_STORY_BEST_MS + 2 * k];
      if (ms > 0) {
        DrawTimeMs(x - 16, y, ms);
        KitSetTint(255, 127, 127);
        // Points come from the area result, 0..6; another value can only
        // come from a damaged file and shows no letter.
        const int points = saveRecord[SLOT_STORY_BEST_POINTS + 2 * k];
        if (points >= 0 && points <= RANK_POINTS_MAX) DrawBigText(x + 124, y - 12, RankLetterTable[points]);
      } else {
        SetBlend(BLEND_ALPHA, 95);
        DrawSmallText(x + 24, y, "NO RECORD");
        SetBlend(BLEND_NONE, 255);
      }
    }
  }
  ResetTint();
}

void DrawGameResult(int n) {
  SetBlend(BLEND_NONE, 255);
  KitSetTint(MenuWaveSin(n) + 159, 191 - MenuWaveCos(n), 95);
  DrawSprite(0, 0, SPR_MENU_BG);
  ResetTint();
  DrawSprite(400, 64, kMissEmblem);
  KitSetTint(255, 255, 127);
  DrawBigText(16, 16, "GAME RESULT");
  DrawNumber(400, 96, saveRecord[SLOT_TOTAL_MISSES], 8, false);
  DrawTotals();
  DrawStoryBests();
}

}  // namespace

int MenuGameResult() {
  int n = 0;
  int32_t cur = 0;
  bool running = true;
  while (running) {
    const int32_t prev = cur;
    cur = ReadInput();
    // Both releases in one frame play the effect twice.
    if (MenuReleased(prev, cur, IN_JUMP)) {
      PlayEffect(SE_CONFIRM);
      running = false;
    }
    if (MenuReleased(prev, cur, IN_ATTACK)) {
      PlayEffect(SE_CONFIRM);
      running = false;
    }
    DrawGameResult(n);
    if (KitProcessMessages() == -1) return -1;
    EndFrame();
    PlayTimeAccumulate();  // the TOTAL TIME shown advances while the screen is open
    n = MenuCount(n);
  }
  SaveWrite();
  return 0;
}
