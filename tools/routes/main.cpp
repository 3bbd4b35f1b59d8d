// routec: route scripts into replays, and the tools to write them.
//   routec build SCRIPT --game DIR --out FILE [--demo]
//   routec try SCRIPT --game DIR [--trace FILE] [--dump N:FILE.png] [--dump-every N:PREFIX]
//   routec play FILE --game DIR [--map N] [--fps 30]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "flow/par_times.h"
#include "route_run.h"
#include "route_script.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  routec build SCRIPT --game DIR --out FILE [--demo] [--result FILE]\n"
               "      record the script as a time-attack attempt of its map and check the file by\n"
               "      playing it back (the title's demo path with --demo): it must end cleared;\n"
               "      with --result the outcome is written there and a failure is no error\n"
               "  routec try SCRIPT --game DIR [--trace FILE.csv] [--dump N:FILE.png]... [--dump-every N:PREFIX]\n"
               "      run the script and tell, step by step, where she is; where she got stuck or died\n"
               "  routec play FILE --game DIR [--map N] [--fps 30]\n"
               "      play a replay (with --map: the time-attack watch; without: the demo path)\n"
);
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

struct Args {
  std::string command, input, game, out, trace, result;
  bool demo = false;
  int map = -1, fps = 60, budget = 4000;
  std::vector<std::pair<int, std::string>> dumps;
  int dumpEvery = 0;
  std::string dumpPrefix;
};

bool ParseArgs(int argc, char** argv, Args* a) {
  if (argc < 3) return false;
  a->command = argv[1];
  a->input = Absolute(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const std::string o = argv[i];
    const bool more = i + 1 < argc;
    if (o == "--demo") {
      a->demo = true;
    } else if (o == "--game" && more) {
      a->game = Absolute(argv[++i]);
    } else if (o == "--out" && more) {
      a->out = Absolute(argv[++i]);
    } else if (o == "--result" && more) {
      a->result = Absolute(argv[++i]);
    } else if (o == "--trace" && more) {
      a->trace = Absolute(argv[++i]);
    } else if (o == "--map" && more) {
      a->map = std::atoi(argv[++i]);
    } else if (o == "--fps" && more) {
      a->fps = std::atoi(argv[++i]);
      if (a->fps != 30 && a->fps != 60) return false;
    } else if (o == "--budget" && more) {
      a->budget = std::atoi(argv[++i]);
    } else if ((o == "--dump" || o == "--dump-every") && more) {
      const std::string v = argv[++i];
      const size_t colon = v.find(':');
      if (colon == std::string::npos || colon == 0 || colon + 1 >= v.size()) return false;
      const int n = std::atoi(v.substr(0, colon).c_str());
      if (n <= 0) return false;
      if (o == "--dump") {
        a->dumps.push_back({n, Absolute(v.substr(colon + 1))});
      } else {
        a->dumpEvery = n;
        a->dumpPrefix = Absolute(v.substr(colon + 1));
      }
    } else {
      return false;
    }
  }
  return !a->game.empty();
}

int Build(const Args& a) {
  route::Script s;
  std::string error;
  if (a.out.empty() || !route::ParseFile(a.input, &s, &error)) {
    std::fprintf(stderr, "%s\n", a.out.empty() ? "build needs --out FILE" : error.c_str());
    return 1;
  }
  route::Game g(a.game);
  if (!g.ok()) {
    std::fprintf(stderr, "%s\n", g.error().c_str());
    return 1;
  }
  const bool built = route::Build(g, s, a.out, a.demo, &error);
  if (!built) std::fprintf(stderr, "%s\n", error.c_str());
  if (a.result.empty()) return built ? 0 : 1;
  // With --result the outcome is written down for the route test instead
  // of failing the build.
  std::FILE* f = std::fopen(a.result.c_str(), "w");
  if (!f) {
    std::perror(a.result.c_str());
    return 1;
  }
  std::fprintf(f, "%s\n", built ? "cleared" : error.c_str());
  return std::fclose(f) == 0 ? 0 : 1;
}

int Try(const Args& a) {
  route::Script s;
  std::string error;
  if (!route::ParseFile(a.input, &s, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  route::Game g(a.game);
  if (!g.ok()) {
    std::fprintf(stderr, "%s\n", g.error().c_str());
    return 1;
  }
  std::FILE* trace = nullptr;
  if (!a.trace.empty()) {
    trace = std::fopen(a.trace.c_str(), "w");
    if (!trace) {
      std::perror(a.trace.c_str());
      return 1;
    }
    std::fprintf(trace, "frame,line,keys,x,y,vx,vy,state,life,camera_x,camera_y,enemy_x,enemy_y,ahead_x,ahead_y,boss_hp,boss_x,boss_y,boss_state,boss_age,shot_dx,shot_dy,boss_t,boss_vx,boss_vy\n");
  }
  route::Watch w;
  for (const auto& [n, file] : a.dumps) w.dumps[n] = file;
  w.dumpEvery = a.dumpEvery;
  w.dumpPrefix = a.dumpPrefix;
  if (!w.dumps.empty() || w.dumpEvery > 0) g.SetPixels(true);
  int shownLine = -2, lastLife = -1;
  w.onFrame = [&](const route::Probe& p, uint32_t keys, int line) {
    if (line != shownLine) {
      std::printf("frame %5d  line %3d  %s\n", p.frame, line, route::Describe(p).c_str());
      shownLine = line;
    }
    if (lastLife >= 0 && p.life < lastLife)
      std::printf("frame %5d  hit: life %d -> %d at x %d y %d\n", p.frame, lastLife, p.life, p.x, p.y);
    lastLife = p.life;
    if (trace)
      std::fprintf(trace, "%d,%d,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", p.frame, line,
                   keys, p.x, p.y, p.vx, p.vy, p.state, p.life, p.cameraX, p.cameraY, p.enemyX, p.enemyY, p.aheadX,
                   p.aheadY, p.bossHp, p.bossX, p.bossY, p.bossState, p.bossAge, p.shotDx, p.shotDy,
                   p.bossT, p.bossVx, p.bossVy);
  };
  const route::Outcome o = route::RunScript(g, s, &w);
  if (trace) std::fclose(trace);
  if (o.end == headless::PlayEnd::Cleared) {
    std::printf("cleared after %d frames; lap %d.%03d s (par %d s)%s\n", o.frames, o.lapMs / 1000, o.lapMs % 1000,
                ParSeconds(s.map), o.lapMs <= ParSeconds(s.map) * 1000 ? "" : " -- OVER PAR");
    return o.lapMs <= ParSeconds(s.map) * 1000 ? 0 : 1;
  }
  std::printf("not cleared: %s\n", o.failure.c_str());
  return 1;
}

int Play(const Args& a) {
  route::Game g(a.game);
  if (!g.ok()) {
    std::fprintf(stderr, "%s\n", g.error().c_str());
    return 1;
  }
  g.SetFrameRate(a.fps == 30 ? 1 : 0);
  const route::Outcome o = route::PlayReplay(g, a.input, a.map);
  const int recorded = route::RecordedFrames(a.input);
  std::printf("%s after %d frames (%d recorded); she ends at %s\n",
              o.end == headless::PlayEnd::Cleared ? "cleared" : "not cleared", o.frames, recorded,
              route::Describe(o.last).c_str());
  return o.end == headless::PlayEnd::Cleared && o.frames == recorded ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!ParseArgs(argc, argv, &a)) {
    Usage();
    return 2;
  }
  if (a.command == "build") return Build(a);
  if (a.command == "try") return Try(a);
  if (a.command == "play") return Play(a);
  Usage();
  return 2;
}
