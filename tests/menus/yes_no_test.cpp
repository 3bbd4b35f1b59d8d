// The yes/no dialog under scripted keys: which presses choose, which release
// confirms, what a closed window gives, and its picture.
#include <gtest/gtest.h>

#include <vector>

#include "menus/menus.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/sprites.h"
#include "shell/text_table.h"
#include "support/menu_fixture.h"

namespace {

constexpr int kVoice = 100 + VOICE_DIALOG;

class YesNoTest : public MenuTest {};

struct DialogCase {
  const char* what;
  KeyScript keys;
  int answer;
  int frames;  // frames the dialog ran, the confirming one included
  std::vector<int> sounds;
};

TEST_F(YesNoTest, ChoosesOnPressesAndConfirmsOnAJumpRelease) {
  const DialogCase cases[] = {
      {"up, then a jump release", KeyScript().Idle().Tap(KEY_UP).Tap(KEY_Z), ANSWER_YES, 5,
       {kVoice, SE_CURSOR, SE_CONFIRM}},
      {"down, then a jump release", KeyScript().Idle().Tap(KEY_DOWN).Tap(KEY_Z), ANSWER_NO, 5,
       {kVoice, SE_CURSOR, SE_CONFIRM}},
      {"a release before any choice does nothing", KeyScript().Tap(KEY_Z).Tap(KEY_UP).Tap(KEY_Z), ANSWER_YES, 6,
       {kVoice, SE_CURSOR, SE_CONFIRM}},
      {"attack neither answers nor cancels", KeyScript().Tap(KEY_UP).Tap(KEY_X).Tap(KEY_DOWN).Tap(KEY_Z),
       ANSWER_NO, 8, {kVoice, SE_CURSOR, SE_CURSOR, SE_CONFIRM}},
      {"both directions in one frame give NO", KeyScript().Tap(KEY_UP | KEY_DOWN).Tap(KEY_Z), ANSWER_NO, 4,
       {kVoice, SE_CURSOR, SE_CURSOR, SE_CONFIRM}},
      {"the choice changes until confirmed", KeyScript().Tap(KEY_UP).Tap(KEY_DOWN).Tap(KEY_UP).Tap(KEY_Z),
       ANSWER_YES, 8, {kVoice, SE_CURSOR, SE_CURSOR, SE_CURSOR, SE_CONFIRM}},
      // The jump that opened the dialog is still held: up while it is let go
      // is no press (the frame before was not empty), so no choice is made.
      {"a held key blocks the next press", KeyScript().Hold(KEY_Z, 3).Hold(KEY_UP, 1).Idle().Tap(KEY_DOWN).Tap(KEY_Z),
       ANSWER_NO, 9, {kVoice, SE_CURSOR, SE_CONFIRM}},
      // Up with jump after an empty frame chooses; the jump's release in the
      // next frame confirms: never both in one frame.
      {"choice and confirmation in two frames", KeyScript().Idle().Hold(KEY_UP | KEY_Z, 1).Idle(), ANSWER_YES, 3,
       {kVoice, SE_CURSOR, SE_CONFIRM}},
      {"no confirmation while the jump stays held", KeyScript().Idle().Hold(KEY_UP, 1).Hold(KEY_UP | KEY_Z, 4).Hold(KEY_Z, 2).Idle(),
       ANSWER_YES, 9, {kVoice, SE_CURSOR, SE_CONFIRM}},
  };
  LoadMenuSounds();
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.what);
    Played();
    Keys(c.keys);
    EXPECT_EQ(MenuYesNo(TXT_ARE_YOU_SURE, TXT_HELP_ARE_YOU_SURE), c.answer);
    EXPECT_EQ(FramesRun(), c.frames);
    EXPECT_EQ(Played(), c.sounds);
  }
}

TEST_F(YesNoTest, AClosedWindowGivesMinusOneAndStaysClosed) {
  Keys(KeyScript().Idle().Tap(KEY_DOWN).Hold(KEY_Z, 10));
  CloseAtFrame(3);
  EXPECT_EQ(MenuYesNo(TXT_RECORD_REPLAY, TXT_HELP_RECORD_REPLAY), -1);
  EXPECT_EQ(FramesRun(), 3) << "the closing frame is not ended";
  EXPECT_EQ(KitProcessMessages(), -1) << "callers tell it from YES this way";
}

TEST_F(YesNoTest, PictureOverTheDimmedStill) {
  LoadGameGraphics();
  // The still of the calling screen: the title picture.
  SetBlend(BLEND_NONE, 255);
  DrawSprite(0, 0, SPR_TITLE_BG);
  CaptureScreen();
  Keys(KeyScript().Idle().Tap(KEY_UP).Idle(3).Tap(KEY_Z));
  KeepFrame(4);
  EXPECT_EQ(MenuYesNo(TXT_ARE_YOU_SURE, TXT_HELP_ARE_YOU_SURE), ANSWER_YES);
  ExpectGolden("yes_no", KeptFrame(4));
}

}  // namespace
