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

#include "platform/headless_host.h"
#include "platform/kit.h"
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

bool LoadScript(const std::string& path, kit::HeadlessHost& host) {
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
    host.scriptInput(static_cast<int>(v[0]), s);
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

// Writes the pictures, prints the frame line and cleans up. The exit code.
int Finish(bool stopped, int result) {
  Run& r = *run;
  for (const auto& d : r.dumps) {
    std::fprintf(stderr, "frame %lld was never presented\n", d.first);
    ++r.failures;
  }
  if (!r.dumpLast.empty() && !kit::HeadlessHost::writePng(r.dumpLast, r.host.lastFrame())) {
    std::fprintf(stderr, "cannot write %s\n", r.dumpLast.c_str());
    ++r.failures;
  }
  std::printf("frames: %lld (presents %d, vertical blanks %d)\n", FrameNumber(), r.host.presents(),
              r.host.vblankWaits());
  if (stopped) {
    std::printf("stopped\n");
  } else {
    if (r.host.relaunchRequested()) std::printf("restart requested\n");
    std::printf("result: %d\n", result);
  }
  std::fflush(stdout);
  if (!r.scratch.empty()) {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(r.scratch, ec);  // removes the links, never what they point at
  }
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

}  // namespace

int main(int argc, char** argv) {
  static Run state;
  run = &state;
  std::string dir;
  std::string firstRun = "no";
  std::string input;
  long long closeAt = -1, loseFocus = 0;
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

  kit::HeadlessHost& host = state.host;
  if (!input.empty() && !LoadScript(input, host)) return 2;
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
