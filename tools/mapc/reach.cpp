/*
 * Finds which cells of a compiled map the player can reach from the start point by replaying her
 * movement frame by frame over the map's wall and damage flags. Floors are split into segments of
 * standable cells, each with sample x positions. A breadth-first search from the start segment
 * runs fixed input programs (jumps, slides, walking off ends) from each sample and links samples
 * by the frames they take. Rounds repeat while the chain opens breakable cells or found keys open
 * doors, and each round rebuilds segments from the changed world. Once nothing changes, a
 * shortest-path pass over the links gives the frames to the target.
 */
#include "reach.h"

#include <algorithm>
#include <queue>

#include "map/map.h"

namespace mapc {

namespace {

// Input bits a program holds each frame; Step reads only these four.
constexpr int IN_D = 0x01, IN_L = 0x02, IN_R = 0x04, IN_J = 0x10;
enum { S_STAND = 0, S_WALK = 1, S_CROUCH = 2, S_STAND_UP = 3, S_JUMP = 4, S_FALL = 5, S_SLIDE = 9 };
// A try that has not landed within this many frames fails.
constexpr int kMaxFrames = 400;
constexpr int kLoopBound = 4096;  // the lift and the head push-down end at the map's edge

// Per-cell wall and damage flags in row-major order, read through pixel coordinates. Outside the
// grid counts as solid (she cannot leave by the sides, top or bottom) but never as damage, and
// there Index gives -1.
struct World {
  int w = 0, h = 0;
  std::vector<uint8_t> solid, damage;
  // Division truncates toward zero, as in the game: pixel -1 lies in cell 0.
  bool Solid(int x, int y) const {
    const int c = x / MAP_CELL_PX, r = y / MAP_CELL_PX;
    if (c < 0 || r < 0 || c >= w || r >= h) return true;
    return solid[static_cast<size_t>(r) * w + c] != 0;
  }
  bool Damage(int x, int y) const {
    const int c = x / MAP_CELL_PX, r = y / MAP_CELL_PX;
    if (c < 0 || r < 0 || c >= w || r >= h) return false;
    return damage[static_cast<size_t>(r) * w + c] != 0;
  }
  int Index(int x, int y) const {
    const int c = x / MAP_CELL_PX, r = y / MAP_CELL_PX;
    if (c < 0 || r < 0 || c >= w || r >= h) return -1;
    return r * w + c;
  }
};

// x and y are her feet; Step tests damage at y - 32. T counts frames in the current state, age
// counts all frames, and prev holds the last frame's input for edge tests.
struct Body {
  int x, y, vx, vy, state, T, facing, age, prev;
};

// Moves vx one step toward zero, never past it.
void Friction(int& vx) {
  if (vx > 0) --vx;
  else if (vx < 0) ++vx;
}

// Raises her one pixel at a time until her feet pixel is clear.
void Lift(const World& wd, Body& b) {
  for (int n = 0; n < kLoopBound && wd.Solid(b.x, b.y); ++n) --b.y;
}

// One frame of the controller's movement (no chain, no damage but the
// deadly cells). False when the body centre entered a damage cell.
bool Step(const World& wd, Body& b, int in) {
  // Ground friction below uses the age before this frame, so with input held it applies on every
  // fourth frame.
  const int oldAge = b.age;
  ++b.age;
  ++b.T;
  // Only a press counts: holding jump through a landing does not jump again.
  const bool newJump = (in & IN_J) && !(b.prev & IN_J);
  auto ground = [&] { return wd.Solid(b.x, b.y + 1); };
  auto airControl = [&] {
    if ((in & IN_R) && b.vx < 3) ++b.vx;
    if ((in & IN_L) && b.vx > -3) --b.vx;
  };
  switch (b.state) {
    case S_STAND:
    case S_WALK: {
      b.vy = 0;
      if (in == 0 || oldAge % 4 == 0) Friction(b.vx);
      bool taken = false;
      if ((in & IN_R) && !(in & IN_D)) {
        b.vx = 3;
        b.facing = 1;
        taken = true;
      }
      // This is checked after right, so with both held she walks left.
      if ((in & IN_L) && !(in & IN_D)) {
        b.vx = -3;
        b.facing = -1;
        taken = true;
      }
      b.state = (taken || b.vx != 0) ? S_WALK : S_STAND;
      // A fresh jump wins over crouching. Its speed comes from the held direction, with right set
      // last, so with both held she jumps right.
      if (newJump) {
        b.state = S_JUMP;
        b.T = 0;
        b.vx = 0;
        if (in & IN_L) b.vx = -3;
        if (in & IN_R) b.vx = 3;
      } else if (in & IN_D) {
        b.state = S_CROUCH;
        b.T = 0;
      }
      // Losing the floor overrides every state chosen above.
      if (!ground()) {
        b.state = S_FALL;
        b.T = 0;
      }
      break;
    }
    case S_CROUCH:
      if (b.T % 4 == 3) Friction(b.vx);
      if (!(in & IN_D)) {
        b.state = S_STAND_UP;
        b.T = 0;
      }
      // A slide needs jump held on the previous frame while crouching. vx = facing x 16 is clamped
      // to 12 at the end of this frame.
      if (b.prev & IN_J) {
        b.state = S_SLIDE;
        b.T = 0;
        b.vx = b.facing * 16;
      }
      if (!ground()) {
        b.state = S_FALL;
        b.T = 0;
      }
      break;
    case S_STAND_UP:
      // T restarts at 0 on entry and grows at the start of each frame, so standing up lasts until
      // T reaches 18.
      if (b.T > 17) b.state = S_STAND;
      if (!ground()) {
        b.state = S_FALL;
        b.T = 0;
      }
      break;
    case S_JUMP:
      airControl();
      // T 1 to 5 is the take-off: vy creeps up at T 4, then at T 5 she launches at -8.
      if (b.T % 4 == 0 && b.vy < 8) ++b.vy;
      if (b.T == 5) b.vy = -8;
      // From T 6 the rise ends in one of three ways: jump is let go, vy climbs back to 0 (one step
      // every 4 frames, about 32 frames from -8), or a probe 8 px to either side and 48 px above
      // her feet hits a wall. She is then pushed down clear of the wall and falls from vy 0.
      if (b.T >= 6) {
        auto head = [&] { return wd.Solid(b.x - 8, b.y - 48) || wd.Solid(b.x + 8, b.y - 48); };
        if (!(in & IN_J) || b.vy >= 0 || head()) {
          for (int n = 0; n < kLoopBound && head(); ++n) ++b.y;
          b.state = S_FALL;
          b.vy = 0;
          b.T = 0;
        }
      }
      break;
    case S_FALL:
      airControl();
      // Gravity is +1 every second frame, plus 1 more on each frame down is held, capped at 12
      // below.
      if (b.T % 2 == 0) ++b.vy;
      if (in & IN_D) ++b.vy;
      // A landing shows once the feet pixel sinks into a wall; Lift puts her back on top.
      if (wd.Solid(b.x, b.y)) {
        Lift(wd, b);
        b.state = S_STAND;
        b.vy = 0;
      }
      break;
    case S_SLIDE:
      if (in & IN_R) b.facing = 1;
      if (in & IN_L) b.facing = -1;
      if (b.T % 2 == 0) Friction(b.vx);
      // Friction every second frame takes a slide from 12 to 0 in about 24 frames; then she stands
      // up or falls.
      if (b.vx == 0) {
        b.state = ground() ? S_STAND_UP : S_FALL;
        b.T = 0;
      }
      break;
  }
  // Keeps her feet out of the floor before the damage test and the move.
  if (ground()) Lift(wd, b);
  // Damage is tested at the body centre before moving, so the try ends in the cell she is in.
  if (wd.Damage(b.x, b.y - 32)) return false;
  b.x += b.vx;
  b.y += b.vy;
  // Side probes sit 16 px left and right, at 8 and 40 px above her feet. Each pass nudges x one
  // pixel away from a blocked probe, for at most 16 passes. Only x is corrected.
  if (wd.Solid(b.x + 16, b.y - 8) || wd.Solid(b.x - 16, b.y - 8) || wd.Solid(b.x + 16, b.y - 40) ||
      wd.Solid(b.x - 16, b.y - 40)) {
    for (int pass = 0; pass < 16; ++pass) {
      if (wd.Solid(b.x + 16, b.y - 8)) --b.x;
      if (wd.Solid(b.x - 16, b.y - 8)) ++b.x;
      if (wd.Solid(b.x + 16, b.y - 40)) --b.x;
      if (wd.Solid(b.x - 16, b.y - 40)) ++b.x;
    }
  }
  b.vx = std::clamp(b.vx, -12, 12);
  b.vy = std::clamp(b.vy, -12, 12);
  b.prev = in;
  return true;
}

// An input program: what is held on each frame of one try.
struct Program {
  // JUMP holds jump for `hold` frames, with direction d1 before frame k and d2 after; WALK is the
  // same without jump. SLIDE presses down, down with jump, then down on frames 0 to 2, which Step
  // turns into a crouch and then a slide on frame 2. It then holds nothing until k and d2 after. A
  // value of 999 outlasts kMaxFrames, so it covers the whole try.
  enum Kind { JUMP, WALK, SLIDE } kind;
  int d1, d2, k, hold;
  int Input(int f) const {
    switch (kind) {
      case JUMP: return (f < hold ? IN_J : 0) | (f < k ? d1 : d2);
      case WALK: return f < k ? d1 : d2;
      case SLIDE:
        if (f == 0 || f == 2) return IN_D;
        if (f == 1) return IN_D | IN_J;
        return f < k ? 0 : d2;
    }
    return 0;
  }
};

// 3 first directions x 3 hold lengths x (one steady program + 5 switch frames x 2 second
// directions) gives 99 jumps. A straight jump switches to left or right; a sideways one switches
// to stopping or to the other way.
std::vector<Program> JumpPrograms() {
  std::vector<Program> out;
  for (int d1 : {IN_L, 0, IN_R})
    for (int hold : {999, 20, 12}) {
      out.push_back({Program::JUMP, d1, d1, 999, hold});
      for (int k : {8, 16, 24, 34, 46}) {
        if (d1 == 0) {
          out.push_back({Program::JUMP, 0, IN_L, k, hold});
          out.push_back({Program::JUMP, 0, IN_R, k, hold});
        } else {
          out.push_back({Program::JUMP, d1, 0, k, hold});
          out.push_back({Program::JUMP, d1, d1 == IN_L ? IN_R : IN_L, k, hold});
        }
      }
    }
  return out;
}

// A floor run in row r from column c0 to c1. xa..xb is the x range her side probes fit in, and its
// samples are sampleX from firstSample on, in rising order.
struct Segment {
  int r, c0, c1, xa, xb, firstSample, sampleCount;
};

struct Search {
  const Record& rec;
  World wd;
  std::vector<Segment> segs;
  std::vector<int> segAt;  // (floor row r) * w + c -> segment, r in 0..h-1
  std::vector<int> sampleX, sampleSeg;
  std::vector<std::vector<std::pair<int, int>>> edges;  // per sample: (sample, frames)
  std::vector<uint8_t> segSeen;
  ReachResult res;
  std::vector<uint8_t> throwAt;  // per cell: she can throw from here (the chain's row)

  explicit Search(const Record& r) : rec(r) {}

  int32_t Cell(int i) const { return rec[MAP_HEADER_INTS + i]; }

  // She can stand on cell (c, r) when it is wall and the cell above is neither wall nor damage.
  // Row 0 has no room above it.
  bool Standable(int c, int r) const {
    // Floor row r, body row r - 1.
    if (r < 1 || r >= wd.h || c < 0 || c >= wd.w) return false;
    const size_t floor = static_cast<size_t>(r) * wd.w + c, body = floor - wd.w;
    return wd.solid[floor] && !wd.solid[body] && !wd.damage[body];
  }

  void BuildSegments() {
    segs.clear();
    sampleX.clear();
    sampleSeg.clear();
    segAt.assign(static_cast<size_t>(wd.w) * wd.h, -1);
    for (int r = 1; r < wd.h; ++r) {
      for (int c = 0; c < wd.w;) {
        if (!Standable(c, r)) {
          ++c;
          continue;
        }
        Segment s{};
        s.r = r;
        s.c0 = c;
        while (c + 1 < wd.w && Standable(c + 1, r)) ++c;
        s.c1 = c++;
        // Her feet pixel when she stands on row r: the last pixel above the floor.
        const int y = r * MAP_CELL_PX - 1;
        s.xa = s.c0 * MAP_CELL_PX;
        while (s.xa < s.c0 * MAP_CELL_PX + 32 && (wd.Solid(s.xa - 16, y - 8) || wd.Solid(s.xa - 16, y - 40))) ++s.xa;
        s.xb = s.c1 * MAP_CELL_PX + 63;
        while (s.xb > s.c1 * MAP_CELL_PX + 31 && (wd.Solid(s.xb + 16, y - 8) || wd.Solid(s.xb + 16, y - 40))) --s.xb;
        s.firstSample = static_cast<int>(sampleX.size());
        const int id = static_cast<int>(segs.size());
        // Clamps a sample into xa..xb and drops any that does not rise past the last one, so
        // clamped or overlapping positions leave no duplicates.
        auto add = [&](int x) {
          x = std::clamp(x, s.xa, s.xb);
          if (sampleX.size() > static_cast<size_t>(s.firstSample) && sampleX.back() >= x) return;
          sampleX.push_back(x);
          sampleSeg.push_back(id);
        };
        add(s.xa);
        for (int cc = s.c0; cc <= s.c1; ++cc)
          for (int off : {8, 32, 56}) add(cc * MAP_CELL_PX + off);
        add(s.xb);
        s.sampleCount = static_cast<int>(sampleX.size()) - s.firstSample;
        // Every column of the run maps back to this segment, which is how Run names the floor she
        // lands on.
        for (int cc = s.c0; cc <= s.c1; ++cc) segAt[static_cast<size_t>(r) * wd.w + cc] = id;
        segs.push_back(s);
      }
    }
  }

  // Linear scan; on a tie the leftmost sample wins.
  int NearestSample(int seg, int x) const {
    const Segment& s = segs[seg];
    int best = s.firstSample;
    for (int i = s.firstSample; i < s.firstSample + s.sampleCount; ++i)
      if (std::abs(sampleX[i] - x) < std::abs(sampleX[best] - x)) best = i;
    return best;
  }

  // Runs one program from a sample; on a safe landing, marks what she passed
  // and returns the landing segment (and the landing x and frames).
  int Run(const Program& p, int x0, int y0, int facing, int* landX, int* frames, std::vector<int>& bodyCells,
          std::vector<int>& throwCells) {
    // She starts standing still with no input held before, so a jump on frame 0 is a fresh press.
    Body b{x0, y0, 0, 0, S_STAND, 30, facing, 1, 0};
    bodyCells.clear();
    throwCells.clear();
    bool air = false;
    for (int f = 0; f < kMaxFrames; ++f) {
      if (!Step(wd, b, p.Input(f))) return -1;
      // Records the cells her body centre and her chain row pass through, collapsing repeats in a
      // row. They are marked only when the try lands.
      const int bc = wd.Index(b.x, b.y - 32);
      if (bc >= 0 && (bodyCells.empty() || bodyCells.back() != bc)) bodyCells.push_back(bc);
      const int tc = wd.Index(b.x, b.y - 40);
      if (tc >= 0 && (throwCells.empty() || throwCells.back() != tc)) throwCells.push_back(tc);
      if (b.state == S_JUMP || b.state == S_FALL) air = true;
      // A walk that has not left the floor after 30 frames is dropped.
      if (p.kind == Program::WALK && !air && f > 30) return -1;
      const bool grounded = (b.state == S_STAND || b.state == S_WALK || b.state == S_STAND_UP || b.state == S_CROUCH) &&
                            wd.Solid(b.x, b.y + 1);
      // Landing means being back on the floor after being airborne. A slide stays on the ground,
      // so for a slide it means any grounded frame after its first three.
      if (grounded && (air || (p.kind == Program::SLIDE && f >= 3))) {
        const int r = (b.y + 1) / MAP_CELL_PX, c = b.x / MAP_CELL_PX;
        // Outside the grid is solid, so falling past the bottom row lands on the edge. That is
        // recorded as falling out, and the try fails.
        if (b.y + 1 >= wd.h * MAP_CELL_PX) {
          res.fellOut = true;
          res.fellCol = c;
          return -1;
        }
        if (r < 0 || c < 0 || c >= wd.w) return -1;
        *landX = b.x;
        // Standing up from a slide takes 18 frames before she can walk on.
        *frames = f + 1 + (b.state == S_STAND_UP ? std::max(0, 18 - b.T) : 0);
        // This is -1 when the landing cell starts no segment, and the caller then drops the try.
        return segAt[static_cast<size_t>(r) * wd.w + c];
      }
    }
    return -1;
  }

  void Explore(int startSeg) {
    static const std::vector<Program> jumps = JumpPrograms();
    segSeen.assign(segs.size(), 0);
    edges.assign(sampleX.size(), {});
    std::vector<int> queue{startSeg};
    segSeen[startSeg] = 1;
    std::vector<int> bodyCells, throwCells;
    auto mark = [&](int seg) {
      if (seg >= 0 && !segSeen[seg]) {
        segSeen[seg] = 1;
        queue.push_back(seg);
      }
    };
    auto tryProgram = [&](const Program& p, int sample, int facing) {
      const Segment& s = segs[sampleSeg[sample]];
      int lx = 0, frames = 0;
      const int to = Run(p, sampleX[sample], s.r * MAP_CELL_PX - 1, facing, &lx, &frames, bodyCells, throwCells);
      if (to < 0) return;
      for (int i : bodyCells) res.body[i] = 1;
      for (int i : throwCells) throwAt[i] = 1;
      const int ts = NearestSample(to, lx);
      // The cost is the flight's frames plus the walk from the landing x to the nearest sample at
      // 3 px a frame.
      edges[sample].push_back({ts, frames + std::abs(sampleX[ts] - lx) / 3});
      mark(to);
    };
    for (size_t qi = 0; qi < queue.size(); ++qi) {
      const Segment& s = segs[queue[qi]];
      for (int c = s.c0; c <= s.c1; ++c) {
        // Each reached segment marks its body row as standable, passable and a throw spot.
        const int i = (s.r - 1) * wd.w + c;
        res.body[i] = res.stand[i] = throwAt[i] = 1;
      }
      for (int i = s.firstSample; i < s.firstSample + s.sampleCount; ++i) {
        if (i + 1 < s.firstSample + s.sampleCount) {
          // Walking between neighbouring samples costs one frame per 3 px, rounded up: 24 px apart
          // costs (24 + 2) / 3 = 8.
          const int cost = (sampleX[i + 1] - sampleX[i] + 2) / 3;
          edges[i].push_back({i + 1, cost});
          edges[i + 1].push_back({i, cost});
        }
        // A jump faces its first direction; a straight jump faces right.
        for (const Program& p : jumps) tryProgram(p, i, p.d1 == IN_L ? -1 : 1);
        for (int facing : {-1, 1}) {
          // Slides go both ways: plain, or holding left or right from frame 20 or 30.
          tryProgram({Program::SLIDE, 0, 0, 999, 0}, i, facing);
          for (int k : {20, 30})
            for (int d2 : {IN_L, IN_R}) tryProgram({Program::SLIDE, 0, d2, k, 0}, i, facing);
        }
      }
      // Walking off either end.
      const int ends[2] = {s.firstSample, s.firstSample + s.sampleCount - 1};
      // From each end sample she walks outward steadily, or stops or turns back after 1, 4, 10 or
      // 18 frames.
      for (int e = 0; e < 2; ++e) {
        const int d1 = e == 0 ? IN_L : IN_R, back = e == 0 ? IN_R : IN_L;
        tryProgram({Program::WALK, d1, d1, 999, 0}, ends[e], e == 0 ? -1 : 1);
        for (int k : {1, 4, 10, 18}) {
          tryProgram({Program::WALK, d1, 0, k, 0}, ends[e], e == 0 ? -1 : 1);
          tryProgram({Program::WALK, d1, back, k, 0}, ends[e], e == 0 ? -1 : 1);
        }
      }
    }
  }
};

// Locked doors are wall cells whose tile is one of the seven from TILE_DOOR_LOCKED on; the offset
// is the key kind that opens the door.
bool IsDoor(int32_t v) {
  const int t = v & CELL_TILE_MASK;
  return (v & CELL_WALL) && t >= TILE_DOOR_LOCKED && t <= TILE_DOOR_LOCKED + 6;
}

// Kinds 0 to 3 come from the low key tiles and 4 to 6 from the high ones, matching the door
// offsets.
int KeyKind(int32_t v) {
  const int t = v & CELL_TILE_MASK;
  if (t >= TILE_KEY_LOW && t <= TILE_KEY_LOW + 3) return t - TILE_KEY_LOW;
  if (t >= TILE_KEY_HIGH && t <= TILE_KEY_HIGH + 2) return t - TILE_KEY_HIGH + 4;
  return -1;
}

}  // namespace

ReachResult Explore(const Record& rec, int targetCol, int targetRow) {
  Search s(rec);
  World& wd = s.wd;
  wd.w = rec[MF_WIDTH];
  wd.h = rec[MF_HEIGHT];
  const size_t n = static_cast<size_t>(wd.w) * wd.h;
  wd.solid.assign(n, 0);
  wd.damage.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    // Only the wall and damage bits matter to movement; later rounds clear them as cells open.
    wd.solid[i] = (s.Cell(static_cast<int>(i)) & CELL_WALL) != 0;
    wd.damage[i] = (s.Cell(static_cast<int>(i)) & CELL_DAMAGE) != 0;
  }
  ReachResult& res = s.res;
  res.opened.assign(n, 0);
  res.doorShut.assign(n, 0);
  const int startX = rec[MF_START_X], startY = rec[MF_START_Y];
  // Each round redoes the whole search because opened cells change floors and gaps. The cap is 64
  // rounds.
  for (int round = 0; round < 64; ++round) {
    res.body.assign(n, 0);
    res.stand.assign(n, 0);
    res.chain.assign(n, 0);
    s.throwAt.assign(n, 0);
    res.fellOut = false;
    s.BuildSegments();
    const int sc = startX / MAP_CELL_PX, sr = startY / MAP_CELL_PX;
    // If the start is outside the grid or not on a standable floor, the cleared maps come back
    // with nothing reached.
    if (startX < 0 || startY < 0 || sc >= wd.w || sr >= wd.h) return res;
    const int startSeg = s.segAt[static_cast<size_t>(sr) * wd.w + sc];
    if (startSeg < 0) return res;
    s.Explore(startSeg);
    // The chain flies up to 164 px ahead of her in the row 40 px above her feet.
    for (int r = 0; r < wd.h; ++r)
      for (int c = 0; c < wd.w; ++c)
        if (s.throwAt[static_cast<size_t>(r) * wd.w + c])
          for (int cc = std::max(0, c - 2); cc <= std::min(wd.w - 1, c + 2); ++cc)
            res.chain[static_cast<size_t>(r) * wd.w + cc] = 1;
    // Each breakable cell within chain reach opens once, and its wall and damage flags are cleared
    // for the next round.
    bool changed = false;
    for (size_t i = 0; i < n; ++i)
      if (res.chain[i] && (s.Cell(static_cast<int>(i)) & CELL_BREAK) && !res.opened[i]) {
        res.opened[i] = 1;
        wd.solid[i] = wd.damage[i] = 0;
        changed = true;
      }
    // Keys found so far; doors she walks into, in the order she reaches them.
    for (int k = 0; k < 7; ++k) res.keysFound[k] = 0;
    // A key counts when her body passed its cell. keysFound is rebuilt each round, while
    // doorsOpened keeps its count across rounds.
    for (size_t i = 0; i < n; ++i) {
      const int k = KeyKind(s.Cell(static_cast<int>(i)));
      if (k >= 0 && res.body[i]) ++res.keysFound[k];
    }
    // The doors checked are those in the body row just past either end of a reached segment.
    for (size_t qi = 0; qi < s.segs.size(); ++qi) {
      if (!s.segSeen[qi]) continue;
      const Segment& g = s.segs[qi];
      for (int c : {g.c0 - 1, g.c1 + 1}) {
        if (c < 0 || c >= wd.w) continue;
        const size_t i = static_cast<size_t>(g.r - 1) * wd.w + c;
        const int32_t v = s.Cell(static_cast<int>(i));
        if (!IsDoor(v) || res.opened[i]) continue;
        const int k = (v & CELL_TILE_MASK) - TILE_DOOR_LOCKED;
        // One key opens one door. With 2 keys of a kind found and 1 such door opened, the next
        // door opens, and a third stays shut until another key is found.
        if (res.keysFound[k] > res.doorsOpened[k]) {
          ++res.doorsOpened[k];
          res.opened[i] = 1;
          res.doorShut[i] = 0;
          // Only the wall flag is cleared for an opened door.
          wd.solid[i] = 0;
          changed = true;
        } else {
          res.doorShut[i] = 1;
        }
      }
    }
    // Nothing opened this round, so the reach maps are final.
    if (!changed) {
      // The quickest way to the target, walking and jumping.
      if (targetCol >= 0 && targetRow + 1 < wd.h) {
        // The target's floor is the row below it, and that floor must be reached for a time to
        // exist.
        const int goalSeg = s.segAt[static_cast<size_t>(targetRow + 1) * wd.w + targetCol];
        if (goalSeg >= 0 && s.segSeen[goalSeg]) {
          // Dijkstra over the sample links; 1 << 30 marks a sample not reached.
          std::vector<int> dist(s.sampleX.size(), 1 << 30);
          using Item = std::pair<int, int>;
          std::priority_queue<Item, std::vector<Item>, std::greater<Item>> pq;
          const int s0 = s.NearestSample(startSeg, startX);
          // She starts from the nearest sample and pays the walk from her start x to it.
          dist[s0] = std::abs(s.sampleX[s0] - startX) / 3;
          pq.push({dist[s0], s0});
          while (!pq.empty()) {
            auto [d, u] = pq.top();
            pq.pop();
            // Skips queue entries left from before a shorter distance was found.
            if (d != dist[u]) continue;
            for (auto [v, cost] : s.edges[u])
              if (d + cost < dist[v]) {
                dist[v] = d + cost;
                pq.push({dist[v], v});
              }
          }
          const Segment& g = s.segs[goalSeg];
          // The goal is 32 px into the target's column. Each reached sample adds its walk to that
          // point, and the least total is kept.
          const int gx = targetCol * MAP_CELL_PX + 32;
          for (int i = g.firstSample; i < g.firstSample + g.sampleCount; ++i)
            if (dist[i] < (1 << 30)) {
              const int t = dist[i] + std::abs(s.sampleX[i] - gx) / 3;
              if (res.bestFrames < 0 || t < res.bestFrames) res.bestFrames = t;
            }
        }
      }
      return res;
    }
  }
  // If cells still open after 64 rounds, the last round's maps come back without a time.
  return res;
}

}  // namespace mapc
