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
#include "flow/flow.h"
#include "headless_play.h"
#include "map/editor.h"
#include "map/map.h"
#include "platform/headless_host.h"
#include "platform/kit.h"
#include "shell/frame.h"
#include "shell/replay.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/startup.h"

namespace {

bool KnownOption(const std::string& a) {
  static const char* const kOptions[] = {"--dir",   "--first-run", "--input",   "--frames",    "--close-at",
                                         "--lose-focus", "--dump-last", "--play", "--mode",    "--difficulty",
                                         "--trace", "--state-log", "--sound-log", "--record", "--replay",
                                         "--dump",  "--editor",    "--help",    "-h"};
  for (const char* o : kOptions)
    if (a == o) return true;
  return false;
}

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
               "Playing one map on the game's map loop (no title, no menus):\n"
               "  --play N             play map N (0..59) from dat/ch(20+N).dat; --input, --dump,\n"
               "                       --frames and --close-at then count frames from the map's first (1),\n"
               "                       the frames of the pause menu and event screens included\n"
               "  --mode attack|story  attack (default): a time-attack attempt without its result screen;\n"
               "                       story: the story run's player on entry 0 at that map, with its\n"
               "                       respawns, pause menu, retries and event screens\n"
               "  --difficulty D       the player's difficulty 0..2 (default N / 20)\n"
               "  --replay FILE        watch a replay: alone, the demo path (map from the file); with\n"
               "                       --play N, the time-attack watch of map N\n"
               "  --record FILE        write the map loop's recording as a replay file (with --play)\n"
               "  --trace FILE         CSV, one line per map-loop frame: frame,x,y,vx,vy,state,facing,\n"
               "                       life,lives,clock,camera_x,camera_y,result\n"
               "  --state-log FILE     CSV, per frame: frame,P,the player's 64 columns,the 16 map fields;\n"
               "                       frame,E,slot,its 64 columns per enemy-class object;\n"
               "                       frame,I,slot,type,x,y,age per item\n"
               "  --sound-log FILE     CSV, per sound request: frame,kind,id\n"
               "  Plays write no settings file and nothing in replay/. The last line is\n"
               "  'map result: WORD'; exit 0 cleared, 10 missed, 11 quit, 12 timeout, 3 map or replay\n"
               "  not loaded, 2 bad options or output.\n"
               "The map editor (no title, no menus):\n"
               "  --editor             after the start-up, the map editor (its map select, the new-map\n"
               "                       dialog when the map file is missing, the editor), then the end;\n"
               "                       exit with its result (255 for -1). Frames count from the\n"
               "                       select's first (0): its frame ends, then the dialog's and the\n"
               "                       editor's presents; --input (MX MY MB for the mouse), --dump,\n"
               "                       --frames and --close-at count that way\n"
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

// The game folder the runner belongs to: its own folder when dat/ is there
// (a copy of the game folder runs on its own data), else the build's.
std::string GameFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && IsDirectory((self.parent_path() / "dat").string())) return self.parent_path().string();
  return VELMORA_GAME_DIR;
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
  const std::string game = GameFolder();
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

// --editor: the frame being run, counted from the map select's first (0).
bool editorMode = false;
long long editorFrame = 0;

long long FrameNumber() { return editorMode ? editorFrame : run->host.frameCount() - run->frameOrigin; }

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

// The picture asked of a frame, written once a new picture has been
// presented since the last look (frames without a present keep theirs).
void DumpIfPresented(Run& r, int* presentsSeen, long long frame) {
  if (r.host.presents() == *presentsSeen) return;
  *presentsSeen = r.host.presents();
  auto it = r.dumps.find(frame);
  if (it == r.dumps.end()) return;
  if (!kit::HeadlessHost::writePng(it->second, r.host.lastFrame())) {
    std::fprintf(stderr, "cannot write %s\n", it->second.c_str());
    ++r.failures;
  }
  r.dumps.erase(it);
}

// After every present and vertical-blank wait: the dumps of this frame, and
// the stop.
void OnFrame(kit::HeadlessHost& /*host: always the run's own*/) {
  Run& r = *run;
  const long long frame = FrameNumber() - 1;  // the frame just ended
  DumpIfPresented(r, &r.presentsSeen, frame);
  if (r.stopAt >= 0 && frame + 1 >= r.stopAt) std::exit(Finish(true, 0));
}

// --- playing one map ----------------------------------------------------------

// What --play, --replay and their companions ask for.
struct PlayArgs {
  long long map = -1;  // -1: no --play
  std::string mode = "attack";
  long long difficulty = -1;
  std::string trace, stateLog, soundLog, replay, record;
  bool companions = false;  // an option that only --play or --replay gives a meaning to
  bool Active() const { return map >= 0 || !replay.empty(); }
};

// A run without --frames still ends: ten minutes of play, as long as a
// replay can be.
constexpr long long kPlayFrameLimit = 36000;

// The exit code and the word of the last line, by how the map ended.
struct PlayEnding {
  int code;
  const char* word;
};
PlayEnding EndingOf(headless::PlayEnd end) {
  switch (end) {
    case headless::PlayEnd::Cleared: return {0, "cleared"};
    case headless::PlayEnd::GameOver: return {10, "missed"};
    case headless::PlayEnd::Left: return {11, "quit"};
    case headless::PlayEnd::Unloadable: return {3, "unloadable"};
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
  // The lines of one map-loop frame, after its result test.
  void Frame(int frame, int result) {
    if (trace) {
      std::fprintf(trace, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", frame, PlayerGet(OC_X), PlayerGet(OC_Y),
                   PlayerGet(OC_VX), PlayerGet(OC_VY), PlayerGet(OC_STATE), PlayerGet(OC_FACING),
                   PlayerGet(OC_LIFE), PlayerGet(OC_LIVES), PlayerGet(OC_TIME_LEFT),
                   MapGetField(MF_CAMERA_X), MapGetField(MF_CAMERA_Y), result);
    }
    if (state) {
      std::fprintf(state, "%d,P", frame);
      for (int c = 0; c < OBJ_COLUMNS; ++c) std::fprintf(state, ",%d", PlayerGet(c));
      for (int m = 0; m < MAP_HEADER_INTS; ++m) std::fprintf(state, ",%d", MapGetField(m));
      std::fprintf(state, "\n");
      // Every enemy-class object (its slot and all its columns), then every item.
      for (int slot = 0; slot < OBJ_SLOTS; ++slot) {
        if ((ObjectTable[OC_KIND][slot] & OBJ_ENEMY) == 0) continue;
        std::fprintf(state, "%d,E,%d", frame, slot);
        for (int c = 0; c < OBJ_COLUMNS; ++c) std::fprintf(state, ",%d", ObjectTable[c][slot]);
        std::fprintf(state, "\n");
      }
      for (int slot = 0; slot < FX_SLOTS; ++slot) {
        if (EffectPool[EC_KIND][slot] != FX_ITEM) continue;
        std::fprintf(state, "%d,I,%d,%d,%d,%d,%d\n", frame, slot, EffectPool[EC_PARAM][slot],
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

// One played map: what the runner keeps until it ends, also when --frames
// ends it from inside the game's frame end.
struct PlayRun {
  Run* run = nullptr;
  PlayArgs args;
  PlayLogs logs;
  headless::PlaySession session;
  long long stopAt = kPlayFrameLimit;
  int presentsSeen = 0;
};
PlayRun* playing = nullptr;

// The recording of the last map loop in the replay format, lapped by the
// player's frames as the time-attack result counts them.
void WriteRecord(PlayRun& p) {
  if (p.args.record.empty()) return;
  if (!ReplayCanSave()) {
    std::fprintf(stderr, "the recording is full or wrapped: %s not written\n", p.args.record.c_str());
    ++p.run->failures;
  } else if (!ReplayWriteFile(p.args.record.c_str(), TimeAttackLapMs(PlayerGet(OC_AGE)))) {
    std::fprintf(stderr, "cannot write %s\n", p.args.record.c_str());
    ++p.run->failures;
  }
}

// The logs closed, the pictures and the recording written, the last lines
// printed. The exit code.
int FinishPlay(PlayRun& p, PlayEnding ending, long long frames, bool record) {
  Run& r = *p.run;
  p.logs.Sounds();
  if (!p.logs.Close()) {
    std::fprintf(stderr, "cannot write the logs\n");
    ++r.failures;
  }
  if (record) WriteRecord(p);
  WriteLastPictures(r);
  std::printf("frames: %lld (presents %d, vertical blanks %d)\n", frames, r.host.presents(), r.host.vblankWaits());
  std::printf("map result: %s\n", ending.word);
  std::fflush(stdout);
  RemoveScratch(r);
  return r.failures > 0 ? 2 : ending.code;
}

// After the n-th frame end of the map: its picture, and the stop of --frames.
void OnPlayFrameEnd(int frame) {
  PlayRun& p = *playing;
  Run& r = *p.run;
  DumpIfPresented(r, &p.presentsSeen, frame);
  if (frame >= p.stopAt) std::exit(FinishPlay(p, {12, "timeout"}, frame, true));
}

// Start-up without the title: settings, kit, sheets and sounds; then the
// run's set-up and the map loop until it ends, --frames or --close-at. Plays
// write no settings file and nothing in replay/.
int RunPlay(Run& r, const PlayArgs& args, const Script& script, long long closeAt, long long loseFocus,
            const std::string& firstRun) {
  static PlayRun p;
  playing = &p;
  p.run = &r;
  p.args = args;
  if (!p.logs.Open(args)) {
    p.logs.Close();
    RemoveScratch(r);
    return 2;
  }
  kit::HeadlessHost& host = r.host;
  if (firstRun == "yes") host.queueAnswer(kit::MessageAnswer::Yes);
  if (firstRun == "no") host.queueAnswer(kit::MessageAnswer::No);
  if (firstRun == "cancel") host.queueAnswer(kit::MessageAnswer::Cancel);
  if (loseFocus > 0) host.loseFocusForPumps(static_cast<int>(loseFocus));
  // Frame numbers count from the map's first frame: --frames stops the run
  // after that frame's end.
  if (r.stopAt >= 0) p.stopAt = r.stopAt;
  r.stopAt = -1;
  saveFileWritesOff = true;

  PlayEnding ending{12, "timeout"};
  kit::setHost(&host);
  if (GameStartUp() == -1) {
    if (host.videoOpenCount() == 0) {
      ending = {11, "quit"};  // the first-run question was cancelled
    } else {
      std::fprintf(stderr, "the kit could not start\n");
      ++r.failures;
    }
    kit::setHost(nullptr);
    return FinishPlay(p, ending, 0, false);
  }
  headless::PlaySession& s = p.session;
  s.host = &host;
  s.input = [&script](int frame) {
    auto it = script.upper_bound(frame);
    if (it == script.begin()) return kit::InputState{};
    return std::prev(it)->second;
  };
  s.closeAt = static_cast<int>(closeAt);
  s.onLoopFrame = [](int frame, int result) { playing->logs.Frame(frame, result); };
  s.onFrameEnd = &OnPlayFrameEnd;
  p.presentsSeen = host.presents();
  p.logs.Header();
  headless::PlayOptions o;
  o.map = static_cast<int>(args.map);
  o.story = args.mode == "story";
  o.difficulty = static_cast<int>(args.difficulty);
  o.replay = args.replay;
  const headless::PlayEnd end = headless::Play(s, o);
  if (end == headless::PlayEnd::Unloadable) {
    // The demo path takes its map from the file it reads.
    const long long map = args.map >= 0 ? args.map : ReplayBuffer.words[0];
    if (!args.replay.empty() && !std::ifstream(args.replay))
      std::fprintf(stderr, "replay %s cannot be loaded\n", args.replay.c_str());
    else if (map >= 0 && map < MAP_COUNT)
      std::fprintf(stderr, "map %lld cannot be loaded (%s)\n", map, mapFileNames[map]);
    else
      std::fprintf(stderr, "replay %s names no map that can be played\n", args.replay.c_str());
  }
  ending = EndingOf(end);
  // The frame the run ended in: the last one ended, or the one the window
  // closed in.
  const long long frames = end == headless::PlayEnd::Closed ? s.frame : s.frame - 1;
  GameShutDown();
  kit::setHost(nullptr);
  return FinishPlay(p, ending, frames < 0 ? 0 : frames, end != headless::PlayEnd::Unloadable);
}

// --- the map editor -----------------------------------------------------------

// What --editor follows besides the run: the script, the close and the
// presents already seen.
struct EditorRunT {
  const Script* script = nullptr;
  long long closeAt = -1;
  int presentsSeen = 0;
};
EditorRunT editing;

// What the devices hold from the start of the frame being run, and the
// window's close in its frame: a pump hands them to the kit, so that every
// read of the frame sees them (the game notices the close at its own pump).
void FeedEditorFrame() {
  const Script& script = *editing.script;
  auto it = script.upper_bound(editorFrame);
  run->host.setInput(it == script.begin() ? kit::InputState{} : std::prev(it)->second);
  if (editing.closeAt >= 0 && editorFrame >= editing.closeAt) run->host.requestClose();
  KitProcessMessages();
}

// After each frame of the select (its EndFrame) and of the dialog and the
// editor (their present): the picture of the frame, the stop of --frames,
// the next frame's input.
void OnEditorFrameEnd() {
  Run& r = *run;
  DumpIfPresented(r, &editing.presentsSeen, editorFrame);
  editorFrame += 1;
  if (r.stopAt >= 0 && editorFrame >= r.stopAt) std::exit(Finish(true, 0));
  FeedEditorFrame();
}

// The start-up, the title dispatch of the editor, the shut-down.
int RunEditor(Run& r, const Script& script, long long closeAt, long long loseFocus, const std::string& firstRun) {
  kit::HeadlessHost& host = r.host;
  if (firstRun == "yes") host.queueAnswer(kit::MessageAnswer::Yes);
  if (firstRun == "no") host.queueAnswer(kit::MessageAnswer::No);
  if (firstRun == "cancel") host.queueAnswer(kit::MessageAnswer::Cancel);
  if (loseFocus > 0) host.loseFocusForPumps(static_cast<int>(loseFocus));
  editing.script = &script;
  editing.closeAt = closeAt;
  editorMode = true;
  editorFrame = 0;
  kit::setHost(&host);
  int result = -1;
  if (GameStartUp() != -1) {
    editing.presentsSeen = host.presents();
    endFrameObserver = &OnEditorFrameEnd;
    editorFrameObserver = &OnEditorFrameEnd;
    FeedEditorFrame();
    int demo = 0;
    result = TitleDispatch(TITLE_EDITOR, &demo);
    endFrameObserver = nullptr;
    editorFrameObserver = nullptr;
    GameShutDown();
  }
  kit::setHost(nullptr);
  return Finish(false, result);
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
  bool editor = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const int at = i;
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
    if (a == "--editor") {
      editor = true;
      continue;
    }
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
        (a == "--sound-log" && value(play.soundLog)) || (a == "--record" && value(play.record))) {
      for (std::string* f : {&play.trace, &play.stateLog, &play.soundLog, &play.record}) *f = FromCaller(*f);
      play.companions = true;
      continue;
    }
    if (a == "--replay" && value(play.replay)) {
      play.replay = FromCaller(play.replay);
      continue;
    }
    if (a == "--dump" && value(v)) {
      const size_t colon = v.find(':');
      if (colon != std::string::npos && ParseInt(v.substr(0, colon), n) && n >= 0 && colon + 1 < v.size()) {
        state.dumps[n] = FromCaller(v.substr(colon + 1));
        continue;
      }
    }
    // Say which word was wrong before the usage: forty lines alone do not.
    if (!KnownOption(a)) {
      std::fprintf(stderr, "tolbrisk-headless: unknown option '%s'\n", a.c_str());
    } else if (i == at) {
      std::fprintf(stderr, "tolbrisk-headless: %s needs a value\n", a.c_str());
    } else {
      std::fprintf(stderr, "tolbrisk-headless: bad value '%s' for %s\n", argv[i], a.c_str());
    }
    Usage(stderr);
    return 2;
  }

  if (play.companions && !play.Active()) {
    std::fprintf(stderr, "--mode, --difficulty, --trace, --state-log, --sound-log and --record need --play or --replay\n");
    Usage(stderr);
    return 2;
  }
  if (!play.replay.empty() && (!play.record.empty() || play.mode == "story")) {
    std::fprintf(stderr, "a replay is watched in time attack and records nothing: no --record or --mode story\n");
    Usage(stderr);
    return 2;
  }
  if (editor && (play.Active() || play.companions)) {
    std::fprintf(stderr, "--editor plays no map: no --play, --replay or their options\n");
    Usage(stderr);
    return 2;
  }
  kit::HeadlessHost& host = state.host;
  Script script;
  if (!input.empty() && !LoadScript(input, script)) return 2;
  if (!play.Active() && !editor) {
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
  // The pictures are looked at only for dumps.
  host.keepLastFrame(!state.dumps.empty() || !state.dumpLast.empty());
  if (play.Active()) return RunPlay(state, play, script, closeAt, loseFocus, firstRun);
  if (state.stopAt == 0) return Finish(true, 0);
  if (editor) return RunEditor(state, script, closeAt, loseFocus, firstRun);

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
