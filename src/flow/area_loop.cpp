// The map loop: one map from its fade-in to its result, fed from the replay
// buffer, with the title card, the event screens, the pause menu and the
// fades; and the game frame it draws.
#include <cstdlib>

#include "actors/effects.h"
#include "actors/enemy_dispatch.h"
#include "actors/hud.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "enemies/enemies.h"
#include "flow/flow.h"
#include "map/map.h"
#include "map/stage.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "shell/sound.h"

void (*areaStartObserver)(int mapIndex) = nullptr;
void (*areaFrameObserver)(int result) = nullptr;

namespace {

constexpr int kSeedAtMapStart = 37564;
constexpr int kFadeInStart = -32;
constexpr int kFadeEnd = 31;  // the loop runs while the counter is below
constexpr int kCardStartStory = -32;
constexpr int kCardStartTimeAttack = 160;  // past the card: it never shows
constexpr int kCardFirst = 1;
constexpr int kCardLast = 151;
constexpr int kBlack = 0;

enum : int {
  SPR_CARD_AREA = 53,         // "AREA"
  SPR_CARD_NUMBER = 54,       // + area: the area's number
  SPR_CARD_DIFFICULTY = 59,   // + area: the line under it
};

// The area title card over the first map of each area (map index mod 4 = 0,
// area 5 included): fades in over 30 frames, holds, fades out over 30, while
// the two upper pieces slide left and the lower one right.
void DrawTitleCard(int mapIndex, int card) {
  if (mapIndex % 4 != 0 || card < kCardFirst || card > kCardLast) return;
  int e = card <= 120 ? 8 * card : 1215 - 8 * card;
  if (e > 240) e = 240;
  SetBlend(BLEND_ALPHA, e / 2);
  KitDrawRect(0, 0, 640, 480, kBlack, 1);
  SetBlend(BLEND_ALPHA, e);
  const int area = (mapIndex % 20) / 4;
  DrawSprite(272 - 2 * card, 128, SPR_CARD_AREA);
  DrawSprite(496 - 2 * card, 128, SPR_CARD_NUMBER + area);
  DrawSprite(2 * card, 240, SPR_CARD_DIFFICULTY + area);
}

// The kit's closed state is sticky: once the window is gone every pump says
// so. A nested screen returns -1 for a closed window, but -1 is also the
// player's "running" and the dialog's YES, so the loop asks the kit instead.
bool WindowClosed() { return KitProcessMessages() == -1; }

}  // namespace

void DrawGameFrame() {
  StageDraw(0);
  FxDrawLayer(1);
  DrawEnemies();
  PlayerDraw();
  FxDrawLayer(0);
  HudDraw();
}

int SceneAreaLoop(int mapIndex) {
  // The map start's order is the replay contract: the reseed comes first, so
  // the spawns of the restart draw from the fixed sequence.
  KitSeedRandom(kSeedAtMapStart);
  MapRestartFromCheckpoint();
  PlayerPlaceAtMapStart();
  FrameStatsReset();
  const int mode = PlayerGet(OC_MODE);
  int card = (mode & MODE_TIME_ATTACK) ? kCardStartTimeAttack : kCardStartStory;
  if (!(mode & MODE_PLAYBACK)) ReplayReset(mapIndex);
  if (areaStartObserver) areaStartObserver(mapIndex);

  int result = RESULT_RUNNING;
  int fade = kFadeInStart;
  int32_t recorded = 0;
  while (fade < kFadeEnd) {
    const int32_t previousRecorded = recorded;
    // The live word serves only the pause and leave test; the player sees
    // the recorded word, live or in playback.
    const int32_t live = ReadInput();
    ReplayRecordFrame();
    recorded = ReplayCurrent();

    const int32_t shake = MapGetField(MF_SHAKE_FRAMES);
    if (shake > 0) MapSetField(MF_SHAKE_FRAMES, shake - 1);
    EnemyUpdateAll();
    FxUpdateAll();
    if (result < 0) result = PlayerUpdate(recorded);

    // Drawing takes numbers from the generator: drawn frames only.
    if (!SkipDrawThisFrame()) {
      DrawGameFrame();
      DrawTitleCard(mapIndex, card);
    }
    card += 1;

    if (result > 0 && (result & RESULT_EVENT)) {
      CaptureScreen();
      result = SceneEventScreen(result & 0xFF);
      if (WindowClosed()) return -1;
    }

    if (result > 0) {
      fade += 1;
    } else if (!(previousRecorded & IN_PAUSE) && (live & IN_PAUSE)) {
      const bool leaveKeys = (live & IN_JUMP) && (live & IN_ATTACK);
      if (leaveKeys || (mode & MODE_TIME_ATTACK)) {
        fade += 1;  // the player leaves; the result stays RESULT_RUNNING
      } else {
        PlayEffect(SE_CONFIRM);
        CaptureScreen();
        const int choice = MenuPause();
        if (WindowClosed()) return -1;
        if (choice == PAUSE_QUIT) {
          fade += 1;
        } else if (choice == PAUSE_RETRY && PlayerPayRetry()) {
          fade += 1;
          result = RESULT_RETRY;
        }
      }
    }
    if (areaFrameObserver) areaFrameObserver(result);

    if (KitProcessMessages() == -1) return -1;

    // After a result the counter gains 2 per frame (16-frame fade-out),
    // after leaving 1 (30 frames); the fade-in takes 32.
    if (fade != 0) fade += 1;
    if (!SkipDrawThisFrame()) {
      SetBlend(BLEND_ALPHA, std::abs(8 * fade));
      KitDrawRect(0, 0, 640, 480, kBlack, 1);
    }
    EndFrame();
  }
  return result;
}
