// Runs the game under the headless host: virtual clock, scripted input, no
// window. How tests, benchmarks and people check the game without a display.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "platform/headless_host.h"
#include "platform/kit.h"
#include "play_harness.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/startup.h"

namespace {

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: tolbrisk-headless [options]\n"
               "  --dir DIR            run in DIR (default: here if dat/ exists, else a scratch folder\n"
               "                       that sees the game's dat/ and se/, removed afterwards)\n"
               "  --first-run ANSWER   answer to the first-run question: yes, no or cancel (default no)\n"
               "  --input FILE         input script: lines 'FRAME BITS [PAD2 PAD3 PAD4 [MX MY MB]]',\n"
               "                       numbers decimal or 0x hex; each holds from its frame on\n"
               "  --frames N           stop the run after N frames, wherever the game is\n"
               "  --close-at N         close the window at frame N (the game notices it at its next pump)\n"
               "  --lose-focus N       the first N pumps see the window inactive\n"
               "  --dump N:FILE.png    write the picture presented at frame N (repeatable)\n"
               "  --dump-last FILE.png write the last picture presented\n"
               "Playing one map (no title, no menus):\n"
               "  --play N             play map N (0..59) from dat/ch(20+N).dat; --input, --dump,\n"
               "                       --frames and --close-at then count frames from the map's first (1)\n"
               "  --mode attack|story  the run's player (default attack; story: entry 0, lives from\n"
               "                       the settings, so that deaths respawn)\n"
               "  --difficulty D       the player's difficulty 0..2 (default N / 20)\n"
               "  --trace FILE         CSV, one line per frame: frame,x,y,vx,vy,state,facing,life,\n"
               "                       lives,clock,camera_x,camera_y,result\n"
               "  --state-log FILE     CSV, per frame: frame,P,the player's 64 columns,the 16 map fields;\n"
               "                       frame,E,slot,its 64 columns per enemy-class object;\n"
               "                       frame,I,slot,type,x,y,age per item\n"
               "  --sound-log FILE     CSV, per sound request: frame,kind,id\n"
               "  The last line is 'map result: WORD'; exit 0 cleared, 10 missed, 11 quit,\n"
               "  12 timeout, 3 map not loaded, 2 bad options or output.\n"
               "Frames are counted by presents and vertical-blank waits, from 0. File names are\n"
               "taken relative to the folder the runner was started in.\n");
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ParseInt(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 0);
  return !s.empty() && end && *end == '\0';
}

// Every file name on the command line is the caller's: it is made absolute
// before the runner changes folder.
std::string FromCaller(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? path : (here / path).string();
}

using Script = std::map<long long, kit::InputState>;

bool LoadScript(const std::string& path, Script& script) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    std::string f;
    long long v[8] = {};
    int n = 0;
    while (fields >> f) {
      if (n == 8 || !ParseInt(f, v[n])) {
        std::fprintf(stderr, "%s:%d: bad field '%s'\n", path.c_str(), lineNo, f.c_str());
        return false;
      }
      ++n;
    }
    if (n == 0) continue;
    if (n == 1 || v[0] < 0) {
      std::fprintf(stderr, "%s:%d: expected FRAME BITS\n", path.c_str(), lineNo);
      return false;
    }
    kit::InputState s;
    s.keyboard = static_cast<uint32_t>(v[1]);
    for (int p = 0; p < 3; ++p) s.pads[p + 1] = static_cast<uint32_t>(v[2 + p]);
    s.mouseX = static_cast<int>(v[5]);
    s.mouseY = static_cast<int>(v[6]);
    s.mouseButtons = static_cast<int>(v[7]);
    script[v[0]] = s;
  }
  return true;
}

// A fresh folder for a run started where there is no dat/: it sees the game's
// data through links, and whatever the game writes (settings, replays) stays
// in it and goes with it.
std::string MakeScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/tolbrisk-run-XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    std::perror("tolbrisk-headless: scratch folder");
    return {};
  }
  const std::string game = VELMORA_GAME_DIR;
  bool ok = symlink((game + "/dat").c_str(), (tmpl + "/dat").c_str()) == 0 &&
            symlink((game + "/se").c_str(), (tmpl + "/se").c_str()) == 0 && mkdir((tmpl + "/replay").c_str(), 0755) == 0;
  if (!ok) {
    std::perror("tolbrisk-headless: scratch folder");
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return {};
  }
  return tmpl;
}

// One run: what is asked of it and what it has done so far.
struct Run {
  kit::HeadlessHost host;
  std::map<long long, std::string> dumps;  // frame -> file, made absolute
  std::string dumpLast;
  long long stopAt = -1;    // --frames
  // The frame from which the frame numbers of --frames and --dump count
  // (a host frame count); 0 counts from the program's start.
  long long frameOrigin = 0;
  int presentsSeen = 0;
  int failures = 0;
  std::string scratch;  // removed at the end when set
};

Run* run = nullptr;

long long FrameNumber() { return run->host.frameCount() - run->frameOrigin; }

// The pictures still owed (an error each) and the last picture.
void WriteLastPictures(Run& r) {
  for (const auto& d : r.dumps) {
    std::fprintf(stderr, "frame %lld was never presented\n", d.first);
    ++r.failures;
  }
  if (!r.dumpLast.empty() && !kit::HeadlessHost::writePng(r.dumpLast, r.host.lastFrame())) {
    std::fprintf(stderr, "cannot write %s\n", r.dumpLast.c_str());
    ++r.failures;
  }
}

void RemoveScratch(Run& r) {
  if (r.scratch.empty()) return;
  std::error_code ec;
  std::filesystem::current_path("/", ec);
  std::filesystem::remove_all(r.scratch, ec);  // removes the links, never what they point at
}

// Writes the pictures, prints the frame line and cleans up. The exit code.
int Finish(bool stopped, int result) {
  Run& r = *run;
  WriteLastPictures(r);
  std::printf("frames: %lld (presents %d, vertical blanks %d)\n", FrameNumber(), r.host.presents(),
              r.host.vblankWaits());
  if (stopped) {
    std::printf("stopped\n");
  } else {
    if (r.host.relaunchRequested()) std::printf("restart requested\n");
    std::printf("result: %d\n", result);
  }
  std::fflush(stdout);
  RemoveScratch(r);
  if (r.failures > 0) return 2;
  if (stopped) return 0;
  return result & 255;
}

// After every present and vertical-blank wait: the dumps of this frame, and
// the stop.
void OnFrame(kit::HeadlessHost& host) {
  Run& r = *run;
  const long long frame = FrameNumber() - 1;  // the frame just ended
  if (host.presents() != r.presentsSeen) {
    r.presentsSeen = host.presents();
    auto it = r.dumps.find(frame);
    if (it != r.dumps.end()) {
      if (!kit::HeadlessHost::writePng(it->second, host.lastFrame())) {
        std::fprintf(stderr, "cannot write %s\n", it->second.c_str());
        ++r.failures;
      }
      r.dumps.erase(it);
    }
  }
  if (r.stopAt >= 0 && frame + 1 >= r.stopAt) std::exit(Finish(true, 0));
}

// --- playing one map ----------------------------------------------------------

// What --play and its companions ask for.
struct PlayArgs {
  long long map = -1;  // -1: no --play
  std::string mode = "attack";
  long long difficulty = -1;
  std::string trace, stateLog, soundLog;
  bool companions = false;  // an option that only --play gives a meaning to
};

// A run without --frames still ends: ten minutes of play, as long as a
// replay can be.
constexpr long long kPlayFrameLimit = 36000;

// The exit code and the word of the last line, by how the map ended.
struct PlayEnding {
  int code;
  const char* word;
};
PlayEnding EndingOf(play::End end) {
  switch (end) {
    case play::End::Cleared: return {0, "cleared"};
    case play::End::GameOver: return {10, "missed"};
    case play::End::Left: return {11, "quit"};
    default: return {12, "timeout"};  // --frames, --close-at or the limit came first
  }
}

// The CSV outputs of a played map; each is written only when asked for.
struct PlayLogs {
  std::FILE* trace = nullptr;
  std::FILE* state = nullptr;
  std::FILE* sound = nullptr;
  uint32_t soundsSeen = 0;

  bool Open(const PlayArgs& p) {
    return OpenOne(p.trace, &trace) && OpenOne(p.stateLog, &state) && OpenOne(p.soundLog, &sound);
  }
  static bool OpenOne(const std::string& path, std::FILE** f) {
    if (path.empty()) return true;
    *f = std::fopen(path.c_str(), "wb");
    if (*f == nullptr) std::perror(path.c_str());
    return *f != nullptr;
  }
  // false when something could not be written.
  bool Close() {
    bool ok = true;
    for (std::FILE** f : {&trace, &state, &sound}) {
      if (*f == nullptr) continue;
      ok = !std::ferror(*f) && ok;
      ok = std::fclose(*f) == 0 && ok;
      *f = nullptr;
    }
    return ok;
  }

  void Header() {
    if (trace) std::fprintf(trace, "frame,x,y,vx,vy,state,facing,life,lives,clock,camera_x,camera_y,result\n");
    if (sound) std::fprintf(sound, "frame,kind,id\n");
  }
  // The lines of one frame, after the player's update.
  void Frame(const play::Harness& h) {
    if (trace) {
      std::fprintf(trace, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", h.frame, PlayerGet(OC_X), PlayerGet(OC_Y),
                   PlayerGet(OC_VX), PlayerGet(OC_VY), PlayerGet(OC_STATE), PlayerGet(OC_FACING),
                   PlayerGet(OC_LIFE), PlayerGet(OC_LIVES), PlayerGet(OC_TIME_LEFT),
                   MapGetField(MF_CAMERA_X), MapGetField(MF_CAMERA_Y), h.result);
    }
    if (state) {
      std::fprintf(state, "%d,P", h.frame);
      for (int c = 0; c < OBJ_COLUMNS; ++c) std::fprintf(state, ",%d", PlayerGet(c));
      for (int m = 0; m < MAP_HEADER_INTS; ++m) std::fprintf(state, ",%d", MapGetField(m));
      std::fprintf(state, "\n");
      // Every enemy-class object (its slot and all its columns), then every item.
      for (int slot = 0; slot < OBJ_SLOTS; ++slot) {
        if ((ObjectTable[OC_KIND][slot] & OBJ_ENEMY) == 0) continue;
        std::fprintf(state, "%d,E,%d", h.frame, slot);
        for (int c = 0; c < OBJ_COLUMNS; ++c) std::fprintf(state, ",%d", ObjectTable[c][slot]);
        std::fprintf(state, "\n");
      }
      for (int slot = 0; slot < FX_SLOTS; ++slot) {
        if (EffectPool[EC_KIND][slot] != FX_ITEM) continue;
        std::fprintf(state, "%d,I,%d,%d,%d,%d,%d\n", h.frame, slot, EffectPool[EC_PARAM][slot],
                     EffectPool[EC_X][slot], EffectPool[EC_Y][slot], EffectPool[EC_AGE][slot]);
      }
    }
    Sounds();
  }
  // Every request since the last call, the map start's included.
  void Sounds() {
    static const char* const kinds[] = {"effect", "voice", "music"};
    for (; soundsSeen != SoundRecord.total; ++soundsSeen) {
      SoundRequestT q;
      if (!SoundRecordGet(soundsSeen, &q)) {
        std::fprintf(stderr, "sound log: request %u was overwritten\n", soundsSeen);
        continue;
      }
      if (sound && q.kind >= 0 && q.kind <= 2) std::fprintf(sound, "%d,%s,%d\n", q.frame, kinds[q.kind], q.id);
    }
  }
};

// Start-up without the title: settings, kit, sheets and sounds; then the
// run's set-up and the map's frames until it ends, --frames or --close-at.
int RunPlay(Run& r, const PlayArgs& p, const Script& script, long long closeAt, long long loseFocus,
            const std::string& firstRun) {
  PlayLogs logs;
  if (!logs.Open(p)) {
    logs.Close();
    RemoveScratch(r);
    return 2;
  }
  kit::HeadlessHost& host = r.host;
  if (firstRun == "yes") host.queueAnswer(kit::MessageAnswer::Yes);
  if (firstRun == "no") host.queueAnswer(kit::MessageAnswer::No);
  if (firstRun == "cancel") host.queueAnswer(kit::MessageAnswer::Cancel);
  if (loseFocus > 0) host.loseFocusForPumps(static_cast<int>(loseFocus));
  // Frame numbers count from the map's first frame: the loading screen's
  // presents are none of them, so the dumps wait and --frames counts here.
  std::map<long long, std::string> dumps;
  dumps.swap(r.dumps);
  const long long frames = r.stopAt >= 0 ? r.stopAt : kPlayFrameLimit;
  r.stopAt = -1;
  host.onFrame = OnFrame;

  PlayEnding ending{12, "timeout"};
  play::Harness h;
  kit::setHost(&host);
  if (SaveLoad() == -1) {
    ending = {11, "quit"};  // the first-run question was cancelled
  } else if (InitWindowAndKit() == -1) {
    std::fprintf(stderr, "the kit could not start\n");
    ++r.failures;
  } else {
    LoadGraphics();
    LoadSounds();
    LoadMusic();
    // Map frame n ends with the host's frame count at origin + n + 1.
    r.frameOrigin = host.frameCount() - 1;
    r.dumps.swap(dumps);
    if (closeAt >= 0) host.closeAtFrame(static_cast<int>(r.frameOrigin + closeAt));
    h.host = &host;
    h.input = [&script](int frame) {
      auto it = script.upper_bound(frame);
      if (it == script.begin()) return kit::InputState{};
      return std::prev(it)->second;
    };
    play::Options o;
    o.map = static_cast<int>(p.map);
    o.story = p.mode == "story";
    o.difficulty = static_cast<int>(p.difficulty);
    if (!play::Start(h, o)) {
      std::fprintf(stderr, "map %lld cannot be loaded (%s)\n", p.map, mapFileNames[p.map]);
      ending = {3, "unloadable"};
    } else {
      logs.Header();
      logs.Sounds();
      play::End end = play::End::Running;
      while (end == play::End::Running && h.frame < frames) {
        end = play::Frame(h);
        logs.Frame(h);
      }
      ending = EndingOf(end);
    }
    KitEnd();
  }
  kit::setHost(nullptr);
  if (!logs.Close()) {
    std::fprintf(stderr, "cannot write the logs\n");
    ++r.failures;
  }
  WriteLastPictures(r);
  std::printf("frames: %d (presents %d, vertical blanks %d)\n", h.frame, host.presents(), host.vblankWaits());
  std::printf("map result: %s\n", ending.word);
  std::fflush(stdout);
  RemoveScratch(r);
  return r.failures > 0 ? 2 : ending.code;
}

}  // namespace

int main(int argc, char** argv) {
  static Run state;
  run = &state;
  std::string dir;
  std::string firstRun = "no";
  std::string input;
  long long closeAt = -1, loseFocus = 0;
  PlayArgs play;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    }
    if (a == "--dir" && value(dir)) continue;
    if (a == "--first-run" && value(firstRun) && (firstRun == "yes" || firstRun == "no" || firstRun == "cancel")) continue;
    if (a == "--input" && value(input)) {
      input = FromCaller(input);
      continue;
    }
    if (a == "--frames" && value(v) && ParseInt(v, state.stopAt) && state.stopAt >= 0) continue;
    if (a == "--close-at" && value(v) && ParseInt(v, closeAt) && closeAt >= 0) continue;
    if (a == "--lose-focus" && value(v) && ParseInt(v, loseFocus) && loseFocus >= 0) continue;
    if (a == "--dump-last" && value(state.dumpLast)) {
      state.dumpLast = FromCaller(state.dumpLast);
      continue;
    }
    if (a == "--play" && value(v) && ParseInt(v, play.map) && play.map >= 0 && play.map < MAP_COUNT) continue;
    if (a == "--mode" && value(play.mode) && (play.mode == "attack" || play.mode == "story")) {
      play.companions = true;
      continue;
    }
    if (a == "--difficulty" && value(v) && ParseInt(v, play.difficulty) && play.difficulty >= 0 &&
        play.difficulty <= 2) {
      play.companions = true;
      continue;
    }
    if ((a == "--trace" && value(play.trace)) || (a == "--state-log" && value(play.stateLog)) ||
        (a == "--sound-log" && value(play.soundLog))) {
      for (std::string* f : {&play.trace, &play.stateLog, &play.soundLog}) *f = FromCaller(*f);
      play.companions = true;
      continue;
    }
    if (a == "--dump" && value(v)) {
      const size_t colon = v.find(':');
      if (colon != std::string::npos && ParseInt(v.substr(0, colon), n) && n >= 0 && colon + 1 < v.size()) {
        state.dumps[n] = FromCaller(v.substr(colon + 1));
        continue;
      }
    }
    Usage(stderr);
    return 2;
  }

  if (play.companions && play.map < 0) {
    std::fprintf(stderr, "--mode, --difficulty, --trace, --state-log and --sound-log need --play\n");
    Usage(stderr);
    return 2;
  }
  kit::HeadlessHost& host = state.host;
  Script script;
  if (!input.empty() && !LoadScript(input, script)) return 2;
  if (play.map < 0) {
    for (const auto& [frame, devices] : script) host.scriptInput(static_cast<int>(frame), devices);
  }
  if (dir.empty() && !IsDirectory("dat")) {
    state.scratch = MakeScratchFolder();
    if (state.scratch.empty()) return 2;
    dir = state.scratch;
  }
  if (!dir.empty() && chdir(dir.c_str()) != 0) {
    std::perror(dir.c_str());
    std::error_code ec;
    if (!state.scratch.empty()) std::filesystem::remove_all(state.scratch, ec);
    return 2;
  }
  if (play.map >= 0) return RunPlay(state, play, script, closeAt, loseFocus, firstRun);
  if (state.stopAt == 0) return Finish(true, 0);

  if (firstRun == "yes") host.queueAnswer(kit::MessageAnswer::Yes);
  if (firstRun == "no") host.queueAnswer(kit::MessageAnswer::No);
  if (firstRun == "cancel") host.queueAnswer(kit::MessageAnswer::Cancel);
  if (closeAt >= 0) host.closeAtFrame(static_cast<int>(closeAt));
  if (loseFocus > 0) host.loseFocusForPumps(static_cast<int>(loseFocus));
  host.onFrame = OnFrame;

  kit::setHost(&host);
  const int result = WinMain();
  kit::setHost(nullptr);
  return Finish(false, result);
}
