#include "headless_play.h"

#include "actors/objects.h"
#include "actors/player.h"
#include "flow/flow.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/frame.h"
#include "shell/replay.h"
#include "shell/save.h"
#include "shell/sound.h"

namespace headless {

namespace {

PlaySession* active = nullptr;
bool started = false;  // the map's first frame has begun

// What the devices hold from the start of frame n: the host takes it, and a
// pump hands it to the kit, so every read of the frame sees it. The window
// closes in its frame the same way; the game notices it at its next pump.
void Feed(int n) {
  PlaySession& s = *active;
  s.host->setInput(s.input ? s.input(n) : kit::InputState{});
  if (s.closeAt >= 0 && n >= s.closeAt) s.host->requestClose();
  KitProcessMessages();
}

void OnAreaStart(int) {
  // A retry's map start goes on counting.
  if (started) return;
  started = true;
  active->frame = 1;
  SoundRecord.frame = 1;
  Feed(1);
}

void OnAreaFrame(int result) {
  PlaySession& s = *active;
  s.result = result;
  if (s.onLoopFrame) s.onLoopFrame(s.frame, result);
}

void OnEndFrame() {
  if (!started) return;
  PlaySession& s = *active;
  if (s.onFrameEnd) s.onFrameEnd(s.frame);
  s.frame += 1;
  SoundRecord.frame = s.frame;
  Feed(s.frame);
}

enum : int {
  VOICE_TIME_ATTACK_START = 34,
  VOICE_TIME_ATTACK_START_HARD = 35,
};

// The set-up of the run asked for; the map index, or -1 when a file cannot
// be loaded.
int SetUp(const PlayOptions& o) {
  if (!o.replay.empty()) {
    // The demo path takes its map from the file; the watch path from --play,
    // word 0 unused.
    int map = o.map;
    if (map < 0) {
      map = DemoLoadFile(o.replay.c_str());
      if (map < 0) return -1;
    } else if (!ReplayLoadFile(o.replay.c_str())) {
      return -1;
    }
    if (!RunSetUpTimeAttack(map + 100)) return -1;
    if (o.map >= 0) PlayVoice(map < 40 ? VOICE_TIME_ATTACK_START : VOICE_TIME_ATTACK_START_HARD);
    return map;
  }
  if (o.story) {
    const int difficulty = o.difficulty >= 0 ? o.difficulty : o.map / 20;
    SaveSet(SLOT_ENTRY_PROGRESS, (difficulty << 8) | o.map);
    return RunSetUpStory(0, o.map) ? o.map : -1;
  }
  if (!RunSetUpTimeAttack(o.map)) return -1;
  PlayVoice(o.map < 40 ? VOICE_TIME_ATTACK_START : VOICE_TIME_ATTACK_START_HARD);
  return o.map;
}

PlayEnd Run(const PlayOptions& o) {
  const int map = SetUp(o);
  if (map < 0) return PlayEnd::Unloadable;
  if (o.difficulty >= 0) ObjectTable[OC_DIFFICULTY][playerSlot] = o.difficulty;
  for (;;) {
    const int r = SceneAreaLoop(map);
    active->result = r;
    if (KitProcessMessages() == -1) return PlayEnd::Closed;
    if (r == RESULT_RETRY) {
      // The story run's retry: the same map again from its pristine copy.
      MapResetToPristine();
      continue;
    }
    if (r == RESULT_CLEARED) return PlayEnd::Cleared;
    if (r == RESULT_GAME_OVER) return PlayEnd::GameOver;
    return PlayEnd::Left;
  }
}

}  // namespace

PlayEnd Play(PlaySession& s, const PlayOptions& o) {
  active = &s;
  started = false;
  s.frame = 0;
  s.result = RESULT_RUNNING;
  SoundRecord.frame = 0;
  SoundRecordReset();
  areaStartObserver = &OnAreaStart;
  areaFrameObserver = &OnAreaFrame;
  endFrameObserver = &OnEndFrame;
  const PlayEnd end = Run(o);
  areaStartObserver = nullptr;
  areaFrameObserver = nullptr;
  endFrameObserver = nullptr;
  active = nullptr;
  return end;
}

}  // namespace headless
