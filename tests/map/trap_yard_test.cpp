// The trap yard: the grid builds what its legend says, one of each kind of
// trap and shooter spawns where the map start puts it, the map file the
// runner plays is exactly that grid, and walked through with its input
// script every trap and shooter is seen at work.
#include "map/trap_yard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/objects.h"
#include "map/map.h"
#include "actors/player.h"
#include "headless_play.h"
#include "map/test_maps.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "support/files.h"

using testmaps::Cell;

namespace {

const std::string kFile = std::string(VELMORA_SOURCE_DIR) + "/tests/map/fixtures/trap_yard.dat";
const std::string kWalk = std::string(VELMORA_SOURCE_DIR) + "/tests/map/fixtures/trap_yard_clear.input";

// The runner's input script: "FRAME BITS" lines (decimal or 0x hex, '#'
// comments), each holding from its frame on.
std::map<int, uint32_t> ReadScript(const std::string& path) {
  std::map<int, uint32_t> script;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    line.resize(std::min(line.size(), line.find('#')));
    std::istringstream fields(line);
    std::string frame, bits;
    if (fields >> frame >> bits) script[std::stoi(frame)] = static_cast<uint32_t>(std::stoul(bits, nullptr, 0));
  }
  return script;
}

TEST(TrapYard, GridCellsAndSpawns) {
  testmaps::ResetTables();
  ASSERT_TRUE(trap_yard::Build());
  EXPECT_EQ(liveMap[MF_WIDTH], 68);
  EXPECT_EQ(liveMap[MF_HEIGHT], 8);
  EXPECT_EQ(liveMap[MF_START_Y], trap_yard::kFloorY);
  const int r = trap_yard::kRowPath;
  EXPECT_EQ(Cell(trap_yard::kColSinking, r + 1), 0) << "the shaft under the sinking block";
  EXPECT_EQ(Cell(trap_yard::kColSinking, r + 2), 0);
  EXPECT_TRUE(Cell(trap_yard::kColStopWall, r) & CELL_WALL);
  EXPECT_EQ(Cell(trap_yard::kColStopWall, r - 2), 0) << "she climbs over it";
  EXPECT_EQ(Cell(trap_yard::kColGate, r) & CELL_WALL, 0) << "a gate's cell is no wall";

  MapSpawnObjects();
  int count[KIND_COUNT] = {};
  for (int s = 0; s < OBJ_SLOTS; ++s) {
    if (ObjectTable[OC_KIND][s] & OBJ_ENEMY) ++count[ObjectTable[OC_KIND][s] - OBJ_ENEMY];
  }
  const int ones[] = {KIND_CRUSHER,       KIND_RUMBLING_SLAB, KIND_FAST_CRUSHER,      KIND_FAST_SLAB,
                      KIND_BREAKABLE_SLAB, KIND_FALLING_BLOCK, KIND_DROP_SPIKE,        KIND_RAM_BLOCK,
                      KIND_BOULDER,        KIND_SINKING_BLOCK, KIND_CANNON_BLOCK,      KIND_VENT,
                      KIND_FOUNTAIN,       KIND_TURRET_UP,     KIND_TURRET_RIGHT,      KIND_TURRET_DOWN,
                      KIND_TURRET_LEFT,    KIND_TURRET_UP_ARMORED, KIND_SPIRAL_EMITTER};
  for (int kind : ones) EXPECT_EQ(count[kind], 1) << "kind " << kind;
  EXPECT_EQ(count[KIND_RING_WAVE], 2);
  EXPECT_EQ(count[KIND_GATE_BLOCK], 2);
  EXPECT_EQ(count[KIND_SPIKED_BALL], 2);
}

class TrapYardFile : public MapFolderTest {};

TEST_F(TrapYardFile, IsTheGrid) {
  ASSERT_TRUE(trap_yard::Build());
  ASSERT_TRUE(MapSave(0));
  const Bytes made = ReadFile(dir / "dat" / "ch20.dat");
  ASSERT_EQ(made.size(), 68u + 4u * 68u * 8u);
  if (std::getenv("VELMORA_UPDATE_GOLDEN") != nullptr) {
    WriteFile(kFile, made);
    GTEST_SKIP() << "wrote " << kFile;
  }
  EXPECT_EQ(ReadFile(kFile), made) << kFile << " is not the grid: run with VELMORA_UPDATE_GOLDEN=1";
}

// What one object did over the walk, read after every map-loop frame.
struct Seen {
  int kind = 0;
  std::vector<int> states;  // each state it entered, in order, its first included
  std::vector<int> xs;      // its x on entering each of them
  int lastFrame = 0;        // the last frame it existed in
  int lastY = 0;            // its y then
};

int Count(const std::vector<int>& v, int value) { return static_cast<int>(std::count(v.begin(), v.end(), value)); }

// Walked through with the script (the crushers, the vent hit by the chain,
// a ride on the sinking block, the boulder woken and outrun, the balls
// behind the gates beaten) the map is cleared, and on the way every kind is
// seen doing what it is for.
TEST_F(TrapYardFile, WalkedThroughEveryTrapIsSeenAtWork) {
  InitKit();
  std::memset(saveRecord, 0, sizeof saveRecord);
  SaveDefaults();
  ASSERT_TRUE(trap_yard::Build());
  ASSERT_TRUE(MapSave(0));
  const std::map<int, uint32_t> script = ReadScript(kWalk);
  ASSERT_FALSE(script.empty()) << kWalk;

  std::map<int, Seen> seen;  // by slot: the traps never move to another slot
  std::set<int> bullets, lastBullets;
  int bulletsBorn = 0, bulletsGone = 0, ballsWoke = -1, fountainY = 0;
  std::vector<int> ringHurtAt, lifeLostAt;
  int life = -1, sinkingDeepest = 0, sinkingLast = 0;
  std::set<int> heard;
  uint32_t soundsSeen = 0;
  headless::PlaySession s;
  s.host = host.get();
  s.closeAt = 4000;
  s.input = [&](int f) {
    kit::InputState in;
    auto it = script.upper_bound(f);
    if (it != script.begin()) in.keyboard = std::prev(it)->second;
    return in;
  };
  s.onLoopFrame = [&](int f, int) {
    bullets.clear();
    std::set<int> rings;
    for (int slot = 0; slot < OBJ_SLOTS; ++slot) {
      const int kind = ObjectTable[OC_KIND][slot] - OBJ_ENEMY;
      if (kind < 1 || kind >= KIND_COUNT) continue;
      if (kind == KIND_BULLET) {
        bullets.insert(slot);
        continue;
      }
      Seen& o = seen[slot];
      const int state = ObjectTable[OC_STATE][slot];
      if (o.states.empty() || o.states.back() != state) {
        o.states.push_back(state);
        o.xs.push_back(ObjectTable[OC_X][slot]);
      }
      o.kind = kind;
      o.lastFrame = f;
      o.lastY = ObjectTable[OC_Y][slot];
      if (kind == KIND_RING_WAVE) rings.insert(slot);
      if (kind == KIND_SPIKED_BALL && ballsWoke < 0 && ObjectTable[OC_PARAM1][slot] > 0) ballsWoke = f;
      if (kind == KIND_FOUNTAIN) fountainY = ObjectTable[OC_Y][slot];
      if (kind == KIND_SINKING_BLOCK) {
        sinkingLast = ObjectTable[OC_Y][slot] - ObjectTable[OC_HOME_Y][slot];
        sinkingDeepest = std::max(sinkingDeepest, sinkingLast);
      }
    }
    for (const auto& [slot, o] : seen) {
      if (o.kind == KIND_RING_WAVE && o.lastFrame == f - 1) ringHurtAt.push_back(f);
    }
    for (int b : bullets) bulletsBorn += lastBullets.count(b) == 0;
    for (int b : lastBullets) bulletsGone += bullets.count(b) == 0;
    lastBullets = bullets;
    const int now = PlayerGet(OC_LIFE);
    if (life >= 0 && now < life) lifeLostAt.push_back(f);
    life = now;
    SoundRequestT q;
    for (; soundsSeen != SoundRecord.total; ++soundsSeen) {
      if (SoundRecordGet(soundsSeen, &q) && q.kind == SOUND_REQ_EFFECT) heard.insert(q.id);
    }
  };
  headless::PlayOptions o;
  o.map = 0;
  o.story = true;
  o.difficulty = DIFF_NOCTURNE;
  ASSERT_EQ(headless::Play(s, o), headless::PlayEnd::Cleared);

  std::map<int, std::vector<const Seen*>> byKind;
  for (const auto& [slot, o] : seen) byKind[o.kind].push_back(&o);
  const auto one = [&](int kind) -> const Seen& {
    EXPECT_EQ(byKind[kind].size(), 1u) << "kind " << kind;
    static const Seen none;
    return byKind[kind].empty() ? none : *byKind[kind][0];
  };

  // The crushers and slabs fall (state 0), land (1) and rise (2) again and
  // again; those that wait at the top (3) do that too.
  for (int kind : {KIND_CRUSHER, KIND_FAST_CRUSHER, KIND_RUMBLING_SLAB, KIND_FAST_SLAB, KIND_BREAKABLE_SLAB}) {
    const Seen& c = one(kind);
    EXPECT_GE(Count(c.states, 1), 2) << "kind " << kind << " landed";
    EXPECT_GE(Count(c.states, 2), 2) << "kind " << kind << " rose";
    EXPECT_EQ(Count(c.states, 3) > 0, kind != KIND_RUMBLING_SLAB) << "kind " << kind;
  }
  // The spike drops as she passes under it, sticks and climbs back; the
  // falling block lies on the deck's floor.
  EXPECT_GE(Count(one(KIND_DROP_SPIKE).states, 3), 1);
  EXPECT_EQ(one(KIND_FALLING_BLOCK).lastY, trap_yard::kDeckFloorRow * 64 - 31);

  // The ramming block crashes into both ends of its corridor (its box's
  // left edge on the left wall; on the right its probe, the box's last
  // pixel, one short of the wall) and turns back each time.
  const Seen& ram = one(KIND_RAM_BLOCK);
  int left = 0, right = 0;
  for (size_t i = 0; i < ram.states.size(); ++i) {
    if (ram.states[i] != 1) continue;
    left += ram.xs[i] - 32 == 30 * 64;
    right += ram.xs[i] + 96 == 36 * 64 - 1;
  }
  EXPECT_GE(left, 3);
  EXPECT_GE(right, 3);
  EXPECT_EQ(left + right, Count(ram.states, 1)) << "every crash is at a wall";

  // The boulder wakes as she runs ahead of it, rolls and stops for good at
  // the wall, having cleared the floor behind it.
  const Seen& boulder = one(KIND_BOULDER);
  EXPECT_EQ(boulder.states, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(boulder.xs.size(), 3u);
  EXPECT_EQ((boulder.xs[2] + 96) / 64, trap_yard::kColStopWall);
  EXPECT_EQ(testmaps::Cell(trap_yard::kColBoulder + 1, trap_yard::kRowPath + 1), 0) << "the floor behind it";
  EXPECT_TRUE(testmaps::Cell(trap_yard::kColBoulder + 1, trap_yard::kRowPath + 2) & CELL_WALL);

  // Two rings: a crossing point hurts her at the start (2 points of life)
  // and takes the ring that found it; the other runs out at 257 frames.
  EXPECT_EQ(byKind[KIND_RING_WAVE].size(), 2u);
  EXPECT_EQ(ringHurtAt.size(), 2u);
  if (ringHurtAt.size() == 2u) {
    EXPECT_LT(ringHurtAt[0], 257);
    EXPECT_EQ(ringHurtAt[1], 257);
    EXPECT_NE(std::find(lifeLostAt.begin(), lifeLostAt.end(), ringHurtAt[0]), lifeLostAt.end());
  }

  // The vent erupts once hit and comes back to rest; the fountain settled on
  // the deck's floor; the sinking block went down under her and back up.
  // (Its state is the eruption's counter.)
  const Seen& vent = one(KIND_VENT);
  EXPECT_EQ(Count(vent.states, 0), 2);
  EXPECT_EQ(vent.states.empty() ? 0 : *std::max_element(vent.states.begin(), vent.states.end()), 119);
  EXPECT_EQ(fountainY, trap_yard::kDeckFloorRow * 64 - 16);
  EXPECT_GT(sinkingDeepest, 16);
  EXPECT_EQ(sinkingLast, 0);

  // The gates wake the balls when she comes near, and open once the chain
  // has beaten them.
  EXPECT_GT(ballsWoke, 0);
  for (const Seen* g : byKind[KIND_GATE_BLOCK]) EXPECT_GT(g->lastFrame, ballsWoke);
  EXPECT_EQ(byKind[KIND_GATE_BLOCK].size(), 2u);
  EXPECT_EQ(testmaps::Cell(trap_yard::kColGate, trap_yard::kRowPath), 0) << "the gate's cell is cleared";

  // The shooters' bullets come and go.
  EXPECT_GT(bulletsBorn, 500);
  EXPECT_GE(bulletsGone, bulletsBorn - static_cast<int>(lastBullets.size()));

  // What was heard: thuds, shots, the eruption, the emitter, the rumble.
  for (int id : {2, 10, 11, 12, 18}) EXPECT_TRUE(heard.count(id)) << "effect " << id;
}

}  // namespace
