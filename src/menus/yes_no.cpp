// The yes/no dialog: one question over a dimmed still of the calling screen.
// Neither answer is chosen at first and there is no cancel: the player picks
// YES (up) or NO (down) and confirms with a release of jump.
#include "menus/menus.h"

#include <initializer_list>

#include "menus/menu_common.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/text_table.h"

namespace {

void DrawYesNo(int question, int help, int choice) {
  SetBlend(BLEND_NONE, 255);
  KitSetTint(63, 63, 95);
  DrawSprite(0, 0, SPR_CAPTURE);
  ResetTint();
  DrawSmallTextIdx(48, 96, question);
  DrawTextLine(160, 112, help);
  KitSetTint(255, 255, 127);
  for (int answer : {ANSWER_YES, ANSWER_NO}) {
    SetBlend(BLEND_ALPHA, answer == choice ? 255 : 95);
    DrawBigTextIdx(80, 160 + 24 * answer, TXT_ANSWER_BASE + answer);
  }
  // The tint stays as it is: every caller sets its own before drawing.
}

}  // namespace

int MenuYesNo(int questionTextId, int helpTextId) {
  PlayVoice(VOICE_DIALOG);
  int choice = 0;  // no choice yet
  int32_t cur = 0;
  for (;;) {
    const int32_t prev = cur;
    cur = ReadInput();
    int answer = 0;
    if (MenuPressFrame(prev)) {
      // Both directions in one frame leave NO chosen.
      if (cur & IN_UP) {
        choice = ANSWER_YES;
        PlayEffect(SE_CURSOR);
      }
      if (cur & IN_DOWN) {
        choice = ANSWER_NO;
        PlayEffect(SE_CURSOR);
      }
    } else if (choice != 0 && MenuReleased(prev, cur, IN_JUMP)) {
      answer = choice;
      PlayEffect(SE_CONFIRM);
    }
    DrawYesNo(questionTextId, helpTextId, choice);
    if (KitProcessMessages() == -1) return -1;
    EndFrame();
    if (answer != 0) return answer;
  }
}
