// The three ways to play a map: the story run over a save entry's maps to
// the ending, the time-attack run from its select, and the attract demo.
#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "flow/flow.h"
#include "map/map.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/replay.h"
#include "shell/save.h"
#include "shell/sound.h"

namespace {

enum : int {
  VOICE_TIME_ATTACK_START = 34,       // maps below 40
  VOICE_TIME_ATTACK_START_HARD = 35,  // KNIGHTMARE maps
};

// The map after the last map of each difficulty: reaching it plays the ending.
bool IsPastLastMap(int mapIndex) { return mapIndex == 17 || mapIndex == 38 || mapIndex == 58; }

bool RunSetUpRest(int mapIndex) {
  if (!MapLoad(mapIndex)) return false;
  PlayTimerStart();
  PlayerStartArea();
  return true;
}

bool WindowClosed() { return KitProcessMessages() == -1; }

// One go at the map into *result. A retry puts the map back as it was loaded;
// the player keeps the life and lives the retry left. False: the window closed.
bool PlayAreaOnce(int map, int* result) {
  *result = SceneAreaLoop(map);
  if (WindowClosed()) return false;
  if (*result == RESULT_RETRY) MapResetToPristine();
  return true;
}

}  // namespace

bool RunSetUpStory(int entry, int mapIndex) {
  ObjClearAll();
  FxClearAll();
  if (!PlayerNewStory(entry)) return false;
  return RunSetUpRest(mapIndex);
}

bool RunSetUpTimeAttack(int selection) {
  ObjClearAll();
  FxClearAll();
  if (!PlayerNewTimeAttack(selection)) return false;
  return RunSetUpRest(selection % 100);
}

int SceneStoryRun() {
  const int entry = MenuEntrySelect();
  if (entry == ENTRY_BACK) return 0;
  if (entry < 0 || entry > 2) return -1;
  const int32_t progress = SaveGet(SLOT_ENTRY_PROGRESS + SLOT_ENTRY_STRIDE * entry);
  const int32_t difficulty = progress >> 8;
  const int32_t reached = (progress & 0xFF) % 20;
  // ETUDE and NOCTURNE restart at the first map of the area reached,
  // KNIGHTMARE at the map itself. A damaged difficulty names no map file:
  // MapLoad refuses every index outside 0..59.
  int map = difficulty < 2 ? 20 * difficulty + reached / 4 * 4 : 20 * difficulty + reached;
  if (map < 0) return 0;
  if (!RunSetUpStory(entry, map)) return -1;

  int r = RESULT_CLEARED;
  while (r > 2) {
    if (!PlayAreaOnce(map, &r)) return -1;
    if (r == RESULT_CLEARED) {
      map += 1;
      if (IsPastLastMap(map)) {
        if (SceneEnding() < 0) return -1;
        r = RESULT_GAME_OVER;
      } else {
        if (!MapLoad(map)) return -1;
        if (map % 4 == 0) PlayerStartArea();
      }
    }
  }
  PlayTimeAccumulate();
  SaveWrite();
  return 0;
}

int SceneTimeAttackRun() {
  for (;;) {
    const int selection = MenuTimeAttackSelect();
    if (selection < 0) return 0;
    // A watch (selection 100 and up) plays the replay the select loaded last.
    if (!RunSetUpTimeAttack(selection)) return -1;
    const int map = selection % 100;
    PlayVoice(map < 40 ? VOICE_TIME_ATTACK_START : VOICE_TIME_ATTACK_START_HARD);
    int r = RESULT_CLEARED;
    while (r > 2) {
      if (!PlayAreaOnce(map, &r)) return -1;
      if (r == RESULT_RETRY) continue;
      if (r == RESULT_CLEARED) {
        CaptureScreen();
        // A window closed in the result still lets the attempt be saved:
        // the select then sees the closed window and leaves.
        SceneEventScreen(EVENT_TIME_ATTACK_RESULT);
      }
      r = RESULT_GAME_OVER;
    }
    PlayTimeAccumulate();
    SaveWrite();
    MusicPlay(BGM_TITLE);
  }
}

int SceneDemo(int n) {
  const int map = DemoLoad(n);
  if (map < 0) return 0;
  if (!RunSetUpTimeAttack(map + 100)) return -1;
  SceneAreaLoop(map);
  if (WindowClosed()) return -1;
  // The demo's time counts as play time; it writes no settings file.
  PlayTimeAccumulate();
  MusicPlay(BGM_TITLE);
  return 0;
}
