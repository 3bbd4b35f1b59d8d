// The flow of play: the loop that plays one map and the game frame it draws,
// the story run, the time-attack run and the attract demo, the event, result
// and cutscene screens, the logo, the title and pause menus, and the ending.
// Every screen returns -1 once the window has been closed.
#pragma once

#include <cstdint>

// Pause menu items and results; PAUSE_CONFIG opens the configuration screen
// and is never returned.
enum : int {
  PAUSE_QUIT = 0,
  PAUSE_CONTINUE = 1,
  PAUSE_RETRY = 2,
  PAUSE_CONFIG = 3,
};

constexpr int TITLE_ITEMS = 5;
constexpr int PAUSE_ITEMS = 4;
extern const char* const TitleItemTable[TITLE_ITEMS];
extern const char* const PauseItemTable[PAUSE_ITEMS];

// Plays one map from its fade-in to its result: RESULT_CLEARED,
// RESULT_GAME_OVER, RESULT_RETRY, or RESULT_RUNNING when the player left (also
// -1 when the window was closed). The run has loaded the map and created the
// player; a playback has filled the replay buffer.
int SceneAreaLoop(int mapIndex);
// The game world in its layer order: stage, back effects, enemies, player,
// front effects, HUD.
void DrawGameFrame();

// The common set-up of a run: tables cleared, the player created (story for a
// save entry, or a time-attack selection: map, plus 100 to watch), the map
// loaded, the play timer and the area started. false when no slot is free or
// the map file cannot be opened.
bool RunSetUpStory(int entry, int mapIndex);
bool RunSetUpTimeAttack(int selection);

// 0 back to the title, -1 when the window was closed or a map file cannot be
// opened.
int SceneStoryRun();
int SceneTimeAttackRun();
// Demo n (0..3); 0 also when its file is missing.
int SceneDemo(int n);

// Event screen n (0..17) over the captured still; its result is also stored
// as the player's. A number above 17 is refused: RESULT_RUNNING at once.
int SceneEventScreen(int n);
// A time-attack lap from the attempt's frames: 3 frames make 50 ms.
int32_t TimeAttackLapMs(int32_t frames);

int SceneLogo();
// The chosen TITLE_* item, TITLE_DEMO when left idle, or -1.
int MenuTitle();
// PAUSE_QUIT, PAUSE_CONTINUE or PAUSE_RETRY over the captured game frame, or -1.
int MenuPause();
// The closing screens of a story run; ends in the logo and returns its result.
int SceneEnding();

// Observers for the headless runner; null in the game. The start observer is
// called once the map start is done, before its first frame; the frame
// observer once per map-loop frame, after the result and pause tests, with
// the loop's result so far.
extern void (*areaStartObserver)(int mapIndex);
extern void (*areaFrameObserver)(int result);
