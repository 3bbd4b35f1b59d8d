// The frame-time report: every route replay the build recorded, played
// in-process through the time-attack watch with full drawing, and for each
// map and all of them together the frames per second, the worst frame's
// processor time, the 99th percentile and the frames over the budget of a
// quarter of a 60 Hz frame. Times are the thread's processor time, so a
// busy machine sways them less than wall time, though not to nothing: run
// it twice when a figure matters.
//
//   velmora_frame_report [--game DIR] [--routes DIR] [--maps N,N,...] [--repeat N]
//                        [--frames N] [--hashes FILE]
//
// Each replay is played --repeat times (default 3) and each frame counts
// with the least time it took: a replay does the same work every time, so
// the least is the frame's own cost and the rest is the machine's noise.
// --frames plays only the first N frames of each replay (for a profiler).
// --hashes writes, for each map, a fingerprint of every picture presented
// (map, present, FNV-1a of the pixels): two builds that draw alike write the
// same file. Times taken with it on include the hashing.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "map/map.h"
#include "route_run.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBudgetMs = 4.0;

int64_t ThreadNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Figures {
  int64_t frames = 0;
  double seconds = 0, worstMs = 0, p99Ms = 0;
  int64_t over = 0;
  size_t worst = 0;  // the worst frame's index in the times given
};

// Frame times in nanoseconds.
Figures Summarise(std::vector<int64_t> times) {
  Figures f;
  if (times.empty()) return f;
  f.frames = static_cast<int64_t>(times.size());
  int64_t total = 0;
  for (const int64_t t : times) {
    total += t;
    if (t > static_cast<int64_t>(kBudgetMs * 1e6)) ++f.over;
  }
  f.seconds = static_cast<double>(total) / 1e9;
  f.worst = static_cast<size_t>(std::max_element(times.begin(), times.end()) - times.begin());
  std::sort(times.begin(), times.end());
  f.worstMs = static_cast<double>(times.back()) / 1e6;
  // The smallest time that at least 99 % of the frames do not pass.
  const size_t rank = (times.size() * 99 + 99) / 100;
  f.p99Ms = static_cast<double>(times[std::max<size_t>(rank, 1) - 1]) / 1e6;
  return f;
}

void PrintRow(const std::string& name, const Figures& f, const std::string& worstAt) {
  std::printf("%-5s %8lld %10.1f %9.2f %8.2f %10lld  %s\n", name.c_str(), static_cast<long long>(f.frames),
              f.seconds > 0 ? static_cast<double>(f.frames) / f.seconds : 0.0, f.worstMs, f.p99Ms,
              static_cast<long long>(f.over), worstAt.c_str());
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Usage() {
  std::fprintf(stderr,
               "usage: velmora_frame_report [--game DIR] [--routes DIR] [--maps N,N,...] [--repeat N]\n"
               "                            [--frames N] [--hashes FILE]\n"
               "  plays every recorded route replay with full drawing and prints per map and in total\n"
               "  frames/s, the worst frame and the 99th percentile (processor time, ms) and the frames\n"
               "  over %.0f ms, each frame's least time of --repeat plays (default 3); --frames plays\n"
               "  only the first N frames of each; --hashes writes a fingerprint of every presented\n"
               "  picture to FILE\n",
               kBudgetMs);
}

}  // namespace

int main(int argc, char** argv) {
  std::string game = VELMORA_GAME_DIR, routes = VELMORA_ROUTES_DIR, hashes;
  std::set<int> only;
  int repeat = 3, frameLimit = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string o = argv[i];
    const bool more = i + 1 < argc;
    if (o == "--game" && more) {
      game = argv[++i];
    } else if (o == "--routes" && more) {
      routes = argv[++i];
    } else if (o == "--hashes" && more) {
      hashes = argv[++i];
    } else if (o == "--repeat" && more) {
      repeat = std::atoi(argv[++i]);
    } else if (o == "--frames" && more) {
      frameLimit = std::atoi(argv[++i]);
    } else if (o == "--maps" && more) {
      std::stringstream list(argv[++i]);
      std::string item;
      while (std::getline(list, item, ',')) only.insert(std::atoi(item.c_str()));
    } else {
      Usage();
      return 2;
    }
  }
  if (repeat < 1 || (frameLimit < 1 && frameLimit != -1)) {
    Usage();
    return 2;
  }
  routes = fs::absolute(routes).string();

  // The recordings that cleared their map, in map order.
  std::vector<int> maps;
  for (int map = 0; map < 60; ++map) {
    char name[16];
    std::snprintf(name, sizeof name, "ch%02d", map + MAP_FILE_FIRST);
    const fs::path base = fs::path(routes) / name;
    if (!only.empty() && !only.count(map)) continue;
    if (fs::exists(base.string() + ".rpy") && ReadText(base.string() + ".result") == "cleared\n") maps.push_back(map);
  }
  if (maps.empty()) {
    std::fprintf(stderr, "no cleared route recordings in %s\n", routes.c_str());
    return 1;
  }

  FILE* hashFile = nullptr;
  if (!hashes.empty() && !(hashFile = std::fopen(hashes.c_str(), "w"))) {
    std::fprintf(stderr, "cannot write %s\n", hashes.c_str());
    return 2;
  }

  route::Game g(game);
  if (!g.ok()) {
    std::fprintf(stderr, "%s\n", g.error().c_str());
    return 1;
  }
  g.SetPixels(true);
  g.host().keepLastFrame(hashFile != nullptr);
  int currentMap = -1, presentsSeen = 0;
  if (hashFile) {
    g.host().onFrame = [&](kit::HeadlessHost& h) {
      if (currentMap < 0 || h.presents() == presentsSeen) return;
      presentsSeen = h.presents();
      uint64_t hash = 1469598103934665603u;
      for (const uint32_t p : h.lastFrame()) hash = (hash ^ p) * 1099511628211u;
      std::fprintf(hashFile, "%d %d %016llx\n", currentMap, presentsSeen, static_cast<unsigned long long>(hash));
    };
  }

  std::printf("%-5s %8s %10s %9s %8s %10s  %s\n", "map", "frames", "frames/s", "worst ms", "p99 ms", "over 4 ms",
              "worst at");
  std::vector<int64_t> all;
  std::vector<std::string> allNames;  // map:frame of each of `all`
  double slowestRate = 0;
  int slowest = -1, failed = 0;
  for (const int map : maps) {
    char name[32];
    std::snprintf(name, sizeof name, "/ch%02d.rpy", map + MAP_FILE_FIRST);
    std::vector<int64_t> times;
    for (int pass = 0; pass < repeat; ++pass) {
      int64_t began = 0;
      route::FrameHooks hooks;
      hooks.begin = [&](int) { began = ThreadNanos(); };
      hooks.stopAt = frameLimit > 0 ? frameLimit + 1 : -1;
      hooks.end = [&](int frame) {
        const int64_t t = ThreadNanos() - began;
        const size_t k = static_cast<size_t>(frame - 1);
        if (frameLimit > 0 && frame > frameLimit) return;
        if (k >= times.size()) times.resize(k + 1, INT64_MAX);
        times[k] = std::min(times[k], t);
      };
      currentMap = pass == 0 ? map : -1;
      const route::Outcome o = route::PlayReplay(g, routes + name, map, &hooks);
      if (o.end != headless::PlayEnd::Cleared && frameLimit < 0) {
        std::fprintf(stderr, "map %d: the replay did not clear its map\n", map);
        ++failed;
      }
    }
    const Figures f = Summarise(times);
    PrintRow(std::to_string(map), f, "frame " + std::to_string(f.worst + 1));
    for (size_t k = 0; k < times.size(); ++k) allNames.push_back(std::to_string(map) + ":" + std::to_string(k + 1));
    std::fflush(stdout);
    const double rate = f.seconds > 0 ? static_cast<double>(f.frames) / f.seconds : 0.0;
    if (slowest < 0 || rate < slowestRate) {
      slowest = map;
      slowestRate = rate;
    }
    all.insert(all.end(), times.begin(), times.end());
  }
  const Figures total = Summarise(all);
  PrintRow("all", total, total.frames ? "map:frame " + allNames[total.worst] : "");
  std::printf("slowest map: %d at %.1f frames/s\n", slowest, slowestRate);
  if (hashFile && std::fclose(hashFile) != 0) {
    std::fprintf(stderr, "cannot write %s\n", hashes.c_str());
    return 2;
  }
  return failed ? 1 : 0;
}
