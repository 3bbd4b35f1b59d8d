// routec: route scripts into replays, and the tools to write them.
//   routec build SCRIPT --game DIR --out FILE [--demo]
//   routec try SCRIPT --game DIR [--trace FILE] [--dump N:FILE.png] [--dump-every N:PREFIX]
//   routec play FILE --game DIR [--map N] [--fps 30]
//   routec search SCRIPT --game DIR --out FILE [--until COND] [--width N] [--depth N] ...
// Each takes --maps DIR: map files in DIR/dat that stand in for the game folder's.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "flow/par_times.h"
#include "route_run.h"
#include "route_script.h"
#include "route_search.h"
#include "actors/player.h"

namespace {

// Printed whenever the arguments cannot be parsed or the command is unknown; main then returns 2.
void Usage() {
  std::fprintf(stderr,
               "usage (every command also takes --maps DIR: the map files of DIR/dat stand in for the game\n"
               "folder's; the build gives the map compiler's own output, so an edited map never counts):\n"
               "  routec build SCRIPT --game DIR --out FILE [--demo] [--result FILE]\n"
               "      record the script as a time-attack attempt of its map and check the file by\n"
               "      playing it back (the title's demo path with --demo): it must end cleared;\n"
               "      with --result the outcome is written there and a failure is no error\n"
               "  routec try SCRIPT --game DIR [--trace FILE.csv] [--dump N:FILE.png]... [--dump-every N:PREFIX]\n"
               "      run the script and tell, step by step, where she is; where she got stuck or died\n"
               "  routec play FILE --game DIR [--map N] [--fps 30]\n"
               "      play a replay (with --map: the time-attack watch; without: the demo path)\n"
               "  routec search SCRIPT --game DIR --out FILE [--until COND] [--width N] [--depth N]\n"
               "         [--step N] [--actions 'A;B|C;...'] [--hp-weight W] [--life-weight W]\n"
               "         [--x-weight W] [--goal-weight W] [--jobs N] [--look-ahead N]\n"
               "         [--look-steps 'A|B'] [--per-column N] [--fail COND]\n"
               "      play the script, then look for the actions to append (a beam search over\n"
               "      short actions, each candidate played from the start) until COND holds\n"
               "      (default: cleared); writes the script with the steps found to FILE; N plays\n"
               "      at once (default 4), each in a process of its own; with --look-ahead each\n"
               "      candidate plays on N frames of --look-steps (default: waiting), must live\n"
               "      through them and is scored by her life at their end; --per-column keeps at\n"
               "      most N of the beam in one 32-px column of her x; a candidate in which the\n"
               "      --fail condition holds before any of its frames is dropped like one that died\n"
);
}

// Makes a path absolute against the current folder; if that fails, the path is kept as given
// rather than rejected.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

// Every option with its default. The search fields feed the beam search and the candidate scoring
// in Search; dumps keeps every --dump in the order given.
struct Args {
  std::string command, input, game, maps, out, trace, result;
  bool demo = false;
  int map = -1, fps = 60, budget = 4000;
  std::vector<std::pair<int, std::string>> dumps;
  int dumpEvery = 0;
  std::string dumpPrefix;
  // search
  std::string until = "cleared", actions, lookSteps, fail;
  int width = 12, depth = 60, step = 8, jobs = 4, lookAhead = 0, perColumn = 0;
  double hpWeight = 10, lifeWeight = 5, xWeight = 0, goalWeight = 500;
};

// argv[1] is the command and argv[2] its input (a script or a replay), so fewer than three
// arguments fail. Options are read from argv[3] on. An unknown option, or one whose value is
// missing, makes the whole parse fail, and so does a run without --game.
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
    } else if (o == "--maps" && more) {
      a->maps = Absolute(argv[++i]);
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
      // Only the two frame rates Play can set are accepted.
      if (a->fps != 30 && a->fps != 60) return false;
    } else if (o == "--until" && more) {
      a->until = argv[++i];
    } else if (o == "--fail" && more) {
      a->fail = argv[++i];
    } else if (o == "--actions" && more) {
      a->actions = argv[++i];
    } else if (o == "--look-steps" && more) {
      a->lookSteps = argv[++i];
    } else if ((o == "--look-ahead" || o == "--per-column") && more) {
      const int v = std::atoi(argv[++i]);
      // Zero is allowed here and turns the look-ahead or the per-column limit off.
      if (v < 0) return false;
      (o == "--look-ahead" ? a->lookAhead : a->perColumn) = v;
    } else if ((o == "--width" || o == "--depth" || o == "--step" || o == "--jobs") && more) {
      const int v = std::atoi(argv[++i]);
      // std::atoi gives 0 for text that is no number, so a mistyped width, depth, step or job
      // count is rejected here, not run with 0.
      if (v <= 0) return false;
      (o == "--width" ? a->width : o == "--depth" ? a->depth : o == "--step" ? a->step : a->jobs) = v;
    } else if ((o == "--hp-weight" || o == "--life-weight" || o == "--x-weight" || o == "--goal-weight") &&
               more) {
      const double v = std::atof(argv[++i]);
      (o == "--hp-weight" ? a->hpWeight : o == "--life-weight" ? a->lifeWeight : o == "--x-weight" ? a->xWeight
                                                                                                    : a->goalWeight) = v;
    } else if (o == "--budget" && more) {
      a->budget = std::atoi(argv[++i]);
    } else if ((o == "--dump" || o == "--dump-every") && more) {
      const std::string v = argv[++i];
      const size_t colon = v.find(':');
      // The value must be N:FILE with both parts present. For example "120:a.png" gives n = 120
      // and the file a.png, while ":a.png" and "120:" are refused.
      if (colon == std::string::npos || colon == 0 || colon + 1 >= v.size()) return false;
      const int n = std::atoi(v.substr(0, colon).c_str());
      if (n <= 0) return false;
      // --dump may be given any number of times, each adding a frame; for --dump-every only the
      // last one counts.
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
  // --out is checked before the script is parsed, so a missing --out is reported even if the
  // script is bad too.
  if (a.out.empty() || !route::ParseFile(a.input, &s, &error)) {
    std::fprintf(stderr, "%s\n", a.out.empty() ? "build needs --out FILE" : error.c_str());
    return 1;
  }
  route::Game g(a.game, a.maps);
  if (!g.ok()) {
    std::fprintf(stderr, "%s\n", g.error().c_str());
    return 1;
  }
  const bool built = route::Build(g, s, a.out, a.demo, &error);
  if (!built) std::fprintf(stderr, "%s\n", error.c_str());
  // Without --result, the exit code alone tells whether the replay played back cleared.
  if (a.result.empty()) return built ? 0 : 1;
  // With --result the outcome is written down for the route test instead
  // of failing the build.
  std::FILE* f = std::fopen(a.result.c_str(), "w");
  if (!f) {
    std::perror(a.result.c_str());
    return 1;
  }
  // The file holds "cleared" or the error text. Once it is written the command returns 0 even if
  // the build failed, so the caller must read the file.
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
  route::Game g(a.game, a.maps);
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
    // The columns match, in order, the values the frame callback writes below; change both
    // together.
    std::fprintf(trace, "frame,line,keys,x,y,vx,vy,state,life,camera_x,camera_y,enemy_x,enemy_y,ahead_x,ahead_y,boss_hp,boss_x,boss_y,boss_state,boss_age,shot_dx,shot_dy,boss_t,boss_vx,boss_vy\n");
  }
  route::Watch w;
  for (const auto& [n, file] : a.dumps) w.dumps[n] = file;
  w.dumpEvery = a.dumpEvery;
  w.dumpPrefix = a.dumpPrefix;
  // Pixels are rendered only when some frame is to be saved as a picture.
  if (!w.dumps.empty() || w.dumpEvery > 0) g.SetPixels(true);
  // shownLine starts at a value no script line has, so the first frame always prints its line.
  // lastLife -1 means there is no earlier frame yet, so no hit is reported on the first one.
  int shownLine = -2, lastLife = -1;
  w.onFrame = [&](const route::Probe& p, uint32_t keys, int line) {
    // A frame is printed only when the script line changes, which gives one line of output per
    // script step rather than one per frame.
    if (line != shownLine) {
      std::printf("frame %5d  line %3d  %s\n", p.frame, line, route::Describe(p).c_str());
      shownLine = line;
    }
    // Any drop in life between two frames counts as a hit.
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
    // Clearing is not enough: the lap must be within par. With a par of 60 s, a lap of 60000 ms
    // passes and 60001 ms fails.
    return o.lapMs <= ParSeconds(s.map) * 1000 ? 0 : 1;
  }
  std::printf("not cleared: %s\n", o.failure.c_str());
  return 1;
}

int Play(const Args& a) {
  route::Game g(a.game, a.maps);
  if (!g.ok()) {
    std::fprintf(stderr, "%s\n", g.error().c_str());
    return 1;
  }
  // The game's frame-rate setting is 1 for 30 fps and 0 for 60 fps.
  g.SetFrameRate(a.fps == 30 ? 1 : 0);
  const route::Outcome o = route::PlayReplay(g, a.input, a.map);
  const int recorded = route::RecordedFrames(a.input);
  std::printf("%s after %d frames (%d recorded); she ends at %s\n",
              o.end == headless::PlayEnd::Cleared ? "cleared" : "not cleared", o.frames, recorded,
              route::Describe(o.last).c_str());
  // A replay passes only if it clears on exactly its recorded last frame; ending early or late
  // means playback has drifted from the recording.
  return o.end == headless::PlayEnd::Cleared && o.frames == recorded ? 0 : 1;
}

// Folds v into h with a shift-and-add mix, so the same values in another order give another hash.
uint64_t Mix(uint64_t h, int64_t v) {
  h ^= static_cast<uint64_t>(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

int Search(const Args& a) {
  // The script is read as raw text because every candidate is this text with lines appended. It is
  // also parsed into prefix to catch errors before any play starts.
  std::ifstream in(a.input, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  route::Script prefix;
  std::string error;
  route::Condition until, fail;
  std::vector<route::Action> actions = route::DefaultActions(a.step);
  if (!in || a.out.empty() || !route::ParseText(text.str(), a.input, &prefix, &error) ||
      !route::ParseConditionText(a.until, &until, &error) ||
      (!a.fail.empty() && !route::ParseConditionText(a.fail, &fail, &error)) ||
      (!a.actions.empty() && !route::ParseActions(a.actions, &actions, &error))) {
    std::fprintf(stderr, "%s\n", a.out.empty() ? "search needs --out FILE" : !in ? "cannot read the script" : error.c_str());
    return 1;
  }
  route::Game g(a.game, a.maps);
  if (!g.ok()) {
    std::fprintf(stderr, "%s\n", g.error().c_str());
    return 1;
  }
  std::string base = text.str();
  // Ensures the first appended action starts on a line of its own.
  if (!base.empty() && base.back() != '\n') base += '\n';
  route::Watch quick;
  quick.afterScript = 0;  // judge the state where the sequence ends
  long evaluations = 0;
  const auto started = std::chrono::steady_clock::now();
  // The look-ahead: steps played after each candidate for lookAhead frames
  // (waiting, unless --look-steps says otherwise), so that a sequence that
  // only postpones a hit no step can avoid is not kept.
  std::string look;
  if (a.lookAhead > 0) {
    std::string steps = a.lookSteps.empty() ? "wait 1" : a.lookSteps;
    // '|' separates steps on the command line. For example "right 4|wait 2" becomes two lines
    // inside a block that repeats until cleared; only the frame limit below stops it.
    for (char& c : steps)
      if (c == '|') c = '\n';
    look = "repeat until cleared\n" + steps + "\nend\n";
  }
  // Script lines are counted so that a reported line number past the base and the appended
  // sequence is known to belong to the look-ahead block.
  const int baseLines = static_cast<int>(std::count(base.begin(), base.end(), '\n'));
  // One play; run in a child process, since a play ends by closing the
  // window and that cannot be undone in the process that saw it.
  auto evaluateOne = [&](const std::vector<int>& seq) {
    route::Eval e;
    std::string candidate = base;
    const std::vector<std::string> lines = route::SequenceLines(actions, seq);
    for (const std::string& line : lines) candidate += line + "\n";
    const int lastLine = baseLines + static_cast<int>(lines.size());
    // Where the sequence ends (the look-ahead's first frame), the state the
    // goal and the hit points are judged on.
    route::Probe atEnd;
    bool ended = false;
    route::Watch watch = quick;
    int lookFrames = 0;
    // A moment the sequence must not pass through (say, a boss taking its
    // aim while she stands low) ends it as surely as a death; the look-ahead
    // only waits, so it is not held to that.
    bool failed = false;
    if (!look.empty() || !a.fail.empty()) {
      watch.onFrame = [&](const route::Probe& p, uint32_t, int line) {
        // The first frame of a line past the sequence is the look-ahead's first frame, and its
        // probe is kept as the state to judge.
        if (!look.empty() && !ended && line > lastLine) {
          atEnd = p;
          ended = true;
        }
        if (ended) ++lookFrames;
        // The fail condition is tested only before the look-ahead starts, so a fail moment inside
        // it drops nothing.
        if (!ended && !a.fail.empty() && route::Holds(fail, p, 0)) failed = true;
      };
      // The play stops once it has counted lookAhead + 1 frames, its first look-ahead frame
      // included.
      if (!look.empty()) watch.stop = [&]() { return lookFrames > a.lookAhead; };
    }
    route::Script s;
    std::string why;
    // A candidate that does not parse is counted dead and never played.
    if (!route::ParseText(candidate + look, a.input, &s, &why)) {
      e.dead = true;
      return e;
    }
    const route::Outcome o = route::RunScript(g, s, &watch);
    const route::Probe& last = o.last;
    // Goal and hit points are judged where the sequence ended when there is a look-ahead. Life and
    // death always come from the last frame, so surviving the look-ahead matters.
    const route::Probe& p = ended ? atEnd : last;
    // A hit that takes the last life marks her dead only in the next frame:
    // a sequence that ends on that hit has lost as surely as one that ends
    // after it.
    e.dead = last.state == PS_DEAD || last.life < 1 || o.end == headless::PlayEnd::GameOver || o.stuck || failed;
    e.done = !e.dead && route::Holds(until, p, 0);
    // With the default weights, an enemy at 3 hp, life 4 and a goal showing score -30 + 20 + 500 =
    // 490; x adds nothing while its weight is 0.
    e.score = -a.hpWeight * p.enemyHp + a.lifeWeight * last.life + a.xWeight * p.x + (p.goalX >= 0 ? a.goalWeight : 0);
    // The probe fields that were judged are hashed into e.state, so two plays that reach the same
    // position and status get the same value.
    uint64_t h = 1469598103934665603ULL;
    for (int v : {p.frame, p.x, p.y, p.vx, p.vy, p.state, p.facing, p.life, p.enemyHp, p.bossX, p.bossY, p.weaponOut,
                  p.goalX, p.goalY})
      h = Mix(h, v);
    e.state = h;
    // She is grouped by her 32-px column for --per-column; for example x 70 falls in column 2.
    e.group = static_cast<uint64_t>(p.x / 32);
    return e;
  };
  // Plays every sequence in up to --jobs child processes at once and returns one result per
  // sequence, in the order the sequences were given.
  auto evaluate = [&](const std::vector<std::vector<int>>& seqs) {
    std::vector<route::Eval> results(seqs.size());
    // A child that crashes, fails to write or cannot be started leaves its sequence counted dead.
    for (route::Eval& e : results) e.dead = true;  // unless a child says otherwise
    struct Child {
      pid_t pid;
      int fd;
      size_t index;
    };
    std::vector<Child> running;
    size_t next = 0;
    // Buffered output is flushed first so that the children do not print it a second time.
    std::fflush(stdout);
    std::fflush(stderr);
    while (next < seqs.size() || !running.empty()) {
      while (next < seqs.size() && static_cast<int>(running.size()) < a.jobs) {
        int fds[2];
        // If a pipe or fork fails, no more children are started this round; the loop waits for
        // those already running and tries again afterwards.
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
          close(fds[0]);
          const route::Eval e = evaluateOne(seqs[next]);
          // The result is sent as the raw bytes of the struct; the parent reads exactly that many
          // bytes back.
          const ssize_t n = write(fds[1], &e, sizeof e);
          _exit(n == static_cast<ssize_t>(sizeof e) ? 0 : 1);
        }
        close(fds[1]);
        if (pid < 0) {
          close(fds[0]);
          break;
        }
        running.push_back({pid, fds[0], next++});
        ++evaluations;
      }
      // With nothing running and nothing startable, the search gives up on the rest, which stay
      // dead.
      if (running.empty()) {
        std::perror("routec search: fork");
        break;
      }
      int status = 0;
      // Waits for whichever child finishes first, then finds its entry to collect its result and
      // free its slot.
      const pid_t done = waitpid(-1, &status, 0);
      for (size_t i = 0; i < running.size(); ++i) {
        if (running[i].pid != done) continue;
        route::Eval e;
        if (read(running[i].fd, &e, sizeof e) == static_cast<ssize_t>(sizeof e)) results[running[i].index] = e;
        close(running[i].fd);
        running.erase(running.begin() + static_cast<long>(i));
        break;
      }
      if (done < 0) break;
    }
    return results;
  };
  route::BeamOptions bo;
  bo.width = a.width;
  bo.depth = a.depth;
  bo.perGroup = a.perColumn;
  const route::Candidate best = route::BeamSearch(
      static_cast<int>(actions.size()), evaluate, bo, [&](int level, const route::Candidate& c) {
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("level %3d  score %9.1f%s  (%ld plays, %.0f s)\n", level, c.eval.score,
                    c.eval.done ? "  done" : "", evaluations, secs);
        std::fflush(stdout);
      });
  // A dead best means no candidate survived, so there is nothing to write.
  if (best.eval.dead) {
    std::printf("every sequence died or got stuck from the start\n");
    return 1;
  }
  // The output is the original script unchanged, then a marker comment and the actions found, so
  // it can be run again or searched from.
  std::string found = base + "# Found by routec search (until " + a.until + "):\n";
  for (const std::string& line : route::SequenceLines(actions, best.actions)) found += line + "\n";
  std::ofstream out(a.out, std::ios::binary);
  out << found;
  if (!out) {
    std::perror(a.out.c_str());
    return 1;
  }
  std::printf("%s: %zu actions, score %.1f; %s\n", a.out.c_str(), best.actions.size(), best.eval.score,
              best.eval.done ? "the goal holds" : "the goal was not reached");
  // The script is written even when the goal was not reached, but the exit code then reports
  // failure.
  return best.eval.done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!ParseArgs(argc, argv, &a)) {
    Usage();
    return 2;
  }
  // The command is checked only after the options parse, so an unknown command with valid options
  // still shows the usage.
  if (a.command == "build") return Build(a);
  if (a.command == "try") return Try(a);
  if (a.command == "play") return Play(a);
  if (a.command == "search") return Search(a);
  Usage();
  return 2;
}
