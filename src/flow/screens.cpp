// The logo, the title menu, the pause menu and the ending.
#include <cstdint>

#include "actors/objects.h"
#include "actors/player.h"
#include "flow/flow.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/maths.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/startup.h"
#include "shell/text_table.h"

const char* const TitleItemTable[TITLE_ITEMS] = {"START GAME", "TIME ATTACK", "GAME RESULT", "CONFIG",
                                                 "QUIT GAME"};
const char* const PauseItemTable[PAUSE_ITEMS] = {"QUIT GAME", "CONTINUE GAME", "AREA RETRY", "CONFIG"};

namespace {

constexpr float kPi = static_cast<float>(PI_F);
constexpr int kBlack = 0;

enum : int {
  SPR_LOGO = 1805,
  SPR_VERSION_DOT = 30,
  SPR_ENDING_CLOSING = 1807,
  SPR_ENDING_LETTERBOX = 1810,
  SPR_ENDING_CLOSING_TEXT = 1818,
  SPR_ENDING_EMBLEM = 1819,
  SPR_ENDING_CREDITS = 1820,
  SPR_ENDING_CREDITS_TAIL = 1821,
  SE_ENDING_HIT = 8,
  SE_ENDING_CRASH = 2,
  MUSIC_FINALE = 1,
  MUSIC_ENDING = 6,
  TITLE_IDLE_LIMIT = 600,
  FADE_FRAMES = 32,
};

bool Pressed(int32_t prev) { return prev == 0; }
bool Released(int32_t prev, int32_t cur, int32_t bit) { return (prev & bit) && !(cur & bit); }
int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

void DrawTitle(int cursor, int fade) {
  SetBlend(BLEND_NONE, 255);
  ResetTint();
  KitDrawRect(0, 0, 640, 480, KitMakeColour(0, 0, 63), 1);
  DrawSprite(0, 0, SPR_TITLE_BG);
  KitSetTint(159, 255, 191);
  DrawSmallText(4, 464, "VER107");
  DrawSprite(46, 464, SPR_VERSION_DOT);
  for (int i = 0; i < TITLE_ITEMS; ++i) {
    SetBlend(BLEND_ALPHA, i == cursor ? 255 : 95);
    DrawBigText(8 + 8 * i, 8 + 40 * i, TitleItemTable[i]);
  }
  ResetTint();
  FadeBox(8 * fade);
}

void DrawPause(int cursor) {
  SetBlend(BLEND_NONE, 255);
  KitSetTint(63, 63, 95);
  DrawSprite(0, 0, SPR_CAPTURE);
  KitSetTint(255, 255, 127);
  DrawSmallText(48, 96, "PAUSE");
  KitDrawRect(48, 144 + 24 * cursor, 240, 160 + 24 * cursor, KitMakeColour(255, 255, 255), 0);
  ResetTint();
  DrawTextLine(128, 112, TXT_HELP_PAUSE + cursor);
  for (int i = 0; i < PAUSE_ITEMS; ++i) {
    SetBlend(BLEND_ALPHA, i == cursor ? 255 : 95);
    DrawSmallText(64, 144 + 24 * i, PauseItemTable[i]);
  }
}

// The ending's final animation: the emblem falls onto the still with two
// blows, then the credits rise over a darkening screen.
int EndingFinale(int32_t& cur) {
  int b = 0;
  int s = 0;
  while (b < 1120) {
    cur = ReadInput();
    SetBlend(BLEND_NONE, 255);
    ResetTint();
    const int scale = Max(4 * (40 - b), 100);
    const float angle = b > 90 ? 5.0f * kPi / 128.0f : 0.0f;
    if (b == 15) PlayEffect(SE_ENDING_HIT);
    if (b == 90) PlayEffect(SE_ENDING_CRASH);
    if ((15 < b && b < 45) || (90 < b && b < 96)) {
      // The shake draws dy first, then dx.
      const int dy = KitRandom(4) - 2;
      const int dx = KitRandom(4) - 2;
      DrawSprite(dx, dy, SPR_CAPTURE);
    } else {
      DrawSprite(0, 0, SPR_CAPTURE);
    }
    DrawSpriteRot(320, 240, static_cast<float>(scale) * 0.01f, angle, SPR_ENDING_EMBLEM);
    ResetTint();
    // A fast-forward can step over this frame, and the finale then never starts.
    if (b == 120) MusicPlay(MUSIC_FINALE);
    if (b > 120) {
      SetBlend(BLEND_ALPHA, Min(b - 120, 127));
      KitDrawRect(0, 0, 640, 480, kBlack, 1);
      SetBlend(BLEND_NONE, 255);
      DrawSprite(128, 720 - 2 * b, SPR_ENDING_CREDITS);
      DrawSprite(0, Max(2000 - 2 * b, 240), SPR_ENDING_CREDITS_TAIL);
    }
    EndFrame();
    // Holding jump past b = 100 fast-forwards up to 9 steps a frame.
    if ((cur & IN_JUMP) && b > 100) {
      s = Min(s + 1, 8);
      b += s;
    } else {
      s = Max(s - 1, 0);
    }
    if (KitProcessMessages() == -1) return -1;
    b += 1;
  }
  return 0;
}

}  // namespace

int SceneLogo() {
  for (int j = -31; j <= 32; ++j) {
    SetBlend(BLEND_NONE, 255);
    ResetTint();
    KitDrawRect(0, 0, 640, 480, kBlack, 1);
    DrawSprite(216, 168, SPR_LOGO);
    FadeBox(8 * j);
    if (KitProcessMessages() == -1) return -1;
    // Each logo frame is presented twice: here and by the frame end.
    KitPresent();
    EndFrame();
  }
  return 0;
}

int MenuTitle() {
  MusicPlay(BGM_TITLE);
  int cursor = TITLE_START_GAME;
  int fade = -FADE_FRAMES;
  int idle = 0;
  int32_t cur = 0;
  while (fade < FADE_FRAMES) {
    const int32_t prev = cur;
    cur = ReadInput();
    // One test on the counter as the frame found it: the press frame already
    // shows counter 1, and the fade-out lasts 32 frames.
    if (fade == 0) {
      if (Pressed(prev)) {
        if (cur & IN_UP) {
          cursor += 4;
          PlayEffect(SE_CURSOR);
          idle = 0;
        }
        if (cur & IN_DOWN) {
          cursor += 1;
          PlayEffect(SE_CURSOR);
          idle = 0;
        }
        cursor %= TITLE_ITEMS;
        if (cur & IN_JUMP) {
          fade = 1;
          PlayEffect(SE_CONFIRM);
        }
        // Cancel only moves the cursor; with jump in the same frame the menu
        // leaves on QUIT GAME.
        if (cur & IN_ATTACK) {
          cursor = TITLE_QUIT;
          PlayEffect(SE_CURSOR);
        }
      }
    } else {
      fade += 1;
    }
    // Left idle, the menu turns to the demo, over a confirmed choice too; the
    // counter then gains 2 a frame.
    if (idle > TITLE_IDLE_LIMIT) {
      cursor = TITLE_DEMO;
      fade += 1;
    }
    DrawTitle(cursor, fade);
    if (KitProcessMessages() == -1) return -1;
    EndFrame();
    idle += 1;
  }
  return cursor;
}

int MenuPause() {
  int cursor = PAUSE_CONTINUE;
  int32_t cur = 0;
  bool chosen = false;
  while (!chosen) {
    const int32_t prev = cur;
    cur = ReadInput();
    if (Pressed(prev)) {
      if (cur & IN_UP) {
        cursor += 3;
        PlayEffect(SE_CURSOR);
      }
      if (cur & IN_DOWN) {
        cursor += 1;
        PlayEffect(SE_CURSOR);
      }
      cursor %= PAUSE_ITEMS;
    }
    if (Released(prev, cur, IN_JUMP)) {
      if (cursor == PAUSE_CONFIG)
        MenuConfig(1);  // the in-game form; the menu stays on CONFIG
      else
        chosen = true;
      PlayEffect(SE_CONFIRM);
    }
    DrawPause(cursor);
    if (KitProcessMessages() == -1) return -1;
    EndFrame();
  }
  if (cursor == PAUSE_QUIT || cursor == PAUSE_RETRY) {
    const int answer = MenuYesNo(TXT_ARE_YOU_SURE, TXT_HELP_ARE_YOU_SURE);
    // The dialog's -1 is YES and a closed window alike: a closed window
    // chooses nothing.
    if (KitProcessMessages() == -1) return -1;
    if (answer == ANSWER_NO) cursor = PAUSE_CONTINUE;
  }
  return cursor;
}

int SceneEnding() {
  MusicPlay(MUSIC_ENDING);
  int32_t cur = 0;
  // Letterbox: the bars close in over the picture; jump after frame 64 ends it.
  for (int i = 0; i < 180; ++i) {
    const int32_t prev = cur;
    cur = ReadInput();
    const int bar = Min(i, 64);
    SetBlend(BLEND_NONE, 255);
    ResetTint();
    DrawSprite(0, 0, SPR_ENDING_LETTERBOX);
    KitDrawRect(0, 0, 640, bar, kBlack, 1);
    KitDrawRect(0, 480 - bar, 640, 480, kBlack, 1);
    EndFrame();
    const bool done = Released(prev, cur, IN_JUMP) && i > 64;
    if (KitProcessMessages() == -1) return -1;
    if (done) break;
  }

  CaptureScreen();
  SceneEventScreen(EVENT_ENDING_PAGES);
  if (KitProcessMessages() == -1) return -1;

  if (EndingFinale(cur) < 0) return -1;

  // The last picture darkens.
  CaptureScreen();
  SetBlend(BLEND_NONE, 255);
  for (int k = 0; k < 32; ++k) {
    KitSetTint(255 - 8 * k, 255 - 8 * k, 255 - 8 * k);
    DrawSprite(0, 0, SPR_CAPTURE);
    EndFrame();
    if (KitProcessMessages() == -1) return -1;
  }

  // The closing screen waits for a release of jump, then darkens over 30
  // frames.
  const int difficulty = PlayerGet(OC_DIFFICULTY);
  int k = 0;
  while (k < 32) {
    const int32_t prev = cur;
    cur = ReadInput();
    KitSetTint(255 - 8 * k, 255 - 8 * k, 255 - 8 * k);
    DrawSprite(-192, 0, SPR_ENDING_CLOSING);
    DrawSprite(0, 200, SPR_ENDING_CLOSING_TEXT);
    SetBlend(BLEND_ALPHA, 95);
    KitDrawRect(0, 436, 640, 456, KitMakeColour(0, 0, 127), 1);
    SetBlend(BLEND_NONE, 255);
    if (difficulty >= DIFF_ETUDE && difficulty <= DIFF_KNIGHTMARE) DrawTextLine(80, 440, TXT_ENDING_MESSAGE + difficulty);
    EndFrame();
    if (Released(prev, cur, IN_JUMP)) k += 1;
    if (k > 0) k += 1;
    if (KitProcessMessages() == -1) return -1;
  }
  return SceneLogo();
}
