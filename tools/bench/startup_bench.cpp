// The headless start-up as a user meets it: the runner started in a folder
// that sees the game's data, run until the title's first message pump (where
// a window closed at frame 0 is noticed) and the shut-down after it. Every
// sheet, sound and music track is loaded and the loading screen presents all
// its frames; the counter "presents" shows they are all still there,
// "cpu_ms" gives the processor time of one start-up, and "frame_copies" the
// same in copies of a whole 640x480 frame timed in this process between
// start-ups (processor time against processor time, so that a busy machine
// skews the ratio less than the milliseconds).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the runner once; its standard output, or "" when it failed. Adds the
// processor time it took (user and system) to *cpuSeconds.
std::string RunOnce(const std::string& dir, double* cpuSeconds) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string runner = VELMORA_RUNNER;
  const char* argv[] = {runner.c_str(), "--dir", dir.c_str(), "--close-at", "0", nullptr};
  pid_t pid = 0;
  const int err = posix_spawn(&pid, runner.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  if (err != 0) return {};
  int status = 0;
  struct rusage use {};
  wait4(pid, &status, 0, &use);
  *cpuSeconds += use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec + use.ru_stime.tv_usec / 1e6;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return text;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The processor time of one copy of a whole frame, from `copies` of them.
double FrameCopySeconds(int copies) {
  static std::vector<uint32_t> from(640 * 480, 0x123456u), to(640 * 480);
  const double t0 = ThreadCpuSeconds();
  for (int i = 0; i < copies; ++i) {
    from[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  return (ThreadCpuSeconds() - t0) / copies;
}

void BM_HeadlessStartUp(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string game = VELMORA_GAME_DIR;
  std::filesystem::create_directory_symlink(game + "/dat", dir + "/dat");
  std::filesystem::create_directory_symlink(game + "/se", dir + "/se");
  std::filesystem::create_directory(dir + "/replay");
  int presents = 0;
  double cpu = 0, copy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    copy += FrameCopySeconds(200);
    state.ResumeTiming();
    const std::string out = RunOnce(dir, &cpu);
    const char* p = std::strstr(out.c_str(), "presents ");
    if (!p) {
      state.SkipWithError("the runner failed");
      break;
    }
    presents = std::atoi(p + 9);
  }
  state.counters["presents"] = presents;
  // The processor time of one start-up, in milliseconds: on a busy machine
  // the wall-clock time also counts the waits for a processor.
  if (state.iterations() > 0) state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
  if (copy > 0) state.counters["frame_copies"] = cpu / copy;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_HeadlessStartUp)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
