// Starts the real game on the SDL host, once per FRAME CONTROL setting, and
// lets it idle at the title: reports the processor time of the game's own
// thread per second of wall time and how evenly the frames are presented.
//
//   idle_probe [--game DIR] [--seconds N]
//
// Each run is a child process in a scratch folder that sees DIR's dat/ and
// se/ (default: the build's game folder), with fresh settings: window mode,
// the frame control under test. The title is measured from its second second
// on for N seconds (default 6; at most 8, before the attract demo starts).
// The display is SDL's choice: set SDL_VIDEODRIVER=dummy, or DISPLAY (Xvfb).
// Sound goes to SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
#include <SDL.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/flow.h"
#include "platform/sdl_host.h"
#include "shell/frame.h"
#include "shell/save.h"
#include "shell/startup.h"

namespace {

constexpr double kTickMs = 1000.0 / 60;

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// What the frame ends of the title record (the observer runs on the game's
// thread, so its own processor clock is the game thread's).
struct Probe {
  int firstFrame = 60;  // the title's first second settles
  int frames = 360;
  int seen = 0;
  double cpuStart = 0, cpuEnd = 0;
  std::vector<double> ends;  // wall time of each measured frame end
  std::string driver;        // SDL's video driver
} probe;

void OnFrameEnd() {
  const int n = probe.seen++;
  if (n < probe.firstFrame || n > probe.firstFrame + probe.frames) return;
  probe.ends.push_back(Seconds(CLOCK_MONOTONIC));
  if (n == probe.firstFrame) probe.cpuStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
  if (n == probe.firstFrame + probe.frames) probe.cpuEnd = Seconds(CLOCK_THREAD_CPUTIME_ID);
}

// The game's start-up, then the title left idle until its demo would start.
int IdleAtTitle() {
  if (GameStartUp() == -1) return -1;
  const char* driver = SDL_GetCurrentVideoDriver();
  probe.driver = driver ? driver : "?";
  endFrameObserver = &OnFrameEnd;
  MenuTitle();
  endFrameObserver = nullptr;
  GameShutDown();
  return 0;
}

// One run in the current (scratch) folder; prints one line. 0 when measured.
int RunOne(int frameControl, char* argv0) {
  SaveDefaults();
  saveRecord[SLOT_SCREEN_MODE] = 1;  // a window
  saveRecord[SLOT_FRAME_CONTROL] = frameControl;
  if (SaveWrite() < 0) {
    std::fprintf(stderr, "idle_probe: cannot write the settings\n");
    return 1;
  }
  char* args[] = {argv0, nullptr};
  kit::RunWithSdlHost(1, args, &IdleAtTitle);
  if (probe.cpuEnd == 0) {
    std::fprintf(stderr, "idle_probe: the title was left before %d frames were measured\n", probe.frames);
    return 1;
  }
  std::vector<double> gaps;
  for (size_t i = 1; i < probe.ends.size(); ++i) gaps.push_back((probe.ends[i] - probe.ends[i - 1]) * 1000);
  const double wall = probe.ends.back() - probe.ends.front();
  double worst = 0, sum = 0;
  int outside = 0;
  for (double g : gaps) {
    worst = std::max(worst, std::fabs(g - kTickMs));
    sum += g;
    if (std::fabs(g - kTickMs) > 1.0) ++outside;
  }
  // How far the frames stray from 60 Hz: the half of them, nineteen in
  // twenty, and the worst.
  std::vector<double> off;
  for (double g : gaps) off.push_back(std::fabs(g - kTickMs));
  std::sort(off.begin(), off.end());
  auto share = [&](double q) { return off[std::min(off.size() - 1, static_cast<size_t>(q * off.size()))]; };
  std::sort(gaps.begin(), gaps.end());
  std::printf("%-6s %-8s cpu %5.1f %% of a core   frames %6.3f ms mean, %6.3f..%6.3f; off 60 Hz by "
              "<= %.3f ms (half), %.3f (95 %%), %.3f (worst); %d of %zu beyond +-1 ms\n",
              frameControl == 0 ? "VSYNC" : "TIMER", probe.driver.c_str(),
              100.0 * (probe.cpuEnd - probe.cpuStart) / wall, sum / gaps.size(), gaps.front(), gaps.back(),
              share(0.5), share(0.95), worst, outside, gaps.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game = VELMORA_GAME_DIR;
  int seconds = 6;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
      game = argv[++i];
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) >= 1 &&
               std::atoi(argv[i + 1]) <= 8) {
      seconds = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: idle_probe [--game DIR] [--seconds 1..8]\n");
      return 2;
    }
  }
  game = std::filesystem::absolute(game).string();
  setenv("SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);
  int failed = 0;
  for (int frameControl : {0, 1}) {
    std::string dir = (std::filesystem::temp_directory_path() / "idle-probe-XXXXXX").string();
    if (!mkdtemp(dir.data()) || symlink((game + "/dat").c_str(), (dir + "/dat").c_str()) != 0 ||
        symlink((game + "/se").c_str(), (dir + "/se").c_str()) != 0) {
      std::perror("idle_probe: scratch folder");
      return 1;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(dir.c_str()) != 0) _exit(1);
      probe.frames = seconds * 60;
      const int r = RunOne(frameControl, argv[0]);
      std::fflush(stdout);
      _exit(r);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = 1;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return failed;
}
