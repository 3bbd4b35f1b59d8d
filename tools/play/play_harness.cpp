#include "play_harness.h"

#include "actors/effects.h"
#include "actors/enemy_dispatch.h"
#include "actors/hud.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "map/stage.h"
#include "platform/kit.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/save.h"
#include "shell/sound.h"

namespace play {

namespace {

// What the devices hold in map frame n goes to the host before the pump that
// the frame's input word is read from (the previous frame's).
void FeedInput(Harness& h, int frame) {
  if (h.host == nullptr) return;
  h.host->setInput(h.input ? h.input(frame) : kit::InputState{});
}

// The event screens do not exist yet: their results are taken as they would
// come back (play goes on after banners and the intro; the boss-beaten and
// area-completed screens clear the map).
int AnswerEvent(int result) {
  const int n = result & 0xFF;
  return (n == EVENT_BOSS_BEATEN || n == EVENT_AREA_COMPLETED) ? RESULT_CLEARED : RESULT_RUNNING;
}

}  // namespace

bool Start(Harness& h, const Options& o) {
  h.frame = 0;
  h.result = RESULT_RUNNING;
  h.word = 0;
  h.end = End::Running;
  SoundRecord.frame = 0;
  SoundRecordReset();

  ObjClearAll();
  FxClearAll();
  const bool created = o.story ? PlayerNewStory(o.entry) : PlayerNewTimeAttack(o.map);
  if (!created) return false;
  if (!MapLoad(o.map)) return false;
  ObjectTable[OC_DIFFICULTY][playerSlot] = o.difficulty >= 0 ? o.difficulty : o.map / 20;
  PlayTimerStart();
  PlayerStartArea();

  KitSeedRandom(37564);
  MapRestartFromCheckpoint();
  PlayerPlaceAtMapStart();
  FrameStatsReset();

  FeedInput(h, 1);
  KitProcessMessages();
  return true;
}

End Frame(Harness& h) {
  h.frame += 1;
  SoundRecord.frame = h.frame;
  const int32_t previous = h.word;
  // Nothing is recorded: this frame's word is the live one.
  const int32_t word = ReadInput();
  h.word = word;

  const int shake = MapGetField(MF_SHAKE_FRAMES);
  if (shake > 0) MapSetField(MF_SHAKE_FRAMES, shake - 1);
  EnemyUpdateAll();
  FxUpdateAll();
  if (h.result < 0) h.result = PlayerUpdate(word);

  // The game frame's layers, in order.
  if (!SkipDrawThisFrame()) {
    StageDraw(0);
    FxDrawLayer(1);
    DrawEnemies();
    PlayerDraw();
    FxDrawLayer(0);
    HudDraw();
  }

  if (h.result > 0 && (h.result & RESULT_EVENT)) {
    h.result = AnswerEvent(h.result);
    PlayerSetResult(h.result);
  }

  End end = End::Running;
  if (h.result == RESULT_GAME_OVER) {
    end = End::GameOver;
  } else if (h.result > 0) {
    end = End::Cleared;
  } else if (!(previous & IN_PAUSE) && (word & IN_PAUSE)) {
    // Time attack has no pause menu: pause leaves; so does pause with jump
    // and attack held in a story run. The menu itself does not exist yet.
    const bool both = (word & IN_JUMP) && (word & IN_ATTACK);
    if (both || (PlayerGet(OC_MODE) & MODE_TIME_ATTACK)) end = End::Left;
  }

  FeedInput(h, h.frame + 1);
  if (KitProcessMessages() == -1) {
    h.end = End::Closed;
    return h.end;
  }
  EndFrame();
  h.end = end;
  return end;
}

}  // namespace play
