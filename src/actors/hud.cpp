// The in-play HUD, drawn last over the game frame. It only reads game state,
// except for the warning tick of the last 30 seconds, which belongs to the
// drawing: frames that are not drawn never play it.
#include "actors/hud.h"

#include <cmath>
#include <cstdint>

#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/maths.h"
#include "shell/sound.h"
#include "shell/text_table.h"

namespace {

constexpr int KEY_KINDS = 7;
constexpr int SCREEN_W = 640;

void DrawLifeBar(int life, int maxLife) {
  for (int i = 0; i < maxLife; ++i) DrawSprite(84 + 6 * i, 4, i < life ? 5 : 6);
}

void DrawBossBar() {
  if (bossPipsMax <= 0) return;
  // Later phases colour more of the filled pips.
  const int e = bossPhase > 0 ? 14 - 5 * bossPhase : 20;
  for (int i = 0; i < bossPipsMax; ++i) {
    int sprite = 5;
    if (i >= bossPips)
      sprite = 6;
    else if (bossPhase > 0 && i > e)
      sprite = 7;
    DrawSprite(84 + 6 * i, 20, sprite);
  }
}

// The HURRY UP warning: blinks faster as the time runs out, with a tick at
// the start of every period. Returns the clock sprite to draw.
int DrawTimeWarning(int age, int timeLeft) {
  if (timeLeft <= 0 || timeLeft > 30) return 51;
  const int period = timeLeft >= 16 ? 32 : (timeLeft >= 6 ? 16 : 8);
  int clock = 51;
  if (age % period < period / 2) {
    DrawSmallTextIdx(224, 4, TXT_HURRY_UP);
    clock = 52;
  }
  if (age % period == 0) PlayEffect(23);
  return clock;
}

void DrawKeys(int age) {
  // The counters come from the map file: the pen stops at the screen's
  // right edge, so a huge count cannot hold up the frame.
  int pen = 16;
  int64_t phase = age;
  for (int k = 0; k < KEY_KINDS; ++k) {
    const int count = MapGetField(MF_KEY_COUNT + k);
    for (int n = 0; n < count && pen < SCREEN_W; ++n) {
      const int bob = static_cast<int>(std::sin(static_cast<double>(phase) * PI_F / 64.0) * 4);
      DrawSprite(pen, 448 + bob, 32 + k);
      pen += 16;
      phase += 13;
    }
  }
}

}  // namespace

void HudDraw() {
  const int age = PlayerGet(OC_AGE);
  const int timeLeft = PlayerGet(OC_TIME_LEFT);
  const int lives = PlayerGet(OC_LIVES);

  SetBlend(BLEND_ALPHA, 255);
  DrawSprite(4, 4, 1);
  DrawLifeBar(PlayerGet(OC_LIFE), PlayerGet(OC_MAX_LIFE));
  DrawBossBar();
  DrawSprite(4, 36, 2);
  DrawSprite(96, 36, 3);
  DrawSprite(4, 416, 10);

  DrawSprite(206, 4, DrawTimeWarning(age, timeLeft));

  // A grey that brightens over 32 frames and drops back.
  const int grey = 2 * (age % 32) + 191;
  KitSetTint(grey, grey, grey);
  if (bossPhase > 0 && PlayerGet(OC_RESULT) == RESULT_RUNNING) {
    DrawSmallTextIdx(224, 20, TXT_BOSS_PHASE_BASE + bossPhase);
  }

  KitSetTint(127, 191, 255);
  DrawNumber(48, 36, lives, 2, true);
  DrawNumber(48, 52, timeLeft, 3, true);
  DrawNumber(112, 36, PlayerGet(OC_GEMS), 2, false);
  const int m = MapGetField(MF_CURRENT_MAP) % 20;
  DrawNumber(48, 416, m / 4 + 1, 1, false);
  // The fifth area's maps show the number only.
  if (m < 16) DrawSprite(64, 416, 193 + m % 4);
  KitSetTint(255, 255, 255);

  SetBlend(BLEND_ALPHA, 127);
  DrawSprite(8, 440, 45);
  SetBlend(BLEND_ALPHA, 255);
  DrawKeys(age);
  DrawSprite(4, 432, 9);

  KitSetTint(255, 255, 127);
  DrawSmallTextIdx(4, 400, TXT_DIFFICULTY + PlayerGet(OC_DIFFICULTY));
  if (lives < 1) DrawSmallText(270, 200, "GAME OVER");
  if (timeLeft < 1) DrawSmallText(282, 240, "TIME UP");
  // 50 ms per 3 frames.
  const int frames = PlayerGet(OC_AREA_FRAMES);
  DrawTimeMs(500, 448, WrapAdd(WrapMul(frames / 3, 50), (frames % 3) * 16));
  KitSetTint(255, 255, 255);
}
