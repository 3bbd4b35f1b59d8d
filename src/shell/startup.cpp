// Program start: settings, kit set-up, loading, and the title dispatch.
#include "shell/startup.h"

#include <cstdint>

#include "flow/flow.h"
#include "map/editor.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "platform/winapi.h"
#include "shell/frame.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/text_table.h"

bool restartRequested = false;
int textColour = 0;
int textEdgeColour = 0;
int loadingFillColour = 0;
int loadingPicture = 0;

namespace {

// The title menu over and over, each choice dispatched, until a screen asks
// the program to end: a quit, a closed window or a map file that cannot be
// opened (-1), or a configuration change that needs a restart (1).
int RunTitleLoop() {
  int demo = 0;
  int r = 0;
  while (r == 0) r = TitleDispatch(MenuTitle(), &demo);
  return r;
}

}  // namespace

int TitleDispatch(int choice, int* demo) {
  switch (choice) {
    case TITLE_START_GAME: return SceneStoryRun();
    case TITLE_TIME_ATTACK: return SceneTimeAttackRun();
    case TITLE_GAME_RESULT: return MenuGameResult();
    case TITLE_CONFIG: {
      const int r = MenuConfig(0);
      if (r == 1) restartRequested = true;
      return r;
    }
    case TITLE_QUIT: return -1;
    case TITLE_DEMO: {
      // The number advances whether or not the demo's file exists.
      const int r = SceneDemo(*demo);
      *demo = (*demo + 1) % 4;
      return r;
    }
    case TITLE_EDITOR: return MapEditor();  // no menu offers it
    default: return choice;  // any other value ends the loop
  }
}

int InitWindowAndKit() {
  FramePacing.fpsWindowStartMs = 0;
  loadingPicture = 0;
  KitSetScreenMode(640, 480, saveRecord[SLOT_COLOUR_MODE] < 1 ? 32 : 16, -1);
  KitSetVSyncWait(saveRecord[SLOT_FRAME_CONTROL] < 1 ? 1 : 0);
  ChangeWindowMode(saveRecord[SLOT_SCREEN_MODE] < 1 ? 0 : 1);
  KitSetWindowTitle("Velmora");
  KitSetLogOutput(0);
  if (KitInit() == -1) {
    MessageBoxA(KitMainWindow(), "DirectX初期化に失敗しました", "だめぽ", MB_OK | MB_ICONERROR);
    return -1;
  }
  KitSetMakeImageAlpha(1);
  KitShowMouseCursor(0);
  KitSetDrawTarget(KIT_TARGET_BACK_BUFFER);
  KitSetFontSize(12);
  KitSetFontWeight(3);
  KitSetFontName("ＭＳ ゴシック", 1);
  KitSetFontStyle(KIT_FONT_EDGED);
  KitPadCount();  // kept by the kit; nothing reads it
  textEdgeColour = KitMakeColour(0, 0, 0);
  textColour = KitMakeColour(255, 255, 255);
  loadingFillColour = KitMakeColour(63, 0, 127);
  LoadingFrame();
  MusicState.current = -1;
  FramePacing.lastFlipMs = 0;
  lastTickMs = KitMillis(0);
  playStartMs = 0;
  timeAttackCursorMap = 0;
  timeAttackCursorDifficulty = 0;
  return 0;
}

void LoadingFrame() {
  const int32_t now = KitMillis(0);
  FramePacing.nowMs = now;
  // Loading frames come at least 16 ms apart, however fast the loader calls.
  if (static_cast<uint32_t>(now) - static_cast<uint32_t>(FramePacing.fpsWindowStartMs) < 16u) return;
  FramePacing.fpsWindowStartMs = now;
  if (loadingPicture > 0) {
    KitDrawImage(0, 0, loadingPicture, 1);
  } else {
    KitDrawRect(0, 0, 640, 480, loadingFillColour, 1);
  }
  const int pattern = static_cast<int>(static_cast<uint32_t>(now) % 8u);
  KitDrawText(4, 464, TextTable[TXT_LOADING + pattern], textColour, 0);
  KitPresent();
}

int GameStartUp() {
  restartRequested = false;
  if (SaveLoad() == -1) return -1;
  // The sheets and sounds decode on worker threads while the window and its
  // renderer open and the loading screen runs.
  LoadGraphicsAhead();
  LoadSoundsAhead();
  if (InitWindowAndKit() == -1) return -1;
  LoadGraphics();
  LoadSounds();
  LoadMusic();
  return 0;
}

void GameShutDown() {
  KitEnd();
  if (restartRequested) WinExec("tolbrisk.exe", SW_SHOWNORMAL);
}

int WinMain() {
  if (GameStartUp() == -1) return -1;
  PlayVoice(VOICE_STARTUP);
  SceneLogo();  // a closed window is noticed by the title menu's first frame
  RunTitleLoop();
  GameShutDown();
  return 0;
}

int EditorMain() {
  if (GameStartUp() == -1) return -1;
  int demo = 0;
  const int r = TitleDispatch(TITLE_EDITOR, &demo);
  GameShutDown();
  return r;
}
