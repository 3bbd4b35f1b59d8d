// Playing one map headless on the game's own map loop: the runner's --play
// and --replay, shared with the tests. Frame n is everything between the
// (n-1)-th and the n-th EndFrame since the map's first frame, the frames of
// nested screens (pause menu, event screens) included; input, the window's
// close and the sound record's frame numbers all count that way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/headless_host.h"

namespace headless {

struct PlayOptions {
  int map = -1;          // --play: 0..59; -1 with a replay: the demo path
  bool story = false;    // --mode story: the story run's set-up and that map's retries
  int difficulty = -1;   // the player's difficulty; -1: map / 20
  std::string replay;    // a replay (with map) or demo (without) to watch
};

enum class PlayEnd {
  Cleared,     // RESULT_CLEARED
  GameOver,    // RESULT_GAME_OVER
  Left,        // the player left (pause, QUIT GAME) or the viewer stopped a replay
  Closed,      // the window closed first (the session's closeAt)
  Unloadable,  // the map or replay file cannot be loaded
};

struct PlaySession {
  kit::HeadlessHost* host = nullptr;
  // What the devices hold during frame n (1 = the map's first frame).
  std::function<kit::InputState(int frame)> input;
  int closeAt = -1;  // the window closes during this frame (the game notices it there)
  // After the loop's result test of each map-loop frame, with the result so far.
  std::function<void(int frame, int result)> onLoopFrame;
  // After the n-th EndFrame.
  std::function<void(int frame)> onFrameEnd;

  int frame = 0;  // the current frame; 0 before the map's first
  int result = -1;
};

// The run's set-up (tables cleared, the player created, the map loaded, the
// area started; a story run's entry 0 at (difficulty << 8) | map; a time-attack
// start's voice), then the map loop once, or, in a story run, again after
// each paid retry. Needs the kit started and the settings in memory.
PlayEnd Play(PlaySession& s, const PlayOptions& o);

}  // namespace headless
