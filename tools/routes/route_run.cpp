/*
 * Starts the game once, headless, in a temporary folder whose dat and se entries link to a game
 * folder, then drives its map loop through headless::Play. Game owns that folder, the host and the
 * change of working directory. RunScript feeds keys from a Driver each frame and leaves the
 * attempt in the replay buffer, WriteRecording saves it, and PlayReplay plays a saved file back.
 * Build runs the three in that order and keeps the file only when playback clears the map in the
 * same number of map-loop frames.
 */
#include "route_run.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "actors/objects.h"
#include "actors/player.h"
#include "flow/flow.h"
#include "platform/kit.h"
#include "shell/replay.h"
#include "shell/save.h"
#include "shell/startup.h"

namespace route {

namespace {

// A script that has run out gets this long to reach its result (the exit
// may still be a few steps of momentum away, a goal item still falling).
constexpr int kAfterScriptFrames = 600;

// Falls back to the path as given when it cannot be made absolute, so callers always get a usable
// string.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

}  // namespace

namespace {

// dir/dat as links to every entry of game/dat, those that mapsDir/dat also
// holds taken from there instead.
bool LinkDataWithMaps(const std::string& game, const std::string& maps, const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dat = fs::path(dir) / "dat";
  // create_directory also returns false when dat already exists, so this fails rather than mixing
  // in older links.
  if (!fs::create_directory(dat, ec)) return false;
  // The game folder is linked first and the maps folder second. A file present in both therefore
  // ends up pointing into the maps folder, because the remove below drops the earlier link of the
  // same name before the new one is made.
  for (const fs::path& from : {fs::path(game) / "dat", fs::path(maps) / "dat"}) {
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
      const fs::path link = dat / e.path().filename();
      fs::remove(link, ec);
      fs::create_symlink(e.path(), link, ec);
      if (ec) return false;
    }
    // Catches a directory_iterator that could not open its folder; that leaves the loop empty with
    // ec set.
    if (ec) return false;
  }
  return true;
}

}  // namespace

// Each failure sets error_ and returns with ok_ still false; the destructor then undoes whatever
// steps had already succeeded.
Game::Game(const std::string& gameDir, const std::string& mapsDir) {
  const std::string game = Absolute(gameDir);
  const char* tmp = std::getenv("TMPDIR");
  // mkdtemp replaces the trailing XXXXXX in place, which is why the template lives in a writable
  // std::string.
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-route-XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    error_ = "cannot make a scratch folder";
    return;
  }
  scratch_ = tmpl;
  // Without a maps folder, dat is a single link to the game's dat; with one, it is a real folder
  // holding a link per file.
  const bool dat = mapsDir.empty() ? symlink((game + "/dat").c_str(), (scratch_ + "/dat").c_str()) == 0
                                   : LinkDataWithMaps(game, Absolute(mapsDir), scratch_);
  if (!dat || symlink((game + "/se").c_str(), (scratch_ + "/se").c_str()) != 0 ||
      mkdir((scratch_ + "/replay").c_str(), 0755) != 0) {
    error_ = "cannot link the game folder " + game;
    return;
  }
  std::error_code ec;
  // Remembered so the destructor can step back out before deleting the scratch folder.
  oldDir_ = std::filesystem::current_path(ec).string();
  // The game starts from inside the scratch folder, so its relative dat, se and replay paths
  // resolve there and not in the game folder.
  if (chdir(scratch_.c_str()) != 0) {
    error_ = "cannot enter " + scratch_;
    return;
  }
  // No settings file here: the first-run question comes, and the answer
  // "window" leaves every setting at its default, 60 frames per second.
  saveFileWritesOff = true;
  // A picture is copied at each present only while a dump needs it.
  host_.keepLastFrame(false);
  host_.queueAnswer(kit::MessageAnswer::No);
  // The host is installed before GameStartUp, which talks to the platform through it.
  kit::setHost(&host_);
  if (GameStartUp() == -1) {
    error_ = "the game could not start in " + game;
    return;
  }
  // Set only once the game has started; the destructor shuts the game down only in that case.
  ok_ = true;
  // Frame rate setting 0 and pixel work off are where every attempt starts; callers switch pixels
  // on for dumps.
  SetFrameRate(0);
  SetPixels(false);
}

Game::~Game() {
  // Pixel work is switched back on before shutdown, leaving the game in its normal drawing mode.
  kit::setPixelWork(true);
  if (ok_) GameShutDown();
  kit::setHost(nullptr);
  std::error_code ec;
  // The working directory is restored first because the scratch folder about to be removed is the
  // current one.
  if (!oldDir_.empty()) std::filesystem::current_path(oldDir_, ec);
  if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);  // the links, never what they point at
}

void Game::SetFrameRate(int setting) { saveRecord[SLOT_FRAME_RATE] = setting; }

void Game::SetPixels(bool on) { kit::setPixelWork(on); }

// The session runs until closeAt is reached or the game ends on its own. closeAt is set inside the
// input callback, so each reason to stop (a death, a stuck driver, a finished script plus its
// grace, a full replay, the watch) takes effect at the frame that found it.
Outcome RunScript(Game& g, const Script& script, const Watch* watch) {
  Outcome out;
  Driver driver(script);
  headless::PlaySession s;
  s.host = &g.host();
  int finishedAt = -1;
  // A watch with afterScript 0 closes the run on the frame the script finishes; no watch, or -1,
  // gives kAfterScriptFrames.
  const int afterScript = watch && watch->afterScript >= 0 ? watch->afterScript : kAfterScriptFrames;
  std::string died;
  int lastInputFrame = -1;
  uint32_t lastKeys = 0;
  s.input = [&](int frame) {
    // The callback can be asked more than once for the same frame; answering with the cached keys
    // keeps the driver advancing exactly once per frame.
    if (frame == lastInputFrame) {
      kit::InputState in;
      in.keyboard = lastKeys;
      return in;
    }
    lastInputFrame = frame;
    const Probe p = Probe::Sample(frame);
    // Only the first death is described, together with the step that was running then.
    if (p.state == PS_DEAD && died.empty()) {
      died = "she died at " + Describe(p) + " during " + script.file + ":" + std::to_string(driver.currentLine()) +
             " '" + driver.currentText() + "'";
    }
    // After a death no more keys are pressed and the driver is not advanced.
    const uint32_t keys = died.empty() ? driver.Next(p) : 0;
    if (!died.empty()) {
      // One life in time attack: a route that loses it has failed.
      s.closeAt = frame;
    } else if (driver.stuck()) {
      s.closeAt = frame;
    } else if (driver.finished()) {
      if (finishedAt < 0) finishedAt = frame;
      if (frame - finishedAt >= afterScript) s.closeAt = frame;
    }
    // Closes the run before the frame count reaches REPLAY_WORDS; a run ended only by this lands
    // in the last branch of the switch below.
    if (frame >= REPLAY_WORDS - 8) s.closeAt = frame;
    if (watch && watch->onFrame) watch->onFrame(p, keys, driver.currentLine());
    // stop is not asked once the run has already failed, so a failure is never reported as
    // stopped.
    if (watch && watch->stop && died.empty() && !driver.stuck() && watch->stop()) {
      out.stopped = true;
      s.closeAt = frame;
    }
    lastKeys = keys;
    kit::InputState in;
    in.keyboard = keys;
    return in;
  };
  // keepLastFrame is on only while this run dumps, and is switched off again after Play returns.
  const bool dumping = watch && (!watch->dumps.empty() || watch->dumpEvery > 0);
  if (dumping) {
    g.host().keepLastFrame(true);
    s.onFrameEnd = [&](int frame) {
      std::string file;
      auto it = watch->dumps.find(frame);
      if (it != watch->dumps.end()) file = it->second;
      // An explicit entry in dumps wins over dumpEvery. For example, dumpEvery 60 with prefix
      // "out/" writes frame 120 to out/00120.png.
      if (file.empty() && watch->dumpEvery > 0 && frame % watch->dumpEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "%05d.png", frame);
        file = watch->dumpPrefix + name;
      }
      if (!file.empty() && !kit::HeadlessHost::writePng(file, g.host().lastFrame()))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    };
  }
  // Event screens (a boss's entrance, its phase banners) take frames of
  // their own that the replay does not record: only map-loop frames count.
  int loopFrames = 0;
  // Counted apart from session frames because of event screens; out.frames reports this count,
  // which Build compares with a playback's.
  s.onLoopFrame = [&](int, int) { ++loopFrames; };
  headless::PlayOptions o;
  o.map = script.map;
  out.end = headless::Play(s, o);
  if (dumping) g.host().keepLastFrame(false);
  out.frames = loopFrames;
  out.playerFrames = PlayerGet(OC_AGE);
  out.lapMs = TimeAttackLapMs(out.playerFrames);
  out.last = Probe::Sample(s.frame);
  switch (out.end) {
    case headless::PlayEnd::Cleared:
      break;
    case headless::PlayEnd::Unloadable:
      out.failure = "map " + std::to_string(script.map) + " cannot be loaded";
      break;
    case headless::PlayEnd::GameOver:
      out.failure = died.empty() ? "game over at " + Describe(out.last) : died;
      break;
    default:
      // The failure text is chosen in this order: a death, a watch stop, a stuck driver, a script
      // that finished but whose map did not clear in time, and otherwise a run cut off by the
      // replay limit.
      if (!died.empty())
        out.failure = died;
      else if (out.stopped)
        out.failure = "stopped at " + Describe(out.last);
      else if ((out.stuck = driver.stuck()))
        out.failure = driver.failure();
      else if (finishedAt >= 0)
        out.failure = "the script ended at frame " + std::to_string(finishedAt) + " and the map was not cleared " +
                      std::to_string(afterScript) + " frames later; she is at " + Describe(out.last);
      else {
        // None of the other reasons applies here, so the run is put down to the replay limit and
        // also flagged stuck.
        out.stuck = true;
        out.failure = "the run is longer than a replay can hold; she is at " + Describe(out.last);
      }
      break;
  }
  return out;
}

// Fails without writing when the replay buffer cannot be saved; lapMs is stored with the
// recording.
bool WriteRecording(const std::string& file, int lapMs) {
  return ReplayCanSave() && ReplayWriteFile(file.c_str(), lapMs);
}

int RecordedFrames(const std::string& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // Accepts only sizes that are whole 4-byte words, at least 24 bytes and at most
  // REPLAY_MAX_FILE_BYTES; a missing file also gives -1.
  if (ec || size % 4 != 0 || size < 24 || size > static_cast<uintmax_t>(REPLAY_MAX_FILE_BYTES)) return -1;
  // Five words are not frames. For example, 4000 bytes are 1000 words, so 995 frames; the 24-byte
  // minimum gives 1 frame.
  return static_cast<int>(size / 4) - 5;
}

Outcome PlayReplay(Game& g, const std::string& file, int map, const FrameHooks* hooks) {
  Outcome out;
  const int recorded = RecordedFrames(file);
  headless::PlaySession s;
  s.host = &g.host();
  // A playback that drifts from its run never ends by itself: it is closed
  // that many map-loop frames after its recording ends (event screens in
  // between take frames of their own).
  const int closeAfter = (recorded > 0 ? recorded : 0) + kAfterScriptFrames;
  s.closeAt = closeAfter;
  int loopFrames = 0;
  s.onLoopFrame = [&](int frame, int) {
    ++loopFrames;
    // Moves closeAt on each map-loop frame so the limit counts loop frames only. At session frame
    // 50 with 40 loop frames and a limit of 1600, closeAt becomes 50 + 1 + 1560 = 1611; once
    // loopFrames reaches the limit, closeAt is the next frame.
    s.closeAt = frame + 1 + (closeAfter > loopFrames ? closeAfter - loopFrames : 0);
    if (hooks && hooks->loop) hooks->loop(Probe::Sample(frame));
  };
  if (hooks) {
    // Without hooks the session's own input is left in place. With them, input only reports begin
    // and sets the key word from stopAt on.
    s.input = [hooks](int frame) {
      if (hooks->begin) hooks->begin(frame);
      kit::InputState in;
      if (hooks->stopAt >= 0 && frame >= hooks->stopAt) in.keyboard = 0x1000;
      return in;
    };
  }
  if (hooks && hooks->end) s.onFrameEnd = hooks->end;
  headless::PlayOptions o;
  o.map = map;
  // Made absolute because the game runs from the scratch folder, where a relative path would not
  // resolve.
  o.replay = Absolute(file);
  out.end = headless::Play(s, o);
  out.frames = loopFrames;
  out.playerFrames = PlayerGet(OC_AGE);
  out.lapMs = TimeAttackLapMs(out.playerFrames);
  out.last = Probe::Sample(s.frame);
  return out;
}

// Returns true only when the script clears its map, the recording is written, and playing it back
// also clears in exactly run.frames map-loop frames; error is set on every false return.
bool Build(Game& g, const Script& s, const std::string& out, bool demo, std::string* error) {
  // A recording that no longer clears its map must not stay behind.
  std::error_code gone;
  std::filesystem::remove(out, gone);
  const Outcome run = RunScript(g, s);
  if (run.end != headless::PlayEnd::Cleared) {
    *error = run.failure;
    return false;
  }
  if (!WriteRecording(out, run.lapMs)) {
    *error = "cannot write " + out;
    return false;
  }
  const Outcome back = PlayReplay(g, out, demo ? -1 : s.map);
  // A clear alone is not enough: a playback that clears after a different number of loop frames
  // has drifted from the run.
  if (back.end != headless::PlayEnd::Cleared || back.frames != run.frames) {
    std::error_code ec;
    std::filesystem::remove(out, ec);
    *error = s.file + ": the recording does not play back: " + std::to_string(back.frames) + " frames (" +
             std::to_string(run.frames) + " recorded), she ends at " + Describe(back.last);
    return false;
  }
  return true;
}

}  // namespace route
