// The game's sheets for the drawing benchmarks: a headless kit opened once
// in the game folder the build made, with every sheet loaded. Shared, so
// that each benchmark file does not open the kit and load the sheets again.
#pragma once

#include <unistd.h>

#include "platform/headless_host.h"
#include "platform/kit.h"
#include "shell/sprites.h"

// The host the kit is bound to (for scripted input).
inline kit::HeadlessHost& BenchHost() {
  static kit::HeadlessHost host;
  return host;
}

inline bool BenchSheetsReady() {
  static const bool ready = [] {
    if (chdir(VELMORA_GAME_DIR) != 0) return false;
    kit::setHost(&BenchHost());
    KitSetScreenMode(640, 480, 32, -1);
    ChangeWindowMode(1);
    if (KitInit() != 0) return false;
    KitSetMakeImageAlpha(1);
    LoadGraphics();
    return SpriteTable[SPR_TILE0 + 1] > 0;
  }();
  return ready;
}
