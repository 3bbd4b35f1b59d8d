// Plays one map headless: the set-up of a time-attack or story run, the map
// start, then the map loop's frame with what the game has so far. Shared by
// the tests and the headless runner; the map loop replaces it.
//
// Not here (yet): the title card, the pause menu, fades, replay recording.
// Event results are answered as their screens would answer them, without
// showing anything.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/headless_host.h"

namespace play {

struct Options {
  int map = 0;           // 0..59: dat/ch(20 + map).dat of the working folder
  bool story = false;    // a story run's player (entry, lives from the settings) instead of time attack
  int entry = 0;         // the story run's save entry
  int difficulty = -1;   // the player's difficulty; -1: map / 20
};

enum class End {
  Running,   // the map goes on
  Cleared,   // the map loop's result is RESULT_CLEARED
  GameOver,  // RESULT_GAME_OVER
  Left,      // the player left (pause with jump and attack held, or pause in time attack)
  Closed,    // the window was closed
};

struct Harness {
  // Input is fed through the host: input(n) is what the devices hold in map
  // frame n (1 = the map's first frame). Empty: nothing is pressed.
  kit::HeadlessHost* host = nullptr;
  std::function<kit::InputState(int frame)> input;

  int frame = 0;        // map frames played so far
  int result = -1;      // the map loop's result (RESULT_RUNNING while playing)
  int32_t word = 0;     // the input word of the last frame
  End end = End::Running;
};

// The run's set-up (tables cleared, the player created, the map loaded, the
// area started) and the map start (generator seeded with 37564, the map
// restarted from its checkpoint copy, the player placed, frame statistics
// reset). Needs the kit initialised and the settings in memory; the sprites
// are only needed for pictures. false when the player cannot be created or
// the map file cannot be loaded.
bool Start(Harness& h, const Options& o);

// One frame: input word, screen shake, the enemies, the effects, the
// player's update while the result is negative, on drawn frames the game
// frame (stage, back effects, enemies, player, front effects, HUD), message
// pump and frame end. Returns (and keeps in h.end) how the map stands afterwards.
End Frame(Harness& h);

}  // namespace play
