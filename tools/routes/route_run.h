// Running route scripts and replays on the game's own map loop, headless:
// the game started once in a scratch folder that sees a game folder's data,
// then any number of attempts, recordings and playbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "headless_play.h"
#include "platform/headless_host.h"
#include "route_script.h"

namespace route {

// The game started headless (settings at their first-run defaults, the
// sheets and sounds of the game folder loaded) for the life of the object.
class Game {
 public:
  // gameDir: a folder with dat/ and se/ (the build's game folder). mapsDir,
  // when given, holds dat/chNN.dat map files that stand in for the game
  // folder's (the map compiler's own output, which a player's edit in the
  // game folder never touches).
  explicit Game(const std::string& gameDir, const std::string& mapsDir = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  kit::HeadlessHost& host() { return host_; }
  // 0: 60 frames per second, 1: 30 (drawing on every other frame).
  void SetFrameRate(int setting);
  // Drawing that only computes (every game call and random draw made, no
  // pixel touched), or real pictures for dumps.
  void SetPixels(bool on);

 private:
  kit::HeadlessHost host_;
  std::string scratch_, oldDir_, error_;
  bool ok_ = false;
};

struct Outcome {
  headless::PlayEnd end = headless::PlayEnd::Unloadable;
  int frames = 0;       // map-loop frames, the fade-out included
  int playerFrames = 0; // the player's frames (the time-attack clock)
  int lapMs = 0;
  std::string failure;  // why a script did not clear its map
  bool stuck = false;   // a step waited in vain, a loop took no frame, or the run outgrew a replay
  bool stopped = false; // the watch ended the run
  Probe last;           // the state after the last frame
};

// What to watch while a script runs.
struct Watch {
  std::function<void(const Probe& p, uint32_t keys, int line)> onFrame;  // before each frame
  std::map<int, std::string> dumps;  // frame -> PNG file (needs pixels on)
  int dumpEvery = 0;                 // with dumpPrefix: every N-th frame
  std::string dumpPrefix;
  // How long the map may go on after the script's last step before the run
  // counts as not cleared; -1 for the usual wait (a goal falling, a fade).
  int afterScript = -1;
  // Asked after onFrame: true ends the run there (neither stuck nor
  // cleared), for a look that needs no more frames.
  std::function<bool()> stop;
};

// Plays a script as a time-attack attempt of its map. The map loop's
// recording is left in the replay buffer.
Outcome RunScript(Game& g, const Script& s, const Watch* watch = nullptr);
// Writes the recording of the last attempt (end tag, lap word).
bool WriteRecording(const std::string& file, int lapMs);
// Called as frame n (from 1) begins and after it ends, for a look at each
// frame of a playback (its picture, what it cost); `loop` after each
// map-loop frame only (event screens left out), with the state it left.
struct FrameHooks {
  std::function<void(int frame)> begin, end;
  std::function<void(const Probe& p)> loop;
  int stopAt = -1;  // the viewer presses Esc from this frame on (a look at the first frames only)
};

// Plays a replay file through the time-attack watch (map given) or the
// title's demo path (map -1); the viewer presses nothing.
Outcome PlayReplay(Game& g, const std::string& file, int map, const FrameHooks* hooks = nullptr);
// The frames recorded in a replay file (its words less five), or -1.
int RecordedFrames(const std::string& file);

// Records a script and checks the file by playing it back (demo path for
// demos): "cleared" after exactly the recorded frames. false with a message.
bool Build(Game& g, const Script& s, const std::string& out, bool demo, std::string* error);

}  // namespace route
