// Program start, kit set-up, the loading screen and the title dispatch.
#pragma once

extern bool restartRequested;
extern int textColour;
extern int textEdgeColour;
extern int loadingFillColour;
extern int loadingPicture;

enum : int {
  TITLE_START_GAME = 0,
  TITLE_TIME_ATTACK = 1,
  TITLE_GAME_RESULT = 2,
  TITLE_CONFIG = 3,
  TITLE_QUIT = 4,
  TITLE_DEMO = 5,
  TITLE_EDITOR = 6,
};

// The game's entry: -1 when start-up fails, else 0.
int WinMain();
// The game started for its map editor (`tolbrisk --editor`): the start-up,
// the title dispatch of TITLE_EDITOR, then the shut-down. The editor's result
// (0, or -1 for a closed window), or -1 when start-up fails.
int EditorMain();
// Carries out one title choice: the result of the screen or run it starts (0
// back to the title). *demo is the next demo's number, advanced by
// TITLE_DEMO. Any value that is no TITLE_* choice (-1 for a closed window)
// comes back as it is.
int TitleDispatch(int choice, int* demo);
// The start-up before the title (settings, kit, sheets, sounds, music): -1
// when the first-run question was cancelled or the kit failed, else 0. The
// headless runner shares it and the shut-down with the game.
int GameStartUp();
// KitEnd, then the restart when the configuration asked for one.
void GameShutDown();
int InitWindowAndKit();
void LoadingFrame();
